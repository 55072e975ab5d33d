// Command 138 of the views' context menus: where the anchor at the selection points, shown by
// selecting that element in both views.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"

void CMainFrame::OnShowAnchorTarget() {
  CComPtr<IHTMLDocument2> document;
  if (GetDesignDocument(&document) != 0 || !document) return;
  // The element at the selection's start in the active view; in the design view else the one
  // holding the caret, in the source view else the one at the selection's end.
  CElementPtr at;
  GetSelectedElement(at);
  if (at.IsEmpty() && IsDesignViewActive()) GetElementOrCaretElement(at);
  if (at.IsEmpty() && !IsDesignViewActive()) {
    CRichSView* edit = GetSourceEdit();
    LONG start = 0, end = 0;
    if (edit) edit->GetSel(start, end);
    int index = -1;
    if (edit && GetElementTree()->FindNodeAtOffset(static_cast<int>(end), index) && index >= 0)
      GetElementTree()->ElementOfIndex(index, at);
  }
  if (at.IsEmpty()) return;
  CElementPtr anchor;
  if (!at.GetEnclosingAnchor(anchor)) return;
  CDocHelper helper;
  helper.m_document = document;
  CElementPtr target;
  helper.FindAnchorTarget(anchor, target);
  if (target.IsEmpty()) {
    // A fragment names an element by its id as well as an anchor by its name.
    CString href;
    if (anchor.GetSpecifiedAttribute(u"href", &href) && href.GetLength() > 1 && href[0] == u'#') {
      CComQIPtr<IHTMLDocument3> document3(document.p);
      CComPtr<IHTMLElement> byId;
      if (document3) document3->getElementById(CComBSTR(href.Mid(1).GetString()), &byId);
      if (byId) target = CElementPtr(byId.p);
    }
  }
  if (target.IsEmpty()) return;
  if (CDesignView* view = GetDesignView()) {
    view->SelectElement(target);
    target.ScrollIntoView();
  }
  m_viewSync->SelectElementInSource(target);
}
