// The "Static" class: texts, pictures, rectangles and etched lines.
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Icon.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

constexpr char16_t kImageProperty[] = u"QvStaticImage";

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  const DWORD style = paint.style;
  DWORD kind = style & SS_TYPEMASK;
  HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
  switch (kind) {
    case SS_BLACKRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
      FillRect(dc, &client, background);
      RECT line = client;
      if (kind == SS_ETCHEDHORZ) line.bottom = line.top + 1;
      if (kind == SS_ETCHEDVERT) line.right = line.left + 1;
      if (kind == SS_ETCHEDFRAME)
        FrameRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      else
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      break;
    }
    case SS_BITMAP: {
      FillRect(dc, &client, background);
      auto bitmap = static_cast<HBITMAP>(GetPropW(hwnd, kImageProperty));
      BITMAP info{};
      if (bitmap && GetObjectW(bitmap, sizeof info, &info)) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        int x = 0, y = 0;
        if (style & SS_CENTERIMAGE) {
          x = (client.right - info.bmWidth) / 2;
          y = (client.bottom - std::abs(info.bmHeight)) / 2;
        }
        BitBlt(dc, x, y, info.bmWidth, std::abs(info.bmHeight), memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
      }
      break;
    }
    case SS_OWNERDRAW:
    case SS_ICON:
      FillRect(dc, &client, background);
      break;
    default: {
      FillRect(dc, &client, background);
      SetBkMode(dc, TRANSPARENT);
      if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      std::u16string text = TextOf(hwnd);
      UINT format = kind == SS_CENTER ? DT_CENTER | DT_WORDBREAK
                    : kind == SS_RIGHT ? DT_RIGHT | DT_WORDBREAK
                    : (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) ? DT_LEFT | DT_SINGLELINE
                                                                        : DT_LEFT | DT_WORDBREAK;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client, format);
      break;
    }
  }
  if (style & SS_SUNKEN) FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFONT:
    case WM_GETFONT:
      return FontMessage(hwnd, message, wParam, lParam);
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return message == WM_SETTEXT ? result : 0;
    }
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP) return 0;
      HANDLE previous = GetPropW(hwnd, kImageProperty);
      SetPropW(hwnd, kImageProperty, reinterpret_cast<HANDLE>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(GetPropW(hwnd, kImageProperty)) : 0;
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) Notify(hwnd, STN_CLICKED);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
