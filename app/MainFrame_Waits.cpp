// The waits for the design page that the main frame starts, and the two stages that confirm
// both panes after a full update.
#include "app/MainFrame.h"
#include "app/Wait_H_For_ConfirmEditPane_sub.h"
#include "platform/com/ComPtr.h"

namespace {

// The creator's reference goes at the end of the call: the timer table keeps the wait alive.
template <class Wait>
void StartWait(CMainFrame* frame) {
  CComPtr<Wait> wait(new Wait);
  wait->SetTarget(frame);
  wait->Start();
}

}  // namespace

void CMainFrame::StartConfirmEditPaneWait() { StartWait<CWait_H_For_ConfirmEditPane_sub>(this); }

void CMainFrame::StartFileOpenWait() { StartWait<CWait_H_For_OnFileOpen_sub_CalledBy_Timer>(this); }

// Not yet filled: writing the pending attribute text, the compatibility meta and the source
// edit's redraw belong to the synchronisation state and the source view, which the frame does
// not hold yet.
void CMainFrame::ConfirmEditPaneStep1() {}

// The page is ready: its event sinks are attached again (a new page has none). Not yet filled:
// clearing the tip cache, the "in step" state, restoring both views' positions and the undo
// snapshot belong to the frame's services, the synchronisation state and the source view,
// which do not exist yet.
void CMainFrame::ConfirmEditPaneStep2() { ForceSync(); }
