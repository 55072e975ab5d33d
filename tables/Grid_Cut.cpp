// Cutting cells with shift: the check that a shift cannot tear a spanning cell apart, and
// the two edits on the live page (the rest of each row moves left, or the cells below
// move up).
#include <algorithm>

#include "tables/Grid.h"
#include "tables/LocElemA.h"
#include "tables/TableElementPtr.h"

// Mode 1 shifts left, every other value shifts up. False means the check refused the cut before
// anything was edited.
bool CGrid::CutCells(CLocElemA& cutList, int mode) {
  return mode == 1 ? CutCellsShiftLeft(cutList) : CutCellsShiftUp(cutList);
}

bool CGrid::CutCellsShiftLeft(CLocElemA& cutList) {
  if (!CanShiftLeft(cutList)) return false;
  cutList.DeleteCellsShiftLeft();
  return true;
}

// On success cutList holds grid positions in column-wise order, no longer the positions the caller
// passed.
bool CGrid::CutCellsShiftUp(CLocElemA& cutList) {
  if (!CanShiftUp(cutList)) return false;
  ShiftUp(cutList);
  return true;
}

namespace {

// The blocker named by the entry at (i, k): its origin when covered, itself when it spans.
void AddBlocker(const CGrid& grid, int i, int k, bool rowsDirection, CLocElemA& blockers) {
  CGrid::CEL e;
  if (!grid.GetEntry(i, k, e) || e.elem.IsEmpty()) return;
  // A covered entry counts in both directions, whichever way its cell spans. The unique insert
  // makes one blocker of a cell that is reached through several entries.
  if (e.IsCovered())
    blockers.InsertSortedUnique(CLocElem(e.originRow, e.originCol, e.elem));
  else if (rowsDirection ? e.rowSpan > 1 : e.colSpan > 1)
    blockers.InsertSortedUnique(CLocElem(i, k, e.elem));
}

}  // namespace

// Looks through what a left shift would move: in each row the cut cell covers, the entries from
// the next column to the row's end. Covered entries of the cut cell itself are among them and name
// it as a blocker.
void CGrid::CollectRightBlockers(const CLocElemA& gridCuts, CLocElemA& blockers) const {
  for (INT_PTR n = 0; n < gridCuts.GetSize(); ++n) {
    const CLocElem& q = gridCuts[n];
    const int end = std::min(q.row + GetClippedRowSpan(q.row, q.col), GetRowCount());
    for (int i = q.row; i < end; ++i)
      for (int k = q.col + 1; k < GetRowLength(i); ++k) AddBlocker(*this, i, k, true, blockers);
  }
}

// The walk starts in the cut cell's own row, so a cut cell wider than one column is a blocker too.
// Rows too short to reach its columns add nothing.
void CGrid::CollectLowerBlockers(const CLocElemA& gridCuts, CLocElemA& blockers) const {
  for (INT_PTR n = 0; n < gridCuts.GetSize(); ++n) {
    const CLocElem& q = gridCuts[n];
    const int width = GetClippedColSpan(q.row, q.col);
    for (int i = q.row; i < GetRowCount(); ++i) {
      const int end = std::min(q.col + width, GetRowLength(i));
      for (int k = q.col; k < end; ++k) AddBlocker(*this, i, k, false, blockers);
    }
  }
}

// A blocker can move left in one piece only if the same width is cut before it in every row it
// spans. With a blocker over rows 1 and 2, cutting a one-column cell in row 1 alone counts 1 and 0
// and is refused; cutting one in row 2 as well counts 1 and 1 and passes.
bool CGrid::CheckRowWidths(const CLocElemA& gridCuts, const CLocElemA& blockers) const {
  for (INT_PTR n = 0; n < blockers.GetSize(); ++n) {
    const CLocElem& b = blockers[n];
    CIntArray::CIntCntA counts;
    counts.AddKeys(b.row, GetClippedRowSpan(b.row, b.col));
    for (INT_PTR m = 0; m < gridCuts.GetSize(); ++m) {
      const CLocElem& p = gridCuts[m];
      if (p.col >= b.col) continue;
      const int width = GetClippedColSpan(p.row, p.col);
      const int height = GetClippedRowSpan(p.row, p.col);
      for (int r = p.row; r < p.row + height; ++r) counts.AddToCount(r, width);
    }
    if (!counts.AllCountsEqual()) return false;
  }
  return true;
}

// The same test turned by a quarter: the heights cut above a blocker must agree in every column it
// spans. Over columns 0 and 1, cutting a cell two rows high above column 0 needs two rows cut
// above column 1 as well.
bool CGrid::CheckColumnHeights(const CLocElemA& gridCuts, const CLocElemA& blockers) const {
  for (INT_PTR n = 0; n < blockers.GetSize(); ++n) {
    const CLocElem& b = blockers[n];
    CIntArray::CIntCntA counts;
    counts.AddKeys(b.col, GetClippedColSpan(b.row, b.col));
    for (INT_PTR m = 0; m < gridCuts.GetSize(); ++m) {
      const CLocElem& p = gridCuts[m];
      if (p.row >= b.row) continue;
      const int width = GetClippedColSpan(p.row, p.col);
      const int height = GetClippedRowSpan(p.row, p.col);
      for (int c = p.col; c < p.col + width; ++c) counts.AddToCount(c, height);
    }
    if (!counts.AllCountsEqual()) return false;
  }
  return true;
}

bool CGrid::CanShiftLeft(const CLocElemA& cutList) const {
  CLocElemA g, blockers;
  ToGridPositions(cutList, g);
  CollectRightBlockers(g, blockers);
  return CheckRowWidths(g, blockers);
}

bool CGrid::CanShiftUp(const CLocElemA& cutList) const {
  CLocElemA g, blockers;
  ToGridPositions(cutList, g);
  CollectLowerBlockers(g, blockers);
  return CheckColumnHeights(g, blockers);
}

// ---- Shift up ---------------------------------------------------------------------------------

void CGrid::ShiftUp(CLocElemA& cutList) {
  // The positions are converted into a list of their own first, because cutList is emptied and
  // refilled from them.
  CLocElemA positions;
  ToGridPositions(cutList, positions);
  cutList.RemoveAll();
  for (INT_PTR i = 0; i < positions.GetSize(); ++i) cutList.InsertColumnWise(positions[i]);
  MarkShifts(cutList);
  MoveCellsUp();
  FillVacated();
}

bool CGrid::IsCutPosition(const CLocElemA& gridCuts, int row, int column) const {
  CEL e;
  if (!GetEntry(row, column, e)) return false;
  // A covered entry is cut when the cell covering it is, so the whole area of a spanning cell
  // counts as cut.
  if (e.IsCovered()) {
    row = e.originRow;
    column = e.originCol;
  }
  return gridCuts.FindAt({row, column});
}

// Gives each entry the number of cut entries above it in its column, which is how many rows it
// moves up, and each cut entry -2. In a column of four with row 1 cut the marks are 0, -2, 1, 1.
// MoveCellsUp later sets -4 for an emptied cut entry and -3 for one that is finished.
void CGrid::MarkShifts(const CLocElemA& gridCuts) {
  const int width = GetMaxRowLength();
  for (int c = 0; c < width; ++c) {
    int count = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
      if (c >= GetRowLength(r)) continue;
      if (IsCutPosition(gridCuts, r, c)) {
        rows[r][c].mark = -2;
        ++count;
      } else {
        rows[r][c].mark = count;
      }
    }
  }
}

void CGrid::MoveCellsUp() {
  // Rows go from top to bottom, so a target has already been emptied or moved on when an entry is
  // written over it. With marks 0, -2, 1, 1, row 2 goes to row 1 and then row 3 to row 2; row 3
  // keeps its mark of 1 and is left to FillVacated.
  for (int r = 0; r < GetRowCount(); ++r) {
    for (int c = 0; c < GetRowLength(r); ++c) {
      CEL& e = rows[r][c];
      if (e.mark == -2) {
        if (!e.elem.IsEmpty()) {
          e.elem.RemoveFromParent();
          e.elem = CElementPtr();
        }
        e.mark = -4;
      } else if (e.mark <= 0) {
        e.mark = -3;
      } else {
        MoveEntry({r, c}, {r - e.mark, c});
      }
    }
  }
}

// Puts a clone at the target and leaves the original standing at the source. The original keeps
// its place in the row until the next move into that slot or FillVacated replaces it.
void CGrid::MoveEntry(const CRowCol& s, const CRowCol& d) {
  CEL source;
  if (!GetEntry(s.row, s.col, source)) return;
  CTableElementPtr tableWalk(table);
  CEL target;
  if (GetEntry(d.row, d.col, target)) {
    if (!source.IsCovered()) {
      CElementPtr clone;
      if (!source.elem.IsEmpty()) clone.Clone(source.elem.m_element);
      if (!target.IsCovered() && !target.elem.IsEmpty()) {
        if (!clone.IsEmpty()) {
          CElementPtr old = target.elem;
          old.ReplaceWith(clone.m_element);
          target.elem = clone;
        }
      } else if (!clone.IsEmpty()) {
        // No cell stands at the target to be replaced, so the index comes from the live row, which
        // earlier moves may have changed.
        int k = 0;
        GetInsertIndexLive(d.row, d.col, k);
        CElementPtr inserted;
        tableWalk.InsertCellAt(d.row, k, clone.m_element, &inserted);
        target.elem = inserted;
        target.row = d.row;
        target.col = k;
      } else {
        target.elem = CElementPtr();
      }
    } else {
      // A covered source has no cell of its own to bring along: a cell at the target is taken out
      // and the origin is overwritten with -2 instead of copied, as the source's origin is a
      // position from before the shift.
      if (!target.IsCovered() && !target.elem.IsEmpty()) target.elem.RemoveFromParent();
      if (!target.IsCovered()) target.elem = CElementPtr();
      target.originRow = -2;
      target.originCol = -2;
    }
    target.kind = source.kind;
    target.rowSpan = source.rowSpan;
    target.colSpan = source.colSpan;
    // Without -3 here FillVacated would put an empty cell over the one just moved in.
    target.mark = -3;
    SetEntry(d.row, d.col, target);
    return;
  }
  if (source.IsCovered() || source.elem.IsEmpty() || d.row < 0 || d.row >= GetRowCount()) return;
  CElementPtr clone;
  clone.Clone(source.elem.m_element);
  if (clone.IsEmpty()) return;
  // The row is too short to have the column: the moved cell goes to its end.
  const int k = static_cast<int>(CTableElementPtr(tableWalk.GetTableRow(d.row)).GetChildCount());
  CElementPtr inserted;
  tableWalk.InsertCellAt(d.row, k, clone.m_element, &inserted);
  // The new entry also carries -3, because FillVacated walks the lengthened row afterwards.
  CEL moved = source;
  moved.elem = inserted;
  moved.mark = -3;
  moved.row = d.row;
  moved.col = k;
  rows[d.row].Add(moved);
}

void CGrid::FillVacated() {
  CTableElementPtr tableWalk(table);
  for (int r = 0; r < GetRowCount(); ++r) {
    for (int c = 0; c < GetRowLength(r); ++c) {
      CEL& e = rows[r][c];
      // What remains is either a cut entry that nothing moved into or a source whose content has
      // gone up; both get a fresh cell.
      if (e.mark == -3) continue;
      CElementPtr td = CreateInTable(u"td");
      e.mark = -3;
      if (td.IsEmpty()) continue;
      // A source that was moved up still has its original in the page, so the new cell replaces it
      // and the content does not appear twice.
      if (!e.IsCovered() && !e.elem.IsEmpty()) {
        CElementPtr old = e.elem;
        old.ReplaceWith(td.m_element);
        e.elem = td;
      } else {
        // Indexes come from the page: cells were put in and taken out since the grid was built.
        int k = 0;
        GetInsertIndexLive(r, c, k);
        CElementPtr inserted;
        tableWalk.InsertCellAt(r, k, td.m_element, &inserted);
        e.kind = 1;
        e.elem = inserted;
        e.row = r;
        e.col = k;
      }
      e.rowSpan = 1;
      e.colSpan = 1;
    }
  }
}
