// The list view ("SysListView32"). Items are laid out in rows of equal height under a header
// of columns (report mode); the icon and list views are drawn as the same rows with their
// first column only. An owner-data list (LVS_OWNERDATA) keeps no items at all: it holds a
// count and the selection, and asks the parent for what it shows, so that scrolling and
// painting cost the rows on screen and not the rows in the list.
#include "platform/win/Controls_ListView.h"

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

namespace controls::listview {

// Turns a list's state into rectangles, item answers and state changes for the input code to work
// with. Geometry starts from BareArea: BarsOf decides there which scroll bars show, RowsArea takes
// them off, and row, cell and label rectangles and HitTest follow from that. Item data comes from
// s.rows or, for owner-data lists and callback entries, from the parent through LVN_GETDISPINFOW.
// The selection functions go through ChangeState, which keeps s.focus and the state bits in step
// and runs the parent's handlers meanwhile.
int RowHeight(HWND hwnd, const ListViewState& s) {
  if (!s.textHeight) s.textHeight = FontHeight(hwnd);
  int height = s.textHeight + 4;
  int cx = 0, cy = 0;
  // The tallest part wins: text 13 high, 16-pixel images and check boxes ask for 17, 18 and 17, so
  // rows are 18 high.
  if (ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy)) height = std::max(height, cy + 2);
  if (s.exStyle & LVS_EX_CHECKBOXES) height = std::max(height, kCheckSize + 4);
  return height;
}

namespace {

int HeaderHeight(const ListViewState& s) {
  if (!s.header || !IsWindowVisible(s.header)) return 0;
  RECT r;
  GetWindowRect(s.header, &r);
  return r.bottom - r.top;
}

}  // namespace

namespace {

// The client below the header, inside the border, before the scroll bars take their room.
RECT BareArea(HWND hwnd, const ListViewState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int border = (Style(hwnd) & WS_BORDER) ? 1 : 0;
  return RECT{client.left + border, client.top + border + HeaderHeight(s), client.right - border, client.bottom - border};
}

struct Bars {
  bool vertical = false;
  bool horizontal = false;
};

// Each bar takes room from the other's side, so one bar can make the other needed.
Bars BarsOf(HWND hwnd, const ListViewState& s) {
  Bars bars;
  if (Style(hwnd) & LVS_NOSCROLL) return bars;
  const RECT a = BareArea(hwnd, s);
  const int rows = Count(hwnd, s) * RowHeight(hwnd, s);
  const int columns = Report(hwnd) ? TotalWidth(s) : 0;
  // The horizontal bar is tested against the width the vertical one leaves. With a 200 by 100
  // area, 95 pixels of rows, 250 of columns and bars taken as 16 wide, the vertical bar is first
  // off, the horizontal one on, and the recheck against 84 pixels turns the vertical one on.
  bars.vertical = rows > a.bottom - a.top;
  bars.horizontal = columns > a.right - a.left - (bars.vertical ? kScrollBarWidth : 0);
  // One recheck is enough: the horizontal bar is already on, and a vertical bar just narrows the
  // width further.
  if (bars.horizontal && !bars.vertical) bars.vertical = rows > a.bottom - a.top - kScrollBarWidth;
  return bars;
}

}  // namespace

// Counts whole rows: 105 pixels of 20-pixel rows make 5. The floor of 1 keeps paging moving in an
// area lower than a row.
int PageOf(HWND hwnd, const ListViewState& s) {
  RECT a = BareArea(hwnd, s);
  if (HasHorizontalBar(hwnd, s)) a.bottom -= kScrollBarWidth;
  return std::max(1, (a.bottom - a.top) / RowHeight(hwnd, s));
}
bool HasBar(HWND hwnd, const ListViewState& s) { return BarsOf(hwnd, s).vertical; }
bool HasHorizontalBar(HWND hwnd, const ListViewState& s) { return BarsOf(hwnd, s).horizontal; }
// BarsOf measures BareArea and not this area, as the two would otherwise call each other without
// end.
RECT RowsArea(HWND hwnd, const ListViewState& s, bool withBar) {
  RECT a = BareArea(hwnd, s);
  if (!withBar) return a;
  const Bars bars = BarsOf(hwnd, s);
  if (bars.vertical) a.right -= kScrollBarWidth;
  if (bars.horizontal) a.bottom -= kScrollBarWidth;
  return a;
}
ScrollBarGeometry VerticalBarOf(HWND hwnd, const ListViewState& s) {
  RECT full = BareArea(hwnd, s);
  if (HasHorizontalBar(hwnd, s)) full.bottom -= kScrollBarWidth;
  return ScrollBarOf(full, Count(hwnd, s), PageOf(hwnd, s), s.top);
}
namespace {

// The horizontal bar as the vertical one would be with x and y exchanged, so that the shared
// geometry serves both: along the bottom, left of the corner the vertical bar leaves.
ScrollBarGeometry TurnedHorizontalBar(HWND hwnd, const ListViewState& s) {
  // The rows' area excludes both bars, so kScrollBarWidth is added to its bottom to take in the
  // horizontal bar's strip. Range, page and position are pixels here, not rows.
  const RECT rows = RowsArea(hwnd, s);
  const RECT turned{rows.top, rows.left, rows.bottom + kScrollBarWidth, rows.right};
  return ScrollBarOf(turned, TotalWidth(s), rows.right - rows.left, s.scrollX);
}
RECT Turn(const RECT& r) { return RECT{r.top, r.left, r.bottom, r.right}; }

}  // namespace

ScrollBarGeometry HorizontalBarOf(HWND hwnd, const ListViewState& s) {
  const ScrollBarGeometry bar = TurnedHorizontalBar(hwnd, s);
  return ScrollBarGeometry{Turn(bar.track), Turn(bar.thumb)};
}
int ScrollXFromThumb(HWND hwnd, const ListViewState& s, int x, int grab) {
  const RECT rows = RowsArea(hwnd, s);
  return ScrollPosFromThumb(TurnedHorizontalBar(hwnd, s), TotalWidth(s), rows.right - rows.left, x, grab);
}
// Keeps the last page full: 100 items at 20 a page stop at 80, a short list at 0.
int MaxTop(HWND hwnd, const ListViewState& s) { return std::max(0, Count(hwnd, s) - PageOf(hwnd, s)); }

int TotalWidth(const ListViewState& s) {
  int w = 0;
  for (const Column& c : s.columns) w += c.width;
  return w;
}

// The identity order stands when there is no header. CellRect indexes s.columns with the answer,
// so header and s.columns must hold the same columns.
std::vector<int> ColumnOrder(const ListViewState& s) {
  std::vector<int> order(s.columns.size());
  std::iota(order.begin(), order.end(), 0);
  if (s.header && !order.empty()) SendMessageW(s.header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

// The item is not checked: one before s.top lies above the area. With s.top 10 and 20-pixel rows,
// item 12 starts 40 pixels down.
RECT RowRect(HWND hwnd, const ListViewState& s, int item) {
  RECT a = RowsArea(hwnd, s);
  int h = RowHeight(hwnd, s);
  int y = a.top + (item - s.top) * h;
  int width = Report(hwnd) ? std::max(TotalWidth(s), 0) : a.right - a.left;
  return RECT{a.left - s.scrollX, y, a.left - s.scrollX + width, y + h};
}

// Adds up widths in shown order until the asked column: with widths 100, 50 and 30 shown as 2, 0,
// 1, column 0 starts 30 pixels in.
RECT CellRect(HWND hwnd, const ListViewState& s, int item, int column) {
  RECT row = RowRect(hwnd, s, item);
  if (!Report(hwnd) || s.columns.empty()) return row;
  int x = row.left;
  for (int c : ColumnOrder(s)) {
    if (c == column) return RECT{x, row.top, x + s.columns[static_cast<size_t>(c)].width, row.bottom};
    x += s.columns[static_cast<size_t>(c)].width;
  }
  return RECT{row.left, row.top, row.left, row.bottom};
}

int SmallImageWidth(const ListViewState& s) {
  int cx = 0, cy = 0;
  return ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy) ? cx + 2 : 0;
}

// Empty without check boxes, so no point hits it. For a cell at 0 with check boxes and 16-pixel
// images, the box spans 2 to 17, the icon 19 to 37, and the label starts at 37.
RECT StateIconRect(HWND hwnd, const ListViewState& s, int item) {
  RECT c = CellRect(hwnd, s, item, 0);
  if (!(s.exStyle & LVS_EX_CHECKBOXES)) return RECT{c.left, c.top, c.left, c.bottom};
  return RECT{c.left + 2, c.top, c.left + 4 + kCheckSize, c.bottom};
}
RECT IconRect(HWND hwnd, const ListViewState& s, int item) {
  RECT state = StateIconRect(hwnd, s, item);
  return RECT{state.right + 2, state.top, state.right + 2 + SmallImageWidth(s), state.bottom};
}
// In a narrow column the icon can pass the right edge; the maximum then makes the label empty, not
// negative.
RECT LabelRect(HWND hwnd, const ListViewState& s, int item) {
  RECT c = CellRect(hwnd, s, item, 0);
  RECT icon = IconRect(hwnd, s, item);
  return RECT{icon.right, c.top, std::max(icon.right, c.right), c.bottom};
}

// ---- item data, the same for kept and owner-data items ----

UINT StateOfItem(HWND hwnd, const ListViewState& s, int item) {
  if (!ValidItem(hwnd, s, item)) return 0;
  if (!OwnerData(hwnd)) return s.rows[static_cast<size_t>(item)].state;
  // Owner-data items have no stored bits: they are rebuilt from the set and s.focus, so
  // ChangeState must keep both current.
  UINT state = s.ownerSelected.count(item) ? LVIS_SELECTED : 0;
  if (item == s.focus) state |= LVIS_FOCUSED;
  return state;
}

// A kept item must be valid, since s.rows is indexed unchecked; a sub-item past the row's texts is
// empty. texts and callback share an index and must grow together.
std::u16string CellText(HWND hwnd, const ListViewState& s, int item, int subItem) {
  bool ask = OwnerData(hwnd);
  if (!ask) {
    const Row& row = s.rows[static_cast<size_t>(item)];
    if (static_cast<size_t>(subItem) >= row.texts.size()) return u"";
    if (!row.callback[static_cast<size_t>(subItem)]) return row.texts[static_cast<size_t>(subItem)];
    ask = true;
  }
  char16_t buffer[260] = {};
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = item;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = 260;
  info.item.lParam = OwnerData(hwnd) ? 0 : s.rows[static_cast<size_t>(item)].lParam;
  SendNotify(hwnd, LVN_GETDISPINFOW, &info.hdr);
  // The parent may fill the buffer or point pszText at its own string, so the text is read through
  // the pointer, up to 260 characters.
  if (!info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACKW) return u"";
  std::u16string text;
  for (int i = 0; i < 260 && info.item.pszText[i]; ++i) text += info.item.pszText[i];
  return text;
}

int ImageOf(HWND hwnd, const ListViewState& s, int item) {
  if (!OwnerData(hwnd) && s.rows[static_cast<size_t>(item)].image != I_IMAGECALLBACK)
    return s.rows[static_cast<size_t>(item)].image;
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = item;
  info.item.iImage = -1;
  SendNotify(hwnd, LVN_GETDISPINFOW, &info.hdr);
  return info.item.iImage;
}

// The state image index sits in bits 12 to 15: 0x1000 gives 1, unchecked, 0x2000 gives 2, checked,
// and 0 means no box.
UINT CheckOf(HWND hwnd, const ListViewState& s, int item) {
  if (!OwnerData(hwnd)) return (s.rows[static_cast<size_t>(item)].state & LVIS_STATEIMAGEMASK) >> 12;
  // An owner-data list's check boxes are the parent's: it answers through LVN_GETDISPINFO.
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_STATE;
  info.item.iItem = item;
  info.item.stateMask = LVIS_STATEIMAGEMASK;
  SendNotify(hwnd, LVN_GETDISPINFOW, &info.hdr);
  return (info.item.state & LVIS_STATEIMAGEMASK) >> 12;
}

LPARAM ParamOf(HWND hwnd, const ListViewState& s, int item) {
  return OwnerData(hwnd) || !ValidItem(hwnd, s, item) ? 0 : s.rows[static_cast<size_t>(item)].lParam;
}

// Negative items are skipped so callers can pass an unset s.hot. The full width is taken because
// the columns may end before the area does.
void InvalidateItem(HWND hwnd, const ListViewState& s, int item) {
  if (item < 0) return;
  RECT r = RowRect(hwnd, s, item);
  RECT a = RowsArea(hwnd, s);
  r.left = a.left;
  r.right = a.right;
  InvalidateRect(hwnd, &r, TRUE);
}

// Parent code runs inside this call, so hold no references into s.rows across it. Other items stay
// selected even in a single-selection list; clearing them is left to the caller, as in
// SelectByUser.
bool ChangeState(HWND hwnd, ListViewState& s, int item, UINT state, UINT mask) {
  if (!ValidItem(hwnd, s, item)) return false;
  if (OwnerData(hwnd)) mask &= LVIS_SELECTED | LVIS_FOCUSED;  // the rest is the parent's
  UINT old = StateOfItem(hwnd, s, item);
  // Bits outside the mask survive: selected and focused (3) with state 0 and mask LVIS_SELECTED
  // (2) leaves 1, the focus.
  UINT now = (old & ~mask) | (state & mask);
  if (now == old) return false;
  // One item has the focus: the one that had it loses it first, and is told so.
  if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED) && s.focus >= 0 && s.focus != item &&
      !ChangeState(hwnd, s, s.focus, 0, LVIS_FOCUSED))
    return false;
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.uChanged = LVIF_STATE;
  nm.uOldState = old;
  nm.uNewState = now;
  nm.lParam = ParamOf(hwnd, s, item);
  if (SendNotify(hwnd, LVN_ITEMCHANGING, &nm.hdr)) return false;
  // The handler may have deleted items, so the index is checked again before s.rows is written.
  if (!ValidItem(hwnd, s, item)) return false;
  if (OwnerData(hwnd)) {
    if (now & LVIS_SELECTED)
      s.ownerSelected.insert(item);
    else
      s.ownerSelected.erase(item);
  } else {
    s.rows[static_cast<size_t>(item)].state = now;
  }
  if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
    s.focus = item;
  else if (!(now & LVIS_FOCUSED) && (old & LVIS_FOCUSED) && s.focus == item)
    s.focus = -1;
  // Sent once the state is stored, so a parent that asks back sees the new one.
  SendNotify(hwnd, LVN_ITEMCHANGED, &nm.hdr);
  InvalidateItem(hwnd, s, item);
  return true;
}

// A copy in ascending order: callers loop over it while ChangeState erases from ownerSelected,
// which would break iterators into the set.
std::vector<int> SelectedItems(HWND hwnd, const ListViewState& s) {
  if (OwnerData(hwnd)) return std::vector<int>(s.ownerSelected.begin(), s.ownerSelected.end());
  std::vector<int> out;
  for (size_t i = 0; i < s.rows.size(); ++i)
    if (s.rows[i].state & LVIS_SELECTED) out.push_back(static_cast<int>(i));
  return out;
}

void ClearSelection(HWND hwnd, ListViewState& s, int except) {
  for (int i : SelectedItems(hwnd, s))
    if (i != except) ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
}

void SelectByUser(HWND hwnd, ListViewState& s, int item, bool shift, bool control) {
  const bool single = (Style(hwnd) & LVS_SINGLESEL) != 0;
  if (single) shift = control = false;
  if (control && !shift) {
    ChangeState(hwnd, s, item, LVIS_FOCUSED, LVIS_FOCUSED);
    s.mark = item;
    return;
  }
  if (shift && s.mark >= 0) {
    // The mark stays put as the pivot of the next shift move: mark 5 and item 8 select 5 to 8,
    // then item 3 selects 3 to 5 and drops the rest.
    int from = std::min(s.mark, item), to = std::max(s.mark, item);
    for (int i : SelectedItems(hwnd, s))
      if (i < from || i > to) ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
    for (int i = from; i <= to; ++i) ChangeState(hwnd, s, i, LVIS_SELECTED, LVIS_SELECTED);
  } else {
    ClearSelection(hwnd, s, item);
    ChangeState(hwnd, s, item, LVIS_SELECTED, LVIS_SELECTED);
    s.mark = item;
  }
  ChangeState(hwnd, s, item, LVIS_FOCUSED, LVIS_FOCUSED);
}

bool SetTop(HWND hwnd, ListViewState& s, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, s));
  if (top == s.top) return false;
  s.top = top;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

void SetScrollX(HWND hwnd, ListViewState& s, int x) {
  RECT a = RowsArea(hwnd, s);
  x = std::clamp(x, 0, std::max(0, TotalWidth(s) - (a.right - a.left)));
  if (x == s.scrollX) return;
  s.scrollX = x;
  if (s.header) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT hr;
    GetWindowRect(s.header, &hr);
    const int border = (Style(hwnd) & WS_BORDER) ? 1 : 0;
    // The header scrolls by moving left with the rows. Without a border, a 200-pixel client, 500
    // of columns and x 100 put it at -100, 500 wide; narrower columns still leave it reaching the
    // client's right edge.
    MoveWindow(s.header, border - x, border, std::max(client.right - 2 * border + x, TotalWidth(s)), hr.bottom - hr.top, TRUE);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls as little as needed: with s.top 10 and 20 rows a page, item 35 gives top 16 and becomes
// the last row.
void EnsureVisible(HWND hwnd, ListViewState& s, int item) {
  if (!ValidItem(hwnd, s, item)) return;
  if (item < s.top)
    SetTop(hwnd, s, item);
  else if (item >= s.top + PageOf(hwnd, s))
    SetTop(hwnd, s, item - PageOf(hwnd, s) + 1);
}

int HitTest(HWND hwnd, const ListViewState& s, POINT p, UINT* flags, int* subItem) {
  RECT a = RowsArea(hwnd, s);
  *flags = LVHT_NOWHERE;
  if (subItem) *subItem = 0;
  if (p.y < a.top) {
    *flags = LVHT_ABOVE;
    return -1;
  }
  if (p.y >= a.bottom) {
    *flags = LVHT_BELOW;
    return -1;
  }
  if (p.x < a.left) {
    *flags = LVHT_TOLEFT;
    return -1;
  }
  if (p.x >= a.right) {
    *flags = LVHT_TORIGHT;
    return -1;
  }
  // 45 pixels down in 20-pixel rows is s.top + 2. Past the last item the flags stay LVHT_NOWHERE.
  int item = s.top + (p.y - a.top) / RowHeight(hwnd, s);
  if (!ValidItem(hwnd, s, item)) return -1;
  int column = 0;
  if (Report(hwnd))
    for (size_t c = 0; c < s.columns.size(); ++c) {
      RECT cell = CellRect(hwnd, s, item, static_cast<int>(c));
      if (p.x >= cell.left && p.x < cell.right) column = static_cast<int>(c);
    }
  if (subItem) *subItem = column;
  RECT row = RowRect(hwnd, s, item);
  // These parts are tested before the row as a whole, so the small gaps between them count as
  // label.
  RECT state = StateIconRect(hwnd, s, item), icon = IconRect(hwnd, s, item), label = LabelRect(hwnd, s, item);
  if (p.x >= state.left && p.x < state.right)
    *flags = LVHT_ONITEMSTATEICON;
  else if (p.x >= icon.left && p.x < icon.right)
    *flags = LVHT_ONITEMICON;
  else if (p.x >= label.left && p.x < label.right)
    *flags = LVHT_ONITEMLABEL;
  else if (p.x >= row.left && p.x < row.right && (s.exStyle & LVS_EX_FULLROWSELECT))
    *flags = LVHT_ONITEMLABEL;
  else if (p.x >= row.left && p.x < row.right)
    *flags = LVHT_ONITEMLABEL;  // another column of the row
  else
    return -1;
  return item;
}

LRESULT NotifyItem(HWND hwnd, ListViewState& s, UINT code, int item, int subItem, POINT at) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = at;
  nm.lParam = ParamOf(hwnd, s, item);
  nm.uKeyFlags = (GetKeyState(VK_SHIFT) < 0 ? 0x4 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 0x1 : 0);
  return SendNotify(hwnd, code, &nm.hdr);
}

}  // namespace controls::listview
