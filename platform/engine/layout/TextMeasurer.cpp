#include "platform/engine/layout/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool IsWideCharacter(char16_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

double LetterSpacingOf(const FontSpec& font, std::u16string_view text) {
  if (font.letterSpacing == 0) return 0;
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool trail = c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
    const bool mark = (c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A || (c >= 0xFE00 && c <= 0xFE0F) ||
                      c == 0x200D;
    if (!trail && !(mark && i > 0)) ++characters;
  }
  return font.letterSpacing * static_cast<double>(characters);
}

namespace {

// The Latin-1 signs of the Japanese character set (§ ¨ ° ± ´ ¶ × ÷): Japanese faces,
// which the fixed metrics stand for, set them a full em wide.
bool IsFullWidthSymbol(char16_t c) {
  return c == 0xA7 || c == 0xA8 || c == 0xB0 || c == 0xB1 || c == 0xB4 || c == 0xB6 || c == 0xD7 || c == 0xF7;
}

class FixedMetricMeasurer final : public TextMeasurer {
 public:
  FontMetrics metrics(const FontSpec& font) override {
    const double s = std::clamp(font.sizePx, 0.0, 1e6);
    return {static_cast<int>(std::lround(s * 0.8)), static_cast<int>(std::lround(s * 0.2)), 0, s / 2, s * 2980 / 2048,
            {s / 2, s / 2}};
  }
  int width(const FontSpec& font, std::u16string_view text) override {
    const double s = std::clamp(font.sizePx, 0.0, 1e6);
    // Each advance is whole pixels, as a browser sets the face these metrics stand for
    // (IPAGothic): half an em rounded for narrow characters, an em rounded for wide ones.
    long long narrow = 0, wide = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t c = text[i];
      // A surrogate pair is one character.
      if (c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF) continue;
      ++(IsWideCharacter(c) || IsFullWidthSymbol(c) ? wide : narrow);
    }
    const double advance = narrow * std::floor(s / 2 + 0.5) + wide * std::floor(s + 0.5) + LetterSpacingOf(font, text);
    return static_cast<int>(std::lround(std::clamp<double>(advance, 0, 1 << 28)));
  }
};

class MeasuredFontUnits final : public FontUnitsSource {
 public:
  explicit MeasuredFontUnits(std::shared_ptr<TextMeasurer> measurer) : m_measurer(std::move(measurer)) {}
  FontUnits unitsOf(const FontSpec& font) override { return m_measurer->metrics(font).units; }

 private:
  std::shared_ptr<TextMeasurer> m_measurer;
};

// Read and set by the thread that lays out documents (the UI thread; a test before its layouts).
std::shared_ptr<TextMeasurer>& DefaultSlot() {
  static std::shared_ptr<TextMeasurer> slot;
  return slot;
}

}  // namespace

std::shared_ptr<TextMeasurer> CreateFixedMetricMeasurer() { return std::make_shared<FixedMetricMeasurer>(); }

std::shared_ptr<FontUnitsSource> FontUnitsOf(std::shared_ptr<TextMeasurer> measurer) {
  return std::make_shared<MeasuredFontUnits>(std::move(measurer));
}

std::shared_ptr<TextMeasurer> DefaultTextMeasurer() {
  auto& slot = DefaultSlot();
  if (!slot) slot = CreateFontMeasurer();
  return slot;
}

void SetDefaultTextMeasurer(std::shared_ptr<TextMeasurer> measurer) { DefaultSlot() = std::move(measurer); }

}  // namespace engine
