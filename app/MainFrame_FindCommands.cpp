// The find dialog's command and the services it asks of the frame.
#include "app/MainFrame.h"
#include "platform/mfc/CmdUI.h"
#include "source/FindDlg.h"
#include "source/RichSView.h"

void CMainFrame::CFindDlgDeleter::operator()(CFindDlg* dialog) const {
  if (dialog && ::IsWindow(dialog->GetSafeHwnd())) dialog->DestroyWindow();
  delete dialog;
}

int CMainFrame::FindInSource(LPCWSTR text, BOOL matchCase, BOOL wholeWord, int start) const {
  CRichSView* edit = GetSourceEdit();
  return edit ? edit->FindText(text, matchCase, wholeWord, start) : -1;
}

void CMainFrame::OnFind() {
  if (!m_findDialog) {
    std::unique_ptr<CFindDlg, CFindDlgDeleter> dialog(new CFindDlg(Roles()));
    if (!dialog->CreateModeless()) return;
    m_findDialog = std::move(dialog);
  }
  m_findDialog->Show();
}

void CMainFrame::OnUpdateFind(CCmdUI* cmdUI) { cmdUI->Enable(GetSourceEdit() != nullptr); }

void CMainFrame::FollowSourceReplacement() {
  // The replacements of one run are one undo step; the design view waits for the user's full
  // update, as after any source edit the queues cannot carry.
  m_viewSync->CommitEdit(CEditCommit{false, CEditCommit::Follow::AtFullUpdate, nullptr, u"置換"});
}
