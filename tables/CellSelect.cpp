/*
 * Carries out hit tests, copying, pasting and geometry for selected table cells. Whole-selection
 * operations walk the blocks and hand each cell to its own method, while anchor queries and the
 * current rectangle use the last block alone. Copies must be taken before a paste, since a cell
 * without one pastes nothing. Position queries first gather the cells of the blocks into one
 * sorted location list.
 */
#include "tables/CellSelect.h"

#include <algorithm>

#include "tables/Grid.h"
#include "tables/TableElementPtr.h"

// ---- CCell --------------------------------------------------------------------------------------

void CCell::TakeCopy() {
  // A cell without an element keeps the copy it already had.
  if (elem.IsEmpty()) return;
  CElementPtr clone;
  clone.Clone(elem.m_element);
  copy = clone;
}

void CCell::PasteAtOffset(const CRowCol& offset) const {
  CElementPtr tableElement;
  elem.FindAncestor(u"table", tableElement);
  PasteIntoTable(tableElement, offset);
}

// The target is this cell's own position plus the offset: a cell at row 1, column 2 with offset
// (2, 0) goes to row 3, column 2. Nothing is pasted when the position cannot be read, no copy was
// taken, or the table has no cell there.
void CCell::PasteIntoTable(const CElementPtr& tableElement, const CRowCol& offset) const {
  int failed = 0;
  const CRowCol p = CTableElementPtr(elem).GetCellLocation(&failed);
  if (failed || copy.IsEmpty() || tableElement.IsEmpty()) return;
  CElementPtr target = CTableElementPtr(tableElement).GetCellAt(p + offset);
  if (target.IsEmpty()) return;
  // Pasting from a second clone leaves the stored copy intact for further pastes.
  CElementPtr fresh;
  fresh.Clone(copy.m_element);
  target.CopyFrom(fresh.m_element);
}

// ---- CCellSelect ---------------------------------------------------------------------------------

void CCellSelect::AddCell(const CElementPtr& element) {
  CCell cell;
  cell.elem = element;
  Add(cell);
}

bool CCellSelect::Contains(IUnknown* object) const {
  for (const CCell& cell : *this)
    if (cell.elem.IsSameObject(object)) return true;
  return false;
}

// The first cell in list order that contains the point wins. The index is written on a hit only.
bool CCellSelect::FindCellAt(POINT point, int* index) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CCell& cell = GetAt(i);
    if (cell.elem.IsEmpty() || !CTableElementPtr(cell.elem).CellContainsPoint(point.x, point.y)) continue;
    if (index) *index = static_cast<int>(i);
    return true;
  }
  return false;
}

// The corner is the top left one, at most 10 pixels each way with both edges counted. For a cell
// from x = 100 to 180 it spans 100 to 110; a cell 4 wide is all corner horizontally.
bool CCellSelect::IsInCorner(const RECT& rect, POINT point) {
  const LONG w = std::min<LONG>(rect.right - rect.left, 10);
  const LONG h = std::min<LONG>(rect.bottom - rect.top, 10);
  return rect.left <= point.x && point.x <= rect.left + w && rect.top <= point.y && point.y <= rect.top + h;
}

bool CCellSelect::HitCellCorner(POINT point) const {
  for (const CCell& cell : *this) {
    if (cell.elem.IsEmpty()) continue;
    RECT r;
    cell.elem.GetRect(r);
    if (IsInCorner(r, point)) return true;
  }
  return false;
}

void CCellSelect::TakeCopies() {
  for (CCell& cell : *this) cell.TakeCopy();
}

// The anchor is the centre of the cell, kept with the table's top left at that moment so that it
// can be shifted when the table moves. A cell outside a table leaves the former anchor standing.
void CCellSelect::SetAnchor(const CElementPtr& cell) {
  CElementPtr tableElement;
  cell.FindAncestor(u"table", tableElement);
  if (tableElement.IsEmpty()) return;
  RECT t, c;
  tableElement.GetRect(t);
  cell.GetRect(c);
  tableOrigin = {t.left, t.top};
  anchor = {(c.left + c.right) / 2, (c.top + c.bottom) / 2};
}

// Shifts the point by the table's movement since SetAnchor. With the table then at (100, 50) and
// now at (100, 20), an anchor of (130, 60) becomes (130, 30).
POINT CCellSelect::TranslateAnchor(POINT point, POINT origin) const {
  return {point.x + origin.x - tableOrigin.x, point.y + origin.y - tableOrigin.y};
}

bool CCellSelect::IsAnchorCell(const CElementPtr& element, POINT origin) const {
  int i = 0;
  if (!FindCellAt(TranslateAnchor(anchor, origin), &i)) return false;
  return GetAt(i).elem.IsSameObject(element.m_element) != 0;
}

CElementPtr CCellSelect::GetAnchorCell(POINT origin) const {
  int i = 0;
  if (!FindCellAt(TranslateAnchor(anchor, origin), &i)) return CElementPtr();
  return GetAt(i).elem;
}

RECT CCellSelect::GetRect() const {
  RECT all{0, 0, 0, 0};
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    RECT r;
    GetAt(i).elem.GetRect(r);
    // The first rectangle seeds the union; starting from the zero rectangle would stretch the
    // result to the point (0, 0).
    if (i == 0) {
      all = r;
      continue;
    }
    all.left = std::min(all.left, r.left);
    all.top = std::min(all.top, r.top);
    all.right = std::max(all.right, r.right);
    all.bottom = std::max(all.bottom, r.bottom);
  }
  return all;
}

// ---- CCellSelComb ----------------------------------------------------------------------------------

void CCellSelComb::SetLastBlockCells(const CElementPtrA& cells) {
  if (IsEmpty()) AddBlock();
  CCellSelect& last = ElementAt(GetSize() - 1);
  // Emptied before the refill because IsSelected searches this block too, and would otherwise
  // reject cells it already held.
  last.RemoveAll();
  AddUnselectedCells(last, cells);
}

void CCellSelComb::SelectCells(const CElementPtrA& cells) {
  if (cells.IsEmpty()) return;
  SetLastBlockCells(cells);
  ElementAt(GetSize() - 1).SetAnchor(cells[0]);
}

// Keeps an element from standing in two cells. The block is searched separately since it need not
// belong to this combination, and this also drops repeats within the list.
void CCellSelComb::AddUnselectedCells(CCellSelect& block, const CElementPtrA& cells) const {
  for (INT_PTR i = 0; i < cells.GetSize(); ++i)
    if (!IsSelected(cells[i].m_element) && !block.Contains(cells[i].m_element)) block.AddCell(cells[i]);
}

bool CCellSelComb::IsSelected(IUnknown* element) const {
  for (const CCellSelect& block : *this)
    if (block.Contains(element)) return true;
  return false;
}

bool CCellSelComb::HitCell(POINT point) const {
  for (const CCellSelect& block : *this)
    if (block.FindCellAt(point)) return true;
  return false;
}

bool CCellSelComb::HitCellCorner(POINT point) const {
  for (const CCellSelect& block : *this)
    if (block.HitCellCorner(point)) return true;
  return false;
}

void CCellSelComb::TakeCopies() {
  for (CCellSelect& block : *this) block.TakeCopies();
}

void CCellSelComb::PasteCopiesAtOffset(const CRowCol& offset) const {
  for (const CCellSelect& block : *this)
    for (const CCell& cell : block) cell.PasteAtOffset(offset);
}

void CCellSelComb::PasteCopiesIntoTable(const CElementPtr& element, const CRowCol& offset) const {
  const CElementPtr tableElement = CTableElementPtr(element).GetTable();
  for (const CCellSelect& block : *this)
    for (const CCell& cell : block) cell.PasteIntoTable(tableElement, offset);
}

void CCellSelComb::ClearCells(int mode) const {
  for (const CCellSelect& block : *this)
    for (const CCell& cell : block) CTableElementPtr(cell.elem).ClearCell(mode);
}

void CCellSelComb::ClearCellAttributes() const {
  for (const CCellSelect& block : *this)
    for (const CCell& cell : block) CTableElementPtr(cell.elem).ClearCellAttributes();
}

bool CCellSelComb::HasCellInTable() const {
  for (const CCellSelect& block : *this)
    for (const CCell& cell : block)
      if (CTableElementPtr(cell.elem).IsInTable()) return true;
  return false;
}

// Blocks lose their identity here: the sorted insert merges their cells into one list, whatever
// order they were selected in.
void CCellSelComb::GetCellLocations(CLocElemA& list) const {
  for (const CCellSelect& block : *this)
    for (const CCell& cell : block) list.AddElementSorted(cell.elem);
}

void CCellSelComb::GetLocationBounds(RECT& rect) const {
  CLocElemA list;
  GetCellLocations(list);
  list.GetBounds(rect);
}

// The lowest row and lowest column are found independently, so the result may be an unselected
// cell: with (0, 1) and (1, 0) selected, it is the cell at (0, 0).
CElementPtr CCellSelComb::GetTopLeftCell() const {
  CLocElemA list;
  GetCellLocations(list);
  if (list.IsEmpty()) return CElementPtr();
  RECT bounds;
  list.GetBounds(bounds);
  return CTableElementPtr(list[0].elem).GetCellAt({bounds.top, bounds.left});
}

// Works in grid positions instead of the list's own, again taking the row and column minimum
// separately. The caller's position stays untouched when nothing is selected, so it should be set
// beforehand.
void CCellSelComb::GetTopLeftGridPos(CRowCol& position) const {
  CLocElemA list;
  GetCellLocations(list);
  if (list.IsEmpty()) return;
  CGrid grid;
  grid.Build(list[0].elem);
  CLocElemA positions;
  grid.ToGridPositions(list, positions);
  if (positions.IsEmpty()) return;
  CRowCol least = positions[0];
  for (const CLocElem& p : positions) {
    least.row = std::min(least.row, p.row);
    least.col = std::min(least.col, p.col);
  }
  position = least;
}

bool CCellSelComb::IsAnchorCell(const CElementPtr& element, POINT origin) const {
  return !IsEmpty() && GetAt(GetSize() - 1).IsAnchorCell(element, origin);
}

CElementPtr CCellSelComb::GetAnchorCell(POINT origin) const {
  if (IsEmpty()) return CElementPtr();
  return GetAt(GetSize() - 1).GetAnchorCell(origin);
}

// An empty selection gives (0, 0), which a caller cannot tell from a real point there.
POINT CCellSelComb::GetAnchorPoint(POINT origin) const {
  if (IsEmpty()) return {0, 0};
  const CCellSelect& last = GetAt(GetSize() - 1);
  return last.TranslateAnchor(last.anchor, origin);
}

RECT CCellSelComb::GetLastBlockRect() const {
  if (IsEmpty()) return {0, 0, 0, 0};
  return GetAt(GetSize() - 1).GetRect();
}

// Points into the array's own storage, so it must not be held across AddBlock or ClearAll.
CCellSelect* CCellSelComb::GetLastBlock() { return IsEmpty() ? nullptr : &ElementAt(GetSize() - 1); }
