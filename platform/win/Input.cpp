// Key state, cursor, mouse tracking, the caret, and routing of injected input.
#include "platform/win/Input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/Time.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Error.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace winsys {

// Drops each reference the input state holds to a window that is going away, so later lookups
// start from null and not from a stale handle. The caller holds the lock.
void ForgetWindowLocked(HWND hwnd) {
  InputState& in = Input();
  if (in.focus == hwnd) in.focus = nullptr;
  if (in.active == hwnd) in.active = nullptr;
  if (in.capture == hwnd) in.capture = nullptr;
  if (in.lastMouseWindow == hwnd) in.lastMouseWindow = nullptr;
  if (in.lastClickWindow == hwnd) in.lastClickWindow = nullptr;
  if (in.caretOwner == hwnd) in.caretOwner = nullptr;
}

namespace {
// Each key's byte has 0x80 while it is down and 0x01 as its toggle. Caps Lock goes from 0x00 to
// 0x81 when pressed, stays 0x81 while it repeats, falls to 0x01 on release and to 0x80 on the next
// press.
void SetKeyDown(BYTE* keys, UINT vk, bool down) {
  vk &= 0xFF;
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;  // the toggle flips on each press
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= ~0x80;
  }
  // The side-specific modifier keys also move their shared key.
  UINT shared = 0;
  // The call below goes one level deep at most, because the shared codes are not side-specific
  // themselves.
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) shared = VK_SHIFT;
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) shared = VK_CONTROL;
  if (vk == VK_LMENU || vk == VK_RMENU) shared = VK_MENU;
  if (shared) SetKeyDown(keys, shared, down);
}

// Zero also tells the caller that the message is no client-area button message.
UINT ButtonKey(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: return VK_LBUTTON;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return VK_RBUTTON;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return VK_MBUTTON;
    default: return 0;
  }
}
}  // namespace

// The `keys` table moves when a message is taken from the queue, while `asyncKeys` moves when
// input is injected. GetKeyState therefore matches the message being handled even if the user has
// typed ahead. A double click counts as a press.
void OnMessageRetrievedLocked(const MSG& msg) {
  BYTE* keys = Input().keys;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetKeyDown(keys, static_cast<UINT>(msg.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetKeyDown(keys, static_cast<UINT>(msg.wParam), false); break;
    default:
      if (UINT vk = ButtonKey(msg.message))
        SetKeyDown(keys, vk, msg.message != WM_LBUTTONUP && msg.message != WM_RBUTTONUP &&
                                 msg.message != WM_MBUTTONUP);
  }
}

}  // namespace winsys

// ---- key state ----

SHORT GetKeyState(int virtualKey) {
  // The down bit lands in the sign bit, so a held key reads as negative; the toggle stays in bit
  // 0. A byte of 0x81 becomes 0x8001.
  Guard guard(Lock());
  BYTE state = Input().keys[virtualKey & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// Reads the table updated at injection, so it can be ahead of GetKeyState while messages wait in
// the queue. The toggle is not reported.
SHORT GetAsyncKeyState(int virtualKey) {
  Guard guard(Lock());
  return (Input().asyncKeys[virtualKey & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* keys256) {
  if (!keys256) return FALSE;
  Guard guard(Lock());
  std::copy_n(Input().keys, 256, keys256);
  return TRUE;
}

// Replaces only the table that follows retrieved messages; GetAsyncKeyState and the key flags of
// new mouse messages keep reading the other one.
BOOL SetKeyboardState(const BYTE* keys256) {
  if (!keys256) return FALSE;
  Guard guard(Lock());
  std::copy_n(keys256, 256, Input().keys);
  return TRUE;
}

// ---- cursor ----

namespace {
constexpr WORD kStandardCursors[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                                     32644, 32645, 32646, 32648, 32649, 32650, 32651};
// A standard cursor's handle is its id added to a fixed base, with no object behind it: 32512 is
// 0x7F00, so its handle is 0x7F007F00.
HCURSOR StandardCursorHandle(WORD id) {
  return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x7F000000u + id));
}
}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  // Only the standard cursors can be loaded here: a module instance or a textual name fails before
  // any lookup.
  if (instance || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  for (WORD known : kStandardCursors)
    if (known == id) return StandardCursorHandle(id);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

// Undoes StandardCursorHandle: 0x7F007F00 gives 32512 again. A value inside the range still has to
// be a listed id, and 0 means the handle is not a standard cursor.
WORD GetStandardCursorId(HCURSOR cursor) {
  uintptr_t value = reinterpret_cast<uintptr_t>(cursor);
  if (value < 0x7F000000u || value > 0x7F00FFFFu) return 0;
  WORD id = static_cast<WORD>(value - 0x7F000000u);
  for (WORD known : kStandardCursors)
    if (known == id) return id;
  return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    Guard guard(Lock());
    old = Input().cursorShape;
    Input().cursorShape = cursor;
  }
  // The display is told after the lock is released, and only when the shape really changed, so
  // setting the same cursor repeatedly costs it nothing.
  if (old != cursor)
    if (IDisplayBackend* backend = g_displayBackend.Get()) backend->OnCursorChanged(cursor);
  return old;
}

HCURSOR GetCursor() {
  Guard guard(Lock());
  return Input().cursorShape;
}

// The count is not clamped, so each hide needs its own show; the new count is the answer.
int ShowCursor(BOOL show) {
  Guard guard(Lock());
  return show ? ++Input().cursorShowCount : --Input().cursorShowCount;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  Guard guard(Lock());
  *point = Input().cursor;
  return TRUE;
}

// Takes the same path as real pointer movement, so windows get the resulting move and leave
// messages.
BOOL SetCursorPos(int x, int y) {
  InjectMouseMove(POINT{x, y});
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Guard guard(Lock());
  // A query answers through the caller's structure: window and flags are cleared first and stay so
  // when no window is tracked. With several tracked, the last one visited is reported.
  if (track->dwFlags & TME_QUERY) {
    track->hwndTrack = nullptr;
    track->dwFlags = 0;
    for (HWND hwnd : AllWindowsLocked())
      if (FindLocked(hwnd)->trackLeave) {
        track->hwndTrack = hwnd;
        track->dwFlags = TME_LEAVE;
      }
    return TRUE;
  }
  if (track->dwFlags & (TME_HOVER | TME_NONCLIENT)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  Window* w = FindLocked(track->hwndTrack);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Leaving is the one kind of tracking carried out, so a request without TME_LEAVE changes
  // nothing and still succeeds.
  if (!(track->dwFlags & TME_LEAVE)) return TRUE;
  if (track->dwFlags & TME_CANCEL) {
    w->trackLeave = false;
    return TRUE;
  }
  if (Input().lastMouseWindow != w->handle) {
    // The pointer is already elsewhere: the leave is due at once.
    w->trackLeave = false;
    w->queue->posted.push_back(QueuedMessage{
        MSG{w->handle, WM_MOUSELEAVE, 0, 0, GetTickCount(), Input().cursor}, 0});
    w->queue->wake.notify_all();
    return TRUE;
  }
  // The request is good for one leave: LeaveLocked clears it when it posts the message, and the
  // window must ask again after that.
  w->trackLeave = true;
  return TRUE;
}

// ---- the caret ----

namespace {
// A snapshot of the caret taken under the lock, so that the display can be told about it once the
// lock is released.
struct CaretNotice {
  HWND owner = nullptr;
  RECT rect{};
  bool visible = false;
};

CaretNotice CaretNoticeLocked() {
  InputState& in = Input();
  CaretNotice notice;
  notice.owner = in.caretOwner;
  // A caret at (10, 20) of size 2 x 16 gives the rectangle 10, 20, 12, 36.
  notice.rect = RECT{in.caretPos.x, in.caretPos.y, in.caretPos.x + in.caretSize.cx,
                     in.caretPos.y + in.caretSize.cy};
  // Hiding is counted, so the caret shows only when it has an owner and the count is back at 0.
  notice.visible = in.caretOwner && in.caretHidden == 0;
  return notice;
}

// Must be called without the lock held. The old owner is told first that its caret is gone, then
// the new one gets its own. Passing null as the previous owner means the owner did not change; an
// empty notice, as from DestroyCaret, tells only the old owner.
void Announce(const CaretNotice& notice, HWND previousOwner) {
  IDisplayBackend* backend = g_displayBackend.Get();
  if (!backend) return;
  if (previousOwner && previousOwner != notice.owner)
    backend->OnCaretChanged(previousOwner, RECT{}, false);
  if (notice.owner) backend->OnCaretChanged(notice.owner, notice.rect, notice.visible);
}

// The caret belongs to the calling thread when its owner window does.
bool OwnsCaretLocked() {
  Window* w = FindLocked(Input().caretOwner);
  return w && w->threadId == CurrentThreadId();
}
}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  CaretNotice notice;
  HWND previous;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    // A thread can put the caret only in a window of its own, which is also what OwnsCaretLocked
    // later checks.
    if (!w || w->threadId != CurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    InputState& in = Input();
    previous = in.caretOwner;
    in.caretOwner = hwnd;
    in.caretPos = POINT{0, 0};
    // A width or height of zero or less becomes 1, so the caret always has an area.
    in.caretSize = SIZE{width > 0 ? width : 1, height > 0 ? height : 1};
    // A new caret starts hidden once, so it takes one ShowCaret to make it appear.
    in.caretHidden = 1;
    notice = CaretNoticeLocked();
  }
  Announce(notice, previous);
  return TRUE;
}

BOOL DestroyCaret() {
  HWND previous;
  {
    Guard guard(Lock());
    if (!OwnsCaretLocked()) return FALSE;
    // Remembered before it is cleared, because Announce needs to know which window loses the
    // caret.
    previous = Input().caretOwner;
    Input().caretOwner = nullptr;
    Input().caretHidden = 0;
  }
  Announce(CaretNotice{}, previous);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  CaretNotice notice;
  {
    Guard guard(Lock());
    if (!OwnsCaretLocked()) return FALSE;
    Input().caretPos = POINT{x, y};
    notice = CaretNoticeLocked();
  }
  Announce(notice, nullptr);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  Guard guard(Lock());
  if (!OwnsCaretLocked()) return FALSE;
  *point = Input().caretPos;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  CaretNotice notice;
  {
    Guard guard(Lock());
    // A null window stands for whichever window of this thread owns the caret; any other must be
    // the owner itself.
    if (!OwnsCaretLocked() || (hwnd && hwnd != Input().caretOwner)) return FALSE;
    // Hides add up: a new caret hidden twice more stands at 3 and needs three shows. The count
    // stops at 0, so surplus shows are not saved against a later hide.
    if (Input().caretHidden > 0) --Input().caretHidden;
    notice = CaretNoticeLocked();
  }
  Announce(notice, nullptr);
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  CaretNotice notice;
  {
    Guard guard(Lock());
    if (!OwnsCaretLocked() || (hwnd && hwnd != Input().caretOwner)) return FALSE;
    ++Input().caretHidden;
    notice = CaretNoticeLocked();
  }
  Announce(notice, nullptr);
  return TRUE;
}

UINT GetCaretBlinkTime() {
  Guard guard(Lock());
  return Input().caretBlinkTime;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
  Guard guard(Lock());
  Input().caretBlinkTime = milliseconds;
  return TRUE;
}

// ---- injection ----

namespace {

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 9 but not 10.
bool ContainsPoint(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Read from the table updated at injection. InjectMouseButton changes that table before queuing
// its message, so a press already carries its own button's flag and a release no longer does.
WPARAM MouseKeysLocked() {
  const BYTE* keys = Input().asyncKeys;
  WPARAM mk = 0;
  if (keys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

// False when the window's thread no longer takes messages.
bool QueueInputLocked(Window& w, const MSG& msg, WCHAR character = 0, LPARAM extraInfo = 0) {
  if (!w.queue || !w.queue->alive) return false;
  // The character and the extra value travel beside the message because MSG has no field for them;
  // TranslateMessage later looks for the character there.
  w.queue->input.push_back(QueuedMessage{msg, character, extraInfo});
  w.queue->wake.notify_all();
  return true;
}

// Where keyboard input goes: the focus window, else the active window; null when neither.
Window* KeyboardTargetLocked(const InputState& in) {
  Window* target = FindLocked(in.focus);
  return target ? target : FindLocked(in.active);
}

// The message a pointer event becomes for `w`: client messages with client coordinates
// inside the client area or under capture, non-client ones with screen coordinates outside.
void QueueMouseLocked(Window& w, UINT clientMessage, UINT nonClientMessage, POINT screen,
                      WPARAM extra, bool captured) {
  InputState& in = Input();
  // Under capture the pointer may be left of or above the client area, which makes these
  // coordinates negative. Only the low 16 bits are packed: -5 becomes 0xFFFB, which reads as -5
  // again when taken as signed.
  POINT origin = ClientOriginOnScreenLocked(w);
  POINT local{screen.x - origin.x, screen.y - origin.y};
  RECT client{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
  DWORD now = GetTickCount();
  MSG msg{w.handle, clientMessage, MouseKeysLocked() | extra,
          MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)), now, screen};
  if (!captured && !ContainsPoint(client, local)) {
    if (!nonClientMessage) return;
    msg.message = nonClientMessage;
    // The frame's bars are hit-tested from the window's corner, not the client area's. The hit
    // code replaces the key flags in wParam, and anything that is not a bar counts as border.
    POINT windowOrigin = WindowOriginOnScreenLocked(w);
    LRESULT bar = FrameBarHitLocked(w, POINT{screen.x - windowOrigin.x, screen.y - windowOrigin.y});
    msg.wParam = static_cast<WPARAM>(bar != HTNOWHERE ? bar : HTBORDER);
    msg.lParam = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  }
  (void)in;
  QueueInputLocked(w, msg);
}

// A pointer that moved off a tracked window owes it one WM_MOUSELEAVE.
void LeaveLocked(HWND now) {
  InputState& in = Input();
  if (in.lastMouseWindow && in.lastMouseWindow != now) {
    if (Window* old = FindLocked(in.lastMouseWindow); old && old->trackLeave) {
      // Cleared before the message is posted, so one tracking request yields only one leave.
      old->trackLeave = false;
      old->queue->posted.push_back(QueuedMessage{
          MSG{old->handle, WM_MOUSELEAVE, 0, 0, GetTickCount(), in.cursor}, 0});
      old->queue->wake.notify_all();
    }
  }
  // Recorded even when nothing was owed, since TrackMouseEvent compares against it to see whether
  // the pointer is still over the window.
  in.lastMouseWindow = now;
}

Window* PointerTargetLocked(POINT screen, bool& captured) {
  InputState& in = Input();
  captured = false;
  // Capture wins over whatever lies under the pointer. If the capturing window can no longer be
  // found, the ordinary lookup applies.
  if (Window* c = FindLocked(in.capture)) {
    captured = true;
    return c;
  }
  return FindLocked(WindowFromPointLocked(screen));
}

// Gives the character a key makes with the given key table, 0 when it makes none. InjectKey passes
// the state at injection, TranslateMessage the state as of the messages retrieved so far.
WCHAR UsLayoutCharacter(UINT vk, const BYTE* keys) {
  bool shift = keys[VK_SHIFT] & 0x80;
  bool control = keys[VK_CONTROL] & 0x80;
  bool alt = keys[VK_MENU] & 0x80;
  bool caps = keys[VK_CAPITAL] & 0x01;
  // Control alone turns letters into control codes: A gives 1 and Z gives 26. Control together
  // with Alt goes on to the ordinary characters below.
  if (control && !alt) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>(vk - 'A' + 1);
    switch (vk) {
      case VK_BACK: return 0x7F;
      case VK_RETURN: return 0x0A;
      case VK_OEM_4: return 0x1B;
      case VK_OEM_5: return 0x1C;
      case VK_OEM_6: return 0x1D;
      case VK_ESCAPE: return 0x1B;
      case VK_SPACE: return u' ';
      default: return 0;
    }
  }
  // Shift and Caps Lock cancel each other out. Key codes equal the capital letters, so adding 32
  // makes the small one: 65 becomes 97.
  if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>((shift != caps) ? vk : vk + 32);
  // The string is indexed by digit, starting with 0: Shift+2 picks index 2, the @ sign.
  if (vk >= '0' && vk <= '9') return shift ? u")!@#$%^&*("[vk - '0'] : static_cast<WCHAR>(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>(u'0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    case VK_SPACE: return u' ';
    case VK_MULTIPLY: return u'*';
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_DECIMAL: return u'.';
    case VK_DIVIDE: return u'/';
    case VK_OEM_1: return shift ? u':' : u';';
    case VK_OEM_PLUS: return shift ? u'+' : u'=';
    case VK_OEM_COMMA: return shift ? u'<' : u',';
    case VK_OEM_MINUS: return shift ? u'_' : u'-';
    case VK_OEM_PERIOD: return shift ? u'>' : u'.';
    case VK_OEM_2: return shift ? u'?' : u'/';
    case VK_OEM_3: return shift ? u'~' : u'`';
    case VK_OEM_4: return shift ? u'{' : u'[';
    case VK_OEM_5: return shift ? u'|' : u'\\';
    case VK_OEM_6: return shift ? u'}' : u']';
    case VK_OEM_7: return shift ? u'"' : u'\'';
    default: return 0;
  }
}

}  // namespace

void InjectMouseMove(POINT screen) {
  Guard guard(Lock());
  Input().cursor = screen;
  bool captured;
  Window* target = PointerTargetLocked(screen, captured);
  // Comes before the disabled test, so the window the pointer left still gets its leave when the
  // pointer is now over a disabled window or none.
  LeaveLocked(target ? target->handle : nullptr);
  if (!target || (target->style & WS_DISABLED)) return;
  QueueMouseLocked(*target, WM_MOUSEMOVE, WM_NCMOUSEMOVE, screen, 0, captured);
}

void InjectMouseLeave() {
  Guard guard(Lock());
  // A capturing window goes on receiving the pointer outside the program, so no leave is due yet.
  if (Input().capture) return;
  LeaveLocked(nullptr);
}

void InjectMouseButton(MouseButton button, bool down, POINT screen) {
  Guard guard(Lock());
  InputState& in = Input();
  in.cursor = screen;
  UINT vk = button == MouseButton::Left ? VK_LBUTTON
            : button == MouseButton::Right ? VK_RBUTTON
                                           : VK_MBUTTON;
  if (down)
    in.asyncKeys[vk] |= 0x80;
  else
    in.asyncKeys[vk] &= ~0x80;
  bool captured;
  Window* target = PointerTargetLocked(screen, captured);
  LeaveLocked(target ? target->handle : nullptr);
  if (!target || (target->style & WS_DISABLED)) {
    // No message will be queued, so OnMessageRetrievedLocked never sees this change; the table is
    // moved here to keep GetKeyState from falling behind.
    SetKeyDown(in.keys, vk, down);
    return;
  }
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr UINT kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  static constexpr UINT kNcDown[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCMBUTTONDOWN};
  static constexpr UINT kNcUp[] = {WM_NCLBUTTONUP, WM_NCRBUTTONUP, WM_NCMBUTTONUP};
  // The button's value picks the entry in each table above, so the enumeration must keep the order
  // left, right, middle.
  int index = static_cast<int>(button);
  UINT message = down ? kDown[index] : kUp[index];
  if (down) {
    // A double click needs a window class that asks for them and a second press of the same button
    // on the same window, within the time limit and 2 pixels each way. The unsigned subtraction
    // survives the tick counter's wrap: from 0xFFFFFFF6 to 5 is 15 milliseconds.
    DWORD now = GetTickCount();
    bool isDouble = target->cls && (target->cls->style & CS_DBLCLKS) &&
                    in.lastClickWindow == target->handle && in.lastClickMessage == message &&
                    !in.lastClickWasDouble && now - in.lastClickTime <= GetDoubleClickTime() &&
                    std::abs(screen.x - in.lastClickPoint.x) <= 2 &&
                    std::abs(screen.y - in.lastClickPoint.y) <= 2;
    // Keeps the plain press message, not its double-click form, so the next press can be compared
    // with it. Since a double click cannot start another, four quick presses give press, double,
    // press, double.
    in.lastClickWindow = target->handle;
    in.lastClickMessage = message;
    in.lastClickTime = now;
    in.lastClickPoint = screen;
    in.lastClickWasDouble = isDouble;
    if (isDouble) message = kDouble[index];
  }
  QueueMouseLocked(*target, message, down ? kNcDown[index] : kNcUp[index], screen, 0, captured);
}

void InjectMouseWheel(int delta, POINT screen) {
  Guard guard(Lock());
  InputState& in = Input();
  in.cursor = screen;
  // The turn scrolls what the pointer is over, as desktops do now; where that is no window of
  // the program, or one that takes no input, the window with the keyboard focus.
  bool captured = false;
  Window* target = PointerTargetLocked(screen, captured);
  if (!target || (target->style & WS_DISABLED)) target = KeyboardTargetLocked(in);
  if (!target) return;
  // Wheel messages carry screen coordinates even inside the client area. The turn goes in the high
  // word of wParam, so -120 is stored as 0xFF88.
  MSG msg{target->handle, WM_MOUSEWHEEL,
          MAKEWPARAM(static_cast<WORD>(MouseKeysLocked()), static_cast<WORD>(delta)),
          MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), GetTickCount(),
          screen};
  QueueInputLocked(*target, msg);
}

void InjectKey(UINT virtualKey, bool down, WCHAR character, UINT scanCode) {
  Guard guard(Lock());
  InputState& in = Input();
  virtualKey &= 0xFF;
  // Read before the table changes, because it tells an auto-repeat from a first press in bit 30 of
  // lParam.
  bool wasDown = in.asyncKeys[virtualKey] & 0x80;
  SetKeyDown(in.asyncKeys, virtualKey, down);
  Window* target = KeyboardTargetLocked(in);
  if (!target) {
    // Without a target no message will be retrieved to move this table, so it is moved here.
    SetKeyDown(in.keys, virtualKey, down);
    return;
  }
  bool alt = in.asyncKeys[VK_MENU] & 0x80;
  bool control = in.asyncKeys[VK_CONTROL] & 0x80;
  // Alt without Control makes a key a system key; with Control it stays ordinary, apart from F10
  // and Alt itself. Alt is named separately because on its release the table already shows it as
  // up.
  bool system = (alt && !control) || virtualKey == VK_F10 || virtualKey == VK_MENU;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // Repeat count 1 in the low word and the scan code in bits 16 to 23; the flags follow. A first
  // press with Alt held and scan code 0x1E gives 0x201E0001.
  DWORD lParam = 1 | ((scanCode & 0xFF) << 16);
  if (alt) lParam |= 1u << 29;
  if (wasDown) lParam |= 1u << 30;
  if (!down) lParam |= 1u << 31;
  // A character supplied by the caller wins; the built-in layout only fills in when there is none.
  if (down && !character) {
    BYTE keys[256];
    std::copy_n(in.asyncKeys, 256, keys);
    character = UsLayoutCharacter(virtualKey, keys);
  }
  MSG msg{target->handle, message, virtualKey, static_cast<LPARAM>(lParam), GetTickCount(),
          in.cursor};
  QueueInputLocked(*target, msg, down ? character : 0);
}

HWND KeyboardInputWindow() {
  Guard guard(Lock());
  Window* target = KeyboardTargetLocked(Input());
  return target ? target->handle : nullptr;
}

// Queues a ready-made keyboard message without touching `asyncKeys`. A given window that cannot be
// found is not replaced by the focus window. The answer is the window that got the message, null
// when none did.
HWND InjectKeyboardMessage(UINT message, WPARAM wParam, LPARAM lParam, LPARAM extraInfo, HWND to) {
  Guard guard(Lock());
  InputState& in = Input();
  Window* target = to ? FindLocked(to) : KeyboardTargetLocked(in);
  MSG msg{target ? target->handle : nullptr, message, wParam, lParam, GetTickCount(), in.cursor};
  return target && QueueInputLocked(*target, msg, 0, extraInfo) ? target->handle : nullptr;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  // Only key presses make characters. A release is still answered with TRUE, though nothing is
  // queued for it.
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
    return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  }
  WCHAR character = 0;
  auto queue = CurrentQueue();
  Guard guard(Lock());
  // Searches from the newest entry for the same message in every compared field, so that a key
  // pressed repeatedly finds the character of its own press.
  for (auto it = queue->translated.rbegin(); it != queue->translated.rend(); ++it) {
    const MSG& seen = it->msg;
    if (seen.hwnd == msg->hwnd && seen.message == msg->message && seen.wParam == msg->wParam &&
        seen.lParam == msg->lParam && seen.time == msg->time) {
      character = it->character;
      // Used once, then removed. A reverse iterator's base is the element after it, so it is
      // stepped on by one first to erase the entry just matched.
      queue->translated.erase(std::next(it).base());
      break;
    }
  }
  // Covers presses that came without a character, using the key state as of the retrieved messages
  // and not the live one.
  if (!character) character = UsLayoutCharacter(static_cast<UINT>(msg->wParam), Input().keys);
  if (!character) return TRUE;
  Window* w = FindLocked(msg->hwnd);
  if (!w || !w->queue) return TRUE;
  // The character is read next, before anything posted earlier.
  MSG out{msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR,
          static_cast<WPARAM>(character), msg->lParam, msg->time, msg->pt};
  w->queue->posted.push_front(QueuedMessage{out, 0});
  w->queue->wake.notify_all();
  return TRUE;
}
