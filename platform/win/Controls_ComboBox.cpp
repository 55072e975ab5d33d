// The "ComboBox" class: an edit field or a selection field over a list. The list is a list
// box: a child under the field for CBS_SIMPLE, otherwise a "ComboLBox" pop-up that drops down
// below the field. Item messages (CB_*) are carried out by the list (LB_*); the combo box turns
// the list's and the edit field's notifications into its own (CBN_*).
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace controls {

namespace {

// ComboBoxProc hands this name to KeepState and StateOf reads the state back through it, so both
// must use the same one.
constexpr char16_t kStateProperty[] = u"QvComboState";
// Set on the edit window itself: the procedure it had before EditFieldProc took its place, which
// still does the real editing.
constexpr char16_t kEditProcProperty[] = u"QvComboEditProc";
constexpr int kListId = 1000;
constexpr int kEditId = 1001;

struct ComboState {
  // Null again from WM_DESTROY on, after which ToList answers CB_ERR instead of sending.
  HWND list = nullptr;
  // Stays null for CBS_DROPDOWNLIST. Most of the code tests this pointer, not the style, to tell
  // an editable field from a selection field.
  HWND edit = nullptr;
  // Also the width of the drop-down button, which is square.
  int fieldHeight = 0;  // the edit or selection field
  int dropHeight = 0;   // the most the dropped list may take
  bool dropped = false;
  int selectionAtDrop = -1;  // what Esc or a click elsewhere returns to
  // With an edit field this follows EN_SETFOCUS and EN_KILLFOCUS, since the focus then rests on
  // the edit and not on the combo box.
  bool focused = false;
  bool settingText = false;  // the edit's text changes by message: no CBN_EDITCHANGE
};

ComboState* StateOf(HWND hwnd) { return static_cast<ComboState*>(GetPropW(hwnd, kStateProperty)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
// The low two bits are a number, not flags: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and CBS_DROPDOWNLIST
// 3. Compare the result with ==; testing with & would take a drop-down list for a simple combo.
DWORD Kind(DWORD style) { return style & 3; }

// CB_ERR and LB_ERR are both -1, so callers can compare the result with either one, even when
// there is no list.
LRESULT ToList(const ComboState& s, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return s.list ? SendMessageW(s.list, message, wParam, lParam) : CB_ERR;
}

int CurSel(const ComboState& s) { return static_cast<int>(ToList(s, LB_GETCURSEL)); }

std::u16string ItemText(HWND hwnd, const ComboState& s, int index) {
  if (index < 0) return u"";
  DWORD style = Style(hwnd);
  // Owner-drawn items without strings carry only the caller's data, so there is no text to fetch.
  if ((style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) && !(style & CBS_HASSTRINGS)) return u"";
  LRESULT length = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return u"";
  // LB_GETTEXT writes a terminating null as well, so a three-letter item needs four characters
  // here; the resize below drops the extra one again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Shows the selected item's text in the field: in the edit (selected whole), or as the
// combo's own text for a drop-down list.
void ShowSelection(HWND hwnd, ComboState& s) {
  std::u16string text = ItemText(hwnd, s, CurSel(s));
  if (s.edit) {
    // Changing the text makes the edit send EN_UPDATE and EN_CHANGE before SetWindowTextW returns.
    // The flag must be up for exactly that time, so that WM_COMMAND doesn't report them as the
    // user's typing.
    s.settingText = true;
    SetWindowTextW(s.edit, text.c_str());
    s.settingText = false;
    SendMessageW(s.edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
  } else {
    // Goes straight to DefWindowProcW because ComboBoxProc's own WM_SETTEXT looks the text up in
    // the list and calls ShowSelection, which would recurse.
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}


RECT ButtonRect(HWND hwnd, const ComboState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  // A client area 200 wide with a field height of 24 puts the button at x 176 to 200, y 0 to 24.
  return RECT{client.right - s.fieldHeight, client.top, client.right, client.top + s.fieldHeight};
}

// Ends a drop: accept keeps the item selected in the list, otherwise the selection from before the
// drop comes back. Does nothing when the list is already closed, so callers needn't check first.
void CloseUp(HWND hwnd, ComboState& s, bool accept) {
  if (!s.dropped) return;
  // Must be cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED to the
  // list, and ComboListProc would answer it with a second, cancelling CloseUp while the list still
  // counted as dropped.
  s.dropped = false;
  if (GetCapture() == s.list) ReleaseCapture();
  ShowWindow(s.list, SW_HIDE);
  int selection = CurSel(s);
  // Pointer and keys move the list's real selection while it is open. If it dropped at item 2 and
  // now stands at 5, cancelling sets 2 again, and accepting leaves 5 for the comparison below. A
  // stored -1 clears the selection.
  if (!accept && selection != s.selectionAtDrop) {
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(s.selectionAtDrop));
    selection = s.selectionAtDrop;
  }
  Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  Notify(hwnd, CBN_CLOSEUP);
  InvalidateRect(hwnd, nullptr, TRUE);
  // CBN_SELCHANGE comes last and only for a real change; accepting the item that was selected at
  // the drop reports none. The field is updated first, so a parent that reads the text in its
  // handler gets the new one.
  if (accept && selection != s.selectionAtDrop) {
    ShowSelection(hwnd, s);
    Notify(hwnd, CBN_SELCHANGE);
  }
}

void DropDown(HWND hwnd, ComboState& s) {
  if (s.dropped || Kind(Style(hwnd)) == CBS_SIMPLE || !s.list) return;
  Notify(hwnd, CBN_DROPDOWN);  // the parent may fill the list now
  // The parent's handler may have destroyed the combo box, so this is checked before the state is
  // touched again.
  if (!IsWindow(hwnd)) return;
  // Read after CBN_DROPDOWN, since a parent that refills the list there would make an earlier
  // index stale.
  s.selectionAtDrop = CurSel(s);
  RECT field;
  GetWindowRect(hwnd, &field);
  int count = static_cast<int>(ToList(s, LB_GETCOUNT));
  int itemHeight = static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0));
  // Room for all items plus a one-pixel border above and below, within dropHeight. With items 16
  // high and dropHeight 120, five items give 82, thirty are cut to 120, and an empty list still
  // shows one row, 18. The inner max keeps the upper bound from falling below the lower one, which
  // std::clamp doesn't allow.
  int height = std::clamp(std::max(count, 1) * itemHeight + 2, itemHeight + 2, std::max(s.dropHeight, itemHeight + 2));
  // The pop-up is placed in screen coordinates, right under the field. SWP_NOACTIVATE here and
  // SW_SHOWNA below keep the activation, and so the focus, where it was.
  SetWindowPos(s.list, HWND_TOP, field.left, field.bottom, field.right - field.left, height, SWP_NOACTIVATE);
  int selection = CurSel(s);
  if (selection >= 0) ToList(s, LB_SETTOPINDEX, static_cast<WPARAM>(selection));
  ShowWindow(s.list, SW_SHOWNA);
  // From here ComboListProc handles the mouse itself instead of leaving it to ListBoxProc.
  s.dropped = true;
  // The list takes the mouse so that a click anywhere else closes it.
  SetCapture(s.list);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Moves the selection by a key while the list is closed (or dropped), as the field shows it.
void StepSelection(HWND hwnd, ComboState& s, int target) {
  int count = static_cast<int>(ToList(s, LB_GETCOUNT));
  if (count == 0) return;
  // Callers may aim past either end: with ten items, a page down from 7 asks for 15 and lands on
  // 9.
  target = std::clamp(target, 0, count - 1);
  // A key pressed at the end of the list changes nothing and so notifies nobody.
  if (target == CurSel(s)) return;
  ToList(s, LB_SETCURSEL, static_cast<WPARAM>(target));
  ShowSelection(hwnd, s);
  // While the list is open the change isn't final. CloseUp compares with selectionAtDrop and
  // reports it once, if it is accepted.
  if (!s.dropped) Notify(hwnd, CBN_SELCHANGE);
}

// Keys the combo box handles whether the focus is on it or on its edit field; false for the
// others.
bool ComboKey(HWND hwnd, ComboState& s, UINT key) {
  // GetKeyState sets the top bit while a key is held, which makes the value negative.
  bool alt = GetKeyState(VK_MENU) < 0;
  int selection = CurSel(s);
  int count = static_cast<int>(ToList(s, LB_GETCOUNT));
  int page = 8;
  switch (key) {
    case VK_F4:
      if (s.dropped) CloseUp(hwnd, s, true); else DropDown(hwnd, s);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (alt && Kind(Style(hwnd)) != CBS_SIMPLE) {
        if (s.dropped) CloseUp(hwnd, s, true); else DropDown(hwnd, s);
        return true;
      }
      StepSelection(hwnd, s, selection < 0 ? 0 : selection + (key == VK_UP ? -1 : 1));
      return true;
    case VK_PRIOR: StepSelection(hwnd, s, selection - page); return true;
    // No selection is -1; counting from 0 instead makes the first page down aim at item 8, not 7.
    case VK_NEXT: StepSelection(hwnd, s, std::max(selection, 0) + page); return true;
    case VK_RETURN:
      // With the list closed, false lets Enter go on to the edit field; Esc below works the same
      // way.
      if (!s.dropped) return false;
      CloseUp(hwnd, s, true);
      return true;
    case VK_ESCAPE:
      if (!s.dropped) return false;
      CloseUp(hwnd, s, false);
      return true;
    case VK_HOME:
    case VK_END:
      // In an edit field these move the caret.
      if (s.edit) return false;
      // In an empty list count - 1 is -1, but StepSelection returns on a zero count before using
      // it.
      StepSelection(hwnd, s, key == VK_HOME ? 0 : count - 1);
      return true;
    default: return false;
  }
}

// The combo box's edit field: its keys for the list go to the combo box first.
LRESULT EditFieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // Runs in place of the edit's own procedure, so whatever isn't taken here has to be passed on to
  // the original.
  HWND combo = GetParent(edit);
  ComboState* s = combo ? StateOf(combo) : nullptr;
  auto original = reinterpret_cast<WNDPROC>(GetPropW(edit, kEditProcProperty));
  // Returning 0 keeps a handled key from the edit, where an arrow would also move the caret.
  if (s && message == WM_KEYDOWN && ComboKey(combo, *s, static_cast<UINT>(wParam))) return 0;
  // In a dialog, Enter and Esc would otherwise go to the default and cancel buttons. While the
  // list is open the edit claims them, so that they arrive as WM_KEYDOWN and ComboKey can close
  // the list.
  if (s && message == WM_GETDLGCODE && s->dropped) return DLGC_WANTALLKEYS | CallWindowProcW(original, edit, message, wParam, lParam);
  return CallWindowProcW(original, edit, message, wParam, lParam);
}

void Paint(HWND hwnd, ComboState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  const DWORD style = paint.style;
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // The parent is asked for the background as for an edit when there is an edit field, and as for
  // a static control otherwise.
  HBRUSH background = ParentBrush(hwnd, dc, s.edit ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  FillRect(dc, &paint.client, background);
  RECT field{paint.client.left, paint.client.top, paint.client.right, paint.client.top + s.fieldHeight};
  if (Kind(style) == CBS_SIMPLE) {
    look::Frame(dc, field, s.focused ? look::Role::HotBorder : look::Role::Border);
    // The edit and the list are child windows that paint themselves, and there is no button, so
    // the frame is enough.
    return;
  }
  RECT button = ButtonRect(hwnd, s);
  if (!s.edit) {
    // The selection field of a drop-down list: the selected item, in the selection colour
    // while the combo box has the focus.
    look::Fill(dc, field, enabled ? look::Role::Field : look::Role::Face);
    // With a client width of 200 and a field height of 24 the item covers x 2 to 175 and y 2 to
    // 22, clear of the frame and of the button at 176.
    RECT item{field.left + 2, field.top + 2, button.left - 1, field.bottom - 2};
    int selection = CurSel(s);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
      DRAWITEMSTRUCT draw{};
      draw.CtlType = ODT_COMBOBOX;
      draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      // With nothing selected the -1 becomes the largest UINT and itemData is 0, so the parent's
      // drawing code has to expect an itemID that is no item.
      draw.itemID = static_cast<UINT>(selection);
      draw.itemAction = ODA_DRAWENTIRE;
      // ODS_COMBOBOXEDIT tells the parent that it draws the field and not a row of the list. The
      // field gives up its highlight while the list is open.
      draw.itemState = ODS_COMBOBOXEDIT | (s.focused && !s.dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                       (enabled ? 0 : ODS_DISABLED);
      draw.hwndItem = hwnd;
      draw.hDC = dc;
      draw.rcItem = item;
      draw.itemData = selection >= 0 ? static_cast<ULONG_PTR>(ToList(s, LB_GETITEMDATA, static_cast<WPARAM>(selection))) : 0;
      if (HWND parent = GetParent(hwnd)) SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    } else {
      bool highlight = s.focused && !s.dropped && enabled;
      if (highlight) look::Fill(dc, item, look::Role::Selection);
      std::u16string text = ItemText(hwnd, s, selection);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, look::Color(!enabled ? look::Role::DisabledText
                                   : highlight ? look::Role::SelectionText
                                               : look::Role::FieldText));
      RECT textRect{item.left + 2, item.top, item.right, item.bottom};
      // DT_NOPREFIX draws an ampersand in an item as it is, instead of underlining the next
      // letter.
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (highlight) look::FocusRect(dc, RECT{item.left - 1, item.top - 1, item.right + 1, item.bottom + 1});
    }
  }
  look::Fill(dc, RECT{button.left, button.top + 1, button.right - 1, button.bottom - 1},
             s.dropped ? look::Role::Pressed : look::Role::Face);
  look::DrawArrow(dc, button, look::Arrow::Down, enabled ? look::Role::Mark : look::Role::DisabledText);
  // Drawn last, so that the fills above don't cover the border.
  look::Frame(dc, field, s.focused || s.dropped ? look::Role::HotBorder : look::Role::Border);
}

// Makes the list and the edit field and lays them out: the window keeps the field's height
// and the list drops below it, or, for CBS_SIMPLE, lies under the field inside the window.
int FieldHeightFor(HWND hwnd) {
  const int fontHeight = FontHeight(hwnd);
  // A font height of 13 gives a field of 21; without a usable height 16 is assumed, which gives
  // 24.
  return (fontHeight > 0 ? fontHeight : 16) + 8;
}

// A new font gives the field a new height: the window, the edit field and a simple combo's
// list follow it.
void Refit(HWND hwnd, ComboState& s) {
  int height = FieldHeightFor(hwnd);
  if (height == s.fieldHeight) return;
  int change = height - s.fieldHeight;
  s.fieldHeight = height;
  RECT client;
  GetClientRect(hwnd, &client);
  int width = client.right - client.left;
  bool simple = Kind(Style(hwnd)) == CBS_SIMPLE;
  // The edit sits one pixel inside the frame and ends before the button: for a width of 200 and a
  // height of 24 it is 174 by 22.
  if (s.edit) MoveWindow(s.edit, 1, 1, (simple ? width : width - height) - 2, height - 2, TRUE);
  if (simple) {
    if (s.list) MoveWindow(s.list, 0, height, width, std::max(0, static_cast<int>(client.bottom) - height), TRUE);
  } else {
    // What the field gains the list gives up, so the total extent stays the same: 24 + 120 becomes
    // 30 + 114. It stops at 0.
    s.dropHeight = std::max(0, s.dropHeight - change);
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Build(HWND hwnd, ComboState& s) {
  DWORD style = Style(hwnd);
  s.fieldHeight = FieldHeightFor(hwnd);
  // Taken before the window is shrunk at the end: for the drop-down kinds the height given at
  // creation covers the field and the dropped list together.
  RECT client;
  GetClientRect(hwnd, &client);
  int width = client.right - client.left;
  // The owner-draw bits have the same values in both style sets and pass through as they are.
  // Sorting and strings have different bits and are translated below. LBS_NOTIFY makes the list
  // send the LBN_* codes that WM_COMMAND turns into CBN_*.
  DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
  HINSTANCE instance = nullptr;
  if (Kind(style) != CBS_DROPDOWNLIST) {
    int editWidth = Kind(style) == CBS_SIMPLE ? width : width - s.fieldHeight;
    DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
    if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
    s.edit = CreateWindowExW(0, u"Edit", u"", editStyle, 1, 1, editWidth - 2, s.fieldHeight - 2, hwnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), instance, nullptr);
    if (s.edit) {
      // The old procedure must be stored before the new one is installed, because EditFieldProc
      // reads it for every message it passes on.
      SetPropW(s.edit, kEditProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(s.edit, GWLP_WNDPROC)));
      SetWindowLongPtrW(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditFieldProc));
      if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)))
        SendMessageW(s.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
  }
  if (Kind(style) == CBS_SIMPLE) {
    // The last argument reaches ComboListProc as lpCreateParams and becomes the list's link to its
    // combo box.
    s.list = CreateWindowExW(0, u"ComboLBox", u"", WS_CHILD | WS_VISIBLE | listStyle, 0, s.fieldHeight, width,
                             std::max(0, static_cast<int>(client.bottom) - s.fieldHeight), hwnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), instance, hwnd);
  } else {
    // A combo created 150 high with a 24-pixel field leaves 126 for the list.
    s.dropHeight = std::max(0, static_cast<int>(client.bottom) - s.fieldHeight);
    // The menu argument is null because a pop-up takes a menu handle there; only a child window
    // takes an id, as above.
    s.list = CreateWindowExW(WS_EX_TOOLWINDOW, u"ComboLBox", u"", WS_POPUP | listStyle, 0, 0, width, s.dropHeight,
                             hwnd, nullptr, instance, hwnd);
    RECT window;
    GetWindowRect(hwnd, &window);
    // Only now does the window shrink to its field; the width stays.
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, s.fieldHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

// The combo box's list: a list box whose notifications go to the combo box and which never
// takes the focus. Dropped down, it follows the pointer and, on a click, gives its choice to
// the combo box and closes.
LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Stored at the first chance, since the messages that follow find the combo box through this
    // property.
    if (create && create->lpCreateParams) SetPropW(hwnd, kComboOwnerProperty, create->lpCreateParams);
    return ListBoxProc(hwnd, message, wParam, lParam);
  }
  HWND combo = static_cast<HWND>(GetPropW(hwnd, kComboOwnerProperty));
  // The list can get messages while its combo box is going away, so the stored handle is checked
  // before its state is looked up.
  ComboState* s = combo && IsWindow(combo) ? StateOf(combo) : nullptr;
  switch (message) {
    case WM_NCDESTROY:
      RemovePropW(hwnd, kComboOwnerProperty);
      return ListBoxProc(hwnd, message, wParam, lParam);
    case WM_MOUSEACTIVATE:
      // A click on the list doesn't activate it, so the focus stays on the field; losing it would
      // cancel the drop in the middle of the click.
      return MA_NOACTIVATE;
    default:
      break;
  }
  // A simple combo's list is never dropped, so it behaves as a plain list box from here on, and
  // its choices reach the combo box as WM_COMMAND.
  if (!s || !s->dropped) return ListBoxProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_MOUSEMOVE: {
      if (!InClient(hwnd, lParam)) return 0;
      LRESULT at = ListBoxProc(hwnd, LB_ITEMFROMPOINT, 0, lParam);
      // The high word is nonzero when the point isn't on an item; the low word is the index.
      // Moving within the selected row sets nothing.
      if (!HIWORD(at) && static_cast<int>(LOWORD(at)) != static_cast<int>(ListBoxProc(hwnd, LB_GETCURSEL, 0, 0)))
        ListBoxProc(hwnd, LB_SETCURSEL, LOWORD(at), 0);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // A press outside the list closes it without a choice.
      if (!InClient(hwnd, lParam)) CloseUp(combo, *s, false);
      // A press inside makes no choice yet; the release does.
      return 0;
    case WM_LBUTTONUP:
      // The release of the click that opened the list also arrives here, through the capture. It
      // lies outside the list and is ignored, so the list stays open.
      if (InClient(hwnd, lParam)) {
        LRESULT at = ListBoxProc(hwnd, LB_ITEMFROMPOINT, 0, lParam);
        // Letting go on the empty space below the last item leaves the list open.
        if (!HIWORD(at)) {
          ListBoxProc(hwnd, LB_SETCURSEL, LOWORD(at), 0);
          CloseUp(combo, *s, true);
        }
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the mouse to someone else closes the list.
      if (reinterpret_cast<HWND>(lParam) != hwnd) CloseUp(combo, *s, false);
      return 0;
    default:
      return ListBoxProc(hwnd, message, wParam, lParam);
  }
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // KeepState gets each message before the state is looked up, and those it claims go straight to
  // DefWindowProcW.
  if (KeepState<ComboState>(hwnd, message, kStateProperty)) return DefWindowProcW(hwnd, message, wParam, lParam);
  ComboState* s = StateOf(hwnd);
  switch (message) {
    case WM_CREATE:
      if (s) Build(hwnd, *s);
      // Answering -1 makes CreateWindowExW fail, since nearly every message relies on the list.
      return s && s->list ? 0 : -1;
    case WM_DESTROY:
      // The pop-up list isn't a child of the combo box and is destroyed here; a simple combo's
      // list is a child and goes with its parent.
      if (s && s->list && Kind(Style(hwnd)) != CBS_SIMPLE) DestroyWindow(s->list);
      if (s) s->list = nullptr;
      return 0;
    default:
      break;
  }
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  const DWORD style = Style(hwnd);
  switch (message) {
    case WM_PAINT:
      Paint(hwnd, *s);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_SETFONT:
      // Comes before Refit, which works out the new field height from the combo box's font.
      FontMessage(hwnd, message, wParam, lParam);
      if (s->edit) SendMessageW(s->edit, WM_SETFONT, wParam, lParam);
      if (s->list) SendMessageW(s->list, WM_SETFONT, wParam, lParam);
      Refit(hwnd, *s);
      return 0;
    case WM_GETFONT:
      return FontMessage(hwnd, message, wParam, lParam);
    case WM_ENABLE:
      if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wParam));
      if (s->list) EnableWindow(s->list, static_cast<BOOL>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      // The edit takes over the focus, and its EN_SETFOCUS then sets focused and sends
      // CBN_SETFOCUS, so neither is done here.
      if (s->edit) {
        SetFocus(s->edit);
        SendMessageW(s->edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
        return 0;
      }
      s->focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Handing the focus to the edit also ends up here and isn't a loss for the combo box;
      // EN_KILLFOCUS reports the real one.
      if (s->edit) return 0;
      s->focused = false;
      CloseUp(hwnd, *s, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lParam);
      WORD code = HIWORD(wParam);
      // Commands from menus and accelerators have a null lParam, which would match a missing edit
      // field without the first test.
      if (from && from == s->edit) {
        switch (code) {
          case EN_CHANGE: if (!s->settingText) Notify(hwnd, CBN_EDITCHANGE); break;
          case EN_UPDATE: if (!s->settingText) Notify(hwnd, CBN_EDITUPDATE); break;
          case EN_SETFOCUS:
            s->focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, CBN_SETFOCUS);
            break;
          case EN_KILLFOCUS:
            s->focused = false;
            CloseUp(hwnd, *s, false);
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, CBN_KILLFOCUS);
            break;
          default: break;
        }
      } else if (from && from == s->list) {
        // While the list is open, CloseUp reports the choice instead.
        if (code == LBN_SELCHANGE && !s->dropped) {
          ShowSelection(hwnd, *s);
          Notify(hwnd, CBN_SELCHANGE);
        } else if (code == LBN_DBLCLK) {
          Notify(hwnd, CBN_DBLCLK);
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // An edit that already has the focus is left alone, since WM_SETFOCUS would select its whole
      // text again.
      if (GetFocus() != hwnd && GetFocus() != s->edit) SetFocus(hwnd);
      if (Kind(style) == CBS_SIMPLE) return 0;
      if (s->dropped) {
        CloseUp(hwnd, *s, false);
        return 0;
      }
      // A drop-down list drops from anywhere on its field; a drop-down edit from its button.
      {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT button = ButtonRect(hwnd, *s);
        bool onButton = p.x >= button.left && p.x < button.right && p.y >= button.top && p.y < button.bottom;
        if (!s->edit || onButton) DropDown(hwnd, *s);
      }
      return 0;
    case WM_KEYDOWN:
      ComboKey(hwnd, *s, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR: {
      // A drop-down list selects the next item starting with the typed letter.
      char16_t ch = static_cast<char16_t>(wParam);
      if (s->edit || ch <= u' ') return 0;
      const char16_t typed[2] = {ch, u'\0'};
      // The search starts after the selected item and wraps round, so repeating a letter cycles:
      // with Apple, Pear and Plum, p goes from Pear to Plum and then back to Pear.
      LRESULT found = ToList(*s, LB_FINDSTRING, static_cast<WPARAM>(CurSel(*s)), reinterpret_cast<LPARAM>(typed));
      if (found != LB_ERR) StepSelection(hwnd, *s, static_cast<int>(found));
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (!s->dropped && (s->focused)) {
        int selection = CurSel(*s);
        // Turning the wheel up moves towards the top. One notch is 120: a delta of -240 moves two
        // items down, and less than a full notch divides to 0.
        StepSelection(hwnd, *s, selection - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
      }
      return s->dropped ? SendMessageW(s->list, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETTEXT:
      if (s->edit) {
        s->settingText = true;
        LRESULT result = SendMessageW(s->edit, WM_SETTEXT, wParam, lParam);
        s->settingText = false;
        return result;
      } else {
        // A drop-down list shows only its items: the text selects the item it equals.
        LRESULT found = lParam ? ToList(*s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam) : LB_ERR;
        // Text that equals no item, or a null pointer, leaves the selection and the field as they
        // were.
        if (found == LB_ERR) return CB_ERR;
        ToList(*s, LB_SETCURSEL, static_cast<WPARAM>(found));
        ShowSelection(hwnd, *s);
        return TRUE;
      }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (s->edit) return SendMessageW(s->edit, message, wParam, lParam);
      // For a drop-down list this is the text that ShowSelection stored through DefWindowProcW.
      return DefWindowProcW(hwnd, message, wParam, lParam);

    // ---- items: carried out by the list ----
    case CB_ADDSTRING: return ToList(*s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(*s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
      // Must be read before the deletion, which can change the selection.
      bool wasSelected = static_cast<int>(wParam) == CurSel(*s);
      LRESULT result = ToList(*s, LB_DELETESTRING, wParam, lParam);
      // An edit field keeps its text, which belongs to the user even when its item is gone.
      if (wasSelected && result != LB_ERR && !s->edit) ShowSelection(hwnd, *s);
      return result;
    }
    case CB_RESETCONTENT:
      ToList(*s, LB_RESETCONTENT);
      // Nothing is selected any more, so this empties the field, an edit's text included.
      ShowSelection(hwnd, *s);
      return CB_OKAY;
    case CB_GETCOUNT: return ToList(*s, LB_GETCOUNT);
    case CB_GETLBTEXT: return ToList(*s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(*s, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA: return ToList(*s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(*s, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return ToList(*s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(*s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETTOPINDEX: return ToList(*s, LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return ToList(*s, LB_SETTOPINDEX, wParam) == LB_ERR ? CB_ERR : CB_OKAY;
    case CB_GETCURSEL: return CurSel(*s);
    case CB_SETCURSEL: {
      // Selecting by message never notifies; -1 empties the field.
      LRESULT result = ToList(*s, LB_SETCURSEL, wParam);
      ShowSelection(hwnd, *s);
      return result;
    }
    case CB_SELECTSTRING: {
      LRESULT found = ToList(*s, LB_FINDSTRING, wParam, lParam);
      if (found == LB_ERR) return CB_ERR;
      ToList(*s, LB_SETCURSEL, static_cast<WPARAM>(found));
      ShowSelection(hwnd, *s);
      return found;
    }
    case CB_GETITEMHEIGHT:
      // An index of -1 stands for the field; other values ask about the list's items.
      if (static_cast<int>(wParam) == -1) return s->fieldHeight;
      return ToList(*s, LB_GETITEMHEIGHT, wParam);
    case CB_SETITEMHEIGHT:
      if (static_cast<int>(wParam) == -1) {
        if (lParam <= 0) return CB_ERR;
        s->fieldHeight = static_cast<int>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
      }
      return ToList(*s, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_SHOWDROPDOWN:
      // Hiding by message accepts the current selection, as F4 does.
      if (wParam) DropDown(hwnd, *s); else CloseUp(hwnd, *s, true);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return s->dropped;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      if (!info) return FALSE;
      GetClientRect(hwnd, &info->rcItem);
      // A simple combo's client area also holds the list, so the rectangle is cut to the field.
      info->rcItem.bottom = std::min<LONG>(info->rcItem.bottom, s->fieldHeight);
      info->rcButton = info->rcItem;
      if (Kind(style) == CBS_SIMPLE) {
        info->rcButton = RECT{};
      } else {
        // For a width of 200 and a field height of 24 the button gets 176 to 200 and the item 0 to
        // 176. In a window narrower than the button, max stops it at the left edge.
        info->rcButton.left = std::max(info->rcItem.left, info->rcItem.right - s->fieldHeight);
        info->rcItem.right = info->rcButton.left;
      }
      info->stateButton = s->dropped ? STATE_SYSTEM_PRESSED : 0;
      info->hwndCombo = hwnd;
      info->hwndItem = s->edit;
      info->hwndList = s->list;
      return TRUE;
    }
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT window;
      GetWindowRect(hwnd, &window);
      // Gives the most the list may take, not its height at the moment, which DropDown fits to the
      // items.
      window.bottom = window.top + s->fieldHeight + s->dropHeight;
      *reinterpret_cast<RECT*>(lParam) = window;
      return CB_OKAY;
    }
    case CB_LIMITTEXT:
      if (!s->edit) return CB_ERR;
      SendMessageW(s->edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!s->edit) return CB_ERR;
      return SendMessageW(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (!s->edit) return CB_ERR;
      // Start and end are packed as two 16-bit halves. Going through short keeps their sign, so
      // 0xFFFF becomes -1: a start of 0 with an end of -1 selects the whole text.
      SendMessageW(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
      return TRUE;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls

BOOL GetComboBoxInfo(HWND hwnd, PCOMBOBOXINFO info) {
  if (!info || !IsWindow(hwnd)) return FALSE;
  // Both class names fit; a longer one is cut to 15 characters and matches neither.
  WCHAR name[16] = {};
  GetClassNameW(hwnd, name, 16);
  HWND combo = hwnd;
  // A list answers for the combo box it belongs to.
  if (std::u16string_view(name) == u"ComboLBox") combo = static_cast<HWND>(GetPropW(hwnd, controls::kComboOwnerProperty));
  else if (std::u16string_view(name) != u"ComboBox") return FALSE;
  // A list without an owner property gives null here and is refused.
  if (!combo || !IsWindow(combo)) return FALSE;
  return static_cast<BOOL>(SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)));
}
