// The synchronisation unit as the sink of the panels' style changes: the change goes on the
// page and takes the edit road, without a stop at the frame.
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "sync/ViewSync.h"

void CViewSync::ApplyStyleChange(const StyleChange& change) {
  CComPtr<IHTMLElement> changed;
  if (change.target) {
    CElementPtr(change.target.p).SetStyleValueChecked(change.property, change.value);
    changed = change.target;
  } else if (CDesignView* view = GetDesignView()) {
    if (change.reach == StyleChange::Reach::Inline)
      view->ApplyStyleToSelection(change.property, change.value, &changed);
    else
      view->SetStyleOfSelection(change.property, change.value, &changed);
  }
  CommitStyleChange(changed, change.live);
}

void CViewSync::CommitStyleChange(IHTMLElement* changed, bool live) {
  m_road->Commit(CEditCommit{true, live ? CEditCommit::Follow::ElementLive : CEditCommit::Follow::Element, changed,
                             u"スタイル"});
}
