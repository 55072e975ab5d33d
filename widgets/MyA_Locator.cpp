/*
 * Turns mouse messages inside a square into a position and draws that position back. The free
 * locator keeps the pressed point as an offset from its top-left corner and converts it to
 * percentages on demand; the keyword locator reduces the point to a cell of column and row, which
 * picks the words of its text and the mark to highlight. The handlers store the new state before
 * they post a code to the owner window, so the owner can read it back when the code arrives. They
 * repaint nothing themselves.
 */
#include "widgets/MyA_Locator.h"

#include <memory>

namespace {

const char16_t* const kColumnWords[3] = {u"left", u"center", u"right"};
const char16_t* const kRowWords[3] = {u"top", u"center", u"bottom"};

}  // namespace

void CMyA_Locator::GetPercent(int& x, int& y) const {
  if (right == left || bottom == top) {
    x = y = 0;  // an empty square has no percentages
    return;
  }
  x = static_cast<int>(static_cast<float>(pos.x) * 100 / static_cast<float>(right - left));
  y = static_cast<int>(static_cast<float>(pos.y) * 100 / static_cast<float>(bottom - top));
}

// Multiplies before dividing, so whole numbers lose a fraction only once. A round trip through
// GetPercent can still drop one: in a square 150 wide, 33% becomes 4950 / 100 = 49, which reads
// back as 32.
void CMyA_Locator::SetPercent(int x, int y) { pos.Set(x * (right - left) / 100, y * (bottom - top) / 100); }

CString CMyA_Locator::GetPositionText() const {
  int x = 0, y = 0;
  GetPercent(x, y);
  CString text;
  text.Format(u"at %d%% %d%%", x, y);
  return text;
}

void CMyA_Locator::OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) {
  // Mode 2 arrives without a hit test, so the stored point may lie outside the square.
  if (kind != 1 || (mode != 1 && mode != 2) || msg->message != WM_LBUTTONDOWN) return;
  int x = 0, y = 0;
  PointFromLParam(msg, x, y);
  pos.Set(x - left, y - top);
  PostToOwner(61, 0);
}

void CMyA_Locator::DrawSelf(Gdiplus::Graphics* g) {
  auto pen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(0xFF000000), 1.0f);
  // The pen dies with this function, so the cross gets it on loan and has it taken away again at
  // the end; otherwise it would keep a pointer to a deleted pen.
  cross.SetPen(pen.get(), false);
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  cross.Place(MyPointF(static_cast<float>(pos.x) + left, static_cast<float>(pos.y) + top), MySizeF(10, 10), 0, 0);
  cross.DrawOutline(*g);
  DrawFrame(g, 0xFF6464C8, 1);
  cross.SetPen(nullptr);
}

void CMyA_LimLocator::Create(int l, int t, int r, int b, CMyArea* parentArea) {
  CMyArea::Create(l, t, r, b, parentArea);
  BuildFigures();
}

// Rebuilds the nine marks from the current rectangle. Their order is fixed: the centre, the
// corners clockwise from the top left, then left, top, right and bottom. FigureIndex depends on
// it. Corner marks sweep 90 degrees and edge marks 180, the part of a disc that lies inside the
// square.
void CMyA_LimLocator::BuildFigures() {
  figures.RemoveAll();
  const float l = static_cast<float>(left), t = static_cast<float>(top);
  const float r = static_cast<float>(right), b = static_cast<float>(bottom);
  const MyPointF c((l + r) / 2, (t + b) / 2);
  const MySizeF m(static_cast<float>(Width()) / 5, static_cast<float>(Height()) / 5);
  const struct {
    float direction, sweep;
    MyPointF centre;
  } marks[9] = {{0, 360, c},           {45, 90, {l, t}},     {135, 90, {r, t}},
                {-135, 90, {r, b}},    {-45, 90, {l, b}},    {0, 180, {l, c.y}},
                {90, 180, {c.x, t}},   {180, 180, {r, c.y}}, {270, 180, {c.x, b}}};
  for (const auto& mark : marks) figures.Add(CMyPtr<CFigure>(new CPieFigure(mark.direction, mark.sweep, mark.centre, m)));
}

CString CMyA_LimLocator::GetPositionText() const {
  CString text;
  text.Format(u"at %s %s", kColumnWords[selected.x], kRowWords[selected.y]);
  return text;
}

// With a width of 200 the quarter is 50, so offsets up to 49 give column 0, 50 to 149 give 1 and
// 150 onwards gives 2. Points outside the square fall into the nearest outer cell, which keeps the
// result within the word and figure tables.
MyPoint CMyA_LimLocator::CellFromPoint(int x, int y) const {
  auto cell = [](float d, float quarter) { return d < quarter ? 0 : d < 3 * quarter ? 1 : 2; };
  return MyPoint(cell(static_cast<float>(x - left), (right - left) / 4.0f),
                 cell(static_cast<float>(y - top), (bottom - top) / 4.0f));
}

// Maps column * 3 + row to the order of BuildFigures: the right top cell (2, 0) is entry 6, which
// holds 2, the top-right mark.
int CMyA_LimLocator::FigureIndex(const MyPoint& cell) {
  static const int kTable[9] = {1, 5, 4, 6, 0, 8, 2, 7, 3};
  return kTable[cell.x * 3 + cell.y];
}

void CMyA_LimLocator::OnAreaMessage(int kind, int mode, CMyAreaMsg* msg) {
  if (kind != 1 || (mode != 1 && mode != 2)) return;
  int x = 0, y = 0;
  PointFromLParam(msg, x, y);
  if (msg->message == WM_LBUTTONDOWN) {
    selected = CellFromPoint(x, y);
    PostToOwner(62, 0);
  } else if (msg->message == WM_MOUSEMOVE) {
    // Code 63 goes out for every move, even one that stays in the same cell.
    hovered = CellFromPoint(x, y);
    PostToOwner(63, 0);
  }
}

void CMyA_LimLocator::DrawSelf(Gdiplus::Graphics* g) {
  Gdiplus::SolidBrush markBrush(Gdiplus::Color(0xFFF0F0F0));
  Gdiplus::SolidBrush selectedBrush(Gdiplus::Color(0xFF6464FF));
  Gdiplus::SolidBrush hoveredBrush(Gdiplus::Color(0xFFC8C8FF));
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  for (const CMyPtr<CFigure>& mark : figures) mark->FillWith(*g, markBrush);
  DrawFrame(g, 0xFF6464B4, 1);
  // Until BuildFigures has run there is nothing to index. The selected mark is painted last, so it
  // wins when the mouse is over it.
  if (figures.GetSize() == 9) {
    figures[FigureIndex(hovered)]->FillWith(*g, hoveredBrush);
    figures[FigureIndex(selected)]->FillWith(*g, selectedBrush);
  }
}
