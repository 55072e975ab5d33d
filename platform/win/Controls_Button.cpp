// The "Button" class: push buttons, check boxes, radio buttons and group boxes.
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

constexpr char16_t kStateProperty[] = u"QvButtonState";

DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckKind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
         kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Check state in the low bits, BST_PUSHED and BST_FOCUS as the platform reports them.
UINT State(HWND hwnd) {
  return static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kStateProperty)));
}
void SetState(HWND hwnd, UINT state) {
  UINT old = State(hwnd);
  if (old == state) return;
  SetPropW(hwnd, kStateProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(state)));
  InvalidateRect(hwnd, nullptr, TRUE);
}
void SetCheck(HWND hwnd, UINT check) { SetState(hwnd, (State(hwnd) & ~3u) | (check & 3u)); }

// The automatic radio buttons of the same group: from the group's first control (WS_GROUP)
// to the next control that starts a group.
void UncheckGroupOthers(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  HWND first = hwnd;
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (w != hwnd && Kind(w) == BS_AUTORADIOBUTTON) SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(HWND hwnd) {
  DWORD kind = Kind(hwnd);
  UINT check = State(hwnd) & 3u;
  if (kind == BS_AUTOCHECKBOX) {
    SetCheck(hwnd, check ? BST_UNCHECKED : BST_CHECKED);
  } else if (kind == BS_AUTO3STATE) {
    SetCheck(hwnd, (check + 1) % 3);
  } else if (kind == BS_AUTORADIOBUTTON) {
    SetCheck(hwnd, BST_CHECKED);
    UncheckGroupOthers(hwnd);
  }
  Notify(hwnd, BN_CLICKED);
}

void Paint(HWND hwnd) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  RECT client = paint.client;
  const DWORD style = paint.style;
  DWORD kind = style & BS_TYPEMASK;
  UINT state = State(hwnd);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool push = !IsCheckKind(kind) && kind != BS_GROUPBOX;
  HBRUSH background = ParentBrush(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  if (kind != BS_OWNERDRAW) FillRect(dc, &client, background);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  std::u16string text = TextOf(hwnd);
  if (push && kind != BS_OWNERDRAW) {
    bool pressed = (state & BST_PUSHED) != 0;
    RECT face = client;
    if (kind == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    HBRUSH light = GetSysColorBrush(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    HBRUSH dark = GetSysColorBrush(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    RECT top{face.left, face.top, face.right, face.top + 1};
    RECT left{face.left, face.top, face.left + 1, face.bottom};
    RECT bottom{face.left, face.bottom - 1, face.right, face.bottom};
    RECT right{face.right - 1, face.top, face.right, face.bottom};
    FillRect(dc, &top, light);
    FillRect(dc, &left, light);
    FillRect(dc, &bottom, dark);
    FillRect(dc, &right, dark);
    RECT label = face;
    if (pressed) label = RECT{label.left + 1, label.top + 1, label.right + 1, label.bottom + 1};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else if (IsCheckKind(kind)) {
    int box = 13;
    int top = client.top + (client.bottom - client.top - box) / 2;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    int boxLeft = leftText ? client.right - box : client.left;
    RECT frame{boxLeft, top, boxLeft + box, top + box};
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (IsRadio(kind))
      Ellipse(dc, frame.left, frame.top, frame.right, frame.bottom);
    else
      Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    UINT check = state & 3u;
    if (check) {
      HBRUSH mark = GetSysColorBrush(check == BST_INDETERMINATE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
      if (IsRadio(kind)) {
        SelectObject(dc, mark);
        SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, frame.left + 4, frame.top + 4, frame.right - 3, frame.bottom - 3);
      } else {
        HPEN tick = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWTEXT));
        SelectObject(dc, tick);
        MoveToEx(dc, frame.left + 3, frame.top + 6, nullptr);
        LineTo(dc, frame.left + 5, frame.top + 9);
        LineTo(dc, frame.left + 10, frame.top + 3);
        SelectObject(dc, pen);
        DeleteObject(tick);
      }
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    RECT label = client;
    if (leftText)
      label.right = frame.left - 4;
    else
      label.left = frame.right + 4;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else if (kind == BS_GROUPBOX) {
    SIZE extent{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    int middle = client.top + extent.cy / 2;
    RECT frame{client.left, middle, client.right, client.bottom};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    if (!text.empty()) {
      RECT label{client.left + 6, client.top, client.left + 10 + extent.cx, client.top + extent.cy};
      FillRect(dc, &label, background);
      label.left += 2;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE);
    }
  }
}

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD kind = Kind(hwnd);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the face
    case WM_SETFONT:
    case WM_GETFONT:
      return FontMessage(hwnd, message, wParam, lParam);
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (kind == BS_GROUPBOX) return 0;
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetState(hwnd, State(hwnd) | BST_PUSHED);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        UINT state = State(hwnd);
        SetState(hwnd, Inside(hwnd, lParam) ? (state | BST_PUSHED) : (state & ~BST_PUSHED));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      bool clicked = (State(hwnd) & BST_PUSHED) && Inside(hwnd, lParam);
      SetState(hwnd, State(hwnd) & ~BST_PUSHED);
      ReleaseCapture();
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
      return static_cast<LRESULT>(State(hwnd));
    case BM_SETSTATE: {
      UINT state = State(hwnd);
      SetState(hwnd, wParam ? (state | BST_PUSHED) : (state & ~BST_PUSHED));
      return 0;
    }
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | (wParam & 0xFFFFu)));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd) && kind != BS_GROUPBOX) Click(hwnd);
      return 0;
    case WM_NCDESTROY:
      RemovePropW(hwnd, kStateProperty);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
