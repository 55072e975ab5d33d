// Scroll bars: the calls that set and read a bar (SetScrollInfo and its kin) for a scroll-bar
// control and for the bars a window draws in its frame, and the frame bars themselves: their
// room beside the client area, painting, hit testing and the press that scrolls the window.
// Like the platform's, a frame bar never moves itself: it asks the window (WM_HSCROLL /
// WM_VSCROLL with a null bar handle) and the window answers by setting the position.
//
// Threads: a frame bar's numbers live in its window and are read and written under the window
// system's lock; the press loop runs on the window's thread.
#include <algorithm>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"
#include "platform/win/WindowSystem.h"

namespace winsys {

struct FrameBars {
  scrollbar::State bar[2];  // SB_HORZ, SB_VERT
  bool asked[2] = {false, false};
};

}  // namespace winsys

using namespace winsys;

namespace {

constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 60;

bool IsBarControl(HWND hwnd, int bar) {
  if (bar != SB_CTL || !IsWindow(hwnd)) return false;
  char16_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return std::u16string(name) == u"ScrollBar";
}

bool IsFrameBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

bool ShownLocked(const Window& w, int bar) {
  return w.frameBars && w.frameBars->asked[bar] && (w.style & StyleBit(bar));
}

// The bar's rectangle in window coordinates (empty when not shown).
RECT BarRectLocked(const Window& w, int bar) {
  if (!ShownLocked(w, bar)) return RECT{};
  const RECT& c = w.client;
  if (bar == SB_VERT) return RECT{c.right, c.top, c.right + kScrollBarThickness, c.bottom};
  return RECT{c.left, c.bottom, c.right, c.bottom + kScrollBarThickness};
}

// The window's frame bar, made on first use; null for a window that is gone.
scrollbar::State* AskLocked(Window& w, int bar) {
  if (!w.frameBars) w.frameBars = std::make_shared<FrameBars>();
  w.frameBars->asked[bar] = true;
  return &w.frameBars->bar[bar];
}

// Marks the shown bars for painting, and nothing of the client area: a window that sets its
// bars while it paints must not ask for another paint.
void InvalidateBarsLocked(Window& w) {
  for (int bar : {SB_HORZ, SB_VERT}) {
    RECT r = BarRectLocked(w, bar);
    if (r.right <= r.left) continue;
    RECT local{r.left - w.client.left, r.top - w.client.top, r.right - w.client.left, r.bottom - w.client.top};
    InvalidateLocked(w, &local, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  }
}

// Re-lays the frame out when the room the bars take changed.
void AfterChange(HWND hwnd, SIZE roomBefore) {
  SIZE roomAfter{};
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return;
    roomAfter = FrameBarRoomLocked(*w);
  }
  if (roomAfter.cx != roomBefore.cx || roomAfter.cy != roomBefore.cy)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool SameNumbers(const scrollbar::State& a, const scrollbar::State& b) {
  return a.min == b.min && a.max == b.max && a.page == b.page && a.pos == b.pos && a.trackPos == b.trackPos &&
         a.pressed == b.pressed;
}

// Applies `info` to a frame bar; answers the new position, or 0 for a window that is gone.
int SetFrameInfo(HWND hwnd, int bar, const SCROLLINFO& info, BOOL redraw) {
  SIZE before{};
  int pos = 0;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return 0;
    before = FrameBarRoomLocked(*w);
    scrollbar::State* state = AskLocked(*w, bar);
    scrollbar::State old = *state;
    pos = scrollbar::SetInfo(*state, info);
    if (redraw && !SameNumbers(old, *state)) InvalidateBarsLocked(*w);
  }
  AfterChange(hwnd, before);
  return pos;
}

bool GetFrameInfo(HWND hwnd, int bar, SCROLLINFO& info) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w || !w->frameBars || !w->frameBars->asked[bar]) return false;
  return scrollbar::GetInfo(w->frameBars->bar[bar], info) != FALSE;
}

void Ask(HWND hwnd, int bar, WORD code, int pos = 0) {
  SendMessageW(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

// The pressed bar's rectangle and numbers, read under the lock.
struct Snapshot {
  RECT rect{};
  scrollbar::State state;
  POINT windowOrigin{};
};

bool SnapshotOf(HWND hwnd, int bar, Snapshot& out) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w || !ShownLocked(*w, bar)) return false;
  out.rect = BarRectLocked(*w, bar);
  out.state = w->frameBars->bar[bar];
  out.windowOrigin = WindowOriginOnScreenLocked(*w);
  return true;
}

void SetPressed(HWND hwnd, int bar, scrollbar::Hit pressed, int grab, int trackPos) {
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w || !w->frameBars) return;
    scrollbar::State& s = w->frameBars->bar[bar];
    s.pressed = pressed;
    s.grab = grab;
    s.trackPos = pressed == scrollbar::Hit::Thumb ? trackPos : s.pos;
    InvalidateBarsLocked(*w);
  }
}

}  // namespace

namespace winsys {

SIZE FrameBarRoomLocked(const Window& w) {
  return SIZE{ShownLocked(w, SB_VERT) ? kScrollBarThickness : 0, ShownLocked(w, SB_HORZ) ? kScrollBarThickness : 0};
}

LRESULT FrameBarHitLocked(const Window& w, POINT p) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    RECT r = BarRectLocked(w, bar);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
  }
  return HTNOWHERE;
}

void PaintFrameBars(HWND hwnd, HDC dc) {
  RECT rects[2]{};
  scrollbar::State states[2];
  bool shown[2]{};
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w || !w->frameBars) return;
    for (int bar : {SB_HORZ, SB_VERT}) {
      shown[bar] = ShownLocked(*w, bar);
      rects[bar] = BarRectLocked(*w, bar);
      states[bar] = w->frameBars->bar[bar];
    }
  }
  for (int bar : {SB_HORZ, SB_VERT})
    if (shown[bar]) scrollbar::Paint(dc, rects[bar], bar == SB_VERT, states[bar], enabled);
  if (shown[SB_HORZ] && shown[SB_VERT]) {
    RECT corner{rects[SB_VERT].left, rects[SB_HORZ].top, rects[SB_VERT].right, rects[SB_HORZ].bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

void TrackFrameBar(HWND hwnd, POINT screen) {
  int bar = -1;
  Snapshot snap;
  for (int candidate : {SB_VERT, SB_HORZ}) {
    if (!SnapshotOf(hwnd, candidate, snap)) continue;
    POINT p{screen.x - snap.windowOrigin.x, screen.y - snap.windowOrigin.y};
    if (scrollbar::HitAt(snap.rect, candidate == SB_VERT, snap.state, p) != scrollbar::Hit::None) {
      bar = candidate;
      break;
    }
  }
  if (bar < 0 || !IsWindowEnabled(hwnd)) return;
  const bool vertical = bar == SB_VERT;
  auto windowPoint = [&](POINT s) { return POINT{s.x - snap.windowOrigin.x, s.y - snap.windowOrigin.y}; };
  POINT at = windowPoint(screen);
  scrollbar::Hit hit = scrollbar::HitAt(snap.rect, vertical, snap.state, at);
  int grab = 0;
  if (hit == scrollbar::Hit::Thumb) {
    scrollbar::Layout layout = scrollbar::LayoutOf(snap.rect, vertical, snap.state, snap.state.pos);
    grab = (vertical ? at.y - snap.rect.top : at.x - snap.rect.left) - layout.thumbStart;
  }
  SetPressed(hwnd, bar, hit, grab, snap.state.pos);
  int code = scrollbar::CodeFor(hit);
  if (code >= 0) Ask(hwnd, bar, static_cast<WORD>(code));
  // Holding an arrow or the track repeats while the pointer stays on the pressed part.
  UINT_PTR repeat = code >= 0 ? SetTimer(nullptr, 0, kRepeatDelay, nullptr) : 0;
  int trackPos = snap.state.pos;
  POINT last = at;
  SetCapture(hwnd);
  MSG msg;
  while (GetCapture() == hwnd && GetMessageW(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER && !msg.hwnd && msg.wParam == repeat && repeat) {
      SetTimer(nullptr, repeat, kRepeatRate, nullptr);
      if (SnapshotOf(hwnd, bar, snap) && scrollbar::HitAt(snap.rect, vertical, snap.state, last) == hit)
        Ask(hwnd, bar, static_cast<WORD>(code));
      continue;
    }
    // Under the press every pointer message belongs to the bar, whichever window it was
    // queued for (input that arrived before the capture was set goes to where it pointed).
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      last = windowPoint(msg.pt);
      if (hit == scrollbar::Hit::Thumb && SnapshotOf(hwnd, bar, snap)) {
        snap.state.grab = grab;
        int pos = scrollbar::PosForPointer(snap.rect, vertical, snap.state, vertical ? last.y : last.x);
        if (pos != trackPos) {
          trackPos = pos;
          SetPressed(hwnd, bar, hit, grab, trackPos);
          Ask(hwnd, bar, SB_THUMBTRACK, trackPos);
        }
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
    if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
        (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK))
      continue;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
  if (repeat) KillTimer(nullptr, repeat);
  if (GetCapture() == hwnd) ReleaseCapture();
  if (hit == scrollbar::Hit::Thumb) Ask(hwnd, bar, SB_THUMBPOSITION, trackPos);
  Ask(hwnd, bar, SB_ENDSCROLL);
  SetPressed(hwnd, bar, scrollbar::Hit::None, 0, 0);
}

}  // namespace winsys

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) return 0;
  if (IsFrameBar(bar)) return SetFrameInfo(hwnd, bar, *info, redraw);
  if (!IsBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info) return FALSE;
  if (IsFrameBar(bar)) return GetFrameInfo(hwnd, bar, *info);
  if (!IsBarControl(hwnd, bar)) return FALSE;
  return static_cast<BOOL>(SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (IsFrameBar(bar)) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    int previous = GetFrameInfo(hwnd, bar, info) ? info.nPos : 0;
    info.nPos = pos;
    SetFrameInfo(hwnd, bar, info, redraw);
    return previous;
  }
  if (!IsBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessageW(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
  if (IsFrameBar(bar)) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetFrameInfo(hwnd, bar, info) ? info.nPos : 0;
  }
  if (!IsBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessageW(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (IsFrameBar(bar)) {
    SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
    SetFrameInfo(hwnd, bar, info, redraw);
    return IsWindow(hwnd);
  }
  if (!IsBarControl(hwnd, bar)) return FALSE;
  SendMessageW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  if (!min || !max) return FALSE;
  if (IsFrameBar(bar)) {
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetFrameInfo(hwnd, bar, info)) return FALSE;
    *min = info.nMin;
    *max = info.nMax;
    return TRUE;
  }
  if (!IsBarControl(hwnd, bar)) return FALSE;
  SendMessageW(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), IsWindow(hwnd);
  if (!IsFrameBar(bar) && bar != SB_BOTH) return FALSE;
  SIZE before{};
  {
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return FALSE;
    before = FrameBarRoomLocked(*w);
    for (int one : {SB_HORZ, SB_VERT}) {
      if (bar != SB_BOTH && bar != one) continue;
      AskLocked(*w, one);
      if (show)
        w->style |= StyleBit(one);
      else
        w->style &= ~StyleBit(one);
    }
  }
  AfterChange(hwnd, before);
  return TRUE;
}
