/*
 * Keeps text widths per font in front of another measurer: a call finds the font's record, looks
 * the text up and, on a miss, asks behind and stores the answer. Whole and exact widths are kept
 * apart; metrics pass straight through.
 */
#include "platform/engine/layout/KeepingMeasurer.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

struct TextHash {
  using is_transparent = void;
  // Views and strings of equal text hash alike, so with equal_to<> a lookup builds no temporary
  // string.
  size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
};

class KeepingMeasurer final : public TextMeasurer {
 public:
  explicit KeepingMeasurer(std::shared_ptr<TextMeasurer> behind) : m_behind(std::move(behind)) {}

  FontMetrics metrics(const FontSpec& font) override { return m_behind->metrics(font); }

  int width(const FontSpec& font, std::u16string_view text) override {
    // Good only until fontOf adds another font, as push_back may move the records.
    auto& kept = fontOf(font).widths;
    if (auto found = kept.find(text); found != kept.end()) return found->second;
    const int width = m_behind->width(font, text);
    // The key owns its text, since the view may not outlive the call.
    kept.emplace(std::u16string(text), width);
    return width;
  }

  double exactWidth(const FontSpec& font, std::u16string_view text) override {
    auto& kept = fontOf(font).exactWidths;
    if (auto found = kept.find(text); found != kept.end()) return found->second;
    const double width = m_behind->exactWidth(font, text);
    kept.emplace(std::u16string(text), width);
    return width;
  }

 private:
  struct Font {
    FontSpec description;
    std::unordered_map<std::u16string, int, TextHash, std::equal_to<>> widths;
    std::unordered_map<std::u16string, double, TextHash, std::equal_to<>> exactWidths;
  };

  // A page uses few fonts, and runs of text in one: the last one found is tried first.
  Font& fontOf(const FontSpec& description) {
    if (m_last < m_fonts.size() && m_fonts[m_last].description == description) return m_fonts[m_last];
    for (m_last = 0; m_last < m_fonts.size(); ++m_last)
      if (m_fonts[m_last].description == description) return m_fonts[m_last];
    // The failed search left m_last at the old size, which is the new record's index: with 2 fonts
    // kept, m_last is 2 and this fills m_fonts[2].
    m_fonts.push_back(Font{description, {}, {}});
    return m_fonts.back();
  }

  std::shared_ptr<TextMeasurer> m_behind;
  std::vector<Font> m_fonts;
  size_t m_last = 0;
};

}  // namespace

std::shared_ptr<TextMeasurer> CreateKeepingMeasurer(std::shared_ptr<TextMeasurer> behind) {
  return std::make_shared<KeepingMeasurer>(std::move(behind));
}

}  // namespace engine
