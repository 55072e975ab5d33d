// The delayers' steps: a selection carried from one view to the other.
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"
#include "text/ElemLoc.h"

bool CViewSync::TypingInSource() const {
  CRichSView* edit = GetSourceEdit();
  return !edit || ::GetFocus() == edit->GetSafeHwnd();
}

bool CViewSync::CarriesDesignSelection(const CElemLoc& start, const CElemLoc& end) const {
  if (TypingInSource() || !start.element || !end.element) return false;
  return CElementPtr(start.element.p).IsBodyOrInBody() && CElementPtr(end.element.p).IsBodyOrInBody();
}

bool CViewSync::DesignSelectionToCarry(CElemLoc& start, CElemLoc& end) const {
  CDesignView* view = GetDesignView();
  // Asked only when it will be carried: reading it may measure a long stretch of the page.
  if (!view || TypingInSource()) return false;
  return view->GetSelection(start, end) == 0 && CarriesDesignSelection(start, end);
}

void CViewSync::SyncDesignToSourcePartial() {
  try {
    CWaitCursor wait;
    CETreeImpl::CDesignPass pass;
    if (!DesignSelectionToCarry(pass.start, pass.end)) return;
    pass.select = CETreeImpl::CDesignPass::Select::DesignLocations;
    PassToSource(pass);
  } catch (...) {
    // A selection that cannot be carried over leaves the source as it was; the views stay
    // in step either way.
  }
}

void CViewSync::PlaceSourceCaretAtDesignCaret() {
  CDesignView* view = GetDesignView();
  if (!view || !view->HoldsNoText()) {
    SyncDesignToSourcePartial();
    return;
  }
  try {
    CETreeImpl::CDesignPass pass;
    if (view->GetCaretPlace(pass.start) != 0 || !CElementPtr(pass.start.element.p).IsBodyOrInBody()) {
      SyncDesignToSourcePartial();
      return;
    }
    pass.end = pass.start;
    pass.select = CETreeImpl::CDesignPass::Select::DesignLocations;
    PassToSource(pass);
  } catch (...) {
    // A caret that cannot be carried over leaves the source caret where it was.
  }
}

void CViewSync::SyncSourceToDesignPartial() {
  try {
    if (CRichSView* edit = GetSourceEdit()) edit->sel_design_view();
  } catch (...) {
    // A selection that cannot be carried over leaves the design view as it was.
  }
}
