/*
 * Works out the square that a disc, circle or square list marker fills, and paints the shape pixel
 * by pixel into a temporary layer that is then blended onto the DC. The painter takes the square
 * from ListBulletRect, may shift it sideways, and passes it to PaintListBullet.
 */
#include "platform/engine/paint/ListBullets.h"

#include <algorithm>

#include "platform/engine/paint/BoxEffects.h"
#include "platform/engine/paint/PixelLayer.h"

namespace engine {

bool IsListBullet(ListStyle style) {
  return style == ListStyle::Disc || style == ListStyle::Circle || style == ListStyle::Square;
}

RECT ListBulletRect(int contentLeft, int baseline, int ascent) {
  // With ascent 15, contentLeft 40 and baseline 100, twoThirds is 10 and size 5, so the square
  // runs from 23 to 28 across and from 92 to 97 down.
  const int twoThirds = ascent * 2 / 3;
  const int size = (twoThirds + 1) / 2;
  // The marker's box starts eight pixels and two thirds of the ascent before the text; the
  // bullet one pixel into it.
  const int left = contentLeft - twoThirds - 8 + 1;
  const int top = baseline - ascent + 3 * (ascent - twoThirds) / 2;
  return {left, top, left + size, top + size};
}

void PaintListBullet(HDC dc, ListStyle style, const RECT& square, COLORREF color, double alpha, const RECT& clip) {
  if (!IsListBullet(style) || square.right <= square.left || alpha <= 0) return;
  // A circle is stroked one pixel wide along the square's edge, half of it outside.
  const RECT reach{square.left - 1, square.top - 1, square.right + 1, square.bottom + 1};
  const RECT area{std::max(reach.left, clip.left), std::max(reach.top, clip.top), std::min(reach.right, clip.right),
                  std::min(reach.bottom, clip.bottom)};
  if (area.right <= area.left || area.bottom <= area.top) return;
  PixelLayer layer(dc, area);
  if (!layer.ok()) return;
  RoundedRect shape;
  shape.left = square.left, shape.top = square.top, shape.right = square.right, shape.bottom = square.bottom;
  if (style != ListStyle::Square)
    for (int corner = 0; corner < 4; ++corner)
      shape.rx[corner] = shape.ry[corner] = (square.right - square.left) / 2.0;
  // A circle is the outer curve's coverage less the inner's, which leaves a ring smoothed on both
  // edges; a disc or square uses the outer shape alone.
  const RoundedRect outer = style == ListStyle::Circle ? shape.inflated(0.5) : shape;
  const RoundedRect inner = shape.inflated(-0.5);
  const uint32_t opaque = 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) |
                          GetBValue(color);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      double covered = outer.coverage(x, y);
      if (style == ListStyle::Circle) covered -= inner.coverage(x, y);
      if (covered > 0) BlendPixel(layer.at(x - area.left, y - area.top), opaque, alpha, covered);
    }
  // Composited at full strength because BlendPixel has already applied alpha to each pixel;
  // passing it again would fade the bullet twice.
  layer.composite(dc, 1);
}

}  // namespace engine
