/*
 * Writes glyph outlines in unit coordinates and leaves scaling, turning and positioning to
 * CFigure. A polygon glyph refills `points` from its current parameters in BuildPath, then lets
 * CFigure::BuildPath go on from them; the others reset `path` and add to it directly. Composite
 * glyphs set their children's bounds in BeforePlace by index, so those bounds depend on the order
 * in which the constructor added the children.
 */
#include "widgets/FigureShapes.h"

#include <cmath>

#include "platform/gdi/GdiPlusGraphics.h"
#include "widgets/PathPen.h"

namespace {

void SetPointList(MyPointFA& points, std::initializer_list<MyPointF> list) {
  points.SetPoints(list.begin(), static_cast<int>(list.size()));
}

}  // namespace

void CArrowFigure::MakePoints() {
  SetPointList(points, {{1.0f, 0.5f}, {1 - tip, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1 - tip, 0.0f}});
}

void CArrowFigure::BuildPath() {
  MakePoints();
  CFigure::BuildPath();
}

void CArrowFigure::DrawFaded(Gdiplus::Graphics& g, const MyPointF& at, const MySizeF& extent,
                             const Gdiplus::ARGB& colour) {
  ResetPlacement();
  origin = at;
  size = extent;
  SetFadeBrush(colour);
  MakePoints();
  Place(at, extent, 0, 0);
  Fill(g);
}

void CTriangleFigure::MakePoints() { SetPointList(points, {{1.0f, 0.5f}, {0.0f, 1.0f}, {0.0f, 0.0f}}); }

void CTriangleFigure::BuildPath() {
  MakePoints();
  CFigure::BuildPath();
}

void CRectangleFigure::MakePoints() {
  SetPointList(points, {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
}

void CRectangleFigure::BuildPath() {
  MakePoints();
  CFigure::BuildPath();
}

void C2ArrowFigure::AddParts() {
  AddChild(new CTriangleFigure);
  AddChild(new CTriangleFigure);
  AddChild(new CRectangleFigure);
}

void C2ArrowFigure::BeforePlace() {
  Child(0)->AddShapeAngle(180);
  // With headWidth 0.5, h is 0.25 and the heads span y 0.25 to 0.75. With thickness 0.2, s is 0.4,
  // so the shaft spans y 0.4 to 0.6, between the inner ends of the heads at x 0.25 and 0.75.
  const float h = (1 - headWidth) / 2;
  Child(0)->SetBounds(MyRectF(0, h, headLength, 1 - h));
  Child(1)->SetBounds(MyRectF(1 - headLength, h, 1, 1 - h));
  const float s = (1 - thickness) / 2;
  Child(2)->SetBounds(MyRectF(headLength, s, 1 - headLength, 1 - s));
}

void C4ArrowHeadFig::AddHeads() {
  for (int i = 0; i < 4; ++i) AddChild(new CTriangleFigure);
}

void C4ArrowHeadFig::BeforePlace() {
  const float w = (1 - inset - headWidth) / 2;
  Child(0)->SetBounds(MyRectF(1 - inset - headLength, w, 1 - inset, (1 - inset) - w));
  // Each head starts as a copy of the one before, turn included, so a further 90 degrees about the
  // centre brings it to the next edge.
  for (int k = 1; k < 4; ++k) {
    *static_cast<CTriangleFigure*>(Child(k)) = *static_cast<CTriangleFigure*>(Child(k - 1));
    RotateChildAbout(k, 90, MyPointF(0.5f, 0.5f));
  }
}

void CReverseLFigure::BuildPath() {
  const float t = thickness, l = armLength;
  // Half the diagonal of a square of side t: a step of d at 45 degrees moves t / 2 along each
  // axis, which for t 0.1 is 0.05 both ways.
  const float d = 1.4142f * t / 2;
  CPathPen walk(&path);
  walk.Reset();
  walk.MoveTo(corner);
  walk.SetHeading(45);
  walk.Skip(d);
  walk.Turn(135);
  walk.Forward(l + d);
  walk.Turn(90);
  walk.Forward(t);
  walk.Turn(90);
  walk.Forward(l - d);
  walk.Turn(-90);
  walk.Forward(l - d);
  walk.Turn(90);
  walk.Forward(t);
  walk.Turn(90);
  walk.Forward(l + d);
  walk.CloseFigure();
}

void CPlusFigure::MakePoints() {
  // The defaults give a 0.025 and b 0.475, so each arm is 0.05 thick and runs from 0.025 to 0.975.
  const float a = (1 - length) / 2, b = (1 - thickness) / 2;
  SetPointList(points, {{a, b}, {b, b}, {b, a}, {1 - b, a}, {1 - b, b}, {1 - a, b}, {1 - a, 1 - b}, {1 - b, 1 - b},
                        {1 - b, 1 - a}, {b, 1 - a}, {b, 1 - b}, {a, 1 - b}});
}

void CPlusFigure::BuildPath() {
  MakePoints();
  CFigure::BuildPath();
}

void CMinusFigure::MakePoints() {
  const float a = (1 - length) / 2, b = (1 - thickness) / 2;
  SetPointList(points, {{a, b}, {1 - a, b}, {1 - a, 1 - b}, {a, 1 - b}});
}

void CMinusFigure::BuildPath() {
  MakePoints();
  CFigure::BuildPath();
}

void CRoundRectFigure::BuildPath() {
  path.Reset();
  // The ratio is passed as whole hundredths, 0.1 as 10; any finer fraction is cut off.
  path.AddRoundRect(0, 0, 1, 1, static_cast<int>(cornerRatio * 100));
  path.CloseFigure();
}

void CDialHandle::BuildPath() {
  path.Reset();
  path.AddArc(0, 0, 1, 1);
}

void CDialFigure::BuildPath() {
  path.Reset();
  path.AddArc(0, 0, 1, 1);
}

void CDialFigure::AddHandle() { AddChild(new CDialHandle); }

MyPointF CDialFigure::HandleCenter() const {
  // At angle 0 the cosine is 1 and the sine 0, so a track of 0.7 puts the centre at (0.85, 0.5).
  const double track = trackSize;
  return MyPointF(static_cast<float>(0.5 + std::cos(0.0) * track * 0.5),
                  static_cast<float>(0.5 - std::sin(0.0) * track * 0.5));
}

void CDialFigure::BeforePlace() {
  const MyPointF c = HandleCenter();
  const float r = handleSize * 0.5f;
  Child(0)->SetBounds(MyRectF(c.x - r, c.y - r, c.x + r, c.y + r));
}

void CDialFigure::SetRimGradient() {
  SetGradientPen(0xFFFFFFFF, 0xFF000000, 45, 2);
  Child(0)->SetGradientPen(0xFFFFFFFF, 0xFF000000, 45, 2);
}

void CDialFigure::DrawRims(Gdiplus::Graphics& g) const {
  DrawGradientOutline(g);
  Child(0)->DrawGradientOutline(g);
}

CPieFigure::CPieFigure(float dir, float swept, MyPointF at, MySizeF extent) : direction(dir), sweep(swept) {
  Place(at, extent, 0, 0);
}

void CPieFigure::BuildPath() {
  path.Reset();
  // AddPie wants the start angle, not the middle: direction 0 with sweep 180 starts at -90 and
  // ends at 90.
  path.AddPie(Gdiplus::RectF(0, 0, 1, 1), direction - sweep / 2, sweep);
}
