// The list view's items and columns as its messages change them, label editing, and the tips
// of labels that do not fit.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/Controls_ListView.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"

namespace controls::listview {

// ---- items ----

void CopyText(const std::u16string& text, LPWSTR out, int size) {
  if (!out || size <= 0) return;
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::copy_n(text.begin(), n, out);
  out[n] = 0;
}

namespace {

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

}  // namespace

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

// ---- tips ----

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
  s.tooltip = CreateTrackingTip(hwnd);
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

namespace {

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

}  // namespace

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

}  // namespace controls::listview
