// The design view's re-sync queue: editing keys queue elements, the timer regenerates their
// source.
#include "sync/UpdateLocA.h"

#include <vector>

#include "design/DesignView.h"
#include "foundation/EditKeys.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/win/Timer.h"
#include "sync/EditRoad.h"
#include "sync/ViewSync.h"

CUpdateLocA::~CUpdateLocA() { KillOwnTimer(); }

void CUpdateLocA::KillOwnTimer() {
  if (m_timerWindow) KillTimer(m_timerWindow, TimerId());
  m_timerWindow = nullptr;
}

void CUpdateLocA::OnKey(UINT key, const CElementPtr& common, bool chosen) {
  if (!IsEditKey(key)) return;
  // Cut and paste are the frame's commands, which commit their edit the same way.
  if ((key == 'X' || key == 'V') && ::GetKeyState(VK_CONTROL) < 0) return;
  // Backspace and Delete on a chosen element remove an element, which the design view commits
  // through the edit road itself: queued as well, it would be regenerated and stepped twice.
  if ((key == VK_BACK || key == VK_DELETE) && chosen) return;
  if (QueueCaretElement(common, &key) == 1)
    StartTimer();
  else
    MarkDesignChanged();
}

void CUpdateLocA::QueueNow() {
  CElementPtr common;
  if (CDesignView* view = m_sync.GetDesignView()) view->GetKeyPlace(common);
  if (QueueCaretElement(common, nullptr) == 1)
    StartTimer();
  else
    MarkDesignChanged();
}

int CUpdateLocA::QueueCaretElement(CElementPtr common, const UINT* key) {
  if (!common) return 0;
  if (key && *key == 13) {
    // Enter splits the block, so the block's parent is what changed.
    CComPtr<IHTMLElement> parent;
    common->get_parentElement(&parent);
    if (!parent) return 0;
    common = parent.p;
  }
  CUpdateLoc loc;
  loc.element = common;
  m_locs.Add(loc);
  return 1;
}

void CUpdateLocA::StartTimer() {
  CDesignView* view = m_sync.GetDesignView();
  if (!view) return;
  // Armed on a window the views have since replaced, the old timer would fire on its own.
  if (m_timerWindow != view->GetSafeHwnd()) KillOwnTimer();
  m_timerWindow = view->GetSafeHwnd();
  SetTimer(m_timerWindow, TimerId(), kDelay, &CUpdateLocA::OnTimer);
}

void CUpdateLocA::OnTimer(HWND, UINT, UINT_PTR id, DWORD) { reinterpret_cast<CUpdateLocA*>(id)->OnTimerFired(); }

bool CUpdateLocA::FlushOnTimer(const MSG& msg, const CElemLoc* start, const CElemLoc* end) {
  if (msg.message != WM_TIMER || !m_timerWindow || msg.hwnd != m_timerWindow || msg.wParam != TimerId() ||
      msg.lParam != reinterpret_cast<LPARAM>(&CUpdateLocA::OnTimer))
    return false;
  OnTimerFired(start, end);
  return true;
}

void CUpdateLocA::OnTimerFired(const CElemLoc* start, const CElemLoc* end) {
  // On the window it was armed on, which need not be the design view's window of now.
  KillOwnTimer();
  // Each element once, in the order its first key queued it.
  std::vector<CElementPtr> places;
  while (!m_locs.IsEmpty()) {
    const CElementPtr element = m_locs.GetAt(0).element;
    places.push_back(element);
    RemoveElement(element);
  }
  // The run of keys is one undo step, also when it queued nothing.
  m_sync.GetEditRoad().CommitDesignRun(places, start, end);
}

void CUpdateLocA::RemoveElement(IHTMLElement* element) {
  const CElementPtr wanted(element);  // the argument may be an entry's element
  for (INT_PTR i = m_locs.GetSize() - 1; i >= 0; --i) {
    if (wanted.IsSameObject(m_locs.GetAt(i).element)) m_locs.RemoveAt(i);
  }
}

void CUpdateLocA::MarkDesignChanged() {
  m_sync.SetSyncStateDesignChanged();
  m_sync.GetEditRoad().LeftToUpdate();
}
