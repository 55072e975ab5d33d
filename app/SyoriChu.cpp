/*
 * A repeating timer drives the wait. Show resets the tick count and starts the timer, OnTimer
 * picks the step from mode and tick, and RunCommand sends the update command to the main window.
 * The window is only hidden at the end, so the next Show uses it again.
 */
#include "app/SyoriChu.h"

#include "platform/mfc/WinApp.h"
#include "resources/CommandIds.h"

namespace {

// Mode 0 runs the second update at this tick, five seconds after the first.
constexpr int kRoundTripSecondTick = 5;

}  // namespace

BEGIN_MESSAGE_MAP(CSyoriChu, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSyoriChu::CSyoriChu() : CDialog(IDD) {}

BOOL CSyoriChu::OnInitDialog() { return TRUE; }

void CSyoriChu::Show(int mode) {
  CWnd* main = AfxGetMainWnd();
  if (!GetSafeHwnd() && !Create(IDD, main)) return;
  m_mode = mode;
  m_tickCount = 0;
  // Setting a timer under an id already in use replaces it, so a repeated Show restarts the
  // interval.
  m_timerId = SetTimer(1, m_interval);
  if (main && main->GetSafeHwnd()) {
    CRect frame, own;
    main->GetWindowRect(&frame);
    GetWindowRect(&own);
    const int x = (frame.left + frame.right) / 2 - own.Width() / 2;
    const int y = (frame.top + frame.bottom) / 2 - own.Height() / 2;
    MoveWindow(x, y, own.Width(), own.Height());
  }
  ShowWindow(SW_SHOW);
}

void CSyoriChu::Cancel() {
  if (!GetSafeHwnd()) return;
  KillTimer(m_timerId);
  ShowWindow(SW_HIDE);
}

void CSyoriChu::RunCommand(UINT id) {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, id, 0);
}

void CSyoriChu::OnTimer(UINT_PTR) {
  // The first tick counts as 0. In mode 0, ticks 1 to 4 do nothing.
  const int tick = m_tickCount++;
  if (m_mode == 0) {
    if (tick == 0) {
      RunCommand(command::kUpdateAllDesignToSource);
    } else if (tick == kRoundTripSecondTick) {
      // Timer and window go first, because SendMessage returns only after the update has run.
      KillTimer(m_timerId);
      ShowWindow(SW_HIDE);
      RunCommand(command::kUpdateAllSourceToDesign);
    }
  } else if (tick == 0) {
    KillTimer(m_timerId);
    ShowWindow(SW_HIDE);
    RunCommand(command::kUpdateAllSourceToDesign);
  }
}
