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
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

constexpr char16_t kStateProperty[] = u"QvScrollBarState";
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 60;

enum class Hit { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct BarState {
  int min = 0, max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  Hit pressed = Hit::None;  // what the held mouse button pressed
  int grab = 0;             // where in the thumb it was grabbed
  POINT last{};             // the pointer, for the repeat timer
  bool focused = false;
};

BarState* StateOf(HWND hwnd) { return static_cast<BarState*>(GetPropW(hwnd, kStateProperty)); }
bool Vertical(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

// The greatest position: the last page ends at max.
int MaxPos(const BarState& s) {
  int span = s.page ? static_cast<int>(s.page) - 1 : 0;
  return std::max(s.min, s.max - span);
}

void ClampPos(BarState& s) {
  s.pos = std::clamp(s.pos, s.min, MaxPos(s));
  s.trackPos = std::clamp(s.trackPos, s.min, MaxPos(s));
}

// The bar's parts along its length: arrows at both ends and the thumb between them.
struct Layout {
  int length;  // of the whole bar
  int arrow;   // of each arrow
  int thumbStart, thumbLength;
};

Layout LayoutOf(HWND hwnd, const BarState& s, int pos) {
  RECT client;
  GetClientRect(hwnd, &client);
  bool vertical = Vertical(hwnd);
  int length = vertical ? client.bottom : client.right;
  int thickness = vertical ? client.right : client.bottom;
  Layout layout{length, std::min(thickness, length / 2), 0, 0};
  int track = length - 2 * layout.arrow;
  int range = s.max - s.min + 1;
  if (track <= 0 || range <= 0 || (s.page && static_cast<int>(s.page) >= range)) return layout;
  layout.thumbLength = s.page ? std::max(8, static_cast<int>(static_cast<long long>(track) * s.page / range)) : std::max(8, thickness);
  layout.thumbLength = std::min(layout.thumbLength, track);
  int span = MaxPos(s) - s.min;
  int room = track - layout.thumbLength;
  layout.thumbStart = layout.arrow + (span > 0 ? static_cast<int>(static_cast<long long>(room) * (pos - s.min) / span) : 0);
  return layout;
}

Hit HitAt(HWND hwnd, const BarState& s, POINT p) {
  Layout layout = LayoutOf(hwnd, s, s.pos);
  int at = Vertical(hwnd) ? p.y : p.x;
  if (at < 0 || at >= layout.length) return Hit::None;
  if (at < layout.arrow) return Hit::LineUp;
  if (at >= layout.length - layout.arrow) return Hit::LineDown;
  if (!layout.thumbLength) return Hit::None;
  if (at < layout.thumbStart) return Hit::PageUp;
  if (at >= layout.thumbStart + layout.thumbLength) return Hit::PageDown;
  return Hit::Thumb;
}

void Ask(HWND hwnd, WORD code, int pos = 0) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  SendMessageW(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
               reinterpret_cast<LPARAM>(hwnd));
}

void AskFor(HWND hwnd, Hit hit) {
  switch (hit) {
    case Hit::LineUp: Ask(hwnd, SB_LINEUP); break;
    case Hit::LineDown: Ask(hwnd, SB_LINEDOWN); break;
    case Hit::PageUp: Ask(hwnd, SB_PAGEUP); break;
    case Hit::PageDown: Ask(hwnd, SB_PAGEDOWN); break;
    default: break;
  }
}

void Paint(HWND hwnd, BarState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  bool vertical = Vertical(hwnd);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR);
  FillRect(dc, &client, background);
  look::Fill(dc, client, look::Role::Face);
  Layout layout = LayoutOf(hwnd, s, s.pressed == Hit::Thumb ? s.trackPos : s.pos);
  auto span = [&](int from, int to) {
    return vertical ? RECT{client.left, from, client.right, to} : RECT{from, client.top, to, client.bottom};
  };
  RECT first = span(0, layout.arrow), last = span(layout.length - layout.arrow, layout.length);
  if (s.pressed == Hit::LineUp) look::Fill(dc, first, look::Role::Pressed);
  if (s.pressed == Hit::LineDown) look::Fill(dc, last, look::Role::Pressed);
  look::Role mark = enabled ? look::Role::Mark : look::Role::DisabledText;
  look::DrawArrow(dc, first, vertical ? look::Arrow::Up : look::Arrow::Left, mark);
  look::DrawArrow(dc, last, vertical ? look::Arrow::Down : look::Arrow::Right, mark);
  if (layout.thumbLength && enabled) {
    RECT thumb = span(layout.thumbStart, layout.thumbStart + layout.thumbLength);
    if (vertical) {
      thumb.left += 2;
      thumb.right -= 2;
    } else {
      thumb.top += 2;
      thumb.bottom -= 2;
    }
    look::Fill(dc, thumb, s.pressed == Hit::Thumb ? look::Role::HotBorder : look::Role::Border);
  }
  if (s.focused) look::FocusRect(dc, client);
}

// Where the thumb would put the position with the pointer at `at` along the bar.
int PosForPointer(HWND hwnd, const BarState& s, int at) {
  Layout layout = LayoutOf(hwnd, s, s.pos);
  int room = layout.length - 2 * layout.arrow - layout.thumbLength;
  if (room <= 0) return s.pos;
  int offset = std::clamp(at - s.grab - layout.arrow, 0, room);
  int span = MaxPos(s) - s.min;
  return s.min + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

int SetInfo(HWND hwnd, BarState& s, const SCROLLINFO& info, bool redraw) {
  if (info.fMask & SIF_RANGE) {
    s.min = info.nMin;
    s.max = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) s.page = std::min<UINT>(info.nPage, static_cast<UINT>(s.max - s.min + 1));
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  ClampPos(s);
  if (s.pressed != Hit::Thumb) s.trackPos = s.pos;
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return s.pos;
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
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      s->pressed = hit;
      s->last = p;
      SetCapture(hwnd);
      if (hit == Hit::Thumb) {
        Layout layout = LayoutOf(hwnd, *s, s->pos);
        s->grab = (Vertical(hwnd) ? p.y : p.x) - layout.thumbStart;
        s->trackPos = s->pos;
      } else {
        AskFor(hwnd, hit);
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      s->last = p;
      if (s->pressed != Hit::Thumb) return 0;
      int pos = PosForPointer(hwnd, *s, Vertical(hwnd) ? p.y : p.x);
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
      SetTimer(hwnd, kRepeatTimer, kRepeatRate, nullptr);
      if (s->pressed != Hit::None && s->pressed != Hit::Thumb && HitAt(hwnd, *s, s->last) == s->pressed)
        AskFor(hwnd, s->pressed);
      return 0;
    case WM_LBUTTONUP: {
      if (s->pressed == Hit::None) return 0;
      Hit pressed = s->pressed;
      s->pressed = Hit::None;
      KillTimer(hwnd, kRepeatTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (pressed == Hit::Thumb) Ask(hwnd, SB_THUMBPOSITION, s->trackPos);
      Ask(hwnd, SB_ENDSCROLL);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (s->pressed != Hit::None) {
        s->pressed = Hit::None;
        KillTimer(hwnd, kRepeatTimer);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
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
      for (int i = 0; i < std::abs(notches); ++i) Ask(hwnd, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
      if (notches) Ask(hwnd, SB_ENDSCROLL);
      return 0;
    }
    case SBM_SETPOS: {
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
      SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetInfo(hwnd, *s, info, message == SBM_SETRANGEREDRAW);
      return previous;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = s->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = s->max;
      return 0;
    case SBM_SETSCROLLINFO:
      if (!lParam) return s->pos;
      return SetInfo(hwnd, *s, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (!info) return FALSE;
      if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
      }
      if (info->fMask & SIF_PAGE) info->nPage = s->page;
      if (info->fMask & SIF_POS) info->nPos = s->pos;
      if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->pressed == Hit::Thumb ? s->trackPos : s->pos;
      return TRUE;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls

namespace {

// A scroll-bar control's window, or null for the bars of a window's frame (not offered).
bool IsBarControl(HWND hwnd, int bar) {
  if (bar != SB_CTL || !IsWindow(hwnd)) return false;
  char16_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return std::u16string(name) == u"ScrollBar";
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info || !IsBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessageW(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info || !IsBarControl(hwnd, bar)) return FALSE;
  return static_cast<BOOL>(SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!IsBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessageW(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
}

int GetScrollPos(HWND hwnd, int bar) {
  if (!IsBarControl(hwnd, bar)) return 0;
  return static_cast<int>(SendMessageW(hwnd, SBM_GETPOS, 0, 0));
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
  if (!IsBarControl(hwnd, bar)) return FALSE;
  SendMessageW(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
  if (!min || !max || !IsBarControl(hwnd, bar)) return FALSE;
  SendMessageW(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
  return TRUE;
}
