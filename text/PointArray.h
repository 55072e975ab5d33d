#pragma once
// CPointArray: a polyline or polygon in device pixels, with the hit tests that decide
// whether a mouse position touches it. Outlines built here repeat their first point at the end.
#include "platform/mfc/Array.h"
#include "platform/mfc/Point.h"

class CIntArray;

class CPointArray : public CArray<CPoint> {
 public:
  // Four values left, top, right, bottom give the closed rectangle; any other count nothing.
  void SetRectangle(const CIntArray& ltrb);
  // Pairs x0, y0, x1, y1 ... appended and closed; an odd last value is ignored.
  void FromCoordinates(const CIntArray& coords);
  int Offset(CPoint offset);
  int HitTestPoints(int tolerance, CPoint test, int* index = nullptr) const;
  int HitTestPolyline(int tolerance, CPoint test, int* index = nullptr) const;
  static double Distance(CPoint a, CPoint b);

 private:
  static bool HitsSegment(CPoint p, CPoint q, CPoint test, int tolerance);
};
