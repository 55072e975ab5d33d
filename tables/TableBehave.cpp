#include "tables/TableBehave.h"

#include <atomic>

#include "tables/TableElementPtr.h"

namespace {

// Source tokens of the behaviours: any thread may make a behaviour, so the counter is atomic.
std::atomic<DWORD> g_nextSourceToken{1};

}  // namespace

CTableBehave::CTableBehave() : m_sourceToken(g_nextSourceToken.fetch_add(1)) {}

void CTableBehave::SetTable(const CElementPtr& element) {
  if (m_tableSet) return;
  m_tableSet = 1;
  m_table = element;
  m_log.SetTable(element);
}

void CTableBehave::ReleaseTable() {
  if (!m_tableSet) return;
  m_tableSet = 0;
  if (m_table.IsEmpty()) return;
  m_table = CElementPtr();
  m_selection.ClearAll();
  m_dragging = m_dragPending = m_selecting = 0;
}

CElementPtr CTableBehave::GetCellAtPoint(POINT point, const CElementPtr& element) {
  if (element.IsEmpty()) return CElementPtr();
  if (CTableElementPtr(element).IsCell())
    return CTableElementPtr(element).CellContainsPoint(point.x, point.y) ? element : CElementPtr();
  CElementPtrA children;
  element.GetChildren(children);
  for (INT_PTR i = 0; i < children.GetSize(); ++i) {
    CElementPtr found = GetCellAtPoint(point, children[i]);
    if (!found.IsEmpty()) return found;
  }
  return CElementPtr();
}
