// The main frame's handler of the private notification message.
//
// Codes whose receivers are not part of the editor yet reach the default branch and are
// ignored.
#include "foundation/AppNotify.h"
#include "app/MainFrame.h"
#include "source/ColJob.h"
#include "source/RichSView.h"

static_assert(WM_APP_NOTIFY == WM_APP + 1000, "the message map names the message by its number");

LRESULT CMainFrame::OnAppMessage(WPARAM wParam, LPARAM lParam) {
  switch (AppNotifyCode(wParam)) {
    case APN_CONFIRM_EDIT_PANE:
      StartConfirmEditPaneWait();
      break;
    case APN_DESIGN_PAGE_READY:
      OnFirstPageReady();
      break;
    case APN_DESIGN_KEYS_DUE:
      m_designKeysDue = false;
      RecordQueuedDesignKeys();
      break;
    case APN_COLOR_DONE:
      OnColourDone(reinterpret_cast<CColJob*>(lParam));
      break;
    case APN_TIP:
      OnTipPacket(lParam);
      break;
    case APN_KEY_LIST:
    case APN_KEY_DOWN:
    case APN_KEY_CHAR:
    case APN_KEY_RESET:
    case APN_KEY_CLOSE:
    case APN_KEY_NAMED_CHARS:
      OnCompletionMessage(AppNotifyCode(wParam), lParam);
      break;
    default:
      break;
  }
  return 0;
}

void CMainFrame::PostConfirmEditPane() {
  PostMessage(WM_APP_NOTIFY, MakeAppNotify(APN_CONFIRM_EDIT_PANE), 0);
}

void CMainFrame::OnColourDone(CColJob* job) {
  CRichSView* edit = GetSourceEdit();
  if (!edit) {
    delete job;
    return;
  }
  // A result applied after typing closes its step of undo. The colouring asked for after a
  // quick undo finds the text undo brought back: a step then would drop the steps to redo.
  if (edit->ApplyColourResult(job)) m_viewSync->GetEditRoad().CommitSourceTyping();
}
