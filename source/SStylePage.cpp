/*
 * Connects a hosted HTML page with the dialog around it. When the document completes, the derived
 * class's Fill runs and the page counts as filled; clicks are traced to their enclosing button and
 * passed to OnButton. Form values are read and written through the host of the control's own
 * document. These helpers accept null, so a failed ById lookup can be passed straight to them.
 */
#include "source/SStylePage.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/PageHost.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Styles.h"

BEGIN_DHTML_EVENT_MAP(CSStylePage)
  DHTML_EVENT_TAG(DISPID_HTMLELEMENTEVENTS_ONCLICK, u"BUTTON", OnButtonClick)
END_DHTML_EVENT_MAP()

CSStylePage::CSStylePage(UINT pageId) : CDHtmlDialog(kFrameId, pageId, nullptr) {
  SetHostFlags(DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME);
}

BOOL CSStylePage::CreatePage(CWnd* dialog) {
  if (!Create(kFrameId, dialog)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

HRESULT CSStylePage::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

// The flag is set after Fill, so IsFilled stays false while the page still shows its own defaults.
void CSStylePage::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  CDHtmlDialog::OnDocumentComplete(disp, url);
  Fill();
  m_filled = TRUE;
}

HRESULT CSStylePage::OnButtonClick(IHTMLElement* element) {
  engine::Node* node = engine::Node::FromUnknown(element);
  // A click inside a button reaches the handler with the element clicked.
  while (node && !(node->isElement() && node->asElement()->is(u"button"))) node = node->parent();
  // Null when the walk passed the root without meeting a button; such a click is ignored.
  if (node) OnButton(node->asElement());
  return S_OK;
}

// The command goes to the parent as if its own OK button were pressed; the base handler is not
// called, so the page does not close itself.
void CSStylePage::OnOK() {
  if (CWnd* dialog = GetParent()) dialog->SendMessage(WM_COMMAND, IDOK);
}

void CSStylePage::OnCancel() {
  if (CWnd* dialog = GetParent()) dialog->SendMessage(WM_COMMAND, IDCANCEL);
}

engine::Document* CSStylePage::Page() const {
  engine::DocumentView* view = GetDocumentView();
  return view ? view->document() : nullptr;
}

engine::Element* CSStylePage::ById(std::u16string_view id) const {
  engine::Document* page = Page();
  return page ? page->elementById(id) : nullptr;
}

std::vector<engine::Element*> CSStylePage::ByTag(engine::Node* root, std::u16string_view tag) {
  std::vector<engine::Element*> found;
  // The walk starts at root's first child and stays within its subtree, so root itself is never
  // listed; a null root gives an empty list.
  for (engine::Node* node = root ? root->firstChild() : nullptr; node; node = node->nextInTree(root))
    if (node->isElement() && node->asElement()->is(tag)) found.push_back(node->asElement());
  return found;
}

std::u16string CSStylePage::Value(engine::Element* control) const {
  return control ? control->ownerDocument()->host().forms().value(control) : std::u16string();
}

void CSStylePage::SetValue(engine::Element* control, std::u16string_view value) const {
  if (control) control->ownerDocument()->host().forms().setValue(control, value);
}

// -1 also stands for a missing select, so callers must check it before using it as an index.
int CSStylePage::SelectedIndex(engine::Element* select) const {
  return select ? select->ownerDocument()->host().forms().selectedIndex(select) : -1;
}

void CSStylePage::SetSelectedIndex(engine::Element* select, int index) const {
  if (select) select->ownerDocument()->host().forms().setSelectedIndex(select, index);
}
