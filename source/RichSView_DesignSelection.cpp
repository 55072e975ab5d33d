// The source selection carried to the design view: the element locations of its two ends become
// the design view's own selection (or its selected element when an end lies inside a tag).
#include "design/DesignView.h"
#include "foundation/IPageViews.h"
#include "source/IRichSViewHost.h"
#include "source/RichSView.h"
#include "text/ElemLoc.h"

FrameRoles CRichSView::GetFrameRoles() const { return m_host ? m_host->Roles() : FrameRoles{}; }

void CRichSView::sel_design_view() {
  try {
    IPageViews* frame = GetFrameRoles().views;
    CDesignView* view = frame ? frame->GetDesignView() : nullptr;
    if (!view || frame->GetSourceEdit() != this) return;
    CElemLoc start, end;
    // An end that cannot be mapped stays empty, and the design view then keeps its selection.
    GetSelectionLocs(start, end);
    // The analysis tree and the CSS window follow the new current element on their own timers.
    view->SelectLocRange(start, end);
  } catch (...) {
    // A selection that cannot be carried over leaves the design view as it was.
  }
}
