// The "Static" class: texts, pictures, rectangles and etched lines.
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Icon.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

// Paints a static control according to the type bits of its style: a parent-drawn item, a filled
// or framed rectangle, an etched line, a picture or text. It keeps no state object; picture
// handles live in two window properties, and the text is fetched when painting. Messages that
// change the look store the new value and invalidate the window, and the next WM_PAINT reads it
// back. Clicks and enable changes are reported to the parent only with SS_NOTIFY.
constexpr char16_t kImageProperty[] = u"QvStaticImage";

constexpr char16_t kIconProperty[] = u"QvStaticIcon";

// Icons and bitmaps have separate slots, so setting one leaves the other in place. The answer is
// null when nothing has been set.
HANDLE Image(HWND hwnd, UINT type) { return GetPropW(hwnd, type == IMAGE_ICON ? kIconProperty : kImageProperty); }

// Replaces the picture of one type and repaints; answers the previous one.
HANDLE SetImage(HWND hwnd, UINT type, HANDLE image) {
  // Must be read before the property is overwritten. The old handle goes back to the caller and is
  // not destroyed here.
  HANDLE previous = Image(hwnd, type);
  SetPropW(hwnd, type == IMAGE_ICON ? kIconProperty : kImageProperty, image);
  InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

void DrawPicture(HWND hwnd, HDC dc, const RECT& client, DWORD style, UINT type) {
  HANDLE image = Image(hwnd, type);
  SIZE size = ImageSize(image, type);
  int x = client.left, y = client.top;
  // Centers the picture in the client area: 32 pixels in a width of 100 start at 34. A larger
  // picture gets a negative offset, -8 for 32 in 16, and so loses the same amount on both sides.
  // Without the flag it starts at the top left corner.
  if (style & SS_CENTERIMAGE) {
    x = (client.left + client.right - size.cx) / 2;
    y = (client.top + client.bottom - size.cy) / 2;
  }
  DrawImage(dc, image, type, x, y);
}

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  const DWORD style = paint.style;
  // The kind is a number in the low bits, not a set of flags, so it has to be masked out and
  // compared as a whole. Flags such as SS_CENTERIMAGE and SS_SUNKEN are tested on the full style.
  DWORD kind = style & SS_TYPEMASK;
  if (kind == SS_OWNERDRAW) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
    item.hwndItem = hwnd;
    item.hDC = dc;
    item.rcItem = client;
    // The item structure is on the stack and the DC belongs to this paint, so the message must be
    // sent, not posted: both are valid only until the call returns.
    if (HWND parent = GetParent(hwnd))
      SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
    // The parent has the whole area to itself; no background, text or sunken frame is added
    // afterwards.
    return;
  }
  HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
  switch (kind) {
    case SS_BLACKRECT: look::Fill(dc, client, look::Role::FieldText); break;
    case SS_GRAYRECT: look::Fill(dc, client, look::Role::Border); break;
    case SS_WHITERECT: look::Fill(dc, client, look::Role::Field); break;
    case SS_BLACKFRAME:
      FillRect(dc, &client, background);
      look::Frame(dc, client, look::Role::FieldText);
      break;
    case SS_GRAYFRAME:
      FillRect(dc, &client, background);
      look::Frame(dc, client, look::Role::Border);
      break;
    case SS_WHITEFRAME:
      FillRect(dc, &client, background);
      look::Frame(dc, client, look::Role::Field);
      break;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
      FillRect(dc, &client, background);
      RECT line = client;
      // The horizontal kind becomes a one-pixel line along the top edge and the vertical kind one
      // along the left edge; the frame kind keeps the full rectangle.
      if (kind == SS_ETCHEDHORZ) line.bottom = line.top + 1;
      if (kind == SS_ETCHEDVERT) line.right = line.left + 1;
      if (kind == SS_ETCHEDFRAME)
        look::Frame(dc, line, look::Role::Border);
      else
        look::Fill(dc, line, look::Role::Border);
      break;
    }
    case SS_BITMAP:
    case SS_ICON:
      FillRect(dc, &client, background);
      // The kind also picks the slot, so an SS_BITMAP control doesn't show an icon that was set on
      // it.
      DrawPicture(hwnd, dc, client, style, kind == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP);
      break;
    default: {
      FillRect(dc, &client, background);
      std::u16string text = TextOf(hwnd);
      // Only the simple and no-wrap kinds stay on one line. The remaining kinds wrap at words, and
      // those not listed are aligned left.
      UINT format = kind == SS_CENTER ? DT_CENTER | DT_WORDBREAK
                    : kind == SS_RIGHT ? DT_RIGHT | DT_WORDBREAK
                    : (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) ? DT_LEFT | DT_SINGLELINE
                                                                        : DT_LEFT | DT_WORDBREAK;
      if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
      // For text this flag means vertical centering, which DrawText does only for single lines, so
      // word wrapping has to be taken out first.
      if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      DrawLabel(dc, text, client, format, IsWindowEnabled(hwnd) != FALSE);
      break;
    }
  }
  // Comes last because the fills above cover the whole client area and would paint over the frame.
  if (style & SS_SUNKEN) look::Frame(dc, client, look::Role::Border);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool notify = (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) != 0;
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
    case WM_SETFONT:
    case WM_GETFONT:
      return PaintedControlMessage(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      // The default handling stores the new text first; the repaint then picks it up.
      LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      if (notify) Notify(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_GETDLGCODE:
      // Tells the dialog manager that this is a static control, which takes no keyboard input.
      return DLGC_STATIC;
    case STM_SETIMAGE:
      // Only bitmaps and icons have a slot; other types answer 0 and change nothing.
      if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
      return reinterpret_cast<LRESULT>(SetImage(hwnd, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP || wParam == IMAGE_ICON
                 ? reinterpret_cast<LRESULT>(Image(hwnd, static_cast<UINT>(wParam)))
                 : 0;
    case STM_SETICON:
      // The older icon message carries its handle in wParam, whereas STM_SETIMAGE uses lParam.
      // Both fill the same icon slot, so either can read what the other set.
      return reinterpret_cast<LRESULT>(SetImage(hwnd, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(Image(hwnd, IMAGE_ICON));
    case WM_LBUTTONDOWN:
      if (notify) Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) Notify(hwnd, STN_DBLCLK);
      return 0;
    case WM_NCDESTROY:
      // Window properties should be removed before the window is gone. This drops just the
      // entries; the pictures themselves stay with whoever supplied them.
      RemovePropW(hwnd, kImageProperty);
      RemovePropW(hwnd, kIconProperty);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
