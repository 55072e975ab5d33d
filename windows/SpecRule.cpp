/*
 * Composes the text of an at-rule in an edit field and writes it to the selected rows of the
 * owning list. A change in the keyword box refills the argument box through GetArguments, and the
 * insert button joins the two texts and puts them at the caret. OnOK then stores the field in
 * m_strRule and hands it to the list as one undo step.
 */
#include "windows/SpecRule.h"

#include "foundation/IPageViews.h"
#include "platform/mlang/MultiLanguage.h"
#include "platform/win/Controls.h"
#include "text/MLangConv.h"
#include "text/StrArray.h"

IMPLEMENT_DYNAMIC(CSpecRule, CDialog)

namespace {

constexpr int kKeywordCombo = 1012;
constexpr int kArgumentCombo = 1013;
constexpr int kRuleText = 1016;

const char16_t* const kKeywords[] = {u"@media", u"@font-face", u"@charset", u"@page"};

}  // namespace

BEGIN_MESSAGE_MAP(CSpecRule, CBitDialog)
  ON_CONTROL(CBN_SELCHANGE, 1012, OnRuleSelChange)
  ON_BN_CLICKED(1004, OnInsert)
END_MESSAGE_MAP()

BOOL CSpecRule::OnInitDialog() {
  CBitDialog::OnInitDialog();
  if (CWnd* combo = GetDlgItem(kKeywordCombo))
    for (const char16_t* keyword : kKeywords) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(keyword));
  return TRUE;
}

// The window must already exist and m_strText must be set, because the field is filled here from
// that member. Whatever an earlier session left in the field is replaced.
void CSpecRule::ShowWithText() {
  SetDlgItemText(kRuleText, m_strText);
  ShowWindow(SW_SHOW);
}

// The result tells a known keyword from an unknown one, not whether there is anything to offer:
// "@font-face", or "@charset" without views, answers TRUE with an empty list. The list is emptied
// in every case.
BOOL CSpecRule::GetArguments(const CString& keyword, CStrArray& arguments, IPageViews* views) {
  arguments.RemoveAll();
  if (keyword == u"@media") {
    for (const char16_t* media : {u"screen", u"print", u"handheld", u"all"}) arguments.AddStr(media);
    return TRUE;
  }
  if (keyword == u"@font-face") return TRUE;
  if (keyword == u"@charset") {
    if (views == nullptr) return TRUE;
    CMLangConv& mlang = views->GetMLangConv();
    const MIMECPINFO* infos = mlang.GetCodePageInfos();
    // A null table ends the loop at once, and code pages without a web charset name are left out.
    for (UINT i = 0; infos != nullptr && i < mlang.GetCodePageCount(); ++i)
      if (infos[i].wszWebCharset[0] != 0) arguments.AddStr(infos[i].wszWebCharset);
    return TRUE;
  }
  if (keyword == u"@page") {
    for (const char16_t* page : {u":first", u":left", u":right"}) arguments.AddStr(page);
    return TRUE;
  }
  return FALSE;
}

// "@media" and "print" give "@media print ", with a trailing space so that typing can go on
// directly.
CString CSpecRule::InsertionText(const CString& keyword, const CString& argument) {
  CString text = keyword + u" " + argument + u" ";
  // A charset statement is complete only with its semicolon.
  if (keyword == u"@charset") text += u";";
  return text;
}

void CSpecRule::OnRuleSelChange() {
  CString keyword;
  if (CWnd* combo = GetDlgItem(kKeywordCombo)) combo->GetWindowText(keyword);
  CStrArray arguments;
  // An unknown keyword leaves the argument box as it was, while a known one without arguments
  // empties it below.
  if (!GetArguments(keyword, arguments, m_views)) return;
  CWnd* combo = GetDlgItem(kArgumentCombo);
  if (combo == nullptr) return;
  combo->SendMessage(CB_RESETCONTENT);
  for (INT_PTR i = 0; i < arguments.GetSize(); ++i)
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(arguments[i].GetString()));
}

void CSpecRule::OnInsert() {
  CString keyword, argument;
  if (CWnd* combo = GetDlgItem(kKeywordCombo)) combo->GetWindowText(keyword);
  if (CWnd* combo = GetDlgItem(kArgumentCombo)) combo->GetWindowText(argument);
  CWnd* edit = GetDlgItem(kRuleText);
  if (edit == nullptr) return;
  const CString text = InsertionText(keyword, argument);
  // Drops any selection but keeps the caret, so the text is inserted there and replaces nothing.
  edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  edit->SendMessage(EM_SCROLLCARET);
  edit->SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.GetString()));
}

void CSpecRule::OnOK() {
  // Closes whatever group the history has open, so that earlier edits are not undone together with
  // this one. The call at the end closes the new group: with rows 2 and 5 selected, both get the
  // same text and one undo takes both back. Without a list just m_strRule is set.
  if (m_pList != nullptr) m_pList->MarkGroupEnd();
  GetDlgItemText(kRuleText, m_strRule);
  if (m_pList != nullptr)
    for (int row = m_pList->GetNextSelectedRow(-1); row >= 0; row = m_pList->GetNextSelectedRow(row))
      m_pList->SetAtRuleText(row, m_strRule);
  CBitDialog::OnOK();
  if (m_pList != nullptr) m_pList->MarkGroupEnd();
}
