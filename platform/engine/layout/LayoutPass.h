#pragma once
// One layout pass over the box tree. The pass sizes each box (CSS 2.1 §10 Visual
// formatting model details: widths, margins, heights, their minimums and maximums,
// replaced and absolutely positioned boxes) and hands the box's content to the
// formatting context the box establishes: block, inline, table, flex or grid.
// Private to the layout.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/layout/LayoutBox.h"
#include "platform/engine/layout/TextMeasurer.h"

namespace engine {

class LayoutView;
struct FloatContext;

// The ascent and descent of a line of the style's font at its line height (CSS 2.1 §10.8.1,
// the leading shared as browsers share it): a block's strut; the font's own metrics returned.
FontMetrics StrutMetrics(TextMeasurer& measurer, const BoxStyle& style, int& ascent, int& descent);

class LayoutPass {
 public:
  LayoutPass(LayoutView& view, uint32_t pass);
  void layoutRoot(LayoutBox* root);
  // Places every box and line of the tree where its exact place on the page rounds to,
  // keeping what rounding leaves out in their fractions. A box whose content was not placed
  // again and whose fraction of a pixel stayed keeps what it holds as it was; the fixed and
  // absolute boxes (positioned, in tree order) are placed whatever stands around them.
  static void SnapToPage(LayoutBox* root, const std::vector<LayoutBox*>& positioned, uint32_t pass);

  TextMeasurer& measurer() { return m_measurer; }
  uint32_t pass() const { return m_pass; }

  // Lays out a box for a containing block of availWidth (its content width) and
  // cbHeight (-1 when it depends on the content). fc, fcX, fcY: the float context the
  // box's flow shares and the box's border-box origin in its coordinates (null: none).
  // shrink: an auto width shrinks to fit (CSS 2.1 §10.3.5). givenWidth: the border-box
  // width the parent's formatting context imposes (table cells, flex and grid items),
  // -1 when the box's own style decides. givenHeight: the content height an auto height
  // comes to before the content is laid out (a positioned box between its top and bottom),
  // -1 when the content decides.
  void layoutBox(LayoutBox* b, int availWidth, int cbHeight, FloatContext* fc, int fcX, int fcY, bool shrink,
                 int givenWidth, int givenHeight = -1);
  // A flex or grid item laid out at a given border-box width (-1: its own width,
  // shrunk to fit when auto) and placed nowhere yet; givenHeight as layoutBox takes it.
  void layoutItem(LayoutBox* item, int cbWidth, int cbHeight, int borderWidth, bool shrink, int givenHeight = -1);
  // Gives a laid-out item another border-box height.
  void setItemHeight(LayoutBox* item, int borderHeight);
  // Out-of-flow children of a flex or grid container stand at its content origin.
  void placeStatic(LayoutBox* b);

  // Margins, borders and paddings against a containing block width.
  void resolveEdges(LayoutBox* b, int cbWidth);
  // Min-content and max-content widths of the border box (CSS Intrinsic and
  // Extrinsic Sizing §5), kept for the pass.
  std::pair<int, int> intrinsicWidths(LayoutBox* b);
  // The min-content width of the border box from its content alone, whatever width
  // its style sets (a flex item's automatic minimum).
  int contentMinWidth(LayoutBox* b);
  // The max-content width of the border box, not held within its own min-width and
  // max-width (a flex item's base size from its content).
  int contentMaxWidth(LayoutBox* b);
  // CSS 2.1 §10.4 and §10.7: a content width or height within min and max.
  int constrainWidth(const LayoutBox* b, int contentWidth, int cbWidth) const;
  // The content width a size named by the content gives the box with room for its content:
  // the content's min-content or max-content width, or the one fitting the room between them.
  int contentSizeWidth(LayoutBox* b, ContentSize size, int room);
  int constrainHeight(const LayoutBox* b, int contentHeight, int cbHeight) const;
  // CSS 2.1 §10.8.1: the ascent and descent of a line-height with its half-leadings.
  FontMetrics lineMetrics(const BoxStyle& style, int& ascent, int& descent) { return StrutMetrics(m_measurer, style, ascent, descent); }
  // The same with the fractions of the line height (they go below the text).
  void exactLineMetrics(const BoxStyle& style, double& ascent, double& descent);
  LayoutView& view() const { return m_view; }
  // The bottom of a box's content with its fractions, as its block or inline flow leaves it
  // (a flow tells it here when it ends; other formatting contexts leave it whole).
  void noteExactBottom(const LayoutBox* box, double bottom) { m_exactFor = box, m_exactBottom = bottom; }
  // Pages in quirks and limited-quirks mode (no DOCTYPE, or an old one): lines take
  // their heights from what they hold, without the strut of their block, and inline
  // boxes without text or sides count for nothing (the line height calculation quirk).
  bool quirkyLineHeights() const;
  // Pages in full quirks mode (no DOCTYPE): a table cell's height attribute or
  // height counts its paddings and borders, as old browsers did.
  bool quirksMode() const;
  // In quirks mode the root fills the viewport and the body fills the root: the
  // least content height such a box of auto height takes; 0 for other boxes.
  int quirksFillHeight(const LayoutBox* b) const;
  // The extent of the content and of what overflows from it (CSS 2.1 §11.1).
  void computeOverflow(LayoutBox* b);
  // The computed style of an element the box tree met, boxed or not (table columns); null otherwise.
  const BoxStyle* styleOf(Element* element) const;
  // The lines a laid-out <button>'s label shows across its content width (1 for other controls).
  int labelLineCount(const LayoutBox* r);

 private:
  void layoutContent(LayoutBox* b, int ownHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom);
  std::pair<int, int> contentIntrinsic(LayoutBox* b);
  // Multi-column layout: the content laid out at the width of one column, then its
  // blocks and lines dealt out over the columns at the least height that holds them.
  void layoutColumns(LayoutBox* b, int ownHeight, int& contentBottom);
  void setMarker(LayoutBox* item, int ordinal);
  // The colour the item's ::marker rules give its marker, kept for painting.
  void setMarkerColor(LayoutBox* item);
  // The number a list item shows: its value attribute, else the list's start (an OL's start
  // attribute, else 1) counted on by the list items before it among its parent's children.
  int listOrdinal(const LayoutBox* item);
  // Replaced boxes (CSS 2.1 §10.3.2, §10.6.2): the border-box width, and the height in height.
  int replacedSize(LayoutBox* r, int cbWidth, int cbHeight, int& height);
  void layoutReplaced(LayoutBox* r, int availWidth, int cbHeight);
  // Absolutely positioned and fixed boxes (CSS 2.1 §10.3.7, §10.6.4), once the flow is laid out.
  void layoutPositioned();
  void layoutOutOfFlow(LayoutBox* b);

  LayoutView& m_view;
  // The tree was rounded to the page: places are no longer the ones the flows gave.
  bool m_snapped = false;
  const LayoutBox* m_exactFor = nullptr;
  double m_exactBottom = 0;
  TextMeasurer& m_measurer;
  uint32_t m_pass;
  // The ordinals of the list items of the lists numbered in this pass: each list is numbered
  // once, at its first item, rather than walked again for every item.
  std::unordered_map<const LayoutBox*, int> m_listOrdinals;
};

// The horizontal margins a box's style gives in pixels (others count 0), as the
// intrinsic widths of its container add them.
int PixelMargins(const LayoutBox* box);

}  // namespace engine
