#include "dialogs/SourceTools.h"

#include "platform/mfc/WinThread.h"
#include "dialogs/BgmDlg.h"
#include "dialogs/TempDlg.h"

CDialog* MakeSourceToolDialog(UINT templateId) {
  CWnd* frame = AfxGetMainWnd();
  if (templateId == CTempDlg::kTemplateId) return new CTempDlg(frame);
  if (templateId == CBgmDlg::kTemplateId) return new CBgmDlg(frame);
  return nullptr;
}
