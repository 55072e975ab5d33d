/*
 * Keeps one parsed selector list for each row of the list control, tied to it by row number alone,
 * so after rows are sorted or removed the texts must be read again. A rename changes the parsed
 * selectors; the list shows it once WriteBackToList has run.
 */
#include "css/SelStrArray.h"

#include <algorithm>

#include "platform/mfc/ListCtrl.h"
#include "text/StrArray.h"

BOOL CSelStrArray::MatchRow(int row, IHTMLElement* element, LPCWSTR text) {
  if (!element || row < 0) return FALSE;
  if (row >= GetSize()) SetSize(row + 1);
  return ElementAt(row).SetTextAndMatch(element, text);
}

void CSelStrArray::SelectMatchingRows(CListCtrl& list, int column, IHTMLElement* element) {
  if (!element) return;
  list.SetItemState(-1, 0, LVIS_SELECTED);
  const int rows = list.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    CString text = list.GetItemText(row, column);
    if (MatchRow(row, element, text)) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
}

void CSelStrArray::ReparseFromList(CListCtrl& list) {
  const int rows = list.GetItemCount();
  SetSize(rows);
  for (int row = 0; row < rows; ++row) ElementAt(row).SetText(list.GetItemText(row, 0));
}

int CSelStrArray::CollectClassNames(CStrArray& out) const {
  for (INT_PTR row = 0; row < GetSize(); ++row) GetAt(row).m_sel.CollectClassNames(out);
  return static_cast<int>(GetSize());
}

int CSelStrArray::ReparseAndCollectClassNames(CListCtrl& list, CStrArray& out) {
  ReparseFromList(list);
  return CollectClassNames(out);
}

void CSelStrArray::RenameClass(LPCWSTR oldName, LPCWSTR newName, CListCtrl& list) {
  // An earlier rename not yet written back survives this re-read while the row's text is
  // unchanged, so several classes can be renamed before one WriteBackToList.
  ReparseFromList(list);
  for (INT_PTR row = 0; row < GetSize(); ++row) ElementAt(row).m_sel.RenameClass(oldName, newName);
}

void CSelStrArray::WriteBackToList(CListCtrl& list) {
  // Rows added to or removed from the list since the last re-read are left out.
  const int rows = std::min(static_cast<int>(GetSize()), list.GetItemCount());
  for (int row = 0; row < rows; ++row) {
    CSelAndStr& entry = ElementAt(row);
    entry.RegenerateText();
    list.SetItemText(row, 0, entry.m_str);
  }
}
