#include "platform/engine/paint/PixelLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"

namespace engine {

PixelLayer::PixelLayer(HDC like, const RECT& bounds) : m_bounds(bounds) {
  int w = width(), h = height();
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  m_bitmap = CreateDIBSection(like, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!m_bitmap || !bits) return;
  m_dc = CreateCompatibleDC(like);
  if (!m_dc) return;
  m_old = SelectObject(m_dc, m_bitmap);
  // A new DIB section's pixels are zero: the layer is transparent without a second clearing,
  // which every layer of every paint would pay for.
  SetViewportOrgEx(m_dc, -bounds.left, -bounds.top, nullptr);
  SetBkMode(m_dc, TRANSPARENT);
  m_bits = static_cast<uint32_t*>(bits);
}

PixelLayer::~PixelLayer() {
  if (m_dc) {
    if (m_old) SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
}

void PixelLayer::composite(HDC dest, double opacity) {
  if (!ok() || opacity <= 0) return;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::lround(std::clamp(opacity, 0.0, 1.0) * 255)),
                      AC_SRC_ALPHA};
  // The source is named in the layer DC's own (page) coordinates.
  AlphaBlend(dest, m_bounds.left, m_bounds.top, width(), height(), m_dc, m_bounds.left, m_bounds.top, width(),
             height(), blend);
}

void PixelLayer::compositeTransformed(HDC dest, const Affine& matrix, const RECT& destClip, double opacity) {
  Affine inverse;
  if (!ok() || opacity <= 0 || !matrix.invert(inverse)) return;
  // The destination is the bounding box of the layer's corners after the matrix.
  double xs[4], ys[4];
  const double cx[4] = {double(m_bounds.left), double(m_bounds.right), double(m_bounds.right), double(m_bounds.left)};
  const double cy[4] = {double(m_bounds.top), double(m_bounds.top), double(m_bounds.bottom), double(m_bounds.bottom)};
  for (int i = 0; i < 4; ++i) {
    matrix.apply(cx[i], cy[i], xs[i], ys[i]);
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return;
  }
  RECT out{static_cast<LONG>(std::floor(std::max(*std::min_element(xs, xs + 4), double(destClip.left)))),
           static_cast<LONG>(std::floor(std::max(*std::min_element(ys, ys + 4), double(destClip.top)))),
           static_cast<LONG>(std::ceil(std::min(*std::max_element(xs, xs + 4), double(destClip.right)))),
           static_cast<LONG>(std::ceil(std::min(*std::max_element(ys, ys + 4), double(destClip.bottom))))};
  PixelLayer target(dest, out);
  if (!target.ok()) return;
  const int w = width(), h = height();
  // Bilinear sampling of premultiplied pixels; outside the layer is transparent.
  auto sample = [&](int x, int y, int channel) -> double {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return (m_bits[static_cast<size_t>(y) * w + x] >> (channel * 8)) & 0xFF;
  };
  for (int y = 0; y < target.height(); ++y) {
    for (int x = 0; x < target.width(); ++x) {
      double sx, sy;
      inverse.apply(out.left + x + 0.5, out.top + y + 0.5, sx, sy);
      sx -= m_bounds.left + 0.5, sy -= m_bounds.top + 0.5;
      if (sx < -1 || sy < -1 || sx > w || sy > h) continue;
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      double fx = sx - x0, fy = sy - y0;
      uint32_t pixel = 0;
      for (int ch = 0; ch < 4; ++ch) {
        double v = sample(x0, y0, ch) * (1 - fx) * (1 - fy) + sample(x0 + 1, y0, ch) * fx * (1 - fy) +
                   sample(x0, y0 + 1, ch) * (1 - fx) * fy + sample(x0 + 1, y0 + 1, ch) * fx * fy;
        pixel |= static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)) << (ch * 8);
      }
      target.at(x, y) = pixel;
    }
  }
  target.composite(dest, opacity);
}

void BlurMask(std::vector<float>& mask, int w, int h, double sigma) {
  if (sigma < 0.5 || w <= 0 || h <= 0) return;
  // Three box blurs of this width approximate the Gaussian (W3C filter effects' note).
  int box = std::max(1, static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5)));
  int half = box / 2;
  std::vector<float> line(static_cast<size_t>(std::max(w, h)));
  auto pass = [&](bool horizontal) {
    int length = horizontal ? w : h, count = horizontal ? h : w;
    for (int k = 0; k < count; ++k) {
      auto idx = [&](int i) { return horizontal ? static_cast<size_t>(k) * w + i : static_cast<size_t>(i) * w + k; };
      double sum = 0;
      // window [i - half, i - half + box)
      for (int i = -half; i < box - half; ++i)
        if (i >= 0 && i < length) sum += mask[idx(i)];
      for (int i = 0; i < length; ++i) {
        line[static_cast<size_t>(i)] = static_cast<float>(sum / box);
        int leaving = i - half, entering = i - half + box;
        if (leaving >= 0 && leaving < length) sum -= mask[idx(leaving)];
        if (entering >= 0 && entering < length) sum += mask[idx(entering)];
      }
      for (int i = 0; i < length; ++i) mask[idx(i)] = line[static_cast<size_t>(i)];
    }
  };
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
}

void RoundedRect::fitRadii() {
  double w = right - left, h = bottom - top;
  for (int i = 0; i < 4; ++i) {
    rx[i] = std::max(0.0, rx[i]), ry[i] = std::max(0.0, ry[i]);
    if (rx[i] == 0 || ry[i] == 0) rx[i] = ry[i] = 0;
  }
  double f = 1;
  auto limit = [&](double side, double sum) {
    if (sum > 0) f = std::min(f, side / sum);
  };
  limit(w, rx[0] + rx[1]);
  limit(w, rx[3] + rx[2]);
  limit(h, ry[0] + ry[3]);
  limit(h, ry[1] + ry[2]);
  f = std::max(f, 0.0);
  if (f < 1)
    for (int i = 0; i < 4; ++i) rx[i] *= f, ry[i] *= f;
}

RoundedRect RoundedRect::inflated(double d) const {
  RoundedRect r = *this;
  r.left -= d, r.top -= d, r.right += d, r.bottom += d;
  if (r.right < r.left) r.right = r.left = (left + right) / 2;
  if (r.bottom < r.top) r.bottom = r.top = (top + bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    if (rx[i] == 0 || ry[i] == 0) continue;
    if (d >= 0) {
      // Section 7.1: a spread radius r grows by the spread, less when r < spread.
      auto grow = [&](double v) { return v >= d ? v + d : v + d * (1 + std::pow(v / d - 1, 3)); };
      r.rx[i] = grow(rx[i]), r.ry[i] = grow(ry[i]);
    } else {
      r.rx[i] = std::max(0.0, rx[i] + d), r.ry[i] = std::max(0.0, ry[i] + d);
    }
  }
  r.fitRadii();
  return r;
}

namespace {

// The centres of a rounded rectangle's corner ellipses, worked out once for all the points
// asked about.
struct CornerCentres {
  explicit CornerCentres(const RoundedRect& r)
      : x{r.left + r.rx[0], r.right - r.rx[1], r.right - r.rx[2], r.left + r.rx[3]},
        y{r.top + r.ry[0], r.top + r.ry[1], r.bottom - r.ry[2], r.bottom - r.ry[3]} {}
  double x[4], y[4];
};

// Whether a point inside the straight edges lies outside one of the corners' curves.
bool OutsideACorner(const RoundedRect& r, const CornerCentres& c, double x, double y) {
  for (int i = 0; i < 4; ++i) {
    if (r.rx[i] <= 0 || r.ry[i] <= 0) continue;
    bool outX = (i == 0 || i == 3) ? x < c.x[i] : x > c.x[i];
    bool outY = (i == 0 || i == 1) ? y < c.y[i] : y > c.y[i];
    if (!outX || !outY) continue;
    double dx = (x - c.x[i]) / r.rx[i], dy = (y - c.y[i]) / r.ry[i];
    if (dx * dx + dy * dy > 1) return true;
  }
  return false;
}

// Where the 4 x 4 samples of a pixel fall along one axis: `first` is the pixel's edge.
constexpr double SampleAt(int first, int k) { return first + (k + 0.5) / 4; }

}  // namespace

bool RoundedRect::contains(double x, double y) const {
  if (x < left || x >= right || y < top || y >= bottom) return false;
  return !OutsideACorner(*this, CornerCentres(*this), x, y);
}

double RoundedRect::largestRadius() const {
  double maxR = 0;
  for (int i = 0; i < 4; ++i) maxR = std::max(maxR, std::max(rx[i], ry[i]));
  return maxR;
}

void RoundedRect::wholeColumns(int y, int& from, int& to) const {
  from = to = 0;
  if (y < top || y + 1 > bottom) return;
  // Away from the top and bottom curves a row is covered between the straight edges, else
  // only between the curves of its side.
  const double maxR = largestRadius();
  const bool between = y >= top + maxR && y + 1 <= bottom - maxR;
  const double first = std::ceil(between ? left : left + maxR), last = std::floor(between ? right : right - maxR);
  if (first < last) from = static_cast<int>(first), to = static_cast<int>(last);
}

float RoundedRect::coverage(int x, int y) const {
  // Whole pixels well inside the straight edges need no sampling.
  const double maxR = largestRadius();
  if (x >= left + maxR && x + 1 <= right - maxR && y >= top && y + 1 <= bottom) return 1;
  if (y >= top + maxR && y + 1 <= bottom - maxR && x >= left && x + 1 <= right) return 1;
  if (x + 1 <= left || x >= right || y + 1 <= top || y >= bottom) return 0;
  // The samples inside the straight edges, column by column and row by row.
  int columns = 0, rows = 0;
  for (int k = 0; k < 4; ++k) {
    const double sx = SampleAt(x, k), sy = SampleAt(y, k);
    columns += sx >= left && sx < right;
    rows += sy >= top && sy < bottom;
  }
  // The corners whose curves reach the pixel's samples: a sample farthest out towards a
  // corner lies beyond its centre on both axes.
  const CornerCentres centres(*this);
  const double minX = SampleAt(x, 0), maxX = SampleAt(x, 3), minY = SampleAt(y, 0), maxY = SampleAt(y, 3);
  int curve = -1, curves = 0;
  for (int i = 0; i < 4; ++i) {
    if (rx[i] <= 0 || ry[i] <= 0) continue;
    const bool reachesX = (i == 0 || i == 3) ? minX < centres.x[i] : maxX > centres.x[i];
    const bool reachesY = (i == 0 || i == 1) ? minY < centres.y[i] : maxY > centres.y[i];
    if (reachesX && reachesY) curve = i, ++curves;
  }
  // A pixel that no curve reaches is covered by the samples inside the straight edges.
  if (curves == 0) return columns * rows / 16.0f;
  if (curves == 1) {
    // Towards one corner only, the samples lie no farther out than the outermost one and no
    // nearer in than the innermost: when the outermost is inside the curve they all are, and
    // when the innermost lies beyond the centre on both axes and outside the curve, none is.
    const bool left = curve == 0 || curve == 3, top = curve == 0 || curve == 1;
    const double cx = centres.x[curve], cy = centres.y[curve];
    auto beyondCurve = [&](double px, double py) {
      const double dx = (px - cx) / rx[curve], dy = (py - cy) / ry[curve];
      return dx * dx + dy * dy > 1;
    };
    if (!beyondCurve(left ? minX : maxX, top ? minY : maxY)) return columns * rows / 16.0f;
    const double innerX = left ? maxX : minX, innerY = top ? maxY : minY;
    const bool innerBeyondCentre = (left ? innerX < cx : innerX > cx) && (top ? innerY < cy : innerY > cy);
    if (innerBeyondCentre && beyondCurve(innerX, innerY)) return 0;
  }
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const double px = SampleAt(x, sx), py = SampleAt(y, sy);
      inside += px >= left && px < right && py >= top && py < bottom && !OutsideACorner(*this, centres, px, py);
    }
  return inside / 16.0f;
}

}  // namespace engine
