// Keys and the mouse: caret movement and selection, scrolling by the wheel, and the start of
// a drag of selected text, which the container's callback runs.
#include <algorithm>
#include <cstdlib>

#include "platform/richedit/RichEditWindow.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

namespace richedit {

namespace {

// The drop effects a drag of text offers: copy and move.
constexpr DWORD kCopyOrMove = 0x1 | 0x2;

POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<LONG>(static_cast<short>(LOWORD(lParam))), static_cast<LONG>(static_cast<short>(HIWORD(lParam)))};
}

bool IsWordChar(char16_t c) { return c != u' ' && c != u'\t' && c != u'\r' && c != u'\u3000'; }

// The start of the next (or, backwards, the previous) word from `cp`.
LONG WordStep(Window& w, LONG cp, bool forward) {
  LONG length = w.text.Length();
  if (forward) {
    if (cp >= length) return length;
    LONG from = 0, to = 0;
    w.WordAt(cp, from, to);
    cp = std::max(to, cp + 1);
    while (cp < length && !IsWordChar(w.text.Text(cp, cp + 1)[0])) ++cp;
    return cp;
  }
  if (cp <= 0) return 0;
  --cp;
  while (cp > 0 && !IsWordChar(w.text.Text(cp, cp + 1)[0])) --cp;
  LONG from = 0, to = 0;
  w.WordAt(cp, from, to);
  return from;
}

// The character on the line `lines` away from the caret's, nearest the column kept.
LONG VerticalStep(Window& w, LONG lines) {
  POINT at = w.PosFromChar(w.caret);
  if (w.preferredX < 0) w.preferredX = at.x;
  int y = w.LineTop(w.LineFromChar(w.caret) + lines) - w.scrollY + kInsetY;
  return w.CharFromPos(POINT{w.preferredX, y});
}

}  // namespace

LRESULT KeyDown(Window& w, WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const LONG length = w.text.Length();
  LONG caret = w.caret;
  bool keepColumn = false;
  RECT client = w.Client();
  const LONG page = std::max<LONG>(1, (client.bottom - client.top) / std::max(1, w.measure->FromTwips(w.text.Format(w.text.DefaultFormat()).height) + 2));
  switch (key) {
    case VK_LEFT:
      if (!shift && w.anchor != w.caret) caret = w.SelMin();
      else caret = control ? WordStep(w, caret, false) : std::max<LONG>(0, caret - 1);
      break;
    case VK_RIGHT:
      if (!shift && w.anchor != w.caret) caret = w.SelMax();
      else caret = control ? WordStep(w, caret, true) : std::min(length, caret + 1);
      break;
    case VK_UP:
      caret = VerticalStep(w, -1);
      keepColumn = true;
      break;
    case VK_DOWN:
      caret = VerticalStep(w, 1);
      keepColumn = true;
      break;
    case VK_PRIOR:
      caret = VerticalStep(w, -page);
      keepColumn = true;
      break;
    case VK_NEXT:
      caret = VerticalStep(w, page);
      keepColumn = true;
      break;
    case VK_HOME:
      caret = control ? 0 : w.LineIndex(w.LineFromChar(caret));
      break;
    case VK_END: {
      if (control) {
        caret = length;
        break;
      }
      LONG next = w.LineIndex(w.LineFromChar(caret) + 1);
      // The end of a wrapped line is the start of the next; before a break it is the break.
      caret = next < 0 ? length : (w.text.Text(next - 1, next) == u"\r" ? next - 1 : next);
      break;
    }
    case VK_DELETE:
      if (w.ReadOnly()) return 0;
      if (w.anchor == w.caret && w.caret < length) w.anchor = w.caret + 1;
      w.ReplaceSelection(u"");
      return 0;
    default:
      return 0;
  }
  if (!keepColumn) w.preferredX = -1;
  w.Select(shift ? w.anchor : caret, caret, true);
  return 0;
}

LRESULT Mouse(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      if (GetFocus() != w.hwnd) SetFocus(w.hwnd);
      POINT point = PointOf(lParam);
      LONG cp = w.CharFromPos(point);
      w.preferredX = -1;
      w.wordAnchorFrom = w.wordAnchorTo = -1;
      if (!(wParam & MK_SHIFT) && w.anchor != w.caret && cp >= w.SelMin() && cp < w.SelMax()) {
        // A press on selected text may start a drag; a release without moving places the caret.
        w.dragPending = true;
        w.downPoint = point;
        SetCapture(w.hwnd);
        return 0;
      }
      w.Select((wParam & MK_SHIFT) ? w.anchor : cp, cp, true);
      w.selecting = true;
      SetCapture(w.hwnd);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      LONG from = 0, to = 0;
      w.WordAt(w.CharFromPos(PointOf(lParam)), from, to);
      w.wordAnchorFrom = from;
      w.wordAnchorTo = to;
      w.Select(from, to, true);
      w.selecting = true;
      SetCapture(w.hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      POINT point = PointOf(lParam);
      if (w.dragPending && (wParam & MK_LBUTTON)) {
        if (std::abs(point.x - w.downPoint.x) > GetSystemMetrics(SM_CXDRAG) ||
            std::abs(point.y - w.downPoint.y) > GetSystemMetrics(SM_CYDRAG)) {
          w.dragPending = false;
          ReleaseCapture();
          // The container runs the whole drag; the control moves nothing itself.
          if (w.callback) {
            DWORD effect = kCopyOrMove;
            w.callback->GetDragDropEffect(TRUE, static_cast<DWORD>(wParam), &effect);
          }
        }
        return 0;
      }
      if (!w.selecting || !(wParam & MK_LBUTTON)) return 0;
      LONG cp = w.CharFromPos(point);
      if (w.wordAnchorFrom >= 0) {
        // After a double-click the selection grows by whole words.
        LONG from = 0, to = 0;
        w.WordAt(cp, from, to);
        if (cp < w.wordAnchorFrom)
          w.Select(w.wordAnchorTo, from, true);
        else
          w.Select(w.wordAnchorFrom, std::max(to, w.wordAnchorTo), true);
      } else {
        w.Select(w.anchor, cp, true);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (w.dragPending) {
        w.dragPending = false;
        LONG cp = w.CharFromPos(PointOf(lParam));
        w.Select(cp, cp, true);
      }
      w.selecting = false;
      if (GetCapture() == w.hwnd) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      w.selecting = false;
      w.dragPending = false;
      return 0;
    case WM_MOUSEWHEEL: {
      int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      LONG lines = -3 * delta / WHEEL_DELTA;
      if (lines == 0) return 0;
      w.ScrollTo(w.LineTop(w.FirstVisibleLine() + lines), true);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace richedit
