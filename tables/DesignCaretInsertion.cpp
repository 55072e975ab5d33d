#include "tables/DesignCaretInsertion.h"

#include "foundation/IMainFrameHost.h"
#include "design/DesignView.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "source/RichSView.h"

namespace {

// Whether the design view's own selection is a caret or a chosen element, not text.
bool DesignHoldsNoText(CDesignView* view) {
  if (!view) return false;
  if (view->GetSelectedElement(nullptr)) return true;
  CComPtr<IHTMLDOMRange> range;
  view->GetSelectionRange(&range);
  VARIANT_BOOL collapsed = VARIANT_TRUE;
  if (range) range->get_collapsed(&collapsed);
  return collapsed != VARIANT_FALSE;
}

}  // namespace

void KeepPageTextAtDesignCaret(IMainFrameHost& host, CRichSView& edit) {
  if (!host.IsDesignViewActive() || !DesignHoldsNoText(host.GetDesignView())) return;
  LONG start = 0, end = 0;
  edit.GetSel(start, end);
  if (end != start) edit.SetSel(start, start);
}
