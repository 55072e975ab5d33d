#pragma once
// calc(), min(), max() and clamp() over lengths, percentages and numbers. A math
// function without percentages is worked out to pixels when it is read; one with
// percentages is kept as a tree and worked out against the base layout gives it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/style/CssValues.h"

namespace engine {

struct CalcNode {
  enum class Op : uint8_t { Leaf, Add, Sub, Mul, Div, Min, Max, Clamp };
  Op op = Op::Leaf;
  double px = 0, percent = 0;  // a leaf: px + percent% of the base (a plain number in px)
  bool number = false;         // a plain number rather than a length
  bool hasPercent = false;     // somewhere below
  std::vector<std::shared_ptr<const CalcNode>> args;
  double evaluate(double base) const;
};

// Whether the (lower-case, trimmed) text is a math function this reader knows.
bool IsCssMathFunction(std::u16string_view lowered);
// Reads a math function that works out to a length; false for one that is not
// well formed, does not type as a length, nests too deep or is not finite.
bool ParseCssCalc(std::u16string_view lowered, const LengthContext& context, bool allowPercent, Length& out);

}  // namespace engine
