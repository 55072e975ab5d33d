// Painting over the table (a blue frame around it and each cell, a blue square at the corner
// of every selected cell, a light blue one in the anchor cell) and dragging the selected cells.
#include "foundation/DataObj.h"
#include "platform/com/DragDrop.h"
#include "platform/gdi/Gdi.h"
#include "tables/TableBA.h"
#include "tables/TableBehave.h"
#include "tables/TableElementPtr.h"

namespace {

constexpr COLORREF kFrameBlue = 0x00FF0000;     // RGB(0, 0, 255)
constexpr COLORREF kAnchorBlue = 0x00FF8080;    // RGB(128, 128, 255)

// The 10 by 10 pixels at a cell's top left corner.
RECT MarkOf(const RECT& offset) { return RECT{offset.left, offset.top, offset.left + 10, offset.top + 10}; }

}  // namespace

HRESULT CTableBehave::Draw(RECT bounds, RECT, LONG, HDC dc, void*) {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (element) PaintTable(dc, POINT{bounds.left, bounds.top}, CElementPtr(element.p));
  return S_OK;
}

void CTableBehave::DrawFrame(const RECT& r, HDC dc, POINT o) {
  HPEN pen = CreatePen(PS_SOLID, 1, kFrameBlue);
  LOGBRUSH hollow{};
  hollow.lbStyle = BS_NULL;
  HBRUSH brush = CreateBrushIndirect(&hollow);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void CTableBehave::DrawFilledBox(const RECT& r, HDC dc, POINT o, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void CTableBehave::PaintTable(HDC dc, POINT origin, const CElementPtr& table) {
  RECT r{};
  table.GetRect(r);
  DrawFrame(RECT{0, 0, r.right - r.left, r.bottom - r.top}, dc, origin);
  PaintCells(dc, origin, table);
  PaintAnchorCell(dc, origin);
}

// The anchor's light mark goes over the blue one of the same cell.
void CTableBehave::PaintAnchorCell(HDC dc, POINT origin) {
  const CElementPtr anchor = m_selection.GetAnchorCell(GetTableOrigin());
  if (!anchor.IsEmpty()) PaintAnchorMark(dc, origin, anchor);
}

void CTableBehave::PaintAnchorMark(HDC dc, POINT origin, const CElementPtr& cell) {
  RECT offset{};
  cell.GetOffsetRect(offset);
  DrawFilledBox(MarkOf(offset), dc, origin, kAnchorBlue);
}

void CTableBehave::PaintSelectedMark(HDC dc, POINT origin, const CElementPtr& cell) {
  RECT offset{};
  cell.GetOffsetRect(offset);
  DrawFilledBox(MarkOf(offset), dc, origin, kFrameBlue);
}

// Offsets are the cell's within the table, its offset parent.
void CTableBehave::PaintCellFrame(HDC dc, POINT origin, const CElementPtr& cell) {
  RECT offset{};
  cell.GetOffsetRect(offset);
  DrawFrame(offset, dc, origin);
}

bool CTableBehave::IsCellSelected(const CElementPtr& cell) const {
  return m_selection.IsSelected(cell.m_element);
}

void CTableBehave::PaintCells(HDC dc, POINT origin, const CElementPtr& element) {
  const CString tag = element.GetTagName();
  if (tag.CompareNoCase(u"TD") != 0 && tag.CompareNoCase(u"TH") != 0) {
    CElementPtrA children;
    element.GetChildren(children);
    for (INT_PTR i = 0; i < children.GetSize(); ++i) PaintCells(dc, origin, children[i]);
    return;
  }
  // A nested table's cells are its own behaviour's to paint.
  PaintCellFrame(dc, origin, element);
  if (IsCellSelected(element)) PaintSelectedMark(dc, origin, element);
}

void CTableBehave::FillCellData(CDataObj& data, const CElementPtr& reference) const {
  HWND window = ViewWindow();
  data.SetSourceWindow(window);
  data.SetProcessId();
  data.SetViewInfo(window);
  CString info2, block, location, plain;
  m_selection.GetHtmlClipText(info2);
  m_selection.GetCellBlockClipText(block);
  m_selection.GetCellLocationText(location, reference);
  m_selection.GetCellListText(plain);
  data.SetTableCells(static_cast<IDispatch*>(const_cast<CTableBehave*>(this)), info2, block, location, plain);
}

void CTableBehave::StartCellDrag(POINT point) {
  if (!ViewWindow()) return;
  CComPtr<CDataObj> data(new CDataObj);
  FillCellData(*data, GetCellAtPoint(point, m_table));
  DWORD effect = DROPEFFECT_NONE;
  // The drag changes nothing in this table whatever its outcome: a drop on a table reaches
  // that table through the view's drop target.
  ::DoDragDrop(data, data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
}
