/*
 * Turns the typed text into one CSS comment and writes it to the selected rows of the attached
 * list. OnOK opens the undo group before the rows change; without a list it just closes.
 */
#include "windows/CommentInput.h"

#include "platform/win/Window.h"
#include "windows/CssListText.h"
#include "windows/HisListView.h"

namespace {
constexpr int kCommentEdit = 1016;
}

void CCommentInput::SetInitialText(const CString& text) {
  m_initial = text;
  SetDlgItemText(kCommentEdit, m_initial);
  ShowWindow(SW_SHOW);
}

CString CCommentInput::NormaliseComment(const CString& text) {
  CString comment = text;
  comment.Trim();
  if (comment.IsEmpty()) return comment;
  if (comment.Left(2) != u"/*") comment = u"/*" + comment;
  if (comment.GetLength() < 4 || comment.Right(2) != u"*/") comment += u"*/";
  return comment;
}

void CCommentInput::WriteToSelectedRows(const CString& text) {
  if (!m_list || !m_list->m_hWnd) return;
  CListCtrl& list = m_list->GetListCtrl();
  // Each search continues after the previous row, and -1 ends it.
  for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    list.SetItemText(row, kColComment, text);
}

void CCommentInput::OnOK() {
  if (!m_list) {
    CBitDialog::OnOK();
    return;
  }
  CHisGroup group(*m_list);
  CString text;
  GetDlgItemText(kCommentEdit, text);
  m_committed = NormaliseComment(text);
  SetDlgItemText(kCommentEdit, m_committed);
  WriteToSelectedRows(m_committed);
  CBitDialog::OnOK();
}
