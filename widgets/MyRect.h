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
class CColorF;
namespace Gdiplus {
class Graphics;
}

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

  // ---- painters on a GDI+ surface (MyRect_Paint.cpp) ----
  // Fonts are regular, sized in pixels, families by installed name; a family that is not
  // installed draws nothing and measures (0, 0). Shape painters leave the smoothing mode high.
  // Draws the text from the top-left corner, cut at this rectangle (edges included).
  void DrawText(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size, BYTE alpha, BYTE red,
                BYTE green, BYTE blue) const;
  void DrawTextColorF(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size,
                      const CColorF& colour) const;
  // Grows or shrinks right and bottom to the measured text box, rounded.
  void FitToText(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size);
  // The measured text box from the top-left corner, each edge truncated.
  CMyRect MeasureText(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size) const;
  int TextHeight(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size) const;
  // Glossy faces: a vertical gradient from the colour (blue without one) to a lighter shade,
  // with a white gloss on the upper half. The round one is clipped to a circle at the top-left
  // corner; the framed one is a rounded rectangle with a black outline and leaves g unclipped.
  void PaintGlossyFace(Gdiplus::Graphics* g, const CColorF* colour) const;
  void PaintGlossyFaceFramed(Gdiplus::Graphics* g, const CColorF* colour) const;
  // The round face of a check button, inside a fifth of the size on every side.
  void PaintCheckFace(Gdiplus::Graphics* g, const CColorF* colour) const;
  void PaintRoundShadow(Gdiplus::Graphics* g, int dx, int dy, CColorF colour) const;
  // Fits the rectangle to the text, then paints the framed face and the text on it.
  void PaintLabel(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size, CColorF textColour,
                  CColorF faceColour);
};
