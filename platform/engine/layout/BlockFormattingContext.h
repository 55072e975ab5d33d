#pragma once
// Block flow (CSS 2.1 §9.4.1 Block formatting contexts): block-level boxes one
// under another, their margins collapsing (§8.3.1), floats placed beside the flow
// (§9.5) and cleared (§9.5.2). Private to the layout.
#include <cstddef>
#include <utility>

#include "platform/engine/layout/LayoutBox.h"

namespace engine {

class LayoutPass;
struct FloatContext;

class BlockFormattingContext {
 public:
  explicit BlockFormattingContext(LayoutPass& pass) : m_pass(pass) {}

  // Lays out the block-level children of b inside its content box. ownHeight: b's definite
  // content height, -1 when its content decides it. fc, fcX, fcY: the float context of the
  // flow and b's border-box origin in it. contentBottom: where the flow ends, from b's
  // border-box top.
  void layout(LayoutBox* b, int ownHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  // CSS 2.1 §9.5.1 Positioning the float: f, a float of containing block cb, as high
  // as y (from cb's border-box top) and the earlier floats allow.
  void placeFloat(LayoutBox* f, LayoutBox* cb, FloatContext* fc, int cbFcX, int cbFcY, int y, double yFraction = 0);
  // The widest of the children's intrinsic widths.
  std::pair<int, int> intrinsicWidths(LayoutBox* b);

 private:
  struct Flow;  // one box's flow: where it stands, its margins pending, what it remembers

  // A fieldset's legend (HTML Rendering, fieldset and legend elements) stands across its
  // top border, as wide as its content, its middle on the border; the fieldset's content
  // starts below the taller of the two.
  void placeLegend(Flow& flow);
  // The children's containing block height (CSS 2.1 §10.5) and whether the box's top and
  // bottom margins adjoin its children's (§8.3.1).
  void startFlow(Flow& flow);
  // A flow of many children starts at the first child to lay out again when the clean
  // children before it stand where they stood the last time.
  void resumeFlow(Flow& flow);
  // Whether the flow may stop before child i, all after it laying out as they did (or as
  // they did a whole number of pixels lower or higher, where the flow moves them); else
  // remembers how the flow reached it.
  bool stopsAt(Flow& flow, size_t i);
  // Moves children i and after, and what the flow remembers of where they began, by dy.
  void moveTail(Flow& flow, size_t i, int dy);
  // CSS 2.1 §9.4.1: child i in the flow, by its kind: at its static position when it is
  // out of flow (§10.3.7), beside the flow when it floats (§9.5.1), else one under another.
  void layoutChild(Flow& flow, size_t i);
  // CSS 2.1 §9.5.2 Controlling flow next to floats: y moves below the floats c clears;
  // false when it does not move.
  bool clearFloats(const Flow& flow, const LayoutBox* c, int& y, double& clearedExactY);
  // CSS 2.1 §9.5: a formatting root beside floats takes the room they leave at y, shifted
  // by shiftX; the width it is laid out in.
  int widthBesideFloats(const Flow& flow, const LayoutBox* c, int y, int& shiftX);
  // CSS 2.1 §9.4.1 and §8.3.1 Collapsing margins: a block-level child in flow, below what
  // came before, its top margin collapsing with those pending.
  void layoutInFlow(Flow& flow, LayoutBox* c, size_t i);
  // Keeps where the flow reached each child for the next layout of the box.
  void rememberFlow(Flow& flow);
  // CSS 2.1 §10.6.3 Block-level non-replaced elements in normal flow: the content ends
  // at the last child's bottom margin edge, or its border edge when the box's bottom
  // margin collapses with it (§8.3.1).
  void endFlow(Flow& flow, int& contentBottom);

  LayoutPass& m_pass;
};

}  // namespace engine
