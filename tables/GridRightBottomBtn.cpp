/*
 * Turns a drag of the handle into a block of grid cells and writes that block as the item's
 * -ms-grid placement and spans. The press takes the item and its start cell, the drag start
 * measures the cells, each mouse move stores the hover cell and redraws the marker, and the
 * release writes the styles. The cells must be measured before the first hit test, which looks the
 * mouse position up in them.
 */
#include "tables/GridRightBottomBtn.h"

#include <algorithm>

#include "platform/win/Input.h"
#include "tables/GridOverlay.h"

void CGridRightBottomBtn::CreateFace(const RECT& faceRect) {
  m_face.Create(faceRect.left, faceRect.top, faceRect.right, faceRect.bottom, nullptr);
  m_face.SetReverseLGlyph();
}

int CGridRightBottomBtn::SetButtonCursor() {
  ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENWSE));
  return 1;
}

void CGridRightBottomBtn::OnPress(POINT) {
  TakeItem();
  ReadItemStart();
  // As the left-top handle: a click alone writes nothing.
  m_hoverRow = m_hoverColumn = -1;
}

void CGridRightBottomBtn::OnDragStart() {
  if (m_overlay) m_overlay->BuildCellRects();
}

void CGridRightBottomBtn::OnDrag(POINT screen) {
  HitTestCell(screen);
  ShowHoverCells();
}

void CGridRightBottomBtn::ShowHoverCells() {
  if (!m_overlay) return;
  if (m_hoverRow < 0 || m_hoverColumn < 0)
    m_overlay->HideCelofan();
  else
    m_overlay->ShowCellRange(m_hoverRow, m_hoverColumn, m_startRow, m_startColumn);
}

void CGridRightBottomBtn::OnRelease(POINT) {
  SpanItem(m_hoverRow, m_hoverColumn, m_startRow, m_startColumn, m_item);
  if (!m_overlay) return;
  m_overlay->HideCelofan();
  // The hover cell is still -1 after a click without a drag, so the source view is not told of a
  // change.
  if (m_hoverRow >= 0 && m_hoverColumn >= 0) m_overlay->NotifyItemChanged();
}

void CGridRightBottomBtn::SpanItem(int rowA, int columnB, int startRowC, int startColumnD, const CElementPtr& item) {
  // A hover of -1 means the mouse is over no cell: nothing is spanned to it.
  if (rowA < 0 || columnB < 0) return;
  // The start may lie on either side of the mouse. Start (1, 1) and mouse (0, 2) give rows 0 to 1
  // and columns 1 to 2, written one-based as row 1, column 2, with both spans 2.
  const int top = std::min(rowA, startRowC), bottom = std::max(rowA, startRowC);
  const int left = std::min(columnB, startColumnD), right = std::max(columnB, startColumnD);
  if (top < 0 || left < 0 || item.IsEmpty()) return;
  const struct {
    const char16_t* property;
    int value;
  } writes[] = {{u"-ms-grid-row", top + 1},
                {u"-ms-grid-column", left + 1},
                {u"-ms-grid-row-span", bottom - top + 1},
                {u"-ms-grid-column-span", right - left + 1}};
  for (const auto& write : writes) {
    CString text;
    text.Format(u"%d", write.value);
    item.SetStyleValue(write.property, text);
  }
}
