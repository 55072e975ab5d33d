#pragma once
// Flex containers (CSS Flexible Box Layout Module Level 1 §9 Flex Layout
// Algorithm): items in order, collected into lines along the main axis, grown or
// shrunk to fill each line, then aligned on both axes. Private to the layout.
#include <utility>
#include <vector>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;

// Free room of `leftover` (negative: too little) shared among `count` things in a row by a
// content distribution (justify-content, align-content): where the first starts and what
// stands added between each two.
void DistributeFreeRoom(FlexAlign how, int leftover, size_t count, double& start, double& gap);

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
  struct Item;  // a flex item and the sizes and places the steps find for it
  struct Line;  // a flex line: a run of items
  struct Run;   // one container's layout: its axes, items and lines

  // §9.1 Initial Setup: the in-flow children are the items, in order-modified document order.
  void collectItems(Run& run);
  // §9.2 step 3: each item's flex base size and hypothetical main size.
  void determineBaseSizes(Run& run);
  // §9.3 step 5, Collect flex items into flex lines: one unless the container wraps and
  // its main size is known.
  void collectLines(Run& run);
  // §9.3 step 6 and §9.7 Resolving Flexible Lengths, of one line: items whose share breaks
  // their minimum or maximum are frozen there and the rest share again. Returns the
  // line's main size with its gaps.
  int resolveFlexibleLengths(Run& run, Line& line);
  // §9.7 step 5: each item's target main size (size) in whole pixels; returns their sum
  // with the gaps.
  int setMainSizes(Run& run, const Line& line, const std::vector<double>& size, long long gaps);
  // §9.4 step 7: each item laid out at its main size gives its hypothetical cross size.
  void determineHypotheticalCrossSizes(Run& run);
  // §9.4 step 8: the cross size of each line.
  void determineLineCrossSizes(Run& run);
  // §9.4 step 9, §9.6 steps 15 and 16: lines stretched by align-content, the container's
  // cross size, and where the lines stand.
  void placeLines(Run& run);
  // §9.4 step 11, §9.6 steps 13 and 14: stretch the items whose cross size is auto, align
  // the others by their auto margins or align-self.
  void alignCrossAxis(Run& run, const Line& line);
  // §9.5 step 12: auto margins along the line share its free room; what none takes is
  // placed by justify-content.
  void distributeMainAxis(Run& run, const Line& line);
  // The items' boxes in the container, the reverse directions and wrap-reverse (§5.1,
  // §5.2) counting from the other end of their axes.
  void placeItems(Run& run);

  LayoutPass& m_pass;
};

}  // namespace engine
