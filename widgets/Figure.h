#pragma once
// CFigure: a vector glyph described once in the unit square (0..1, y down) and placed into
// device coordinates by an origin (where the square's centre lands), a size and two rotations:
// `shapeAngle` turns the shape inside its square before scaling, `angle` turns it as a whole
// after. A figure may own child figures laid out in its unit square; they move, scale and turn
// with it. A placed figure is filled with a brush, outlined with a pen or with a gradient pen.
// Figures live on the UI thread, in the layout and paint handlers of their widgets.
#include "css/MyPtr.h"
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusPen.h"
#include "platform/mfc/Array.h"
#include "widgets/ColorF.h"
#include "widgets/MyPath.h"
#include "widgets/MyPointFA.h"
#include "widgets/MyRectF.h"

namespace Gdiplus {
class Graphics;
}

class CFigure;
using CFigureA = CArray<CMyPtr<CFigure>>;

class CFigure {
 public:
  // The outline pen made from a linear gradient across the placed figure's bounds.
  class CGradPen {
   public:
    // Makes the gradient brush and its pen afresh from the settings, dropping the old ones.
    void Rebuild();

    CMyPtr<Gdiplus::Brush> brush;
    CMyPtr<Gdiplus::Pen> pen;
    CColorF from;
    CColorF to;
    float width = 1;
    MyRectF bounds = MyRectF(0, 0, 1, 1);
    float angle = 0;
  };

  CFigure() = default;
  CFigure(const CFigure&) = delete;
  CFigure& operator=(const CFigure& other);
  virtual ~CFigure() = default;

  // ---- placement ----
  // Rebuilds the outline from the unit square; the base joins `points` into one closed polygon.
  virtual void BuildPath();
  // Maps every descendant into this placement and stores it; no glyph relies on it.
  virtual void SetPlacement(const MyPointF& newOrigin, const MySizeF& newSize);
  // Places the figure and its subtree. Glyph classes reset their placement first, so that
  // placing twice gives the same result.
  virtual void Place(MyPointF newOrigin, MySizeF newSize, float newAngle, float newShapeAngle);
  // A plain CFigure with this outline, placement and children, without brush and pen.
  virtual CFigure* Clone() const;
  // Run first in every placement step: composite glyphs lay out their children here.
  virtual void BeforePlace() {}

  void PlaceAgain() { Place(origin, size, angle, shapeAngle); }
  void PlaceTree(const MyPointF& newOrigin, const MySizeF& newSize, float newAngle, float newShapeAngle);
  void PlaceSelf(const MyPointF& newOrigin, const MySizeF& newSize, float newAngle, float newShapeAngle);
  // Angles 0 and the whole unit square, for this figure and its direct children.
  void ResetPlacement();
  void SetBounds(const MyRectF& r);
  void AddAngle(float degrees);
  void AddShapeAngle(float degrees);
  void RotateChildAbout(int index, float degrees, const MyPointF& centre);

  // ---- structure ----
  // The children array owns the figure from then on.
  void AddChild(CFigure* child);
  CFigure* Child(int i) const { return children[i].Get(); }
  int ChildCount() const { return static_cast<int>(children.GetSize()); }

  // ---- drawing (the figure must have been placed) ----
  // The figure owns the brush; a brush it held before is deleted.
  void SetBrush(Gdiplus::Brush* b);
  // `b` for this figure, a clone of it for every descendant.
  void SetBrushAll(Gdiplus::Brush* b);
  // A horizontal fade: opaque colour at the right end of the size, transparent at the left.
  void SetFadeBrush(const Gdiplus::ARGB& colour);
  // The outline pen of DrawOutline; a pen the caller keeps is stored with `owned` false.
  void SetPen(Gdiplus::Pen* p, bool owned = true);
  // Without a brush nothing is filled.
  void Fill(Gdiplus::Graphics& g) const;
  void FillAll(Gdiplus::Graphics& g) const;
  void FillWith(Gdiplus::Graphics& g, Gdiplus::Brush& b) const;
  void FillAndFrame(Gdiplus::Graphics& g, const Gdiplus::ARGB& colour) const;
  void DrawOutline(Gdiplus::Graphics& g) const;
  // From `from` to `to` at `angle` across the placed path's bounds widened by the width.
  void SetGradientPen(const Gdiplus::ARGB& from, const Gdiplus::ARGB& to, float gradAngle, float width);
  Gdiplus::Pen* GetGradientPen() const { return gradPen.pen.Get(); }
  void DrawGradientOutline(Gdiplus::Graphics& g) const;

  CMyPath path;
  MyPointFA points;
  MyPointF origin = MyPointF(0.5f, 0.5f);
  MySizeF size = MySizeF(1, 1);
  CMyPtr<Gdiplus::Brush> brush;
  CMyPtr<Gdiplus::Pen> pen;
  float angle = 0;
  float shapeAngle = 0;
  CGradPen gradPen;
  CFigureA children;

 protected:
  // The placement of every glyph class: reset, then the common placement.
  void PlaceAfresh(const MyPointF& newOrigin, const MySizeF& newSize, float newAngle, float newShapeAngle) {
    ResetPlacement();
    PlaceTree(newOrigin, newSize, newAngle, newShapeAngle);
  }

 private:
  void GiveBrushClones(const Gdiplus::Brush& b);
  void MapDescendants(const MyPointF& newOrigin, const MySizeF& newSize);
};
