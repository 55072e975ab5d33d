#include "widgets/dialogs/SourceTools.h"

#include "app/MainFrame.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/MessageBox.h"
#include "source/KeyPopColour.h"
#include "widgets/dialogs/BgmDlg.h"
#include "widgets/ColorPick.h"
#include "widgets/dialogs/TempDlg.h"

CDialog* MakeSourceToolDialog(UINT templateId) {
  CWnd* frame = AfxGetMainWnd();
  if (templateId == CTempDlg::kTemplateId) return new CTempDlg(frame);
  if (templateId == CBgmDlg::kTemplateId) return new CBgmDlg(frame);
  return nullptr;
}

namespace {

BOOL ChooseColourWithPick(CWnd* owner, COLORREF& colour, BOOL preselect) {
  CColorPick dialog(preselect ? colour : 0, 0, owner);
  if (dialog.DoModal() != IDOK) return FALSE;
  colour = dialog.GetColor();
  return TRUE;
}

}  // namespace

void RegisterSourceTools() {
  CMainFrame::SetToolDialogMaker(&MakeSourceToolDialog);
  g_colourChooser.Set(&ChooseColourWithPick);
}
