#pragma once
// Running a step inside the modal loop of a dialog that a command opens: the step is retried
// (a bounded number of times) until it answers true, so a dialog whose page is still loading is
// waited for and one that never gets ready is cancelled instead of hanging the test.
#include <functional>

#include "platform/mfc/Wnd.h"
#include "platform/win/Message.h"
#include "platform/win/Thread.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace inserttest {

inline std::function<bool()> g_modalStep;
inline int g_modalTries = 0;

inline void RunModalStep(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_modalStep && !g_modalStep() && ++g_modalTries < 4000) {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, id, reinterpret_cast<LPARAM>(&RunModalStep));
    return;
  }
  ::KillTimer(nullptr, id);
  if (g_modalStep && g_modalTries >= 4000) ::PostMessageW(::GetActiveWindow(), WM_COMMAND, 2 /* IDCANCEL */, 0);
  g_modalStep = nullptr;
}

// `drive` runs once the active window is a Dialog and answers true when it did its work.
template <class Dialog>
void WhenModal(std::function<bool(Dialog&)> drive) {
  g_modalTries = 0;
  g_modalStep = [drive] {
    auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    return dialog && drive(*dialog);
  };
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100000, &RunModalStep);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, timer, reinterpret_cast<LPARAM>(&RunModalStep));
}

}  // namespace inserttest
