// libFuzzer target for the CSS value readers (numbers, lengths with their math functions,
// colours, font sizes, weights and families, custom property references, logical
// properties): any text is read or refused without fault, and what is read is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/LogicalProperties.h"

// A value of 512 characters reaches every path of the readers (the custom properties below
// double it up); longer inputs only make each run slower, and the search with it.
constexpr size_t kMaxInputBytes = 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInputBytes) return 0;
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  double number = 0;
  std::u16string_view unit;
  engine::ParseCssNumber(text, number, unit);
  engine::Length length;
  if (engine::ParseCssLength(text, engine::LengthContext{}, length)) {
    if (!std::isfinite(length.resolveExact(1000)) || !std::isfinite(length.resolveExact(-1))) __builtin_trap();
  }
  uint32_t color = 0;
  engine::ParseCssColor(text, color);
  double px = 0;
  if (engine::ParseCssFontSize(text, 16, 1, px) && !std::isfinite(px)) __builtin_trap();
  int weight = 0;
  engine::ParseCssFontWeight(text, 400, weight);
  engine::ParseCssFontFamily(text);
  // The text as a custom property that others double up on, and as a value referring to them.
  auto map = engine::ComputeCustomProperties(
      {{u"--a", text}, {u"--b", u"var(--a) var(--a)"}, {u"--c", u"var(--b, " + text + u")"}}, nullptr);
  std::u16string substituted;
  engine::SubstituteVariables(text, map.get(), substituted);
  engine::ExpandLogical(u"margin-inline", text);
  engine::ExpandLogical(u"border-block", text);
  return 0;
}
