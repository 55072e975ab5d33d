/*
 * Composes CSS declaration text in an HTML page and either hands it back or applies it to the
 * design view. When the page has loaded, OnDocumentComplete fits it to the mode fields, so these
 * must be set before. Clicks then go through OnButtonClick, which fills the text area "ans" or
 * ends in Adopt. Adopt stores the normalised text and the penetration level, and m_bApplyToDesign
 * decides whether the dialog just closes or ApplyToDesign styles the page.
 */
#include "windows/StyleDialog.h"

#include <vector>

#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "css/Cascade.h"
#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/RangeMark.h"
#include "element/ElementPtr.h"
#include "panels/Dialog_ApplyStyle.h"
#include "platform/engine/dom/Element.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "windows/DefinitionPage.h"

IMPLEMENT_DYNCREATE(CStyleDialog, CDefinitionDialog)

CStyleDialog::CStyleDialog(CWnd* parent, const FrameRoles& roles)
    : CDefinitionDialog(kTemplateId, kPageId, parent), m_roles(roles) {}

void CStyleDialog::ShowModeless() {
  m_bApplyToDesign = 1;
  ShowWindow(SW_SHOW);
}

// The DOM name becomes the CSS name first, because the row labels and ValueForProperty are
// compared with CSS names. A null name is passed on as an empty one.
INT_PTR CStyleDialog::EditProperty(LPCWSTR domName) {
  CCascade::css::DomNameToCssName(domName != nullptr ? domName : u"", m_strProperty);
  m_bSingleProperty = 1;
  m_bHidePenetration = 1;
  const INT_PTR result = DoModal();
  // Only the value of that one property goes back: a second adopted line must not end up
  // inside it.
  if (result == IDOK && m_strStyle.Find(u':') >= 0) m_strStyle = ValueForProperty(m_strStyle, m_strProperty);
  return result;
}

CString CStyleDialog::NormaliseDefinition(const CString& text) {
  CHtmlStr lines(text);
  lines.JoinDeclarationLines();
  return lines.GetText();
}

// For "color:red;width:1px;COLOR:blue" the property "color" gives "blue", as the name is compared
// without case and a later match replaces an earlier one; "height" falls back to "red". Each
// declaration is cut at its first colon, so further colons stay in the value, and one without a
// colon is skipped.
CString CStyleDialog::ValueForProperty(const CString& style, const CString& property) {
  CStrArray declarations;
  CHtmlStr(style).SplitStyleDeclarations(declarations);
  CString first;
  bool haveFirst = false;
  CString found;
  bool haveFound = false;
  for (INT_PTR i = 0; i < declarations.GetSize(); ++i) {
    const CString& declaration = declarations[i];
    const int colon = declaration.Find(u':');
    if (colon < 0) continue;
    CString name = declaration.Left(colon);
    CString value = declaration.Mid(colon + 1);
    name.Trim();
    value.Trim();
    if (!haveFirst) {
      first = value;
      haveFirst = true;
    }
    if (name.CompareNoCase(property) == 0) {
      found = value;
      haveFound = true;
    }
  }
  return haveFound ? found : first;
}

CString CStyleDialog::LabelProperty(const CString& labelText) {
  CString text = labelText;
  // The full-width colon is looked for first and wins even over an ASCII colon before it. A text
  // with neither comes back whole and untrimmed.
  int cut = text.Find(u'\xFF1A');
  if (cut < 0) cut = text.Find(u':');
  if (cut < 0) return text;
  CString name = text.Left(cut);
  name.Trim();
  return name;
}

// FitPage comes last, so that it meets the page with its rows already shown or hidden and its text
// filled in.
void CStyleDialog::OnDocumentComplete(LPDISPATCH disp, LPCWSTR url) {
  CDefinitionDialog::OnDocumentComplete(disp, url);
  CDefinitionPage page(Page());
  ShowPenetration(page);
  ShowCategoryBar(page);
  ShowPropertyRows(page);
  if (!m_strInitial.IsEmpty()) page.SetText(u"ans", m_strInitial);
  FitPage();
}

void CStyleDialog::ShowPenetration(const CDefinitionPage& page) const {
  // Hidden visibility keeps the element's space in the layout, while display "none" gives the
  // space up.
  CDefinitionPage::SetStyle(page.Element(u"inv_aqua"), u"visibility", m_bHidePenetration ? u"hidden" : u"inherit");
  CDefinitionPage::SetStyle(page.Element(u"inv_help"), u"display", m_bHidePenetration ? u"none" : u"block");
}

void CStyleDialog::ShowCategoryBar(const CDefinitionPage& page) const {
  CDefinitionPage::SetStyle(page.Element(u"category"), u"display", m_bSingleProperty ? u"none" : u"block");
}

// Without m_strProperty the rows stay as the page has them. In single-property mode the first
// label that equals it, case included, keeps its row and the rows of the other labels are hidden.
void CStyleDialog::ShowPropertyRows(const CDefinitionPage& page) const {
  if (m_strProperty.IsEmpty()) return;
  const std::vector<engine::Element*> labels = page.CollectLabels();
  if (m_bSingleProperty) {
    int found = -1;
    for (size_t i = 0; i < labels.size() && found < 0; ++i) {
      CString text(labels[i]->innerText().c_str());
      text.Trim();
      if (LabelProperty(text) == m_strProperty) found = static_cast<int>(i);
    }
    // A property the catalogue lacks leaves every row as it is.
    if (found < 0) return;
    for (size_t i = 0; i < labels.size(); ++i)
      if (static_cast<int>(i) != found) CDefinitionPage::ShowRow(CDefinitionPage::RowOf(labels[i]), false);
    return;
  }
  for (engine::Element* label : labels) CDefinitionPage::ShowRow(CDefinitionPage::RowOf(label), true);
}

void CStyleDialog::OnButtonClick(engine::Element* button) {
  if (button == nullptr) return;
  const CString id(button->attribute(u"id").c_str());
  const CString className(button->attribute(u"class").c_str());
  if (id == u"ans_button") {
    Adopt();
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
  // The id is "button_" and one letter, so the letter stands at index 7: "button_a" shows category
  // "a".
  if (id.GetLength() == 8 && id.Find(u"button_") >= 0) {
    ShowCategory(id[7]);
    return;
  }
  // An add button: its row is its parent.
  engine::Element* row = button->parentElement();
  if (row == nullptr) return;
  CDefinitionPage page(Page());
  CString name;
  if (engine::Node* first = row->firstChild(); first != nullptr && first->isElement()) {
    CString text(static_cast<engine::Element*>(first)->innerText().c_str());
    text.Trim();
    name = LabelProperty(text);
  }
  // A row labelled "color：" with the value "red" adds the line "color : red"; NormaliseDefinition
  // later takes out the blanks around the colon.
  page.AppendLine(u"ans", name + u" : " + page.GetRowValue(row));
}

// The letter "z" shows every row that has a label. Another letter shows the rows whose label has
// it as a word of its class attribute, so a label of class "a c" appears under both "a" and "c".
void CStyleDialog::ShowCategory(char16_t letter) {
  CDefinitionPage page(Page());
  const char16_t word[2] = {letter, 0};
  for (engine::Element* label : page.CollectLabels()) {
    engine::Element* row = CDefinitionPage::RowOf(label);
    if (row == nullptr) continue;
    if (letter == u'z') {
      CDefinitionPage::ShowRow(row, true);
      continue;
    }
    CHtmlStr classes(label->attribute(u"class").c_str());
    CDefinitionPage::ShowRow(row, classes.ContainsWord(word) != FALSE);
  }
}

// The input is looked up before the colour dialog opens, so a button without one asks for nothing;
// without a chosen colour the input keeps its text.
void CStyleDialog::OnColorButton(engine::Element* button) {
  engine::Element* input = CDefinitionPage::FindInputBefore(button);
  if (input == nullptr) return;
  CString colour;
  if (!ChooseColourText(m_roles.bars, this, colour)) return;
  CDefinitionPage(Page()).SetInputText(input, colour);
}

void CStyleDialog::Adopt() {
  CDefinitionPage page(Page());
  // Before the page is there, there is nothing to adopt.
  if (page.Element(u"ans") == nullptr) return;
  m_strStyle = NormaliseDefinition(page.GetText(u"ans"));
  // Index 0 becomes level 1. On a page without the list "invade" the level keeps its earlier
  // value.
  if (engine::Element* levels = page.Element(u"invade")) m_nPenetration = page.GetSelectedIndex(levels) + 1;
  if (!m_bApplyToDesign) {
    CDefinitionDialog::OnOK();
    return;
  }
  ApplyToDesign();
}

// Styles the chosen element if there is one, else the text selection. Whenever it returns early,
// the dialog stays open and nothing is committed.
void CStyleDialog::ApplyToDesign() {
  IPageEdits* edits = m_roles.pageEdits;
  CDesignView* view = m_roles.views != nullptr ? m_roles.views->GetDesignView() : nullptr;
  if (view == nullptr || edits == nullptr) return;
  // Read first: saving the selection's place turns a chosen element into a text selection.
  CComPtr<IHTMLElement> selected;
  view->GetSelectedElement(&selected);
  CRangeMark mark;
  if (!selected) mark.SaveDesignSelection(m_roles.views);
  CElementPtr target;
  if (selected) {
    DPaste().ApplyStyleToElement(selected, m_strStyle, m_nPenetration);
    target = CElementPtr(selected.p);
  } else {
    DRange range;
    range.CopyDesignSelection(m_roles.views);
    // Without a selection there is nothing to style: the dialog stays as it is.
    if (range.IsEmpty() || range.IsCollapsed()) return;
    // The target has to be found before ApplyStyleToRange runs, while the range still lies in the
    // spans as they were.
    CElementPtr common;
    range.GetCommonAncestorElement(common);
    // The spans under the common ancestor are rebuilt by the paste; the source is
    // regenerated from an element that stays.
    if (!common.IsEmpty() && common.IsSpanTag())
      common.GetNonSpanAncestor(target);
    else
      target = common;
    DPaste().ApplyStyleToRange(range, m_strStyle, m_nPenetration);
  }
  // Reached only after the style has been applied. The text selection comes back last, after the
  // commit; a chosen element needs no mark, as the commit is told to keep it chosen.
  CDefinitionDialog::OnOK();
  // A chosen element stays chosen, and the source selects its rewritten text.
  edits->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, target, u"スタイルの貼り付け", selected != nullptr});
  if (!selected) mark.RestoreDesignSelection(m_roles.views);
}
