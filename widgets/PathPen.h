#pragma once
// A pen that walks a path with a position and a heading (degrees, clockwise from the x axis on
// a y-down screen), for glyphs easier to describe as a walk than as a point list.
#include "widgets/MyPath.h"

class CPathPen {
 public:
  explicit CPathPen(CMyPath* target) : path(target) {}

  // Removes every figure; the position and the heading stay.
  void Reset() { path->Reset(); }
  // Nothing is drawn: the next line begins a new figure instead of joining the open one.
  void MoveTo(const MyPointF& p);
  void LineTo(const MyPointF& p);
  void SetHeading(float degrees) { heading = degrees; }
  void Turn(float degrees);
  void Forward(float length);
  void Skip(float length);
  void CloseFigure() { path->CloseFigure(); }

  CMyPath* path;  // not owned
  MyPointF pos;
  float heading = 0;

 private:
  MyPointF Ahead(float length) const;
};
