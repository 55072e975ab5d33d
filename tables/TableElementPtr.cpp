/*
 * Finds and edits the rows and cells of an HTML table by walking its element tree. A position here
 * is the row's index in the whole table and the cell's index within that row; spans are not
 * counted, unlike in the grid. Nothing is cached: each lookup collects the rows or cells again, so
 * an index holds only until the structure changes. Lookups that find nothing return an empty
 * pointer or -1, and the editing methods build on them.
 */
#include "tables/TableElementPtr.h"

#include <algorithm>

#include "element/ElementPtrA.h"
#include "tables/Grid.h"

namespace {

bool IsRowTag(const CElementPtr& e) { return e.IsTag(u"tr") != 0; }
bool IsCellTag(const CElementPtr& e) { return e.IsTag(u"td") || e.IsTag(u"th"); }
bool IsSectionTag(const CElementPtr& e) {
  return e.IsTag(u"thead") || e.IsTag(u"tbody") || e.IsTag(u"tfoot");
}

CElementPtr ParentOf(const CElementPtr& element) {
  CElementPtr parent;
  if (element.IsEmpty()) return parent;
  CComPtr<IHTMLElement> p;
  element->get_parentElement(&p);
  if (p) parent = CElementPtr(p.p);
  return parent;
}

}  // namespace

int CTableElementPtr::IsSection() const { return IsSectionTag(*this) ? 1 : 0; }
int CTableElementPtr::IsRow() const { return IsRowTag(*this) ? 1 : 0; }
int CTableElementPtr::IsCell() const { return IsCellTag(*this) ? 1 : 0; }

CElementPtr CTableElementPtr::GetTable() const {
  CElementPtr table;
  FindSelfOrAncestor2(u"table", table);
  return table;
}

// Looks just two levels down, at the rows directly inside the table's own sections, so rows of a
// nested table are not mixed in. Numbering runs on across sections: after a head with one row, the
// first body row has index 1.
void CTableElementPtr::GetTableRows(CElementPtrA& rows) const {
  CElementPtr table = GetTable();
  if (table.IsEmpty()) return;
  CElementPtrA children;
  table.GetChildren(children);
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    if (!IsSectionTag(children[i])) continue;
    CElementPtrA sectionChildren;
    children[i].GetChildren(sectionChildren);
    for (INT_PTR j = 0; j < sectionChildren.GetSize(); ++j)
      if (IsRowTag(sectionChildren[j])) rows.Add(sectionChildren[j]);
  }
}

void CTableElementPtr::GetRowCells(CElementPtrA& cells) const {
  CElementPtrA children;
  GetChildren(children);
  for (INT_PTR i = 0; i < children.GetSize(); ++i)
    if (IsCellTag(children[i])) cells.Add(children[i]);
}

// Tells a missing table (-1) from a table without rows (0).
int CTableElementPtr::GetTableRowCount() const {
  if (GetTable().IsEmpty()) return -1;
  CElementPtrA rows;
  GetTableRows(rows);
  return static_cast<int>(rows.GetSize());
}

CElementPtr CTableElementPtr::GetTableRow(int row) const {
  CElementPtrA rows;
  GetTableRows(rows);
  if (row < 0 || row >= rows.GetSize()) return CElementPtr();
  return rows[row];
}

CElementPtr CTableElementPtr::GetNthCell(int n) const {
  CElementPtrA cells;
  GetRowCells(cells);
  if (n < 0 || n >= cells.GetSize()) return CElementPtr();
  return cells[n];
}

// The column is an index among the row's cells. If the first cell spans two columns, the cell
// after it is still number 1 here, though it stands in grid column 2.
CElementPtr CTableElementPtr::GetCellAt(const CRowCol& position) const {
  CElementPtr row = GetTableRow(position.row);
  if (row.IsEmpty()) return row;
  return CTableElementPtr(row).GetNthCell(position.col);
}

// A row that exists but has no cells gives -1, the same as a row that does not exist, because the
// row is reached through its first cell.
int CTableElementPtr::GetRowCellCount(int row) const {
  CElementPtr first = GetCellAt({row, 0});
  if (first.IsEmpty()) return -1;
  CElementPtr parent = ParentOf(first);
  CElementPtrA cells;
  CTableElementPtr(parent).GetRowCells(cells);
  return static_cast<int>(cells.GetSize());
}

// Failure also returns {0, 0}, which is a valid position, so a caller that must tell them apart
// has to pass the flag.
CRowCol CTableElementPtr::GetCellLocation(int* failed) const {
  if (failed) *failed = 0;
  CElementPtr table;
  // The search begins above this element, and cells are then compared by object identity, since
  // two cells may have equal content.
  if (!IsEmpty()) FindAncestor(u"table", table);
  if (!table.IsEmpty()) {
    CElementPtrA rows;
    CTableElementPtr(table).GetTableRows(rows);
    for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
      CElementPtrA cells;
      CTableElementPtr(rows[r]).GetRowCells(cells);
      for (INT_PTR c = 0; c < cells.GetSize(); ++c)
        if (IsSameObject(cells[c].m_element)) return {static_cast<int>(r), static_cast<int>(c)};
    }
  }
  if (failed) *failed = 1;
  return {0, 0};
}

// Takes the cell with the same index in the next row, even across a section boundary. The result
// is empty in the last row or where the next row is shorter.
CElementPtr CTableElementPtr::GetCellBelow() const {
  int failed = 0;
  CRowCol p = GetCellLocation(&failed);
  if (failed) return CElementPtr();
  return GetCellAt({p.row + 1, p.col});
}

int CTableElementPtr::GetCellIndexInRow() const {
  CElementPtr row = GetParentRow();
  if (row.IsEmpty()) return -1;
  CElementPtrA cells;
  CTableElementPtr(row).GetRowCells(cells);
  for (INT_PTR i = 0; i < cells.GetSize(); ++i)
    if (IsSameObject(cells[i].m_element)) return static_cast<int>(i);
  return -1;
}

CElementPtr CTableElementPtr::GetParentRow() const {
  CElementPtr parent = ParentOf(*this);
  if (!IsRowTag(parent)) return CElementPtr();
  return parent;
}

// Places the node before the cell at the index, or at the row's end when no cell has that index.
// The output is emptied first, so it stays empty on an early return.
void CTableElementPtr::InsertCellAt(int row, int index, IUnknown* node, CElementPtr* inserted) const {
  if (inserted) *inserted = CElementPtr();
  CElementPtr tr = GetTableRow(row);
  if (tr.IsEmpty() || !node) return;
  CElementPtr before = CTableElementPtr(tr).GetNthCell(index);
  CComPtr<IHTMLElement> placed;
  if (before.IsEmpty() || index < 0) {
    tr.AppendChild(node, &placed);
  } else {
    before.InsertBefore(node);
    placed = CElementPtr(node).m_element;
  }
  if (inserted && placed) *inserted = CElementPtr(placed.p);
}

// Makes up the lost width before removing the cell: with a row span of 2 and a column span of 3,
// its own row and the next each get 3 empty cells at the end.
void CTableElementPtr::DeleteCellShiftLeft() const {
  if (IsEmpty()) return;
  // Spans as the grid bounds them: a page's huge colSpan must not make as many cells.
  const int rs = std::max(1, CGrid::RowSpanOf(*this));
  const int cs = std::max(1, CGrid::ColSpanOf(*this));
  // The row has to be found while the cell is still in the tree. The loop ends early if the span
  // reaches past the last sibling row.
  CElementPtr r = GetParentRow();
  for (int i = 0; i < rs && !r.IsEmpty(); ++i) {
    AppendEmptyCells(r, cs);
    CElementPtr next;
    r.GetNextSibling(next);
    r = next;
  }
  RemoveFromParent();
}

void CTableElementPtr::AppendEmptyCells(const CElementPtr& row, int n) {
  CElementPtr last;
  row.GetLastChild(last);
  // A row whose positions were all covered from above has no children; it must still get
  // its cells, or the table loses width there.
  row.AppendNewChildren(last.IsEmpty() || last.IsTag(u"td") ? u"TD" : u"TH", n);
}

// Moves the column's content up one cell at a time and blanks the last: A, B, C becomes B, C,
// empty. The cells themselves stay, so the table keeps its shape. The walk stops at the first row
// with no cell at this index, and rows below that are untouched.
void CTableElementPtr::DeleteCellShiftUp() const {
  CElementPtr current = *this;
  for (;;) {
    CElementPtr below = CTableElementPtr(current).GetCellBelow();
    if (below.IsEmpty()) break;
    current.CopyFrom(below.m_element);
    current = below;
  }
  CTableElementPtr(current).ClearCell(1);
}

// Modes other than 1 and 2 clear attribute values and leave the children alone.
void CTableElementPtr::ClearCell(int mode) const {
  if (mode == 1)
    ClearAll();
  else if (mode == 2)
    RemoveAllChildren();
  else
    ClearAttributeValues();
}

void CTableElementPtr::ClearCellAttributes() const {
  if (IsEmpty()) return;
  CString rowSpan, colSpan;
  // The spans are read before everything is wiped, because they shape the table and losing them
  // would shift the neighbouring cells. They are written back only if they were specified, so no
  // new attribute appears.
  const int hasRowSpan = GetSpecifiedAttribute(u"rowspan", &rowSpan);
  const int hasColSpan = GetSpecifiedAttribute(u"colspan", &colSpan);
  // A cleared style leaves no attribute behind: an empty id="" or width="" would be written
  // into the page as if the user had set it.
  RemoveAllAttributes();
  if (hasRowSpan) SetAttribute(u"rowSpan", rowSpan.GetString());
  if (hasColSpan) SetAttribute(u"colSpan", colSpan.GetString());
}

int CTableElementPtr::IsInTable() const { return GetTable().IsEmpty() ? 0 : 1; }

// All four edges count as inside, so a point on an edge shared by two cells belongs to both. The
// point must use the same coordinates as GetRect.
BOOL CTableElementPtr::CellContainsPoint(int x, int y) const {
  if (IsEmpty()) return FALSE;
  RECT r;
  GetRect(r);
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
