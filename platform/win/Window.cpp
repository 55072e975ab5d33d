// Window creation and destruction, per-window data, text and relations.
#include "platform/win/Window.h"

#include <algorithm>
#include <cstring>

#include "platform/base/CharClass.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Error.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Thread.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace winsys {

// Creates, destroys, queries and relates windows kept in a shared table guarded by Lock(). Names
// ending in Locked expect that lock to be held already. Messages and caller callbacks run with it
// released, so a handler can call back into these functions and may even destroy the window; code
// that continues after a send therefore looks the handle up again instead of keeping a Window
// pointer. CallProcedure follows the same pattern: it copies the procedure pointer under the lock
// and calls it after the inner scope has ended.
LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace winsys

namespace {

// Sets the last error when the handle is unknown. It does not compare threads; DestroyWindow does
// that itself.
Window* OwnWindowLocked(HWND hwnd) {
  Window* w = FindLocked(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Lists a window before its descendants. DestroyWindow depends on this order: walked forwards it
// gives parents first, walked backwards children first.
void CollectTreeLocked(HWND hwnd, std::vector<HWND>& out) {
  Window* w = FindLocked(hwnd);
  if (!w) return;
  out.push_back(hwnd);
  for (HWND child : w->children) CollectTreeLocked(child, out);
}

// Builds the stored form of a property name. An atom becomes '#' followed by one unit holding its
// number, so atom 65 gives "#A"; a string is folded unit by unit, so lookups ignore the
// differences CharFoldCase removes.
std::u16string PropKey(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
  }
  std::u16string key;
  for (const char16_t* p = name; *p; ++p) key += CharFoldCase(*p);
  return key;
}

// Whether a stored key is the one PropKey makes of `name`, without making it: controls read
// their state through a property at every message.
bool IsPropKey(const std::u16string& key, LPCWSTR name) {
  if (IS_INTRESOURCE(name))
    return key.size() == 2 && key[0] == u'#' && key[1] == static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name));
  // The loop fails once the name outruns the key, and the final test rejects a name that is only a
  // prefix: key "abc" against name "ab" ends with i at 2, not 3.
  size_t i = 0;
  for (const char16_t* p = name; *p; ++p, ++i)
    if (i >= key.size() || key[i] != CharFoldCase(*p)) return false;
  return i == key.size();
}

// Parent notifications climb to the top-level window unless a window on the way opts out.
void NotifyParents(HWND hwnd, UINT event) {
  HWND at = hwnd;
  for (;;) {
    HWND parent = nullptr;
    WPARAM wParam = 0;
    {
      Guard guard(Lock());
      Window* w = FindLocked(at);
      // The climb ends at the first window that is gone, is not a child or carries the opt-out
      // style, before that window's parent is told.
      if (!w || !IsChildStyle(*w) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
      parent = w->parent;
      // The original window is looked up again at each level, because a parent's handler may have
      // destroyed it; its id is then reported as 0. The id and lParam always describe that window,
      // not the ancestor reached so far.
      wParam = MAKEWPARAM(event, static_cast<WORD>(FindLocked(hwnd) ? FindLocked(hwnd)->id : 0));
    }
    SendMessageW(parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(hwnd));
    at = parent;
  }
}

}  // namespace

// Links a complete entry into the table first, then sends the creation messages without the lock:
// WM_GETMINMAXINFO (top-level only), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE. A
// zero answer to WM_NCCREATE or -1 to WM_CREATE destroys the window again. The result is also null
// when a handler destroyed the window on the way.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  auto queue = CurrentQueue();
  HWND hwnd = nullptr;
  bool child = (style & WS_CHILD) != 0;
  CREATESTRUCTW cs{};
  {
    Guard guard(Lock());
    auto cls = FindClassLocked(className, instance);
    if (!cls) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return nullptr;
    }
    HWND desktop = DesktopLocked();
    Window* parentWindow = nullptr;
    HWND owner = nullptr;
    if (child) {
      parentWindow = FindLocked(parent, true);
      if (!parentWindow || parent == HWND_MESSAGE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    } else {
      parentWindow = FindLocked(desktop, true);
      // HWND_MESSAGE for a window that is not a child just means no owner; the window still goes
      // under the desktop.
      if (parent && parent != HWND_MESSAGE) {
        Window* ownerWindow = FindLocked(parent);
        if (!ownerWindow) {
          SetLastError(ERROR_INVALID_WINDOW_HANDLE);
          return nullptr;
        }
        // Owners are top-level windows: given a button as parent, the new window is owned by the
        // top-level window that holds the button.
        owner = TopLevelOfLocked(*ownerWindow)->handle;
      }
    }
    // parentWindow was looked up before this call and is used after it, so adding an entry must
    // leave pointers to existing windows valid.
    Window* w = NewWindowLocked();
    hwnd = w->handle;
    w->cls = cls;
    ++cls->windowCount;
    w->proc = cls->proc;
    // The window starts hidden whatever the caller asked for. ShowWindow runs at the very end,
    // once the creation messages are through; cs.style still shows handlers the full requested
    // style.
    w->style = style & ~WS_VISIBLE;
    if (!child) w->style |= WS_CLIPSIBLINGS;
    w->exStyle = exStyle;
    w->parent = parentWindow->handle;
    w->owner = owner;
    // The menu argument doubles as the child id that GetDlgItem and GetDlgCtrlID read.
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->instance = instance;
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->queue = queue;
    w->threadId = queue->threadId;

    SIZE screen{parentWindow->client.right - parentWindow->client.left,
                parentWindow->client.bottom - parentWindow->client.top};
    // A default x replaces y too, whatever y was given, and a default width likewise replaces the
    // height. On a desktop of 1600 by 1200 a default top-level window is 1200 by 900 at (40, 40).
    if (x == CW_USEDEFAULT) {
      x = child ? 0 : 40;
      y = child ? 0 : 40;
    }
    if (width == CW_USEDEFAULT) {
      width = child ? 0 : screen.cx * 3 / 4;
      height = child ? 0 : screen.cy * 3 / 4;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    w->rect = RECT{x, y, x + width, y + height};
    RECT in = NonClientInsets(w->style, w->exStyle, child);
    // The client area is kept relative to the window's own corner. The max calls make it empty
    // rather than inverted when the frame does not fit: width 10 with insets of 8 on both sides
    // gives left 8 and right max(8, 2) = 8.
    w->client = RECT{in.left, in.top, std::max<LONG>(in.left, width - in.right),
                     std::max<LONG>(in.top, height - in.bottom)};
    // A new top-level window starts above the others; a new child goes below its siblings,
    // so children keep their creation order (the order dialogs tab through).
    if (child)
      parentWindow->children.push_back(hwnd);
    else
      parentWindow->children.insert(parentWindow->children.begin(), hwnd);
    // Inserting at the front may have put an ordinary window above the always-on-top ones, so the
    // order is restored before the lock is let go.
    if (!child) KeepTopmostFirstLocked();
    if (!child) ResizeSurfaceLocked(*w);

    // cs carries the values after defaults and clamping, and for a top-level window the resolved
    // owner rather than the handle passed in. The window name is not stored in the entry here; it
    // reaches the window only through cs.
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = child ? parent : owner;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
  }

  if (!child) {
    MINMAXINFO info{};
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    info.ptMaxSize = POINT{cx, cy};
    info.ptMaxTrackSize = POINT{cx, cy};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  }
  if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  {
    NCCALCSIZE_PARAMS calc{};
    {
      Guard guard(Lock());
      Window* w = FindLocked(hwnd);
      if (!w) return nullptr;
      // The rectangle goes in as the outer window and comes back as the client area in the same
      // coordinates.
      calc.rgrc[0] = w->rect;
    }
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc.rgrc[0]));
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return nullptr;
    // Back to offsets from the window's corner: an outer left of 100 and an answered left of 108
    // store 8. A right or bottom edge answered before its opposite edge is pulled up to it, so the
    // size cannot go negative.
    RECT& r = calc.rgrc[0];
    w->client = RECT{r.left - w->rect.left, r.top - w->rect.top,
                     std::max(r.left, r.right) - w->rect.left,
                     std::max(r.top, r.bottom) - w->rect.top};
  }
  if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    // Set after DestroyWindow, whose handlers and calls could otherwise replace the error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT client{};
  POINT origin{};
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return nullptr;
    // Copied out under the lock, as the two sends below run without it.
    client = w->client;
    origin = POINT{w->rect.left + w->client.left, w->rect.top + w->client.top};
  }
  SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  if (child) NotifyParents(hwnd, WM_CREATE);
  if (!IsWindow(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    // With both style bits set, maximized wins over minimized.
    int command = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                  : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                          : SW_SHOW;
    ShowWindow(hwnd, command);
  }
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL IsWindow(HWND hwnd) {
  Guard guard(Lock());
  return FindLocked(hwnd) ? TRUE : FALSE;
}

// Only the thread that created the window may destroy it. The destroying flag makes a nested call
// for the same window, say from its WM_DESTROY handler, answer FALSE instead of starting over.
// Owned windows go first, then the window is hidden, then its whole tree is taken down.
BOOL DestroyWindow(HWND hwnd) {
  DWORD self = GetCurrentThreadId();
  std::vector<HWND> owned;
  bool child = false;
  {
    Guard guard(Lock());
    Window* w = OwnWindowLocked(hwnd);
    if (!w) return FALSE;
    if (w->threadId != self) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (w->destroying) return FALSE;
    w->destroying = true;
    child = IsChildStyle(*w);
    // The owned windows are copied to a list because each one is destroyed by a recursive call
    // that takes the lock itself.
    for (HWND other : OwnedWindowsLocked(hwnd))
      if (!FindLocked(other)->destroying) owned.push_back(other);
  }
  if (child) NotifyParents(hwnd, WM_DESTROY);
  for (HWND other : owned) DestroyWindow(other);

  // Leave the screen first, so focus and activation move on before the window goes.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Collected only now, since the handlers run so far may have added or destroyed children.
  // Marking every window in the tree makes a handler's own DestroyWindow on one of them answer
  // FALSE, so the order below holds.
  std::vector<HWND> tree;
  {
    Guard guard(Lock());
    CollectTreeLocked(hwnd, tree);
    for (HWND h : tree)
      if (Window* w = FindLocked(h)) w->destroying = true;
  }
  if (GetCapture() && std::find(tree.begin(), tree.end(), GetCapture()) != tree.end())
    ReleaseCapture();
  {
    Guard guard(Lock());
    InputState& in = Input();
    if (in.focus && std::find(tree.begin(), tree.end(), in.focus) != tree.end()) {
      HWND lost = in.focus;
      // Cleared before the message goes out, so a handler asking for the focus does not find the
      // dying window. The lock is dropped for the send.
      in.focus = nullptr;
      guard.unlock();
      SendMessageW(lost, WM_KILLFOCUS, 0, 0);
    }
  }
  // WM_DESTROY reaches the window before its children; WM_NCDESTROY reaches the children
  // first and the window last, after which each handle is dead.
  for (HWND h : tree)
    if (IsWindow(h)) SendMessageW(h, WM_DESTROY, 0, 0);
  bool topLevel = false;
  // For a window 1 with children 2 and 4, where 2 holds 3, the tree is 1, 2, 3, 4 and the entries
  // are erased as 4, 3, 2, 1.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    if (!IsWindow(*it)) continue;
    SendMessageW(*it, WM_NCDESTROY, 0, 0);
    Guard guard(Lock());
    if (Window* w = FindLocked(*it)) {
      // Read before the entry is erased, since the backend is told only after the loop, when the
      // window can no longer be looked up.
      if (*it == hwnd) topLevel = w->parent == DesktopLocked();
      EraseWindowLocked(*it);
    }
  }
  if (topLevel)
    if (IDisplayBackend* backend = g_displayBackend.Get()) backend->OnTopLevelDestroyed(hwnd);
  return TRUE;
}

// Lets a replacement procedure pass a message on to the one SetWindowLongPtrW returned when it was
// installed; a null procedure answers 0.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Indexes from 0 up address the window's extra bytes, negative ones the named fields. A result of
// 0 may be a stored value as well as a failure, and success does not clear the last error.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return 0;
  if (index >= 0) {
    // With 12 extra bytes and an 8-byte LONG_PTR, index 8 has no room for 8 bytes but does for 4,
    // so a LONG is read and widened. memcpy is used because an index need not be aligned.
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
      // Extra bytes are addressed in 32-bit steps too.
      if (static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
        LONG value = 0;
        std::memcpy(&value, w->extra.data() + index, sizeof value);
        return value;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    LONG_PTR value = 0;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(IsChildStyle(*w) ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Going through LONG extends the sign, so a style with its top bit set comes back negative.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

namespace {
// Handlers of WM_STYLECHANGING and WM_STYLECHANGED receive its address in lParam, so the order of
// the two fields is part of the message format.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};
}  // namespace

// Style changes take a path of their own because they send messages, one before the store and one
// after; the other indexes are swapped under a single lock. Either way the previous value is
// returned.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    STYLESTRUCT change{};
    {
      Guard guard(Lock());
      Window* w = OwnWindowLocked(hwnd);
      if (!w) return 0;
      change.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
      change.styleNew = static_cast<DWORD>(value);
    }
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    {
      // styleNew is read back from the structure, so a WM_STYLECHANGING handler can alter the
      // style that gets stored. The window is looked up again because the handler may have
      // destroyed it.
      Guard guard(Lock());
      Window* w = OwnWindowLocked(hwnd);
      if (!w) return 0;
      (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
    }
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
  }
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  if (index >= 0) {
    size_t size = sizeof(LONG_PTR);
    // Falls back to a 4-byte write near the end of the extra bytes, as the read does; only the low
    // 32 bits of the value are then kept.
    if (static_cast<size_t>(index) + size > w->extra.size()) size = sizeof(LONG);
    if (static_cast<size_t>(index) + size > w->extra.size()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (size == sizeof(LONG)) {
      LONG small = 0, next = static_cast<LONG>(value);
      std::memcpy(&small, w->extra.data() + index, size);
      std::memcpy(w->extra.data() + index, &next, size);
      return small;
    }
    std::memcpy(&old, w->extra.data() + index, size);
    std::memcpy(w->extra.data() + index, &value, size);
    return old;
  }
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT: {
      if (IsChildStyle(*w)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->owner);
      // The owner is raised to its top-level window, as at creation, and an unknown or null handle
      // clears it. A window that would own itself, for instance when given one of its own
      // children, gets no owner; otherwise the owner walk in GetAncestor would not end.
      Window* owner = FindLocked(reinterpret_cast<HWND>(value));
      w->owner = owner ? TopLevelOfLocked(*owner)->handle : nullptr;
      if (w->owner == hwnd) w->owner = nullptr;
      return old;
    }
    case GWLP_ID:
      old = w->id;
      w->id = value;
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

// Replaces the value under an equal key or adds a new pair. Storing null is allowed, but GetPropW
// then answers the same as for a missing property.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
  if (!name) return FALSE;
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return FALSE;
  std::u16string key = PropKey(name);
  for (auto& [k, v] : w->props)
    if (k == key) {
      v = data;
      return TRUE;
    }
  w->props.emplace_back(std::move(key), data);
  return TRUE;
}

// Uses FindLocked, so an unknown window just yields null and leaves the last error alone.
HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  if (!name) return nullptr;
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) return nullptr;
  for (auto& [k, v] : w->props)
    if (IsPropKey(k, name)) return v;
  return nullptr;
}

// Hands the stored value back to the caller; nothing it may refer to is released here.
HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  if (!name) return nullptr;
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) return nullptr;
  for (size_t i = 0; i < w->props.size(); ++i)
    if (IsPropKey(w->props[i].first, name)) {
      HANDLE data = w->props[i].second;
      w->props.erase(w->props.begin() + static_cast<std::ptrdiff_t>(i));
      return data;
    }
  return nullptr;
}

// The text is not written to the entry here: WM_SETTEXT carries it, so the window's procedure
// decides what to do with it. Null is sent as an empty string.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) ? TRUE
                                                                                          : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Makes the buffer a valid empty string for the failure paths below.
  buffer[0] = 0;
  {
    Guard guard(Lock());
    Window* w = OwnWindowLocked(hwnd);
    if (!w) return 0;
    // Another thread's window answers from its stored text rather than blocking on it.
    if (w->threadId != CurrentThreadId()) {
      // One unit is reserved for the terminator: "window" with maxCount 5 copies "wind" and
      // answers 4.
      int count = std::min<int>(static_cast<int>(w->text.size()), maxCount - 1);
      std::copy_n(w->text.data(), count, buffer);
      buffer[count] = 0;
      return count;
    }
  }
  LRESULT count = SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                               reinterpret_cast<LPARAM>(buffer));
  // The count comes from a window procedure and is not taken as given: an answer of 99 with
  // maxCount 5 is reported as 4.
  return static_cast<int>(std::clamp<LRESULT>(count, 0, maxCount - 1));
}

// Another thread's window is measured from its stored text; the caller's own is asked by message,
// so its procedure may answer differently.
int GetWindowTextLengthW(HWND hwnd) {
  {
    Guard guard(Lock());
    Window* w = OwnWindowLocked(hwnd);
    if (!w) return 0;
    if (w->threadId != CurrentThreadId()) return static_cast<int>(w->text.size());
  }
  return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- relations ----

HWND GetDesktopWindow() {
  Guard guard(Lock());
  return DesktopLocked();
}

// A child answers its parent and a popup its owner. Any other window answers null, even when it
// has an owner.
HWND GetParent(HWND hwnd) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return nullptr;
  if (IsChildStyle(*w)) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return TopLevelOfLocked(*w)->handle;
    case GA_ROOTOWNER: {
      // Climbs from owner to owner until the link is null or names a window that is gone. Stored
      // owners are already top-level, so parents need no further climbing.
      Window* at = TopLevelOfLocked(*w);
      while (Window* owner = FindLocked(at->owner)) at = owner;
      return at->handle;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_ENABLEDPOPUP) return nullptr;
  // The parent of a top-level window is the desktop, looked up with the same flag as elsewhere.
  Window* parent = FindLocked(w->parent, true);
  if (!parent) return nullptr;
  // Siblings are stored topmost first, so the next window is the one below and the previous one
  // the one above.
  auto& siblings = parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  Guard guard(Lock());
  Window* w = hwnd ? FindLocked(hwnd) : FindLocked(DesktopLocked(), true);
  if (!w || w->children.empty()) return nullptr;
  return w->children.front();
}

// Follows parent links only and stops at the first window that is not a child, so an owned popup
// does not count as a child of its owner, nor a window as a child of itself.
BOOL IsChild(HWND parent, HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  while (w && IsChildStyle(*w)) {
    if (w->parent == parent) return TRUE;
    w = FindLocked(w->parent);
  }
  return FALSE;
}

// Looks at direct children only. With duplicate ids the one highest in z-order is found.
HWND GetDlgItem(HWND dialog, int id) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(dialog);
  if (!w) return nullptr;
  for (HWND child : w->children) {
    Window* c = FindLocked(child);
    if (c && static_cast<int>(c->id) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w || !IsChildStyle(*w)) return 0;
  return static_cast<int>(w->id);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  Guard guard(Lock());
  Window* w = OwnWindowLocked(hwnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return w->threadId;
}

namespace {
// Runs on a snapshot without the lock, so the callback may create or destroy windows. Those
// destroyed meanwhile are skipped and new ones are not visited.
BOOL EnumList(const std::vector<HWND>& list, WNDENUMPROC callback, LPARAM lParam) {
  for (HWND hwnd : list) {
    if (!IsWindow(hwnd)) continue;
    if (!callback(hwnd, lParam)) return FALSE;
  }
  return TRUE;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> list;
  {
    Guard guard(Lock());
    Window* w = parent ? FindLocked(parent) : FindLocked(DesktopLocked(), true);
    if (!w) return FALSE;
    // Starting from the children leaves the parent itself out of the list.
    for (HWND child : w->children) CollectTreeLocked(child, list);
  }
  // The result is dropped: a callback that stops early still gives TRUE, unlike in
  // EnumThreadWindows.
  EnumList(list, callback, lParam);
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> list;
  {
    Guard guard(Lock());
    // Relies on the desktop's child list holding live windows only, which erasing has to keep
    // true.
    for (HWND top : FindLocked(DesktopLocked(), true)->children)
      if (FindLocked(top)->threadId == threadId) list.push_back(top);
  }
  return EnumList(list, callback, lParam);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (!callback) return FALSE;
  std::vector<HWND> list;
  {
    Guard guard(Lock());
    list = FindLocked(DesktopLocked(), true)->children;
  }
  EnumList(list, callback, lParam);
  return TRUE;
}
