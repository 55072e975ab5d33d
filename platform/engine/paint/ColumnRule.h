#pragma once
// The rule drawn in the gaps between the columns of a multi-column box: the style
// its element asks for and where each line goes.
#include <vector>

#include "platform/engine/layout/LayoutStyle.h"
#include "platform/base/Types.h"

namespace engine {

class Cascade;
class Element;
struct LayoutBox;

struct ColumnRule {
  int width = 0;  // 0: no rule shows
  BorderStyle style = BorderStyle::None;
  COLORREF color = 0;
  double alpha = 1;  // the colour's
};

// The rule the element's column-rule (and its -width, -style, -color longhands,
// which win over the shorthand) asks for; the text colour when none is named.
ColumnRule ComputeColumnRule(Cascade& cascade, Element* element, const BoxStyle& style);

// The rules of a multi-column box, each `width` wide at the middle of a gap and as
// tall as the columns, relative to the box's border-box top left. A gap gets a rule
// only when the column after it holds something.
std::vector<RECT> ColumnRuleRects(const LayoutBox& box, int width);

}  // namespace engine
