#pragma once
// A float rectangle with the layout and field names of the drawing layer's RectF, so that it can
// be passed wherever one is expected.
#include "platform/gdi/GdiPlusTypes.h"
#include "widgets/MyPointF.h"
#include "widgets/MySizeF.h"

class MyRectF : public Gdiplus::RectF {
 public:
  MyRectF() = default;
  // From the four edges, not from a position and a size.
  MyRectF(float left, float top, float right, float bottom) : RectF(left, top, right - left, bottom - top) {}

  MyRectF& SetLTRB(float left, float top, float right, float bottom);
  MyRectF& SetLTRB(int left, int top, int right, int bottom);
  MyRectF& SetRECT(const RECT& r);
  void ScaleWidth(float f) { Width *= f; }
  void ScaleHeight(float f) { Height *= f; }
  MyPointF Center() const { return MyPointF(X + Width / 2, Y + Height / 2); }
  MySizeF Size() const { return MySizeF(Width, Height); }
  MyRectF& SetCenterSize(const MyPointF& c, const MySizeF& s);
  // Every edge belongs to the rectangle, as in the integer hit tests.
  bool Contains(const MyPointF& p) const { return X <= p.x && p.x <= X + Width && Y <= p.y && p.y <= Y + Height; }
};

// Centimetres to twips (1440 to the inch), computed in double.
float CmToTwips(float cm);
// CmToTwips applied to four values, such as the margins of a page.
void RectFCmToTwips(const float in[4], float out[4]);
