/*
 * Waits by timer until the design page is ready, then has the main frame confirm its panes in two
 * stages, or run one update command in the derived wait. Each tick first checks whether a newer
 * load has overtaken the wait.
 */
#include "app/Wait_H_For_ConfirmEditPane_sub.h"

#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "resources/CommandIds.h"

CMainFrame* CWait_H_For_ConfirmEditPane_sub::Frame() const {
  // The handle is looked up and compared before the pointer is used, so a frame already destroyed
  // is never dereferenced.
  if (!m_targetWnd || !m_targetHwnd || CWnd::FromHandlePermanent(m_targetHwnd) != m_targetWnd) return nullptr;
  return m_targetWnd->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(m_targetWnd) : nullptr;
}

CWnd* CWait_H_For_ConfirmEditPane_sub::GetTargetWnd() const { return Frame(); }

CHtmlView* CWait_H_For_ConfirmEditPane_sub::GetDesignHtmlView() const {
  return Frame() ? Frame()->GetDesignView() : nullptr;
}

void CWait_H_For_ConfirmEditPane_sub::RunStage1() {
  if (CMainFrame* frame = Frame()) frame->ConfirmEditPaneStep1();
}

void CWait_H_For_ConfirmEditPane_sub::RunStage2() {
  if (CMainFrame* frame = Frame()) frame->ConfirmEditPaneStep2();
}

HRESULT CWait_H_For_ConfirmEditPane_sub::Start() {
  if (CMainFrame* frame = Frame()) m_load = frame->GetDesignLoad();
  return CWaitHandlerBase::Start();
}

bool CWait_H_For_ConfirmEditPane_sub::EndIfOvertaken() {
  CMainFrame* frame = Frame();
  // A wait started at load 7 ends without acting once the frame reports load 8.
  if (!frame || frame->GetDesignLoad() == m_load) return false;
  AddRef();  // Stop drops the table's reference
  Stop();
  Release();
  return true;
}

HRESULT CWait_H_For_ConfirmEditPane_sub::OnTimer() {
  if (EndIfOvertaken()) return S_OK;
  BOOL ready = FALSE;
  IsPageReady(&ready);
  if (!ready) {
    PollMissed();
    return S_OK;
  }
  AddRef();  // Stop drops the table's reference
  // The timer is stopped and the stage advanced before the frame is called, so messages handled
  // during that call can't run the same stage again.
  Stop();
  ++m_fireCount;
  if (m_stage == 0) {
    m_stage = 1;
    RunStage1();
    // The second stage waits a whole interval by design: what the first stage changed is
    // handled and painted before the views are confirmed.
    StartAfterInterval();
  } else if (m_stage == 1) {
    m_stage = 2;
    RunStage2();
  }
  Release();
  return S_OK;
}

HRESULT CWait_H_For_OnFileOpen_sub_CalledBy_Timer::OnTimer() {
  if (EndIfOvertaken()) return S_OK;
  return TickOnce([this] {
    if (CMainFrame* frame = Frame()) frame->SendMessage(WM_COMMAND, command::kUpdateAllDesignToSource, 0);
  });
}
