// Inline style suction: the inline style of one element becomes a class rule. The element's
// style attribute is emptied, the class is added to it, and the rule is appended to the page's
// last style sheet (a new STYLE element when the page has none, so no declaration is lost).
#include "foundation/IFrameWindow.h"
#include "foundation/IPageEdits.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "windows/Css.h"

void CCss::SuckInlineStyles(IHTMLElement* element) {
  CWaitCursor wait;
  if (!element) return;
  CStrArray names;
  CollectClassNames(names);
  CString styleText;
  CElementPtr(element).GetStyleText(styleText);
  styleText.Trim();
  if (styleText.IsEmpty()) return;
  CString className;
  NewClassName(className, names);
  if (IStyleSuctionDialog* dialog = g_styleSuctionDialog.Get()) {
    CWnd* owner = m_hWnd && IsWindowVisible() ? static_cast<CWnd*>(this) : nullptr;
    if (!owner)
      if (m_roles.window) owner = static_cast<CWnd*>(m_roles.window->GetFrameWnd());
    if (dialog->Run(owner, names, className, styleText) != IDOK) return;
  }
  className.Trim();
  if (className.IsEmpty()) return;
  ApplySuction(element, className, styleText);
}

void CCss::ApplySuction(IHTMLElement* element, const CString& className, const CString& styleText) {
  CElementPtr target(element);
  CDocHelper helper;
  helper.AttachFromElement(element);
  if (helper.IsEmpty()) return;
  // The rule goes into the text of the STYLE element that owns the last sheet; a page whose
  // last sheet is a linked file (or that has none) gets a STYLE element of its own, or the
  // declarations would be lost.
  CComPtr<IHTMLStyleSheet> last;
  helper.GetLastStyleSheet(&last);
  CComPtr<IHTMLElement> owner;
  if (last) last->get_owningElement(&owner);
  CComBSTR tag;
  if (owner) owner->get_tagName(&tag);
  // The element and the STYLE that takes the rule (the head, for a STYLE of its own) carry the
  // suction to the source, each alone: the rest of the page keeps its text.
  CElementEditRun run;
  run.Watch(target);
  if (!owner || !tag.m_str || CString(tag.m_str).CompareNoCase(u"style") != 0) {
    CElementPtr head;
    helper.GetHead(head);
    if (head.IsEmpty()) helper.GetHtmlElement(head);
    run.Changed(head);
    CComPtr<IHTMLStyleSheet> created;
    helper.AddStyleElement(&created);
  } else {
    run.Changed(CElementPtr(owner.p));
  }
  target.SetStyleText(u"");
  target.AddClassName(className);
  helper.AppendRuleToLastSheetOwner(u"." + className, styleText);
  if (m_roles.pageEdits)
    run.Commit([this](const CEditCommit& edit) { m_roles.pageEdits->CommitEdit(edit); }, u"スタイルの吸い出し");
  // The sheets as the page now holds them, which no full update reads for the window.
  ReloadCascades();
}

void CCss::OnSuckAtCaret() {
  CComPtr<IHTMLDocument2> document;
  if (!GetDocument(&document)) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  CElementPtr element;
  helper.GetElementAtSelectionStart(element);
  if (element.IsEmpty()) helper.GetSelectionScopeElement(element);
  if (!element.IsEmpty()) SuckInlineStyles(element.m_element);
}
