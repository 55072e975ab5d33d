/*
 * Searches the cells of one rule list for a text and either selects the rows found or copies them
 * to the lower list of the CSS window. Confirming the dialog reads the text and hands it to the
 * search, which turns the combo choices into a match mode, an action and a column. The row scan
 * then collects hits by testing cell after cell. The choices are read by position, so the order in
 * which the combos are filled must agree with the way the search decodes them.
 */
#include "windows/CssFind.h"

#include "platform/win/Controls.h"
#include "windows/Css.h"
#include "windows/CssListView1.h"
#include "windows/CssListText.h"
#include "windows/HisListView.h"

namespace {
constexpr int kFindText = 1013;
constexpr int kColumnList = 1012;
constexpr int kMatchList = 1016;
constexpr int kActionList = 1015;
constexpr int kMatchCase = 1031;

int FindIn(const CString& cell, const CString& text, int from, BOOL matchCase) {
  if (matchCase) return cell.Find(text, from);
  CString lowerCell = cell, lowerText = text;
  lowerCell.MakeLower();
  lowerText.MakeLower();
  return lowerCell.Find(lowerText, from);
}
}  // namespace

BOOL CCssFind::OnInitDialog() {
  CBitDialog::OnInitDialog();
  auto fill = [this](int id, std::initializer_list<const char16_t*> items) {
    CWnd* combo = GetDlgItem(id);
    if (!combo) return;
    combo->SendMessage(CB_RESETCONTENT);
    for (const char16_t* item : items) combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    combo->SendMessage(CB_SETCURSEL, 0);
  };
  // Entry 0 means all columns and entry n stands for list column n - 1, so these follow the order
  // of CssColumn: the second entry is kColSel (0) and the last is kColAt (6).
  fill(kColumnList, {u"全ての列", u"文脈(selector text)", u"規則列(rule)", u"由来(href, import)", u"記述順", u"各記述順",
                     u"コメント", u"@特殊規則"});
  fill(kMatchList, {u"を含む単語", u"と等しい単語"});
  fill(kActionList, {u"ヒットしたアイテムを選択", u"アイテムを下ウィンドウへコピー"});
  return TRUE;
}

void CCssFind::Show() {
  if (!IsWindowVisible()) CenterWindow();
  ShowWindow(SW_SHOW);
}

BOOL CCssFind::IsDelimiter(char16_t ch) {
  // The underscore (0x5F) is left out and the hyphen (0x2D) is in: as a whole word, "nav" is found
  // in "nav-item" but not in "nav_item".
  return (ch >= 0x20 && ch <= 0x2F) || (ch >= 0x3A && ch <= 0x40) || (ch >= 0x5B && ch <= 0x5E) || ch == 0x60 ||
         ch == 0x7E || ch == 0x7F;
}

BOOL CCssFind::CellMatches(const CString& cell, const CString& text, Match match, BOOL matchCase) {
  if (text.IsEmpty()) return FALSE;
  // An offset of 0 is a hit at the start of the cell; only a negative result means none.
  if (match == kContains) return FindIn(cell, text, 0, matchCase) >= 0;
  // Every occurrence is tried: "a" stands as a word in "data a" although the first "a" does not.
  for (int at = FindIn(cell, text, 0, matchCase); at >= 0; at = FindIn(cell, text, at + 1, matchCase)) {
    const int end = at + text.GetLength();
    const bool before = at == 0 || IsDelimiter(cell[at - 1]);
    const bool after = end >= cell.GetLength() || IsDelimiter(cell[end]);
    if (before && after) return TRUE;
  }
  return FALSE;
}

// Hits are added in ascending row order, so the first one is the topmost row found.
void CCssFind::FindRows(CListCtrl& list, int columns, const CString& text, int column, Match match, BOOL matchCase,
                        CArray<int>& hits) {
  for (int row = 0; row < list.GetItemCount(); ++row)
    for (int c = 0; c < columns; ++c)
      if ((column < 0 || c == column) && CellMatches(list.GetItemText(row, c), text, match, matchCase)) hits.Add(row);
}

void CCssFind::Search(const CString& text) {
  if (!m_list || !m_list->m_hWnd) return;
  auto selection = [this](int id) {
    CWnd* combo = GetDlgItem(id);
    return combo ? static_cast<int>(combo->SendMessage(CB_GETCURSEL)) : 0;
  };
  const Match match = selection(kMatchList) == 1 ? kWholeWord : kContains;
  const Action action = selection(kActionList) == 1 ? kCopyToLower : kSelect;
  // "All columns" is index 0 and becomes -1; a missing combo also counts as 0 and so searches
  // everything.
  const int column = selection(kColumnList) - 1;
  const BOOL matchCase = IsDlgButtonChecked(kMatchCase) == BST_CHECKED;
  CListCtrl& list = m_list->GetListCtrl();
  CArray<int> hits;
  FindRows(list, m_list->ColumnCount(), text, column, match, matchCase, hits);
  if (action == kSelect) {
    // The old selection is cleared first, or rows from an earlier search would stay mixed with the
    // new hits.
    for (int row = 0; row < list.GetItemCount(); ++row) list.SetItemState(row, 0, LVIS_SELECTED);
    for (INT_PTR i = 0; i < hits.GetSize(); ++i) list.SetItemState(hits[i], LVIS_SELECTED, LVIS_SELECTED);
    // The first hit is brought into view with the focus, so the rows found show selected.
    if (!hits.IsEmpty()) {
      list.SetItemState(hits[0], LVIS_FOCUSED, LVIS_FOCUSED);
      list.EnsureVisible(hits[0], FALSE);
    }
    return;
  }
  // The cast gives null when the list's frame is not the CSS window, and nothing is copied then.
  CCss* css = dynamic_cast<CCss*>(m_list->GetParentFrame());
  CHisListView* lower = css ? css->GetLowerList() : nullptr;
  if (!lower) return;
  CHisGroup group(*lower);
  for (INT_PTR i = 0; i < hits.GetSize(); ++i) CCss::CopyRowToList(list, hits[i], *lower);
}

void CCssFind::OnOK() {
  if (!m_list) {
    CBitDialog::OnOK();
    return;
  }
  CHisGroup group(*m_list);
  CString text;
  GetDlgItemText(kFindText, text);
  Search(text);
  CBitDialog::OnOK();
  // The keyboard goes back to the list searched, which draws its selection in full colour.
  if (!IsWindowVisible() && m_list->m_hWnd) m_list->SetFocus();
}
