#include "windows/DefinitionDialog.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/Rect.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Paint.h"
#include "windows/DefinitionPage.h"

IMPLEMENT_DYNAMIC(CDefinitionDialog, CDHtmlDialog)

BEGIN_DHTML_EVENT_MAP(CDefinitionDialog)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"ButtonCancel", OnButtonCancel)
  DHTML_EVENT_TAG(DISPID_HTMLELEMENTEVENTS_ONCLICK, u"BUTTON", OnPageButton)
END_DHTML_EVENT_MAP()

BEGIN_MESSAGE_MAP(CDefinitionDialog, CBitDHtmlDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDefinitionDialog::CDefinitionDialog(UINT templateId, UINT pageId, CWnd* parent)
    : CBitDHtmlDialog(templateId, pageId, parent) {
  SetHostFlags(DOCHOSTUIFLAG_THEME);
}

engine::Document* CDefinitionDialog::Page() const {
  engine::DocumentView* view = GetDocumentView();
  return view != nullptr ? view->document() : nullptr;
}

void CDefinitionDialog::CollectRows(std::vector<engine::Element*>& rows) const {
  CDefinitionPage page(Page());
  for (engine::Element* label : page.CollectLabels())
    if (engine::Element* row = CDefinitionPage::RowOf(label)) rows.push_back(row);
}

BOOL CDefinitionDialog::OnInitDialog() {
  CBitDHtmlDialog::OnInitDialog();
  DisableStripAction();
  return TRUE;
}

void CDefinitionDialog::OnSize(UINT type, int cx, int cy) {
  CDHtmlDialog::OnSize(type, cx, cy);
  FitPage();
}

// The page's widths are written for a wide window: the definition box, its text area and the
// scrolling rows follow the dialog's client area instead, the rows taking the height the
// definition box and the category bar (where the page has one) leave.
void CDefinitionDialog::FitPage() {
  CDefinitionPage page(Page());
  engine::Element* box = page.Element(u"def");
  if (box == nullptr || GetSafeHwnd() == nullptr) return;
  // The page is as wide as the body, which leaves room for the view's scroll bar, and as
  // high as the dialog.
  CRect client;
  GetClientRect(&client);
  LONG width = client.Width();
  const LONG height = client.Height();
  if (engine::Element* body = page.Element(u"oBody")) {
    LONG bodyWidth = 0;
    body->get_clientWidth(&bodyWidth);
    if (bodyWidth > 0) width = bodyWidth;
  }
  auto px = [](LONG value) {
    CString text;
    text.Format(u"%ldpx", value > 0 ? value : 0L);
    return text;
  };
  CDefinitionPage::SetStyle(box, u"width", px(width - 30));
  CDefinitionPage::SetStyle(page.Element(u"ans"), u"width", px(width - 40));
  if (engine::Element* scroll = page.Element(u"in_scroll")) {
    LONG boxHeight = 0;
    box->get_clientHeight(&boxHeight);
    LONG barHeight = 0;
    if (engine::Element* bar = page.Element(u"category")) bar->get_offsetHeight(&barHeight);
    CDefinitionPage::SetStyle(scroll, u"width", px(width - 15));
    CDefinitionPage::SetStyle(scroll, u"height", px(height - boxHeight - barHeight - 40));
  }
  // The view shows the page as laid out before: it is painted again at the new sizes.
  if (engine::DocumentView* view = GetDocumentView()) ::InvalidateRect(view->window(), nullptr, FALSE);
}

HRESULT CDefinitionDialog::OnButtonOK(IHTMLElement*) {
  OnOK();
  return S_OK;
}

HRESULT CDefinitionDialog::OnButtonCancel(IHTMLElement*) {
  OnCancel();
  return S_OK;
}

HRESULT CDefinitionDialog::OnPageButton(IHTMLElement* element) {
  engine::Node* node = engine::Node::FromUnknown(element);
  OnButtonClick(node != nullptr && node->isElement() ? static_cast<engine::Element*>(node) : nullptr);
  return S_OK;
}

void CDefinitionDialog::OnFontButton(engine::Element* button) {
  LOGFONTW font{};
  CHOOSEFONTW choose{};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = GetSafeHwnd();
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_EFFECTS;
  if (!ChooseFontW(&choose)) return;
  if (engine::Element* input = CDefinitionPage::FindInputBefore(button))
    CDefinitionPage(Page()).SetInputText(input, CString(font.lfFaceName));
}
