// The source view's value commands and the tool dialogs the frame opens for them: the colour
// at the source caret (152), the template snippets dialog (32990) and the media insertion
// dialog (33346). Both dialogs are the widgets' dialogs, whose maker start-up registers.
#include <memory>

#include "app/MainFrame.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/MessageBox.h"
#include "source/KeyPopColour.h"
#include "source/RichSView.h"
#include "widgets/ColorPick.h"
#include "dialogs/SourceTools.h"

namespace {

// The picker starts from the caller's colour only when preselect is set, otherwise from 0, which
// is black. A cancel returns FALSE before colour is written, so the caller keeps its old value.
BOOL ChooseColourWithPick(CWnd* owner, COLORREF& colour, BOOL preselect) {
  CColorPick dialog(preselect ? colour : 0, 0, owner);
  if (dialog.DoModal() != IDOK) return FALSE;
  colour = dialog.GetColor();
  return TRUE;
}

}  // namespace

void RegisterSourceTools() {
  // Each slot is filled only while it is empty: a maker or chooser set earlier stays in place, and
  // a repeated call changes nothing.
  if (!g_toolDialogMaker.Get()) CMainFrame::SetToolDialogMaker(&MakeSourceToolDialog);
  if (!g_colourChooser.Get()) g_colourChooser.Set(&ChooseColourWithPick);
}

void CMainFrame::SetToolDialogMaker(ToolDialogMaker maker) { g_toolDialogMaker.Set(maker); }

CDialog* CMainFrame::GetTemplateDialog() {
  // The kept dialog is reused only while its window exists. Once the window is gone, a new dialog
  // is made and the assignment below deletes the old object.
  if (m_templateDialog && m_templateDialog->GetSafeHwnd()) return m_templateDialog.get();
  ToolDialogMaker maker = g_toolDialogMaker.Get();
  if (!maker) return nullptr;
  std::unique_ptr<CDialog> dialog(maker(kTemplateDialog, Roles()));
  // When creation fails, the local pointer deletes the new dialog and m_templateDialog stays as it
  // was, so the next call tries again.
  if (!dialog || !dialog->Create(kTemplateDialog, this)) return nullptr;
  m_templateDialog = std::move(dialog);
  return m_templateDialog.get();
}

void CMainFrame::OnTemplateDialog() {
  if (CDialog* dialog = GetTemplateDialog()) dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateTemplateDialog(CCmdUI* cmdUI) {
  // Asks for the maker rather than calling GetTemplateDialog, which would create the dialog during
  // a mere menu update.
  cmdUI->Enable(GetSourceEdit() != nullptr && g_toolDialogMaker.Get() != nullptr);
}

void CMainFrame::OnInsertMedia() {
  ToolDialogMaker maker = g_toolDialogMaker.Get();
  if (!maker || !GetSourceEdit()) return;
  // Modal and made afresh each time: nothing typed in it outlives the call, unlike the kept
  // template dialog.
  std::unique_ptr<CDialog> dialog(maker(kMediaDialog, Roles()));
  if (dialog) dialog->DoModal();
}

void CMainFrame::OnUpdateInsertMedia(CCmdUI* cmdUI) {
  cmdUI->Enable(GetSourceEdit() != nullptr && g_toolDialogMaker.Get() != nullptr);
}

void CMainFrame::OnChangeColour() {
  if (CRichSView* edit = GetSourceEdit()) edit->OnChangeColour();
}

void CMainFrame::OnUpdateChangeColour(CCmdUI* cmdUI) { cmdUI->Enable(GetSourceEdit() != nullptr); }

