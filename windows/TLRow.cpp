#include "windows/TLRow.h"

#include <algorithm>

#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusPen.h"
#include "platform/win/Paint.h"
#include "text/StrArray.h"
#include "widgets/ClipContainer.h"
#include "widgets/ColorShift.h"
#include "windows/TreeList.h"

namespace {
constexpr const WCHAR* kFont = CTLRow::kFont;
constexpr int kFontSize = CTLRow::kFontSize;
constexpr int kTriangleWidth = 12, kTriangleHeight = 11;
}  // namespace

// ---- widgets ----

void CTButtonArea::OnAreaMessage(int, int mode, CMyAreaMsg* msg) { CheckClick(mode, msg); }

void CTreePlusButton::DrawSelf(Gdiplus::Graphics* g) {
  const int state = m_row->GetButtonState();
  if (state == 3) return;
  const Gdiplus::GraphicsContainer container = g->BeginContainer();
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  const Gdiplus::Pen pen{Gdiplus::Color(penColour), 1.0f};
  // The triangle is drawn in a 12 by 11 box in the middle of the button, which is taller so
  // that a press above or below it counts.
  const float w = static_cast<float>(kTriangleWidth), h = static_cast<float>(kTriangleHeight);
  const float l = static_cast<float>(left + (Width() - kTriangleWidth) / 2);
  const float t = static_cast<float>(top + (Height() - kTriangleHeight) / 2);
  Gdiplus::PointF points[3];
  if (state == 1) {  // collapsed: pointing right
    points[0] = {l + w / 5, t + h / 5};
    points[1] = {l + w / 5, t + 4 * h / 5};
    points[2] = {l + 4 * w / 5, t + h / 2};
  } else {  // expanded: the right angle at the bottom right
    points[0] = {l + w / 5, t + 4 * h / 5};
    points[1] = {l + 4 * w / 5, t + 4 * h / 5};
    points[2] = {l + 4 * w / 5, t + h / 5};
  }
  g->DrawPolygon(&pen, points, 3);
  g->EndContainer(container);
}

void CTreePlusButton::OnClick() { m_row->ToggleExpanded(); }

void CTreeCheckButton::DrawSelf(Gdiplus::Graphics* g) {
  if (face == 1) PaintGlossyFace(g, nullptr);
  else if (face == 2) PaintCheckFace(g, nullptr);
}

CTreeHead::CTreeHead(CTreeCell* cell) : m_cell(cell) {
  Create(0, 0, 40, 20, nullptr);
  Build();
}

void CTreeHead::Build() {
  // The expand button takes the whole height of the head, and the width of the triangle with
  // a pixel either side: a press beside it lands on the next level's triangle, one indent on.
  (new CTreePlusButton(m_cell->m_row))->Create(0, 0, 14, 20, this);
  (new CTreeCheckButton())->Create(21, 3, 37, 18, this);
}

void CTextButton::DrawSelf(Gdiplus::Graphics* g) { DrawText(g, text, kFont, kFontSize, 255, 0, 0, 0); }

CTreeCell::CTreeCell(CTLRow* row) : m_row(row), m_head(this) {}

void CTreeCell::RouteMouse(int kind, int mode, CMyAreaMsg* msg) {
  m_head.RouteMessage(kind, mode, msg);
  m_textButton.RouteMessage(kind, mode, msg);
}

// ---- cells ----

void CListRow::SetCells(const CStrArray& texts) {
  const size_t n = static_cast<size_t>(texts.GetSize());
  if (size() > n) resize(n);
  while (size() < n) push_back(std::make_unique<CListCell>(this));
  CTreeList* control = m_row->m_control;
  for (size_t i = 0; i < n; ++i) {
    CListCell& cell = *(*this)[i];
    cell.m_text = texts[static_cast<INT_PTR>(i)];
    if (control) m_row->m_height = std::max(m_row->m_height, control->TextHeight(cell.m_text));
  }
}

// ---- the lists of rows ----

int CTLRows::IndexOf(const CTLRow* row) const {
  // From the back: a list is filled by adding after its last rows and emptied last row first.
  for (size_t i = size(); i-- > 0;)
    if ((*this)[i].get() == row) return static_cast<int>(i);
  return -1;
}

void CTLRows::Remove(CTLRow* row) {
  const int at = IndexOf(row);
  if (at >= 0) erase(begin() + at);
}

CTLRow* CTLRows::InsertAfter(const CTLRow* after) {
  const int at = IndexOf(after);
  if (at < 0) return nullptr;
  return insert(begin() + at + 1, std::make_unique<CTLRow>(m_control))->get();
}

int CTLRows::ShownHeight() const {
  int height = 0;
  for (const CTLRowPtr& row : *this)
    if (!row->IsHidden()) height += row->m_height;
  return height;
}

int CTLRowRefs::IndexOf(const CTLRow* row) const {
  // From the back, as the flat list: children come and go at the end.
  const auto it = std::find(rbegin(), rend(), row);
  return it == rend() ? -1 : static_cast<int>(rend() - it) - 1;
}

void CTLRowRefs::Remove(const CTLRow* row) {
  const int at = IndexOf(row);
  if (at >= 0) erase(begin() + at);
}

void CTLRowRefs::InsertAfter(const CTLRow* after, CTLRow* row) {
  const int at = IndexOf(after);
  if (at < 0) push_back(row);
  else insert(begin() + at + 1, row);
}

// ---- the row ----

CTLRow::CTLRow(CTreeList* control)
    : m_control(control), m_height(control ? control->m_defaultRowHeight : 30), m_treeCell(this), m_cells(this) {}

CTLRow* CTLRow::AddChild() {
  const CTLRow* last = this;
  while (!last->m_children.empty()) last = last->m_children.back();
  CTLRow* row = m_control->m_rows.InsertAfter(last);
  if (!row) return nullptr;
  row->m_parent = this;
  m_children.push_back(row);
  return row;
}

CTLRow* CTLRow::AddSiblingAfter() {
  CTLRow* row = m_control->m_rows.InsertAfter(this);
  if (!row) return nullptr;
  row->m_parent = m_parent;
  if (m_parent) m_parent->m_children.InsertAfter(this, row);
  return row;
}

void CTLRow::Delete() {
  while (!m_children.empty()) m_children.back()->Delete();
  if (m_parent) m_parent->m_children.Remove(this);
  m_control->m_rows.Remove(this);  // deletes this row: nothing may follow
}

void CTLRow::SetMark() {
  for (INT_PTR i = 0; i < m_treeCell.m_head.children.GetSize(); ++i) {
    auto* button = static_cast<CTButtonArea*>(m_treeCell.m_head.children[i].area);
    if (button->kind == CTButtonArea::kMarker) static_cast<CTreeCheckButton*>(button)->face = 2;
  }
}

void CTLRow::ToggleExpanded() {
  m_expanded = !m_expanded;
  m_control->RedrawNow();
  m_control->UpdateScrollBars();
}

int CTLRow::GetButtonState() const {
  if (m_children.empty()) return 3;
  return m_expanded ? 2 : 1;
}

int CTLRow::Depth() const {
  int depth = 0;
  for (const CTLRow* p = m_parent; p; p = p->m_parent) ++depth;
  return depth;
}

bool CTLRow::IsHidden() const {
  for (const CTLRow* p = m_parent; p; p = p->m_parent)
    if (!p->m_expanded) return true;
  return false;
}

int CTLRow::Indent() const { return Depth() * m_control->m_indent; }

CRect CTLRow::GetRect() const {
  CRect r(0, m_top, m_control->m_contentWidth, m_top + m_height);
  r.OffsetRect(-m_control->HorizontalOffset(), -m_control->VerticalOffset());
  r.OffsetRect(0, m_control->m_clientRect.top);
  return r;
}

void CTLRow::Draw(Gdiplus::Graphics* g) {
  const CRect row = GetRect();
  const CTreeList& c = *m_control;
  Gdiplus::ARGB background = 0;
  c.m_background.ToARGB(background);
  // 1. Every other row is tinted.
  if (c.m_shading && (m_shownIndex % 2) == 1) {
    CColorShift shift;
    shift.color = c.m_background;
    Gdiplus::ARGB tint = 0;
    shift.Shift(tint, c.m_rowShift);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(tint)};
    g->FillRectangle(&brush, CMyRect(row).ToRect());
  }
  // 2. The tree cell, cut at the tree column's right edge.
  {
    CMyRect cut(row.left, row.top, std::min<LONG>(row.right, c.m_treeColumnRect.right), row.bottom);
    const CClipContainer clip(cut, g);
    CTreeHead& head = m_treeCell.m_head;
    head.MoveTopLeftTo(row.left + Indent(), row.top);
    CTextButton& text = m_treeCell.m_textButton;
    text.Assign(head.right + 5, head.top, row.right, head.bottom);
    text.text = m_treeCell.m_text;
    head.Draw(g);
    text.DrawSelf(g);
  }
  // 3. The columns: every even one tinted, each ruled at its left edge.
  std::vector<int> x{static_cast<int>(c.m_listAreaRect.left)};
  for (INT_PTR i = 0; i < c.m_columnWidths.GetSize(); ++i) x.push_back(x.back() + c.m_columnWidths[i]);
  if (c.m_shading) {
    CColorShift shift;
    shift.color = c.m_background;
    Gdiplus::ARGB tint = 0;
    shift.Shift(tint, c.m_columnShift);
    tint = (tint & 0x00FFFFFF) | (static_cast<Gdiplus::ARGB>(std::clamp(c.m_columnAlpha, 0, 255)) << 24);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(tint)};
    Gdiplus::ARGB grid = 0;
    c.m_gridColour.ToARGB(grid);
    const Gdiplus::Pen pen{Gdiplus::Color(grid), 1.0f};
    for (size_t i = 0; i + 1 < x.size(); ++i) {
      if (i % 2 == 0) g->FillRectangle(&brush, CMyRect(x[i], row.top, x[i + 1], row.bottom).ToRect());
      g->DrawLine(&pen, x[i], static_cast<int>(row.top), x[i], static_cast<int>(row.bottom));
    }
  }
  // 4. The cell texts, each cut at its column; cells beyond the last column are not drawn.
  const CClipContainer clip(CMyRect(row), g);
  for (size_t i = 0; i < m_cells.size() && i + 1 < x.size(); ++i) {
    const CMyRect column(x[i], row.top, x[i + 1], row.bottom);
    column.DrawText(g, m_cells[i]->m_text, kFont, kFontSize, 255, 0, 0, 0);
  }
}

void CTLRow::HandleMouse(int kind, int mode, CMyAreaMsg* msg) {
  int x = 0, y = 0;
  CMyArea::PointFromLParam(msg, x, y);
  if (!CMyRect(GetRect()).IsInside(x, y)) return;
  m_treeCell.RouteMouse(kind, mode, msg);
}
