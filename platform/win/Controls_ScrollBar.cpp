// The "ScrollBar" class: a bar with two arrows, a track and a thumb sized by the page. The bar
// never moves itself: it asks its parent with WM_HSCROLL / WM_VSCROLL, and the parent answers
// by setting the position (SetScrollInfo, SBM_SETPOS), as the platform's bars behave.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBarParts.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

// Turns mouse, keyboard and wheel input on a scroll bar window into scroll requests to its parent,
// while layout, hit testing and drawing are left to the shared scrollbar functions. The state
// hangs on the window as a property and records the pressed part, the last pointer position and
// the tracked thumb position. A press starts a capture, and for parts other than the thumb also a
// repeat timer; release or loss of capture ends both. The real position changes only through the
// SBM_ messages, so a parent that ignores the requests leaves it where it was.
constexpr char16_t kStateProperty[] = u"QvScrollBarState";
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 60;

using scrollbar::Hit;

// Adds the keyboard focus to the state shared with the scrollbar functions; the focus is needed
// only for the focus rectangle.
struct BarState : scrollbar::State {
  bool focused = false;
};

BarState* StateOf(HWND hwnd) { return static_cast<BarState*>(GetPropW(hwnd, kStateProperty)); }
bool Vertical(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

RECT ClientOf(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return client;
}

Hit HitAt(HWND hwnd, const BarState& s, POINT p) { return scrollbar::HitAt(ClientOf(hwnd), Vertical(hwnd), s, p); }

// The position travels in the upper 16 bits of wParam, so 70000 arrives as 4464. The bar's own
// handle goes in lParam, which tells the parent that the request comes from a control and not from
// its own window scroll bar. Without a parent nothing is sent.
void Ask(HWND hwnd, WORD code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageW(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
               reinterpret_cast<LPARAM>(hwnd));
}

// A negative code marks a part that has no request of its own, and nothing is sent for it.
void AskFor(HWND hwnd, Hit hit) {
  int code = scrollbar::CodeFor(hit);
  if (code >= 0) Ask(hwnd, static_cast<WORD>(code));
}

void Paint(HWND hwnd, BarState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HBRUSH background = ParentBrush(hwnd, paint.dc, WM_CTLCOLORSCROLLBAR);
  FillRect(paint.dc, &paint.client, background);
  scrollbar::Paint(paint.dc, paint.client, Vertical(hwnd), s, IsWindowEnabled(hwnd) != FALSE);
  if (s.focused) look::FocusRect(paint.dc, paint.client);
}

int PosForPointer(HWND hwnd, const BarState& s, int at) {
  return scrollbar::PosForPointer(ClientOf(hwnd), Vertical(hwnd), s, at);
}

int SetInfo(HWND hwnd, BarState& s, const SCROLLINFO& info, bool redraw) {
  int pos = scrollbar::SetInfo(s, info);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return pos;
}

}  // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<BarState>(hwnd, message, kStateProperty)) return DefWindowProcW(hwnd, message, wParam, lParam);
  BarState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // In a dialog the arrow keys would otherwise move the focus to another control before
      // reaching the bar.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      Hit hit = HitAt(hwnd, *s, p);
      if (hit == Hit::None) return 0;
      // Clicking takes the focus only if the bar is also a tab stop.
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      s->pressed = hit;
      s->last = p;
      // Capture keeps moves and the release coming here even when the pointer leaves the bar
      // during the press.
      SetCapture(hwnd);
      if (hit == Hit::Thumb) {
        scrollbar::Layout layout = scrollbar::LayoutOf(ClientOf(hwnd), Vertical(hwnd), *s, s->pos);
        // Remembers where on the thumb it was gripped: a pointer at 57 on a thumb starting at 50
        // gives 7. Without this offset the thumb would jump to the pointer on the first move.
        s->grab = (Vertical(hwnd) ? p.y : p.x) - layout.thumbStart;
        // Starting from the current position means that a click on the thumb without a move
        // reports an unchanged position on release.
        s->trackPos = s->pos;
      } else {
        // The first request goes out at once, and the timer then waits the longer delay, so a
        // short click scrolls only one step.
        AskFor(hwnd, hit);
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Stored for other pressed parts as well, because the repeat timer tests this point.
      s->last = p;
      if (s->pressed != Hit::Thumb) return 0;
      int pos = PosForPointer(hwnd, *s, Vertical(hwnd) ? p.y : p.x);
      // Moves that map to the same position are dropped, so the parent isn't flooded with equal
      // requests. Only trackPos changes here; pos waits for the parent.
      if (pos != s->trackPos) {
        s->trackPos = pos;
        InvalidateRect(hwnd, nullptr, TRUE);
        Ask(hwnd, SB_THUMBTRACK, pos);
      }
      return 0;
    }
    case WM_TIMER:
      // Holding an arrow or the track repeats while the pointer stays on the pressed part.
      if (wParam != kRepeatTimer) return 0;
      // Setting a timer with the same id replaces it, so after the first 400 ms the repeats come
      // every 60 ms.
      SetTimer(hwnd, kRepeatTimer, kRepeatRate, nullptr);
      // When the pointer slides off the pressed part the requests pause, but the timer runs on, so
      // they resume when it returns.
      if (s->pressed != Hit::None && s->pressed != Hit::Thumb && HitAt(hwnd, *s, s->last) == s->pressed)
        AskFor(hwnd, s->pressed);
      return 0;
    case WM_LBUTTONUP: {
      if (s->pressed == Hit::None) return 0;
      Hit pressed = s->pressed;
      // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this
      // procedure at once; that handler then finds nothing pressed and does nothing. The local
      // copy still tells what was pressed.
      s->pressed = Hit::None;
      KillTimer(hwnd, kRepeatTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      // The final thumb position goes out before SB_ENDSCROLL, which closes the series of
      // requests.
      if (pressed == Hit::Thumb) Ask(hwnd, SB_THUMBPOSITION, s->trackPos);
      Ask(hwnd, SB_ENDSCROLL);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    // Reached with a part still pressed when another window takes the capture. The timer has to
    // stop here, since no button release can be counted on to do it.
    case WM_CAPTURECHANGED:
      if (s->pressed != Hit::None) {
        s->pressed = Hit::None;
        KillTimer(hwnd, kRepeatTimer);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    // Vertical and horizontal keys share one set of codes, because the left and right codes have
    // the same values as the up and down ones. Other keys are ignored.
    case WM_KEYDOWN: {
      WORD code;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
      }
      Ask(hwnd, code);
      Ask(hwnd, SB_ENDSCROLL);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Each notch asks for one line, away from the user scrolling up.
      int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      // A delta of 360 sends three line requests and then one SB_ENDSCROLL. The division drops
      // fractions, so a delta below one notch gives 0 and sends nothing.
      for (int i = 0; i < std::abs(notches); ++i) Ask(hwnd, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
      if (notches) Ask(hwnd, SB_ENDSCROLL);
      return 0;
    }
    case SBM_SETPOS: {
      // Read before the update, because the message answers the position that was in force until
      // now.
      int previous = s->pos;
      SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      SetInfo(hwnd, *s, info, lParam != 0);
      return previous;
    }
    case SBM_GETPOS:
      return s->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int previous = s->pos;
      // SIF_RANGE marks only the limits as valid; the zeros for page and position are just
      // fillers.
      SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetInfo(hwnd, *s, info, message == SBM_SETRANGEREDRAW);
      return previous;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->max;
      return 0;
    case SBM_SETSCROLLINFO:
      // Without a structure there is nothing to set, and the current position is the answer.
      if (!lParam) return s->pos;
      return SetInfo(hwnd, *s, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      return info ? scrollbar::GetInfo(*s, *info) : FALSE;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
