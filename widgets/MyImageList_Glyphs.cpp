// The glyph sets of the style panels' buttons, painted at run time: rounded corners and sides
// for the border panel, offset arrows, blur and colour for the shadow panels, double arrows for
// the box-model panel.
#include "platform/gdi/GdiPlusGraphics.h"
#include "widgets/MyImageList.h"
#include "widgets/MyPointF.h"
#include "widgets/MyRect.h"
#include "widgets/MyRectF.h"

namespace {

// The blue arrow pen of the shadow set: 3 pixels, an arrow head at the end.
Gdiplus::Pen ArrowPen() {
  // The head sits at the end point, so the order in which a caller gives the line's two ends
  // decides where the arrow points.
  Gdiplus::Pen pen(Gdiplus::Color(0xFF0000FF), 3);
  pen.SetStartCap(Gdiplus::LineCapNoAnchor);
  pen.SetEndCap(Gdiplus::LineCapArrowAnchor);
  return pen;
}

// Adds one stripe to the image that PaintColorStripes has opened with BeginGlyph; it neither
// begins nor ends the painting, so several stripes share one.
void PaintStripe(CMyImageList& list, const MyRectF& stripe, DWORD colour) {
  Gdiplus::GraphicsPath path;
  path.AddRectangle(stripe);
  // Alpha 0 makes the outline invisible, which leaves only the fill to see.
  Gdiplus::Pen pen(Gdiplus::Color(0x00FFFFFF), 1);
  Gdiplus::LinearGradientBrush brush(stripe, Gdiplus::Color(colour), Gdiplus::Color(0x00FFFFFF),
                                     Gdiplus::LinearGradientModeVertical);
  list.DrawGlyphPath(path, pen, &brush);
}

}  // namespace

void CMyImageList::AddBorderGlyphs() {
  CreateBlank(6, 16, 15);
  for (int corner = 1; corner <= 4; ++corner) PaintCornerArc(corner - 1, corner);
  PaintHLine(4);
  PaintVLine(5);
}

// Draws a quarter of a 16 x 15 ellipse. For corner 1 its box runs from (8, 7) to (24, 22), and the
// sweep from 180 to 270 degrees leads from (8, 14.5) at the bottom edge to (16, 7) at the right
// edge.
void CMyImageList::PaintCornerArc(int index, int corner) {
  // Each arc joins the middles of two image edges; the rest of its ellipse lies outside.
  static const struct {
    int x, y;
    float start;
  } kArcs[4] = {{8, 7, 180}, {-8, 7, 270}, {-8, -7, 0}, {8, -7, 90}};
  Gdiplus::GraphicsPath path;
  // Another corner number leaves the path empty, and PaintGlyph is still called with it; the check
  // also keeps the table index within 0 to 3.
  if (corner >= 1 && corner <= 4) {
    const auto& arc = kArcs[corner - 1];
    path.AddArc(arc.x, arc.y, 16, 15, arc.start, 90.0f);
  }
  Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1);
  PaintGlyph(index, path, pen, nullptr);
}

void CMyImageList::PaintHLine(int index) {
  Gdiplus::GraphicsPath path;
  path.AddLine(0, 7, 15, 7);
  Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1);
  PaintGlyph(index, path, pen, nullptr);
}

void CMyImageList::PaintVLine(int index) {
  Gdiplus::GraphicsPath path;
  path.AddLine(8, 0, 8, 14);
  Gdiplus::Pen pen(Gdiplus::Color(0xFF000000), 1);
  PaintGlyph(index, path, pen, nullptr);
}

void CMyImageList::AddShadowGlyphs() {
  CreateBlank(5, 16, 15);
  // Right and bottom name the last pixel column and row of a 16 x 15 image, not the ones after
  // them.
  const RECT r{0, 0, 15, 14};
  PaintHArrow(0, r);
  PaintVArrow(1, r);
  PaintGradientBox(2, r, 0xFF000000, 0xFFFFFFFF);
  PaintDiagonalArrow(3, r);
  PaintColorStripes(4, r);
}

void CMyImageList::PaintHArrow(int index, const RECT& r) {
  const float m = static_cast<float>(r.top + r.bottom) / 2;
  Gdiplus::GraphicsPath path;
  path.AddLine(static_cast<float>(r.left), m, static_cast<float>(r.right), m);
  Gdiplus::Pen pen = ArrowPen();
  PaintGlyph(index, path, pen, nullptr);
}

void CMyImageList::PaintVArrow(int index, const RECT& r) {
  const float c = static_cast<float>(r.left + r.right) / 2;
  Gdiplus::GraphicsPath path;
  path.AddLine(c, static_cast<float>(r.top), c, static_cast<float>(r.bottom));
  Gdiplus::Pen pen = ArrowPen();
  PaintGlyph(index, path, pen, nullptr);
}

void CMyImageList::PaintDiagonalArrow(int index, const RECT& r) {
  Gdiplus::GraphicsPath path;
  path.AddLine(static_cast<float>(r.left), static_cast<float>(r.bottom), static_cast<float>(r.right),
               static_cast<float>(r.top));
  Gdiplus::Pen pen = ArrowPen();
  PaintGlyph(index, path, pen, nullptr);
}

void CMyImageList::PaintGradientBox(int index, const RECT& r, DWORD top, DWORD bottom) {
  CMyRect box(r);
  // One pixel more on every side, and ToRect counts the far edges in: (0, 0, 15, 14) becomes a box
  // at (-1, -1) of 18 x 17, which covers the whole image.
  box.InflateRect(1, 1);
  const Gdiplus::Rect area = box.ToRect();
  Gdiplus::GraphicsPath path;
  path.AddRectangle(area);
  Gdiplus::Pen pen(Gdiplus::Color(0x00FF0000), 1);
  Gdiplus::LinearGradientBrush brush(area, Gdiplus::Color(top), Gdiplus::Color(bottom),
                                     Gdiplus::LinearGradientModeVertical);
  PaintGlyph(index, path, pen, &brush);
}

void CMyImageList::PaintColorStripes(int index, const RECT& r) {
  BeginGlyph(index);
  MyRectF stripe;
  stripe.SetRECT(r);
  stripe.ScaleWidth(0.33333334f);
  const DWORD colours[3] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00};
  for (int i = 0; i < 3; ++i) {
    // The first stripe keeps its place; each later one starts at the top-right corner of the one
    // before, so the three stand side by side.
    if (i > 0) {
      MyPointF corner;
      corner.SetTopRightOf(stripe);
      stripe.X = corner.x;
      stripe.Y = corner.y;
    }
    PaintStripe(*this, stripe, colours[i]);
  }
  EndGlyph();
}

void CMyImageList::AddBoxModelGlyphs() {
  CreateBlank(2, 16, 15);
  PaintVDoubleArrow(0);
  PaintHDoubleArrow(1);
}

// Two heads as wide as the square point up and down, with tips at (0.5, 0) and (0.5, 1), joined by
// a shaft between x 0.33 and 0.66.
void CMyImageList::AddDoubleArrow(Gdiplus::GraphicsPath& path) {
  static const Gdiplus::PointF kPoints[10] = {{0, 0.33f},    {0.5f, 0},     {1, 0.33f},    {0.66f, 0.33f},
                                              {0.66f, 0.66f}, {1, 0.66f},    {0.5f, 1},     {0, 0.66f},
                                              {0.33f, 0.66f}, {0.33f, 0.33f}};
  path.AddPolygon(kPoints, 10);
}

void CMyImageList::SqueezeToMiddle(Gdiplus::GraphicsPath& path) {
  Gdiplus::Matrix m(0.5f, 0, 0, 1, 0, 0);
  // Appended, the shift acts after the halving, so x from 0 to 1 becomes 0.25 to 0.75; prepended,
  // it would be halved too.
  m.Translate(0.25f, 0, Gdiplus::MatrixOrderAppend);
  path.Transform(&m);
}

void CMyImageList::TurnQuarter(Gdiplus::GraphicsPath& path) {
  Gdiplus::Matrix m;
  // Turning about the square's centre keeps the figure within it: the tip at (0.5, 0) goes to (1,
  // 0.5).
  m.RotateAt(90, Gdiplus::PointF(0.5f, 0.5f), Gdiplus::MatrixOrderAppend);
  path.Transform(&m);
}

void CMyImageList::PaintVDoubleArrow(int index) {
  BeginScaledGlyph(index, 8);
  Gdiplus::GraphicsPath path;
  AddDoubleArrow(path);
  SqueezeToMiddle(path);
  Gdiplus::Pen pen(Gdiplus::Color(0xFF0000FF), 0.001f);
  Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF0000FF));
  DrawScaledPath(path, pen, &brush);
  EndScaledGlyph();
}

void CMyImageList::PaintHDoubleArrow(int index) {
  BeginScaledGlyph(index, 8);
  Gdiplus::GraphicsPath path;
  AddDoubleArrow(path);
  SqueezeToMiddle(path);
  // Squeezed first, then turned: the other way round would shorten the arrow instead of narrowing
  // it.
  TurnQuarter(path);
  Gdiplus::Pen pen(Gdiplus::Color(0xFF0000FF), 0.001f);
  Gdiplus::SolidBrush brush(Gdiplus::Color(0xFF0000FF));
  DrawScaledPath(path, pen, &brush);
  EndScaledGlyph();
}
