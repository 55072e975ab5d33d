#include "panels/CaretFollower.h"

#include "platform/mfc/Wnd.h"

#include "foundation/IPageViews.h"
#include "design/DesignView.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"

bool CCaretFollower::Look(bool following, CElementPtr& element) {
  if (!following) {
    m_started = false;
    m_last = CElementPtr();
    return false;
  }
  const CElementPtr current = CurrentElement();
  if (!m_started) {
    m_started = true;
    m_last = current;
    return false;
  }
  // A caret outside every element shows nothing, and coming back to the element shown last
  // counts as a change: the window may have shown another one meanwhile.
  if (current.IsEmpty() || current.IsSameObject(m_last.m_element)) {
    m_last = current;
    return false;
  }
  m_last = current;
  element = current;
  return true;
}

CElementPtr CCaretFollower::CurrentElement() const {
  IPageViews* host = m_views;
  if (!host) return CElementPtr();
  if (host->IsDesignViewActive()) {
    CDesignView* view = host->GetDesignView();
    if (!view || !view->GetSafeHwnd()) return CElementPtr();
    CComPtr<IHTMLElement> target;
    view->GetTargetElement(&target);
    return CElementPtr(target);
  }
  CRichSView* edit = host->GetSourceEdit();
  CETreeImpl* tree = host->GetElementTree();
  if (!edit || !edit->GetSafeHwnd() || !tree) return CElementPtr();
  LONG start = 0, end = 0;
  edit->GetSel(start, end);
  int index = -1;
  CElementPtr element;
  // A caret on a start tag's "<" stands before that element: the character after it counts.
  if (tree->FindNodeAtOffset(static_cast<int>(start) + 1, index)) tree->ElementOfIndex(index, element);
  return element;
}

void CCaretFollower::FollowWhileShown(CWnd& window, BOOL show) {
  if (show) {
    window.SetTimer(kLookTimer, kLookInterval);
  } else {
    window.KillTimer(kLookTimer);
    CElementPtr none;
    Look(false, none);
  }
}
