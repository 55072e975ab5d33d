// The tool bar's window procedure: a table from each message, or small family of messages, to
// its handler.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/Controls_ToolBar.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Paint.h"

namespace controls {
namespace toolbar {
namespace {

// The coordinates are signed. While the mouse is captured the point can lie left of or above the
// client area, and plain LOWORD would turn -5 into 65531.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The tip is made only when the style is there at creation. Otherwise s.tips stays null, and the
// tests of it in OnNotify and ToolBarProc skip the tip work; OnSetStyle makes none when the style
// is added later.
LRESULT OnCreate(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  if (Style(hwnd) & TBSTYLE_TOOLTIPS) {
    InitCommonControls();
    // The bar owns this popup, so Windows destroys the tip along with the bar. TTS_ALWAYSTIP lets
    // it show while the owner's window is inactive, and TTS_NOPREFIX keeps ampersands in the text.
    s.tips = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, hwnd,
                             nullptr, nullptr, nullptr);
  }
  Place(hwnd, s);
  return 0;
}

// The sender and the code are both checked before the cast, since lParam points to an
// NMTTDISPINFOW only for that notification. Other notifications are answered 0.
LRESULT OnNotify(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && s.tips && header->hwndFrom == s.tips && header->code == TTN_GETDISPINFOW)
    return TipText(hwnd, s, *reinterpret_cast<NMTTDISPINFOW*>(lParam));
  return 0;
}

LRESULT OnSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  Place(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnPaint(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  Paint(hwnd, s);
  return 0;
}

// WM_ERASEBKGND, WM_SETFONT and WM_GETFONT.
LRESULT OnEraseOrFont(HWND hwnd, BarState&, UINT message, WPARAM wParam, LPARAM lParam) {
  return PaintedControlMessage(hwnd, message, wParam, lParam);
}

// Only a flat bar tracks a hot button, and not while one is held down, so the hot button stays put
// during a press. A separator counts as no button, so moving onto one clears the hot button.
LRESULT OnMouseMove(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  int at = ButtonAt(hwnd, s, PointOf(lParam));
  if (at >= 0 && IsSeparator(s.buttons[at])) at = -1;
  if (s.pressed < 0 && (Style(hwnd) & TBSTYLE_FLAT)) {
    // Windows sends WM_MOUSELEAVE once per request, so the request is renewed on moves over a
    // button. Without it the last hot button would stay lit after the pointer had gone.
    if (at >= 0) TrackLeave(hwnd);
    SetHot(hwnd, s, at, HICF_MOUSE);
  }
  return 0;
}

LRESULT OnMouseLeave(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  if (s.pressed < 0) SetHot(hwnd, s, -1, HICF_MOUSE);
  return 0;
}

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
LRESULT OnLeftButtonDown(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  POINT p = PointOf(lParam);
  int at = ButtonAt(hwnd, s, p);
  // A press beside the buttons, on a separator or on a disabled button ends here: no capture is
  // taken and the parent hears nothing from this handler.
  if (at < 0 || IsSeparator(s.buttons[at]) || !(s.buttons[at].data.fsState & TBSTATE_ENABLED)) return 0;
  const Button& b = s.buttons[at];
  RECT r = ButtonRect(hwnd, s, at);
  // BTNS_WHOLEDROPDOWN makes the whole button the arrow, and so does BTNS_DROPDOWN while the bar
  // draws no separate arrows. With TBSTYLE_EX_DRAWDDARROWS only the last kArrowWidth pixels count:
  // for a right edge of 100, x = 86 is on the arrow and x = 85 is on the button proper.
  bool onArrow = (b.data.fsStyle & BTNS_WHOLEDROPDOWN) ||
                 ((b.data.fsStyle & BTNS_DROPDOWN) && (!(s.extended & TBSTYLE_EX_DRAWDDARROWS) || p.x >= r.right - kArrowWidth));
  if (onArrow) {
    // The drop-down is the parent's to show; the button looks pressed meanwhile.
    s.pressed = at;
    s.pressedArrow = true;
    InvalidateRect(hwnd, nullptr, TRUE);
    NMTOOLBARW nm = ButtonNotice(hwnd, s, at);
    // The call returns only when the parent has handled the notification, so a menu it runs there
    // keeps the button looking pressed. No capture is taken, and pressed is -1 again afterwards,
    // so a later WM_LBUTTONUP sends no command.
    SendNotify(hwnd, s, nm.hdr, TBN_DROPDOWN);
    s.pressed = -1;
    s.pressedArrow = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
  }
  // The parent hears that a button is taken up first; it may start a drag of it (and take the
  // button away), in which case there is no press to follow. It may even destroy the bar, so
  // the state is found again after it.
  const int command = b.data.idCommand;
  // The command was copied out first because b refers into s.buttons, and the parent may add or
  // remove buttons while it handles the notification. Neither b nor s is used after that.
  NMTOOLBARW drag = ButtonNotice(hwnd, s, at);
  SendNotify(hwnd, s, drag.hdr, TBN_BEGINDRAG);
  BarState* after = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!after) return 0;
  // A drag that ran took the button's release with it.
  if (at >= Count(*after) || after->buttons[at].data.idCommand != command || !(GetKeyState(VK_LBUTTON) & 0x8000))
    return 0;
  // Reaching this line means the same command still sits at the same index and the mouse button is
  // still down. If button 2 was deleted meanwhile, the old button 3 has moved to index 2, its
  // command differs, and no press begins.
  after->pressed = at;
  after->pressedArrow = false;
  // Capture brings the release here even when it happens outside the bar. Without it
  // OnLeftButtonUp could miss the release and the button would stay pressed.
  SetCapture(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnLeftButtonUp(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.pressed < 0) return 0;
  int pressed = s.pressed;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED before it returns.
  // OnCaptureChanged then finds nothing held and does nothing; the local copy keeps the index for
  // the test below.
  s.pressed = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  // Only a release over the button that was pressed counts as a click, so sliding off it cancels.
  // Press comes last because it tells the parent, and nothing here reads the state after it.
  if (ButtonAt(hwnd, s, PointOf(lParam)) == pressed) Press(hwnd, s, pressed);
  return 0;
}

// When another window takes the capture, the press is dropped without a command. lParam is the
// window gaining the capture, so the bar taking it again leaves the press alone.
LRESULT OnCaptureChanged(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (s.pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
    s.pressed = -1;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return 0;
}

// ---- buttons ----

LRESULT OnButtonStructSize(HWND, BarState&, UINT, WPARAM, LPARAM) { return 0; }

LRESULT OnAddButtons(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!lParam) return FALSE;
  auto* data = reinterpret_cast<const TBBUTTON*>(lParam);
  // The count is read afresh for each button, so the array is appended in order: with three
  // buttons present, data[0] goes in at 3 and data[1] at 4. InsertButton's answers are not passed
  // on, and the bar is placed once, after the last.
  for (UINT i = 0; i < static_cast<UINT>(wParam); ++i) InsertButton(hwnd, s, Count(s), data[i]);
  Place(hwnd, s);
  return TRUE;
}

LRESULT OnInsertButton(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!lParam) return FALSE;
  return InsertButton(hwnd, s, static_cast<int>(wParam), *reinterpret_cast<const TBBUTTON*>(lParam));
}

LRESULT OnDeleteButton(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s)) return FALSE;
  // The notice is built and sent before the erase, while the button's command, data and rectangle
  // can still be read.
  NMTOOLBARW nm = ButtonNotice(hwnd, s, index);
  SendNotify(hwnd, s, nm.hdr, TBN_DELETINGBUTTON);
  s.buttons.erase(s.buttons.begin() + index);
  // Indices behind the removed button slide down by one. When 3 is deleted, a hot index of 5
  // becomes 4, 3 becomes -1 and 1 stays. The pressed index must follow too, as OnLeftButtonUp
  // compares it with the button under the mouse.
  for (int* mark : {&s.hot, &s.pressed}) {
    if (*mark == index) *mark = -1;
    else if (*mark > index) --*mark;
  }
  // The mark is dropped only when its index no longer exists: of four buttons with the mark at 3,
  // deleting one leaves a count of 3 and the mark becomes -1.
  if (s.mark.iButton >= Count(s)) s.mark.iButton = -1;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnMoveButton(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
  if (from < 0 || from >= Count(s) || to < 0 || to >= Count(s)) return FALSE;
  // A copy, since the erase destroys the original. The target index counts in the row without the
  // moved button: A B C D with from 0 and to 2 becomes B C A D. The largest allowed target equals
  // the shortened row's size, so that insert appends.
  Button moved = s.buttons[from];
  s.buttons.erase(s.buttons.begin() + from);
  s.buttons.insert(s.buttons.begin() + to, moved);
  if (s.hot == from) s.hot = to;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnButtonCount(HWND, BarState& s, UINT, WPARAM, LPARAM) { return Count(s); }

LRESULT OnGetButton(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  if (index < 0 || index >= Count(s) || !lParam) return FALSE;
  *reinterpret_cast<TBBUTTON*>(lParam) = s.buttons[index].data;
  return TRUE;
}

LRESULT OnCommandToIndex(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  return IndexOfCommand(s, static_cast<int>(wParam));
}

// The button TB_GETBUTTONINFO and TB_SETBUTTONINFO name, by index or by command; -1 when none.
int InfoButton(const BarState& s, WPARAM wParam, const TBBUTTONINFOW& info) {
  int index = (info.dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam) : IndexOfCommand(s, static_cast<int>(wParam));
  // One range test serves both routes: an index from the caller may be negative or too large, and
  // an unknown command arrives as -1.
  return index < 0 || index >= Count(s) ? -1 : index;
}

LRESULT OnGetButtonInfo(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<TBBUTTONINFOW*>(lParam);
  // Failure is -1 and not FALSE, because success answers the index and 0 is a valid one.
  if (!info) return -1;
  int index = InfoButton(s, wParam, *info);
  if (index < 0) return -1;
  FillInfo(s, s.buttons[index], *info);
  return index;
}

LRESULT OnSetButtonInfo(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<const TBBUTTONINFOW*>(lParam);
  if (!info) return -1;
  int index = InfoButton(s, wParam, *info);
  if (index < 0) return -1;
  Button& b = s.buttons[index];
  // Only the fields named in the mask change. The button was looked up before this, so a caller
  // changing the command names the button by its old one. State and style are replaced whole, not
  // merged, and a null text pointer empties the button's own text.
  if (info->dwMask & TBIF_COMMAND) b.data.idCommand = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.data.iBitmap = info->iImage;
  if (info->dwMask & TBIF_STATE) b.data.fsState = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.data.fsStyle = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.data.dwData = info->lParam;
  if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : u"";
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetButtonText(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  if (index < 0) return -1;
  std::u16string text = TextOf(s, s.buttons[index]);
  // A null buffer asks for the length alone. The message carries no buffer size, so the caller
  // must provide room for the answer plus a terminator: "Open" answers 4 and needs 5 characters.
  if (lParam) {
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// ---- states ----

// TB_ENABLEBUTTON, TB_CHECKBUTTON and the others that set or clear one state of a button.
template <BYTE flag>
LRESULT OnChangeState(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // Only the low word says on or off, so 0x00010000 means off. The flag is fixed by the row in
  // kToolBarMessages that names the template.
  return ChangeState(hwnd, s, static_cast<int>(wParam), flag, LOWORD(lParam) != 0);
}

// TB_ISBUTTONENABLED and the others that test one state of a button.
template <BYTE flag>
LRESULT OnTestState(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  return TestState(s, static_cast<int>(wParam), flag);
}

LRESULT OnSetState(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  if (index < 0) return FALSE;
  // The whole state byte is replaced, unlike in OnChangeState. Passing TBSTATE_CHECKED alone also
  // clears TBSTATE_ENABLED, and OnLeftButtonDown then ignores the button.
  s.buttons[index].data.fsState = static_cast<BYTE>(LOWORD(lParam));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetState(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  // The state is one byte, 0 to 255, so -1 cannot be confused with a button's state.
  return index < 0 ? -1 : s.buttons[index].data.fsState;
}

// ---- pictures and strings ----

LRESULT OnAddBitmap(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return AddBitmap(hwnd, s, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
}

LRESULT OnGetBitmap(HWND, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  return index < 0 ? -1 : s.buttons[index].data.iBitmap;
}

LRESULT OnChangeBitmap(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int index = IndexOfCommand(s, static_cast<int>(wParam));
  if (index < 0) return FALSE;
  s.buttons[index].data.iBitmap = LOWORD(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnSetBitmapSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  // A zero width or height is refused and the earlier size stays, unlike in OnSetButtonSize, where
  // zero has a meaning.
  if (LOWORD(lParam) == 0 || HIWORD(lParam) == 0) return FALSE;
  s.bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)};
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnSetButtonSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  // Zero is accepted here: it returns the size to the one worked out from the picture and padding.
  s.button = SIZE{LOWORD(lParam), HIWORD(lParam)};
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetButtonSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  // s.button may hold 0, so the answer is the computed size and not the stored one; width goes in
  // the low word, height in the high.
  SIZE size = ButtonSize(hwnd, s);
  return MAKELRESULT(size.cx, size.cy);
}

LRESULT OnAddString(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) { return AddStrings(s, wParam, lParam); }

LRESULT OnGetString(HWND, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // The buffer's size in the low word of wParam, the string's index in the high word.
  int index = HIWORD(wParam), room = LOWORD(wParam);
  if (index < 0 || index >= static_cast<int>(s.strings.size())) return -1;
  const std::u16string& text = s.strings[static_cast<size_t>(index)];
  if (lParam && room > 0) {
    // One place is kept for the terminator. With room for 4, "Paste" is copied as "Pas" and the
    // answer is still 5, the full length, so the caller can tell it was cut. The test for room
    // above zero matters: room - 1 would otherwise wrap to a huge size.
    size_t n = std::min(text.size(), static_cast<size_t>(room - 1));
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::copy_n(text.c_str(), n, out);
    out[n] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

// ---- geometry, hot button and insertion mark ----

LRESULT OnAutoSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM) {
  Place(hwnd, s);
  return 0;
}

// TB_GETITEMRECT (by index) and TB_GETRECT (by command).
LRESULT OnGetButtonRect(HWND hwnd, BarState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = message == TB_GETRECT ? IndexOfCommand(s, static_cast<int>(wParam)) : static_cast<int>(wParam);
  if (index < 0 || index >= Count(s) || !lParam) return FALSE;
  *reinterpret_cast<RECT*>(lParam) = ButtonRect(hwnd, s, index);
  return TRUE;
}

LRESULT OnGetMaxSize(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (!lParam) return FALSE;
  std::vector<RECT> rects = Layout(hwnd, s);
  // The buttons lie in one row, so the right edge of the last rectangle serves as the width. A bar
  // without buttons has no last rectangle and gets width 0.
  SIZE size{rects.empty() ? 0 : rects.back().right, ButtonSize(hwnd, s).cy};
  *reinterpret_cast<SIZE*>(lParam) = size;
  return TRUE;
}

LRESULT OnHitTest(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  // A button's index; for a separator, or beside every button, the negative of the index of
  // the separator or of the nearest button (-1 when that is the first).
  if (!lParam) return -1;
  POINT p = *reinterpret_cast<const POINT*>(lParam);
  std::vector<RECT> rects = Layout(hwnd, s);
  // The largest int lets the first visible button that is not a separator become the nearest,
  // whatever its distance.
  int nearest = -1, best = 0x7FFFFFFF;
  for (int i = 0; i < Count(s); ++i) {
    if (!Visible(s.buttons[i])) continue;
    const RECT& r = rects[i];
    bool inside = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    if (inside) return IsSeparator(s.buttons[i]) ? -i : i;
    if (IsSeparator(s.buttons[i])) continue;
    // The distance is horizontal only. The right edge lies outside the button, hence the 1: for a
    // button from 10 to 33, x = 5 gives 5, x = 33 gives 1, and a point straight above or below
    // gives 0. On a tie the earlier button wins.
    int distance = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - r.right + 1 : 0;
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  // A nearest button 3 answers -3. Button 0 cannot be negated, as 0 would read as a hit on it, so
  // it answers -1, the same as button 1 or no button at all.
  return nearest > 0 ? -nearest : -1;
}

LRESULT OnGetHotItem(HWND, BarState& s, UINT, WPARAM, LPARAM) { return s.hot; }

LRESULT OnSetHotItem(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM) {
  int index = static_cast<int>(wParam);
  // An index past the end, or one naming a separator, clears the hot button instead of failing. A
  // negative index skips the lookup and goes to SetHot as it is.
  if (index >= Count(s) || (index >= 0 && IsSeparator(s.buttons[index]))) index = -1;
  return SetHot(hwnd, s, index, HICF_OTHER);
}

LRESULT OnSetInsertMark(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  // The mark is stored as given, without checking its index against the buttons. A null pointer
  // leaves the old mark in place.
  if (lParam) s.mark = *reinterpret_cast<const TBINSERTMARK*>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetInsertMark(HWND, BarState& s, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *reinterpret_cast<TBINSERTMARK*>(lParam) = s.mark;
  return TRUE;
}

LRESULT OnInsertMarkHitTest(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // Where a button dropped at the point would go: before or after the button under it, or
  // after the last button when the point is beside them all.
  if (!wParam || !lParam) return FALSE;
  POINT p = *reinterpret_cast<const POINT*>(wParam);
  auto* mark = reinterpret_cast<TBINSERTMARK*>(lParam);
  std::vector<RECT> rects = Layout(hwnd, s);
  for (int i = 0; i < Count(s); ++i) {
    const RECT& r = rects[i];
    // Only x is compared, so a point above or below a button still counts as over it.
    if (!Visible(s.buttons[i]) || p.x < r.left || p.x >= r.right) continue;
    mark->iButton = i;
    // The middle pixel belongs to the second half: for a button from 10 to 33 the middle is 21, so
    // x = 21 means after and x = 20 before.
    mark->dwFlags = p.x >= (r.left + r.right) / 2 ? TBIMHT_AFTER : 0;
    return TRUE;
  }
  // A point left of the first button also ends up here, after the last one. In an empty bar the
  // index is -1. FALSE and TBIMHT_BACKGROUND tell the caller that no button was hit.
  mark->iButton = Count(s) - 1;
  mark->dwFlags = TBIMHT_AFTER | TBIMHT_BACKGROUND;
  return FALSE;
}

// ---- styles and parent ----

LRESULT OnSetExtendedStyle(HWND hwnd, BarState& s, UINT, WPARAM, LPARAM lParam) {
  // The new value replaces the whole set, so a caller adding one style must pass the present ones
  // too. OnLeftButtonDown reads this set to decide where a button's arrow begins.
  DWORD previous = s.extended;
  s.extended = static_cast<DWORD>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(previous);
}

LRESULT OnGetExtendedStyle(HWND, BarState& s, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(s.extended); }

LRESULT OnSetStyle(HWND hwnd, BarState&, UINT, WPARAM, LPARAM lParam) {
  // The styles live in the window and not in BarState, so Style() sees the change at once; adding
  // TBSTYLE_FLAT, for instance, starts hot tracking. The whole value is replaced, so it must also
  // carry the window's general styles, such as WS_CHILD.
  SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(lParam));
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetStyle(HWND hwnd, BarState&, UINT, WPARAM, LPARAM) { return static_cast<LRESULT>(Style(hwnd)); }

LRESULT OnSetParent(HWND hwnd, BarState& s, UINT, WPARAM wParam, LPARAM) {
  // Read before the overwrite, and through NotifyTarget, so a bar that was never redirected
  // answers its real parent. Only notifications move to the new window; a null handle sends them
  // to the real parent again.
  HWND previous = NotifyTarget(hwnd, s);
  s.notify = reinterpret_cast<HWND>(wParam);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetToolTips(HWND, BarState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.tips); }

// A handler serving several rows tells them apart by its message argument, as OnGetButtonRect
// does, or by a template flag, as OnChangeState does. A new message needs both a handler with the
// common signature and a row here.
constexpr auto kToolBarMessages = MakeMessageTable<BarState>({
    {WM_CREATE, OnCreate},
    {WM_NOTIFY, OnNotify},
    {WM_SIZE, OnSize},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseOrFont},
    {WM_SETFONT, OnEraseOrFont},
    {WM_GETFONT, OnEraseOrFont},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_MOUSELEAVE, OnMouseLeave},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_LBUTTONDBLCLK, OnLeftButtonDown},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_CAPTURECHANGED, OnCaptureChanged},

    {TB_BUTTONSTRUCTSIZE, OnButtonStructSize},
    {TB_ADDBUTTONSW, OnAddButtons},
    {TB_INSERTBUTTONW, OnInsertButton},
    {TB_DELETEBUTTON, OnDeleteButton},
    {TB_MOVEBUTTON, OnMoveButton},
    {TB_BUTTONCOUNT, OnButtonCount},
    {TB_GETBUTTON, OnGetButton},
    {TB_COMMANDTOINDEX, OnCommandToIndex},
    {TB_GETBUTTONINFOW, OnGetButtonInfo},
    {TB_SETBUTTONINFOW, OnSetButtonInfo},
    {TB_GETBUTTONTEXTW, OnGetButtonText},

    {TB_ENABLEBUTTON, OnChangeState<TBSTATE_ENABLED>},
    {TB_CHECKBUTTON, OnChangeState<TBSTATE_CHECKED>},
    {TB_PRESSBUTTON, OnChangeState<TBSTATE_PRESSED>},
    {TB_HIDEBUTTON, OnChangeState<TBSTATE_HIDDEN>},
    {TB_INDETERMINATE, OnChangeState<TBSTATE_INDETERMINATE>},
    {TB_ISBUTTONENABLED, OnTestState<TBSTATE_ENABLED>},
    {TB_ISBUTTONCHECKED, OnTestState<TBSTATE_CHECKED>},
    {TB_ISBUTTONPRESSED, OnTestState<TBSTATE_PRESSED>},
    {TB_ISBUTTONHIDDEN, OnTestState<TBSTATE_HIDDEN>},
    {TB_SETSTATE, OnSetState},
    {TB_GETSTATE, OnGetState},

    {TB_ADDBITMAP, OnAddBitmap},
    {TB_GETBITMAP, OnGetBitmap},
    {TB_CHANGEBITMAP, OnChangeBitmap},
    {TB_SETBITMAPSIZE, OnSetBitmapSize},
    {TB_SETBUTTONSIZE, OnSetButtonSize},
    {TB_GETBUTTONSIZE, OnGetButtonSize},
    {TB_ADDSTRINGW, OnAddString},
    {TB_GETSTRINGW, OnGetString},

    {TB_AUTOSIZE, OnAutoSize},
    {TB_GETITEMRECT, OnGetButtonRect},
    {TB_GETRECT, OnGetButtonRect},
    {TB_GETMAXSIZE, OnGetMaxSize},
    {TB_HITTEST, OnHitTest},
    {TB_GETHOTITEM, OnGetHotItem},
    {TB_SETHOTITEM, OnSetHotItem},
    {TB_SETINSERTMARK, OnSetInsertMark},
    {TB_GETINSERTMARK, OnGetInsertMark},
    {TB_INSERTMARKHITTEST, OnInsertMarkHitTest},

    {TB_SETEXTENDEDSTYLE, OnSetExtendedStyle},
    {TB_GETEXTENDEDSTYLE, OnGetExtendedStyle},
    {TB_SETSTYLE, OnSetStyle},
    {TB_GETSTYLE, OnGetStyle},
    {TB_SETPARENT, OnSetParent},
    {TB_GETTOOLTIPS, OnGetToolTips},
});

}  // namespace
}  // namespace toolbar

LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // KeepState gets the property name and FreeHeld, which tie a BarState and what it holds to the
  // window's life. A message it claims goes on to default handling and does not reach the table.
  if (KeepState<toolbar::BarState>(hwnd, message, toolbar::kStateProperty, toolbar::FreeHeld))
    return DefWindowProcW(hwnd, message, wParam, lParam);
  toolbar::BarState* s = toolbar::StateOf(hwnd);
  // Messages that come while no state is attached to the window get default handling, so handlers
  // can take a valid BarState for granted.
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The tool tip sees the mouse before the bar does.
  if (s->tips && (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE || message == WM_LBUTTONDOWN ||
                  message == WM_LBUTTONUP))
    toolbar::RelayToTips(hwnd, *s, message, wParam, lParam);
  return toolbar::kToolBarMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
