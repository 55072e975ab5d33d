#pragma once
// The everyday integer rectangle of the custom drawing. Hit tests include all four edges.
// Three virtual move slots let a widget area (which derives from this) move its whole subtree;
// each placement operation goes through one particular slot, and which one matters to areas:
// MoveTopLeftTo, KeepInside and MoveCenterOnto use OffsetBy, MoveToOrigin, PlaceBeside and
// AlignTo use ShiftBy, and MoveCenterTo sets the edges without any slot.
#include "platform/gdi/GdiPlusTypes.h"
#include "platform/mfc/Rect.h"
#include "widgets/MyPoint.h"
#include "widgets/MyPointF.h"
#include "widgets/MyRectF.h"
#include "widgets/MySizeF.h"

struct IHTMLRect;

class CMyRect : public CRect {
 public:
  CMyRect() { SetRect(0, 0, 0, 0); }
  CMyRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
  CMyRect(const RECT& r) : CRect(r) {}  // NOLINT: any RECT converts, as with CRect
  explicit CMyRect(const MyRectF& r);
  CMyRect(const POINT& topLeft, const POINT& bottomRight) { SetRect(topLeft, bottomRight); }
  CMyRect(const CMyRect&) = default;
  CMyRect& operator=(const CMyRect&) = default;

  virtual void MoveBy(int dx, int dy) { OffsetRect(dx, dy); }
  virtual void ShiftBy(int dx, int dy) { OffsetRect(dx, dy); }
  virtual void OffsetBy(int dx, int dy) { OffsetRect(dx, dy); }

  // ---- construction and setting ----
  CMyRect& Assign(int l, int t, int r, int b);
  CMyRect& Init(int l, int t, int r, int b) { return Assign(l, t, r, b); }
  using CRect::SetRect;
  void SetRect(const POINT& topLeft, const POINT& bottomRight) {
    CRect::SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  }
  void SetSize(int width, int height);
  void ScaleWidth(float f);
  void ScaleHeight(float f);
  // A null rectangle interface gives (0, 0, 0, 0).
  void FromHTMLRect(IHTMLRect* rect);
  // A null rectangle interface leaves the rectangle as it is.
  void SetFromHTMLRect(IHTMLRect* rect);

  // ---- queries ----
  MyPoint TopLeft() const { return MyPoint(left, top); }
  MyPoint BottomRight() const { return MyPoint(right, bottom); }
  MyPointF CenterF() const;
  void GetCenterF(float out[2]) const;
  MySizeF SizeF() const;
  void GetSizeF(float out[2]) const;
  void GetRect(RECT& out) const { out = *this; }
  BOOL IsInside(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
  BOOL IsPointInside(const POINT& p) const { return IsInside(p.x, p.y); }
  // Inside, and within `width` pixels of an edge.
  BOOL IsOnBorder(const POINT& p, int width) const;
  BOOL IsOnBorder3(const POINT& p) const { return IsOnBorder(p, 3); }
  // For the drawing layer: the integer rectangle takes in the right and bottom edges, the float
  // one does not.
  Gdiplus::Rect ToRect() const { return Gdiplus::Rect(left, top, right - left + 1, bottom - top + 1); }
  Gdiplus::RectF ToRectF() const;
  void ToLocal(RECT& r) const;
  CMyRect ReducedBy(int dx, int dy) const;
  CMyRect OffsetCopy(const MyPointF& p) const;
  void GetUnion(const RECT& other, RECT& out) const;

  // ---- movement and placement ----
  // Grows to take in `other`, which is normalised first; this rectangle is not.
  void UnionWith(const RECT& other);
  void MoveToOrigin();
  void MoveTopLeftTo(int x, int y) { OffsetBy(x - left, y - top); }
  // Side 1 left of, 2 right of, 3 above, 4 below `other`, one pixel apart, tops (or lefts)
  // aligned.
  void PlaceBeside(const RECT& other, int side);
  void StepBeside(int side);
  // Flags, applied in this order: 0x10 centre, 0x02 top, 0x08 bottom, 0x01 left, 0x04 right.
  void AlignTo(const RECT& other, int flags);
  void KeepInside(const RECT& bounds);
  void MoveCenterOnto(const RECT& other);
  void MoveCenterTo(int x, int y);
  void SetCenterOf(CMyRect other);
};
