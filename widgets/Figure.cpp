/*
 * Turns unit-square glyphs into device-space paths and draws them. Place runs PlaceTree, which
 * places a figure with PlaceSelf and then descends into its children, whose origins and sizes
 * PlaceSelf has already mapped to device coordinates. The figure and its path each hold the
 * placement and the angles, so both are updated together. Drawing uses the path as last placed, so
 * brushes and pens that depend on size or bounds must be set after placement.
 */
#include "widgets/Figure.h"

#include "platform/gdi/GdiPlusGraphics.h"

namespace {

// The point turned by `degrees` (clockwise on the screen) about `centre`.
MyPointF TurnedAbout(const MyPointF& p, float degrees, const MyPointF& centre) {
  // With y pointing down, (1, 0.5) turned by 90 degrees about (0.5, 0.5) lands on (0.5, 1).
  Gdiplus::Matrix m;
  m.RotateAt(degrees, Gdiplus::PointF(centre.x, centre.y), Gdiplus::MatrixOrderAppend);
  Gdiplus::PointF q(p.x, p.y);
  m.TransformPoints(&q, 1);
  return MyPointF(q.X, q.Y);
}

// A child's unit-square origin and size in its parent's placement.
void MapChild(CFigure& c, const MyPointF& o, const MySizeF& s) {
  // An origin is a centre, so 0.5 is the parent's middle. In a parent at (100, 100) sized 40 by
  // 20, a child at (0.75, 0.5) goes to (110, 100), and a child size of 0.5 by 0.5 becomes 20 by
  // 10.
  c.origin = MyPointF((c.origin.x - 0.5f) * s.width + o.x, (c.origin.y - 0.5f) * s.height + o.y);
  c.size = MySizeF(c.size.width * s.width, c.size.height * s.height);
  c.path.SetPlacement(c.origin, c.size);
}

}  // namespace

void CFigure::CGradPen::Rebuild() {
  pen.Reset();
  brush.Reset();
  Gdiplus::ARGB a = 0, b = 0;
  auto* gradient = new Gdiplus::LinearGradientBrush(bounds, Gdiplus::Color(from.ToARGB(a)), Gdiplus::Color(to.ToARGB(b)),
                                                    angle, FALSE);
  gradient->SetWrapMode(Gdiplus::WrapModeTile);
  brush.Set(gradient);
  pen.Set(new Gdiplus::Pen(gradient, width));
}

// Children are cloned, so two figures never share one. The brush and pens of the left side stay as
// they are; only the gradient settings are copied, and a fresh copy draws no gradient outline
// until its pen is built.
CFigure& CFigure::operator=(const CFigure& other) {
  // Without this test, self-assignment would empty the points and children before reading them.
  if (this == &other) return *this;
  points.RemoveAll();
  for (const MyPointF& p : other.points) points.Add(p);
  origin = other.origin;
  size = other.size;
  angle = other.angle;
  shapeAngle = other.shapeAngle;
  gradPen.from = other.gradPen.from;
  gradPen.to = other.gradPen.to;
  gradPen.width = other.gradPen.width;
  gradPen.bounds = other.gradPen.bounds;
  gradPen.angle = other.gradPen.angle;
  children.RemoveAll();
  for (const CMyPtr<CFigure>& child : other.children) AddChild(child->Clone());
  path = other.path;
  return *this;
}

void CFigure::BuildPath() {
  path.Reset();
  if (points.IsEmpty()) return;
  static_assert(sizeof(MyPointF) == sizeof(Gdiplus::PointF), "float points share the drawing layer's layout");
  path.AddLines(reinterpret_cast<const Gdiplus::PointF*>(points.GetData()), static_cast<INT>(points.GetSize()));
  path.CloseFigure();
}

void CFigure::MapDescendants(const MyPointF& newOrigin, const MySizeF& newSize) {
  for (CMyPtr<CFigure>& child : children) {
    MapChild(*child, newOrigin, newSize);
    child->MapDescendants(newOrigin, newSize);
  }
}

void CFigure::SetPlacement(const MyPointF& newOrigin, const MySizeF& newSize) {
  MapDescendants(newOrigin, newSize);
  origin = newOrigin;
  size = newSize;
  path.SetPlacement(newOrigin, newSize);
}

// Angles add up and the children's unit coordinates are replaced by device ones, so placing again
// needs a reset and a fresh child layout first: two calls with 30 degrees leave 60.
void CFigure::Place(MyPointF newOrigin, MySizeF newSize, float newAngle, float newShapeAngle) {
  PlaceTree(newOrigin, newSize, newAngle, newShapeAngle);
}

// The caller owns the result; operator= hands such copies straight to AddChild.
CFigure* CFigure::Clone() const {
  auto* copy = new CFigure;
  *copy = *this;
  return copy;
}

void CFigure::PlaceTree(const MyPointF& newOrigin, const MySizeF& newSize, float newAngle, float newShapeAngle) {
  PlaceSelf(newOrigin, newSize, newAngle, newShapeAngle);
  // The children already carry this figure's turn and scale, so they are placed where they stand
  // with no extra angle. Going through PlaceTree rather than the virtual Place keeps a glyph's own
  // reset from discarding that mapping.
  for (CMyPtr<CFigure>& child : children) child->PlaceTree(child->origin, child->size, 0, 0);
}

void CFigure::PlaceSelf(const MyPointF& newOrigin, const MySizeF& newSize, float newAngle, float newShapeAngle) {
  // Must come first: the children laid out here are turned and mapped by the steps below.
  BeforePlace();
  // The shape rotation carries the children's unit-square positions round the square's centre.
  AddShapeAngle(newShapeAngle);
  for (CMyPtr<CFigure>& child : children) {
    // `origin` is still the old one here, (0.5, 0.5) after a reset, which is why the new origin is
    // stored only after this loop.
    child->origin = TurnedAbout(child->origin, newShapeAngle, origin);
    child->AddAngle(newShapeAngle);
  }
  origin = newOrigin;
  size = newSize;
  // Follows the shape turn and precedes the whole turn: with unequal width and height, another
  // order would give different positions.
  for (CMyPtr<CFigure>& child : children) MapChild(*child, newOrigin, newSize);
  path.SetPlacement(newOrigin, newSize);
  AddAngle(newAngle);
  for (CMyPtr<CFigure>& child : children) {
    // Uses the total angle, not newAngle. A child placed by PlaceTree gets newAngle 0 but already
    // holds its parent's turn, say 30 degrees, and its own children must be turned by those 30 as
    // well.
    child->origin = TurnedAbout(child->origin, angle, origin);
    child->AddAngle(angle);
  }
  // The outline is made afresh in unit coordinates before the transform; a path already in device
  // coordinates would otherwise be transformed twice.
  BuildPath();
  path.ApplyTransform();
}

void CFigure::ResetPlacement() {
  auto reset = [](CFigure& f) {
    f.angle = f.shapeAngle = 0;
    // The path keeps its own angles, so they are cleared along with the figure's; otherwise the
    // next placement would add to the old turn.
    f.path.ResetAngles();
    f.SetBounds(MyRectF(0, 0, 1, 1));
  };
  reset(*this);
  for (CMyPtr<CFigure>& child : children) reset(*child);
}

void CFigure::SetBounds(const MyRectF& r) {
  origin = r.Center();
  size = r.Size();
}

void CFigure::AddAngle(float degrees) {
  angle += degrees;
  path.AddAngle(degrees);
}

void CFigure::AddShapeAngle(float degrees) {
  shapeAngle += degrees;
  path.AddShapeAngle(degrees);
}

// The index must be below ChildCount. Only the child's own origin and angle change here; its
// children follow when it is placed.
void CFigure::RotateChildAbout(int index, float degrees, const MyPointF& centre) {
  CFigure& child = *children[index];
  child.origin = TurnedAbout(child.origin, degrees, centre);
  child.AddAngle(degrees);
}

void CFigure::AddChild(CFigure* child) { children.Add(CMyPtr<CFigure>(child)); }

void CFigure::SetBrush(Gdiplus::Brush* b) { brush.Set(b); }

// The clones are taken while this figure holds `b`. A null `b` clears this figure's brush only and
// leaves the descendants theirs.
void CFigure::SetBrushAll(Gdiplus::Brush* b) {
  SetBrush(b);
  if (b) GiveBrushClones(*b);
}

void CFigure::GiveBrushClones(const Gdiplus::Brush& b) {
  // Every descendant gets its own copy of the one brush passed in.
  for (CMyPtr<CFigure>& child : children) {
    child->SetBrush(b.Clone());
    child->GiveBrushClones(b);
  }
}

// Place the figure first, as the fade is measured from its size; the origin plays no part, so it
// runs from x = -1 to the width in the coordinates being drawn in.
void CFigure::SetFadeBrush(const Gdiplus::ARGB& colour) {
  const float mid = (size.height - 1) / 2;
  // Both ends share one y, which makes the fade horizontal. The far end keeps the same red, green
  // and blue with alpha 0, so the colour thins out without changing hue.
  auto* fade = new Gdiplus::LinearGradientBrush(Gdiplus::PointF(size.width, mid), Gdiplus::PointF(-1, mid),
                                                Gdiplus::Color(colour), Gdiplus::Color(colour & 0x00FFFFFF));
  fade->SetWrapMode(Gdiplus::WrapModeTile);
  SetBrush(fade);
}

void CFigure::SetPen(Gdiplus::Pen* p, bool owned) { pen.Set(p, owned ? 1 : 0); }

void CFigure::Fill(Gdiplus::Graphics& g) const {
  if (brush) g.FillPath(brush.Get(), &path);
}

// The parent is filled before its children, so they appear on top of it.
void CFigure::FillAll(Gdiplus::Graphics& g) const {
  Fill(g);
  for (const CMyPtr<CFigure>& child : children) child->FillAll(g);
}

void CFigure::FillWith(Gdiplus::Graphics& g, Gdiplus::Brush& b) const { g.FillPath(&b, &path); }

void CFigure::FillAndFrame(Gdiplus::Graphics& g, const Gdiplus::ARGB& colour) const {
  // The smoothing mode stays set on the caller's graphics afterwards.
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  Gdiplus::SolidBrush fill{Gdiplus::Color(colour)};
  g.FillPath(&fill, &path);
  Gdiplus::Pen frame(Gdiplus::Color(0xFF808080), 2);
  // Drawn after the fill because the frame is centred on the outline and its inner half covers the
  // fill's edge.
  g.DrawPath(&frame, &path);
}

void CFigure::DrawOutline(Gdiplus::Graphics& g) const {
  if (pen) g.DrawPath(pen.Get(), &path);
}

void CFigure::SetGradientPen(const Gdiplus::ARGB& from, const Gdiplus::ARGB& to, float gradAngle, float width) {
  gradPen.from = CColorF(from);
  gradPen.to = CColorF(to);
  gradPen.angle = gradAngle;
  gradPen.width = width;
  // Used only for measuring: it makes the bounds include the stroke, so the gradient does not
  // start repeating within the outline's outer half. Placing the figure again calls for a new
  // gradient pen, as these bounds are not updated.
  const Gdiplus::Pen widening(Gdiplus::Color(0xFF000000), width);
  Gdiplus::RectF bounds;
  path.GetBounds(&bounds, nullptr, &widening);
  // MyRectF takes edges, not a size: x 10, y 20, width 30 and height 40 become 10, 20, 40, 60.
  gradPen.bounds = MyRectF(bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height);
  gradPen.Rebuild();
}

void CFigure::DrawGradientOutline(Gdiplus::Graphics& g) const {
  if (gradPen.pen) g.DrawPath(gradPen.pen.Get(), &path);
}
