// Sending, posting, retrieving and dispatching messages.
#include "platform/win/Message.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "platform/base/Time.h"
#include "platform/win/Error.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace winsys {

// Delivers what other threads' SendMessageW calls queued here, oldest first, on the queue's own
// thread. The caller holds the lock through guard, but it is released around each procedure, so
// whatever the caller knew about queues and windows may be stale when this returns.
void ProcessSentLocked(Guard& guard, ThreadQueue& queue) {
  while (!queue.sent.empty()) {
    std::shared_ptr<SentMessage> sent = queue.sent.front();
    queue.sent.pop_front();
    // A counter and not a flag, because the procedure may send or retrieve and so re-enter this
    // loop: the depth then goes 1, 2, 1, 0, and InSendMessage stays TRUE until the outermost call
    // ends.
    ++queue.sendDepth;
    guard.unlock();
    LRESULT result = CallProcedure(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    guard.lock();
    --queue.sendDepth;
    // The result is stored before done, both under the lock, so a sender that sees done can read
    // the result.
    sent->result = result;
    sent->done = true;
    // The sender sleeps on its own queue's condition, not on this one's, so that is the one to
    // wake.
    if (sent->sender) sent->sender->wake.notify_all();
  }
}

}  // namespace winsys

namespace {

// A filter value, not a window: it selects messages whose hwnd is null. The retrieval functions
// therefore exempt it from their IsWindow check.
const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// Both ends are inclusive, and 0 with 0 means no filter at all.
bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

bool Matches(const MSG& msg, HWND filter, UINT low, UINT high) {
  if (filter == kThreadOnly) {
    if (msg.hwnd) return false;
  } else if (filter && msg.hwnd != filter) {
    return false;
  }
  return InRange(msg.message, low, high);
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
         message == WM_MBUTTONDBLCLK || message == WM_NCLBUTTONDOWN ||
         message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
}

// The signed difference survives the tick count wrapping round to 0: with due 0xFFFFFFF0 and now 5
// it is 21, so the timer is due, while a plain now >= due would say no. It holds as long as the
// two are less than 2^31 ms apart.
bool TimerDue(DWORD now, DWORD due) { return static_cast<LONG>(now - due) >= 0; }

// Blocks the queue's thread until something is posted, sent or painted (they wake it), or the
// first timer falls due, or `longest` milliseconds pass. On the real clock the first due timer
// is the deadline, so an idle editor wakes only for its timers; a clock that tests advance by
// hand moves without telling the queue, so under it look again every `manualClockPoll` ms.
void WaitForWork(Guard& guard, ThreadQueue& queue, DWORD now, LONG longest, LONG manualClockPoll) {
  LONG next = longest;
  if (!queue.timers.empty() && g_timeSource.Get()) next = std::min(next, manualClockPoll);
  // At least 1 ms, because a timer may be overdue and still not be taken when the caller's filter
  // excludes it. With now 1000, a timer due at 1030 gives 30 and one due at 990 gives 1.
  for (const Timer& timer : queue.timers)
    next = std::min<LONG>(next, std::max<LONG>(1, static_cast<LONG>(timer.due - now)));
  // The wait releases the lock and takes it again. Waking proves nothing by itself; both callers
  // loop and look at the queue afresh.
  if (next == std::numeric_limits<LONG>::max())
    queue.wake.wait(guard);
  else
    queue.wake.wait_for(guard, std::chrono::milliseconds(next));
}

// What happens around a mouse message as it is taken from the queue: activation of an
// inactive top-level window on a button press, then the cursor shape. Answers false when the
// window asked for the click to be eaten.
bool PrepareMouseMessage(const MSG& msg) {
  LRESULT hit = HTCLIENT;
  bool nonClient = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
  // A non-client mouse message carries its hit-test code in wParam; a client one is HTCLIENT by
  // definition.
  if (nonClient) hit = static_cast<LRESULT>(msg.wParam);
  HWND top = GetAncestor(msg.hwnd, GA_ROOT);
  bool hasCapture = GetCapture() != nullptr;
  // A press in an inactive window, or in a child window of any (its parents learn of it, as a
  // frame learns which of its views the user works in now).
  const bool inactive = GetActiveWindow() != top;
  if (IsButtonDown(msg.message) && top && (inactive || msg.hwnd != top) && !hasCapture) {
    // lParam packs the hit code low and the mouse message high: a left press in the client area
    // gives 0x02010001.
    LRESULT answer = SendMessageW(msg.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                  MAKELPARAM(static_cast<WORD>(hit), msg.message));
    if (inactive && (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)) SetActiveWindow(top);
    if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return false;
  }
  // The window is checked again because handling WM_MOUSEACTIVATE or the activation may have
  // destroyed it.
  if (!hasCapture && IsWindow(msg.hwnd))
    SendMessageW(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd),
                 MAKELPARAM(static_cast<WORD>(hit), msg.message));
  return true;
}

// Tries each source in turn under the lock and returns at the first match; after a wait it starts
// again from the top, so the order of sources holds in each round. With wait set it returns only
// once it has a message.
BOOL Retrieve(LPMSG out, HWND filter, UINT low, UINT high, UINT flags, bool wait) {
  auto queue = CurrentQueue();
  bool remove = (flags & PM_REMOVE) != 0;
  Guard guard(Lock());
  for (;;) {
    ProcessSentLocked(guard, *queue);

    for (auto it = queue->posted.begin(); it != queue->posted.end();) {
      // Messages of destroyed windows are dropped here, as they are met, even when the caller only
      // peeks.
      if (it->msg.hwnd && !FindLocked(it->msg.hwnd)) {
        it = queue->posted.erase(it);  // its window is gone
        continue;
      }
      if (Matches(it->msg, filter, low, high)) {
        *out = it->msg;
        if (remove) {
          // Messages that carry a character are kept aside after leaving the queue. The limit of
          // 32 discards the oldest, so the list stays bounded if nothing takes entries from it.
          if (it->character) queue->translated.push_back(*it);
          while (queue->translated.size() > 32) queue->translated.pop_front();
          queue->posted.erase(it);
          queue->lastMessage = *out;
        }
        return TRUE;
      }
      ++it;
    }

    bool retry = false;
    for (auto it = queue->input.begin(); it != queue->input.end();) {
      if (!FindLocked(it->msg.hwnd)) {
        it = queue->input.erase(it);
        continue;
      }
      if (!Matches(it->msg, filter, low, high)) {
        ++it;
        continue;
      }
      // A copy, because the erase below invalidates the iterator while the extra info and
      // character are still needed.
      QueuedMessage taken = *it;
      *out = taken.msg;
      // A peek that leaves the message queued stops here, so it neither activates a window nor
      // changes the cursor.
      if (!remove) return TRUE;
      queue->input.erase(it);
      queue->lastMessage = *out;
      queue->lastExtraInfo = taken.extraInfo;
      OnMessageRetrievedLocked(*out);
      if (taken.character) queue->translated.push_back(taken);
      while (queue->translated.size() > 32) queue->translated.pop_front();
      if (IsMouseMessage(out->message) && out->message != WM_MOUSEWHEEL) {
        // The preparation sends messages, which takes the lock and runs window procedures. The
        // queue may change meanwhile, so the iterator is not used after this: the code leaves the
        // loop either way.
        guard.unlock();
        bool keep = PrepareMouseMessage(*out);
        guard.lock();
        if (!keep) {
          // The eaten click is already out of the queue; the search restarts from the sent
          // messages, since others may have arrived while unlocked.
          retry = true;
          break;
        }
      }
      return TRUE;
    }
    if (retry) continue;

    // Quit is a flag and not a queued message, so it waits until no posted or input message
    // matches, and it ignores the filter. Two PostQuitMessage calls before retrieval give one
    // WM_QUIT, with the later code.
    if (queue->quit) {
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue->quitCode), 0, GetTickCount(),
                 Input().cursor};
      if (remove) queue->quit = false;
      return TRUE;
    }

    if (filter != kThreadOnly && InRange(WM_PAINT, low, high)) {
      // Nothing is removed for a paint message whatever the flags say: it is made up anew as long
      // as a window is found that needs painting.
      if (HWND paint = FindPaintWindowLocked(*queue, filter)) {
        *out = MSG{paint, WM_PAINT, 0, 0, GetTickCount(), Input().cursor};
        return TRUE;
      }
    }

    DWORD now = GetTickCount();
    if (InRange(WM_TIMER, low, high)) {
      Timer* best = nullptr;
      for (Timer& timer : queue->timers) {
        if (!TimerDue(now, timer.due)) continue;
        if (filter == kThreadOnly ? timer.hwnd != nullptr : (filter && timer.hwnd != filter))
          continue;
        // The earliest due time wins, compared so that wrapping does no harm; equal times go to
        // the lower order.
        if (!best || static_cast<LONG>(timer.due - best->due) < 0 ||
            (timer.due == best->due && timer.order < best->order))
          best = &timer;
      }
      if (best) {
        *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now,
                   Input().cursor};
        if (remove) {
          // The next period counts from now, so missed periods collapse into one message: elapse
          // 10, due 100, taken at 135 gives 145 next, not three more at once.
          best->due = now + best->elapse;
          queue->lastMessage = *out;
        }
        return TRUE;
      }
    }

    if (!wait) return FALSE;
    WaitForWork(guard, *queue, now, std::numeric_limits<LONG>::max(), 50);
  }
}

// The caller holds the lock.
bool PostTo(const std::shared_ptr<ThreadQueue>& queue, const MSG& msg) {
  if (!queue || !queue->alive) return false;
  queue->posted.push_back(QueuedMessage{msg, 0});
  queue->wake.notify_all();
  return true;
}

}  // namespace

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto self = CurrentQueue();
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->queue == self) {
    // The procedure is copied before unlocking, since the window may be destroyed as soon as the
    // lock is free.
    WNDPROC proc = w->proc;
    guard.unlock();
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
  }
  auto target = w->queue;
  if (!target || !target->alive) return 0;
  // Shared by the sender and the target queue, so the record lives until both have let go of it.
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = hwnd;
  sent->message = message;
  sent->wParam = wParam;
  sent->lParam = lParam;
  sent->sender = self;
  target->sent.push_back(sent);
  target->wake.notify_all();
  // While waiting, answer what others send to this thread, so two threads sending to each
  // other do not deadlock.
  while (!sent->done) {
    ProcessSentLocked(guard, *self);
    // Needed because ProcessSentLocked unlocks while it runs procedures: the reply and its wake-up
    // may have come during that time, and waiting now would miss them.
    if (sent->done) break;
    self->wake.wait(guard);
  }
  return sent->result;
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessageW(CurrentQueue()->threadId, message, wParam, lParam);
  Guard guard(Lock());
  MSG msg{hwnd, message, wParam, lParam, GetTickCount(), Input().cursor};
  if (hwnd == HWND_BROADCAST) {
    // Each top-level window gets its own copy through its own thread's queue; the answer is TRUE
    // whatever the single posts return.
    for (HWND top : FindLocked(DesktopLocked(), true)->children) {
      msg.hwnd = top;
      PostTo(FindLocked(top)->queue, msg);
    }
    return TRUE;
  }
  Window* w = FindLocked(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return PostTo(w->queue, msg) ? TRUE : FALSE;
}

// The message has no window, so DispatchMessageW does nothing with it; the thread's own loop must
// act on it.
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  Guard guard(Lock());
  auto queue = QueueOfThreadLocked(threadId);
  if (!queue) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostTo(queue, MSG{nullptr, message, wParam, lParam, GetTickCount(), Input().cursor})
             ? TRUE
             : FALSE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  if (hwnd && hwnd != kThreadOnly && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  Retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE, true);
  // The error answer -1 above is nonzero too, so a loop that tests only for nonzero does not stop
  // on it.
  return msg->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  if (hwnd && hwnd != kThreadOnly && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return Retrieve(msg, hwnd, filterMin, filterMax, removeFlags, false);
}

BOOL WaitMessage() {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  for (;;) {
    // Delivering sent messages does not by itself end the wait; only something to retrieve does.
    ProcessSentLocked(guard, *queue);
    if (!queue->posted.empty() || !queue->input.empty() || queue->quit) return TRUE;
    if (FindPaintWindowLocked(*queue, nullptr)) return TRUE;
    DWORD now = GetTickCount();
    for (const Timer& timer : queue->timers)
      if (TimerDue(now, timer.due)) return TRUE;
    WaitForWork(guard, *queue, now, 1000, 10);
  }
}

void PostQuitMessage(int exitCode) {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  queue->quit = true;
  queue->quitCode = exitCode;
  queue->wake.notify_all();
}

// The time of the last message taken out by Retrieve. Peeks without removal, WM_PAINT and WM_QUIT
// do not update it.
LONG GetMessageTime() {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  return static_cast<LONG>(queue->lastMessage.time);
}

LPARAM GetMessageExtraInfo() {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  return queue->lastExtraInfo;
}

DWORD GetMessagePos() {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  // x is in the low word and y in the high one: (300, 200) gives 0x00C8012C. Read them back as
  // signed 16-bit values, since coordinates can be negative.
  return static_cast<DWORD>(MAKELONG(queue->lastMessage.pt.x, queue->lastMessage.pt.y));
}

BOOL InSendMessage() {
  auto queue = CurrentQueue();
  Guard guard(Lock());
  return queue->sendDepth > 0 ? TRUE : FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only a procedure of a live timer is called: lParam of a posted WM_TIMER is untrusted.
    TIMERPROC proc = nullptr;
    {
      auto queue = CurrentQueue();
      Guard guard(Lock());
      for (const Timer& timer : queue->timers)
        if (timer.hwnd == msg->hwnd && timer.id == msg->wParam &&
            reinterpret_cast<LPARAM>(timer.proc) == msg->lParam)
          proc = timer.proc;
    }
    if (!proc) return 0;
    // Called with the lock released, so the procedure may use timers and queues; it gets the
    // current tick count, not the message's time.
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  WNDPROC proc = nullptr;
  {
    Guard guard(Lock());
    Window* w = FindLocked(msg->hwnd);
    // A window's procedure runs only on the thread that owns the window, so a message carried to
    // another thread is refused.
    if (!w || w->threadId != CurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    proc = w->proc;
  }
  const LRESULT result = proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
  // Passes the handle and not the window looked up above, which the procedure may have destroyed.
  if (msg->message == WM_PAINT) FinishPaintMessage(msg->hwnd);
  return result;
}
