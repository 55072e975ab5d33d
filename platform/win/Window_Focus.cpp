// Keyboard focus, activation of top-level windows, and mouse capture.
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace {
// Climbs from `hwnd` through its parents, and `root` itself counts as inside. The climb ends at
// the first window without child style, so a window that is merely owned by `root` is not inside
// it. A null or stale handle gives false.
bool InsideLocked(HWND hwnd, HWND root) {
  Window* w = FindLocked(hwnd);
  while (w) {
    if (w->handle == root) return true;
    if (!IsChildStyle(*w)) return false;
    w = FindLocked(w->parent);
  }
  return false;
}
}  // namespace

HWND SetFocus(HWND hwnd) {
  HWND old = nullptr;
  HWND top = nullptr;
  {
    Guard guard(Lock());
    InputState& in = Input();
    old = in.focus;
    if (hwnd) {
      Window* w = FindLocked(hwnd);
      // A refusal returns null and changes nothing: the window must be live, enabled, not being
      // destroyed and owned by the calling thread.
      if (!w || w->threadId != CurrentThreadId() || (w->style & WS_DISABLED) || w->destroying)
        return nullptr;
      if (hwnd == old) return old;
      top = TopLevelOfLocked(*w)->handle;
      if (in.active == top) top = nullptr;
    } else if (!old) {
      return nullptr;
    }
  }
  // Activation comes before the focus change and runs procedures, which may set the focus
  // themselves. So the old focus is read again, and if it is already `hwnd` there is nothing left
  // to send.
  if (top) {
    SetActiveWindow(top);
    Guard guard(Lock());
    old = Input().focus;
    if (old == hwnd) return old;
  }
  {
    Guard guard(Lock());
    if (hwnd && !FindLocked(hwnd)) return nullptr;
    Input().focus = hwnd;
  }
  // The new focus is stored before either message goes out, so a handler that calls GetFocus sees
  // the new state. The WM_KILLFOCUS handler may move the focus again, hence the second check
  // before WM_SETFOCUS.
  if (old && IsWindow(old))
    SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && GetFocus() == hwnd)
    SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  Guard guard(Lock());
  Window* w = FindLocked(Input().focus);
  return w && w->threadId == CurrentThreadId() ? w->handle : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old;
  bool oldMinimized = false;
  {
    Guard guard(Lock());
    InputState& in = Input();
    if (hwnd) {
      Window* w = FindLocked(hwnd);
      if (!w || w->threadId != CurrentThreadId()) return nullptr;
      hwnd = TopLevelOfLocked(*w)->handle;
    }
    old = in.active;
    if (old == hwnd) return old;
    if (Window* o = FindLocked(old)) oldMinimized = o->minimized;
    // Stored before any message is sent: a nested call for the same window then finds it active
    // and returns at once, instead of activating it for ever.
    in.active = hwnd;
  }
  if (hwnd) BringWindowToTop(hwnd);
  if (old && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, oldMinimized ? 1 : 0),
                 reinterpret_cast<LPARAM>(hwnd));
  }
  if (hwnd && IsWindow(hwnd)) {
    SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
  }
  // The focus never stays in a window that is no longer active.
  bool clear = false;
  {
    Guard guard(Lock());
    HWND focus = Input().focus;
    // A WM_ACTIVATE handler may already have put the focus into the new window; then it no longer
    // lies inside `old` and is left alone.
    clear = focus && old && InsideLocked(focus, old) && !(hwnd && InsideLocked(focus, hwnd));
  }
  if (clear) SetFocus(nullptr);
  return old;
}

HWND GetActiveWindow() {
  Guard guard(Lock());
  Window* w = FindLocked(Input().active);
  return w && w->threadId == CurrentThreadId() ? w->handle : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SetActiveWindow(GetAncestor(hwnd, GA_ROOT));
  return TRUE;
}

// Unlike GetActiveWindow, this answers whichever thread owns the active window.
HWND GetForegroundWindow() {
  Guard guard(Lock());
  return FindLocked(Input().active) ? Input().active : nullptr;
}

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w || w->threadId != CurrentThreadId()) return nullptr;
    old = Input().capture;
    Input().capture = hwnd;
  }
  if (old && old != hwnd && IsWindow(old))
    SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    Guard guard(Lock());
    old = Input().capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no capture
    // and sends nothing more.
    Input().capture = nullptr;
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  Guard guard(Lock());
  Window* w = FindLocked(Input().capture);
  return w && w->threadId == CurrentThreadId() ? w->handle : nullptr;
}
