#pragma once
// Block flow (CSS 2.1 §9.4.1 Block formatting contexts): block-level boxes one
// under another, their margins collapsing (§8.3.1), floats placed beside the flow
// (§9.5) and cleared (§9.5.2). Private to the layout.
#include <utility>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;
struct FloatContext;

class BlockFormattingContext {
 public:
  explicit BlockFormattingContext(LayoutPass& pass) : m_pass(pass) {}

  // Lays out the block-level children of b inside its content box. fc, fcX, fcY: the
  // float context of the flow and b's border-box origin in it. contentBottom: where
  // the flow ends, from b's border-box top.
  void layout(LayoutBox* b, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  // CSS 2.1 §9.5.1 Positioning the float: f, a float of containing block cb, as high
  // as y (from cb's border-box top) and the earlier floats allow.
  void placeFloat(LayoutBox* f, LayoutBox* cb, FloatContext* fc, int cbFcX, int cbFcY, int y, double yFraction = 0);
  // The widest of the children's intrinsic widths.
  std::pair<int, int> intrinsicWidths(LayoutBox* b);

 private:
  LayoutPass& m_pass;
};

}  // namespace engine
