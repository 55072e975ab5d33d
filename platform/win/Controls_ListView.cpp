// The list view ("SysListView32"). Items are laid out in rows of equal height under a header
// of columns (report mode); the icon and list views are drawn as the same rows with their
// first column only. An owner-data list (LVS_OWNERDATA) keeps no items at all: it holds a
// count and the selection, and asks the parent for what it shows, so that scrolling and
// painting cost the rows on screen and not the rows in the list.
#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/CommCtrlInternal.h"
#include "platform/win/ControlLook.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace controls {
namespace {

constexpr char16_t kListViewState[] = u"QvListViewState";
constexpr UINT_PTR kEditTimer = 0x51;  // a click on the focused item starts editing after it
constexpr int kDragThreshold = 4;
constexpr int kCheckSize = 13;

struct Row {
  std::vector<std::u16string> texts;  // by sub-item; LPSTR_TEXTCALLBACKW kept as `callback`
  std::vector<bool> callback;
  int image = -1;
  LPARAM lParam = 0;
  UINT state = 0;
};

struct Column {
  int fmt = LVCFMT_LEFT;
  int width = 0;
  int subItem = 0;
};

struct ListViewState {
  std::vector<Row> rows;            // not used by owner-data lists
  int ownerCount = 0;               // the item count of an owner-data list
  std::set<int> ownerSelected;      // an owner-data list's selection
  std::vector<UINT> ownerChecks;    // its check-box states, kept only when set (index, image)
  std::vector<Column> columns;
  HWND header = nullptr;
  HWND tooltip = nullptr;
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  DWORD exStyle = 0;
  int top = 0;       // first row shown
  int scrollX = 0;   // pixels scrolled to the right
  int focus = -1;
  int mark = -1;     // where shift-extended selections start
  int hot = -1;
  bool focused = false;
  COLORREF bk = CLR_DEFAULT, text = CLR_DEFAULT, textBk = CLR_DEFAULT;
  // The mouse: pressed on an item, where, whether it was already the focused selected item.
  int pressItem = -1;
  POINT pressAt{};
  bool pressWasFocus = false;
  bool barDrag = false;
  int barGrab = 0;
  // Label editing.
  HWND edit = nullptr;
  int editItem = -1;
  int tipItem = -1;
  DWORD hoverTime = 0;
};

ListViewState* StateOf(HWND hwnd) { return static_cast<ListViewState*>(GetPropW(hwnd, kListViewState)); }
DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
bool OwnerData(HWND hwnd) { return (Style(hwnd) & LVS_OWNERDATA) != 0; }
bool Report(HWND hwnd) { return (Style(hwnd) & LVS_TYPEMASK) == LVS_REPORT; }
int Count(HWND hwnd, const ListViewState& s) { return OwnerData(hwnd) ? s.ownerCount : static_cast<int>(s.rows.size()); }
bool ValidItem(HWND hwnd, const ListViewState& s, int i) { return i >= 0 && i < Count(hwnd, s); }

int RowHeight(HWND hwnd, const ListViewState& s) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  int height = metrics.tmHeight + 4;
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy)) height = std::max(height, cy + 2);
  if (s.exStyle & LVS_EX_CHECKBOXES) height = std::max(height, kCheckSize + 4);
  return height;
}

int HeaderHeight(const ListViewState& s) {
  if (!s.header || !IsWindowVisible(s.header)) return 0;
  RECT r;
  GetWindowRect(s.header, &r);
  return r.bottom - r.top;
}

// The rows' area: the client below the header, left of the scroll bar when one shows.
RECT RowsArea(HWND hwnd, const ListViewState& s, bool withBar = true);
int PageOf(HWND hwnd, const ListViewState& s) {
  RECT a = RowsArea(hwnd, s, false);
  return std::max(1, (a.bottom - a.top) / RowHeight(hwnd, s));
}
bool HasBar(HWND hwnd, const ListViewState& s) {
  if (Style(hwnd) & LVS_NOSCROLL) return false;
  RECT a = RowsArea(hwnd, s, false);
  return Count(hwnd, s) * RowHeight(hwnd, s) > (a.bottom - a.top);
}
RECT RowsArea(HWND hwnd, const ListViewState& s, bool withBar) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int border = (Style(hwnd) & WS_BORDER) ? 1 : 0;
  RECT a{client.left + border, client.top + border + HeaderHeight(s), client.right - border, client.bottom - border};
  if (withBar && HasBar(hwnd, s)) a.right -= kScrollBarWidth;
  return a;
}
int MaxTop(HWND hwnd, const ListViewState& s) { return std::max(0, Count(hwnd, s) - PageOf(hwnd, s)); }

int TotalWidth(const ListViewState& s) {
  int w = 0;
  for (const Column& c : s.columns) w += c.width;
  return w;
}

// The columns in the order the header shows them.
std::vector<int> ColumnOrder(const ListViewState& s) {
  std::vector<int> order(s.columns.size());
  std::iota(order.begin(), order.end(), 0);
  if (s.header && !order.empty()) SendMessageW(s.header, HDM_GETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  return order;
}

RECT RowRect(HWND hwnd, const ListViewState& s, int item) {
  RECT a = RowsArea(hwnd, s);
  int h = RowHeight(hwnd, s);
  int y = a.top + (item - s.top) * h;
  int width = Report(hwnd) ? std::max(TotalWidth(s), 0) : a.right - a.left;
  return RECT{a.left - s.scrollX, y, a.left - s.scrollX + width, y + h};
}

// A sub-item's cell in a row; in views without columns, the whole row.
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

// The parts of the first cell: check box, icon and label.
RECT StateIconRect(HWND hwnd, const ListViewState& s, int item) {
  RECT c = CellRect(hwnd, s, item, 0);
  if (!(s.exStyle & LVS_EX_CHECKBOXES)) return RECT{c.left, c.top, c.left, c.bottom};
  return RECT{c.left + 2, c.top, c.left + 4 + kCheckSize, c.bottom};
}
RECT IconRect(HWND hwnd, const ListViewState& s, int item) {
  RECT state = StateIconRect(hwnd, s, item);
  return RECT{state.right + 2, state.top, state.right + 2 + SmallImageWidth(s), state.bottom};
}
RECT LabelRect(HWND hwnd, const ListViewState& s, int item) {
  RECT c = CellRect(hwnd, s, item, 0);
  RECT icon = IconRect(hwnd, s, item);
  return RECT{icon.right, c.top, std::max(icon.right, c.right), c.bottom};
}

// ---- item data, the same for kept and owner-data items ----

UINT StateOfItem(HWND hwnd, const ListViewState& s, int item) {
  if (!ValidItem(hwnd, s, item)) return 0;
  if (!OwnerData(hwnd)) return s.rows[static_cast<size_t>(item)].state;
  UINT state = s.ownerSelected.count(item) ? LVIS_SELECTED : 0;
  if (item == s.focus) state |= LVIS_FOCUSED;
  return state;
}

// The text of a cell: kept, or asked of the parent (owner data and callback texts).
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

void InvalidateItem(HWND hwnd, const ListViewState& s, int item) {
  if (item < 0) return;
  RECT r = RowRect(hwnd, s, item);
  RECT a = RowsArea(hwnd, s);
  r.left = a.left;
  r.right = a.right;
  InvalidateRect(hwnd, &r, TRUE);
}

// Changes the states in `mask` of one item to `state`, asking the parent first and telling it
// after; answers whether anything changed.
bool ChangeState(HWND hwnd, ListViewState& s, int item, UINT state, UINT mask) {
  if (!ValidItem(hwnd, s, item)) return false;
  if (OwnerData(hwnd)) mask &= LVIS_SELECTED | LVIS_FOCUSED;  // the rest is the parent's
  UINT old = StateOfItem(hwnd, s, item);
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
  SendNotify(hwnd, LVN_ITEMCHANGED, &nm.hdr);
  InvalidateItem(hwnd, s, item);
  return true;
}

std::vector<int> SelectedItems(HWND hwnd, const ListViewState& s) {
  if (OwnerData(hwnd)) return std::vector<int>(s.ownerSelected.begin(), s.ownerSelected.end());
  std::vector<int> out;
  for (size_t i = 0; i < s.rows.size(); ++i)
    if (s.rows[i].state & LVIS_SELECTED) out.push_back(static_cast<int>(i));
  return out;
}

void ClearSelection(HWND hwnd, ListViewState& s, int except = -1) {
  for (int i : SelectedItems(hwnd, s))
    if (i != except) ChangeState(hwnd, s, i, 0, LVIS_SELECTED);
}

// Selects `item` alone (or the range from the mark with shift) and gives it the focus.
void SelectByUser(HWND hwnd, ListViewState& s, int item, bool shift, bool control) {
  const bool single = (Style(hwnd) & LVS_SINGLESEL) != 0;
  if (single) shift = control = false;
  if (control && !shift) {
    ChangeState(hwnd, s, item, LVIS_FOCUSED, LVIS_FOCUSED);
    s.mark = item;
    return;
  }
  if (shift && s.mark >= 0) {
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
    MoveWindow(s.header, border - x, border, std::max(client.right - 2 * border + x, TotalWidth(s)), hr.bottom - hr.top, TRUE);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

void EnsureVisible(HWND hwnd, ListViewState& s, int item) {
  if (!ValidItem(hwnd, s, item)) return;
  if (item < s.top)
    SetTop(hwnd, s, item);
  else if (item >= s.top + PageOf(hwnd, s))
    SetTop(hwnd, s, item - PageOf(hwnd, s) + 1);
}

// What lies at a point: the item, the part of it, and the column.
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

// ---- painting ----

LRESULT CustomDraw(HWND hwnd, NMLVCUSTOMDRAW& draw, DWORD stage, HDC dc, RECT rc, int item, int subItem, UINT itemState, LPARAM lParam) {
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rc;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(std::max(item, 0));
  draw.nmcd.uItemState = itemState;
  draw.nmcd.lItemlParam = lParam;
  draw.iSubItem = subItem;
  return SendNotify(hwnd, NM_CUSTOMDRAW, &draw.nmcd.hdr);
}

void DrawCell(HDC dc, const std::u16string& text, RECT r, int fmt) {
  UINT align = (fmt & 3) == LVCFMT_RIGHT ? DT_RIGHT : (fmt & 3) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  RECT t{r.left + 4, r.top, r.right - 4, r.bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Paint(HWND hwnd, ListViewState& s) {
  ControlPaint paint(hwnd);
  if (!paint.dc) return;
  HDC dc = paint.dc;
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const COLORREF back = s.bk == CLR_DEFAULT ? look::Color(look::Role::Field) : s.bk;
  HBRUSH backBrush = CreateSolidBrush(back);
  FillRect(dc, &paint.client, backBrush);
  DeleteObject(backBrush);
  RECT area = RowsArea(hwnd, s);
  const int count = Count(hwnd, s);
  const int page = PageOf(hwnd, s);
  const int last = std::min(count, s.top + page + 1);
  if (OwnerData(hwnd) && s.top < last) {
    NMLVCACHEHINT hint{};
    hint.iFrom = s.top;
    hint.iTo = last - 1;
    SendNotify(hwnd, LVN_ODCACHEHINT, &hint.hdr);
  }
  NMLVCUSTOMDRAW draw{};
  LRESULT wants = CustomDraw(hwnd, draw, CDDS_PREPAINT, dc, paint.client, -1, 0, 0, 0);
  const bool report = Report(hwnd);
  std::vector<int> order = ColumnOrder(s);
  if (!report || order.empty()) order = {0};
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  SetBkMode(dc, TRANSPARENT);
  const bool showSel = s.focused || (paint.style & LVS_SHOWSELALWAYS);
  for (int i = s.top; i < last; ++i) {
    const UINT state = StateOfItem(hwnd, s, i);
    const bool selected = (state & LVIS_SELECTED) && showSel;
    const LPARAM lParam = ParamOf(hwnd, s, i);
    UINT itemState = (selected ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && s.focused ? CDIS_FOCUS : 0) |
                     (i == s.hot ? CDIS_HOT : 0);
    RECT row = RowRect(hwnd, s, i);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    draw.clrText = s.text;
    draw.clrTextBk = s.textBk;
    LRESULT itemWants = CDRF_DODEFAULT;
    if (wants & CDRF_NOTIFYITEMDRAW) itemWants = CustomDraw(hwnd, draw, CDDS_ITEMPREPAINT, dc, row, i, 0, itemState, lParam);
    if (!(itemWants & CDRF_SKIPDEFAULT)) {
      const bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) || !report;
      for (int column : order) {
        if (column >= static_cast<int>(std::max<size_t>(s.columns.size(), 1))) continue;
        RECT cell = CellRect(hwnd, s, i, column);
        if (cell.right <= area.left || cell.left >= area.right) continue;
        const int subItem = s.columns.empty() ? 0 : s.columns[static_cast<size_t>(column)].subItem;
        LRESULT subWants = CDRF_DODEFAULT;
        if (itemWants & CDRF_NOTIFYSUBITEMDRAW)
          subWants = CustomDraw(hwnd, draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, cell, i, subItem, itemState, lParam);
        if (subWants & CDRF_SKIPDEFAULT) continue;
        const bool paintSel = selected && (fullRow || column == 0);
        RECT label = column == 0 ? LabelRect(hwnd, s, i) : cell;
        if (paintSel)
          look::Fill(dc, fullRow ? cell : label, look::Role::Selection);
        else if (draw.clrTextBk != CLR_DEFAULT && draw.clrTextBk != CLR_NONE) {
          HBRUSH b = CreateSolidBrush(draw.clrTextBk);
          FillRect(dc, &label, b);
          DeleteObject(b);
        }
        COLORREF color = !enabled ? look::Color(look::Role::DisabledText)
                         : paintSel ? look::Color(look::Role::SelectionText)
                         : draw.clrText != CLR_DEFAULT ? draw.clrText
                                                       : look::Color(look::Role::FieldText);
        SetTextColor(dc, color);
        if (column == 0) {
          if (s.exStyle & LVS_EX_CHECKBOXES) {
            RECT box = StateIconRect(hwnd, s, i);
            look::DrawCheck(dc, POINT{box.left, (box.top + box.bottom - kCheckSize) / 2}, kCheckSize, false,
                            CheckOf(hwnd, s, i) == 2 ? 1 : 0, enabled, false);
          }
          if (s.images[LVSIL_SMALL]) {
            RECT icon = IconRect(hwnd, s, i);
            int cx = 0, cy = 0;
            ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy);
            int image = ImageOf(hwnd, s, i);
            if (image >= 0)
              ImageList_Draw(s.images[LVSIL_SMALL], image, dc, icon.left, (icon.top + icon.bottom - cy) / 2,
                             (selected ? ILD_SELECTED : ILD_NORMAL) | ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK));
          }
        }
        if (!(s.edit && s.editItem == i && column == 0))
          DrawCell(dc, CellText(hwnd, s, i, subItem), column == 0 ? label : cell,
                   s.columns.empty() ? LVCFMT_LEFT : s.columns[static_cast<size_t>(column)].fmt);
      }
      if ((state & LVIS_FOCUSED) && s.focused) {
        RECT f = (s.exStyle & LVS_EX_FULLROWSELECT) || !report ? row : LabelRect(hwnd, s, i);
        look::FocusRect(dc, f);
      }
    }
    if (itemWants & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, draw, CDDS_ITEMPOSTPAINT, dc, row, i, 0, itemState, lParam);
    SelectObject(dc, font);
  }
  if ((s.exStyle & LVS_EX_GRIDLINES) && report) {
    const int h = RowHeight(hwnd, s);
    for (int y = area.top + h - 1; y < area.bottom; y += h) look::Fill(dc, RECT{area.left, y, area.right, y + 1}, look::Role::Border);
    int x = area.left - s.scrollX;
    for (int c : order) {
      if (c >= static_cast<int>(s.columns.size())) continue;
      x += s.columns[static_cast<size_t>(c)].width;
      look::Fill(dc, RECT{x - 1, area.top, x, area.bottom}, look::Role::Border);
    }
  }
  SelectClipRgn(dc, nullptr);
  if (wants & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, draw, CDDS_POSTPAINT, dc, paint.client, -1, 0, 0, 0);
  if (HasBar(hwnd, s)) {
    RECT full = RowsArea(hwnd, s, false);
    DrawScrollBar(dc, ScrollBarOf(full, count, page, s.top), true);
  }
  if (paint.style & WS_BORDER) look::Frame(dc, paint.client, look::Role::Border);
}

// ---- messages on items ----

void CopyText(const std::u16string& text, LPWSTR out, int size) {
  if (!out || size <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

void SetRowText(Row& row, int subItem, LPCWSTR text) {
  if (subItem < 0) return;
  if (row.texts.size() <= static_cast<size_t>(subItem)) {
    row.texts.resize(static_cast<size_t>(subItem) + 1);
    row.callback.resize(static_cast<size_t>(subItem) + 1, false);
  }
  const bool callback = text == LPSTR_TEXTCALLBACKW;
  row.callback[static_cast<size_t>(subItem)] = callback;
  row.texts[static_cast<size_t>(subItem)] = (callback || !text) ? u"" : text;
}

BOOL SetItem(HWND hwnd, ListViewState& s, const LVITEMW& in) {
  if (!ValidItem(hwnd, s, in.iItem)) return FALSE;
  if (OwnerData(hwnd)) {
    // Only the selection and focus of owner-data items are kept.
    if ((in.mask & LVIF_STATE) && in.iSubItem == 0) ChangeState(hwnd, s, in.iItem, in.state, in.stateMask);
    return TRUE;
  }
  Row& row = s.rows[static_cast<size_t>(in.iItem)];
  if (in.iSubItem < 0 || (in.iSubItem > 0 && in.iSubItem >= static_cast<int>(std::max<size_t>(s.columns.size(), 1))))
    return FALSE;
  if (in.mask & LVIF_TEXT) SetRowText(row, in.iSubItem, in.pszText);
  if (in.iSubItem == 0) {
    if (in.mask & LVIF_IMAGE) row.image = in.iImage;
    if (in.mask & LVIF_PARAM) row.lParam = in.lParam;
    if (in.mask & LVIF_STATE) ChangeState(hwnd, s, in.iItem, in.state, in.stateMask);
  }
  InvalidateItem(hwnd, s, in.iItem);
  return TRUE;
}

BOOL GetItem(HWND hwnd, ListViewState& s, LVITEMW& out) {
  if (!ValidItem(hwnd, s, out.iItem)) return FALSE;
  if (out.mask & LVIF_TEXT) CopyText(CellText(hwnd, s, out.iItem, out.iSubItem), out.pszText, out.cchTextMax);
  if (out.mask & LVIF_IMAGE) out.iImage = ImageOf(hwnd, s, out.iItem);
  if (out.mask & LVIF_PARAM) out.lParam = ParamOf(hwnd, s, out.iItem);
  if (out.mask & LVIF_STATE) {
    UINT state = StateOfItem(hwnd, s, out.iItem);
    if (OwnerData(hwnd) && (s.exStyle & LVS_EX_CHECKBOXES)) state |= CheckOf(hwnd, s, out.iItem) << 12;
    out.state = state & out.stateMask;
  }
  return TRUE;
}

int InsertItem(HWND hwnd, ListViewState& s, const LVITEMW& in) {
  if (OwnerData(hwnd) || in.iSubItem != 0) return -1;
  int at = std::clamp(in.iItem, 0, static_cast<int>(s.rows.size()));
  Row row;
  SetRowText(row, 0, (in.mask & LVIF_TEXT) ? in.pszText : u"");
  if (in.mask & LVIF_IMAGE) row.image = in.iImage;
  if (in.mask & LVIF_PARAM) row.lParam = in.lParam;
  // A list sorted by its style places the item by its text.
  const DWORD style = Style(hwnd);
  if ((style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !row.callback[0]) {
    const bool down = (style & LVS_SORTDESCENDING) != 0;
    at = 0;
    while (at < static_cast<int>(s.rows.size())) {
      int c = CompareNoCase16(s.rows[static_cast<size_t>(at)].texts[0], row.texts[0]);
      if (down ? c < 0 : c > 0) break;
      ++at;
    }
  }
  s.rows.insert(s.rows.begin() + at, std::move(row));
  if (s.focus >= at) ++s.focus;
  if (s.mark >= at) ++s.mark;
  if (in.mask & LVIF_STATE) {
    UINT state = in.state & in.stateMask;
    s.rows[static_cast<size_t>(at)].state = state & ~LVIS_FOCUSED;
    if (state & LVIS_FOCUSED) ChangeState(hwnd, s, at, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  NMLISTVIEW nm{};
  nm.iItem = at;
  nm.lParam = s.rows[static_cast<size_t>(at)].lParam;
  SendNotify(hwnd, LVN_INSERTITEM, &nm.hdr);
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

void EndEdit(HWND hwnd, ListViewState& s, bool keep);

BOOL DeleteItem(HWND hwnd, ListViewState& s, int item) {
  if (!ValidItem(hwnd, s, item)) return FALSE;
  if (s.edit) EndEdit(hwnd, s, false);
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.lParam = ParamOf(hwnd, s, item);
  SendNotify(hwnd, LVN_DELETEITEM, &nm.hdr);
  auto shift = [item](int& index) {
    if (index == item) index = -1;
    else if (index > item) --index;
  };
  if (OwnerData(hwnd)) {
    std::set<int> moved;
    for (int i : s.ownerSelected)
      if (i != item) moved.insert(i > item ? i - 1 : i);
    s.ownerSelected = std::move(moved);
    --s.ownerCount;
  } else {
    if (!ValidItem(hwnd, s, item)) return FALSE;
    s.rows.erase(s.rows.begin() + item);
  }
  shift(s.focus);
  shift(s.mark);
  shift(s.hot);
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL DeleteAll(HWND hwnd, ListViewState& s) {
  if (s.edit) EndEdit(hwnd, s, false);
  NMLISTVIEW nm{};
  nm.iItem = -1;
  const bool quiet = SendNotify(hwnd, LVN_DELETEALLITEMS, &nm.hdr) != 0;
  if (!OwnerData(hwnd) && !quiet)
    for (size_t i = 0; i < s.rows.size(); ++i) {
      NMLISTVIEW one{};
      one.iItem = static_cast<int>(i);
      one.lParam = s.rows[i].lParam;
      SendNotify(hwnd, LVN_DELETEITEM, &one.hdr);
    }
  s.rows.clear();
  s.ownerCount = 0;
  s.ownerSelected.clear();
  s.focus = s.mark = s.hot = -1;
  s.top = 0;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

int NextItem(HWND hwnd, const ListViewState& s, int start, UINT flags) {
  const int count = Count(hwnd, s);
  const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
  if (flags & LVNI_ABOVE) return start > 0 ? start - 1 : -1;
  if (flags & LVNI_BELOW) return start + 1 < count ? start + 1 : -1;
  if (OwnerData(hwnd) && want == LVNI_SELECTED) {
    auto it = s.ownerSelected.upper_bound(start);
    return it == s.ownerSelected.end() ? -1 : *it;
  }
  if (want == LVNI_FOCUSED) return s.focus > start ? s.focus : -1;
  for (int i = start + 1; i < count; ++i)
    if ((StateOfItem(hwnd, s, i) & want) == want) return i;
  return -1;
}

// ---- label editing ----

void BeginEdit(HWND hwnd, ListViewState& s, int item) {
  if (s.edit) EndEdit(hwnd, s, true);
  if (!ValidItem(hwnd, s, item)) return;
  EnsureVisible(hwnd, s, item);
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = item;
  std::u16string text = CellText(hwnd, s, item, 0);
  info.item.pszText = text.data();
  info.item.lParam = ParamOf(hwnd, s, item);
  if (SendNotify(hwnd, LVN_BEGINLABELEDITW, &info.hdr)) return;
  RECT label = LabelRect(hwnd, s, item);
  s.editItem = item;
  s.edit = CreateLabelEditor(hwnd, RECT{label.left, label.top, std::max(label.right, label.left + 80), label.bottom}, text);
}

void EndEdit(HWND hwnd, ListViewState& s, bool keep) {
  HWND edit = s.edit;
  if (!edit) return;
  const int item = s.editItem;
  s.edit = nullptr;
  s.editItem = -1;
  std::u16string text = TextOf(edit);
  NMLVDISPINFOW info{};
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = item;
  info.item.pszText = keep ? text.data() : nullptr;
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  info.item.lParam = ParamOf(hwnd, s, item);
  bool focus = GetFocus() == edit;
  DestroyWindow(edit);
  if (focus) SetFocus(hwnd);
  LRESULT accept = SendNotify(hwnd, LVN_ENDLABELEDITW, &info.hdr);
  if (keep && accept && !OwnerData(hwnd) && ValidItem(hwnd, s, item)) {
    SetRowText(s.rows[static_cast<size_t>(item)], 0, text.c_str());
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- tips for labels that do not fit, and info tips ----

void UpdateTip(HWND hwnd, ListViewState& s, POINT p) {
  if (!s.tooltip || !(s.exStyle & (LVS_EX_LABELTIP | LVS_EX_INFOTIP))) return;
  UINT flags = 0;
  int item = HitTest(hwnd, s, p, &flags, nullptr);
  if (!(flags & LVHT_ONITEMLABEL)) item = -1;
  if (item == s.tipItem) return;
  s.tipItem = item;
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = hwnd;
  tool.uId = 0;
  SendMessageW(s.tooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  if (item < 0) return;
  std::u16string text = CellText(hwnd, s, item, 0), tip;
  if (s.exStyle & LVS_EX_INFOTIP) {
    char16_t buffer[1024] = {};
    NMLVGETINFOTIPW info{};
    info.pszText = buffer;
    info.cchTextMax = 1024;
    info.iItem = item;
    info.lParam = ParamOf(hwnd, s, item);
    SendNotify(hwnd, LVN_GETINFOTIPW, &info.hdr);
    tip = buffer;
  }
  RECT label = LabelRect(hwnd, s, item);
  if (tip.empty() && (s.exStyle & LVS_EX_LABELTIP)) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    if (size.cx + 8 > label.right - label.left) tip = text;
  }
  if (tip.empty()) return;
  tool.lpszText = tip.data();
  SendMessageW(s.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  POINT at{label.left, label.top};
  ClientToScreen(hwnd, &at);
  SendMessageW(s.tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(s.tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void MakeTooltip(HWND hwnd, ListViewState& s) {
  if (s.tooltip) return;
  s.tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, u"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd, nullptr,
                              nullptr, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
  tool.hwnd = hwnd;
  tool.lpszText = const_cast<LPWSTR>(u"");
  SendMessageW(s.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---- columns ----

void LayoutHeader(HWND hwnd, ListViewState& s) {
  if (!s.header) return;
  RECT client;
  GetClientRect(hwnd, &client);
  const int border = (Style(hwnd) & WS_BORDER) ? 1 : 0;
  RECT r{client.left + border, client.top + border, client.right - border, client.bottom - border};
  WINDOWPOS pos{};
  HDLAYOUT layout{&r, &pos};
  SendMessageW(s.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  const bool show = Report(hwnd) && !(Style(hwnd) & LVS_NOCOLUMNHEADER);
  MoveWindow(s.header, pos.x - s.scrollX, pos.y, std::max(pos.cx + s.scrollX, TotalWidth(s)), show ? pos.cy : 0, TRUE);
  ShowWindow(s.header, show ? SW_SHOWNA : SW_HIDE);
}

int InsertColumn(HWND hwnd, ListViewState& s, int at, const LVCOLUMNW& in) {
  at = std::clamp(at, 0, static_cast<int>(s.columns.size()));
  Column column;
  if (in.mask & LVCF_FMT) column.fmt = in.fmt;
  if (in.mask & LVCF_WIDTH) column.width = std::max(in.cx, 0);
  column.subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : at;
  s.columns.insert(s.columns.begin() + at, column);
  HDITEMW item{};
  item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
  item.cxy = column.width;
  item.fmt = HDF_STRING | (column.fmt & 3);
  item.pszText = (in.mask & LVCF_TEXT) && in.pszText ? in.pszText : const_cast<LPWSTR>(u"");
  if (in.mask & LVCF_ORDER) {
    item.mask |= HDI_ORDER;
    item.iOrder = in.iOrder;
  }
  SendMessageW(s.header, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  LayoutHeader(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

int AutoWidth(HWND hwnd, ListViewState& s, int column, bool header) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, StoredFont(hwnd));
  int width = 0;
  auto measure = [&](const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    width = std::max(width, size.cx + 12);
  };
  // Only the rows on screen are measured, so that a long list costs no more than a short one.
  const int subItem = s.columns[static_cast<size_t>(column)].subItem;
  const int last = std::min(Count(hwnd, s), s.top + PageOf(hwnd, s) + 1);
  for (int i = s.top; i < last; ++i) measure(CellText(hwnd, s, i, subItem));
  if (column == 0) width += SmallImageWidth(s) + ((s.exStyle & LVS_EX_CHECKBOXES) ? kCheckSize + 6 : 0);
  if (header) {
    char16_t buffer[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 260;
    SendMessageW(s.header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    measure(buffer);
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return width;
}

BOOL SetColumnWidth(HWND hwnd, ListViewState& s, int column, int width) {
  if (column < 0 || column >= static_cast<int>(s.columns.size())) return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
    width = AutoWidth(hwnd, s, column, width == LVSCW_AUTOSIZE_USEHEADER);
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(width, 0);
  // The header tells the list through HDN_ITEMCHANGED, which keeps the width.
  return static_cast<BOOL>(SendMessageW(s.header, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)));
}

// ---- keyboard and mouse ----

void KeyDown(HWND hwnd, ListViewState& s, WPARAM key) {
  NMLVKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(key);
  SendNotify(hwnd, LVN_KEYDOWN, &nm.hdr);
  const int count = Count(hwnd, s);
  if (count == 0) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  const int page = PageOf(hwnd, s);
  int from = s.focus < 0 ? 0 : s.focus, to = from;
  switch (key) {
    case VK_UP: to = s.focus < 0 ? 0 : from - 1; break;
    case VK_DOWN: to = s.focus < 0 ? 0 : from + 1; break;
    case VK_PRIOR: to = from == s.top ? from - page + 1 : s.top; break;
    case VK_NEXT: to = from == s.top + page - 1 ? from + page - 1 : s.top + page - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_SPACE:
      if ((s.exStyle & LVS_EX_CHECKBOXES) && s.focus >= 0 && !OwnerData(hwnd)) {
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
  to = std::clamp(to, 0, count - 1);
  EnsureVisible(hwnd, s, to);
  SelectByUser(hwnd, s, to, shift, control);
}

void ButtonDown(HWND hwnd, ListViewState& s, POINT p, bool twice) {
  if (s.edit) EndEdit(hwnd, s, true);
  if (GetFocus() != hwnd) SetFocus(hwnd);
  KillTimer(hwnd, kEditTimer);
  RECT full = RowsArea(hwnd, s, false);
  if (HasBar(hwnd, s) && p.x >= full.right - kScrollBarWidth && p.y >= full.top) {
    ScrollBarGeometry bar = ScrollBarOf(full, Count(hwnd, s), PageOf(hwnd, s), s.top);
    if (p.y < bar.thumb.top)
      SetTop(hwnd, s, s.top - PageOf(hwnd, s));
    else if (p.y >= bar.thumb.bottom)
      SetTop(hwnd, s, s.top + PageOf(hwnd, s));
    else {
      s.barDrag = true;
      s.barGrab = p.y - bar.thumb.top;
      SetCapture(hwnd);
    }
    return;
  }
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
    s.pressItem = -1;
    NotifyItem(hwnd, s, NM_CLICK, -1, subItem, p);
    return;
  }
  if (flags == LVHT_ONITEMSTATEICON && (s.exStyle & LVS_EX_CHECKBOXES)) {
    if (!OwnerData(hwnd)) ChangeState(hwnd, s, item, INDEXTOSTATEIMAGEMASK(CheckOf(hwnd, s, item) == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    NotifyItem(hwnd, s, NM_CLICK, item, subItem, p);
    return;
  }
  const UINT before = StateOfItem(hwnd, s, item);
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
  int under = HitTest(hwnd, s, p, &flags, &subItem);
  NotifyItem(hwnd, s, NM_CLICK, under, subItem, p);
  if (under == item && s.pressWasFocus && (Style(hwnd) & LVS_EDITLABELS) && (flags & LVHT_ONITEMLABEL) && !control && !shift) {
    s.editItem = item;
    SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
  }
}

void MouseMove(HWND hwnd, ListViewState& s, POINT p, WPARAM buttons) {
  if (s.barDrag) {
    RECT full = RowsArea(hwnd, s, false);
    ScrollBarGeometry bar = ScrollBarOf(full, Count(hwnd, s), PageOf(hwnd, s), s.top);
    SetTop(hwnd, s, ScrollPosFromThumb(bar, Count(hwnd, s), PageOf(hwnd, s), p.y, s.barGrab));
    return;
  }
  if (s.pressItem >= 0 && (buttons & MK_LBUTTON) &&
      (std::abs(p.x - s.pressAt.x) > kDragThreshold || std::abs(p.y - s.pressAt.y) > kDragThreshold)) {
    const int item = s.pressItem;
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
  if (item != s.hot) {
    int old = s.hot;
    s.hot = item;
    InvalidateItem(hwnd, s, old);
    InvalidateItem(hwnd, s, item);
  }
  TrackLeave(hwnd);
  UpdateTip(hwnd, s, p);
}

// What the state holds beyond itself, freed with the window.
void FreeHeld(HWND hwnd, ListViewState& s) {
  if (!(Style(hwnd) & LVS_SHAREIMAGELISTS))
    for (HIMAGELIST list : s.images) ImageList_Destroy(list);
  if (s.tooltip) DestroyWindow(s.tooltip);
}

// ---- the window procedure: one handler per message or small family ----

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT OnCreate(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) {
  s.header = CreateWindowExW(0, WC_HEADERW, u"", WS_CHILD | HDS_HORZ | HDS_BUTTONS | HDS_FULLDRAG, 0, 0, 0, 0, hwnd,
                             nullptr, nullptr, nullptr);
  LayoutHeader(hwnd, s);
  return 0;
}

LRESULT OnPaint(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) {
  Paint(hwnd, s);
  return 0;
}

LRESULT OnEraseBackground(HWND, ListViewState&, UINT, WPARAM, LPARAM) { return 1; }

LRESULT OnSetFont(HWND hwnd, ListViewState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  if (s.header) SendMessageW(s.header, WM_SETFONT, wParam, lParam);
  FontMessage(hwnd, message, wParam, lParam);
  LayoutHeader(hwnd, s);
  return 0;
}

LRESULT OnGetFont(HWND hwnd, ListViewState&, UINT message, WPARAM wParam, LPARAM lParam) {
  return FontMessage(hwnd, message, wParam, lParam);
}

// WM_SIZE and WM_STYLECHANGED.
LRESULT OnLayoutChanged(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) {
  LayoutHeader(hwnd, s);
  s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

LRESULT OnGetDlgCode(HWND, ListViewState&, UINT, WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// WM_SETFOCUS and WM_KILLFOCUS.
LRESULT OnFocusChanged(HWND hwnd, ListViewState& s, UINT message, WPARAM, LPARAM) {
  s.focused = message == WM_SETFOCUS;
  if (s.focused && s.focus < 0 && Count(hwnd, s) > 0) ChangeState(hwnd, s, 0, LVIS_FOCUSED, LVIS_FOCUSED);
  NMHDR nm{};
  SendNotify(hwnd, s.focused ? NM_SETFOCUS : NM_KILLFOCUS, &nm);
  InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

// The header's notifications go on to the list's parent, which may refuse a change.
LRESULT OnNotify(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->hwndFrom != s.header) return 0;
  auto* nm = reinterpret_cast<NMHEADERW*>(lParam);
  LRESULT result = SendMessageW(GetParent(hwnd), WM_NOTIFY, wParam, lParam);
  if (header->code == HDN_ITEMCHANGEDW && nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 &&
      nm->iItem < static_cast<int>(s.columns.size())) {
    s.columns[static_cast<size_t>(nm->iItem)].width = nm->pitem->cxy;
    InvalidateRect(hwnd, nullptr, TRUE);
  } else if (header->code == HDN_ENDDRAG) {
    InvalidateRect(hwnd, nullptr, TRUE);  // the columns show in their new order
  } else if (header->code == HDN_ITEMCLICKW && !(Style(hwnd) & LVS_NOSORTHEADER)) {
    NMLISTVIEW click{};
    click.iItem = -1;
    click.iSubItem = nm->iItem;
    SendNotify(hwnd, LVN_COLUMNCLICK, &click.hdr);
  }
  return result;
}

LRESULT OnKeyDown(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  KeyDown(hwnd, s, wParam);
  return 0;
}

// WM_LBUTTONDOWN and WM_LBUTTONDBLCLK.
LRESULT OnLeftButtonDown(HWND hwnd, ListViewState& s, UINT message, WPARAM, LPARAM lParam) {
  ButtonDown(hwnd, s, PointOf(lParam), message == WM_LBUTTONDBLCLK);
  return 0;
}

LRESULT OnLeftButtonUp(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  ButtonUp(hwnd, s, PointOf(lParam));
  return 0;
}

LRESULT OnRightButtonDown(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const POINT p = PointOf(lParam);
  UINT flags = 0;
  int subItem = 0;
  int item = HitTest(hwnd, s, p, &flags, &subItem);
  if (item >= 0 && !(StateOfItem(hwnd, s, item) & LVIS_SELECTED)) SelectByUser(hwnd, s, item, false, false);
  NotifyItem(hwnd, s, NM_RCLICK, item, subItem, p);
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  MouseMove(hwnd, s, PointOf(lParam), wParam);
  return 0;
}

LRESULT OnMouseLeave(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) {
  int old = s.hot;
  s.hot = -1;
  InvalidateItem(hwnd, s, old);
  UpdateTip(hwnd, s, POINT{-1, -1});
  return 0;
}

LRESULT OnCaptureChanged(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) != hwnd) {
    s.barDrag = false;
    s.pressItem = -1;
  }
  return 0;
}

LRESULT OnMouseWheel(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  SetTop(hwnd, s, s.top - 3 * static_cast<short>(HIWORD(wParam)) / 120);
  return 0;
}

LRESULT OnVScroll(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  SetTop(hwnd, s, ScrolledTop(wParam, s.top, PageOf(hwnd, s), MaxTop(hwnd, s)));
  return 0;
}

LRESULT OnHScroll(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case SB_LINELEFT: SetScrollX(hwnd, s, s.scrollX - 16); break;
    case SB_LINERIGHT: SetScrollX(hwnd, s, s.scrollX + 16); break;
    case SB_LEFT: SetScrollX(hwnd, s, 0); break;
    case SB_RIGHT: SetScrollX(hwnd, s, TotalWidth(s)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetScrollX(hwnd, s, static_cast<short>(HIWORD(wParam))); break;
    default: break;
  }
  return 0;
}

LRESULT OnTimer(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  if (wParam == kEditTimer) {
    KillTimer(hwnd, kEditTimer);
    if (s.editItem >= 0 && !s.edit) BeginEdit(hwnd, s, s.editItem);
  }
  return 0;
}

LRESULT OnLabelEditDone(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) == s.edit) EndEdit(hwnd, s, wParam != 0);
  return 0;
}

// ---- messages on items ----

LRESULT OnGetItemCount(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) { return Count(hwnd, s); }

LRESULT OnSetItemCount(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  if (!OwnerData(hwnd)) {
    s.rows.reserve(static_cast<size_t>(wParam));
    return TRUE;
  }
  s.ownerCount = static_cast<int>(wParam);
  s.ownerSelected.erase(s.ownerSelected.lower_bound(s.ownerCount), s.ownerSelected.end());
  if (s.focus >= s.ownerCount) s.focus = -1;
  if (s.mark >= s.ownerCount) s.mark = -1;
  if (!(lParam & LVSICF_NOSCROLL)) s.top = std::clamp(s.top, 0, MaxTop(hwnd, s));
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnInsertItem(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  return lParam ? InsertItem(hwnd, s, *reinterpret_cast<const LVITEMW*>(lParam)) : -1;
}

LRESULT OnDeleteItem(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  return DeleteItem(hwnd, s, static_cast<int>(wParam));
}

LRESULT OnDeleteAllItems(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) { return DeleteAll(hwnd, s); }

LRESULT OnGetItem(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  return lParam ? GetItem(hwnd, s, *reinterpret_cast<LVITEMW*>(lParam)) : FALSE;
}

LRESULT OnSetItem(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  return lParam ? SetItem(hwnd, s, *reinterpret_cast<const LVITEMW*>(lParam)) : FALSE;
}

LRESULT OnGetItemText(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<LVITEMW*>(lParam);
  if (!item || !ValidItem(hwnd, s, static_cast<int>(wParam))) return 0;
  std::u16string text = CellText(hwnd, s, static_cast<int>(wParam), item->iSubItem);
  CopyText(text, item->pszText, item->cchTextMax);
  return item->cchTextMax > 0 ? static_cast<LRESULT>(std::min<size_t>(text.size(), static_cast<size_t>(item->cchTextMax - 1))) : 0;
}

LRESULT OnSetItemText(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* in = reinterpret_cast<const LVITEMW*>(lParam);
  if (!in) return FALSE;
  LVITEMW item = *in;
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(wParam);
  return SetItem(hwnd, s, item);
}

LRESULT OnSetItemState(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* in = reinterpret_cast<const LVITEMW*>(lParam);
  if (!in) return FALSE;
  int item = static_cast<int>(wParam);
  if (item == -1) {
    if (OwnerData(hwnd) && (in->stateMask & LVIS_SELECTED) && !(in->state & LVIS_SELECTED)) {
      // Clearing an owner-data selection touches only the selected items.
      for (int i : SelectedItems(hwnd, s)) ChangeState(hwnd, s, i, in->state, in->stateMask);
      return TRUE;
    }
    for (int i = 0; i < Count(hwnd, s); ++i) ChangeState(hwnd, s, i, in->state, in->stateMask);
    return TRUE;
  }
  if (!ValidItem(hwnd, s, item)) return FALSE;
  ChangeState(hwnd, s, item, in->state, in->stateMask);
  return TRUE;
}

LRESULT OnGetItemState(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int item = static_cast<int>(wParam);
  if (!ValidItem(hwnd, s, item)) return 0;
  UINT state = StateOfItem(hwnd, s, item);
  if (OwnerData(hwnd) && (lParam & LVIS_STATEIMAGEMASK)) state |= CheckOf(hwnd, s, item) << 12;
  return state & static_cast<UINT>(lParam);
}

LRESULT OnGetNextItem(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return NextItem(hwnd, s, static_cast<int>(wParam), static_cast<UINT>(lParam));
}

LRESULT OnGetSelectedCount(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) {
  return static_cast<LRESULT>(SelectedItems(hwnd, s).size());
}

LRESULT OnGetSelectionMark(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return s.mark; }

LRESULT OnSetSelectionMark(HWND, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  int old = s.mark;
  s.mark = static_cast<int>(lParam);
  return old;
}

LRESULT OnGetHotItem(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return s.hot; }

LRESULT OnSetHotItem(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  int old = s.hot;
  s.hot = static_cast<int>(wParam);
  InvalidateItem(hwnd, s, old);
  InvalidateItem(hwnd, s, s.hot);
  return old;
}

LRESULT OnGetItemRect(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  int item = static_cast<int>(wParam);
  if (!r || !ValidItem(hwnd, s, item)) return FALSE;
  switch (r->left) {
    case LVIR_ICON: *r = IconRect(hwnd, s, item); break;
    case LVIR_LABEL: *r = LabelRect(hwnd, s, item); break;
    default: *r = RowRect(hwnd, s, item); break;
  }
  return TRUE;
}

LRESULT OnGetSubItemRect(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  int item = static_cast<int>(wParam);
  if (!r || !ValidItem(hwnd, s, item)) return FALSE;
  const int sub = r->top, code = r->left;
  if (sub < 0 || (sub > 0 && sub >= static_cast<int>(s.columns.size()))) return FALSE;
  if (sub == 0)
    *r = code == LVIR_LABEL ? LabelRect(hwnd, s, item) : code == LVIR_ICON ? IconRect(hwnd, s, item) : RowRect(hwnd, s, item);
  else
    *r = CellRect(hwnd, s, item, sub);
  return TRUE;
}

LRESULT OnGetItemPosition(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* at = reinterpret_cast<POINT*>(lParam);
  int item = static_cast<int>(wParam);
  if (!at || !ValidItem(hwnd, s, item)) return FALSE;
  RECT r = RowRect(hwnd, s, item);
  *at = POINT{r.left, r.top};
  return TRUE;
}

// LVM_HITTEST and LVM_SUBITEMHITTEST, which also answers the column.
LRESULT OnHitTest(HWND hwnd, ListViewState& s, UINT message, WPARAM, LPARAM lParam) {
  auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
  if (!info) return -1;
  info->iItem = HitTest(hwnd, s, info->pt, &info->flags, message == LVM_SUBITEMHITTEST ? &info->iSubItem : nullptr);
  return info->iItem;
}

LRESULT OnEnsureVisible(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  if (!ValidItem(hwnd, s, static_cast<int>(wParam))) return FALSE;
  EnsureVisible(hwnd, s, static_cast<int>(wParam));
  return TRUE;
}

LRESULT OnScroll(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  // dy in pixels, rounded to whole rows as report views scroll.
  const int h = RowHeight(hwnd, s);
  const int dy = static_cast<int>(lParam);
  SetTop(hwnd, s, s.top + (dy >= 0 ? (dy + h / 2) / h : -((-dy + h / 2) / h)));
  SetScrollX(hwnd, s, s.scrollX + static_cast<int>(wParam));
  return TRUE;
}

LRESULT OnRedrawItems(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  for (int i = std::max(0, static_cast<int>(wParam)); i <= static_cast<int>(lParam) && i < s.top + PageOf(hwnd, s) + 1; ++i)
    InvalidateItem(hwnd, s, i);
  return TRUE;
}

LRESULT OnUpdate(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  InvalidateItem(hwnd, s, static_cast<int>(wParam));
  UpdateWindow(hwnd);
  return TRUE;
}

LRESULT OnGetTopIndex(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return s.top; }

LRESULT OnGetCountPerPage(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) { return PageOf(hwnd, s); }

LRESULT OnGetOrigin(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  if (lParam) *reinterpret_cast<POINT*>(lParam) = POINT{s.scrollX, s.top * RowHeight(hwnd, s)};
  return Report(hwnd) ? FALSE : TRUE;
}

LRESULT OnSortItems(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
  if (OwnerData(hwnd) || !compare) return FALSE;
  const int focus = s.focus;
  std::stable_sort(s.rows.begin(), s.rows.end(), [&](const Row& a, const Row& b) {
    return compare(a.lParam, b.lParam, static_cast<LPARAM>(wParam)) < 0;
  });
  if (focus >= 0) {
    s.focus = -1;
    for (size_t i = 0; i < s.rows.size(); ++i)
      if (s.rows[i].state & LVIS_FOCUSED) s.focus = static_cast<int>(i);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnFindItem(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* find = reinterpret_cast<const LVFINDINFOW*>(lParam);
  if (!find) return -1;
  if (OwnerData(hwnd)) {
    // The parent searches its own items (NMLVFINDITEMW).
    struct {
      NMHDR hdr;
      int iStart;
      LVFINDINFOW lvfi;
    } nm{{}, static_cast<int>(wParam), *find};
    return SendNotify(hwnd, LVN_ODFINDITEMW, &nm.hdr);
  }
  const int count = Count(hwnd, s);
  const int start = static_cast<int>(wParam) + 1;
  for (int n = 0; n < count; ++n) {
    int i = start + n;
    if (i >= count) {
      if (!(find->flags & LVFI_WRAP)) break;
      i -= count;
    }
    if (find->flags & LVFI_PARAM) {
      if (s.rows[static_cast<size_t>(i)].lParam == find->lParam) return i;
    } else if ((find->flags & (LVFI_STRING | LVFI_PARTIAL)) && find->psz) {
      std::u16string text = CellText(hwnd, s, i, 0), want = find->psz;
      if (find->flags & LVFI_PARTIAL) text = text.substr(0, want.size());
      if (CompareNoCase16(text, want) == 0) return i;
    }
  }
  return -1;
}

// ---- messages on columns ----

LRESULT OnInsertColumn(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return lParam ? InsertColumn(hwnd, s, static_cast<int>(wParam), *reinterpret_cast<const LVCOLUMNW*>(lParam)) : -1;
}

LRESULT OnDeleteColumn(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  int column = static_cast<int>(wParam);
  if (column < 0 || column >= static_cast<int>(s.columns.size())) return FALSE;
  s.columns.erase(s.columns.begin() + column);
  SendMessageW(s.header, HDM_DELETEITEM, wParam, 0);
  for (Row& row : s.rows)
    if (static_cast<size_t>(column) < row.texts.size() && column > 0) {
      row.texts.erase(row.texts.begin() + column);
      row.callback.erase(row.callback.begin() + column);
    }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetColumn(HWND, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* out = reinterpret_cast<LVCOLUMNW*>(lParam);
  int column = static_cast<int>(wParam);
  if (!out || column < 0 || column >= static_cast<int>(s.columns.size())) return FALSE;
  const Column& c = s.columns[static_cast<size_t>(column)];
  if (out->mask & LVCF_FMT) out->fmt = c.fmt;
  if (out->mask & LVCF_WIDTH) out->cx = c.width;
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c.subItem;
  if (out->mask & (LVCF_TEXT | LVCF_ORDER)) {
    HDITEMW item{};
    item.mask = ((out->mask & LVCF_TEXT) ? HDI_TEXT : 0) | ((out->mask & LVCF_ORDER) ? HDI_ORDER : 0);
    item.pszText = out->pszText;
    item.cchTextMax = out->cchTextMax;
    SendMessageW(s.header, HDM_GETITEMW, wParam, reinterpret_cast<LPARAM>(&item));
    if (out->mask & LVCF_ORDER) out->iOrder = item.iOrder;
  }
  return TRUE;
}

LRESULT OnSetColumn(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  auto* in = reinterpret_cast<const LVCOLUMNW*>(lParam);
  int column = static_cast<int>(wParam);
  if (!in || column < 0 || column >= static_cast<int>(s.columns.size())) return FALSE;
  Column& c = s.columns[static_cast<size_t>(column)];
  HDITEMW item{};
  if (in->mask & LVCF_FMT) {
    c.fmt = in->fmt;
    item.mask |= HDI_FORMAT;
    item.fmt = HDF_STRING | (in->fmt & 3);
  }
  if (in->mask & LVCF_SUBITEM) c.subItem = in->iSubItem;
  if (in->mask & LVCF_TEXT) {
    item.mask |= HDI_TEXT;
    item.pszText = in->pszText;
  }
  if (in->mask & LVCF_ORDER) {
    item.mask |= HDI_ORDER;
    item.iOrder = in->iOrder;
  }
  if (item.mask) SendMessageW(s.header, HDM_SETITEMW, wParam, reinterpret_cast<LPARAM>(&item));
  if (in->mask & LVCF_WIDTH) SetColumnWidth(hwnd, s, column, in->cx);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetColumnWidth(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  int column = static_cast<int>(wParam);
  if (!Report(hwnd) && column == 0) {
    RECT a = RowsArea(hwnd, s);
    return a.right - a.left;
  }
  return column >= 0 && column < static_cast<int>(s.columns.size()) ? s.columns[static_cast<size_t>(column)].width : 0;
}

LRESULT OnSetColumnWidth(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  return SetColumnWidth(hwnd, s, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
}

LRESULT OnGetHeader(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.header); }

// ---- messages on the look and the styles ----

LRESULT OnSetImageList(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  int which = static_cast<int>(wParam);
  if (which < 0 || which > 2) return 0;
  HIMAGELIST old = s.images[which];
  s.images[which] = reinterpret_cast<HIMAGELIST>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetImageList(HWND, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  return wParam <= 2 ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
}

LRESULT OnSetExtendedStyle(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM lParam) {
  DWORD old = s.exStyle;
  DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
  s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
  if (s.exStyle & (LVS_EX_LABELTIP | LVS_EX_INFOTIP)) MakeTooltip(hwnd, s);
  if (s.header) {
    DWORD hs = static_cast<DWORD>(GetWindowLongW(s.header, GWL_STYLE));
    hs = (s.exStyle & LVS_EX_HEADERDRAGDROP) ? (hs | HDS_DRAGDROP) : (hs & ~HDS_DRAGDROP);
    SetWindowLongW(s.header, GWL_STYLE, static_cast<LONG>(hs));
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

LRESULT OnGetExtendedStyle(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return s.exStyle; }

LRESULT OnGetBkColor(HWND, ListViewState& s, UINT, WPARAM, LPARAM) {
  return s.bk == CLR_DEFAULT ? look::Color(look::Role::Field) : s.bk;
}

LRESULT OnSetBkColor(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  s.bk = static_cast<COLORREF>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetTextColor(HWND, ListViewState& s, UINT, WPARAM, LPARAM) {
  return s.text == CLR_DEFAULT ? look::Color(look::Role::FieldText) : s.text;
}

LRESULT OnSetTextColor(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  s.text = static_cast<COLORREF>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetTextBkColor(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return s.textBk; }

LRESULT OnSetTextBkColor(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  s.textBk = static_cast<COLORREF>(lParam);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetToolTips(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.tooltip); }

LRESULT OnSetToolTips(HWND, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  HWND old = s.tooltip;
  s.tooltip = reinterpret_cast<HWND>(wParam);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetHoverTime(HWND, ListViewState& s, UINT, WPARAM, LPARAM lParam) {
  DWORD old = s.hoverTime;
  s.hoverTime = static_cast<DWORD>(lParam);
  return old;
}

LRESULT OnGetHoverTime(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return s.hoverTime; }

// ---- messages on label editing ----

LRESULT OnEditLabel(HWND hwnd, ListViewState& s, UINT, WPARAM wParam, LPARAM) {
  if (static_cast<int>(wParam) < 0) {
    EndEdit(hwnd, s, false);
    return 0;
  }
  BeginEdit(hwnd, s, static_cast<int>(wParam));
  return reinterpret_cast<LRESULT>(s.edit);
}

LRESULT OnGetEditControl(HWND, ListViewState& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.edit); }

LRESULT OnCancelEditLabel(HWND hwnd, ListViewState& s, UINT, WPARAM, LPARAM) {
  EndEdit(hwnd, s, false);
  return 0;
}

constexpr auto kListViewMessages = MakeMessageTable<ListViewState>({
    {WM_CREATE, OnCreate},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETFONT, OnSetFont},
    {WM_GETFONT, OnGetFont},
    {WM_SIZE, OnLayoutChanged},
    {WM_STYLECHANGED, OnLayoutChanged},
    {WM_GETDLGCODE, OnGetDlgCode},
    {WM_SETFOCUS, OnFocusChanged},
    {WM_KILLFOCUS, OnFocusChanged},
    {WM_NOTIFY, OnNotify},
    {WM_KEYDOWN, OnKeyDown},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_LBUTTONDBLCLK, OnLeftButtonDown},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_RBUTTONDOWN, OnRightButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_MOUSELEAVE, OnMouseLeave},
    {WM_CAPTURECHANGED, OnCaptureChanged},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {WM_VSCROLL, OnVScroll},
    {WM_HSCROLL, OnHScroll},
    {WM_TIMER, OnTimer},
    {kLabelEditDone, OnLabelEditDone},

    {LVM_GETITEMCOUNT, OnGetItemCount},
    {LVM_SETITEMCOUNT, OnSetItemCount},
    {LVM_INSERTITEMW, OnInsertItem},
    {LVM_DELETEITEM, OnDeleteItem},
    {LVM_DELETEALLITEMS, OnDeleteAllItems},
    {LVM_GETITEMW, OnGetItem},
    {LVM_SETITEMW, OnSetItem},
    {LVM_GETITEMTEXTW, OnGetItemText},
    {LVM_SETITEMTEXTW, OnSetItemText},
    {LVM_SETITEMSTATE, OnSetItemState},
    {LVM_GETITEMSTATE, OnGetItemState},
    {LVM_GETNEXTITEM, OnGetNextItem},
    {LVM_GETSELECTEDCOUNT, OnGetSelectedCount},
    {LVM_GETSELECTIONMARK, OnGetSelectionMark},
    {LVM_SETSELECTIONMARK, OnSetSelectionMark},
    {LVM_GETHOTITEM, OnGetHotItem},
    {LVM_SETHOTITEM, OnSetHotItem},
    {LVM_GETITEMRECT, OnGetItemRect},
    {LVM_GETSUBITEMRECT, OnGetSubItemRect},
    {LVM_GETITEMPOSITION, OnGetItemPosition},
    {LVM_HITTEST, OnHitTest},
    {LVM_SUBITEMHITTEST, OnHitTest},
    {LVM_ENSUREVISIBLE, OnEnsureVisible},
    {LVM_SCROLL, OnScroll},
    {LVM_REDRAWITEMS, OnRedrawItems},
    {LVM_UPDATE, OnUpdate},
    {LVM_GETTOPINDEX, OnGetTopIndex},
    {LVM_GETCOUNTPERPAGE, OnGetCountPerPage},
    {LVM_GETORIGIN, OnGetOrigin},
    {LVM_SORTITEMS, OnSortItems},
    {LVM_FINDITEMW, OnFindItem},

    {LVM_INSERTCOLUMNW, OnInsertColumn},
    {LVM_DELETECOLUMN, OnDeleteColumn},
    {LVM_GETCOLUMNW, OnGetColumn},
    {LVM_SETCOLUMNW, OnSetColumn},
    {LVM_GETCOLUMNWIDTH, OnGetColumnWidth},
    {LVM_SETCOLUMNWIDTH, OnSetColumnWidth},
    {LVM_GETHEADER, OnGetHeader},

    {LVM_SETIMAGELIST, OnSetImageList},
    {LVM_GETIMAGELIST, OnGetImageList},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, OnSetExtendedStyle},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, OnGetExtendedStyle},
    {LVM_GETBKCOLOR, OnGetBkColor},
    {LVM_SETBKCOLOR, OnSetBkColor},
    {LVM_GETTEXTCOLOR, OnGetTextColor},
    {LVM_SETTEXTCOLOR, OnSetTextColor},
    {LVM_GETTEXTBKCOLOR, OnGetTextBkColor},
    {LVM_SETTEXTBKCOLOR, OnSetTextBkColor},
    {LVM_GETTOOLTIPS, OnGetToolTips},
    {LVM_SETTOOLTIPS, OnSetToolTips},
    {LVM_SETHOVERTIME, OnSetHoverTime},
    {LVM_GETHOVERTIME, OnGetHoverTime},

    {LVM_EDITLABELW, OnEditLabel},
    {LVM_GETEDITCONTROL, OnGetEditControl},
    {LVM_CANCELEDITLABEL, OnCancelEditLabel},
});

}  // namespace

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<ListViewState>(hwnd, message, kListViewState, [hwnd](ListViewState& state) { FreeHeld(hwnd, state); }))
    return DefWindowProcW(hwnd, message, wParam, lParam);
  ListViewState* s = StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  return kListViewMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls
