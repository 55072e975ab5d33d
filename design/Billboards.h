#pragma once
// CBillboards: the labels of the selected element, its ancestors and its siblings, laid out in
// a grid beside the selected element so that they do not cover one another. The edit behaviour
// owns the list, paints it after its frames, and relays the selection controller's hit tests
// and drags to it. Points are client points of the design view.
//
// The grid is laid out again when a paint finds the page moved under it (an edit, a scroll, a
// resized view), and a paint leaves out a label that would still cover one shown before it (a
// long tag name, a label dragged there): the first label, the selected element's, always shows,
// and so do labels the user placed by hand.
//
// Threads: UI thread only.
#include <vector>

#include "design/Billboard.h"

class CEditBehave;
struct IHTMLDocument2;

class CBillboards {
 public:
  // owner: the behaviour whose overlay is repainted after a refresh; may be null.
  explicit CBillboards(CEditBehave* owner = nullptr) : m_behave(owner) {}
  CBillboards(const CBillboards&) = delete;
  CBillboards& operator=(const CBillboards&) = delete;

  // ---- the painter's side ----
  // Builds the list for the target unless it was built for that very element, lays it out again
  // when the page moved under it, then paints it.
  void Paint(IHTMLElement* target, HDC dc, const RECT& bounds, const RECT& update);
  // Removes every label and removes (builds again for) the kept element.
  void Build(IHTMLElement* target);
  // Paints from the last label to the first, so the first ends on top; labels whose element
  // went empty are dropped. Within the view, a label that would cover one before it is left
  // out (hidden, its hit rectangle empty) unless it is the first or was placed by hand.
  void PaintAll(HDC dc);

  // ---- the selection controller's side ----
  // Removes every label, releases the kept element and ends any drag.
  void Clear();
  // Builds again for the kept element (after the show flags changed) and repaints the overlay.
  void Refresh();
  // Whether a label lies under the point (edges included); never without a kept element.
  int IsOver(POINT point) const;
  // The index of the topmost label under the point, -1 when none.
  int HitTest(POINT point) const;
  void BeginDrag(POINT point);
  // Moves the dragged label with the mouse while the point stays within the scrollable page.
  void Drag(POINT point);
  // The view scrolled during a drag by the negated delta.
  void ShiftDragOrigin(int dx, int dy);
  // Keeps the dragged label's place inside the document's visible client area.
  void EndDrag(IHTMLDocument2* document);
  // Opens the quick-style panel over the label under the point; its index, -1 when none.
  int ShowPanelAt(POINT point);
  // Hides the quick-style panel, whose billboard may be gone after a rebuild.
  void HideBillWnd();
  // Asks the owning behaviour to repaint the overlay while it is attached.
  void InvalidateOverlay();

  // ---- the list ----
  int GetSize() const { return static_cast<int>(m_items.size()); }
  const CBillboard& GetAt(int i) const { return m_items[i]; }
  CBillboard& GetAt(int i) { return m_items[i]; }
  IHTMLElement* GetKeptElement() const { return m_kept; }
  int GetDragIndex() const { return m_dragIndex; }

  // Written directly by the selection controller's option buttons.
  int m_showSelected = 1;
  int m_showAncestors = 1;
  int m_showSiblings = 1;

 private:
  // Grid origin, rows and the signs of the steps for the target's place in the view. The
  // origin is kept far enough inside the view for the first label to show in it.
  void Layout(IHTMLElement* target);
  // Drops the labels whose element went empty.
  void DropEmpty();
  // Each label's element rectangle as it shows in the view, in the list's order: read once
  // for a paint, which needs it for every label.
  std::vector<RECT> ElementRects() const;
  // Whether the view was resized or an element of a label not placed by hand moved since the
  // labels were laid out.
  bool IsLayoutStale(const std::vector<RECT>& rects) const;
  // Paints the labels over their elements' rectangles, leaving out those that would cover
  // one shown before them.
  void PaintLabels(HDC dc, const std::vector<RECT>& rects);
  // Lays the grid out again for the kept element and moves each label not placed by hand to
  // its place in it, in the order they were added.
  void Relayout();
  // The label at the grid place of index n.
  void PlaceAt(CBillboard& board, int n) const;
  // The design view's client area, where labels may cover one another.
  RECT ViewArea() const;
  // Appends the billboard at the next grid place.
  void AddWithPlacement(IHTMLElement* element, COLORREF colour, const CString& prefix);
  void RemoveAll() { m_items.clear(); }

  CEditBehave* m_behave;
  std::vector<CBillboard> m_items;
  CElementPtr m_kept;
  int m_dragIndex = -1;
  POINT m_dragStartPoint{0, 0};
  POINT m_dragStartOffset{0, 0};
  POINT m_gridOrigin{0, 0};
  int m_rows = 0;
  int m_rowStep = 20;
  int m_columnStep = 100;
  SIZE m_laidView{0, 0};     // the view's size at the last layout
  POINT m_laidTarget{0, 0};  // the kept element's natural place then
};
