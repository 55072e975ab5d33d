// What a window does with the messages its procedure leaves to the system.
#include <algorithm>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/ImeDefaults.h"
#include "platform/win/Input.h"
#include "platform/win/MenuBar.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMenu.h"
#include "platform/win/Window.h"
#include "platform/win/WindowThreadTask.h"
#include "platform/win/WindowSystem.h"

using namespace winsys;

namespace {

// maxCount includes the closing zero: ten characters copied with a maxCount of 5 give four and a
// zero, and the answer is 4. A null buffer or a maxCount of 0 gives 0 and writes nothing.
LRESULT CopyText(HWND hwnd, WPARAM maxCount, LPWSTR buffer) {
  if (!buffer || maxCount == 0) return 0;
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) return 0;
  size_t count = std::min<size_t>(w->text.size(), maxCount - 1);
  std::copy_n(w->text.data(), count, buffer);
  buffer[count] = 0;
  return static_cast<LRESULT>(count);
}

void StoreText(HWND hwnd, LPCWSTR text) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w) return;
  // A resource number in place of a pointer is not text to read, so it clears the text as null
  // does.
  if (!text || IS_INTRESOURCE(text))
    w->text.clear();
  else
    w->text = text;
}

// Null when the class has no brush, in which case WM_ERASEBKGND reports the background as not
// erased.
HBRUSH BackgroundBrush(HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  if (!w || !w->cls) return nullptr;
  HBRUSH brush = w->cls->background;
  // A class may give COLOR_WINDOW + 1, that is 6, in place of a handle; it becomes the system
  // brush of index 5.
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // A small number names a system colour (index + 1).
  if (value > 0 && value <= 31) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

// The caption bar of a window that draws its own (a captioned child: top-level windows are
// captioned by the display): the band between the frame edge and the client area, with the
// window text in the window's own font.
void PaintCaption(HWND hwnd, HDC dc, const RECT& outer, const RECT& client, const std::u16string& title) {
  // The frame edge is as wide on every side.
  const int edge = client.left;
  const RECT bar{edge, edge, outer.right - edge, client.top};
  // Without room between the frame edge and the client area there is no bar to draw.
  if (bar.bottom <= bar.top || bar.right <= bar.left) return;
  FillRect(dc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
  // The window is asked for its font with a message; the stock font stands in when it answers
  // none.
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  RECT text{bar.left + 4, bar.top, bar.right - 4, bar.bottom};
  // DT_NOPREFIX shows an ampersand in the title as it is instead of underlining the next letter.
  DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The earlier font goes back in before the caller releases the DC.
  if (old) SelectObject(dc, old);
}

// Draws what lies outside the client area: bands, outlines, caption, menu bar and then the frame's
// bars. Later steps paint over the face colour, so the bands come first.
void PaintFrame(HWND hwnd) {
  RECT outer{};
  RECT client{};
  DWORD style = 0, exStyle = 0;
  std::u16string title;
  {
    // The lock covers only the copying. The painting below sends messages and calls functions that
    // may take the lock themselves.
    Guard guard(Lock());
    Window* w = FindLocked(hwnd);
    if (!w) return;
    // Moved to the origin, because a window DC counts from the window's own top left corner.
    outer = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    client = w->client;
    style = w->style;
    exStyle = w->exStyle;
    title = w->text;
  }
  // A client area as large as the window leaves no frame to paint.
  if (client.left == 0 && client.top == 0 && client.right == outer.right &&
      client.bottom == outer.bottom)
    return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // Fill the frame band, then outline it: a dark line for a plain border, a sunken edge for
  // a client edge.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  // The top and bottom bands run the full width and the side bands only between them, so no corner
  // is filled twice.
  RECT bands[4] = {{0, 0, outer.right, client.top},
                   {0, client.bottom, outer.right, outer.bottom},
                   {0, client.top, client.left, client.bottom},
                   {client.right, client.top, outer.right, client.bottom}};
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, face);
  // Each outline moves the rectangle in by one pixel for the next. With a border and a client edge
  // the lines lie at 0, 1 and 2 pixels from the outside.
  RECT line = outer;
  if (style & WS_BORDER) {
    FrameRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
    line = RECT{line.left + 1, line.top + 1, line.right - 1, line.bottom - 1};
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    FrameRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    line = RECT{line.left + 1, line.top + 1, line.right - 1, line.bottom - 1};
    FrameRect(dc, &line, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  // WS_CAPTION is made of two bits, one of them WS_BORDER, so both must be set; a plain border
  // alone is no caption.
  if ((style & WS_CAPTION) == WS_CAPTION) PaintCaption(hwnd, dc, outer, client, title);
  // The menu bar takes the strip directly above the client area, the same height that
  // WM_NCCALCSIZE sets aside.
  if (int height = MenuBarHeight(hwnd))
    PaintMenuBar(hwnd, dc, RECT{client.left, client.top - height, client.right, client.top});
  PaintFrameBars(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// Takes a screen point and tries the client area, the menu bar and the frame's bars in turn; what
// is left of the window is border. Right and bottom edges count as outside.
LRESULT HitTest(HWND hwnd, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT window{};
  if (!GetWindowRect(hwnd, &window)) return HTNOWHERE;
  if (p.x < window.left || p.x >= window.right || p.y < window.top || p.y >= window.bottom)
    return HTNOWHERE;
  POINT local = p;
  ScreenToClient(hwnd, &local);
  RECT client{};
  GetClientRect(hwnd, &client);
  if (local.x >= 0 && local.y >= 0 && local.x < client.right && local.y < client.bottom)
    return HTCLIENT;
  if (OnMenuBar(hwnd, p)) return HTMENU;
  // Taken only now, after the calls above that work without it, for the two functions that expect
  // it held.
  Guard guard(Lock());
  if (Window* w = FindLocked(hwnd)) {
    // The frame bars are looked up relative to the window's corner, so a point at 110 in a window
    // that starts at 100 becomes 10.
    POINT origin = WindowOriginOnScreenLocked(*w);
    if (LRESULT bar = FrameBarHitLocked(*w, POINT{p.x - origin.x, p.y - origin.y}); bar != HTNOWHERE) return bar;
  }
  return HTBORDER;
}

// Null for a top-level window, which is where messages handed up from parent to parent come to an
// end.
HWND ParentOfChild(HWND hwnd) {
  Guard guard(Lock());
  Window* w = FindLocked(hwnd);
  return w && IsChildStyle(*w) ? w->parent : nullptr;
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
      // The creation text becomes the window text here. A procedure that keeps WM_NCCREATE to
      // itself has to store it on its own.
      if (cs) StoreText(hwnd, cs->lpszName);
      return TRUE;
    }
    // lParam arrives as the window's rectangle and is cut down in place to the client area.
    case WM_NCCALCSIZE: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return 0;
      DWORD style = 0, exStyle = 0;
      bool child = false;
      {
        Guard guard(Lock());
        Window* w = FindLocked(hwnd);
        if (!w) return 0;
        style = w->style;
        exStyle = w->exStyle;
        child = IsChildStyle(*w);
      }
      // Worked out from the copied styles with the lock released, as is the menu bar's height
      // further down.
      RECT in = NonClientInsets(style, exStyle, child);
      SIZE bars{};
      {
        Guard guard(Lock());
        if (Window* w = FindLocked(hwnd)) bars = FrameBarRoomLocked(*w);
      }
      rect->left += in.left;
      // Only a top-level window gives room to a menu bar.
      rect->top += in.top + (child ? 0 : MenuBarHeight(hwnd));
      // A window smaller than its frame gets an empty client area, not a negative one: 10 wide
      // with 8 taken on each side gives left 8 and right max(8, 2) = 8.
      rect->right = std::max(rect->left, rect->right - in.right - bars.cx);
      rect->bottom = std::max(rect->top, rect->bottom - in.bottom - bars.cy);
      return 0;
    }
    case WM_SETTEXT:
      StoreText(hwnd, reinterpret_cast<LPCWSTR>(lParam));
      // A caption shows the new text at once.
      if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) PaintFrame(hwnd);
      return TRUE;
    case WM_GETTEXT: return CopyText(hwnd, wParam, reinterpret_cast<LPWSTR>(lParam));
    case WM_GETTEXTLENGTH: {
      Guard guard(Lock());
      Window* w = FindLocked(hwnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    // The empty pair marks the window as painted; without it WM_PAINT would keep coming.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = BackgroundBrush(hwnd);
      // 0 tells the sender that the background still has to be erased.
      if (!brush || !wParam) return 0;
      RECT client{};
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_NCPAINT: PaintFrame(hwnd); return 0;
    case WM_NCHITTEST: return HitTest(hwnd, lParam);
    case WM_IME_COMPOSITION:
      // Showing the composition and delivering its result are separate: one message may do both,
      // and either hook may be unset.
      if (ImeCompositionShower show = g_imeCompositionShower.Get()) show(hwnd, message, lParam);
      if (lParam & GCS_RESULTSTR)
        if (ImeResultReader read = g_imeResultReader.Get())
          for (char16_t unit : read(hwnd)) SendMessageW(hwnd, WM_IME_CHAR, unit, 1);
      return 0;
    // Committed text thus reaches a window as ordinary WM_CHAR, one UTF-16 unit at a time, unless
    // its procedure handles an earlier message.
    case WM_IME_CHAR: return SendMessageW(hwnd, WM_CHAR, wParam, lParam);
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      if (ImeCompositionShower show = g_imeCompositionShower.Get()) show(hwnd, message, lParam);
      return 0;
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == static_cast<WPARAM>(HTVSCROLL) || wParam == static_cast<WPARAM>(HTHSCROLL))
        TrackFrameBar(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // The input queue names frame presses by the frame's own parts, so the bar is looked
      // for by position as well.
      if (POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
          message == WM_NCLBUTTONDOWN && (wParam == static_cast<WPARAM>(HTMENU) || OnMenuBar(hwnd, at)))
        TrackMenuBar(hwnd, MenuBarItemAt(hwnd, at), false);
      return 0;
    case WM_SYSCHAR: {
      // Alt and Space opens the top-level window's system menu; Alt and a letter the bar item
      // with that mnemonic.
      if (wParam == u' ') {
        // Returns at once, so a space is not also looked up as a mnemonic.
        TrackSystemMenu(hwnd);
        return 0;
      }
      HWND root = GetAncestor(hwnd, GA_ROOT);
      // The bar belongs to the top-level window, though the key went to the focused child. A
      // negative index means that no item has the letter.
      int index = MenuBarMnemonic(root, static_cast<WCHAR>(wParam));
      if (index >= 0) TrackMenuBar(root, index, true);
      return 0;
    }
    case WM_NCACTIVATE: return TRUE;
    case WM_SIZING: return TRUE;
    case WM_SETCURSOR: {
      // The parent is asked first and may set the cursor itself. Its own default handling asks the
      // next parent, so the outermost window has the first say.
      if (HWND parent = ParentOfChild(hwnd))
        if (SendMessageW(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (LOWORD(lParam) == HTCLIENT) {
        // A class without a cursor leaves the present one alone, for a procedure that sets its
        // own.
        HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(hwnd, GCLP_HCURSOR));
        if (cursor) SetCursor(cursor);
      } else {
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
      }
      return FALSE;
    }
    case WM_WINDOWTHREADTASK:
      RunWindowThreadTasks(hwnd);
      return 0;
    case WM_MOUSEACTIVATE: {
      // A nonzero answer from a parent decides whether the click activates; otherwise the window
      // is activated.
      if (HWND parent = ParentOfChild(hwnd))
        if (LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
      return MA_ACTIVATE;
    }
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which does not get the focus.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) SetFocus(hwnd);
      return 0;
    // WM_MOVE and WM_SIZE are made here, so a procedure that handles this message without passing
    // it on does not get them from it.
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!pos) return 0;
      RECT client{};
      GetClientRect(hwnd, &client);
      if (!(pos->flags & SWP_NOMOVE)) {
        // WM_MOVE carries the client area's corner, in the parent's client coordinates for a child
        // and on the screen for a top-level window.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        if (HWND parent = ParentOfChild(hwnd)) ScreenToClient(parent, &origin);
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
      }
      if (!(pos->flags & SWP_NOSIZE))
        SendMessageW(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(client.right, client.bottom));
      return 0;
    }
    case WM_SETREDRAW: {
      Guard guard(Lock());
      // A wParam of 0 turns drawing off, anything else turns it on again.
      if (Window* w = FindLocked(hwnd)) w->redrawOff = !wParam;
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits are for the system's own use and are masked off, so 0xF063 is still
      // SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        // Goes through WM_CLOSE, so the window's procedure can ask the user or refuse.
        case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
      }
    // Bit 29 of lParam is set while Alt is held. The close is posted, not sent, so this key
    // message is finished before the window goes away.
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window the focus stands in: closed on its own, the focused
      // child would be destroyed under a frame that still uses it.
      if (wParam == VK_F4 && (lParam & (1 << 29)))
        PostMessageW(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      // F10 opens the first menu of the top-level window's bar.
      if (wParam == VK_F10) {
        HWND root = GetAncestor(hwnd, GA_ROOT);
        // Without a menu bar F10 does nothing.
        if (MenuBarHeight(root)) TrackMenuBar(root, 0, true);
      }
      return 0;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Unhandled wheel turns and context-menu requests go up to the parent.
      if (HWND parent = ParentOfChild(hwnd)) return SendMessageW(parent, message, wParam, lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // The DC gets the same background colour as the brush returned, so the text's own background
      // matches the area around it. Edits and list boxes use the window colour, the rest the
      // button face.
      HDC dc = reinterpret_cast<HDC>(wParam);
      bool editLike = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      int back = editLike ? COLOR_WINDOW : COLOR_BTNFACE;
      if (dc) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(back));
      }
      return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    default: return 0;
  }
}
