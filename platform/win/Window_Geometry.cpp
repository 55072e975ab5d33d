// Window rectangles, coordinates, z-order, showing and hiding, enabling, hit testing.
#include <algorithm>

#include "platform/win/Controls.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/Error.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace {

// Right and bottom edges are outside: a rectangle {0, 0, 10, 10} holds (9, 9) but not (10, 9).
// Neighbours that share an edge therefore never both claim a point, and an empty rectangle holds
// none.
bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// True when the focus is `root` or a child at any depth. The climb stops at a window without child
// style, so focus in an owned dialog does not count as being inside its owner.
bool FocusInsideLocked(HWND root) {
  Window* w = FindLocked(Input().focus);
  while (w) {
    if (w->handle == root) return true;
    if (!IsChildStyle(*w)) return false;
    w = FindLocked(w->parent);
  }
  return false;
}

// The top-level window to activate when `leaving` stops being active: its owner when that
// can take it, else the topmost other visible enabled window of the same thread.
HWND NextActiveLocked(HWND leaving) {
  Window* w = FindLocked(leaving);
  if (!w) return nullptr;
  Window* owner = FindLocked(w->owner);
  if (owner && IsVisibleLocked(*owner) && !(owner->style & WS_DISABLED)) return owner->handle;
  // The desktop's children are kept topmost first, so the first match is the highest one. The
  // thread must match because SetActiveWindow refuses a window of another thread.
  for (HWND top : FindLocked(DesktopLocked(), true)->children) {
    Window* t = FindLocked(top);
    if (t && top != leaving && t->threadId == w->threadId && IsVisibleLocked(*t) &&
        !(t->style & WS_DISABLED) && !t->destroying && !(t->exStyle & WS_EX_NOACTIVATE))
      return top;
  }
  return nullptr;
}

// A group box only frames the controls inside it: the mouse passes through it to them, or to
// the dialog where none lies, as the system's group box answers its hit test.
bool IsHitTransparentLocked(const Window& w) {
  // The low four style bits hold the button type in the Button class alone; other classes use the
  // same bits for other things, so the class name has to be checked as well.
  return w.cls && (w.style & 0xF) == BS_GROUPBOX && SameClassName(w.cls->name, u"Button");
}

// Goes down one level per call. Children are tried topmost first, and the first one that takes the
// point decides; siblings below it are not looked at. The answer is `w` itself when no child takes
// the point.
HWND DeepestChildAtLocked(Window& w, POINT screen) {
  POINT origin = ClientOriginOnScreenLocked(w);
  RECT clientOnScreen{origin.x, origin.y, origin.x + (w.client.right - w.client.left),
                      origin.y + (w.client.bottom - w.client.top)};
  // A point on the frame belongs to the window itself. Children are not tested there, since they
  // show only within the client area.
  if (!Contains(clientOnScreen, screen)) return w.handle;
  // Child rectangles are kept in the parent's client coordinates. With the client origin at (100,
  // 50), the screen point (130, 70) is compared as (30, 20), while the recursion passes the screen
  // point on unchanged.
  POINT local{screen.x - origin.x, screen.y - origin.y};
  for (HWND child : w.children) {
    Window* c = FindLocked(child);
    if (!c || !(c->style & WS_VISIBLE) || !Contains(c->rect, local) || IsHitTransparentLocked(*c)) continue;
    if (c->style & WS_DISABLED) return w.handle;
    return DeepestChildAtLocked(*c, screen);
  }
  return w.handle;
}

}  // namespace

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  Guard guard(Lock());
  Window* w = FindLocked(hwnd, true);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // `rect` is relative to the parent, so for a child it gives the size here but not the screen
  // position, which comes from the origin. The desktop is accepted too.
  POINT origin = WindowOriginOnScreenLocked(*w);
  *rect = RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
               origin.y + (w->rect.bottom - w->rect.top)};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  Guard guard(Lock());
  // The stored client rectangle is in window coordinates, while callers get one that starts at
  // zero: {4, 27, 204, 127} is returned as {0, 0, 200, 100}.
  Window* w = FindLocked(hwnd, true);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

namespace {

// Moves the point by the window's client origin on the screen, `direction` times (1: client
// to screen, -1: screen to client).
BOOL MoveByClientOrigin(HWND hwnd, LPPOINT point, int direction) {
  if (!point) return FALSE;
  Guard guard(Lock());
  Window* w = FindLocked(hwnd, true);
  if (!w) return FALSE;
  POINT origin = ClientOriginOnScreenLocked(*w);
  point->x += direction * origin.x;
  point->y += direction * origin.y;
  return TRUE;
}

}  // namespace

BOOL ClientToScreen(HWND hwnd, LPPOINT point) { return MoveByClientOrigin(hwnd, point, 1); }

BOOL ScreenToClient(HWND hwnd, LPPOINT point) { return MoveByClientOrigin(hwnd, point, -1); }

// A null window stands for the screen, whose origin is (0, 0). Both windows are resolved before a
// point is touched, so a stale handle returns 0 with the points unchanged.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  Guard guard(Lock());
  POINT a{0, 0}, b{0, 0};
  if (from) {
    Window* w = FindLocked(from, true);
    if (!w) return 0;
    a = ClientOriginOnScreenLocked(*w);
  }
  if (to) {
    Window* w = FindLocked(to, true);
    if (!w) return 0;
    b = ClientOriginOnScreenLocked(*w);
  }
  // One offset serves all points. From a client origin of (100, 50) to one of (30, 20) it is (70,
  // 30), so (5, 5) becomes (75, 35). The result packs the low 16 bits of each part, and it is also
  // 0 when the two origins coincide.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Works in steps: reduce the request to real changes, let the window edit it, compute the client
// area, store everything under the lock, then tell the backend and the window, and last move focus
// and activation. Procedures run between the steps without the lock and may destroy the window, so
// each locked step looks the handle up again rather than keeping a pointer.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(cx, 0), std::max(cy, 0), flags};
  bool wasVisible = false;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Report only what really changes.
    if (!(flags & SWP_NOMOVE) && x == w->rect.left && y == w->rect.top) pos.flags |= SWP_NOMOVE;
    if (!(flags & SWP_NOSIZE) && pos.cx == w->rect.right - w->rect.left &&
        pos.cy == w->rect.bottom - w->rect.top)
      pos.flags |= SWP_NOSIZE;
    // Callers such as BringWindowToTop pass zeros for what they do not change. The current values
    // replace them, because the window reads this structure and the new rectangle is later built
    // from all four numbers even when just one of move and size applies.
    if (pos.flags & SWP_NOMOVE) {
      pos.x = w->rect.left;
      pos.y = w->rect.top;
    }
    if (pos.flags & SWP_NOSIZE) {
      pos.cx = w->rect.right - w->rect.left;
      pos.cy = w->rect.bottom - w->rect.top;
    }
    wasVisible = IsVisibleLocked(*w);
    // From here on these two flags mean a real change of visibility. Repainting, the backend call,
    // activation and the loss of focus all depend on them, so a request that changes nothing must
    // not keep its flag.
    if ((pos.flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) pos.flags &= ~SWP_SHOWWINDOW;
    if ((pos.flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) pos.flags &= ~SWP_HIDEWINDOW;
  }
  if (!(pos.flags & SWP_NOSENDCHANGING))
    SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));

  // Read after WM_WINDOWPOSCHANGING, whose handler gets a pointer to `pos` and may have changed
  // both the numbers and the flags.
  bool sized = !(pos.flags & SWP_NOSIZE);
  bool moved = !(pos.flags & SWP_NOMOVE);
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    RECT proposed;
    {
      Guard guard(Lock());
      Window* w = FindLocked(hwnd);
      if (!w) return FALSE;
      proposed = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    }
    // The message takes the window rectangle and leaves the client rectangle in its place, in the
    // same coordinates. Subtracting the window's corner makes it relative to the window: {10, 10,
    // 210, 110} answered with {14, 37, 206, 106} is stored as {4, 27, 196, 96}. When the frame is
    // larger than the window, std::max yields an empty client area instead of an inverted one.
    RECT calc = proposed;
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc));
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    w->client = RECT{calc.left - proposed.left, calc.top - proposed.top,
                     std::max(calc.left, calc.right) - proposed.left,
                     std::max(calc.top, calc.bottom) - proposed.top};
    // What is pending stays inside the client area: a part left outside a smaller window
    // could never be validated, and the window would be asked to paint for ever while its
    // children never got their turn.
    if (!w->update.IsEmpty()) w->update.Intersect(RECT{0, 0, w->client.right - w->client.left,
                                                       w->client.bottom - w->client.top});
  }

  bool topLevel = false;
  bool activate = false, deactivate = false, loseFocus = false;
  HWND focusTo = nullptr;
  RECT screenRect{};
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    topLevel = w->parent == DesktopLocked();
    bool changesArea = sized || moved || (pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    bool redraw = !(pos.flags & SWP_NOREDRAW);
    // Must come before `rect` and the style change: it invalidates the area the window covers now,
    // which the parent and siblings have to repaint once the window has left it.
    if (changesArea && wasVisible && redraw && !topLevel) InvalidateParentAreaLocked(*w);
    if (moved || sized) w->rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    if (!(pos.flags & SWP_NOZORDER)) {
      Window* parent = FindLocked(w->parent, true);
      auto& siblings = parent->children;
      const auto placeOf = [&] { return std::find(siblings.begin(), siblings.end(), hwnd) - siblings.begin(); };
      const auto wasAt = placeOf();
      const DWORD wasExStyle = w->exStyle;
      // Taken out before the new place is sought, so that the place found is right for the list it
      // goes into. Moving A behind B in A, B, C first gives B, C and then B, A, C. An
      // `insertAfter` that is not a sibling puts the window on top.
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
      if (insertAfter == HWND_BOTTOM) {
        siblings.push_back(hwnd);
      } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
                 insertAfter == HWND_NOTOPMOST) {
        siblings.insert(siblings.begin(), hwnd);
      } else {
        auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(at == siblings.end() ? siblings.begin() : at + 1, hwnd);
      }
      // The insertion above treats these two like HWND_TOP; what sets them apart is the style bit,
      // which KeepTopmostFirstLocked orders by. A changed bit therefore calls for reordering even
      // if the window's place stayed the same.
      if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
      // Raising the window already on top (each activation does) leaves the order as it was.
      if (topLevel && (placeOf() != wasAt || w->exStyle != wasExStyle)) KeepTopmostFirstLocked();
    }
    if (topLevel && sized) ResizeSurfaceLocked(*w);
    if (pos.flags & SWP_FRAMECHANGED) w->frameNeeded = true;
    bool nowVisible = IsVisibleLocked(*w);
    if (nowVisible && redraw && (changesArea || (pos.flags & SWP_FRAMECHANGED))) {
      // Moving a top-level window moves its surface with it: nothing to repaint.
      if (!(topLevel && !sized && !(pos.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED))))
        InvalidateLocked(*w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (pos.flags & SWP_HIDEWINDOW) {
      if (FocusInsideLocked(hwnd)) {
        loseFocus = true;
        // A hidden child hands the focus to its parent; a hidden top-level window leaves none. The
        // call itself waits until the lock is released, because SetFocus takes the lock and sends
        // messages.
        focusTo = IsChildStyle(*w) ? w->parent : nullptr;
      }
      if (topLevel && Input().active == hwnd) deactivate = true;
    }
    if ((pos.flags & SWP_SHOWWINDOW) && topLevel && !(pos.flags & SWP_NOACTIVATE) &&
        !(w->exStyle & WS_EX_NOACTIVATE))
      activate = true;
    // Copied out under the lock, since the backend is called without it and must not read the
    // window's fields.
    POINT origin = WindowOriginOnScreenLocked(*w);
    screenRect = RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
                      origin.y + (w->rect.bottom - w->rect.top)};
  }
  if (IDisplayBackend* backend = g_displayBackend.Get(); backend && topLevel) {
    if (moved || sized) backend->OnTopLevelMoved(hwnd, screenRect);
    if (pos.flags & SWP_SHOWWINDOW) backend->OnTopLevelShown(hwnd, true);
    if (pos.flags & SWP_HIDEWINDOW) backend->OnTopLevelShown(hwnd, false);
  }
  // Sent once the new state is stored, so a handler that asks for the window's rectangle or
  // visibility gets the new answer.
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (loseFocus) SetFocus(focusTo);
  if (deactivate) {
    HWND next;
    {
      Guard guard(Lock());
      // The search needs the lock and the activation must not have it, so the handle is carried
      // across. With no candidate, no window is active afterwards.
      next = NextActiveLocked(hwnd);
    }
    if (next)
      SetActiveWindow(next);
    else
      SetActiveWindow(nullptr);
  }
  if (activate) SetActiveWindow(hwnd);
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Turns a wanted client rectangle into the window rectangle around it by pushing each edge
// outwards. With insets of 4, 27, 4 and 4 and a menu of 20, {0, 0, 200, 100} becomes {-4, -47,
// 204, 104}. A child has no menu bar, so `menu` is ignored for it. GetSystemMetrics takes the
// lock, so this must not be called with the lock held.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  bool child = (style & WS_CHILD) != 0;
  RECT in = NonClientInsets(style, exStyle, child);
  rect->left -= in.left;
  rect->top -= in.top + (menu && !child ? GetSystemMetrics(SM_CYMENU) : 0);
  rect->right += in.right;
  rect->bottom += in.bottom;
  return TRUE;
}

namespace winsys {

HWND WindowFromPointLocked(POINT screen) {
  for (HWND top : FindLocked(DesktopLocked(), true)->children) {
    Window* t = FindLocked(top);
    // A minimised window keeps its visible style and its old rectangle, so without the last test
    // it would still catch the mouse where it used to be.
    if (!t || !(t->style & WS_VISIBLE) || t->minimized) continue;
    // The mouse passes through a window that says so (a tip over what it explains) to the one
    // below: the hit test cannot ask a window under the lock, so the style says it.
    if (t->exStyle & WS_EX_TRANSPARENT) continue;
    if (!Contains(t->rect, screen)) continue;
    // There is no parent to stand for a disabled top-level window, so it is reported itself and
    // its children are not searched.
    if (t->style & WS_DISABLED) return top;
    return DeepestChildAtLocked(*t, screen);
  }
  return nullptr;
}

}  // namespace winsys

HWND WindowFromPoint(POINT screen) {
  Guard guard(Lock());
  return WindowFromPointLocked(screen);
}

// Looks at direct children only, with `point` in the parent's client coordinates. Outside the
// client area the answer is null; inside it, where no child qualifies, it is the parent. Without
// flags, hidden and disabled children count too, unlike in WindowFromPoint.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  Guard guard(Lock());
  Window* w = FindLocked(parent, true);
  if (!w) return nullptr;
  RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  if (!Contains(client, point)) return nullptr;
  for (HWND child : w->children) {
    Window* c = FindLocked(child);
    if (!c || !Contains(c->rect, point)) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    return child;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

namespace {

// The desktop shows a top-level window minimised, maximised or restored as the program asked.
void TellDesktopState(HWND hwnd, WPARAM state) {
  if (IDisplayBackend* backend = g_displayBackend.Get()) backend->OnTopLevelStateChanged(hwnd, state);
}

}  // namespace

// The result tells whether the window was visible before, not whether the call succeeded. The
// earlier state is read up front because the messages and SetWindowPos calls below change it.
BOOL ShowWindow(HWND hwnd, int command) {
  bool wasVisible, wasMinimized, wasMaximized, topLevel;
  RECT parentClient{};
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasVisible = (w->style & WS_VISIBLE) != 0;
    wasMinimized = w->minimized;
    wasMaximized = w->maximized;
    topLevel = !IsChildStyle(*w);
    Window* parent = FindLocked(w->parent, true);
    // The area a maximised window fills: its parent's client area, which for a top-level window is
    // the desktop's.
    parentClient = RECT{0, 0, parent->client.right - parent->client.left,
                        parent->client.bottom - parent->client.top};
  }
  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    SendMessageW(hwnd, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  bool activates = command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE ||
                   command == SW_SHOWMAXIMIZED || command == SW_SHOWDEFAULT ||
                   command == SW_SHOWMINIMIZED;
  if (!wasVisible) SendMessageW(hwnd, WM_SHOWWINDOW, TRUE, 0);
  UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | (activates ? 0 : SWP_NOACTIVATE);
  switch (command) {
    case SW_SHOWMAXIMIZED: {
      {
        Guard guard(Lock());
        Window* w = FindLocked(hwnd);
        if (!w) return FALSE;
        // Saved on the first maximise alone. A second one would store the maximised rectangle, and
        // restoring could not bring back the old size.
        if (!w->maximized) w->restoreRect = w->rect;
        w->maximized = true;
        w->minimized = false;
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      }
      SetWindowPos(hwnd, nullptr, parentClient.left, parentClient.top,
                   parentClient.right - parentClient.left, parentClient.bottom - parentClient.top,
                   flags | SWP_FRAMECHANGED);
      if (topLevel) TellDesktopState(hwnd, SIZE_MAXIMIZED);
      break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      {
        Guard guard(Lock());
        Window* w = FindLocked(hwnd);
        if (!w) return FALSE;
        w->minimized = true;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      }
      // Minimising leaves the rectangle as it was, so SetWindowPos sees no change of size, and the
      // window learns of its new state from the WM_SIZE sent here.
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      SendMessageW(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
      if (topLevel) TellDesktopState(hwnd, SIZE_MINIMIZED);
      if (topLevel && GetActiveWindow() == hwnd) SetActiveWindow(nullptr);
      break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT: {
      RECT restore{};
      bool fromMaximized = false;
      {
        Guard guard(Lock());
        Window* w = FindLocked(hwnd);
        if (!w) return FALSE;
        fromMaximized = w->maximized;
        restore = w->restoreRect;
        w->maximized = false;
        w->minimized = false;
        w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
      }
      // `restoreRect` is filled when the window is maximised. One that never was has an empty
      // rectangle there, and applying it would shrink the window to nothing, so it just keeps its
      // place and size.
      if (fromMaximized)
        SetWindowPos(hwnd, nullptr, restore.left, restore.top, restore.right - restore.left,
                     restore.bottom - restore.top, flags | SWP_FRAMECHANGED);
      else
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      // Coming back from minimised may change no size at all, so WM_SIZE is sent by hand. The
      // client rectangle starts at zero, so its right and bottom are the width and height. The
      // whole client area is then marked for repainting.
      if (wasMinimized) {
        RECT client{};
        GetClientRect(hwnd, &client);
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      if (topLevel && (wasMinimized || wasMaximized)) TellDesktopState(hwnd, SIZE_RESTORED);
      break;
    }
    default:
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
      break;
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  return w && IsVisibleLocked(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  return w && w->maximized ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  bool loseFocus = false;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = (w->style & WS_DISABLED) != 0;
    // True when nothing would change: a disabled window asked to be disabled compares true with
    // true, an enabled one asked to be enabled false with false. No message is sent then. Either
    // way the result is whether the window was disabled before.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
      // Focus in a child counts too, because a disabled window also shuts off the controls inside
      // it. Focus and capture are given up before WM_ENABLE is sent, once the lock is free.
      loseFocus = FocusInsideLocked(hwnd);
    }
  }
  if (loseFocus) SetFocus(nullptr);
  if (!enable && GetCapture() == hwnd) ReleaseCapture();
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// A null `newParent` means the desktop. The window's rectangle and style are not touched, so the
// same numbers now count from the new parent's client area. Returns the previous parent, or null
// on failure.
HWND SetParent(HWND child, HWND newParent) {
  HWND old = nullptr;
  {
    Guard guard(Lock());
    Window* w = FindLocked(child);
    Window* target = newParent ? FindLocked(newParent) : FindLocked(DesktopLocked(), true);
    if (!w || !target) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A window cannot become its own descendant.
    for (Window* at = target; at; at = FindLocked(at->parent))
      if (at == w) {
        // The climb starts at the target, so making a window its own parent is refused as well. It
        // ends below the desktop, which FindLocked does not return here.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    old = w->parent;
    // Done while the window is still linked to its old parent, which has to repaint the area being
    // left.
    if (IsVisibleLocked(*w)) InvalidateParentAreaLocked(*w);
    bool wasTop = old == DesktopLocked();
    Window* oldParent = FindLocked(old, true);
    auto& siblings = oldParent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    // The moved window goes to the front of the list, on top of its new siblings.
    target->children.insert(target->children.begin(), child);
    w->parent = target->handle;
    bool nowTop = w->parent == DesktopLocked();
    // Surfaces belong to top-level windows: one that leaves the desktop gives its surface up, and
    // one that arrives there gets its own at the next use.
    if (wasTop && !nowTop) ReleaseSurfaceLocked(*w);
    if (!wasTop && nowTop) ResizeSurfaceLocked(*w);
    if (IsVisibleLocked(*w))
      InvalidateLocked(*w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return old;
}

// Screen sizes come from the desktop window's rectangle, the rest are fixed, and an unknown index
// gives 0. The lock is taken whatever the index, so code that already holds it must not call this.
int GetSystemMetrics(int index) {
  RECT screen{};
  {
    Guard guard(Lock());
    screen = FindLocked(DesktopLocked(), true)->rect;
  }
  int cx = screen.right - screen.left, cy = screen.bottom - screen.top;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
    case SM_CXVIRTUALSCREEN: return cx;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
    case SM_CYVIRTUALSCREEN: return cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBarThickness;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    default: return 0;
  }
}
