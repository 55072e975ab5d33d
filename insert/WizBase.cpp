/*
 * Runs a wizard dialog whose controls live in an HTML page and turns the result into style rules
 * and markup in the page source. Clicks and focus changes arrive through one event hook, which
 * lets picker buttons fill their paired inputs and has the sample refreshed. Control values are
 * copied into the dialog page's own rules and attributes, with each control's id saying where its
 * value goes. To finish, the rules are gathered as two parallel arrays, cut down to the classes
 * the markup uses, renamed where the document already has the name, and written to the source edit
 * together with the markup.
 */
#include "insert/WizBase.h"

#include "foundation/HtmlFile.h"
#include "foundation/IFullUpdates.h"
#include "foundation/IPageEdits.h"
#include "foundation/IPageViews.h"
#include "document/DispArray.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "insert/WizardText.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/host/HostInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "source/ParagraphEdge.h"
#include "source/RichSView.h"
#include "tables/DesignCaretInsertion.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "dialogs/ColorDlg.h"

CWizBase::CWizBase(UINT templateId, UINT pageId, CWnd* parent) : CDHtmlDialog(templateId, pageId, parent) {
  SetHostFlags(DOCHOSTUIFLAG_THEME);
}

BOOL CWizBase::OnInitDialog() {
  CDHtmlDialog::OnInitDialog();
  return TRUE;
}

// The page has no context menu of its own.
HRESULT CWizBase::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

BOOL CWizBase::DHtmlEventHook(HRESULT* result, DISPID id, DISPPARAMS*, VARIANT* varResult, EXCEPINFO*, UINT*) {
  // Every click comes here, whatever was clicked; OnWizardButton sorts them by the id prefix of
  // the source element and ignores the rest.
  if (id == DISPID_HTMLELEMENTEVENTS_ONCLICK) OnWizardButton();
  else if (id == DISPID_HTMLDOCUMENTEVENTS_ONFOCUSOUT) RefreshSample();
  // A true return value lets the browser carry on with its default action for the event; false
  // would cancel it.
  if (varResult) {
    varResult->vt = VT_BOOL;
    varResult->boolVal = VARIANT_TRUE;
  }
  if (result) *result = S_OK;
  // The event map sees the event as well: OK and Cancel are clicks too.
  return FALSE;
}

// Fills the caller's helper and returns the same object, so a call can be tested with IsEmpty in
// one expression. The caller's helper must outlive its use.
CDocHelper& CWizBase::Page(CDocHelper& helper) {
  CComPtr<IHTMLDocument2> document;
  GetDHtmlDocument(&document);
  helper.m_document = document;
  return helper;
}

HRESULT CWizBase::OnButtonCancel(IHTMLElement*) {
  OnCancel();
  return S_OK;
}

// ---- colour and file buttons -------------------------------------------------------------------

void CWizBase::OnWizardButton() {
  CComPtr<IHTMLEventObj> event;
  if (FAILED(GetEvent(&event)) || !event) return;
  CComPtr<IHTMLElement> source;
  event->get_srcElement(&source);
  if (!source) return;
  CString id = CElementPtr(source.p).GetId();
  // A button and its input share the rest of their id: "buttonc_s_color_box" fills
  // "input_s_color_box", which ReadControl later takes apart.
  if (id.Find(u"buttonc") == 0) {
    id.Replace(u"buttonc", u"input");
    CColorDlg colour(this);
    if (colour.DoModal() != IDOK) return;
    SetPageInputValue(id, colour.m_chosenText);
    UpdateSample();
  } else if (id.Find(u"buttonf") == 0) {
    // Must be read before Replace rewrites the prefix. An attribute takes the bare path, while a
    // style value needs it wrapped as url(...).
    const bool attribute = id.Find(u"buttonf_a_") >= 0;
    id.Replace(u"buttonf", u"input");
    CString path;
    if (!ChooseFile(path)) return;
    SetPageInputValue(id, attribute ? path : CString(u"url(") + path + u")");
    UpdateSample();
  }
}

void CWizBase::SetPageInputValue(LPCWSTR id, LPCWSTR value) {
  CDocHelper page;
  if (!Page(page).IsEmpty()) page.SetInputValueById(id, value);
}

// Returns 1 with the chosen path, or 0 with the path emptied. Without a design document the file
// dialog is not opened at all.
int CWizBase::ChooseFile(CString& path) {
  path.Empty();
  IPageViews* views = m_roles.views;
  CComPtr<IHTMLDocument2> document;
  if (!views || views->GetDesignDocument(&document) != 0 || !document) return 0;
  CHtmlFile file;
  if (!file.OpenAnyFileDialog(path, u"ターゲット・ファイルを指定")) {
    path.Empty();
    return 0;
  }
  return 1;
}

// ---- controls into the sample ------------------------------------------------------------------

CString CWizBase::ExtractBracketValue(const CString& text) {
  // Picks the value out of a labelled choice: "ab【1px】" has its brackets at 2 and 6, so 6 - 2 - 1
  // = 3 characters, "1px", are taken. Text without an opening bracket is returned whole; without a
  // closing one, everything after the opening bracket is.
  const int open = text.Find(u"【");
  if (open < 0) return text;
  const int close = text.Find(u"】", open + 1);
  return close < 0 ? text.Mid(open + 1) : text.Mid(open + 1, close - open - 1);
}

void CWizBase::ReadControls() {
  CDocHelper page;
  if (Page(page).IsEmpty()) return;
  CElementPtr body;
  page.GetBody(body);
  if (body.IsEmpty()) return;
  CComPtr<IHTMLElementCollection> all;
  body.GetAllCollection(&all);
  CElementPtrA elements;
  if (all) elements.AddCollection(all);
  for (INT_PTR i = 0; i < elements.GetSize(); ++i) ReadControl(elements[i], page);
}

void CWizBase::ReadControl(const CElementPtr& element, CDocHelper& page) {
  if (element.IsEmpty()) return;
  CStrArray parts;
  CHtmlStr(element.GetId()).SplitAtRunsOf(u"_", parts);
  // The id needs four parts split at underscores, so controls with shorter ids take no part. Parts
  // after the fourth are ignored, so a class name in an id must not contain an underscore.
  if (parts.GetSize() < 4) return;
  const CString tag = element.GetRawTagName();
  if (tag.CompareNoCase(u"input") != 0 && tag.CompareNoCase(u"select") != 0) return;
  const CString value = ExtractBracketValue(element.GetInputControlValue());
  // "input_s_color_box" merges the value as color into the rule ".box"; with "a" as second part,
  // the third names an attribute set on the elements of the class.
  if (parts[1] == u"s") page.MergeStyleRuleText(parts[2], value, CString(u".") + parts[3]);
  else if (parts[1] == u"a") page.SetAttributeOfClass(parts[2], value, parts[3]);
}

void CWizBase::RenamePageRule(LPCWSTR oldSelector, LPCWSTR newSelector) {
  CDocHelper page;
  if (!Page(page).IsEmpty()) page.ReplaceStyleRule(oldSelector, newSelector);
}

// ---- the sample --------------------------------------------------------------------------------

CString CWizBase::GetSampleHtml() {
  CString html;
  CComPtr<IHTMLElement> sample;
  if (SUCCEEDED(GetElement(u"mihon", &sample)) && sample) CElementPtr(sample.p).GetInnerHtml(html);
  return html;
}

CString CWizBase::GetElementHtmlWithoutId(LPCWSTR id) {
  CString html;
  CComPtr<IHTMLElement> element;
  if (FAILED(GetElement(id, &element)) || !element) return html;
  CElementPtr wrapper(element.p);
  // This changes the live element, so a later look-up by the same id no longer finds it.
  wrapper.RemoveAttribute(u"id");
  wrapper.GetOuterHtml(html);
  return html;
}

void CWizBase::RemoveSampleClass(LPCWSTR name) {
  CComPtr<IHTMLElement> sample;
  if (SUCCEEDED(GetElement(u"mihon", &sample)) && sample) CElementPtr(sample.p).RenameClassInTree(name, u"");
}

void CWizBase::RemoveSampleClasses(const CStrArray& names) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) RemoveSampleClass(names[i]);
}

void CWizBase::ListDifference(const CStrArray& a, const CStrArray& b, CStrArray& out) {
  // Appends to out without clearing it, in the order of a and with its duplicates: {x, y, x} less
  // {y} adds x twice.
  for (INT_PTR i = 0; i < a.GetSize(); ++i)
    if (b.Find(a[i]) < 0) out.Add(a[i]);
}

// ---- output --------------------------------------------------------------------------------------

void CWizBase::CollectPageRules(CStrArray& selectors, CStrArray& declarations) {
  CDocHelper page;
  if (Page(page).IsEmpty()) return;
  CDispArray rules;
  page.CollectStyleRules(selectors, &rules);
  for (INT_PTR i = 0; i < selectors.GetSize(); ++i) {
    CString selector = selectors[i];
    selector.Trim();
    // The leading dot goes so that ".box" can be compared with the bare class names found in
    // markup.
    if (!selector.IsEmpty() && selector[0] == u'.') selector = selector.Mid(1);
    selectors[i] = selector;
    CString text;
    CComQIPtr<IHTMLStyleSheetRule> rule(i < rules.GetSize() ? rules[i].m_disp.p : nullptr);
    CComPtr<IHTMLRuleStyle> style;
    if (rule) rule->get_style(&style);
    if (style) {
      CComBSTR css;
      style->get_cssText(&css);
      text = CString(css);
    }
    // Added even when empty, for a rule without a style, so that declarations[i] stays paired with
    // selectors[i]. The array must therefore come in empty.
    declarations.Add(text);
  }
}

void CWizBase::CollectDocumentClasses(CStrArray& classes) const {
  IPageViews* views = m_roles.views;
  CComPtr<IHTMLDocument2> document;
  if (!views || views->GetDesignDocument(&document) != 0 || !document) return;
  CDocHelper helper;
  helper.m_document = document;
  helper.CollectClassNames(classes);
}

// Returns false before touching the source when a role is missing or the views are out of step;
// FinishWithMarkup then leaves the dialog open.
bool CWizBase::WriteToSource(const CStrArray& selectors, const CStrArray& declarations, CString markup,
                             bool relativizeLinks) const {
  IPageViews* views = m_roles.views;
  CRichSView* edit = views ? views->GetSourceEdit() : nullptr;
  if (!edit || !m_roles.updates || !m_roles.pageEdits) return false;
  // The design view is rebuilt from the source afterwards: design edits that have not reached
  // the source would be lost.
  if (m_roles.updates->GetSyncState() == 1) {
    m_roles.updates->CheckInSync();
    return false;
  }
  CString documentUrl;
  CComPtr<IHTMLDocument2> document;
  if (views->GetDesignDocument(&document) == 0 && document) {
    CComBSTR url;
    document->get_URL(&url);
    documentUrl = wizardtext::AsFileUrl(CString(url));
  }
  CStrArray relative;
  for (INT_PTR i = 0; i < declarations.GetSize(); ++i) relative.Add(wizardtext::RelativizeUrls(declarations[i], documentUrl));
  const CString rules = wizardtext::BuildRuleText(selectors, relative);

  m_roles.pageEdits->PlaceSourceCaretAtDesignCaret();
  KeepPageTextAtDesignCaret(*views, *edit);
  CHARRANGE selection{};
  edit->GetSel(selection);
  // Read only after the two calls above, since the offset found in this text must fit the
  // control's present content.
  const CString source = edit->GetRangeText(0, edit->GetTextLength());
  const wizardtext::StylePlacement placement = wizardtext::PlaceRules(source, rules);
  if (placement.offset >= 0) {
    edit->InsertText(placement.offset, placement.text);
    // The caret ends after the inserted text: its length as the control counts it (a line
    // break of the text may become one character).
    CHARRANGE after{};
    edit->GetSel(after);
    const LONG grown = after.cpMin - placement.offset;
    // With 18 characters grown at 100, a selection 300..310 moves to 318..328. An insertion at 305
    // stretches it to 300..328, and one at or past its end leaves it alone.
    if (placement.offset <= selection.cpMin) {
      selection.cpMin += grown;
      selection.cpMax += grown;
    } else if (placement.offset < selection.cpMax) {
      selection.cpMax += grown;
    }
    edit->SetSel(selection);
  } else {
    // A negative offset means the source offers no place for the rules, so they travel in front of
    // the markup.
    markup = placement.text + markup;
  }
  if (relativizeLinks) markup = wizardtext::RelativizeLinks(markup, documentUrl);
  markup = wizardtext::RelativizeUrls(markup, documentUrl);
  CHARRANGE at{};
  edit->GetSel(at);
  // Only a bare caret is moved beside a paragraph; a selected range is replaced where it stands.
  if (at.cpMin == at.cpMax) {
    const int place = PlaceBesideParagraph(*edit, at.cpMin, markup);
    edit->SetSel(place, place);
    // A block in the middle of a paragraph's text parts the paragraph there, as the insertion
    // commands do: alone it would leave the rest of the text outside any paragraph.
    markup = PartParagraphAround(*edit, place, markup);
  }
  edit->ReplaceSel(markup);
  m_roles.pageEdits->CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"ウィザード"});
  return true;
}

// Unused rules are dropped first, so only classes the markup carries can be renamed. Renaming
// changes selectors and markup together, before either is written. The caller's arrays stay
// changed even when writing fails.
void CWizBase::FinishWithMarkup(CString markup, CStrArray& selectors, CStrArray& declarations, bool relativizeLinks) {
  CStrArray classes;
  wizardtext::CollectMarkupClasses(markup, classes);
  wizardtext::KeepRulesOfClasses(classes, selectors, declarations);
  CStrArray documentClasses;
  CollectDocumentClasses(documentClasses);
  wizardtext::MakeClassesUnique(documentClasses, selectors, markup);
  if (WriteToSource(selectors, declarations, markup, relativizeLinks)) EndDialog(IDOK);
}
