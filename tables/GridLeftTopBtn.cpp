/*
 * Moves a grid item by dragging: the cells are measured when the drag starts, the cell under the
 * mouse is highlighted, and the release writes the new placement.
 */
#include "tables/GridLeftTopBtn.h"

#include "platform/win/Input.h"
#include "tables/GridOverlay.h"

void CGridLeftTopBtn::CreateFace(const RECT& faceRect) {
  m_face.Create(faceRect.left, faceRect.top, faceRect.right, faceRect.bottom, nullptr);
  m_face.SetFourArrowGlyph();
}

int CGridLeftTopBtn::SetButtonCursor() {
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  return 1;
}

void CGridLeftTopBtn::OnPress(POINT) {
  TakeItem();
  ReadItemStart();
  // A press begins with no cell: a click without a drag must not re-apply the cell of an
  // earlier drag.
  m_hoverRow = m_hoverColumn = -1;
}

void CGridLeftTopBtn::OnDragStart() {
  // The overlay's hit test uses only the rectangles measured here, so this must precede the first
  // OnDrag.
  if (m_overlay) m_overlay->BuildCellRects();
}

void CGridLeftTopBtn::OnDrag(POINT screen) {
  HitTestCell(screen);
  ShowHoverCells();
}

void CGridLeftTopBtn::OnRelease(POINT) {
  // Written before NotifyItemChanged, which commits the item as it stands and moves the handles.
  MoveItem(m_hoverRow, m_hoverColumn, m_item);
  if (!m_overlay) return;
  m_overlay->HideCelofan();
  if (m_hoverRow >= 0 && m_hoverColumn >= 0) m_overlay->NotifyItemChanged();
}

void CGridLeftTopBtn::MoveItem(int row, int column, const CElementPtr& item) {
  if (row < 0 || column < 0 || item.IsEmpty()) return;
  CString text;
  // Placement is one-based: row 1 becomes "2".
  text.Format(u"%d", row + 1);
  item.SetStyleValue(u"-ms-grid-row", text);
  text.Format(u"%d", column + 1);
  item.SetStyleValue(u"-ms-grid-column", text);
}
