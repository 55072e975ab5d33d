/*
 * Turns pen moves into path figures: LineTo draws from pos and then updates it, MoveTo only starts
 * a figure there, and Forward and Skip feed them the point from Ahead.
 */
#include "widgets/PathPen.h"

#include <cmath>

void CPathPen::MoveTo(const MyPointF& p) {
  path->StartFigure();
  pos = p;
}

void CPathPen::LineTo(const MyPointF& p) {
  path->AddLine(pos.x, pos.y, p.x, p.y);
  pos = p;
}

void CPathPen::Turn(float degrees) {
  heading += degrees;
  WrapDegrees(heading);
}

MyPointF CPathPen::Ahead(float length) const {
  // cos and sin need radians; heading 90 and length 10 add 10 to y.
  const float h = heading * 3.1415927f / 180;
  return MyPointF(pos.x + std::cos(h) * length, pos.y + std::sin(h) * length);
}

void CPathPen::Forward(float length) { LineTo(Ahead(length)); }

void CPathPen::Skip(float length) { MoveTo(Ahead(length)); }
