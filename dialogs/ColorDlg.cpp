/*
 * Passes colour choices around as text through the field txtOutput of a hosted page. Once the page
 * has loaded, OnDocumentComplete puts in the initial text, builds the table of used colours and,
 * in a modal run, hides the invasion controls. Colour buttons and the eyedropper then overwrite
 * the field, and OK reads it back, cuts it down and stores it in the member that m_initialGiven
 * selects. SetInitialText therefore has to come before the page finishes loading.
 */
#include "dialogs/ColorDlg.h"

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/host/FormControls.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "text/IDocumentColorSource.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

BEGIN_DHTML_EVENT_MAP(CColorDlg)
  DHTML_EVENT_ONCLICK(u"ButtonOK", OnButtonOK)
  DHTML_EVENT_ONCLICK(u"pick_color", OnPickColor)
  DHTML_EVENT_TAG(DISPID_HTMLELEMENTEVENTS_ONCLICK, u"BUTTON", OnColourButton)
END_DHTML_EVENT_MAP()

CColorDlg::CColorDlg(CWnd* parent) : CBitDHtmlDialog(kTemplateId, kPageId, parent), m_colorPick(0, 0, nullptr) {
  SetHostFlags(DOCHOSTUIFLAG_THEME);
}

// Sets the flag even for a null or empty text, so the OK handler then stores the result in
// m_initialText. Nothing reaches the page here; OnDocumentComplete copies the text once the field
// exists.
void CColorDlg::SetInitialText(LPCWSTR text) {
  m_initialGiven = 1;
  m_initialText = text != nullptr ? text : u"";
}

INT_PTR CColorDlg::DoModal() {
  // Set before the modal loop starts, because the page finishes loading inside that loop and
  // OnDocumentComplete reads the flag there.
  m_modalRun = 1;
  return CBitDHtmlDialog::DoModal();
}

BOOL CColorDlg::OnInitDialog() {
  CBitDHtmlDialog::OnInitDialog();
  return TRUE;
}

namespace {

// Takes lower case letters only; both callers lower the text first.
bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

}  // namespace

CString CColorDlg::NormaliseColourText(const CString& text) {
  CString lower = text;
  lower.MakeLower();
  const int hash = lower.Find(u'#');
  if (hash >= 0) {
    // Only hexadecimal digits belong to the code: "#fff;" is "#fff".
    int end = hash + 1;
    while (end < lower.GetLength() && end - hash - 1 < 6 && IsHexDigit(lower[end])) ++end;
    // "Red #FFAA0099;" has its hash at 4, the scan stops after six digits, and the result is
    // "#ffaa00"; a hash with no digit after it gives "#" alone.
    return lower.Mid(hash, end - hash);
  }
  for (int i = 0; i < lower.GetLength(); ++i) {
    // Any character below a space ends the text, a tab as well as a line break.
    if (lower[i] < 0x20) return lower.Left(i);
  }
  return lower;
}

BOOL CColorDlg::ParseColour(LPCWSTR text, COLORREF& color) {
  CHtmlStr str(text != nullptr ? text : u"");
  str.StripControlChars();
  CString value = str.GetText();
  value.Trim();
  CHtmlStr parser(value);
  // Filled before the checks below, so a caller that ignores the result, as OnPickColor does,
  // still gets a value.
  color = parser.ToColorRef();
  // Whether the text was a colour at all: a "#" with three or six hexadecimal digits, a
  // colour function, or a colour name.
  CString lower = value;
  lower.MakeLower();
  if (!lower.IsEmpty() && lower[0] == u'#') {
    const int digits = lower.GetLength() - 1;
    if (digits != 3 && digits != 6) return FALSE;
    for (int i = 1; i < lower.GetLength(); ++i)
      if (!IsHexDigit(lower[i])) return FALSE;
    return TRUE;
  }
  CHtmlStr names;
  names.EnsureColorNames();
  return names.IsColorValue(lower) ? TRUE : FALSE;
}

engine::Element* CColorDlg::PageElement(const char16_t* id) const {
  engine::DocumentView* view = GetDocumentView();
  if (view == nullptr || view->document() == nullptr) return nullptr;
  return view->document()->elementById(id);
}

// The field is a text area: what it shows is its value, which the user may have typed.
CString CColorDlg::FieldText() const {
  engine::Element* field = PageElement(u"txtOutput");
  if (field == nullptr) return CString();
  return CString(field->ownerDocument()->host().forms().value(field).c_str());
}

void CColorDlg::SetFieldText(const CString& text) {
  engine::Element* field = PageElement(u"txtOutput");
  if (field == nullptr) return;
  field->ownerDocument()->host().forms().setValue(field, text.GetString());
}

void CColorDlg::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  CBitDHtmlDialog::OnDocumentComplete(disp, url);
  if (m_initialGiven) SetFieldText(m_initialText);
  FillUsedColours();
  HideInvasionControls(m_modalRun);
}

void CColorDlg::Refresh() { FillUsedColours(); }

HRESULT CColorDlg::OnButtonOK(IHTMLElement*) {
  if (PageElement(u"txtOutput") == nullptr) return S_OK;
  const CString text = NormaliseColourText(FieldText());
  if (m_initialGiven) {
    m_initialText = text;
  } else {
    m_chosenText = text;
  }
  // Cleared once the result is stored, so a later run without SetInitialText puts its result in
  // m_chosenText.
  m_initialGiven = 0;
  if (engine::Element* list = PageElement(u"invasion"))
    m_invasion = list->ownerDocument()->host().forms().selectedIndex(list) + 1;
  // Every opener runs the dialog modally; a modeless run has no design-view selection to
  // colour here.
  OnOK();
  return S_OK;
}

HRESULT CColorDlg::OnPickColor(IHTMLElement*) {
  COLORREF color = 0;
  ParseColour(FieldText(), color);
  m_colorPick.SetCurrentColor(color);
  if (m_colorPick.DoModal() != IDOK) return S_OK;
  SetFieldText(CHtmlStr::FormatHexColor(m_colorPick.GetColor()));
  return S_OK;
}

HRESULT CColorDlg::OnColourButton(IHTMLElement* element) {
  if (element == nullptr) return S_OK;
  CComBSTR id;
  element->get_id(&id);
  const CString name(id);
  // The BUTTON entry of the event map covers these two as well; they have handlers of their own,
  // and without this check their captions would land in the field as colours.
  if (name == u"ButtonOK" || name == u"pick_color") return S_OK;
  CComBSTR text;
  element->get_innerText(&text);
  SetFieldText(CString(text));
  return S_OK;
}

void CColorDlg::FillUsedColours() {
  CStrArray colours;
  CollectUsedColours(colours);
  WriteColourTable(colours);
}

void CColorDlg::CollectUsedColours(CStrArray& colours) const {
  CWaitCursor wait;
  IDocumentColorSource* source = g_documentColorSource.Get();
  if (source == nullptr) return;
  CHtmlStr names;
  names.EnsureColorNames();
  if (!source->CollectPageColors(names, colours)) return;
  colours.TrimAndRemoveEmpty();
}

void CColorDlg::WriteColourTable(const CStrArray& colours) {
  engine::Element* body = PageElement(u"ins_point");
  if (body == nullptr) return;
  while (engine::Node* child = body->lastChild()) engine::Document::RemoveNode(child);
  engine::Element* caption = PageElement(u"cap1");
  if (colours.GetSize() == 0) {
    if (caption != nullptr) caption->setInnerText(u"");
    return;
  }
  if (caption != nullptr) caption->setInnerText(u"現在使われている色");
  int index = 0;
  // Each call adds one row and moves index on, so nine colours give rows of 4, 4 and 1. An empty
  // array has already returned above and gets no row.
  while (!AppendColourRow(body, colours, index)) {
  }
}

BOOL CColorDlg::AppendColourRow(engine::Element* body, const CStrArray& colours, int& index) {
  engine::Document* page = body->ownerDocument();
  CComPtr<engine::Element> row = page->createElement(u"TR");
  engine::Document::InsertNode(body, row, nullptr);
  const int count = static_cast<int>(colours.GetSize());
  for (int cell = 0; cell < 4 && index < count; ++cell, ++index) {
    CComPtr<engine::Element> td = page->createElement(u"TD");
    engine::Document::InsertNode(row, td, nullptr);
    // The colour goes into an attribute and a text: quotes and markup in it stay text.
    CString safe = colours[index];
    // The ampersand goes first; replaced later, it would also hit the ones the other replacements
    // bring in. The apostrophe matters because it delimits the style attribute.
    safe.Replace(u"&", u"&amp;");
    safe.Replace(u"<", u"&lt;");
    safe.Replace(u"'", u"&#39;");
    td->setInnerHtml((u"<BUTTON style='BACKGROUND-COLOR: " + safe + u"' onclick='pickup_color()'>" + safe +
                      u"</BUTTON>")
                         .GetString());
  }
  // Tested after the row is filled: with eight colours index is 8 after the second row, so no
  // empty third row follows.
  return index >= count ? TRUE : FALSE;
}

void CColorDlg::HideInvasionControls(BOOL hide) {
  if (!hide) return;
  for (const char16_t* id : {u"inv", u"inv_help"}) {
    engine::Element* element = PageElement(id);
    if (element == nullptr) return;
    CComPtr<IHTMLStyle> style;
    if (FAILED(element->get_style(&style)) || !style) return;
    VARIANT none{};
    none.vt = VT_BSTR;
    none.bstrVal = SysAllocString(u"none");
    CComBSTR display(u"display");
    style->setAttribute(display, none, 1);
    SysFreeString(none.bstrVal);
  }
}
