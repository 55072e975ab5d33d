#pragma once
// One layout pass over the box tree: block flow with collapsing margins, inline
// flow in line boxes, floats, tables, replaced boxes and positioned boxes. Private
// to the layout.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/LayoutBox.h"

namespace engine {

class LayoutView;
class TextMeasurer;

// Floats placed in one block formatting context, in the coordinates of its root's border box.
struct FloatContext {
  struct Placed {
    int left, top, right, bottom;
    bool isLeft;
  };
  std::vector<Placed> floats;
  // The free span of [minX, maxX) beside the floats along [y, y + height).
  void band(int y, int height, int minX, int maxX, int& left, int& right) const;
  // The bottom of the floats a clearance must pass; minimum when there are none.
  int clearance(Clear clear, int minimum) const;
  // The lowest bottom of a float below y; y itself when none reaches below it.
  int nextBottom(int y) const;
  int lowestBottom() const;
};

class BlockLayout {
 public:
  BlockLayout(LayoutView& view, uint32_t pass);
  void layoutRoot(LayoutBox* root);

 private:
struct Item {
  enum class Kind { Text, Atomic, Break, Start, End, Float, Positioned };
  Kind kind = Kind::Text;
  LayoutBox* box = nullptr;
  uint32_t start = 0, end = 0;
  std::u16string text;
  std::vector<uint32_t> offsets;
  int width = 0;
  int trailingSpace = 0;  // width of a collapsible space ending the item
  bool breakAfter = false;
};

struct LineState {
  LineBox line;
  int left = 0, right = 0;  // the free span, from the block's border-box left
  int cursor = 0;           // from left
  int lastBreak = -1;       // fragments before this index may end the line
  bool hasContent = false;  // something besides collapsed space
  bool forced = false;
};


  // Lays out a block-level box for a containing block of availWidth (its content
  // width) and cbHeight (-1 when it depends on the content). fcX, fcY: the box's
  // border-box origin in the coordinates of the float context.
  void layoutBlock(LayoutBox* b, int availWidth, int cbHeight, FloatContext* fc, int fcX, int fcY, bool shrink);
  void layoutContent(LayoutBox* b, int cbHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  void layoutBlockChildren(LayoutBox* b, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  void layoutLines(LayoutBox* b, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  // Flex and grid containers: place the items inside b's content box; ownHeight is
  // its definite content height or -1.
  void layoutFlex(LayoutBox* b, int ownHeight, int& contentBottom);
  void layoutGrid(LayoutBox* b, int ownHeight, int& contentBottom);
  // Lays out an item at a given border-box width (-1: its own width, shrunk to fit
  // when auto) and places it nowhere yet.
  void layoutItem(LayoutBox* item, int cbWidth, int cbHeight, int borderWidth, bool shrink);
  // Gives a laid-out item another border-box height.
  void setItemHeight(LayoutBox* item, int borderHeight);
  // Out-of-flow children of a flex or grid container stand at its content origin.
  void placeStatic(LayoutBox* b);
  void collectItems(LayoutBox* box, std::vector<Item>& items, bool& lastSpace, int& column);
  void addText(LayoutBox* text, std::vector<Item>& items, bool& lastSpace, int& column);
  void finishLine(LayoutBox* b, LineState& line);
  void placeFloat(LayoutBox* f, LayoutBox* cb, FloatContext* fc, int cbFcX, int cbFcY, int y);
  void layoutTable(LayoutBox* t, int cbHeight);
  void layoutReplaced(LayoutBox* r, int availWidth, int cbHeight);
  void layoutPositioned();
  void layoutOutOfFlow(LayoutBox* b);
  void computeOverflow(LayoutBox* b);
  void setMarker(LayoutBox* item, int ordinal);
  struct TableGrid;
  void buildGrid(LayoutBox* table, TableGrid& grid);
  void shiftContent(LayoutBox* b, int dy);

  // Widths and edges
  void resolveEdges(LayoutBox* b, int cbWidth);
  std::pair<int, int> intrinsicWidths(LayoutBox* b);  // min-content and max-content of the border box
  std::pair<int, int> contentIntrinsic(LayoutBox* b);
  int constrainWidth(const LayoutBox* b, int contentWidth, int cbWidth) const;
  int constrainHeight(const LayoutBox* b, int contentHeight, int cbHeight) const;
  FontMetrics lineMetrics(const BoxStyle& style, int& ascent, int& descent);
  int replacedSize(LayoutBox* r, int cbWidth, int cbHeight, int& height);

  LayoutView& m_view;
  TextMeasurer& m_measurer;
  uint32_t m_pass;
  int m_forceWidth = -1;  // the border-box width the next layoutBlock gives its box (table cells)
};

// CSS margin collapsing of two adjoining margins.
int CollapseMargins(int a, int b);

}  // namespace engine
