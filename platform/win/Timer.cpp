// Window and thread timers on the replaceable clock.
#include "platform/win/Timer.h"

#include <algorithm>

#include "platform/base/Time.h"
#include "platform/win/Error.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace {
// Arms and cancels timers held in the calling thread's queue, under the window system lock.
// SetTimer clamps the interval, settles the id, then rewrites the entry with the same window and
// id or appends one; KillTimer removes by that same pair. Each arming takes a fresh number from
// this shared counter, so entries keep their arming order.
unsigned long long g_timerOrder = 0;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  // An elapse of 0 becomes 10 ms.
  elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  DWORD now = GetTickCount();
  if (hwnd) {
    Window* w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // A window's timers run on the thread that owns it.
    if (w->queue != queue) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  } else {
    bool known = false;
    for (const Timer& timer : queue->timers)
      if (!timer.hwnd && timer.id == id && id != 0) known = true;
    if (!known) {
      // A requested thread timer id that matches nothing is dropped, and the counter is advanced
      // past ids still in use.
      do {
        id = queue->nextThreadTimerId++;
        if (queue->nextThreadTimerId == 0) queue->nextThreadTimerId = 1;
      } while (std::any_of(queue->timers.begin(), queue->timers.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
  }
  for (Timer& timer : queue->timers) {
    if (timer.hwnd == hwnd && timer.id == id) {
      timer.elapse = elapse;
      timer.proc = proc;
      timer.due = now + elapse;
      timer.order = ++g_timerOrder;
      queue->wake.notify_all();
      // 0 means failure, so a window timer with id 0 answers 1 but stays stored under 0.
      return id ? id : 1;
    }
  }
  queue->timers.push_back(Timer{hwnd, id, elapse, proc, now + elapse, ++g_timerOrder});
  queue->wake.notify_all();
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  auto& timers = queue->timers;
  for (size_t i = 0; i < timers.size(); ++i)
    if (timers[i].hwnd == hwnd && timers[i].id == id) {
      timers.erase(timers.begin() + static_cast<std::ptrdiff_t>(i));
      return TRUE;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
