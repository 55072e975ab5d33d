#pragma once
// A drawing path of a glyph together with its placement. Glyph figures are written in the unit
// square (0..1 on both axes) and turned into screen coordinates in one transform: the square's
// centre goes to `origin`, the shape is turned by `shapeAngle` before it is scaled to `size` (so
// a non-uniform size distorts the turned shape) and turned rigidly by `angle` after.
// Failures of the path operations are kept as the path's last status; nothing here reacts.
#include "platform/gdi/GdiPlusPath.h"
#include "widgets/MyPointF.h"
#include "widgets/MySizeF.h"

class CMyPath : public Gdiplus::GraphicsPath {
 public:
  CMyPath() : GraphicsPath(Gdiplus::FillModeAlternate) {}
  CMyPath(const CMyPath& other) : CMyPath() { CopyFrom(other); }
  CMyPath& operator=(const CMyPath& other) {
    CopyFrom(other);
    return *this;
  }

  // Replaces the figures with those of `other` and takes over its placement.
  void CopyFrom(const CMyPath& other);
  void SetPlacement(const MyPointF& newOrigin, const MySizeF& newSize);
  // Moves the path's points from the unit square to the placement. The points themselves
  // change, so a second call transforms them again.
  void ApplyTransform();
  // A full circle whose square bounding box starts at (x, y) with the side min(w, h).
  void AddArc(float x, float y, float w, float h);
  // A rounded rectangle whose corner radius is `percent` per cent of half the shorter side.
  void AddRoundRect(float x, float y, float w, float h, int percent);
  void RotateAbout(float degrees, const MyPointF& centre);
  void RotateAboutOrigin(float degrees) { RotateAbout(degrees, origin); }
  void ApplyAngle() { RotateAboutOrigin(angle); }
  void AddAngle(float degrees) { angle += degrees; }
  void AddShapeAngle(float degrees) { shapeAngle += degrees; }
  void ResetAngles() { angle = shapeAngle = 0; }
  // The mean of the stored points (Bézier control points of arcs included); (0, 0) when empty.
  MyPointF GetCentroid() const;
  // Width and height of the box around the stored points; (0, 0) when empty.
  MySizeF GetPointExtent() const;

  MyPointF origin;
  MySizeF size;
  float angle = 0;
  float shapeAngle = 0;
};
