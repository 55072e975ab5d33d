// The progress bar ("msctls_progress32"): a range, a position and a step; STEPIT starts
// again from the bottom once the position passes the top.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

// Keeps a progress bar's range, position and step in a state object found through a window
// property, and paints the filled share of the range. The messages that move the bar go through
// one setter, which clamps the position and repaints only on a change. Range changes clamp the
// stored position themselves, so painting can rely on it not lying below the low end.
constexpr char16_t kProgressState[] = u"QvProgressState";

struct ProgressState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
};

ProgressState* StateOf(HWND hwnd) { return static_cast<ProgressState*>(GetPropW(hwnd, kProgressState)); }

int SetPos(HWND hwnd, ProgressState& s, int pos) {
  int old = s.pos;
  // std::clamp needs its lower bound not to exceed the upper one; if high is below low, the inner
  // max makes both bounds low and the position settles there.
  s.pos = std::clamp(pos, s.low, std::max(s.low, s.high));
  if (s.pos != old) InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

void Paint(HWND hwnd, const ProgressState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  look::Fill(paint.dc, paint.client, look::Role::Field);
  RECT inside{paint.client.left + 1, paint.client.top + 1, paint.client.right - 1, paint.client.bottom - 1};
  // An empty or reversed range counts as 1, which avoids a division by zero. The 64-bit types keep
  // the product of pixels and position from overflowing.
  const long long range = std::max(1, s.high - s.low);
  const long long done = s.pos - s.low;
  RECT bar = inside;
  // A vertical bar grows upward from the bottom, a horizontal one rightward from the left. At 30
  // in a range of 0 to 100, an inside width of 198 gives 198 * 30 / 100 = 59 pixels.
  if (paint.style & PBS_VERTICAL)
    bar.top = inside.bottom - static_cast<int>((inside.bottom - inside.top) * done / range);
  else
    bar.right = inside.left + static_cast<int>((inside.right - inside.left) * done / range);
  if (bar.right > bar.left && bar.bottom > bar.top) look::Fill(paint.dc, bar, look::Role::Selection);
  look::Frame(paint.dc, paint.client, look::Role::Border);
}

}  // namespace

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<ProgressState>(hwnd, message, kProgressState)) return DefWindowProcW(hwnd, message, wParam, lParam);
  ProgressState* s = StateOf(hwnd);
  // Messages that arrive while no state is attached to the window get the default handling.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased; painting fills the whole client area anyway, and a
      // separate erase would flicker.
      return 1;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      // The answer packs the old limits into 16 bits each, so a high limit of 100000 comes back as
      // 34464. PBM_GETRANGE gives the full values.
      LRESULT old = MAKELONG(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
      if (message == PBM_SETRANGE) {
        // The cast to short keeps negative limits: a word of 0xFFF6 is read as -10.
        s->low = static_cast<short>(LOWORD(lParam));
        s->high = static_cast<short>(HIWORD(lParam));
      } else {
        s->low = static_cast<int>(wParam);
        s->high = static_cast<int>(lParam);
      }
      // A narrower range pulls the position along: at 80, a new range of 0 to 50 leaves it at 50.
      s->pos = std::clamp(s->pos, s->low, std::max(s->low, s->high));
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{s->low, s->high};
      return wParam ? s->low : s->high;
    case PBM_SETPOS:
      return SetPos(hwnd, *s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
      return SetPos(hwnd, *s, s->pos + static_cast<int>(wParam));
    case PBM_GETPOS:
      return s->pos;
    case PBM_SETSTEP: {
      int old = s->step;
      s->step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      int old = s->pos;
      int next = s->pos + s->step;
      // The overshoot is carried over to the other end: from 95 with step 10 in 0 to 100, 105
      // becomes 5. A negative step wraps the other way, from 3 with -10 to 93. If a step exceeds
      // the range, SetPos clamps what remains.
      if (next > s->high) next = s->low + (next - s->high);
      if (next < s->low) next = s->high - (s->low - next);
      SetPos(hwnd, *s, next);
      return old;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
