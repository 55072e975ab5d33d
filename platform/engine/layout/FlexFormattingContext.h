#pragma once
// Flex containers (CSS Flexible Box Layout Module Level 1 §9 Flex Layout
// Algorithm): items in order, collected into lines along the main axis, grown or
// shrunk to fill each line, then aligned on both axes. Private to the layout.
#include <utility>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;

class FlexFormattingContext {
 public:
  explicit FlexFormattingContext(LayoutPass& pass) : m_pass(pass) {}

  // Places the items inside b's content box; ownHeight is b's definite content
  // height or -1. contentBottom: the bottom of the lines, from b's border-box top.
  void layout(LayoutBox* b, int ownHeight, int& contentBottom);
  // §9.9.1 Flex Container Intrinsic Main Sizes, of a row container: its items side
  // by side, or one under another at the narrowest when they wrap.
  std::pair<int, int> intrinsicWidths(LayoutBox* b);

 private:
  LayoutPass& m_pass;
};

}  // namespace engine
