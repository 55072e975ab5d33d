#include "foundation/AsyncProc.h"

#include <algorithm>
#include <vector>

#include "foundation/QuorvaneApp.h"
#include "document/DocHelper.h"
#include "platform/mfc/HtmlView.h"
#include "resources/CommandIds.h"

namespace {

constexpr UINT kIdCancel = 1004;
// Window timer ids tried for the poll, from the first.
constexpr UINT_PTR kLastTimerId = 100;

// The waits whose timer runs, for a view to hurry when its page completes. UI thread only.
std::vector<CAsyncProc*>& PollingWaits() {
  static std::vector<CAsyncProc*> waits;
  return waits;
}

void StopPolling(CAsyncProc* wait) {
  auto& waits = PollingWaits();
  waits.erase(std::remove(waits.begin(), waits.end(), wait), waits.end());
}

}  // namespace

BEGIN_MESSAGE_MAP(CAsyncProc, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kIdCancel, OnCancelButton)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CAsyncProc::CAsyncProc() : CDialog(IDD) {}

CAsyncProc::~CAsyncProc() { StopPolling(this); }

BOOL CAsyncProc::IsPageComplete(CHtmlView* view) {
  if (!view || !view->GetSafeHwnd()) return FALSE;
  CDocHelper document;
  document.Attach(view->GetHtmlDocument());
  if (document.IsEmpty()) return FALSE;
  return document.IsBodyReadyStateComplete();
}

BOOL CAsyncProc::IsDone() { return IsPageComplete(m_target); }

void CAsyncProc::PollWaitsOn(CHtmlView* view) {
  for (CAsyncProc* wait : PollingWaits())
    if (wait->m_target == view && !wait->m_done && wait->m_timerId && wait->GetSafeHwnd())
      wait->SetTimer(wait->m_timerId, wait->m_schedule.Hurry());
}

BOOL CAsyncProc::Run(CHtmlView* designView) {
  m_target = designView;
  if (!Create(IDD, AfxGetMainWnd())) return FALSE;
  ShowWindow(SW_HIDE);
  if (CWinApp* app = AfxGetApp()) {
    app->DoWaitCursor(1);
    m_waitCursorOn = TRUE;
  }
  return TRUE;
}

BOOL CAsyncProc::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* cancel = GetDlgItem(kIdCancel)) {
    cancel->ShowWindow(m_showCancel ? SW_SHOW : SW_HIDE);
    if (m_showCancel) cancel->RedrawWindow();
  }
  UINT_PTR id = 1;
  const UINT firstPoll = m_schedule.Begin(m_interval);
  while (id <= kLastTimerId && SetTimer(id, firstPoll) != id) ++id;
  if (id > kLastTimerId) {
    // Without a timer the wait can never end: give the cursor back rather than leave the
    // user looking at a wait cursor for the rest of the session.
    m_timerId = 0;
    if (m_waitCursorOn) {
      if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
      m_waitCursorOn = FALSE;
    }
    return TRUE;
  }
  m_timerId = id;
  PollingWaits().push_back(this);
  return TRUE;
}

void CAsyncProc::OnTimer(UINT_PTR) {
  if (m_done) return;
  // The page a later load brought is that load's own wait's to answer.
  if (IsOvertaken()) {
    m_done = TRUE;
    KillTimer(m_timerId);
    DestroyWindow();
    return;
  }
  if (!IsDone()) {
    if (const UINT elapse = m_schedule.AfterMiss()) SetTimer(m_timerId, elapse);
    return;
  }
  m_done = TRUE;
  KillTimer(m_timerId);
  OnDone();
  DestroyWindow();
}

void CAsyncProc::OnDestroy() {
  StopPolling(this);
  CDialog::OnDestroy();
  if (m_waitCursorOn) {
    if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
    m_waitCursorOn = FALSE;
  }
}

void CAsyncProc::PostNcDestroy() { delete this; }

void CAsyncProc::OnCancelButton() { m_cancel = TRUE; }

LRESULT CAsyncProc::OnKickIdle(WPARAM, LPARAM count) {
  if (CWinApp* app = AfxGetApp()) app->OnIdle(static_cast<LONG>(count));
  return 0;
}

void WaitDesignLoad::OnDone() {
  if (CWnd* frame = GetParent()) frame->SendMessage(WM_COMMAND, command::kUpdateAllDesignToSource, 0);
}
