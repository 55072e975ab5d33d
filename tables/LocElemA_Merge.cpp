// Merging listed cells into their listed neighbours: contents appended, spans added up.
#include <algorithm>

#include "tables/Grid.h"
#include "tables/LocElemA.h"

namespace {

void AddSpan(const CElementPtr& kept, const CElementPtr& removed, bool columns) {
  CComQIPtr<IHTMLTableCell> a(kept.m_element.p);
  CComQIPtr<IHTMLTableCell> b(removed.m_element.p);
  if (!a || !b) return;
  // Spans as the grid bounds them, so that the sum stays within its range.
  if (columns) {
    a->put_colSpan(std::min(CGrid::ColSpanOf(kept) + CGrid::ColSpanOf(removed), CGrid::kMaxColSpan));
  } else {
    // A span below 1 still stands for the cell's own row.
    const int x = std::max(1, CGrid::RowSpanOf(kept)), y = std::max(1, CGrid::RowSpanOf(removed));
    a->put_rowSpan(std::min(x + y, CGrid::kMaxRowSpan));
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
