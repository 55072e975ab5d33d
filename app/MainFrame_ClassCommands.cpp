// The class commands of the Edit menu: class paste shows its dialog; class clear takes the
// classes off the design selection.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/mfc/CmdUI.h"
#include "resources/CommandIds.h"
#include "widgets/dialogs/ClassClearDlg.h"
#include "widgets/dialogs/ClassPasteDlg.h"

namespace {

CDialog* MakeClassDialog(UINT templateId) {
  if (templateId == 165) return new CClassPasteDlg;
  if (templateId == 166) return new CClassClearDlg;
  return nullptr;
}

}  // namespace

void RegisterClassDialogs() {
  if (!g_classDialogMaker.Get()) CMainFrame::SetClassDialogMaker(&MakeClassDialog);
}

void CMainFrame::SetClassDialogMaker(ClassDialogMaker maker) { g_classDialogMaker.Set(maker); }

CDialog* CMainFrame::GetClassDialog(UINT templateId) {
  std::unique_ptr<CDialog>* slot = templateId == 165 ? &m_classPasteDialog
                                   : templateId == 166 ? &m_classClearDialog
                                                       : nullptr;
  if (!slot) return nullptr;
  if (*slot && (*slot)->GetSafeHwnd()) return slot->get();
  ClassDialogMaker maker = g_classDialogMaker.Get();
  if (!maker) return nullptr;
  std::unique_ptr<CDialog> dialog(maker(templateId));
  if (!dialog || !dialog->Create(templateId, this)) return nullptr;
  *slot = std::move(dialog);
  return slot->get();
}

void CMainFrame::OnClassPaste() {
  if (CDialog* dialog = GetClassDialog(165)) dialog->ShowWindow(SW_SHOW);
}

void CMainFrame::OnUpdateClassPaste(CCmdUI* cmdUI) {
  cmdUI->Enable(g_classDialogMaker.Get() != nullptr && GetDesignView() != nullptr);
}

void CMainFrame::OnClassClear() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  // The panel's "クラス指定" leaves the choice of the classes to the clearing dialog.
  if (GetPanelParameter(command::kClassClear) == u"part") {
    if (CDialog* dialog = GetClassDialog(166)) dialog->ShowWindow(SW_SHOW);
    return;
  }
  view->OnClearClass();
  OnUpdateAllDesignToSource();
  MarkModified();
}
