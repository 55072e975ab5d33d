// The main frame's handler of the private notification message.
//
// Codes whose receivers are not part of the editor yet reach the default branch and are
// ignored: the first page-ready notification (the start-up document), tips, completion,
// tool-bar panels and colouring results.
#include "app/AppNotify.h"
#include "app/MainFrame.h"

static_assert(WM_APP_NOTIFY == WM_APP + 1000, "the message map names the message by its number");

LRESULT CMainFrame::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_CONFIRM_EDIT_PANE:
      StartConfirmEditPaneWait();
      break;
    case APN_DESIGN_PAGE_READY:
      OnFirstPageReady();
      break;
    case APN_INPUT_SEEN:
      OnInputSeen(reinterpret_cast<const MSG*>(lParam));
      break;
    default:
      break;
  }
  return 0;
}

void CMainFrame::PostConfirmEditPane() {
  PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_CONFIRM_EDIT_PANE), 0);
}
