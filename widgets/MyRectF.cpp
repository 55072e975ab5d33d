/*
 * Fills the float rectangle from edges, a RECT or a centre, storing position and size, and
 * converts centimetres to twips. The int overload and SetRECT both end in the float SetLTRB.
 */
#include "widgets/MyRectF.h"

MyRectF& MyRectF::SetLTRB(float left, float top, float right, float bottom) {
  X = left;
  Y = top;
  Width = right - left;
  Height = bottom - top;
  return *this;
}

MyRectF& MyRectF::SetLTRB(int left, int top, int right, int bottom) {
  return SetLTRB(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                 static_cast<float>(bottom));
}

MyRectF& MyRectF::SetRECT(const RECT& r) { return SetLTRB(r.left, r.top, r.right, r.bottom); }

// Centre (10, 10) with size 4 x 6 gives X 8 and Y 7.
MyRectF& MyRectF::SetCenterSize(const MyPointF& c, const MySizeF& s) {
  X = c.x - s.width / 2;
  Y = c.y - s.height / 2;
  Width = s.width;
  Height = s.height;
  return *this;
}

// 2.54 cm gives 1440.
float CmToTwips(float cm) { return static_cast<float>(cm / 2.54 * 1440); }

void RectFCmToTwips(const float in[4], float out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = CmToTwips(in[i]);
}
