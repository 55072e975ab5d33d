// The list view's painting: the rows on screen, each cell with its check box, icon and text,
// the selection, focus and grid lines, and the parent's custom drawing around them.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/Controls_ListView.h"
#include "platform/win/ControlsInternal.h"

namespace controls::listview {
namespace {

// Draws a list view in one pass from back to front: background, rows, grid lines, scroll bars and
// border. Between these steps it notifies the parent through one NMLVCUSTOMDRAW, and the flags in
// each answer decide whether the next finer stage is sent and whether the default drawing happens.
// Colors the parent writes into that structure are read back when the cells are drawn, so the same
// object has to live through the whole pass. Rows and grid lines are clipped to the rows area, and
// the clip is lifted before the bars are drawn.
LRESULT CustomDraw(HWND hwnd, NMLVCUSTOMDRAW& draw, DWORD stage, HDC dc, RECT rc, int item, int subItem, UINT itemState, LPARAM lParam) {
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rc;
  // The stages for the whole control pass -1 as the item; it becomes 0 here, since dwItemSpec is
  // unsigned and would otherwise hold a huge number.
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(std::max(item, 0));
  draw.nmcd.uItemState = itemState;
  draw.nmcd.lItemlParam = lParam;
  draw.iSubItem = subItem;
  return SendNotify(hwnd, NM_CUSTOMDRAW, &draw.nmcd.hdr);
}

void DrawCell(HDC dc, const std::u16string& text, RECT r, int fmt) {
  // The low two bits of fmt hold the alignment, 0 left, 1 right and 2 center, so the other format
  // flags must be masked off before comparing.
  UINT align = (fmt & 3) == LVCFMT_RIGHT ? DT_RIGHT : (fmt & 3) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  // Text keeps 4 pixels clear on both sides: a cell from 10 to 110 draws its text between 14 and
  // 106, and longer text ends in an ellipsis.
  RECT t{r.left + 4, r.top, r.right - 4, r.bottom};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

// Geometry and item data come from the shared helpers, which are asked again for each row and
// cell. The state is read afresh on every pass, so a change shows up once the window is
// invalidated.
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
  // One row beyond the full page is included so that a partly visible row at the bottom is drawn
  // too. With top 10, page 5 and 100 items, last is 16 and rows 10 to 15 are painted; with 12
  // items it stops at 12.
  const int last = std::min(count, s.top + page + 1);
  // With owner data the parent holds the items, so it hears which rows are coming before any of
  // them is queried. iTo is inclusive, hence last - 1, and an empty range sends nothing.
  if (OwnerData(hwnd) && s.top < last) {
    NMLVCACHEHINT hint{};
    hint.iFrom = s.top;
    hint.iTo = last - 1;
    SendNotify(hwnd, LVN_ODCACHEHINT, &hint.hdr);
  }
  NMLVCUSTOMDRAW draw{};
  // The answer is kept for the whole pass: CDRF_NOTIFYITEMDRAW turns on the per-item calls and
  // CDRF_NOTIFYPOSTPAINT the final one.
  LRESULT wants = CustomDraw(hwnd, draw, CDDS_PREPAINT, dc, paint.client, -1, 0, 0, 0);
  const bool report = Report(hwnd);
  std::vector<int> order = ColumnOrder(s);
  // Outside report view, or without columns, a single column 0 stands for the item, so the cell
  // loop below serves every view.
  if (!report || order.empty()) order = {0};
  // Keeps the partial last row and horizontally scrolled cells from painting outside the rows
  // area.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  SetBkMode(dc, TRANSPARENT);
  // Without the focus, the selection is shown only if LVS_SHOWSELALWAYS is set.
  const bool showSel = s.focused || (paint.style & LVS_SHOWSELALWAYS);
  for (int i = s.top; i < last; ++i) {
    const UINT state = StateOfItem(hwnd, s, i);
    const bool selected = (state & LVIS_SELECTED) && showSel;
    const LPARAM lParam = ParamOf(hwnd, s, i);
    UINT itemState = (selected ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && s.focused ? CDIS_FOCUS : 0) |
                     (i == s.hot ? CDIS_HOT : 0);
    RECT row = RowRect(hwnd, s, i);
    // The parent may select another font into the DC during its item notification; the one
    // remembered here is put back after the row, so the change can't leak into the next row.
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    // Both colors are reset for each item, so what the parent set for one row does not carry over
    // to the next. Within a row they do carry from cell to cell until the parent changes them.
    draw.clrText = s.text;
    draw.clrTextBk = s.textBk;
    LRESULT itemWants = CDRF_DODEFAULT;
    if (wants & CDRF_NOTIFYITEMDRAW) itemWants = CustomDraw(hwnd, draw, CDDS_ITEMPREPAINT, dc, row, i, 0, itemState, lParam);
    if (!(itemWants & CDRF_SKIPDEFAULT)) {
      const bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) || !report;
      for (int column : order) {
        // The minimum of 1 lets column 0 through when there are no columns at all; the lookups
        // into s.columns below check for that case separately.
        if (column >= static_cast<int>(std::max<size_t>(s.columns.size(), 1))) continue;
        RECT cell = CellRect(hwnd, s, i, column);
        // Cells scrolled wholly out of sight are skipped before the parent is asked about them.
        if (cell.right <= area.left || cell.left >= area.right) continue;
        const int subItem = s.columns.empty() ? 0 : s.columns[static_cast<size_t>(column)].subItem;
        LRESULT subWants = CDRF_DODEFAULT;
        if (itemWants & CDRF_NOTIFYSUBITEMDRAW)
          subWants = CustomDraw(hwnd, draw, CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, cell, i, subItem, itemState, lParam);
        if (subWants & CDRF_SKIPDEFAULT) continue;
        // Without full-row selection only the label in column 0 is highlighted, and the other
        // cells keep their normal colors.
        const bool paintSel = selected && (fullRow || column == 0);
        RECT label = column == 0 ? LabelRect(hwnd, s, i) : cell;
        if (paintSel)
          look::Fill(dc, fullRow ? cell : label, look::Role::Selection);
        else if (draw.clrTextBk != CLR_DEFAULT && draw.clrTextBk != CLR_NONE) {
          HBRUSH b = CreateSolidBrush(draw.clrTextBk);
          FillRect(dc, &label, b);
          DeleteObject(b);
        }
        // The order sets the priority: disabled beats selected, and selected beats the color
        // chosen by the parent.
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
        // While the label is being edited its text is left out, so that it doesn't show from
        // behind the edit box.
        if (!(s.edit && s.editItem == i && column == 0))
          DrawCell(dc, CellText(hwnd, s, i, subItem), column == 0 ? label : cell,
                   s.columns.empty() ? LVCFMT_LEFT : s.columns[static_cast<size_t>(column)].fmt);
      }
      if ((state & LVIS_FOCUSED) && s.focused) {
        RECT f = (s.exStyle & LVS_EX_FULLROWSELECT) || !report ? row : LabelRect(hwnd, s, i);
        look::FocusRect(dc, f);
      }
    }
    // Sent even if the parent skipped the default drawing, because it depends only on the item's
    // own answer.
    if (itemWants & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, draw, CDDS_ITEMPOSTPAINT, dc, row, i, 0, itemState, lParam);
    SelectObject(dc, font);
  }
  if ((s.exStyle & LVS_EX_GRIDLINES) && report) {
    const int h = RowHeight(hwnd, s);
    // Each line takes the last pixel row of its item: with a height of 20 and the area starting at
    // 0, lines fall at 19, 39 and so on, continuing below the last item.
    for (int y = area.top + h - 1; y < area.bottom; y += h) look::Fill(dc, RECT{area.left, y, area.right, y + 1}, look::Role::Border);
    // Column edges are summed in display order from the scrolled origin. With scrollX 30 and
    // widths 100 and 50, the edges are at 70 and 120, and the lines cover pixels 69 and 119.
    int x = area.left - s.scrollX;
    for (int c : order) {
      if (c >= static_cast<int>(s.columns.size())) continue;
      x += s.columns[static_cast<size_t>(c)].width;
      look::Fill(dc, RECT{x - 1, area.top, x, area.bottom}, look::Role::Border);
    }
  }
  // The clip has to go before the closing notification and the scroll bars, which draw outside the
  // rows area.
  SelectClipRgn(dc, nullptr);
  if (wants & CDRF_NOTIFYPOSTPAINT) CustomDraw(hwnd, draw, CDDS_POSTPAINT, dc, paint.client, -1, 0, 0, 0);
  if (HasBar(hwnd, s)) DrawScrollBar(dc, VerticalBarOf(hwnd, s), true);
  if (HasHorizontalBar(hwnd, s)) {
    const ScrollBarGeometry bar = HorizontalBarOf(hwnd, s);
    DrawScrollBar(dc, bar, true);
    // The corner between the two bars.
    if (HasBar(hwnd, s)) look::Fill(dc, RECT{bar.track.right, bar.track.top, bar.track.right + kScrollBarWidth, bar.track.bottom}, look::Role::Face);
  }
  if (paint.style & WS_BORDER) look::Frame(dc, paint.client, look::Role::Border);
}

}  // namespace controls::listview
