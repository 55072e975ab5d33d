// Merging listed cells into their listed neighbours: contents appended, spans added up.
#include "tables/Grid.h"
#include "tables/LocElemA.h"

namespace {

void AddSpan(const CElementPtr& kept, const CElementPtr& removed, bool columns) {
  CComQIPtr<IHTMLTableCell> a(kept.m_element.p);
  CComQIPtr<IHTMLTableCell> b(removed.m_element.p);
  if (!a || !b) return;
  LONG x = 1, y = 1;
  if (columns) {
    a->get_colSpan(&x);
    b->get_colSpan(&y);
    a->put_colSpan(x + y);
  } else {
    a->get_rowSpan(&x);
    b->get_rowSpan(&y);
    // A span below 1 still stands for the cell's own row.
    a->put_rowSpan((x < 1 ? 1 : x) + (y < 1 ? 1 : y));
  }
}

}  // namespace

void CLocElemA::MergeHorizontally(int row, const CElementPtr& tableElement) {
  CGrid grid;
  grid.Build(tableElement);
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    if (GetAt(i).row != row) continue;
    CElementPtr left = grid.GetLeftCellOfSameHeight(GetAt(i));
    if (left.IsEmpty()) continue;
    const int j = IndexOfElement(left.m_element);
    if (j >= 0 && j != i) MergeCellsH(j, static_cast<int>(i));
  }
}

void CLocElemA::MergeVertically() {
  if (IsEmpty()) return;
  CGrid grid;
  grid.Build(GetAt(0).elem);
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) {
    CRowCol upper;
    if (!grid.GetUpperCellOfSameWidth(GetAt(i), upper)) continue;
    const int j = IndexOfPosition(upper);
    if (j >= 0 && j != i) MergeCellsV(j, static_cast<int>(i));
  }
}

void CLocElemA::MergeCellsH(int kept, int removed) const {
  const CElementPtr& a = GetAt(kept).elem;
  const CElementPtr& b = GetAt(removed).elem;
  a.CopyChildrenTo2(b.m_element);
  AddSpan(a, b, true);
  b.RemoveFromParent();
}

void CLocElemA::MergeCellsV(int kept, int removed) const {
  const CElementPtr& a = GetAt(kept).elem;
  const CElementPtr& b = GetAt(removed).elem;
  a.CopyChildrenTo2(b.m_element);
  AddSpan(a, b, false);
  b.RemoveFromParent();
}
