// Span repair: the structural edits of rows, columns and merged cells, made on the live
// page through the grid so that rowSpan and colSpan stay consistent.
#include <algorithm>

#include "tables/Grid.h"
#include "tables/LocElemA.h"
#include "tables/TableElementPtr.h"

namespace {

int RepairSpanAtLeastOne(int span) { return span < 1 ? 1 : span; }

// Changes the page only. The grid entry keeps its old span until the caller updates it or rebuilds
// the grid.
void SetSpanAttribute(const CElementPtr& cell, LPCWSTR name, int value) {
  CString text;
  text.Format(u"%d", value);
  cell.SetAttribute(name, text.GetString());
}

// The lists are ascending without repeats (CIntArray::InsertSortedUnique).
bool IsListed(const CIntArray& list, int value) {
  return std::binary_search(list.GetData(), list.GetData() + list.GetSize(), value);
}

// Counts the listed values from first to first + count - 1. For the list 1, 2, 5 with first 1 and
// count 3 the result is 2.
int CountListed(const CIntArray& list, int first, int count) {
  const int* begin = list.GetData();
  const int* end = begin + list.GetSize();
  return static_cast<int>(std::lower_bound(begin, end, first + count) - std::lower_bound(begin, end, first));
}

}  // namespace

// ---- Rows -----------------------------------------------------------------------------------

void CGrid::InsertRows(const CIntArray& rowList) {
  // From the last row to the first, so that an insertion does not renumber the rows still to come:
  // with 1 and 3 listed, row 3 is done first and 1 still means the same row. The rebuild takes the
  // new row into the grid before the next step reads it.
  for (INT_PTR i = rowList.GetSize() - 1; i >= 0; --i) {
    const int r = rowList[i];
    if (r < 0 || r >= GetRowCount()) continue;
    rows[r].InsertRowBefore(r, *this);
    Rebuild();
  }
}

void CGrid::CELa::InsertRowBefore(int a, CGrid& grid) const {
  CElementPtr tr = grid.CreateInTable(u"TR");
  if (tr.IsEmpty()) return;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CEL& e = GetAt(i);
    // A span below 1 covers its own row only; growing it must still cover the old row.
    const int grown = RepairSpanAtLeastOne(e.rowSpan) + 1;
    // The cell covering this entry gets longer instead of the new row getting a cell here. If it
    // covers several columns it is written repeatedly with the same number, because grown is taken
    // from the grid, which does not change meanwhile.
    if (e.IsCovered()) {
      SetSpanAttribute(e.elem, u"rowSpan", grown);
    } else if (!e.elem.IsEmpty() && e.IsSpanning()) {
      // A spanning cell that starts in this row moves up into the new one and grows by a row, so
      // its lower edge stays put: a rowSpan of 2 becomes 3, starting one row higher.
      CElementPtr clone;
      clone.Clone(e.elem.m_element);
      if (clone.IsEmpty()) continue;
      SetSpanAttribute(clone, u"rowSpan", grown);
      tr.AppendChild(clone.m_element);
      e.elem.RemoveFromParent();
    } else if (CElementPtr td = grid.CreateInsertedCell(); !td.IsEmpty()) {
      tr.AppendChild(td.m_element);
    }
  }
  CElementPtr before = CTableElementPtr(grid.table).GetTableRow(a);
  if (!before.IsEmpty()) before.InsertBefore(tr.m_element);
}

// ---- Columns --------------------------------------------------------------------------------

void CGrid::InsertColumns(const CIntArray& columnList) {
  for (int i = GetRowCount() - 1; i >= 0; --i) {
    rows[i].InsertColumnBefore(i, columnList, *this);
    Rebuild();
  }
}

void CGrid::CELa::InsertColumnBefore(int a, const CIntArray& columns, CGrid& grid) const {
  for (INT_PTR i = columns.GetSize() - 1; i >= 0; --i) {
    const int c = columns[i];
    CEL e;
    if (!grid.GetEntry(a, c, e) || e.elem.IsEmpty()) continue;
    // A spanning cell is widened even when the listed column is its first; no new cell goes before
    // it.
    if (e.IsCovered() || e.IsSpanning()) {
      if (e.row != a) continue;  // widened in the row where the cell starts
      const int widened = RepairSpanAtLeastOne(e.colSpan) + 1;
      SetSpanAttribute(e.elem, u"colSpan", widened);
      // The next listed column may lie under the same cell and reads its span from the grid. With
      // a colSpan of 2 and both columns listed, the first pass writes 3 and the second must start
      // from 3 to write 4.
      grid.WidenSpanEntries(a, c, e, widened);
    } else {
      CElementPtr td = grid.CreateInsertedCell();
      if (!td.IsEmpty()) e.elem.InsertBefore(td.m_element);
    }
  }
}

// Reaches the whole area of the cell from any of its entries, going through the origin when the
// entry is covered. Only the colSpan numbers change; no entries are added, so column numbers stay
// as they were until the rebuild.
void CGrid::WidenSpanEntries(int a, int c, const CEL& entry, int newColSpan) {
  const int top = entry.IsCovered() ? entry.originRow : a;
  const int left = entry.IsCovered() ? entry.originCol : c;
  const int bottom = std::min(top + RepairSpanAtLeastOne(entry.rowSpan), GetRowCount());
  for (int r = top; r < bottom; ++r) {
    const int right = std::min(left + RepairSpanAtLeastOne(entry.colSpan), GetRowLength(r));
    for (int k = left; k < right; ++k) rows[r][k].colSpan = newColSpan;
  }
}

void CGrid::DeleteColumns(const CIntArray& columnList) {
  for (int i = GetRowCount() - 1; i >= 0; --i) rows[i].DeleteColumns(columnList);
}

// Each cell is handled once, at the entry where it starts. It goes when all its columns are listed
// and otherwise shrinks by the listed ones: over columns 2 to 4 with 3 and 4 listed, the colSpan
// falls from 3 to 1. The grid's own entries are not updated.
void CGrid::CELa::DeleteColumns(const CIntArray& columns) const {
  for (INT_PTR c = GetSize() - 1; c >= 0; --c) {
    const CEL& e = GetAt(c);
    if (e.IsCovered() || e.elem.IsEmpty()) continue;
    const int cs = RepairSpanAtLeastOne(e.colSpan);
    const int n = CountListed(columns, static_cast<int>(c), cs);
    if (n == cs)
      e.elem.RemoveFromParent();
    else if (n > 0)
      SetSpanAttribute(e.elem, u"colSpan", cs - n);
  }
}

// ---- Deleting rows ----------------------------------------------------------------------------

void CGrid::DeleteRows(const CIntArray& rowList) {
  // From the bottom up, because a cell may be moved into a lower row; that row has been handled by
  // then, so the moved cell is not treated a second time.
  for (int i = GetRowCount() - 1; i >= 0; --i) rows[i].DeleteRows(i, rowList, *this);
}

void CGrid::CELa::DeleteRows(int i, const CIntArray& rowList, CGrid& grid) const {
  for (INT_PTR c = GetSize() - 1; c >= 0; --c) {
    const CEL& e = GetAt(c);
    if (e.IsCovered() || e.elem.IsEmpty()) continue;
    // Rows past the table's end are not there to keep the cell: count the rows it really has.
    const int rs = std::min(RepairSpanAtLeastOne(e.rowSpan), grid.GetRowCount() - i);
    const int n = CountListed(rowList, i, rs);
    if (n == rs) {
      e.elem.RemoveFromParent();
    } else if (n > 0) {
      // The row where the cell starts stays, so the cell can stay in it and only gets shorter.
      if (!IsListed(rowList, i)) {
        SetSpanAttribute(e.elem, u"rowSpan", rs - n);
        continue;
      }
      // The cell's first row goes but a later one remains, so it moves to the first remaining row.
      // Starting in row 1 with a rowSpan of 3 and rows 1 and 2 listed, it goes to row 3 with a
      // rowSpan of 1. Since n is below rs, the search stops inside the span.
      int t = i;
      while (IsListed(rowList, t)) ++t;
      CElementPtr moved = MoveCellToRow(i, static_cast<int>(c), t, grid);
      if (!moved.IsEmpty()) SetSpanAttribute(moved, u"rowSpan", rs - n);
    }
  }
}

CElementPtr CGrid::CELa::MoveCellToRow(int fromRow, int fromCol, int toRow, CGrid& grid) const {
  // Indexes come from the page: cells moved into the target row before this one count.
  int k = 0;
  if (!grid.GetInsertIndexLive(toRow, fromCol, k)) k = grid.GetInsertIndex(toRow, fromCol);
  CElementPtr cell = grid.GetElementAt(fromRow, fromCol);
  if (cell.IsEmpty()) return CElementPtr();
  CElementPtr clone;
  clone.Clone(cell.m_element);
  // The original is removed only once the clone exists, so a failed clone leaves the cell where it
  // was.
  if (clone.IsEmpty()) return clone;
  cell.RemoveFromParent();
  CElementPtr inserted;
  CTableElementPtr(grid.table).InsertCellAt(toRow, k, clone.m_element, &inserted);
  // The moved cell now stands at its column of the target row, for the moves still to come.
  CEL entry;
  if (!inserted.IsEmpty() && grid.GetEntry(toRow, fromCol, entry)) {
    entry.kind = 1;
    entry.elem = inserted;
    grid.SetEntry(toRow, fromCol, entry);
  }
  return inserted;
}

// ---- Split ----------------------------------------------------------------------------------

void CGrid::SplitCells(const CLocElemA& cells) {
  // From last to first: a split adds cells to the right of the cell and in the rows below, so in
  // an ascending list the positions still to come keep their meaning.
  for (INT_PTR i = cells.GetSize() - 1; i >= 0; --i) {
    int c = 0;
    if (GetColumnOfCell(cells[i], c)) SplitCell(cells[i].row, c);
  }
}

// Any entry of a merged area will do; a covered one leads to its origin first. The cell keeps its
// content and becomes the upper-left cell of the area. Splitting a 2 by 2 cell at (0, 1) adds one
// cell in row 0 and two in row 1.
void CGrid::SplitCell(int row, int c) {
  CEL e;
  if (!GetEntry(row, c, e)) return;
  if (e.IsCovered()) {
    const int r0 = e.originRow, c0 = e.originCol;
    row = r0;
    c = c0;
    if (!GetEntry(row, c, e)) return;
  }
  if (e.elem.IsEmpty()) return;
  // Spans that reach past the row's or the table's end are cut to what the grid has, so no cells
  // are made outside it.
  const int cs = std::min(RepairSpanAtLeastOne(e.colSpan), GetRowLength(row) - c);
  const int last = std::min(row + RepairSpanAtLeastOne(e.rowSpan), GetRowCount());
  AddCellsAt(row, c + 1, cs - 1);
  for (int r = row + 1; r < last; ++r) AddCellsAt(r, c, cs);
  e.elem.RemoveAttribute(u"rowSpan");
  e.elem.RemoveAttribute(u"colSpan");
  e.rowSpan = 1;
  e.colSpan = 1;
  SetEntry(row, c, e);
}

void CGrid::AddCellsAt(int r, int c, int n) {
  if (n <= 0) return;
  int k = 0;
  if (!GetInsertIndexLive(r, c, k)) return;
  // All new cells go in at index k: before the cell standing there now, or at the row's end.
  CTableElementPtr walk(table);
  CElementPtr tr = walk.GetTableRow(r);
  if (tr.IsEmpty()) return;
  // Looked up once, before the loop, so that every new cell goes in front of the same neighbour.
  // Without a neighbour the cells are appended to the row.
  CElementPtr before = CTableElementPtr(tr).GetNthCell(k);
  for (int i = 0; i < n; ++i) {
    CElementPtr td = CreateInTable(u"TD");
    if (td.IsEmpty()) return;
    CElementPtr inserted;
    if (before.IsEmpty()) {
      CComPtr<IHTMLElement> placed;
      tr.AppendChild(td.m_element, &placed);
      inserted = CElementPtr(placed.p);
    } else {
      before.InsertBefore(td.m_element);
      inserted = td;
    }
    CEL entry;
    entry.row = r;
    entry.col = k;
    entry.elem = inserted;
    SetEntry(r, c, entry);
  }
}

// Finds the cell that ends directly above this one and has the same colSpan, as a row and cell
// index. When it returns false, upper is unchanged.
bool CGrid::GetUpperCellOfSameWidth(const CRowCol& cell, CRowCol& upper) const {
  int c = 0;
  CEL e;
  if (!GetColumnOfCell(cell, c, &e)) return false;
  for (int r = cell.row - 1; r >= 0; --r) {
    int index = 0;
    CEL u;
    // A row in which no cell is found for this column is passed over and the search goes on
    // upwards.
    if (!GetCellIndexAt(r, c, index, &u)) continue;
    if (u.elem.IsEmpty()) return false;
    // The upper cell must end exactly where the lower one begins: for a cell in row 3, one found
    // in row 1 needs a rowSpan of 2. The first cell found decides, and nothing above it is tried.
    if (u.colSpan != e.colSpan || u.rowSpan != cell.row - r) return false;
    upper = {r, index};
    return true;
  }
  return false;
}
