// Inserting and deleting rows and columns, merging and splitting cells, enlarging the table.
#include "tables/Grid.h"
#include "tables/TableBehave.h"
#include "tables/TableElementPtr.h"

// The selected cells are turned into grid columns, since a cell's index in its row differs from
// its column once spans come into play.
void CTableBehave::InsertColumn() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  CIntArray columns;
  list.CollectGridColumns(columns);
  CGrid grid;
  grid.Build(m_table);
  grid.InsertColumns(columns);
}

void CTableBehave::InsertRow() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  CIntArray rows;
  list.CollectRows(rows);
  CGrid grid;
  grid.Build(m_table);
  grid.InsertRows(rows);
}

void CTableBehave::DeleteColumn() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  CIntArray columns;
  list.CollectGridColumns(columns);
  DeleteColumns(columns);
}

void CTableBehave::DeleteColumns(const CIntArray& columns) {
  CGrid grid;
  grid.Build(m_table);
  grid.DeleteColumns(columns);
}

// The row elements are fetched before the deletion, because afterwards the same indexes would name
// other rows or none.
void CTableBehave::DeleteRow() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  CIntArray rows;
  list.CollectRows(rows);
  CElementPtrA deleted;
  CTableElementPtr walk(m_table);
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) deleted.Add(walk.GetTableRow(rows[i]));
  DeleteRows(rows);
  RemoveEmptyRows(deleted);
}

void CTableBehave::DeleteRows(const CIntArray& rows) {
  CGrid grid;
  grid.Build(m_table);
  grid.DeleteRows(rows);
}

// A row that still has a child element stays. Empty pointers, which GetTableRow returns for an
// index out of range, are skipped.
void CTableBehave::RemoveEmptyRows(const CElementPtrA& rows) {
  for (INT_PTR r = rows.GetSize() - 1; r >= 0; --r)
    if (!rows[r].IsEmpty() && !rows[r].HasChildElements()) rows[r].RemoveFromParent();
}

// Works from the lowest selected row up to the highest, both included, and passes over rows
// between them that hold no selected cell: bounds of 1 to 3 are taken as 3, 2, 1.
void CTableBehave::MergeCellsHorizontally() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  if (list.IsEmpty()) return;
  RECT bounds;
  list.GetBounds(bounds);
  for (LONG row = bounds.bottom; row >= bounds.top; --row)
    if (list.HasRow(static_cast<int>(row))) list.MergeHorizontally(static_cast<int>(row), m_table);
}

void CTableBehave::MergeCellsVertically() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  list.MergeVertically();
}

void CTableBehave::UnmergeCells() {
  CLocElemA list;
  m_selection.GetCellLocations(list);
  CGrid grid;
  grid.Build(m_table);
  grid.SplitCells(list);
}

// Rows come first so that AppendColumns, which reads the row list afresh, widens the new ones too.
// For a plain table of 3 rows by 4 columns, (2, 1) adds two rows of 4 cells and then one cell to
// each of the 5 rows.
void CTableBehave::EnlargeTable(int rows, int columns) {
  AppendRows(rows);
  AppendColumns(columns);
}

void CTableBehave::AppendRows(int count) {
  CTableElementPtr walk(m_table);
  const int n = walk.GetTableRowCount();
  // Without a table the count is -1 and without rows 0; either way the index is negative,
  // GetTableRow returns an empty pointer and nothing is added.
  CElementPtr last = walk.GetTableRow(n - 1);
  if (last.IsEmpty()) return;
  CComPtr<IHTMLElement> parent;
  last->get_parentElement(&parent);
  if (!parent) return;
  CElementPtr section(parent.p);
  CGrid grid;
  grid.Build(m_table);
  // The longest row sets the width of the new rows, measured once before they are added.
  const int width = grid.GetMaxRowLength();
  CComPtr<IHTMLDocument2> document;
  m_table.GetDocument(&document);
  for (int i = 0; i < count; ++i) {
    CElementPtr tr;
    tr.CreateElementIn(u"TR", document);
    if (tr.IsEmpty()) return;
    tr.AppendNewChildren(u"TD", width);
    section.AppendChild(tr.m_element);
  }
}

void CTableBehave::AppendColumns(int count) {
  CElementPtrA rows;
  CTableElementPtr(m_table).GetTableRows(rows);
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) rows[r].AppendNewChildren(u"TD", count);
}
