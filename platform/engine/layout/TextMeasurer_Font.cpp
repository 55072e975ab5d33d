// The measurer over the drawing layer: fonts made from LOGFONTs on a memory DC, so
// that layout measures exactly the fonts painting draws with.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/style/CssValues.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiPlusFont.h"

namespace engine {

namespace {

bool IsGeneric(const std::u16string& lowered) {
  return lowered == u"serif" || lowered == u"sans-serif" || lowered == u"monospace" || lowered == u"cursive" ||
         lowered == u"fantasy" || lowered == u"system-ui";
}

// CSS Fonts 3, section 5: the first family of the list the font configuration knows (a
// generic family always is); the first of the list when it knows none, which then draws
// in the configuration's fallback face.
std::u16string UsedFamily(const FontSpec& font) {
  if (font.fallbacks.empty()) return font.family;
  std::vector<std::u16string> families{font.family};
  for (auto& f : ParseCssFontFamilies(font.fallbacks)) families.push_back(std::move(f));
  for (const auto& f : families) {
    std::u16string lowered = Lower(f);
    if (IsGeneric(lowered) || (f.size() < LF_FACESIZE && Gdiplus::FontFamily(f.c_str()).IsAvailable())) return f;
  }
  return font.family;
}

// A LOGFONT for a style's font. Generic families go by pitch and family bits; any
// other name is passed on for the font configuration to resolve.
LOGFONTW MakeLogFont(const FontSpec& font) {
  LOGFONTW log{};
  log.lfHeight = -std::max(font.sizePx, 1);
  log.lfWeight = font.weight;
  log.lfItalic = font.italic ? 1 : 0;
  log.lfCharSet = DEFAULT_CHARSET;
  std::u16string used = UsedFamily(font);
  std::u16string family = Lower(used);
  if (family == u"monospace") {
    log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  } else if (family == u"serif") {
    log.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  } else if (family.empty() || IsGeneric(family)) {
    log.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  } else {
    size_t n = std::min<size_t>(used.size(), LF_FACESIZE - 1);
    for (size_t i = 0; i < n; ++i) log.lfFaceName[i] = used[i];
  }
  return log;
}

}  // namespace

void FillLogFont(const FontSpec& font, LOGFONTW& out) { out = MakeLogFont(font); }

namespace {

size_t HashOf(const FontSpec& f) {
  return std::hash<std::u16string>()(f.family) ^ (std::hash<std::u16string>()(f.fallbacks) << 1) ^
         (static_cast<size_t>(f.sizePx) * 131) ^ (static_cast<size_t>(f.weight) << 20) ^ (f.italic ? 0x9e3779b9u : 0);
}

// Fonts and word widths are kept within fixed bounds, so that a session of ever new pages
// (faces, sizes, words) cannot grow them: at most kFonts descriptions, the least recently
// used giving way to a new one, and the widths of short words of all of them in one table
// made once, each set of kWays words giving its oldest to a new one. Adding a width
// allocates nothing.
// Not synchronised: a measurer is used by one thread, the one laying out and painting
// its documents (the UI thread; a test's own thread).
class FontMeasurer final : public TextMeasurer {
 public:
  FontMeasurer() : m_dc(CreateCompatibleDC(nullptr)), m_words(kWordSets * kWays) { m_fonts.reserve(kFonts); }
  ~FontMeasurer() override {
    if (m_dc) DeleteDC(m_dc);
    for (auto& f : m_fonts) DeleteObject(f.font);
  }

  FontMetrics metrics(const FontSpec& font) override { return select(font).metrics; }

  int width(const FontSpec& font, std::u16string_view text) override {
    if (text.empty()) return 0;
    const Font& f = select(font);
    // Words repeat: keep the short ones.
    if (text.size() > kWordChars) return measure(text);
    size_t h = f.id * 0x9e3779b97f4a7c15ull;
    for (char16_t c : text) h = (h ^ c) * 0x100000001b3ull;
    Word* ways = &m_words[(h >> 20) % kWordSets * kWays];
    for (size_t i = 0; i < kWays; ++i)
      if (ways[i].font == f.id && std::u16string_view(ways[i].text, ways[i].length) == text) return ways[i].width;
    const int width = measure(text);
    std::move_backward(ways, ways + kWays - 1, ways + kWays);
    ways[0].font = f.id;
    ways[0].width = width;
    ways[0].length = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), ways[0].text);
    return width;
  }

 private:
  static constexpr size_t kFonts = 128;
  static constexpr size_t kWordChars = 32;
  static constexpr size_t kWordSets = 4096;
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
    int width = 0;
    uint8_t length = 0;
    char16_t text[kWordChars];
  };

  int measure(std::u16string_view text) {
    SIZE size{0, 0};
    if (m_dc) GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(std::min<size_t>(text.size(), 1 << 24)), &size);
    return size.cx;
  }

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
    LOGFONTW log = MakeLogFont(description);
    HFONT font = CreateFontIndirectW(&log);
    TEXTMETRICW tm{};
    if (m_dc && font) {
      SelectObject(m_dc, font);  // before the evicted font goes: a selected font is not deleted
      GetTextMetricsW(m_dc, &tm);
    }
    FontMetrics metrics{static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent)};
    if (metrics.height() <= 0) {
      const int ascent = description.sizePx * 4 / 5;
      metrics = {ascent, description.sizePx - ascent};
    }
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
};

}  // namespace

std::shared_ptr<TextMeasurer> CreateFontMeasurer() { return std::make_shared<FontMeasurer>(); }

}  // namespace engine
