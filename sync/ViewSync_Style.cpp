// The synchronisation unit as the sink of the panels' style changes: the change goes on the
// page and takes the edit road, without a stop at the frame.
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "sync/Delayer.h"
#include "sync/ViewSync.h"
#include "text/ElemLoc.h"

void CViewSync::ApplyStyleChange(const StyleChange& change) {
  CComPtr<IHTMLElement> changed;
  // The design selection is read with the change when the source selection follows it now:
  // not for a change of a run (a slider dragged), whose end carries it, nor while the
  // carry-over is slow and waits on its delayer, which reads it then.
  const bool carryNow = !change.live && !m_designToSource->IsDelayed() && !TypingInSource();
  CElemLoc start, end;
  bool located = false;
  // The design view paints its page after the change; without a view there is none to paint.
  if (CDesignView* view = GetDesignView()) {
    CPageMutations heard;
    located = view->SetStyleChange(change, &changed, carryNow ? &start : nullptr, carryNow ? &end : nullptr, &heard);
    m_pageMutations.Append(heard);
  } else if (change.target) {
    CElementPtr(change.target.p).SetStyleValueChecked(change.property, change.value);
    changed = change.target;
  }
  CommitStyleChange(changed, change.live, located ? &start : nullptr, located ? &end : nullptr, true);
}

void CViewSync::CommitStyleChange(IHTMLElement* changed, bool live, const CElemLoc* start, const CElemLoc* end,
                                  bool repainted) {
  CEditCommit commit{true, live ? CEditCommit::Follow::ElementLive : CEditCommit::Follow::Element, changed, u"スタイル"};
  commit.designStart = start;
  commit.designEnd = end;
  commit.pageRepainted = repainted;
  m_road->Commit(commit);
}
