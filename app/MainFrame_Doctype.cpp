// The "Doctype挿入" command: the document type dialog of the insertion dialogs, registered by
// the program, replaces what precedes the page's root element in the source view.
#include "foundation/DoctypeChoice.h"
#include "app/MainFrame.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/MessageBox.h"
#include "source/RichSView.h"

void CMainFrame::OnInsertDoctype() {
  DoctypeDialogRunner run = g_doctypeDialog.Get();
  if (!run || !GetSourceEdit()) return;
  // The design page is rebuilt from the source afterwards: design edits that have not reached
  // the source would be lost, so the user carries them over first.
  if (GetSyncState() == 1) {
    CheckInSync();
    return;
  }
  CString chosen;
  if (run(this, 1, chosen) != IDOK) return;
  GetSourceEdit()->ReplaceProlog(chosen.GetString());
  // A new declaration can change how the whole page renders: the page is made anew from the
  // source, and the declaration is one undo step.
  m_viewSync->CommitEdit(CEditCommit{false, CEditCommit::Follow::WholeQueued, nullptr, u"DOCTYPEの変更"});
}

void CMainFrame::OnUpdateInsertDoctype(CCmdUI* cmdUI) {
  cmdUI->Enable(GetSourceEdit() != nullptr && g_doctypeDialog.Get() != nullptr);
}
