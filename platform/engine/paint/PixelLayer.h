#pragma once
// An offscreen picture of part of the page: premultiplied 32-bit pixels behind a
// memory DC whose logical coordinates are the page's, so the painter draws into it as
// into the window, and which is blended back with an opacity, an alpha mask or a
// 2-D transform. The painting thread only.
#include <cstdint>
#include <vector>

#include "platform/base/Types.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/gdi/GdiTypes.h"

namespace engine {

class PixelLayer {
 public:
  // A transparent layer over `bounds` (page coordinates); it fails (ok() false) for
  // an empty or oversized area or when the device has no memory for it.
  PixelLayer(HDC like, const RECT& bounds);
  PixelLayer(const PixelLayer&) = delete;
  PixelLayer& operator=(const PixelLayer&) = delete;
  ~PixelLayer();

  bool ok() const { return m_bits != nullptr; }
  HDC dc() const { return m_dc; }
  const RECT& bounds() const { return m_bounds; }
  int width() const { return m_bounds.right - m_bounds.left; }
  int height() const { return m_bounds.bottom - m_bounds.top; }
  // Premultiplied ARGB, top row first.
  uint32_t* pixels() { return m_bits; }
  uint32_t& at(int x, int y) { return m_bits[static_cast<size_t>(y) * width() + x]; }

  // Blends the layer over the DC at its place with a constant opacity (0..1).
  void composite(HDC dest, double opacity);
  // Blends the layer over the DC through the matrix (page coordinates to page
  // coordinates), sampling between pixels, within destClip.
  void compositeTransformed(HDC dest, const Affine& matrix, const RECT& destClip, double opacity);

  // The largest side a layer may have, in pixels.
  static constexpr int kMaxSide = 8192;

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  uint32_t* m_bits = nullptr;
  RECT m_bounds{};
};

// Blurs an alpha mask of w x h with three box blurs approximating a Gaussian of the
// standard deviation (CSS Backgrounds 3, section 7.2: half the blur radius).
void BlurMask(std::vector<float>& mask, int w, int h, double sigma);

// A rounded rectangle: its edges and each corner's radii (top left, top right,
// bottom right, bottom left), already reduced so that they fit.
struct RoundedRect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double rx[4] = {0, 0, 0, 0}, ry[4] = {0, 0, 0, 0};
  // CSS Backgrounds 3, section 5.5: radii that overlap are scaled down together.
  void fitRadii();
  // The rectangle grown by d on every side, radii with it (negative d shrinks);
  // section 7.1 keeps corners of zero radius sharp when a shadow spreads.
  RoundedRect inflated(double d) const;
  bool contains(double x, double y) const;
  // How much of the pixel (x, y) .. (x + 1, y + 1) is inside, 0..1: the share of its 4 x 4
  // samples that lie inside.
  float coverage(int x, int y) const;
  // The columns [from, to) of pixel row y that the shape covers whole, away from its curves
  // (to <= from when none): the pixels whose coverage is 1 without sampling.
  void wholeColumns(int y, int& from, int& to) const;

 private:
  double largestRadius() const;
};

}  // namespace engine
