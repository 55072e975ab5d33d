/*
 * Turns a template number into a new tool dialog on the heap, with the application's main window
 * as its parent.
 */
#include "dialogs/SourceTools.h"

#include "platform/mfc/WinThread.h"
#include "dialogs/BgmDlg.h"
#include "dialogs/TempDlg.h"

CDialog* MakeSourceToolDialog(UINT templateId, const FrameRoles& roles) {
  CWnd* frame = AfxGetMainWnd();
  if (templateId == CTempDlg::kTemplateId) return new CTempDlg(frame, roles);
  if (templateId == CBgmDlg::kTemplateId) return new CBgmDlg(frame, roles);
  return nullptr;
}
