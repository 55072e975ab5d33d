#pragma once
// How layout measures text: one interface, with a measurer over the drawing layer's
// fonts (what the page shows) and a fixed-metric one whose numbers depend on no
// installed font, for tests of geometry.
#include <memory>
#include <string>
#include <string_view>

struct LOGFONTW;

namespace engine {

struct FontSpec {
  std::u16string family;  // the first family the style names; "" for the default
  // The families the style names after the first, as written ("" for none): text is
  // drawn in the first of all of them the font configuration knows.
  std::u16string fallbacks;
  int sizePx = 16;
  int weight = 400;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height() const { return ascent + descent; }
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual FontMetrics metrics(const FontSpec& font) = 0;
  // The advance of the text drawn in the font, in pixels.
  virtual int width(const FontSpec& font, std::u16string_view text) = 0;
};

// Every character of a font of size s: s/2 pixels wide for narrow characters, s for
// wide ones (East Asian ideographs, kana, full-width forms); ascent s*4/5 rounded,
// descent the rest of s.
std::shared_ptr<TextMeasurer> CreateFixedMetricMeasurer();
// Measures with the fonts text is drawn in (the drawing layer's font configuration).
std::shared_ptr<TextMeasurer> CreateFontMeasurer();

// The measurer new layouts take: the font measurer unless a test chose another.
std::shared_ptr<TextMeasurer> DefaultTextMeasurer();
void SetDefaultTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

// The drawing layer's font for a style's font, as measurer and painter use it.
void FillLogFont(const FontSpec& font, LOGFONTW& out);

// True for characters set in a full em: ideographs, kana, Hangul, full-width forms.
bool IsWideCharacter(char16_t c);

}  // namespace engine
