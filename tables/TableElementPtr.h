#pragma once
// CTableElementPtr: the element wrapper with the walks over a live page TABLE. Rows are
// the TR children of the table's THEAD, TBODY and TFOOT children, section by section in
// document order (a TFOOT written before the TBODY counts first); the cells of a row are
// its TD and TH children. A TR straight under the TABLE, a CAPTION or a COLGROUP is no row.
// Nothing is kept between calls: every walk asks the page afresh.
#include "element/ElementPtrA.h"
#include "tables/RowCol.h"

class CTableElementPtr : public CElementPtr {
 public:
  CTableElementPtr() = default;
  CTableElementPtr(const CElementPtr& element) : CElementPtr(element) {}
  CTableElementPtr(IHTMLElement* element) : CElementPtr(element) {}

  int IsSection() const;
  int IsRow() const;
  int IsCell() const;

  // The table of the element: itself when it is a TABLE, else its nearest TABLE ancestor.
  CElementPtr GetTable() const;
  // The rows of the element's table in table order (empty without a table).
  void GetTableRows(CElementPtrA& rows) const;
  // The TD/TH children of this row element, in order.
  void GetRowCells(CElementPtrA& cells) const;

  // Number of rows of the table of this element; -1 when there is no table.
  int GetTableRowCount() const;
  // The row at that index; empty when there is none.
  CElementPtr GetTableRow(int row) const;
  // The n-th TD/TH child of this row element; empty when there is none.
  CElementPtr GetNthCell(int n) const;
  // The cell at a cell position of this element's table; empty when there is none.
  CElementPtr GetCellAt(const CRowCol& position) const;
  // Number of TD/TH children of that row; -1 when the row has no cell.
  int GetRowCellCount(int row) const;
  // The cell position of this cell in its nearest TABLE ancestor; (0, 0) and the failure
  // flag set when the element is not a cell of a row of that table.
  CRowCol GetCellLocation(int* failed = nullptr) const;
  // The cell with the same cell index in the next row (not the same grid column).
  CElementPtr GetCellBelow() const;
  // The index of this cell among the TD/TH children of its TR; -1 when its parent is no TR
  // (a cell taken out of the page, for instance).
  int GetCellIndexInRow() const;
  // The TR that is this cell's parent; empty when the parent is no TR.
  CElementPtr GetParentRow() const;
  // Puts the node into table row `row` before its cell number `index`, or at the end of the
  // row when it has no such cell. The index counts cells, not DOM child nodes: white space
  // between the cells of a row takes no index.
  void InsertCellAt(int row, int index, IUnknown* node, CElementPtr* inserted = nullptr) const;
  // Removes this cell; every row it spanned gets as many new cells at its end as it covered
  // columns, so the rows keep their width.
  void DeleteCellShiftLeft() const;
  // Appends n new cells to the row: TH cells when its last child is another element than a
  // TD, else TD cells (also for a row without children).
  static void AppendEmptyCells(const CElementPtr& row, int n);
  // The contents of the cells below (by cell index) move up by one row; the last is cleared.
  void DeleteCellShiftUp() const;
  // 1 children and attributes removed, 2 children removed, other: attributes blanked.
  void ClearCell(int mode) const;
  // Every attribute blanked and the inline style cleared, except the row and column spans:
  // blanking those would pull merged cells apart and shift the rest of the table.
  void ClearCellAttributes() const;
  int IsInTable() const;
  BOOL CellContainsPoint(int x, int y) const;
};
