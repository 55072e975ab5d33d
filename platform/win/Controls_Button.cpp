// The "Button" class: push buttons, check boxes, radio buttons and group boxes.
#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

// Runs a button window: its procedure turns mouse, keyboard and BM_ messages into bits of one
// state word, and painting reads that word back to choose the look. The word lives in a window
// property, so no object has to be made or freed per button. State changes go through one setter,
// which invalidates the window when a bit really changes; WM_PAINT then redraws it from scratch. A
// finished mouse or space bar press and BM_CLICK all end in the same click step, which updates
// automatic check marks first and then notifies the parent. Images and image lists are held as
// borrowed handles in further properties.
constexpr char16_t kStateProperty[] = u"QvButtonState";
constexpr char16_t kBitmapProperty[] = u"QvButtonBitmap";
constexpr char16_t kIconProperty[] = u"QvButtonIcon";
// The image list BCM_SETIMAGELIST gave (not owned), and its alignment in the second property.
constexpr char16_t kImageListProperty[] = u"QvButtonImageList";
constexpr char16_t kImageAlignProperty[] = u"QvButtonImageAlign";

// Reads the kind from the live window style on each call, so a change by BM_SETSTYLE counts from
// the next message or paint on.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

// True for the kinds that carry a check mark, whether automatic or not, and also when BS_PUSHLIKE
// makes them look like push buttons. For other kinds BM_SETCHECK does nothing and BM_GETCHECK
// answers 0.
bool IsCheckKind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
         kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Check state in the low bits, BST_PUSHED and BST_FOCUS as the platform reports them.
UINT State(HWND hwnd) {
  // The number itself is stored as the property's handle value. A window without the property
  // gives null, hence 0: unchecked, not pushed and without focus, so nothing needs setting up at
  // creation.
  return static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kStateProperty)));
}
// Replaces the whole word, so callers must merge their bits into State(hwnd) first. An unchanged
// value returns early, which keeps repeated mouse moves and auto-repeated keys from repainting the
// button.
void SetState(HWND hwnd, UINT state) {
  UINT old = State(hwnd);
  if (old == state) return;
  SetPropW(hwnd, kStateProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(state)));
  InvalidateRect(hwnd, nullptr, TRUE);
}
// Exchanges only the two low bits; pushed, focus and hot survive. With focus (8) and checked (1)
// the word is 9, and unchecking leaves 8.
void SetCheck(HWND hwnd, UINT check) { SetState(hwnd, (State(hwnd) & ~3u) | (check & 3u)); }

// The automatic radio buttons of the same group: from the group's first control (WS_GROUP)
// to the next control that starts a group.
void UncheckGroupOthers(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  HWND first = hwnd;
  // Walks back through the siblings to the one with WS_GROUP, or to the very first when none has
  // it. With siblings 1 to 4, where 1 and 4 have WS_GROUP, a click on 3 goes back to 1; the loop
  // below then visits 1, 2 and 3 and stops at 4.
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    // The first control usually has WS_GROUP itself, so it is exempt from the test that ends the
    // group.
    if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (w != hwnd && Kind(w) == BS_AUTORADIOBUTTON) SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// Kinds that aren't automatic keep their check here and leave it to the parent to change it.
void Click(HWND hwnd) {
  DWORD kind = Kind(hwnd);
  UINT check = State(hwnd) & 3u;
  if (kind == BS_AUTOCHECKBOX) {
    // Any non-zero check is cleared, so an indeterminate mark set by message also goes to
    // unchecked.
    SetCheck(hwnd, check ? BST_UNCHECKED : BST_CHECKED);
  } else if (kind == BS_AUTO3STATE) {
    // Cycles unchecked (0), checked (1), indeterminate (2) and back: (2 + 1) % 3 is 0.
    SetCheck(hwnd, (check + 1) % 3);
  } else if (kind == BS_AUTORADIOBUTTON) {
    SetCheck(hwnd, BST_CHECKED);
    UncheckGroupOthers(hwnd);
  }
  // Sent after the check marks have changed, so a parent that asks BM_GETCHECK in its handler gets
  // the new value. Nothing here uses the window afterwards, since that handler may destroy it.
  Notify(hwnd, BN_CLICKED);
}

constexpr UINT kHot = 0x0200;  // the pointer is over the button (BST_HOT)

// The image BM_SETIMAGE gave, and its type.
HANDLE Image(HWND hwnd, UINT type) { return GetPropW(hwnd, type == IMAGE_ICON ? kIconProperty : kBitmapProperty); }

// An owner-drawn button leaves all drawing to its parent.
void DrawOwner(HWND hwnd, HDC dc, const RECT& client, UINT state, UINT action) {
  // The structure lives on the stack, which works because SendMessageW returns only after the
  // parent has drawn.
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemAction = action;
  if (state & BST_PUSHED) item.itemState |= ODS_SELECTED;
  if (state & BST_FOCUS) item.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
  if (state & kHot) item.itemState |= ODS_HOTLIGHT;
  item.hwndItem = hwnd;
  item.hDC = dc;
  item.rcItem = client;
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

// The caption of a push button: its image when it shows one, else its text.
void DrawContent(HWND hwnd, HDC dc, DWORD style, RECT area, const std::u16string& text, bool enabled) {
  // An image list takes precedence over an icon or bitmap, and those over the text.
  if (auto list = static_cast<HIMAGELIST>(GetPropW(hwnd, kImageListProperty))) {
    // A one-image list shows its image in every state; a list of four or more shows its fourth
    // while the button is disabled.
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    const int index = ImageList_GetImageCount(list) > 3 && !enabled ? 3 : 0;
    // Left alignment is the value 0, so a missing alignment property also reads as left.
    const UINT align = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kImageAlignProperty)));
    // Each alignment but left centres the image and draws no text.
    if (align != BUTTON_IMAGELIST_ALIGN_LEFT) {
      ImageList_Draw(list, index, dc, (area.left + area.right - cx) / 2, (area.top + area.bottom - cy) / 2, ILD_NORMAL);
      return;
    }
    // On the left the image leads, and the caption takes the rest of the face.
    ImageList_Draw(list, index, dc, area.left + 2, (area.top + area.bottom - cy) / 2, ILD_NORMAL);
    RECT rest = area;
    // Two pixels of margin before the image and two after it: a 16-pixel image starts at 2 and the
    // caption's area at 20.
    rest.left += cx + 4;
    DrawLabel(dc, text, rest, DT_CENTER | DT_SINGLELINE | DT_VCENTER, enabled);
    return;
  }
  // BS_ICON wins when both image styles are set.
  UINT type = (style & BS_ICON) ? IMAGE_ICON : IMAGE_BITMAP;
  if (style & (BS_ICON | BS_BITMAP)) {
    HANDLE image = Image(hwnd, type);
    SIZE size = ImageSize(image, type);
    DrawImage(dc, image, type, (area.left + area.right - size.cx) / 2, (area.top + area.bottom - size.cy) / 2);
    return;
  }
  // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it serves as the mask; with both bits
  // or neither the text is centred.
  UINT align = (style & BS_CENTER) == BS_LEFT ? DT_LEFT : (style & BS_CENTER) == BS_RIGHT ? DT_RIGHT : DT_CENTER;
  UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  DrawLabel(dc, text, area, align | lines, enabled);
}

// The type decides the path: owner-drawn buttons leave at once, then come push faces (including
// push-like check boxes), boxes with a label, and group frames.
void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  const DWORD style = paint.style;
  DWORD kind = style & BS_TYPEMASK;
  UINT state = State(hwnd);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool focused = (state & BST_FOCUS) != 0;
  if (kind == BS_OWNERDRAW) {
    DrawOwner(hwnd, dc, client, state, ODA_DRAWENTIRE);
    return;
  }
  bool pushLike = (style & BS_PUSHLIKE) && IsCheckKind(kind);
  bool push = (!IsCheckKind(kind) && kind != BS_GROUPBOX) || pushLike;
  // Besides choosing the brush, this call sets the DC's colours, so it comes before the drawing
  // below.
  HBRUSH background = ParentBrush(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  // A group box leaves its inside to the controls it surrounds.
  if (kind != BS_GROUPBOX) FillRect(dc, &client, background);
  std::u16string text = TextOf(hwnd);
  if (push) {
    // A push-like check box has no box to show its mark, so checked and indeterminate both appear
    // as a pressed face.
    bool down = (state & BST_PUSHED) || (pushLike && (state & 3u));
    look::Role face = !enabled ? look::Role::Face
                      : down ? look::Role::Pressed
                      : (state & kHot) ? look::Role::Hot
                                       : look::Role::Face;
    look::Fill(dc, client, face);
    // The default button and the focused one are outlined in the accent, the default twice.
    bool accent = enabled && (kind == BS_DEFPUSHBUTTON || focused || (state & kHot));
    look::Frame(dc, client, accent ? look::Role::HotBorder : look::Role::Border);
    if (kind == BS_DEFPUSHBUTTON && enabled) {
      RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
      look::Frame(dc, inner, look::Role::HotBorder);
    }
    RECT label{client.left + 4, client.top + 2, client.right - 4, client.bottom - 2};
    DrawContent(hwnd, dc, style, label, text, enabled);
    if (focused) look::FocusRect(dc, RECT{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2});
  } else if (IsCheckKind(kind)) {
    const int box = 13;
    // Centres the box vertically: in a client area 23 high, (23 - 13) / 2 puts it 5 pixels down.
    int top = client.top + (client.bottom - client.top - box) / 2;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    int boxLeft = leftText ? client.right - box : client.left;
    look::DrawCheck(dc, POINT{boxLeft, top}, box, IsRadio(kind), static_cast<int>(state & 3u), enabled,
                    (state & (kHot | BST_PUSHED)) != 0);
    RECT label = client;
    if (leftText)
      label.right = boxLeft - 4;
    else
      label.left = boxLeft + box + 4;
    DrawLabel(dc, text, label, (leftText ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focused && !text.empty()) {
      // DT_CALCRECT only measures and changes the rectangle it is given, hence the copy. The focus
      // rectangle then hugs the text, on the right edge of the label when the text stands left of
      // the box.
      RECT extent = label;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_SINGLELINE | DT_CALCRECT);
      int height = extent.bottom - extent.top;
      int y = (client.top + client.bottom - height) / 2;
      int x = leftText ? label.right - (extent.right - extent.left) : label.left;
      look::FocusRect(dc, RECT{x - 2, y - 1, x + (extent.right - extent.left) + 2, y + height + 1});
    }
  } else if (kind == BS_GROUPBOX) {
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The frame's top line runs through the middle of the caption: with text 16 high it lies 8
    // pixels down.
    int middle = client.top + extent.cy / 2;
    RECT frame{client.left, middle, client.right, client.bottom};
    look::Frame(dc, frame, look::Role::Border);
    if (!text.empty()) {
      RECT label{client.left + 6, client.top, client.left + 10 + extent.cx, client.top + extent.cy};
      // Wipes the frame line behind the caption. The patch is 4 pixels wider than the text, which
      // starts 2 pixels in, leaving a gap of 2 on either side.
      FillRect(dc, &label, background);
      label.left += 2;
      DrawLabel(dc, text, label, DT_LEFT | DT_SINGLELINE, enabled);
    }
  }
}

// Returns early when nothing changes, so the parent hears of each entering or leaving once,
// however many mouse moves arrive.
void SetHot(HWND hwnd, bool hot) {
  UINT state = State(hwnd);
  if (((state & kHot) != 0) == hot) return;
  // A tracking request yields a single WM_MOUSELEAVE, so each entry has to ask anew.
  if (hot) TrackLeave(hwnd);
  SetState(hwnd, hot ? (state | kHot) : (state & ~kHot));
  if (HWND parent = GetParent(hwnd)) {
    NMBCHOTITEM change{};
    change.hdr.hwndFrom = hwnd;
    change.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    change.hdr.code = BCN_HOTITEMCHANGE;
    change.dwFlags = hot ? HICF_ENTERING : HICF_LEAVING;
    SendMessageW(parent, WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
  }
}

}  // namespace

// The kind is read once, before the message is handled. Mouse and space bar presses share
// BST_PUSHED: pressing sets it, releasing clicks only if it is still set, and losing the capture
// or the focus clears it, which cancels the press.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD kind = Kind(hwnd);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
    case WM_SETFONT:
    case WM_GETFONT:
      return PaintedControlMessage(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      // The default procedure stores the new text first; the repaint then fetches it.
      LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // The dialog manager uses these codes to move the default mark between push buttons and to
    // treat radio buttons as a group.
    case WM_GETDLGCODE:
      if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as an ordinary press, so quick clicks aren't lost.
    case WM_LBUTTONDBLCLK:
      if (kind == BS_GROUPBOX) return 0;
      // With the capture, moves and the release still arrive when the pointer is outside the
      // button.
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetState(hwnd, State(hwnd) | BST_PUSHED);
      return 0;
    case WM_MOUSEMOVE:
      if (kind == BS_GROUPBOX) return 0;
      // While the mouse is held, the button pops up when the pointer leaves it and goes down again
      // when it returns.
      if (GetCapture() == hwnd) {
        UINT state = State(hwnd);
        SetState(hwnd, InClient(hwnd, lParam) ? (state | BST_PUSHED) : (state & ~BST_PUSHED));
      }
      SetHot(hwnd, InClient(hwnd, lParam));
      return 0;
    case WM_MOUSELEAVE:
      SetHot(hwnd, false);
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      // Must be read before the lines below: they clear the pushed bit, and ReleaseCapture also
      // brings WM_CAPTURECHANGED, which clears it too.
      bool clicked = (State(hwnd) & BST_PUSHED) && InClient(hwnd, lParam);
      SetState(hwnd, State(hwnd) & ~BST_PUSHED);
      ReleaseCapture();
      // Last, because the parent's handler may destroy the button.
      if (clicked) Click(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      SetState(hwnd, State(hwnd) & ~BST_PUSHED);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetState(hwnd, State(hwnd) | BST_PUSHED);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (State(hwnd) & BST_PUSHED)) {
        SetState(hwnd, State(hwnd) & ~BST_PUSHED);
        Click(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
      SetState(hwnd, State(hwnd) | BST_FOCUS);
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      SetState(hwnd, State(hwnd) & ~(BST_FOCUS | BST_PUSHED));
      if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return IsCheckKind(kind) ? static_cast<LRESULT>(State(hwnd) & 3u) : 0;
    case BM_SETCHECK:
      // Changing the check by message never notifies the parent.
      if (IsCheckKind(kind)) SetCheck(hwnd, static_cast<UINT>(wParam) & 3u);
      return 0;
    case BM_GETSTATE:
      // The hot bit is kept back; callers get the check, pushed and focus bits.
      return static_cast<LRESULT>(State(hwnd) & ~kHot);
    case BM_SETSTATE: {
      UINT state = State(hwnd);
      // Changes only the pressed look: no click follows and the parent isn't told.
      SetState(hwnd, wParam ? (state | BST_PUSHED) : (state & ~BST_PUSHED));
      return 0;
    }
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      // The low 16 bits hold the button's own styles, the high ones the window's, such as
      // WS_VISIBLE, which must stay. 0x50010000 with wParam 1 becomes 0x50010001, a default push
      // button.
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | (wParam & 0xFFFFu)));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd) && kind != BS_GROUPBOX) Click(hwnd);
      return 0;
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
      UINT type = static_cast<UINT>(wParam);
      HANDLE previous = Image(hwnd, type);
      SetPropW(hwnd, type == IMAGE_ICON ? kIconProperty : kBitmapProperty, reinterpret_cast<HANDLE>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      // The earlier handle goes back to the caller, as the button never frees images.
      return reinterpret_cast<LRESULT>(previous);
    }
    case BCM_SETIMAGELIST: {
      const auto* image = reinterpret_cast<const BUTTON_IMAGELIST*>(lParam);
      if (!image) return FALSE;
      // A null list makes DrawContent fall back to the icon, bitmap or text.
      SetPropW(hwnd, kImageListProperty, image->himl);
      SetPropW(hwnd, kImageAlignProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(image->uAlign)));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case BM_GETIMAGE:
      return wParam == IMAGE_BITMAP || wParam == IMAGE_ICON
                 ? reinterpret_cast<LRESULT>(Image(hwnd, static_cast<UINT>(wParam)))
                 : 0;
    case WM_NCDESTROY:
      // Only the properties go; the images and the list still belong to whoever supplied them.
      RemovePropW(hwnd, kStateProperty);
      RemovePropW(hwnd, kBitmapProperty);
      RemovePropW(hwnd, kIconProperty);
      RemovePropW(hwnd, kImageListProperty);
      RemovePropW(hwnd, kImageAlignProperty);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
