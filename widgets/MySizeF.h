#pragma once
// A float size: the extent of a glyph or an area in pixels.
#include "widgets/MyPointF.h"

class MySizeF {
 public:
  MySizeF() = default;
  MySizeF(float w, float h) : width(w), height(h) {}

  MySizeF& Set(float w, float h) {
    width = w;
    height = h;
    return *this;
  }
  MySizeF operator/(float d) const { return MySizeF(width / d, height / d); }
  // The centre of a grid of width x height pixels: pixel 0 to pixel width - 1.
  MyPointF CenterOffset() const { return MyPointF((width - 1) / 2, (height - 1) / 2); }

  float width = 0;
  float height = 0;
};
