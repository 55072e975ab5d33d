/*
 * Shows the stored doctype pairs in a two-column list, lets the user edit them through one edit
 * box, and writes the whole list back on OK and on Cancel alike. Initialisation fills the list
 * from the settings and records the starting geometry, on which the resize handlers depend. A
 * click copies a row's declaration into the edit box and remembers the row for a later update.
 * Edits change only the list control until the dialog closes.
 */
#include "insert/DoctypeDlg.h"

#include "foundation/Settings.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

enum Column { kDescriptionColumn = 0, kDeclarationColumn = 1 };

// What a row is called until the user renames it in place.
constexpr char16_t kNewDescription[] = u"new doctype";

}  // namespace

BEGIN_MESSAGE_MAP(CDoctypeDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_NOTIFY(NM_CLICK, CDoctypeDlg::kList, OnListClick)
  ON_NOTIFY(LVN_ENDLABELEDITW, CDoctypeDlg::kList, OnEndLabelEdit)
  ON_COMMAND(CDoctypeDlg::kUpdateItem, OnUpdateItem)
  ON_COMMAND(CDoctypeDlg::kAddItem, OnAddItem)
END_MESSAGE_MAP()

INT_PTR CDoctypeDlg::Run(CWnd* parent, int mode, CString& chosen) {
  CDoctypeDlg dialog(parent);
  dialog.m_mode = mode;
  const INT_PTR result = dialog.DoModal();
  // On any other result the caller's string keeps its old value.
  if (result == IDOK) chosen = dialog.m_chosenText;
  return result;
}

CString CDoctypeDlg::EncodeStored(const CString& text) {
  CHtmlStr encoded(text.GetString());
  encoded.PercentEncodeSeparators();
  return encoded.GetText();
}

CString CDoctypeDlg::DecodeStored(const CString& text) {
  CHtmlStr decoded(text.GetString());
  decoded.PercentDecode();
  return decoded.GetText();
}

BOOL CDoctypeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without the list control there is nothing to fill or measure: the recorded sizes stay zero and
  // the resize handlers keep to their defaults.
  if (!m_list.SubclassDlgItem(kList, this)) return TRUE;
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  m_list.InsertColumn(kDescriptionColumn, u"説明", LVCFMT_LEFT, 100);
  m_list.InsertColumn(kDeclarationColumn, u"宣言文", LVCFMT_LEFT, 500);
  FillList();
  RECT client{};
  GetClientRect(&client);
  m_clientWidth = client.right - client.left;
  m_clientHeight = client.bottom - client.top;
  m_list.GetWindowRect(&m_listRect);
  // MoveWindow takes parent client coordinates, so the screen rectangle is converted once here.
  ScreenToClient(&m_listRect);
  GetWindowRect(&m_windowRect);
  return TRUE;
}

void CDoctypeDlg::FillList() {
  CStrArray pairs;
  GetSettings().GetDoctypeList(pairs);
  // An odd last string has no partner and is left out.
  for (INT_PTR i = 0; i + 1 < pairs.GetSize(); i += 2) {
    const CString description = DecodeStored(pairs[i]);
    const CString declaration = DecodeStored(pairs[i + 1]);
    // A pair is dropped only when both texts are empty; a description with no declaration still
    // gets its row.
    if (description.IsEmpty() && declaration.IsEmpty()) continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), description.GetString());
    if (row >= 0) m_list.SetItemText(row, kDeclarationColumn, declaration.GetString());
  }
}

void CDoctypeDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before the list is attached and
  // the starting sizes are known.
  if (!m_list.GetSafeHwnd() || !HasLayout()) return;
  // The list keeps its top left and its distances to the right and bottom edges.
  const int width = cx + m_listRect.right - m_clientWidth - m_listRect.left;
  // With a starting client height of 300 and a list from 40 to 290, a new height of 400 gives 400
  // + 290 - 300 - 40 = 350, so the bottom gap stays 10. A negative result is clamped to zero
  // below.
  const int height = cy + m_listRect.bottom - m_clientHeight - m_listRect.top;
  m_list.MoveWindow(m_listRect.left, m_listRect.top, width > 0 ? width : 0, height > 0 ? height : 0);
}

void CDoctypeDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  if (!HasLayout()) {
    CDialog::OnGetMinMaxInfo(info);
    return;
  }
  // The smallest size is one pixel more than the opening size in each direction.
  info->ptMinTrackSize.x = m_windowRect.right - m_windowRect.left + 1;
  info->ptMinTrackSize.y = m_windowRect.bottom - m_windowRect.top + 1;
}

void CDoctypeDlg::OnListClick(NMHDR*, LRESULT* result) {
  *result = 0;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  // With no row selected, the edit box and the remembered row stay as they were.
  if (row < 0) return;
  m_chosenRow = row;
  SetDlgItemText(kEdit, m_list.GetItemText(row, kDeclarationColumn).GetString());
}

// A nonzero result makes the list view keep the label the user typed.
void CDoctypeDlg::OnEndLabelEdit(NMHDR*, LRESULT* result) { *result = 1; }

CString CDoctypeDlg::CleanedEditText() const {
  CString text;
  GetDlgItemText(kEdit, text);
  text.Trim();
  CHtmlStr cleaned(text.GetString());
  cleaned.StripControlChars();
  return cleaned.GetText();
}

void CDoctypeDlg::OnAddItem() {
  const CString declaration = CleanedEditText();
  if (declaration.IsEmpty()) return;
  const int row = m_list.InsertItem(m_list.GetItemCount(), kNewDescription);
  if (row >= 0) m_list.SetItemText(row, kDeclarationColumn, declaration.GetString());
}

void CDoctypeDlg::OnUpdateItem() {
  // The index is -1 until a row is clicked, and deletions can leave it past the end.
  if (m_chosenRow < 0 || m_chosenRow >= m_list.GetItemCount()) return;
  const CString declaration = CleanedEditText();
  if (!declaration.IsEmpty()) {
    m_list.SetItemText(m_chosenRow, kDeclarationColumn, declaration.GetString());
    return;
  }
  // An empty edit box asks to delete the row; answering No keeps the row and its description but
  // clears the declaration.
  if (ConfirmDelete(m_chosenRow)) return;
  m_list.SetItemText(m_chosenRow, kDeclarationColumn, u"");
}

bool CDoctypeDlg::ConfirmDelete(int row) {
  CString message(u"アイテム：\"");
  message += m_list.GetItemText(row, kDescriptionColumn);
  message += u"\" \"";
  message += m_list.GetItemText(row, kDeclarationColumn);
  message += u"\" を削除しますか？";
  if (AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  m_list.DeleteItem(row);
  return true;
}

void CDoctypeDlg::SaveList() {
  // If the list was never attached, saving would replace the stored pairs with an empty list.
  if (!m_list.GetSafeHwnd()) return;
  CStrArray pairs;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    pairs.Add(EncodeStored(m_list.GetItemText(row, kDescriptionColumn)));
    pairs.Add(EncodeStored(m_list.GetItemText(row, kDeclarationColumn)));
  }
  GetSettings().SetDoctypes(pairs);
}

void CDoctypeDlg::OnOK() {
  // Saving comes first, so list edits are kept even when a blank text turns OK into a cancel
  // below.
  SaveList();
  CString text;
  GetDlgItemText(kEdit, text);
  if (m_mode == kInsertMode) {
    // Nothing chosen inserts nothing: the page's own declaration stays rather than vanishing.
    CString chosen(text);
    // Only this copy is trimmed, for the blank test; the caller gets the text as typed.
    chosen.Trim();
    if (chosen.IsEmpty()) {
      EndDialog(IDCANCEL);
      return;
    }
  }
  // The caller writes the declaration where it belongs: the dialog knows no page.
  m_chosenText = text;
  EndDialog(IDOK);
}

void CDoctypeDlg::OnCancel() {
  SaveList();
  EndDialog(IDCANCEL);
}
