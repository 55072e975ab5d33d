#pragma once
// CGridOverlay: the grid overlay of the design view. On a grid container prepared by the grid
// layout panel (an extra first row and column of guide cells of the class
// "Quorvane-Grid-Control") it offers a track button over a selected guide cell, whose slider
// sets that column's width or row's height in the container's track list, and two handles at
// the corners of a selected grid item: dragging the left-top one moves the item to the cell
// under the mouse, dragging the right-bottom one makes it span to that cell. A translucent
// green marker shows the cell or cells while a handle is dragged. The cells are measured from
// the guide cells, which the engine lays out on the grid's own tracks.
//
// Threads: UI thread only.
#include "design/IGridOverlay.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tables/Celofan.h"
#include "tables/GridBtn.h"
#include "tables/GridLeftTopBtn.h"
#include "tables/GridRightBottomBtn.h"
#include "widgets/RectA.h"

class CDesignView;

class CGridOverlay : public IGridOverlay {
 public:
  CGridOverlay() = default;
  ~CGridOverlay() override;

  // Makes the three buttons and the cell marker, hidden, owned by the view's window.
  BOOL Create(CDesignView* view, const FrameRoles& roles);

  void OnElementSelected(IHTMLElement* element) override;
  void UpdateTrackButton(IHTMLElement* element);
  void UpdateCornerHandles(IHTMLElement* element);

  static BOOL IsGuideCell(const CElementPtr& element);
  // Not a guide cell itself, but some sibling is one.
  static BOOL IsGridItem(const CElementPtr& element);

  // The selected guide cell's placement, zero-based (-1 when not a number).
  int GetGuideRow() const;
  int GetGuideColumn() const;
  // The guide cell's parent; empty without a guide cell.
  void GetContainer(CElementPtr& container) const;
  CString GetRowList() const;
  CString GetColumnList() const;
  void GetItem(CElementPtr& item) const { item = m_item; }
  const CElementPtr& GetGuideCell() const { return m_guideCell; }

  void ShowTrackButton(BOOL show);
  void SetTrackOrientation();
  void ShowCornerHandles(BOOL show);
  // The element's rectangle on the screen (its page rectangle through the view's window).
  void GetScreenRect(const CElementPtr& element, RECT& rect) const;

  // The guide cells' screen rectangles: column guides along row 1, row guides along column 1.
  void BuildCellRects();
  void CollectRowGuides(CElementPtrA& guides) const;
  void CollectColumnGuides(CElementPtrA& guides) const;
  static void MeasureGuides(const CElementPtrA& guides, CRectA& rects);

  // The cell under a screen point, zero-based; -1 for a coordinate outside every guide.
  void HitTestCell(int x, int y, int& row, int& column) const;
  // Left and right of the column's guide, top and bottom of the row's; unchanged for a
  // negative row or column.
  void GetCellRect(int row, int column, RECT& rect) const;
  void ShowCell(int row, int column);
  void ShowCellRange(int row1, int column1, int row2, int column2);
  void HideCelofan();
  // The source view follows a change of the item.
  void NotifyItemChanged();

  CGridBtn m_trackButton;
  CGridLeftTopBtn m_leftTop;
  CGridRightBottomBtn m_rightBottom;
  CCelofan m_celofan;
  CElementPtr m_guideCell;
  CElementPtr m_item;
  CRectA m_rowGuides;
  CRectA m_columnGuides;

 private:
  void CollectGuides(BOOL rows, CElementPtrA& guides) const;
  CDesignView* m_view = nullptr;
};

// Fills the design view's overlay maker slot (start-up).
void RegisterGridOverlay();
