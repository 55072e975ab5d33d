#pragma once
// Where the rules between the columns of a multi-column box go; their style is the
// box's computed column rule (style/ColumnRule.h).
#include <vector>

#include "platform/base/Types.h"

namespace engine {

struct LayoutBox;

// The rules of a multi-column box, each `width` wide at the middle of a gap and as
// tall as the columns, relative to the box's border-box top left. A gap gets a rule
// only when the column after it holds something.
std::vector<RECT> ColumnRuleRects(const LayoutBox& box, int width);

}  // namespace engine
