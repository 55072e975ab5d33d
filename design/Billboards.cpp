// The list of billboards: building it for a target, its grid layout and laying it out again,
// painting without one label covering another, hit tests and dragging a label.
#include "design/Billboards.h"

#include <algorithm>
#include <cstdlib>

#include "design/IQuickStylePanel.h"
#include "design/EditBehave.h"
#include "document/DocHelper.h"
#include "element/ElementPtrA.h"

namespace {

// The helper on the element's document (empty for an empty element).
void AttachDocumentOf(const CElementPtr& element, CDocHelper& helper) {
  CComPtr<IHTMLDocument2> document;
  element.GetDocument(&document);
  helper.Attach(document.Detach());
}

}  // namespace

// ---- the painter's side ----

void CBillboards::Paint(IHTMLElement* target, HDC dc, const RECT&, const RECT&) {
  if (m_kept.IsEmpty() || !m_kept.IsSameObject(target)) Build(target);
  DropEmpty();
  const std::vector<RECT> rects = ElementRects();
  if (IsLayoutStale(rects)) Relayout();
  PaintLabels(dc, rects);
}

void CBillboards::Build(IHTMLElement* target) {
  const CElementPtr element(target);  // the kept element may be the argument itself
  RemoveAll();
  if (element.IsEmpty()) {
    m_kept = CElementPtr();
    return;
  }
  Layout(element);
  if (m_showSelected && element.IsVisualBodyElement()) AddWithPlacement(element, kBillboardRed, u"0 ");
  CElementPtrA ancestors, siblings;
  if (m_showAncestors) element.GetAncestors(ancestors);
  if (m_showSiblings) element.GetSiblings(siblings);
  // Each relative keeps its place number even when an invisible one before it has no label.
  auto addNumbered = [this](const CElementPtrA& list, COLORREF colour) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      if (list[i].IsEmpty() || !list[i].IsVisualBodyElement()) continue;
      AddWithPlacement(list[i], colour, FormatString(u"%d ", static_cast<int>(i + 1)));
    }
  };
  addNumbered(ancestors, kBillboardBlue);
  addNumbered(siblings, kBillboardGreen);
  m_kept = element;
}

void CBillboards::PaintAll(HDC dc) {
  DropEmpty();
  PaintLabels(dc, ElementRects());
}

void CBillboards::DropEmpty() {
  for (int i = GetSize() - 1; i >= 0; --i)
    if (m_items[i].m_element.IsEmpty()) m_items.erase(m_items.begin() + i);
}

std::vector<RECT> CBillboards::ElementRects() const {
  std::vector<RECT> rects(m_items.size(), RECT{0, 0, 0, 0});
  for (size_t i = 0; i < m_items.size(); ++i) m_items[i].m_element.GetRect(rects[i]);
  return rects;
}

void CBillboards::PaintLabels(HDC dc, const std::vector<RECT>& rects) {
  // Which labels show is decided over the whole view, never over what this paint may change:
  // a paint of a strip draws the very labels a paint of the whole view draws there.
  const RECT view = ViewArea();
  auto meet = [](const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  std::vector<RECT> shown;
  CMyRect face;
  for (int i = 0; i < GetSize(); ++i) {
    CBillboard& board = m_items[i];
    board.m_hidden = false;
    if ((i == 0 || board.m_placedByHand) && board.FaceTouches(view, rects[i], face)) shown.push_back(face);
  }
  for (int i = 1; i < GetSize(); ++i) {
    CBillboard& board = m_items[i];
    if (board.m_placedByHand || !board.FaceTouches(view, rects[i], face)) continue;
    if (std::none_of(shown.begin(), shown.end(), [&](const RECT& other) { return meet(face, other); })) {
      shown.push_back(face);
      continue;
    }
    board.m_hidden = true;
    board.m_hitRect = CMyRect();  // the mouse finds it nowhere
  }
  for (int i = GetSize() - 1; i >= 0; --i)
    if (!m_items[i].m_hidden) m_items[i].Paint(dc, rects[i]);
}

void CBillboards::Layout(IHTMLElement* target) {
  const CElementPtr element(target);
  RECT rect{};
  element.GetRect(rect);
  const POINT a{rect.left + kBillboardNaturalDx, rect.top + kBillboardNaturalDy};
  SIZE view{0, 0};
  CDocHelper helper;
  AttachDocumentOf(element, helper);
  helper.GetViewClientSize(view);
  m_laidView = view;
  m_laidTarget = a;
  const LONG width = std::max<LONG>(0, view.cx);
  const LONG height = std::max<LONG>(0, view.cy);
  const int rowStep = std::abs(m_rowStep);
  const int columnStep = std::abs(m_columnStep);
  // The first label stands at the origin: one on the view's right or bottom edge would lie
  // wholly outside it, as the selected element's label did for an element scrolled beyond.
  m_gridOrigin.x = std::clamp<LONG>(a.x, 0, std::max<LONG>(0, width - columnStep));
  m_gridOrigin.y = std::clamp<LONG>(a.y, 0, std::max<LONG>(0, height - rowStep));
  // Labels stack downwards from an element near the top of the view and upwards otherwise,
  // as many in a column as the view holds from the origin; more columns open towards the
  // wider side.
  if (a.y < 50) {
    m_rowStep = rowStep;
    m_rows = static_cast<int>((height - m_gridOrigin.y) / rowStep);
  } else {
    m_rowStep = -rowStep;
    m_rows = static_cast<int>(m_gridOrigin.y / rowStep);
  }
  m_columnStep = view.cx / 2 < a.x ? -columnStep : columnStep;
  // A view too short for one row still gets one: the placement divides by the row count.
  m_rows = std::max(m_rows, 1);
}

void CBillboards::AddWithPlacement(IHTMLElement* element, COLORREF colour, const CString& prefix) {
  CBillboard board;
  board.m_element = element;
  board.m_colour = colour;
  board.m_prefix = prefix;
  board.m_owner = this;
  PlaceAt(board, GetSize());
  m_items.push_back(board);
}

void CBillboards::PlaceAt(CBillboard& board, int n) const {
  const int x = (n / m_rows) * m_columnStep + m_gridOrigin.x;
  const int y = (n % m_rows) * m_rowStep + m_gridOrigin.y;
  const POINT natural = board.GetNaturalPlace();
  board.m_offsetX = x - natural.x;
  board.m_offsetY = y - natural.y;
  board.m_laidNatural = natural;
}

bool CBillboards::IsLayoutStale(const std::vector<RECT>& rects) const {
  if (m_kept.IsEmpty()) return false;
  CDocHelper helper;
  AttachDocumentOf(m_kept, helper);
  SIZE view{0, 0};
  helper.GetViewClientSize(view);
  if (view.cx != m_laidView.cx || view.cy != m_laidView.cy) return true;
  RECT rect{};
  m_kept.GetRect(rect);
  if (rect.left + kBillboardNaturalDx != m_laidTarget.x || rect.top + kBillboardNaturalDy != m_laidTarget.y) return true;
  for (size_t i = 0; i < m_items.size(); ++i) {
    const CBillboard& board = m_items[i];
    if (board.m_placedByHand) continue;
    if (rects[i].left + kBillboardNaturalDx != board.m_laidNatural.x ||
        rects[i].top + kBillboardNaturalDy != board.m_laidNatural.y)
      return true;
  }
  return false;
}

void CBillboards::Relayout() {
  Layout(m_kept);
  for (int i = 0; i < GetSize(); ++i)
    if (!m_items[i].m_placedByHand) PlaceAt(m_items[i], i);
}

RECT CBillboards::ViewArea() const {
  if (m_kept.IsEmpty()) return RECT{0, 0, 0, 0};
  CDocHelper helper;
  AttachDocumentOf(m_kept, helper);
  SIZE view{0, 0};
  helper.GetViewClientSize(view);
  return RECT{0, 0, view.cx, view.cy};
}

// ---- the selection controller's side ----

void CBillboards::Clear() {
  RemoveAll();
  m_kept = CElementPtr();
  m_dragIndex = -1;
}

void CBillboards::Refresh() {
  Build(m_kept);
  HideBillWnd();
  InvalidateOverlay();
}

int CBillboards::IsOver(POINT point) const {
  if (m_kept.IsEmpty()) return 0;
  return HitTest(point) >= 0 ? 1 : 0;
}

int CBillboards::HitTest(POINT point) const {
  if (m_kept.IsEmpty()) return -1;
  // A label no paint has shown yet has no place, though its empty rectangle holds a point.
  for (int i = GetSize() - 1; i >= 0; --i)
    if (!m_items[i].m_hitRect.IsRectEmpty() && m_items[i].m_hitRect.IsInside(point.x, point.y)) return i;
  return -1;
}

void CBillboards::BeginDrag(POINT point) {
  m_dragIndex = HitTest(point);
  m_dragStartPoint = point;
  if (m_dragIndex >= 0)
    m_dragStartOffset = POINT{m_items[m_dragIndex].m_offsetX, m_items[m_dragIndex].m_offsetY};
}

void CBillboards::Drag(POINT point) {
  // A press beside every label, or a list rebuilt since the press, drags nothing.
  if (m_dragIndex < 0 || m_dragIndex >= GetSize()) return;
  CDocHelper helper;
  AttachDocumentOf(m_kept, helper);
  int sx = 0, sy = 0;
  SIZE scroll{0, 0};
  helper.GetScrollPos(sx, sy);
  helper.GetScrollSize(scroll);
  const long px = static_cast<long>(point.x) + sx;
  const long py = static_cast<long>(point.y) + sy;
  if (px < 0 || px > scroll.cx || py < 0 || py > scroll.cy) return;
  CBillboard& board = m_items[m_dragIndex];
  board.m_placedByHand = true;
  board.m_offsetX = m_dragStartOffset.x + (point.x - m_dragStartPoint.x);
  board.m_offsetY = m_dragStartOffset.y + (point.y - m_dragStartPoint.y);
}

void CBillboards::ShiftDragOrigin(int dx, int dy) {
  m_dragStartPoint.x += dx;
  m_dragStartPoint.y += dy;
}

void CBillboards::EndDrag(IHTMLDocument2* document) {
  if (m_dragIndex < 0 || m_dragIndex >= GetSize()) return;
  CDocHelper helper;
  if (document) document->AddRef();
  helper.Attach(document);
  SIZE view{0, 0};
  helper.GetViewClientSize(view);
  CBillboard& board = m_items[m_dragIndex];
  const POINT p = board.GetNaturalPlace();
  if (p.x + board.m_offsetX > view.cx) board.m_offsetX = view.cx - p.x;
  if (p.x + board.m_offsetX < 0) board.m_offsetX = -p.x;
  if (p.y + board.m_offsetY > view.cy) board.m_offsetY = view.cy - p.y;
  if (p.y + board.m_offsetY < 0) board.m_offsetY = -p.y;
}

int CBillboards::ShowPanelAt(POINT point) {
  const int index = HitTest(point);
  IQuickStylePanel* panel = m_behave ? m_behave->GetBillWnd() : nullptr;
  if (index < 0 || !panel) return index;
  const CBillboard& board = m_items[index];
  CDocHelper helper;
  AttachDocumentOf(board.m_element, helper);
  panel->ShowForBillboard(helper.GetDocumentHwnd(), board.m_hitRect, board.m_colour, board.m_label, this, index);
  return index;
}

void CBillboards::HideBillWnd() {
  if (IQuickStylePanel* panel = m_behave ? m_behave->GetBillWnd() : nullptr) panel->HideBar();
}

void CBillboards::InvalidateOverlay() {
  if (m_behave && m_behave->IsAttached()) m_behave->InvalidateOverlay();
}
