// The design view's re-sync queue: editing keys queue elements, the timer regenerates their
// source.
#include "design/UpdateLocA.h"

#include "app/foundation/IMainFrameHost.h"
#include "app/foundation/IViewSync.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/Timer.h"

namespace {

CDesignView* DesignView() {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  return frame ? frame->GetDesignView() : nullptr;
}

// The element that holds both ends of the design view's own selection (their common ancestor).
CElementPtr SelectionElement() {
  CDesignView* view = DesignView();
  CProcessSelectDrag* controller = view ? view->GetSelectDrag() : nullptr;
  CElementPtr common;
  if (controller) controller->GetCommonAncestorElement(common);
  return common;
}

}  // namespace

void CUpdateLocA::OnKey(UINT key) {
  if (!IsEditKey(key)) return;
  if (QueueCaretElement(&key) == 1)
    StartTimer();
  else
    MarkDesignChanged();
}

void CUpdateLocA::QueueNow() {
  if (QueueCaretElement(nullptr) == 1)
    StartTimer();
  else
    MarkDesignChanged();
}

int CUpdateLocA::QueueCaretElement(const UINT* key) {
  CElementPtr common = SelectionElement();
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
  if (CDesignView* view = DesignView()) SetTimer(view->GetSafeHwnd(), kTimerId, kDelay, &CUpdateLocA::OnTimer);
}

void CUpdateLocA::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  IViewSync* sync = g_viewSync.Get();
  if (!frame || !sync) return;
  sync->GetDesignUpdateQueue().Flush();
  // The snapshot follows every firing, also when the flush regenerated nothing.
  frame->TakeSourceSnapshot(u"文字編集(D)");
}

void CUpdateLocA::Flush() {
  if (CDesignView* view = DesignView()) KillTimer(view->GetSafeHwnd(), kTimerId);
  if (m_locs.IsEmpty()) return;
  IViewSync* sync = g_viewSync.Get();
  while (!m_locs.IsEmpty()) {
    const CElementPtr element = m_locs.GetAt(0).element;
    if (!sync || sync->UpdateSourceOfElement(element) == 0) {
      MarkDesignChanged();
      m_locs.RemoveAll();
      return;
    }
    RemoveElement(element);
  }
  // The source's selection follows the design selection in the regenerated text.
  if (sync) sync->OnDelayedDesignToSource();
}

void CUpdateLocA::RemoveElement(IHTMLElement* element) {
  const CElementPtr wanted(element);  // the argument may be an entry's element
  for (INT_PTR i = m_locs.GetSize() - 1; i >= 0; --i) {
    if (wanted.IsSameObject(m_locs.GetAt(i).element)) m_locs.RemoveAt(i);
  }
}

void CUpdateLocA::MarkDesignChanged() {
  if (IViewSync* sync = g_viewSync.Get()) sync->SetSyncStateDesignChanged();
}
