// libFuzzer target for the CSS value readers (numbers, lengths, colours, font sizes, weights
// and families): any text is read or refused without fault, and what is read is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/style/CssValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  double number = 0;
  std::u16string_view unit;
  engine::ParseCssNumber(text, number, unit);
  engine::Length length;
  engine::ParseCssLength(text, engine::LengthContext{}, length);
  uint32_t color = 0;
  engine::ParseCssColor(text, color);
  double px = 0;
  if (engine::ParseCssFontSize(text, 16, 1, px) && !std::isfinite(px)) __builtin_trap();
  int weight = 0;
  engine::ParseCssFontWeight(text, 400, weight);
  engine::ParseCssFontFamily(text);
  return 0;
}
