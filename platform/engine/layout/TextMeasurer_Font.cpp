// The measurer over the drawing layer: fonts made from LOGFONTs on a memory DC, so
// that layout measures exactly the fonts painting draws with.
#include <list>
#include <unordered_map>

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

struct FontKeyHash {
  size_t operator()(const FontSpec& f) const {
    return std::hash<std::u16string>()(f.family) ^ (std::hash<std::u16string>()(f.fallbacks) << 1) ^
           (static_cast<size_t>(f.sizePx) * 131) ^
           (static_cast<size_t>(f.weight) << 20) ^ (f.italic ? 0x9e3779b9u : 0);
  }
};

class FontMeasurer final : public TextMeasurer {
 public:
  FontMeasurer() : m_dc(CreateCompatibleDC(nullptr)) {}
  ~FontMeasurer() override {
    if (m_dc) DeleteDC(m_dc);
    for (auto& [face, entry] : m_fonts) DeleteObject(entry.font);
  }

  FontMetrics metrics(const FontSpec& font) override { return select(font).metrics; }

  int width(const FontSpec& font, std::u16string_view text) override {
    if (text.empty()) return 0;
    Entry& entry = select(font);
    // Words repeat: keep the short ones.
    bool keep = text.size() <= 32;
    if (keep) {
      auto it = entry.widths.find(std::u16string(text));
      if (it != entry.widths.end()) return it->second;
    }
    SIZE size{0, 0};
    if (m_dc) GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(std::min<size_t>(text.size(), 1 << 24)), &size);
    if (keep && entry.widths.size() < 200000) entry.widths.emplace(std::u16string(text), size.cx);
    return size.cx;
  }

 private:
  struct Entry {
    HFONT font = nullptr;
    FontMetrics metrics;
    std::unordered_map<std::u16string, int> widths;
  };

  Entry& select(const FontSpec& face) {
    auto it = m_fonts.find(face);
    if (it == m_fonts.end()) {
      LOGFONTW log = MakeLogFont(face);
      Entry e;
      e.font = CreateFontIndirectW(&log);
      TEXTMETRICW tm{};
      if (m_dc && e.font) {
        HGDIOBJ old = SelectObject(m_dc, e.font);
        GetTextMetricsW(m_dc, &tm);
        SelectObject(m_dc, old);
      }
      e.metrics = {static_cast<int>(tm.tmAscent), static_cast<int>(tm.tmDescent)};
      if (e.metrics.height() <= 0) e.metrics = {face.sizePx * 4 / 5, face.sizePx - face.sizePx * 4 / 5};
      it = m_fonts.emplace(face, std::move(e)).first;
    }
    if (m_selected != &it->second) {
      if (m_dc && it->second.font) SelectObject(m_dc, it->second.font);
      m_selected = &it->second;
    }
    return it->second;
  }

  HDC m_dc;
  std::unordered_map<FontSpec, Entry, FontKeyHash> m_fonts;
  Entry* m_selected = nullptr;
};

}  // namespace

std::shared_ptr<TextMeasurer> CreateFontMeasurer() { return std::make_shared<FontMeasurer>(); }

}  // namespace engine
