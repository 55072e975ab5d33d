// The track bar ("msctls_trackbar32"): a thumb on a channel between a minimum and a maximum.
// Keys and clicks move it by lines and pages and dragging follows the pointer; every move is
// reported to the parent as WM_HSCROLL (WM_VSCROLL when vertical) with a TB_* code, and the
// end of each action as TB_ENDTRACK.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

// Runs a slider whose whole state is one TrackState per window. PixelOf and PosOf convert between
// positions and pixels on the channel, and painting, hit testing and dragging all go through them.
// User input changes the position through SetPos and then reports it with Tell, in that order, so
// a parent that asks for the position from its handler gets the new one. Messages from the
// program, such as TBM_SETPOS, change the state without a report.
constexpr char16_t kTrackState[] = u"QvTrackBarState";
constexpr int kThumbLength = 10;  // along the channel
constexpr int kMargin = 8;        // from the ends of the window to the ends of the channel

struct TrackState {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  bool dragging = false;
  // Distance along the channel from the thumb's centre to the point where it was pressed; it has
  // meaning while dragging is set.
  int grab = 0;
  // Set from a press beside the thumb until the release, so that the release knows to send
  // TB_ENDTRACK.
  bool paging = false;
  bool focused = false;
};

TrackState* StateOf(HWND hwnd) { return static_cast<TrackState*>(GetPropW(hwnd, kTrackState)); }
bool Vertical(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & TBS_VERT) != 0; }

// A strip 4 pixels thick through the middle of the client area. A window 216 wide has a horizontal
// channel from 8 to 208.
RECT Channel(HWND hwnd) {
  RECT c;
  GetClientRect(hwnd, &c);
  if (Vertical(hwnd)) {
    int x = (c.left + c.right) / 2;
    return RECT{x - 2, c.top + kMargin, x + 2, c.bottom - kMargin};
  }
  int y = (c.top + c.bottom) / 2;
  return RECT{c.left + kMargin, y - 2, c.right - kMargin, y + 2};
}

// The pixel along the channel where a position lies.
int PixelOf(HWND hwnd, const TrackState& s, int pos) {
  RECT ch = Channel(hwnd);
  const int length = Vertical(hwnd) ? ch.bottom - ch.top : ch.right - ch.left;
  // At least 1, so an empty range does not divide by zero and puts the thumb at the start of the
  // channel.
  const int range = std::max(1, s.max - s.min);
  // Multiplied in 64 bits before dividing, which keeps precision without overflow. With a channel
  // from 8 to 208 and a range of 0 to 100, position 25 gives 200 * 25 / 100 = 50, thus pixel 58.
  const int offset = static_cast<int>(static_cast<long long>(length) * (pos - s.min) / range);
  return (Vertical(hwnd) ? ch.top : ch.left) + offset;
}

int PosOf(HWND hwnd, const TrackState& s, int pixel) {
  RECT ch = Channel(hwnd);
  const int start = Vertical(hwnd) ? ch.top : ch.left;
  const int length = std::max(1, Vertical(hwnd) ? ch.bottom - ch.top : ch.right - ch.left);
  const long long range = s.max - s.min;
  // The inverse of PixelOf, rounded to the nearest position by adding half the length. On the same
  // channel, pixel 59 gives (51 * 100 + 100) / 200 = 26. Pixels beyond the ends are clamped, so a
  // drag may leave the window.
  return std::clamp(s.min + static_cast<int>(((pixel - start) * range + length / 2) / length), s.min, s.max);
}

// Centred on the position's pixel, so at either end it reaches 5 pixels past the channel; kMargin
// leaves room for that.
RECT Thumb(HWND hwnd, const TrackState& s) {
  RECT c;
  GetClientRect(hwnd, &c);
  int at = PixelOf(hwnd, s, s.pos);
  if (Vertical(hwnd)) return RECT{c.left + 3, at - kThumbLength / 2, c.right - 3, at + kThumbLength / 2};
  return RECT{at - kThumbLength / 2, c.top + 3, at + kThumbLength / 2, c.bottom - 3};
}

void Tell(HWND hwnd, const TrackState& s, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // Only the two thumb codes carry the position, cut to 16 bits: -5 arrives as 65531. For other
  // codes, or wider ranges, the parent has to ask with TBM_GETPOS.
  WORD pos = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(s.pos) : 0;
  SendMessageW(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd));
}

bool SetPos(HWND hwnd, TrackState& s, int pos) {
  // If max is below min, the upper bound becomes min, since std::clamp requires ordered bounds.
  pos = std::clamp(pos, s.min, std::max(s.min, s.max));
  if (pos == s.pos) return false;
  s.pos = pos;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Reports even when the position did not change, so a key pressed at the end of the range still
// reaches the parent.
void Move(HWND hwnd, TrackState& s, int pos, WORD code) {
  SetPos(hwnd, s, pos);
  Tell(hwnd, s, code);
}

void Paint(HWND hwnd, TrackState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  FillRect(dc, &paint.client, ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC));
  RECT ch = Channel(hwnd);
  look::Fill(dc, ch, look::Role::Border);
  if ((paint.style & TBS_AUTOTICKS) && !(paint.style & TBS_NOTICKS)) {
    // One tick per page, with a step of at least 1 so that the loop advances. A range of 0 to 90
    // with pages of 20 has ticks at 0, 20, 40, 60 and 80, and none at 90.
    const int every = std::max(1, s.page);
    for (int v = s.min; v <= s.max; v += every) {
      int at = PixelOf(hwnd, s, v);
      RECT tick = Vertical(hwnd) ? RECT{paint.client.right - 4, at, paint.client.right - 1, at + 1}
                                 : RECT{at, paint.client.bottom - 4, at + 1, paint.client.bottom - 1};
      look::Fill(dc, tick, look::Role::Border);
    }
  }
  if (!(paint.style & TBS_NOTHUMB)) {
    RECT thumb = Thumb(hwnd, s);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    look::Fill(dc, thumb, !enabled ? look::Role::Face : s.dragging ? look::Role::Pressed : look::Role::Selection);
    look::Frame(dc, thumb, look::Role::Border);
  }
  if (s.focused) look::FocusRect(dc, paint.client);
}

}  // namespace

LRESULT TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<TrackState>(hwnd, message, kTrackState)) return DefWindowProcW(hwnd, message, wParam, lParam);
  TrackState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  const bool vertical = Vertical(hwnd);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int along = vertical ? p.y : p.x;
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself; erasing first would just add flicker.
      return 1;
    case WM_GETDLGCODE:
      // Without this a dialog would take the arrow keys to move the focus between its controls.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = message == WM_SETFOCUS;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: {
      const bool reversed = vertical == false && (GetWindowLongW(hwnd, GWL_STYLE) & TBS_REVERSED);
      int sign = reversed ? -1 : 1;
      switch (wParam) {
        case VK_LEFT:
        case VK_UP: Move(hwnd, *s, s->pos - sign * s->line, TB_LINEUP); break;
        case VK_RIGHT:
        case VK_DOWN: Move(hwnd, *s, s->pos + sign * s->line, TB_LINEDOWN); break;
        case VK_PRIOR: Move(hwnd, *s, s->pos - s->page, TB_PAGEUP); break;
        case VK_NEXT: Move(hwnd, *s, s->pos + s->page, TB_PAGEDOWN); break;
        case VK_HOME: Move(hwnd, *s, s->min, TB_TOP); break;
        case VK_END: Move(hwnd, *s, s->max, TB_BOTTOM); break;
        default: return 0;
      }
      return 0;
    }
    // Ends the action begun by the same keys in WM_KEYDOWN. A held key repeats its down message,
    // so many moves may come before one TB_ENDTRACK.
    case WM_KEYUP:
      if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR ||
          wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
        Tell(hwnd, *s, TB_ENDTRACK);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetWindowLongW(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
      RECT thumb = Thumb(hwnd, *s);
      SetCapture(hwnd);
      if (p.x >= thumb.left && p.x < thumb.right && p.y >= thumb.top && p.y < thumb.bottom) {
        s->dragging = true;
        // Remembered so that the thumb does not jump to the pointer. Pressed at 61 with its centre
        // at 58, grab is 3; a move to 81 then looks up pixel 78.
        s->grab = along - PixelOf(hwnd, *s, s->pos);
        InvalidateRect(hwnd, nullptr, TRUE);
      } else {
        s->paging = true;
        // One press moves one page towards the pointer: from 50 with pages of 20, a click before
        // the thumb gives 30.
        const bool before = along < PixelOf(hwnd, *s, s->pos);
        Move(hwnd, *s, s->pos + (before ? -s->page : s->page), before ? TB_PAGEUP : TB_PAGEDOWN);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      // Mouse moves too small to change the position send nothing.
      if (s->dragging && SetPos(hwnd, *s, PosOf(hwnd, *s, along - s->grab))) Tell(hwnd, *s, TB_THUMBTRACK);
      return 0;
    case WM_LBUTTONUP:
      if (s->dragging) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this procedure.
        // The parent gets the final position first and the end of the action after it.
        s->dragging = false;
        ReleaseCapture();
        Tell(hwnd, *s, TB_THUMBPOSITION);
        Tell(hwnd, *s, TB_ENDTRACK);
        InvalidateRect(hwnd, nullptr, TRUE);
      } else if (s->paging) {
        s->paging = false;
        ReleaseCapture();
        Tell(hwnd, *s, TB_ENDTRACK);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the action is dropped, and a later button release finds
      // neither flag and reports nothing.
      if (reinterpret_cast<HWND>(lParam) != hwnd) s->dragging = s->paging = false;
      return 0;
    case TBM_GETPOS:
      return s->pos;
    case TBM_SETPOS:
      SetPos(hwnd, *s, static_cast<int>(lParam));
      return 0;
    case TBM_GETRANGEMIN:
      return s->min;
    case TBM_GETRANGEMAX:
      return s->max;
    case TBM_SETRANGE:
      // Both limits are signed 16-bit halves of lParam; the separate minimum and maximum messages
      // take full integers.
      s->min = static_cast<short>(LOWORD(lParam));
      s->max = static_cast<short>(HIWORD(lParam));
      s->pos = std::clamp(s->pos, s->min, std::max(s->min, s->max));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      (message == TBM_SETRANGEMIN ? s->min : s->max) = static_cast<int>(lParam);
      // The position is brought into the new range without telling the parent, as the program made
      // the change.
      s->pos = std::clamp(s->pos, s->min, std::max(s->min, s->max));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case TBM_SETLINESIZE: {
      int old = s->line;
      s->line = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETLINESIZE:
      return s->line;
    case TBM_SETPAGESIZE: {
      int old = s->page;
      s->page = static_cast<int>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE:
      return s->page;
    case TBM_GETTHUMBRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Thumb(hwnd, *s);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = Channel(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
