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

// The full update itself writes the pending attribute text and turns the source edit's redraw
// back on. The compatibility META comes now, once the page is ready; the user may have typed
// since the update, so the edit keeps their caret and view where they were in the text.
void CMainFrame::ConfirmEditPaneStep1() {
  CommitEdit(CEditCommit{false, CEditCommit::Follow::UpdateAddition, nullptr, u"Update Low->Up"});
}

// The page is ready: its event sinks are attached again (a new page has none). The full update
// itself clears the tip cache, sets the "in step" state, restores both views' positions and
// takes the undo snapshot.
void CMainFrame::ConfirmEditPaneStep2() {
  ForceSync();
  // Both views show the page that was opening.
  EndOpenProgress();
  ResumeTableEditing();
}
