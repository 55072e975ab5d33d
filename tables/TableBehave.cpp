/*
 * Ties a behaviour to one table and finds the cell under a point. SetTable accepts a table only
 * while none is set, and gives it to the snapshot log too; ReleaseTable ends that state, so
 * another can follow. The destructor stops the scroll timer and then has the owner drop its
 * pointers to the object.
 */
#include "tables/TableBehave.h"

#include "tables/TableBA.h"
#include "tables/TableElementPtr.h"

CComPtr<CTableBehave> CTableBehave::Create() { return CComPtr<CTableBehave>(new CTableBehave); }

CTableBehave::CTableBehave() { LoadCursors(); }

CTableBehave::~CTableBehave() {
  // A behaviour that goes while its timer runs takes the timer with it: the timer table must
  // never name a destroyed behaviour.
  StopScrollTimer();
  if (m_owner) m_owner->ForgetBehaviour(this);
}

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
  // The selection and gesture flags refer to the table just dropped and must not outlast it.
  m_selection.ClearAll();
  m_dragging = m_dragPending = m_selecting = 0;
  m_resizing = 0;
  StopScrollTimer();
}

CElementPtr CTableBehave::GetCellAtPoint(POINT point, const CElementPtr& element) {
  if (element.IsEmpty()) return CElementPtr();
  // A cell ends the descent, hit or not, so its contents are not searched. On a miss the caller's
  // loop goes on to the next sibling.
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
