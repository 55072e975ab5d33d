#include "platform/win/DialogManager.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/MulDiv.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

constexpr char16_t kDataProperty[] = u"QvDialogData";

struct DialogData {
  DLGPROC proc = nullptr;
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE units{8, 16};
  INT_PTR result = 0;
  bool ended = false;  // EndDialog was called: a modal loop stops
  UINT defaultId = IDOK;
  HWND focus = nullptr;  // the control to focus when the dialog is activated
};

DialogData* DataOf(HWND hwnd) { return static_cast<DialogData*>(GetPropW(hwnd, kDataProperty)); }

// Set by the class library (always to the same function); read on every thread that runs dialogs.
std::atomic<DialogTakeOverHook> g_takeOver{nullptr};

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // An object of the class library being created takes the window over from its first message.
  if (DialogTakeOverHook hook = g_takeOver.load())
    if (WNDPROC taken = hook(hwnd, &DialogClassProc)) return taken(hwnd, message, wParam, lParam);
  return DefDlgProcW(hwnd, message, wParam, lParam);
}

void RegisterDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = &DialogClassProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClassName;
    RegisterClassExW(&wc);
  });
  AfxRegisterStandardControls();
}

HFONT MakeFont(const DialogTemplate& t, bool* owned) {
  *owned = false;
  if (!(t.style & DS_SETFONT) || t.faceName.empty())
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW font{};
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  font.lfHeight = -MulDiv(t.pointSize ? t.pointSize : 9, dpi, 72);
  font.lfWeight = t.weight ? t.weight : FW_NORMAL;
  font.lfItalic = t.italic ? 1 : 0;
  font.lfCharSet = t.charSet;
  size_t length = std::min<size_t>(t.faceName.size(), 31);
  std::copy_n(t.faceName.data(), length, font.lfFaceName);
  HFONT made = CreateFontIndirectW(&font);
  if (!made) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  *owned = true;
  return made;
}

// The average width of the Latin letters and the height of the font, as dialog units count.
SIZE BaseUnits(HFONT font) {
  SIZE units{8, 16};
  HDC screen = GetDC(nullptr);
  if (!screen) return units;
  HGDIOBJ old = SelectObject(screen, font);
  static const char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{0, 0};
  TEXTMETRICW metrics{};
  if (GetTextExtentPoint32W(screen, kLetters, 52, &extent) && extent.cx > 0)
    units.cx = (extent.cx / 26 + 1) / 2;
  if (GetTextMetricsW(screen, &metrics) && metrics.tmHeight > 0) units.cy = metrics.tmHeight;
  if (old) SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  if (units.cx <= 0) units.cx = 1;
  return units;
}

RECT ToPixels(SIZE units, int x, int y, int cx, int cy) {
  int left = MulDiv(x, units.cx, 4), top = MulDiv(y, units.cy, 8);
  return RECT{left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8)};
}

LRESULT DialogCode(HWND hwnd, LPMSG msg = nullptr) {
  return SendMessageW(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(HWND hwnd) { return (DialogCode(hwnd) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

bool Reachable(HWND hwnd) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's own child that holds `hwnd` (a combo box for its edit field), or null.
HWND DirectChild(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

// Gives a push button the default look, or takes it away, without repainting anything else.
void SetDefaultLook(HWND button, bool isDefault) {
  if (!button || !IsPushButton(button)) return;
  DWORD style = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE));
  DWORD kind = style & BS_TYPEMASK;
  if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) return;
  DWORD wanted = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (kind != wanted) SendMessageW(button, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | wanted, TRUE);
}

// Moves the focus within the dialog. A push button that takes the focus looks like the default
// button (Enter presses it); when the focus leaves the push buttons the dialog's default
// button has the look again.
void DialogFocus(HWND dialog, HWND control) {
  if (!control) return;
  HWND old = DirectChild(dialog, GetFocus());
  HWND target = DirectChild(dialog, control);
  LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  HWND defButton = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(def)) : nullptr;
  bool toPush = target && IsPushButton(target);
  if (old && old != target && old != defButton && IsPushButton(old)) SetDefaultLook(old, false);
  if (toPush) {
    if (defButton && defButton != target) SetDefaultLook(defButton, false);
    SetDefaultLook(target, true);
  } else if (defButton) {
    SetDefaultLook(defButton, true);
  }
  SetFocus(control);
  // An edit field reached from the keyboard selects its whole text.
  if (DialogCode(control) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The letter after the single '&' of a caption ("&&" is a plain ampersand), or 0.
char16_t Mnemonic(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return Fold(text[i + 1]);
  }
  return 0;
}

std::u16string TextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

bool IsStaticClass(HWND hwnd) {
  char16_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return std::u16string(name) == u"Static";
}

// What a mnemonic letter does: a button is pressed (a check box or radio button is also
// focused), a label or group box hands the focus to the control after it, anything else
// takes the focus. False when no control has the letter.
bool DoMnemonic(HWND dialog, char16_t letter) {
  letter = Fold(letter);
  HWND start = DirectChild(dialog, GetFocus());
  std::vector<HWND> children;
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
  if (children.empty()) return false;
  // From after the focused control, so that a letter shared by two controls alternates.
  size_t first = 0;
  auto at = std::find(children.begin(), children.end(), start);
  if (at != children.end()) first = static_cast<size_t>(at - children.begin()) + 1;
  for (size_t k = 0; k < children.size(); ++k) {
    HWND w = children[(first + k) % children.size()];
    if (!Reachable(w)) continue;
    LRESULT code = DialogCode(w);
    if (IsStaticClass(w)) {
      // Pictures and frames have no caption to underline a letter in.
      DWORD style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
      DWORD kind = style & SS_TYPEMASK;
      bool text = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
      if (!text || (style & SS_NOPREFIX)) continue;
    }
    if (Mnemonic(TextOf(w)) != letter) continue;
    if (code & DLGC_STATIC) {
      // A label: the next control that can take the focus.
      for (size_t j = 1; j < children.size(); ++j) {
        HWND next = children[(first + k + j) % children.size()];
        if (Reachable(next) && !(DialogCode(next) & DLGC_STATIC)) {
          DialogFocus(dialog, next);
          return true;
        }
      }
      return true;
    }
    if (code & DLGC_BUTTON) {
      if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) DialogFocus(dialog, w);
      SendMessageW(w, BM_CLICK, 0, 0);
      return true;
    }
    DialogFocus(dialog, w);
    return true;
  }
  return false;
}

// The window a wheel turn goes to: the control under the pointer when it is one that scrolls,
// else the focused control.
HWND WheelTarget(HWND dialog, POINT screen) {
  HWND hovered = DirectChild(dialog, WindowFromPoint(screen));
  if (hovered && Reachable(hovered)) {
    LRESULT code = DialogCode(hovered);
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return hovered;
  }
  HWND focus = GetFocus();
  return focus && IsChild(dialog, focus) ? focus : nullptr;
}

}  // namespace

void SetDialogTakeOverHook(DialogTakeOverHook hook) { g_takeOver.store(hook); }

SIZE GetDialogTemplateBaseUnits(const DialogTemplate& dialog) {
  bool owned = false;
  HFONT font = MakeFont(dialog, &owned);
  SIZE units = BaseUnits(font);
  if (owned) DeleteObject(font);
  return units;
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DialogTemplate* t, HWND parent,
                                DLGPROC proc, LPARAM initParam) {
  if (!t) return nullptr;
  RegisterDialogClass();
  auto data = std::make_unique<DialogData>();
  data->proc = proc;
  data->font = MakeFont(*t, &data->ownsFont);
  data->units = BaseUnits(data->font);

  DWORD style = t->style & ~WS_VISIBLE;
  bool child = (style & WS_CHILD) != 0;
  RECT client = ToPixels(data->units, t->x, t->y, t->cx, t->cy);
  RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
  AdjustWindowRectEx(&frame, style, FALSE, t->exStyle);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  POINT at{client.left, client.top};
  if (!child && parent) ClientToScreen(parent, &at);  // a pop-up is placed from its owner's client area
  if (t->style & DS_CENTER) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (child && parent) GetClientRect(parent, &area);
    at = POINT{area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2};
  }
  const char16_t* className = t->className.empty() ? kDialogClassName : t->className.c_str();
  HWND hwnd = CreateWindowExW(t->exStyle, className, t->caption.c_str(), style, at.x, at.y, width,
                              height, parent, nullptr, instance, nullptr);
  if (!hwnd) {
    if (data->ownsFont) DeleteObject(data->font);
    return nullptr;
  }
  HFONT font = data->font;
  SetPropW(hwnd, kDataProperty, data.release());
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!IsWindow(hwnd)) return nullptr;

  for (const DialogItemTemplate& item : t->items) {
    RECT r = ToPixels(DataOf(hwnd)->units, item.x, item.y, item.cx, item.cy);
    HWND control = CreateWindowExW(item.exStyle, item.className.c_str(), item.text.c_str(),
                                   (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                                   instance, nullptr);
    if (!control) {
      if (t->style & DS_NOFAILCREATE) continue;
      DestroyWindow(hwnd);
      return nullptr;
    }
    // Controls keep the template's order: the first is the first in tab order.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) DataOf(hwnd)->defaultId = item.id;
  }
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  if (DialogData* d = DataOf(hwnd)) d->focus = first;
  LRESULT focusDefault = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(hwnd)) return nullptr;
  if (t->style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    if (focusDefault && first && IsWindow(first)) SetFocus(first);
    UpdateWindow(hwnd);
  } else if (!focusDefault) {
    // The dialog set the focus itself: keep what it chose for its activation.
    if (DialogData* d = DataOf(hwnd)) d->focus = nullptr;
  }
  return hwnd;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND parent, DLGPROC proc,
                        LPARAM initParam) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const DialogTemplate* t = AfxFindDialogTemplate(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)));
  return CreateDialogIndirectParamW(instance, t, parent, proc, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM initParam) {
  if (!IS_INTRESOURCE(name)) return -1;
  const DialogTemplate* t = AfxFindDialogTemplate(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)));
  if (!t) return -1;
  // Shown only once it is made and initialised, whatever its template says.
  DialogTemplate hidden = *t;
  hidden.style &= ~WS_VISIBLE;
  const bool enableOwner = owner && IsWindowEnabled(owner);
  if (enableOwner) EnableWindow(owner, FALSE);
  HWND dialog = CreateDialogIndirectParamW(instance, &hidden, owner, proc, initParam);
  INT_PTR result = -1;
  if (dialog) {
    // A dialog without its data can be ended by nobody: it is not waited for.
    auto ended = [dialog] {
      const DialogData* data = DataOf(dialog);
      return !data || data->ended;
    };
    // An EndDialog from WM_INITDIALOG ends it before it is ever shown.
    if (!ended()) {
      ShowWindow(dialog, SW_SHOWNORMAL);
      if (t->style & DS_SETFOREGROUND) SetForegroundWindow(dialog);
      UpdateWindow(dialog);
    }
    MSG msg{};
    while (IsWindow(dialog) && !ended()) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got <= 0) {
        // The outer loop must see the quit too.
        if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!IsDialogMessageW(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    if (IsWindow(dialog) && DataOf(dialog) && DataOf(dialog)->ended) result = DataOf(dialog)->result;
  }
  if (enableOwner) EnableWindow(owner, TRUE);
  if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children;
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
  auto isStop = [](HWND w) { return Reachable(w) && (GetWindowLongW(w, GWL_STYLE) & WS_TABSTOP); };
  size_t n = children.size();
  auto it = std::find(children.begin(), children.end(), DirectChild(dialog, control));
  // From a control that is not a tab stop (a radio button of a group, say) the search starts
  // at it too, so that Tab goes on to the next stop after it.
  size_t index = it == children.end() ? (previous ? 0 : n - 1) : static_cast<size_t>(it - children.begin());
  for (size_t k = 1; k <= n; ++k) {
    HWND w = children[previous ? (index + n - k) % n : (index + k) % n];
    if (!isStop(w)) continue;
    // Entering a group of radio buttons lands on its checked one.
    if (DialogCode(w) & DLGC_RADIOBUTTON) {
      for (HWND r = w;;) {
        if (SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED && Reachable(r)) return r;
        r = GetNextDlgGroupItem(dialog, r, FALSE);
        if (!r || r == w) break;
      }
    }
    return w;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  control = DirectChild(dialog, control);
  if (!control) return nullptr;
  // The group: from the control with WS_GROUP at or before `control` to the next one.
  HWND first = control;
  while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
    HWND before = GetWindow(first, GW_HWNDPREV);
    if (!before) break;
    first = before;
  }
  std::vector<HWND> group;
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) break;
    if (Reachable(w) || w == control) group.push_back(w);
  }
  auto it = std::find(group.begin(), group.end(), control);
  size_t index = static_cast<size_t>(it - group.begin()), n = group.size();
  for (size_t k = 1; k < n; ++k) {
    HWND w = group[previous ? (index + n - k) % n : (index + k) % n];
    if (Reachable(w)) return w;
  }
  return control;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_MOUSEWHEEL) {
    if (HWND target = WheelTarget(dialog, POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)})) msg->hwnd = target;
    DispatchMessageW(msg);
    return TRUE;
  }
  if (msg->message == WM_SYSCHAR) {
    // Alt and a letter: the control whose caption underlines it.
    if (DoMnemonic(dialog, static_cast<char16_t>(msg->wParam))) return TRUE;
  }
  if (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) {
    LRESULT code = DialogCode(msg->hwnd, msg);
    bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
    UINT key = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_KEYDOWN && !wantsAll) {
      if (key == VK_TAB && !(code & DLGC_WANTTAB)) {
        if (HWND next = GetNextDlgTabItem(dialog, DirectChild(dialog, GetFocus()), GetKeyState(VK_SHIFT) < 0))
          DialogFocus(dialog, next);
        return TRUE;
      }
      if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && !(code & DLGC_WANTARROWS)) {
        // Arrows move within the focused control's group; a radio button reached so is checked.
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus)) {
          HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
          if (next && next != DirectChild(dialog, focus)) {
            DialogFocus(dialog, next);
            LRESULT nextCode = DialogCode(next);
            DWORD kind = static_cast<DWORD>(GetWindowLongW(next, GWL_STYLE)) & BS_TYPEMASK;
            if ((nextCode & DLGC_RADIOBUTTON) && kind == BS_AUTORADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
          }
        }
        return TRUE;
      }
      if (key == VK_ESCAPE) {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(cancel));
        return TRUE;
      }
      if (key == VK_RETURN) {
        HWND focus = GetFocus();
        UINT id = 0;
        HWND button = nullptr;
        if (focus && IsChild(dialog, focus) && IsPushButton(focus)) {
          button = focus;
          id = static_cast<UINT>(GetDlgCtrlID(focus));
        } else {
          LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
          id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
          button = GetDlgItem(dialog, static_cast<int>(id));
        }
        if (!button || IsWindowEnabled(button))
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
      }
    }
    // The characters of the keys handled above go nowhere.
    if (msg->message == WM_CHAR && !wantsAll &&
        (key == u'\t' || key == u'\r' || key == 0x1B) && !(key == u'\t' && (code & DLGC_WANTTAB)))
      return TRUE;
    // A letter typed on a control that takes no characters is a mnemonic.
    if (msg->message == WM_CHAR && !wantsAll && !(code & DLGC_WANTCHARS) && key > u' ' &&
        DoMnemonic(dialog, static_cast<char16_t>(key)))
      return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogData* data = DataOf(dialog);
  if (!data) return FALSE;
  data->result = result;
  data->ended = true;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

INT_PTR GetDialogResult(HWND dialog) {
  DialogData* data = DataOf(dialog);
  return data ? data->result : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  DialogData* data = DataOf(dialog);
  if (!data || !rect) return FALSE;
  *rect = RECT{MulDiv(rect->left, data->units.cx, 4), MulDiv(rect->top, data->units.cy, 8),
               MulDiv(rect->right, data->units.cx, 4), MulDiv(rect->bottom, data->units.cy, 8)};
  return TRUE;
}

LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogData* data = DataOf(hwnd);
  if (data && data->proc) {
    INT_PTR handled = data->proc(hwnd, message, wParam, lParam);
    if (handled) return handled;
    data = DataOf(hwnd);
  }
  switch (message) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      auto brush = reinterpret_cast<HBRUSH>(
          SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, brush);
      return 1;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT:
      return data ? reinterpret_cast<LRESULT>(data->font) : 0;
    case WM_SETFOCUS: {
      HWND target = data ? data->focus : nullptr;
      if (!target || !IsWindow(target) || !IsChild(hwnd, target)) target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_KILLFOCUS:
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hwnd, DirectChild(hwnd, GetFocus()), wParam != 0);
      if (target && IsChild(hwnd, target)) DialogFocus(hwnd, target);
      return 0;
    }
    case DM_GETDEFID:
      return data && data->defaultId ? MAKELRESULT(data->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (data) {
        // The old default button loses the default look, the new one takes it.
        if (data->defaultId != wParam) SetDefaultLook(GetDlgItem(hwnd, static_cast<int>(data->defaultId)), false);
        data->defaultId = static_cast<UINT>(wParam);
        SetDefaultLook(GetDlgItem(hwnd, static_cast<int>(wParam)), true);
      }
      return TRUE;
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      return 0;
    case WM_NCDESTROY: {
      if (data) {
        if (data->ownsFont) DeleteObject(data->font);
        delete data;
        RemovePropW(hwnd, kDataProperty);
      }
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}
