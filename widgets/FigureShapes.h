#pragma once
// The glyph classes of CFigure, each one shape in the unit square (x right, y down). Polygon
// glyphs write `points`; curved ones build their path from CMyPath shapes; the composite ones
// own child glyphs that they lay out before every placement. Parameters are public: owners set
// them before the next placement. Every class places afresh (reset, then the common placement),
// so placing twice gives the same outline.
#include "widgets/Figure.h"

namespace Gdiplus {
class Graphics;
}

#define QV_FIGURE_PLACES_AFRESH                                                          \
  void Place(MyPointF o, MySizeF s, float a, float sa) override { PlaceAfresh(o, s, a, sa); }

// A bar whose right end is a point taking `tip` of the width.
class CArrowFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
  void MakePoints();
  // Placed at origin and size and filled with a fade: opaque at the point, clear at the tail.
  void DrawFaded(Gdiplus::Graphics& g, const MyPointF& at, const MySizeF& extent, const Gdiplus::ARGB& colour);

  float tip = 0.1f;
};

// A triangle pointing right.
class CTriangleFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
  void MakePoints();
  CTriangleFigure& operator=(const CTriangleFigure& other) {
    CFigure::operator=(other);
    return *this;
  }
};

class CRectangleFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
  void MakePoints();
};

// Two heads pointing outward on a shaft: children triangle, triangle, rectangle.
class C2ArrowFigure : public CFigure {
 public:
  C2ArrowFigure() { AddParts(); }
  QV_FIGURE_PLACES_AFRESH
  void BeforePlace() override;
  void AddParts();

  float thickness = 0.2f;
  float headLength = 0.25f;
  float headWidth = 0.5f;
};

// Four triangles at the middles of the edges, pointing right, down, left and up.
class C4ArrowHeadFig : public CFigure {
 public:
  C4ArrowHeadFig() { AddHeads(); }
  QV_FIGURE_PLACES_AFRESH
  void BeforePlace() override;
  void AddHeads();

  float headWidth = 0.3f;
  float headLength = 0.3f;
  float inset = 0;
};

// A horizontal bar along the bottom and a vertical one rising at the right, walked with a pen.
class CReverseLFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;

  float thickness = 0.1f;
  MyPointF corner = MyPointF(0.75f, 0.75f);
  float armLength = 0.5f;
};

class CPlusFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
  void MakePoints();

  float thickness = 0.05f;
  float length = 0.95f;
};

class CMinusFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
  void MakePoints();

  float thickness = 0.05f;
  float length = 0.95f;
};

// A rounded rectangle; `cornerRatio` 1 gives semicircular ends.
class CRoundRectFigure : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;

  float cornerRatio = 0.1f;
};

// The circle inscribed in the unit square.
class CDialHandle : public CFigure {
 public:
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
};

// A circle with a handle on its track; the shape angle carries the handle round.
class CDialFigure : public CFigure {
 public:
  CDialFigure() { AddHandle(); }
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;
  void BeforePlace() override;
  void AddHandle();
  // The handle's unit-square centre: the right end of the track.
  MyPointF HandleCenter() const;
  // White at the top left to black at the bottom right, on the dial and its handle.
  void SetRimGradient();
  void DrawRims(Gdiplus::Graphics& g) const;

  float handleSize = 0.1f;
  float trackSize = 0.7f;
};

// The pie of the inscribed ellipse centred on `direction` over `sweep` degrees.
class CPieFigure : public CFigure {
 public:
  CPieFigure() = default;
  CPieFigure(float dir, float swept, MyPointF at, MySizeF extent);
  QV_FIGURE_PLACES_AFRESH
  void BuildPath() override;

  float direction = 0;
  float sweep = 180;
};

#undef QV_FIGURE_PLACES_AFRESH
