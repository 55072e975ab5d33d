/*
 * Builds attribute text in an embedded page and hands it back as a string. The caller sets the
 * mode and its inputs first; once the page has loaded, OnDocumentComplete uses the mode to choose
 * the visible rows and the starting text of the box "ans". After that the box is the working
 * state: row buttons append to it through OnButtonClick, and OnOK copies it to m_strResult.
 * EditValue wraps the whole run and cuts the result down to a single value.
 */
#include "windows/AttrDialog.h"

#include <algorithm>

#include "platform/engine/dom/Element.h"
#include "platform/win/MessageBox.h"
#include "text/StrArray.h"
#include "dialogs/ColorDlg.h"
#include "windows/AttrPair.h"
#include "windows/DefinitionPage.h"

IMPLEMENT_DYNCREATE(CAttrDialog, CDefinitionDialog)

namespace {

bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

// A value as the box writes it (CAttrPair) read back: &quot; and &amp; give their characters.
CString Unescaped(CString value) {
  // The order matters: &amp; must be decoded last. The text &amp;quot; then becomes &quot; and
  // stays so, where the reverse order would decode it twice and give a bare quote.
  value.Replace(u"&quot;", u"\"");
  value.Replace(u"&amp;", u"&");
  return value;
}

// The comparison is exact, case included, and a null list contains nothing.
bool Listed(const CStringArray* list, const CString& key) {
  if (list == nullptr) return false;
  for (INT_PTR i = 0; i < list->GetSize(); ++i)
    if ((*list)[i] == key) return true;
  return false;
}

}  // namespace

CAttrDialog::CAttrDialog(CWnd* parent) : CDefinitionDialog(kPageId, kPageId, parent) {}

void CAttrDialog::ShowModeless() {
  m_bModeless = 1;
  ShowWindow(SW_SHOW);
}

INT_PTR CAttrDialog::EditValue(LPCWSTR name) {
  m_strAttrName = name != nullptr ? name : u"";
  m_nMode = 1;
  const INT_PTR result = DoModal();
  // A cancelled run skips this step, so m_strResult is reduced to a bare value only when the text
  // was accepted.
  if (result == IDOK) m_strResult = FirstAttributeValue(m_strResult);
  return result;
}

CString CAttrDialog::FirstAttributeValue(const CString& text) {
  const int equals = text.Find(u'=');
  if (equals < 0) return text;
  CString value = text.Mid(equals + 1);
  value.Trim();
  if (value.IsEmpty()) return value;
  // A quoted value ends at its closing quote: a second attribute added after it stays out.
  if (IsQuote(value[0])) {
    // The search starts at 1 to pass over the opening quote. For title="a &amp; b" id="x" it stops
    // at the quote after b and returns a & b. Without a closing quote the code falls through to
    // the trimming below.
    const int close = value.Find(value[0], 1);
    if (close > 0) return Unescaped(value.Mid(1, close - 1));
  }
  // Unquoted and unclosed values arrive here and lose a stray quote at either end. A value that is
  // one lone quote becomes empty here, hence the emptiness test before value[0] is read again.
  if (IsQuote(value[value.GetLength() - 1])) value = value.Left(value.GetLength() - 1);
  if (!value.IsEmpty() && IsQuote(value[0])) value = value.Mid(1);
  return Unescaped(value);
}

CString CAttrDialog::LabelKey(const CString& labelText, const char16_t* delimiters) {
  CString text = labelText;
  text.Trim();
  // The trim comes first, so a trailing blank does not count as a delimiter: with a blank as
  // delimiter "width px" gives "width", but "width " gives an empty key.
  const int cut = text.FindOneOf(delimiters);
  if (cut < 0) return CString();
  CString key = text.Left(cut);
  key.Trim();
  return key;
}

BOOL CAttrDialog::OnInitDialog() {
  CDefinitionDialog::OnInitDialog();
  if (m_nMode == 4) SetWindowText(m_strCaption);
  return TRUE;
}

void CAttrDialog::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  CDefinitionDialog::OnDocumentComplete(disp, url);
  // The rows and the answer box exist only in the loaded page, so the mode is applied here and not
  // in OnInitDialog.
  switch (m_nMode) {
    case 1:
      ShowRowsOfName(m_strAttrName);
      break;
    case 2:
      AppendGivenAttributes();
      ShowRowsOfNames(m_pOffered);
      break;
    case 3:
      AppendGivenAttributes();
      ShowAllRows();
      break;
    case 4:
      AppendToAnswer(m_strInitial);
      ShowRowsOfNames(m_pOffered);
      break;
    default:
      break;
  }
  FitPage();
}

// Works in two passes, because whether any row matches is known only after all labels have been
// read; hiding rows during the first pass could leave none in view.
void CAttrDialog::ShowRowsOfName(const CString& name) {
  if (name.IsEmpty()) return;
  CDefinitionPage page(Page());
  std::vector<engine::Element*> rows;
  std::vector<bool> matched;
  bool any = false;
  for (engine::Element* label : page.CollectLabels()) {
    engine::Element* row = CDefinitionPage::RowOf(label);
    if (row == nullptr) continue;
    const bool match = LabelKey(CString(label->innerText().c_str()), u" \u00A0") == name;
    rows.push_back(row);
    matched.push_back(match);
    any = any || match;
  }
  // A name no row has leaves every row in view.
  if (!any) return;
  for (size_t i = 0; i < rows.size(); ++i) CDefinitionPage::ShowRow(rows[i], matched[i]);
}

// Unlike ShowRowsOfName, this hides every row whose key is not listed, even if that is all of
// them; a null list changes nothing.
void CAttrDialog::ShowRowsOfNames(const CStringArray* names) {
  if (names == nullptr) return;
  CDefinitionPage page(Page());
  for (engine::Element* label : page.CollectLabels()) {
    engine::Element* row = CDefinitionPage::RowOf(label);
    if (row == nullptr) continue;
    CDefinitionPage::ShowRow(row, Listed(names, LabelKey(CString(label->innerText().c_str()), u" \n")));
  }
}

void CAttrDialog::ShowAllRows() {
  CDefinitionPage page(Page());
  for (engine::Element* label : page.CollectLabels())
    if (engine::Element* row = CDefinitionPage::RowOf(label)) CDefinitionPage::ShowRow(row, true);
}

void CAttrDialog::AppendToAnswer(const CString& text) { CDefinitionPage(Page()).AppendLine(u"ans", text); }

void CAttrDialog::AppendGivenAttributes() {
  if (m_pGivenNames == nullptr || m_pGivenValues == nullptr) return;
  // The arrays are paired by index, so entries beyond the shorter one are ignored.
  const INT_PTR count = std::min(m_pGivenNames->GetSize(), m_pGivenValues->GetSize());
  for (INT_PTR i = 0; i < count; ++i) AppendToAnswer(CAttrPair((*m_pGivenNames)[i], (*m_pGivenValues)[i]).Format());
}

void CAttrDialog::OnOK() {
  CDefinitionPage page(Page());
  // Before the page is there, there is nothing to take.
  if (page.Element(u"ans") == nullptr) return;
  m_strResult = page.GetText(u"ans");
  if (!m_bModeless) CDefinitionDialog::OnOK();
}

// The name is taken from the row's first child, which must be an element; otherwise the name is
// empty.
CString CAttrDialog::GetRowName(engine::Element* row) const {
  engine::Node* first = row != nullptr ? row->firstChild() : nullptr;
  if (first == nullptr || !first->isElement()) return CString();
  CString text(static_cast<engine::Element*>(first)->innerText().c_str());
  const int equals = text.Find(u'=');
  if (equals < 0) return text;
  CString name = text.Left(equals);
  name.Trim();
  return name;
}

void CAttrDialog::OnButtonClick(engine::Element* button) {
  if (button == nullptr) return;
  const CString id(button->attribute(u"id").c_str());
  const CString className(button->attribute(u"class").c_str());
  CDefinitionPage page(Page());
  if (id == u"ans_button") {
    OnOK();
    return;
  }
  if (className == u"col_dlg") {
    OnColorButton(button);
    return;
  }
  if (className == u"font_dlg") {
    OnFontButton(button);
    return;
  }
  // "button_" has seven characters, so this catches it plus one more, such as button_1; such a
  // button appends nothing.
  if (id.GetLength() == 8 && id.Find(u"button_") >= 0) return;
  engine::Element* row = button->parentElement();
  if (row == nullptr) return;
  // The value is quoted so that it reads back whole, whatever quotes the user typed.
  page.AppendLine(u"ans", GetRowName(row) + u"=" + CAttrPair::QuoteValue(page.GetRowValue(row)) + u" ");
}

// The chosen colour goes into the input before the button, not into the answer box.
void CAttrDialog::OnColorButton(engine::Element* button) {
  CColorDlg colours(this);
  if (colours.DoModal() != IDOK) return;
  if (engine::Element* input = CDefinitionPage::FindInputBefore(button))
    CDefinitionPage(Page()).SetInputText(input, colours.m_chosenText);
}
