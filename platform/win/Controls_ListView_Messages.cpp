// The list view's window procedure: a table from each message, or small family of messages,
// to its handler.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/ControlLook.h"
#include "platform/win/Controls_ListView.h"
#include "platform/win/ControlsInternal.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Timer.h"

namespace controls {
namespace listview {
namespace {

// What the state holds beyond itself, freed with the window.
void FreeHeld(HWND hwnd, ListViewState& s) {
  if (!(Style(hwnd) & LVS_SHAREIMAGELISTS))
    for (HIMAGELIST list : s.images) ImageList_Destroy(list);
  if (s.tooltip) DestroyWindow(s.tooltip);
}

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
  s.textHeight = 0;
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
  // A wider window may show every column: the rows come back to the left as far as needed.
  SetScrollX(hwnd, s, s.scrollX);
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
}  // namespace listview

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (KeepState<listview::ListViewState>(hwnd, message, listview::kListViewState,
                                         [hwnd](listview::ListViewState& state) { listview::FreeHeld(hwnd, state); }))
    return DefWindowProcW(hwnd, message, wParam, lParam);
  listview::ListViewState* s = listview::StateOf(hwnd);
  if (!s) return DefWindowProcW(hwnd, message, wParam, lParam);
  return listview::kListViewMessages.Dispatch(hwnd, *s, message, wParam, lParam);
}

}  // namespace controls

