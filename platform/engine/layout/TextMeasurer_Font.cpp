// The measurer over the drawing layer: page fonts on a memory DC, so that layout measures
// exactly the fonts painting draws with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/layout/TextMeasurer.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PageFont.h"

namespace engine {

PageFontRequest PageFontFor(const FontSpec& font, bool underline, bool strikeOut) {
  PageFontRequest request;
  // The family list as the style wrote it: the drawing layer takes the first family of it the
  // machine has, as a browser does.
  request.families = font.family;
  if (!font.fallbacks.empty()) request.families += u"," + font.fallbacks;
  if (!font.drawnFamilies.empty()) request.families = font.drawnFamilies;
  // Browsers hand the face its size in 64ths of a pixel, cut down (12.87 px draws at
  // 12.859375), so glyphs of fractional sizes are as wide as theirs.
  request.sizePx = std::isfinite(font.sizePx) && font.sizePx > 0 ? std::floor(font.sizePx * 64) / 64 : 0.0;
  request.weight = font.weight;
  request.italic = font.italic;
  request.underline = underline;
  request.strikeOut = strikeOut;
  request.letterSpacing = std::isfinite(font.letterSpacing) ? font.letterSpacing : 0;
  return request;
}

namespace {

size_t HashOf(const FontSpec& f) {
  return std::hash<std::u16string>()(f.family) ^ (std::hash<std::u16string>()(f.fallbacks) << 1) ^
         (std::hash<std::u16string>()(f.drawnFamilies) << 2) ^ (std::hash<double>()(f.letterSpacing) << 3) ^
         (std::hash<double>()(f.sizePx) * 131) ^ (static_cast<size_t>(f.weight) << 20) ^ (f.italic ? 0x9e3779b9u : 0);
}

// Fonts and word widths are kept within fixed bounds, so that a session of ever new pages
// (faces, sizes, words) cannot grow them: at most kFonts descriptions, the least recently
// used giving way to a new one, and the widths of short words of all of them in one table
// made once, each set of kWays words giving its oldest to a new one; longer texts (lines of
// preformatted text) the same in a second table, whose slots take room for the longest kept
// text when first used (some 4 MB when all are). Adding a width to a used slot allocates
// nothing.
// Not synchronised: a measurer is used by one thread, the one laying out and painting
// its documents (the UI thread; a test's own thread).
class FontMeasurer final : public TextMeasurer {
 public:
  FontMeasurer() : m_dc(CreateCompatibleDC(nullptr)), m_words(kWordSets * kWays), m_lines(kLineSets * kWays) {
    m_fonts.reserve(kFonts);
  }
  ~FontMeasurer() override {
    if (m_dc) DeleteDC(m_dc);
    for (auto& f : m_fonts) DeleteObject(f.font);
  }

  FontMetrics metrics(const FontSpec& font) override {
    if (font.letterSpacing != 0) return metrics(Unspaced(font));
    return select(font).metrics;
  }

  int width(const FontSpec& font, std::u16string_view text) override {
    return static_cast<int>(std::lround(exactWidth(font, text)));
  }

  double exactWidth(const FontSpec& font, std::u16string_view text) override {
    if (text.empty()) return 0;
    // The glyphs' advances as without the spacing, and the spacing after each character.
    if (font.letterSpacing != 0) return exactWidth(Unspaced(font), text) + LetterSpacingOf(font, text);
    const Font& f = select(font);
    if (text.size() > kLineChars) return measure(f, text);
    // Mixed down so that each character's bits reach those that choose the set: a
    // multiplication carries them upwards only, and the kana of a Japanese page (one word
    // each) would share a handful of sets and drive each other out.
    uint64_t h = f.id * 0x9e3779b97f4a7c15ull;
    for (char16_t c : text) h = (h ^ c) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    // Words repeat, and so do the lines of preformatted text, measured whole at each layout of
    // their block: a key typed into a long PRE measures the line it went into, not all of them.
    if (text.size() <= kWordChars) return kept(&m_words[h % kWordSets * kWays], f, text);
    return kept(&m_lines[h % kLineSets * kWays], f, text);
  }

 private:
  static constexpr size_t kFonts = 128;
  static constexpr size_t kWordChars = 32;
  static constexpr size_t kWordSets = 4096;
  static constexpr size_t kLineChars = 256;
  static constexpr size_t kLineSets = 2048;
  static constexpr size_t kWays = 4;

  struct Font {
    FontSpec description;
    size_t hash = 0;
    uint64_t id = 0;       // never reused: the words of an evicted font match no other
    uint64_t lastUse = 0;
    HFONT font = nullptr;
    FontMetrics metrics;
  };
  struct Word {
    uint64_t font = 0;  // 0 for an empty slot
    double width = 0;
    uint8_t length = 0;
    char16_t text[kWordChars];
    std::u16string_view view() const { return {text, length}; }
    void keep(std::u16string_view t) {
      length = static_cast<uint8_t>(t.size());
      std::copy(t.begin(), t.end(), text);
    }
  };
  struct Line {
    uint64_t font = 0;
    double width = 0;
    std::u16string text;
    std::u16string_view view() const { return text; }
    void keep(std::u16string_view t) {
      text.reserve(kLineChars);
      text.assign(t);
    }
  };

  // The width kept in the set of kWays slots for the text, or measured and kept there in place
  // of the oldest.
  template <class Slot>
  double kept(Slot* ways, const Font& f, std::u16string_view text) {
    for (size_t i = 0; i < kWays; ++i)
      if (ways[i].font == f.id && ways[i].view() == text) return ways[i].width;
    const double width = measure(f, text);
    std::rotate(ways, ways + kWays - 1, ways + kWays);
    ways[0].font = f.id;
    ways[0].width = width;
    ways[0].keep(text);
    return width;
  }

  static FontSpec Unspaced(FontSpec font) {
    font.letterSpacing = 0;
    return font;
  }

  double measure(const Font& f, std::u16string_view text) { return f.font ? PageTextWidth(f.font, text) : 0; }

  // The font of the description, selected into the DC.
  const Font& select(const FontSpec& description) {
    if (m_selected < m_fonts.size() && m_fonts[m_selected].description == description) {
      m_fonts[m_selected].lastUse = ++m_clock;
      return m_fonts[m_selected];
    }
    const size_t hash = HashOf(description);
    size_t at = m_fonts.size();
    for (size_t i = 0; i < m_fonts.size() && at == m_fonts.size(); ++i)
      if (m_fonts[i].hash == hash && m_fonts[i].description == description) at = i;
    if (at == m_fonts.size()) at = add(description, hash);
    Font& f = m_fonts[at];
    if (m_dc && f.font) SelectObject(m_dc, f.font);
    m_selected = at;
    f.lastUse = ++m_clock;
    return f;
  }

  // Makes the description's font in a free place or in that of the least recently used.
  size_t add(const FontSpec& description, size_t hash) {
    HFONT font = CreatePageFont(PageFontFor(description));
    TEXTMETRICW tm{};
    if (m_dc && font) {
      SelectObject(m_dc, font);  // before the evicted font goes: a selected font is not deleted
      GetTextMetricsW(m_dc, &tm);
    }
    FontMetrics metrics{static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent),
                        static_cast<int>(tm.tmExternalLeading)};
    if (metrics.height() <= 0 && description.sizePx > 0) {
      const int size = static_cast<int>(std::lround(description.sizePx));
      const int ascent = size * 4 / 5;
      metrics = {ascent, size - ascent, 0};
    }
    const PageFieldWidths field = PageFontFieldWidths(font);
    metrics.statedAverage = field.average;
    metrics.boxWidth = field.box;
    const PageFontUnits units = PageFontUnitsOf(font);
    metrics.units = {units.zero, units.xHeight};
    size_t at = m_fonts.size();
    if (at < kFonts) {
      m_fonts.emplace_back();
    } else {
      at = 0;
      for (size_t i = 1; i < m_fonts.size(); ++i)
        if (m_fonts[i].lastUse < m_fonts[at].lastUse) at = i;
      DeleteObject(m_fonts[at].font);
    }
    Font& f = m_fonts[at];
    f.description = description;
    f.hash = hash;
    f.id = ++m_lastId;
    f.font = font;
    f.metrics = metrics;
    return at;
  }

  HDC m_dc;
  std::vector<Font> m_fonts;
  size_t m_selected = SIZE_MAX;  // the font selected into the DC
  uint64_t m_clock = 0;
  uint64_t m_lastId = 0;
  std::vector<Word> m_words;  // kWordSets sets of kWays, the newest first
  std::vector<Line> m_lines;  // kLineSets sets of kWays, the newest first
};

}  // namespace

std::shared_ptr<TextMeasurer> CreateFontMeasurer() { return std::make_shared<FontMeasurer>(); }

}  // namespace engine
