// The list view's keyboard and mouse: moving the focus and selection, check boxes, clicks and
// activation, the scroll bar's thumb, drags of items, hot tracking and a click that edits.
#include <algorithm>
#include <cstdlib>

#include "platform/win/Controls_ListView.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Timer.h"

namespace controls::listview {

// Turns keys and mouse events into selection, scrolling, check box and activation changes, made
// through the shared list functions. A mouse gesture runs from ButtonDown through MouseMove to
// ButtonUp and is carried in s: pressItem and pressAt for a press on an item, barDrag and barGrab
// for a scroll thumb. A press that becomes a drag clears pressItem, so its release is no click.
// The parent's handlers run in between and may change the list, which is why ChangeState validates
// the indexes it gets.
void KeyDown(HWND hwnd, ListViewState& s, WPARAM key) {
  NMLVKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, LVN_KEYDOWN, &nm.hdr);
  // Counted after the notification, whose handler may add or delete items; an empty list still
  // reports its keys.
  const int count = Count(hwnd, s);
  if (count == 0) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  const int page = PageOf(hwnd, s);
  int from = s.focus < 0 ? 0 : s.focus, to = from;
  switch (key) {
    case VK_UP: to = s.focus < 0 ? 0 : from - 1; break;
    case VK_DOWN: to = s.focus < 0 ? 0 : from + 1; break;
    // Goes to the top row shown first, then a page less one row further: with s.top 40 and 20 rows
    // a page, 45 goes to 40, and 40 to 21.
    case VK_PRIOR: to = from == s.top ? from - page + 1 : s.top; break;
    case VK_NEXT: to = from == s.top + page - 1 ? from + page - 1 : s.top + page - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_SPACE:
      if ((s.exStyle & LVS_EX_CHECKBOXES) && s.focus >= 0 && !OwnerData(hwnd)) {
        // The focused item decides for the whole selection, so a mixed one ends alike: 2 becomes
        // 1, and 0 or 1 becomes 2.
        UINT check = CheckOf(hwnd, s, s.focus) == 2 ? 1 : 2;
        for (int i : SelectedItems(hwnd, s)) ChangeState(hwnd, s, i, INDEXTOSTATEIMAGEMASK(check), LVIS_STATEIMAGEMASK);
        if (!(StateOfItem(hwnd, s, s.focus) & LVIS_SELECTED))
          ChangeState(hwnd, s, s.focus, INDEXTOSTATEIMAGEMASK(check), LVIS_STATEIMAGEMASK);
      } else if (control && s.focus >= 0) {
        ChangeState(hwnd, s, s.focus, (StateOfItem(hwnd, s, s.focus) & LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
      } else if (s.focus >= 0) {
        SelectByUser(hwnd, s, s.focus, false, false);
      }
      return;
    case VK_RETURN:
      if (s.focus >= 0) {
        NotifyItem(hwnd, s, LVN_ITEMACTIVATE, s.focus, 0, POINT{});
        NMHDR nm2{};
        SendNotify(hwnd, NM_RETURN, &nm2);
      }
      return;
    case VK_F2:
      if ((Style(hwnd) & LVS_EDITLABELS) && s.focus >= 0) BeginEdit(hwnd, s, s.focus);
      return;
    case 'A':
      if (control && !(Style(hwnd) & LVS_SINGLESEL))
        for (int i = 0; i < count; ++i) ChangeState(hwnd, s, i, LVIS_SELECTED, LVIS_SELECTED);
      return;
    default:
      return;
  }
  // Catches arrow and page steps that overshoot either end.
  to = std::clamp(to, 0, count - 1);
  EnsureVisible(hwnd, s, to);
  SelectByUser(hwnd, s, to, shift, control);
}

namespace {

// A press on a scroll bar pages before or after its thumb, or grabs the thumb; false when the
// press is not on a bar.
bool PressScrollBar(HWND hwnd, ListViewState& s, POINT p) {
  auto inside = [](const RECT& r, POINT at) { return at.x >= r.left && at.x < r.right && at.y >= r.top && at.y < r.bottom; };
  if (HasBar(hwnd, s)) {
    const ScrollBarGeometry bar = VerticalBarOf(hwnd, s);
    if (inside(bar.track, p)) {
      if (p.y < bar.thumb.top)
        SetTop(hwnd, s, s.top - PageOf(hwnd, s));
      else if (p.y >= bar.thumb.bottom)
        SetTop(hwnd, s, s.top + PageOf(hwnd, s));
      else {
        s.barDrag = true;
        s.barHorizontal = false;
        // Where the thumb was grabbed: top 40 pressed at 46 gives 6, so that it does not jump to
        // the pointer when dragged.
        s.barGrab = p.y - bar.thumb.top;
        SetCapture(hwnd);
      }
      return true;
    }
  }
  if (HasHorizontalBar(hwnd, s)) {
    const ScrollBarGeometry bar = HorizontalBarOf(hwnd, s);
    if (inside(bar.track, p)) {
      const RECT rows = RowsArea(hwnd, s);
      if (p.x < bar.thumb.left)
        SetScrollX(hwnd, s, s.scrollX - (rows.right - rows.left));
      else if (p.x >= bar.thumb.right)
        SetScrollX(hwnd, s, s.scrollX + (rows.right - rows.left));
      else {
        s.barDrag = true;
        s.barHorizontal = true;
        s.barGrab = p.x - bar.thumb.left;
        SetCapture(hwnd);
      }
      return true;
    }
  }
  return false;
}

}  // namespace

void ButtonDown(HWND hwnd, ListViewState& s, POINT p, bool twice) {
  if (s.edit) EndEdit(hwnd, s, true);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // A second press, as in a double click, cancels the edit that the first click's release
  // scheduled.
  KillTimer(hwnd, kEditTimer);
  if (PressScrollBar(hwnd, s, p)) return;
  UINT flags = 0;
  int subItem = 0;
  int item = HitTest(hwnd, s, p, &flags, &subItem);
  if (twice) {
    if (item >= 0) NotifyItem(hwnd, s, LVN_ITEMACTIVATE, item, subItem, p);
    NotifyItem(hwnd, s, NM_DBLCLK, item, subItem, p);
    return;
  }
  if (item < 0) {
    if (!(GetKeyState(VK_CONTROL) < 0) && !(GetKeyState(VK_SHIFT) < 0)) ClearSelection(hwnd, s);
    // With no pressItem the release sends no second NM_CLICK; this press reports its own below.
    s.pressItem = -1;
    NotifyItem(hwnd, s, NM_CLICK, -1, subItem, p);
    return;
  }
  if (flags == LVHT_ONITEMSTATEICON && (s.exStyle & LVS_EX_CHECKBOXES)) {
    // An owner-data list's check state is the parent's, so it just gets the NM_CLICK.
    if (!OwnerData(hwnd)) ChangeState(hwnd, s, item, INDEXTOSTATEIMAGEMASK(CheckOf(hwnd, s, item) == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    NotifyItem(hwnd, s, NM_CLICK, item, subItem, p);
    return;
  }
  const UINT before = StateOfItem(hwnd, s, item);
  // Read before the selection changes below: ButtonUp schedules an edit for an item that was
  // already focused and the sole one selected.
  s.pressWasFocus = (before & LVIS_FOCUSED) && (before & LVIS_SELECTED) && SelectedItems(hwnd, s).size() == 1;
  const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (control && !shift && !(Style(hwnd) & LVS_SINGLESEL)) {
    ChangeState(hwnd, s, item, (before & LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
    ChangeState(hwnd, s, item, LVIS_FOCUSED, LVIS_FOCUSED);
    s.mark = item;
  } else if (!(before & LVIS_SELECTED) || shift) {
    SelectByUser(hwnd, s, item, shift, false);
  }
  s.pressItem = item;
  s.pressAt = p;
  // Capture brings the moves and the release here even when the pointer leaves the window.
  SetCapture(hwnd);
}

void ButtonUp(HWND hwnd, ListViewState& s, POINT p) {
  if (s.barDrag) {
    s.barDrag = false;
    ReleaseCapture();
    return;
  }
  const int item = s.pressItem;
  s.pressItem = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (item < 0) return;
  const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  // A click on one of several selected items selects it alone when the button comes up, so
  // that a press can still drag them all.
  if (!control && !shift) SelectByUser(hwnd, s, item, false, false);
  UINT flags = 0;
  int subItem = 0;
  // Tested again at the release point, so NM_CLICK names what lies there, which can differ from
  // the pressed item.
  int under = HitTest(hwnd, s, p, &flags, &subItem);
  NotifyItem(hwnd, s, NM_CLICK, under, subItem, p);
  if (under == item && s.pressWasFocus && (Style(hwnd) & LVS_EDITLABELS) && (flags & LVHT_ONITEMLABEL) && !control && !shift) {
    s.editItem = item;
    SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
  }
}

void MouseMove(HWND hwnd, ListViewState& s, POINT p, WPARAM buttons) {
  if (s.barDrag) {
    if (s.barHorizontal)
      SetScrollX(hwnd, s, ScrollXFromThumb(hwnd, s, p.x, s.barGrab));
    else
      SetTop(hwnd, s, ScrollPosFromThumb(VerticalBarOf(hwnd, s), Count(hwnd, s), PageOf(hwnd, s), p.y, s.barGrab));
    return;
  }
  // More than kDragThreshold on either axis starts a drag: from x 100, 104 is still a click and
  // 105 is not.
  if (s.pressItem >= 0 && (buttons & MK_LBUTTON) &&
      (std::abs(p.x - s.pressAt.x) > kDragThreshold || std::abs(p.y - s.pressAt.y) > kDragThreshold)) {
    const int item = s.pressItem;
    // Cleared, and the capture released, before the notification, since the parent may run its
    // whole drag inside the handler.
    s.pressItem = -1;
    ReleaseCapture();
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.ptAction = s.pressAt;
    nm.lParam = ParamOf(hwnd, s, item);
    SendNotify(hwnd, LVN_BEGINDRAG, &nm.hdr);
    return;
  }
  UINT flags = 0;
  int item = HitTest(hwnd, s, p, &flags, nullptr);
  // Repaints just the row left and the row entered, and nothing while the pointer stays on one
  // item.
  if (item != s.hot) {
    int old = s.hot;
    s.hot = item;
    InvalidateItem(hwnd, s, old);
    InvalidateItem(hwnd, s, item);
  }
  TrackLeave(hwnd);
  UpdateTip(hwnd, s, p);
}

}  // namespace controls::listview
