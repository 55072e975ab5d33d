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

namespace modalstep {

// The step waiting for its dialog and how often it was tried: the test's thread only.
inline std::function<bool()> g_step;
inline int g_tries = 0;
inline constexpr int kMaxTries = 20000;

inline void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_step && !g_step() && ++g_tries < kMaxTries) {
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, id, reinterpret_cast<LPARAM>(&RunStep));
    return;
  }
  ::KillTimer(nullptr, id);
  if (g_step && g_tries >= kMaxTries) ::PostMessageW(::GetActiveWindow(), WM_COMMAND, 2 /* IDCANCEL */, 0);
  g_step = nullptr;
}

// Runs `step` inside the next modal loop, retried while it answers false.
inline void WhenModalLoop(std::function<bool()> step) {
  g_tries = 0;
  g_step = std::move(step);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100000, &RunStep);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, timer, reinterpret_cast<LPARAM>(&RunStep));
}

// `drive` runs once the active window is a Dialog and answers true when it did its work.
template <class Dialog>
void WhenModal(std::function<bool(Dialog&)> drive) {
  WhenModalLoop([drive] {
    auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    return dialog && drive(*dialog);
  });
}

// Forgets a step whose dialog never opened: its timer message, still queued, then ends it
// without running it in a later test.
inline void Forget() { g_step = nullptr; }

}  // namespace modalstep
