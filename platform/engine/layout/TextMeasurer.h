#pragma once
// How layout measures text: one interface, with a measurer over the drawing layer's
// fonts (what the page shows) and a fixed-metric one whose numbers depend on no
// installed font, for tests of geometry.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/style/FontSpec.h"
#include "platform/engine/style/FontUnits.h"
#include "platform/gdi/PageFont.h"

namespace engine {

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;  // the face's own gap between lines, which line-height: normal adds
  // What text fields are sized by: the average character width the face states and the width
  // of the box its glyphs fit in, with their fractions; 0 where the face states none.
  double statedAverage = 0;
  double boxWidth = 0;
  // What ch and ex stand for: the advance of "0" and the x-height, with their fractions.
  FontUnits units;
  int height() const { return ascent + descent; }
  // The height of a line of line-height: normal.
  int lineSpacing() const { return ascent + descent + lineGap; }
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual FontMetrics metrics(const FontSpec& font) = 0;
  // The advance of the text drawn in the font, in pixels.
  virtual int width(const FontSpec& font, std::u16string_view text) = 0;
  // The same with its fractions, which a line of words adds up before it is rounded.
  virtual double exactWidth(const FontSpec& font, std::u16string_view text) { return width(font, text); }
};

// Every character of a font of size s: s/2 pixels wide for narrow characters, s for
// wide ones (East Asian ideographs, kana, full-width forms), each rounded to whole pixels;
// ascent s*4/5 and descent s/5, each rounded to whole pixels as a browser rounds a face's
// metrics; no line gap; a stated average of half an em and a glyph box 1.455 em wide, as the
// face these metrics stand for (IPAGothic) states them; a "0" and an x-height of half an em.
std::shared_ptr<TextMeasurer> CreateFixedMetricMeasurer();
// Measures with the fonts text is drawn in (the drawing layer's font configuration).
std::shared_ptr<TextMeasurer> CreateFontMeasurer();

// The faces' measures for ch and ex, as the measurer gives them.
std::shared_ptr<FontUnitsSource> FontUnitsOf(std::shared_ptr<TextMeasurer> measurer);

// The measurer new layouts take: the font measurer unless a test chose another.
std::shared_ptr<TextMeasurer> DefaultTextMeasurer();
void SetDefaultTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

// The drawing layer's page font for a style's font, as measurer and painter use it.
PageFontRequest PageFontFor(const FontSpec& font, bool underline = false, bool strikeOut = false);

// What letter-spacing adds to the text's advance: the font's spacing after every character
// (a surrogate pair, or a letter with the marks that follow it, is one).
double LetterSpacingOf(const FontSpec& font, std::u16string_view text);

// True for characters set in a full em: ideographs, kana, Hangul, full-width forms.
bool IsWideCharacter(char16_t c);

}  // namespace engine
