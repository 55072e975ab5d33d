/*
 * Matches a template id to its dialog class and allocates that dialog, passing it the main window.
 */
#include "widgets/dialogs/SourceTools.h"

#include "platform/mfc/WinThread.h"
#include "widgets/dialogs/BgmDlg.h"
#include "widgets/dialogs/TempDlg.h"

CDialog* MakeSourceToolDialog(UINT templateId) {
  CWnd* frame = AfxGetMainWnd();
  if (templateId == CTempDlg::kTemplateId) return new CTempDlg(frame);
  if (templateId == CBgmDlg::kTemplateId) return new CBgmDlg(frame);
  return nullptr;
}
