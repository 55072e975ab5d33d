/*
 * Turns the rows and cells of a page table into a grid where a spanning cell fills the positions
 * it covers, then answers position questions on it. Build and Rebuild read the live rows into
 * rows, then ExpandSpans spreads the spans; the queries rely on both steps. Two numberings meet
 * here: a cell's index among its row's cells, kept in an entry's row and col, and its grid column,
 * the entry's place in rows. GetColumnOfCell maps the first to the second, and the neighbour
 * queries start from it. The grid is a snapshot: after a change to the page it keeps the old
 * indices until Rebuild.
 */
#include "tables/Grid.h"

#include <algorithm>

#include "platform/com/ComBSTR.h"
#include "tables/LocElemA.h"
#include "tables/TableElementPtr.h"

namespace {

// A span below 1 covers only the cell's own row or column.
int AtLeastOne(int span) { return span < 1 ? 1 : span; }

}  // namespace

// ---- Building -------------------------------------------------------------------------------

int CGrid::RowSpanOf(const CElementPtr& cell) { return std::min(cell.GetRowSpan(), kMaxRowSpan); }

// Caps from above only: 5000 becomes 1000, but 0 passes through, so the steps and clipped sizes
// below apply AtLeastOne themselves.
int CGrid::ColSpanOf(const CElementPtr& cell) { return std::min(cell.GetColSpan(), kMaxColSpan); }

void CGrid::CELa::BuildRow(const CElementPtrA& cells, int row) {
  for (INT_PTR i = 0; i < cells.GetSize(); ++i) {
    CEL entry;
    entry.rowSpan = RowSpanOf(cells[i]);
    entry.colSpan = ColSpanOf(cells[i]);
    entry.elem = cells[i];
    entry.row = row;
    // The index among the row's cells, not a grid column: ExpandSpans may push the entry to the
    // right but leaves this number alone.
    entry.col = static_cast<int>(i);
    Add(entry);
  }
}

void CGrid::Build(const CElementPtr& element) {
  SetTable(element);
  BuildRows(element);
  ExpandSpans();
}

void CGrid::Rebuild() {
  BuildRows(table);
  ExpandSpans();
}

bool CGrid::SetTable(const CElementPtr& element) {
  // Kept beyond the build: Rebuild reads its rows again from here, and CreateInTable takes the
  // document from it.
  table = CTableElementPtr(element).GetTable();
  return !table.IsEmpty();
}

void CGrid::BuildRows(const CElementPtr& element) {
  rows.RemoveAll();
  CElementPtrA tableRows;
  CTableElementPtr(element).GetTableRows(tableRows);
  for (INT_PTR r = 0; r < tableRows.GetSize(); ++r) {
    CElementPtrA cells;
    CTableElementPtr(tableRows[r]).GetRowCells(cells);
    CELa row;
    row.BuildRow(cells, static_cast<int>(r));
    rows.Add(row);
  }
}

// Goes column by column, top to bottom, so that when a position is reached, the spans from the
// left and from above have already pushed its cell to its final column. With A (rowSpan 2), B over
// C, D, visiting A turns the second row into A, C, D with A covered, before C is visited.
void CGrid::ExpandSpans() {
  const int R = GetRowCount();
  int n = GetMaxRowLength();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < R; ++j) {
      n = std::max(n, GetRowLength(j));
      if (i < GetRowLength(j)) ExpandSpanAt(j, i);
      // Read again because expanding a colSpan lengthens row j itself; the rows below it that grew
      // are read when j reaches them.
      n = std::max(n, GetRowLength(j));
    }
  }
}

void CGrid::ExpandSpanAt(int row, int c) {
  // A copy, not a reference: the first InsertCovered below inserts into this same row and may move
  // its entries.
  CEL e = rows[row][c];
  if ((e.rowSpan <= 1 && e.colSpan <= 1) || e.IsCovered() || e.elem.IsEmpty()) return;
  // A span may claim more rows than there are: rowSpan 5 in row 2 of a 4-row grid gives min(3, 6)
  // = 3, so no row is added.
  const int last = std::min(GetRowCount() - 1, row + e.rowSpan - 1);
  CEL covered = e;
  covered.kind = 2;
  covered.originRow = row;
  covered.originCol = c;
  InsertCovered(row, c + 1, covered, e.colSpan - 1);
  for (int r = row + 1; r <= last; ++r) InsertCovered(r, c, covered, e.colSpan);
}

void CGrid::InsertCovered(int r, int c, const CEL& covered, int count) {
  if (count <= 0) return;
  CELa& row = rows[r];
  for (int i = c; i < c + count; ++i) {
    // Positions already covered by another span count as filled: with c = 1, count = 3 and column
    // 1 covered, two entries go in at column 2. A row that ends before c is padded with holes up
    // to it.
    if (i >= row.GetSize() || !row[i].IsCovered()) {
      row.InsertAt(i, covered, count - (i - c));
      return;
    }
  }
}

// ---- Queries --------------------------------------------------------------------------------

bool CGrid::InGrid(int row, int column) const {
  // The column is tested against this row's own length, since rows may differ, and only after the
  // row is known to exist.
  return row >= 0 && row < GetRowCount() && column >= 0 && column < rows[row].GetSize();
}

int CGrid::GetRowLength(int row) const {
  if (row < 0 || row >= GetRowCount()) return 0;
  return static_cast<int>(rows[row].GetSize());
}

int CGrid::GetMaxRowLength() const {
  int n = 0;
  for (int r = 0; r < GetRowCount(); ++r) n = std::max(n, GetRowLength(r));
  return n;
}

// Covered entries must be skipped because they carry their origin's index. If a cell from the row
// above covers column 0, that entry and this row's first cell can both have col 0; the first cell
// is found at column 1.
bool CGrid::GetColumnOfCell(const CRowCol& cell, int& column, CEL* entry) const {
  if (cell.row < 0 || cell.row >= GetRowCount()) return false;
  const CELa& row = rows[cell.row];
  for (int c = 0; c < row.GetSize(); ++c) {
    const CEL& e = row[c];
    // A hole stands for no cell, whatever its index says.
    if (e.IsCovered() || e.elem.IsEmpty() || e.col != cell.col) continue;
    column = c;
    if (entry) *entry = e;
    return true;
  }
  return false;
}

bool CGrid::GetCellIndexAt(int row, int column, int& cellIndex, CEL* entry) const {
  if (!InGrid(row, column)) return false;
  const CEL& e = rows[row][column];
  // A hole is not refused here, so a caller that needs a real cell has to look at the entry's
  // elem.
  if (e.IsCovered()) return false;
  cellIndex = e.col;
  if (entry) *entry = e;
  return true;
}

CElementPtr CGrid::GetElementAt(int row, int column) const {
  if (!InGrid(row, column) || rows[row][column].IsCovered()) return CElementPtr();
  return rows[row][column].elem;
}

bool CGrid::GetEntry(int row, int column, CEL& entry) const {
  if (!InGrid(row, column)) return false;
  entry = rows[row][column];
  return true;
}

void CGrid::SetEntry(int row, int column, const CEL& entry) {
  if (InGrid(row, column)) rows[row][column] = entry;
}

bool CGrid::GetOrigin(int row, int column, int& originRow, int& originCol) const {
  if (!InGrid(row, column)) return false;
  // Building sets these in covered entries only; an origin keeps the default 0, 0, so test
  // IsCovered before relying on them.
  originRow = rows[row][column].originRow;
  originCol = rows[row][column].originCol;
  return true;
}

namespace {

// The cell position a neighbouring entry names; false for a hole or no entry.
bool NameOf(const CGrid& grid, int row, int column, CRowCol& neighbour) {
  CGrid::CEL e;
  if (!grid.GetEntry(row, column, e) || e.elem.IsEmpty()) return false;
  // A covered entry gives its origin's position, so the neighbour's row can lie above the row that
  // was asked for.
  neighbour = {e.row, e.col};
  return true;
}

}  // namespace

bool CGrid::GetLeftNeighbour(const CRowCol& cell, CRowCol& neighbour) const {
  int c = 0;
  if (!GetColumnOfCell(cell, c) || c == 0) return false;
  return NameOf(*this, cell.row, c - 1, neighbour);
}

bool CGrid::GetUpperNeighbour(const CRowCol& cell, CRowCol& neighbour) const {
  int c = 0;
  if (!GetColumnOfCell(cell, c) || cell.row == 0) return false;
  return NameOf(*this, cell.row - 1, c, neighbour);
}

bool CGrid::GetRightNeighbour(const CRowCol& cell, CRowCol& neighbour) const {
  int c = 0;
  CEL e;
  if (!GetColumnOfCell(cell, c, &e)) return false;
  // Steps over the cell's whole width: colSpan 3 at column 2 looks at column 5, not at its own
  // covered entry.
  const int next = c + AtLeastOne(e.colSpan);
  if (next >= GetRowLength(cell.row)) return false;
  return NameOf(*this, cell.row, next, neighbour);
}

bool CGrid::GetLowerNeighbour(const CRowCol& cell, CRowCol& neighbour) const {
  int c = 0;
  CEL e;
  if (!GetColumnOfCell(cell, c, &e)) return false;
  const int next = cell.row + AtLeastOne(e.rowSpan);
  if (next >= GetRowCount()) return false;
  return NameOf(*this, next, c, neighbour);
}

CElementPtr CGrid::GetLeftCellOfSameHeight(const CLocElem& location) const {
  int c = 0;
  CEL own;
  if (!GetColumnOfCell(location, c, &own) || c == 0) return CElementPtr();
  const CEL& l = rows[location.row][c - 1];
  if (l.elem.IsEmpty()) return CElementPtr();
  if (l.IsCovered()) {
    // A covered entry from this row is the tail of a wide cell that starts level with ours; one
    // from a row above starts higher and cannot match.
    if (l.originRow == location.row && l.rowSpan == own.rowSpan) return l.elem;
    return CElementPtr();
  }
  return l.rowSpan == own.rowSpan ? l.elem : CElementPtr();
}

CRowCol CGrid::GetGridPosition(const CElementPtr& cell, int* failed) const {
  int locationFailed = 0;
  CRowCol p = CTableElementPtr(cell).GetCellLocation(&locationFailed);
  int c = 0;
  if (locationFailed || !GetColumnOfCell(p, c)) {
    if (failed) *failed = 1;
    // 0, 0 is also a real position, so only the failed flag tells the two apart.
    return {0, 0};
  }
  if (failed) *failed = 0;
  return {p.row, c};
}

int CGrid::GetClippedRowSpan(int row, int column) const {
  if (!InGrid(row, column)) return 0;
  return std::min(AtLeastOne(rows[row][column].rowSpan), GetRowCount() - row);
}

int CGrid::GetClippedColSpan(int row, int column) const {
  if (!InGrid(row, column)) return 0;
  return std::min(AtLeastOne(rows[row][column].colSpan), GetRowLength(row) - column);
}

int CGrid::GetInsertIndex(int row, int column) const {
  for (int c = column; c >= 0; --c) {
    CElementPtr e = GetElementAt(row, c);
    if (e.IsEmpty()) continue;
    // A cell at the column itself is inserted before, one further left is inserted after. With
    // cell 0 on columns 0 and 1 and cell 1 on column 2, column 1 gives 0 + 1 = 1 and column 2
    // gives 1.
    return c == column ? rows[row][c].col : rows[row][c].col + 1;
  }
  return 0;
}

bool CGrid::GetInsertIndexLive(int row, int column, int& index) const {
  if (!InGrid(row, column)) return false;
  for (int c = column; c >= 0; --c) {
    CElementPtr e = GetElementAt(row, c);
    if (e.IsEmpty()) continue;
    // The cell's index in its row as the page has it now; a cell taken out is skipped.
    const int live = CTableElementPtr(e).GetCellIndexInRow();
    if (live < 0) continue;
    index = c == column ? live : live + 1;
    return true;
  }
  index = 0;
  return true;
}

void CGrid::ToGridPositions(const CLocElemA& in, CLocElemA& out) const {
  for (INT_PTR i = 0; i < in.GetSize(); ++i) {
    int c = 0;
    // Appends to out without clearing it and drops cells the grid does not know, so out need not
    // match in index by index.
    if (GetColumnOfCell(in[i], c)) out.Add(CLocElem(in[i].row, c, in[i].elem));
  }
}

CElementPtr CGrid::CreateInTable(LPCWSTR tag) const {
  CComPtr<IHTMLDocument2> document;
  table.GetDocument(&document);
  CElementPtr created;
  if (document) created.CreateElementIn(tag, document);
  return created;
}

CElementPtr CGrid::CreateInsertedCell() const {
  CElementPtr cell = CreateInTable(u"TD");
  if (!cell.IsEmpty()) cell->put_innerHTML(CComBSTR(u"&nbsp;"));
  return cell;
}
