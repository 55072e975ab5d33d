/*
 * Keeps lists of table cells, each an element with its row and column, and sorts, searches,
 * measures, styles, prints and deletes through them. Stored positions are cell positions; where
 * spans matter, a CGrid turns them into grid columns, either one the caller passes in or one built
 * from the first cell, so a list should hold cells of one table. For borders the list passes
 * itself down to each cell, which asks back through ContainsGridPosition whether its neighbour is
 * listed too. The list's text getters append to the caller's string, while those of a single cell
 * replace it.
 */
#include "tables/LocElemA.h"

#include <algorithm>

#include "tables/Grid.h"
#include "tables/TableElementPtr.h"
#include "text/HtmlStr.h"

// ---- CLocElem ---------------------------------------------------------------------------------

void CLocElem::SetFromElement() {
  const CRowCol p = CTableElementPtr(elem).GetCellLocation();
  row = p.row;
  col = p.col;
}

void CLocElem::GetText(CString& text) const {
  // A cell in row 2, column 0 that spans one row and three columns gives "(2,0,1,3)".
  text.Format(u"(%d,%d,%d,%d)", row, col, elem.GetRowSpan(), elem.GetColSpan());
}

void CLocElem::GetOuterHtml(CString& html) const {
  html.Empty();
  elem.GetOuterHtml(html);
}

void CLocElem::GetInnerText(CString& text) const {
  text.Empty();
  elem.GetInnerText(text);
}

void CLocElem::SetStyle(LPCWSTR property, LPCWSTR value) const { elem.SetStyleValueChecked(property, value); }

namespace {

// Whether the cell at (r, c) of the grid is at the table's edge on the side, and the
// neighbour the grid names there.
bool SideOf(const CLocElem& loc, int side, const CGrid& grid, bool& atEdge, bool& hasNeighbour,
            CRowCol& neighbour) {
  int c = 0;
  // Edges are judged by grid column rather than loc.col, because spans can push a cell further
  // right than its index in the row.
  if (!grid.GetColumnOfCell(loc, c)) return false;
  const int L = grid.GetRowLength(loc.row);
  const int R = grid.GetRowCount();
  // Sides count 1 left, 2 top, 3 right, 4 bottom; with another number both border methods leave
  // the cell alone.
  switch (side) {
    case 1: atEdge = c == 0; hasNeighbour = grid.GetLeftNeighbour(loc, neighbour); break;
    case 2: atEdge = loc.row == 0; hasNeighbour = grid.GetUpperNeighbour(loc, neighbour); break;
    case 3: atEdge = c + 1 == L; hasNeighbour = grid.GetRightNeighbour(loc, neighbour); break;
    case 4: atEdge = loc.row + 1 == R; hasNeighbour = grid.GetLowerNeighbour(loc, neighbour); break;
    default: return false;
  }
  return true;
}

}  // namespace

void CLocElem::SetOuterBorder(int side, LPCWSTR property, LPCWSTR value, const CLocElemA& list,
                              const CGrid& grid) const {
  bool atEdge = false, hasNeighbour = false;
  CRowCol neighbour;
  if (!SideOf(*this, side, grid, atEdge, hasNeighbour, neighbour)) return;
  // With (0,0) and (0,1) listed in a row of three single cells, side 3 skips (0,0), whose right
  // neighbour is listed, and styles (0,1), whose neighbour (0,2) is not.
  if (atEdge || !hasNeighbour || !list.ContainsGridPosition(neighbour, grid)) SetStyle(property, value);
}

void CLocElem::SetInnerBorder(int side, LPCWSTR property, LPCWSTR value, const CLocElemA& list,
                              const CGrid& grid) const {
  bool atEdge = false, hasNeighbour = false;
  CRowCol neighbour;
  if (!SideOf(*this, side, grid, atEdge, hasNeighbour, neighbour) || atEdge) return;
  if (!hasNeighbour || list.ContainsGridPosition(neighbour, grid)) SetStyle(property, value);
}

namespace {

// The sizes go, attribute and all: an emptied width="" would stay in the page and its source.
void ClearSizesOf(const CElementPtr& element) {
  element.RemoveAttribute(u"width");
  element.RemoveAttribute(u"height");
  // Inline sizes are separate from the attributes and would still apply after those are removed.
  element.SetStyleValue(u"width", u"");
  element.SetStyleValue(u"height", u"");
}

}  // namespace

void CLocElem::ClearSizes() const {
  if (elem.IsEmpty()) return;
  ClearSizesOf(elem);
  CComPtr<IHTMLElement> parent;
  elem->get_parentElement(&parent);
  CElementPtr row(parent.p);
  // A height left on the row could still hold the cell open, so a direct tr parent loses its sizes
  // too.
  if (!row.IsEmpty() && row.IsTag(u"tr")) ClearSizesOf(row);
}

// ---- CLocElemA ----------------------------------------------------------------------------------

void CLocElemA::AddElementSorted(const CElementPtr& cell) {
  CLocElem location(0, 0, cell);
  // The zeros above are placeholders; the real position must be read before the comparisons below
  // use it.
  location.SetFromElement();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i) > location) {
      InsertAt(i, location);
      return;
    }
  }
  Add(location);
}

void CLocElemA::InsertSortedUnique(const CLocElem& location) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    // Relies on the list already being in row-major order: the search stops at the first greater
    // location, so a duplicate behind it would go unnoticed.
    if (GetAt(i) == location) return;
    if (GetAt(i) > location) {
      InsertAt(i, location);
      return;
    }
  }
  Add(location);
}

void CLocElemA::InsertColumnWise(const CLocElem& location) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (location.IsBeforeColumnWise(GetAt(i))) {
      InsertAt(i, location);
      return;
    }
  }
  Add(location);
}

void CLocElemA::MergeColumnWise(const CLocElemA& other) {
  // Each cell finds its own place, so other may be in any order, but this list must already be
  // column-wise. Cells present in both lists end up here twice.
  for (INT_PTR i = 0; i < other.GetSize(); ++i) InsertColumnWise(other[i]);
}

bool CLocElemA::FindAt(const CRowCol& position, CLocElem* found) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i) == position) {
      if (found) *found = GetAt(i);
      return true;
    }
  }
  return false;
}

bool CLocElemA::HasRow(int row) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).row == row) return true;
  return false;
}

int CLocElemA::IndexOfElement(IUnknown* object) const {
  // Matches the element itself, not its position, so the answer does not depend on row and col
  // being up to date.
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i).elem.IsSameObject(object)) return static_cast<int>(i);
  return -1;
}

int CLocElemA::IndexOfPosition(const CRowCol& position) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (GetAt(i) == position) return static_cast<int>(i);
  return -1;
}

void CLocElemA::GetBounds(RECT& rect) const {
  if (IsEmpty()) return;
  // Starts from the first cell, so no sentinel values are needed. Cells (1,2) and (3,0) give left
  // 0, top 1, right 2, bottom 3; spans are not counted.
  rect = {GetAt(0).col, GetAt(0).row, GetAt(0).col, GetAt(0).row};
  for (INT_PTR i = 1; i < GetSize(); ++i) {
    rect.left = std::min<LONG>(rect.left, GetAt(i).col);
    rect.right = std::max<LONG>(rect.right, GetAt(i).col);
    rect.top = std::min<LONG>(rect.top, GetAt(i).row);
    rect.bottom = std::max<LONG>(rect.bottom, GetAt(i).row);
  }
}

void CLocElemA::GetGridBounds(RECT& rect) const {
  if (IsEmpty()) return;
  CGrid grid;
  grid.Build(GetAt(0).elem);
  CLocElemA positions;
  grid.ToGridPositions(*this, positions);
  // If no cell could be converted, positions is empty and rect keeps the caller's values.
  positions.GetBounds(rect);
}

void CLocElemA::GetListText(CString& text) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString piece;
    GetAt(i).GetText(piece);
    text += piece;
  }
}

void CLocElemA::GetGridListText(CString& text, const CGrid& grid) const {
  CLocElemA positions;
  grid.ToGridPositions(*this, positions);
  // A differing count means the conversion did not give one position per cell; text then stays as
  // it was instead of receiving a partial list.
  if (positions.GetSize() != GetSize()) return;
  positions.GetListText(text);
}

void CLocElemA::GetOuterHtml(CString& text) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    // A separate string is needed because the cell's getter empties its argument, which would wipe
    // the cells gathered so far.
    CString html;
    GetAt(i).GetOuterHtml(html);
    text += html;
  }
}

void CLocElemA::GetInnerText(CString& text) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CString piece;
    GetAt(i).GetInnerText(piece);
    text += piece;
  }
}

void CLocElemA::SetStyle(LPCWSTR property, LPCWSTR value) const {
  // A null or empty value means "leave as is", so this call cannot be used to clear a property.
  if (!value || !*value) return;
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).SetStyle(property, value);
}

void CLocElemA::SetOuterBorder(int side, LPCWSTR property, LPCWSTR value, const CGrid& grid) const {
  if (!value || !*value) return;
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).SetOuterBorder(side, property, value, *this, grid);
}

void CLocElemA::SetInnerBorder(int side, LPCWSTR property, LPCWSTR value, const CGrid& grid) const {
  if (!value || !*value) return;
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).SetInnerBorder(side, property, value, *this, grid);
}

bool CLocElemA::ContainsGridPosition(const CRowCol& cell, const CGrid& grid, int* index) const {
  int c = 0;
  if (!grid.GetColumnOfCell(cell, c)) return false;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    int own = 0;
    // Both positions go through the same grid before they are compared; a listed cell the grid
    // does not know is passed over.
    if (GetAt(i).row == cell.row && grid.GetColumnOfCell(GetAt(i), own) && own == c) {
      if (index) *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void CLocElemA::ClearSizes() const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).ClearSizes();
}

void CLocElemA::CollectRows(CIntArray& rows) const {
  if (IsEmpty()) return;
  // Rows past the table's end name nothing; a huge rowSpan must not list them all.
  const int rowCount = CTableElementPtr(GetAt(0).elem).GetTableRowCount();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const int rs = std::max(1, CGrid::RowSpanOf(GetAt(i).elem));
    // In a table of 5 rows, a cell in row 3 with rowSpan 10 ends at min(13, 5) = 5 and gives rows
    // 3 and 4. The inner max keeps the cell's own row even if the row count is too low.
    const int end = std::min(GetAt(i).row + rs, std::max(rowCount, GetAt(i).row + 1));
    for (int r = GetAt(i).row; r < end; ++r) rows.InsertSortedUnique(r);
  }
}

void CLocElemA::CollectGridColumns(CIntArray& columns) const {
  if (IsEmpty()) return;
  CGrid grid;
  grid.Build(GetAt(0).elem);
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    int g = 0;
    if (!grid.GetColumnOfCell(GetAt(i), g)) continue;
    const int cs = std::max(1, CGrid::ColSpanOf(GetAt(i).elem));
    // A cell at grid column 2 with colSpan 3 adds columns 2, 3 and 4; columns shared with other
    // cells are kept once.
    for (int c = g; c < g + cs; ++c) columns.InsertSortedUnique(c);
  }
}

void CLocElemA::DeleteCellsShiftLeft() const {
  // Backwards, so that in a row-major list the cells a deletion shifts left have already been
  // handled.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) CTableElementPtr(GetAt(i).elem).DeleteCellShiftLeft();
}

void CLocElemA::DeleteCellsShiftUp() const {
  // Backwards for the same reason: the cells below, which move up, come later in a row-major list.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) CTableElementPtr(GetAt(i).elem).DeleteCellShiftUp();
}
