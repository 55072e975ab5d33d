#include "platform/engine/paint/BoxEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"

namespace engine {

namespace {

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

uint32_t Premultiplied(uint32_t colorref, double alpha) {
  alpha = std::clamp(alpha, 0.0, 1.0);
  auto ch = [&](int v) { return static_cast<uint32_t>(std::lround(v * alpha)); };
  return (static_cast<uint32_t>(std::lround(alpha * 255)) << 24) | (ch(GetRValue(colorref)) << 16) |
         (ch(GetGValue(colorref)) << 8) | ch(GetBValue(colorref));
}

}  // namespace

void BlendPixel(uint32_t& dest, uint32_t color, double alpha, double coverage) {
  double a = alpha * coverage;
  if (a <= 0) return;
  // An opaque colour laid on in full is the pixel, as the sums below give it.
  if (a == 1 && (color >> 24) == 0xFF) {
    dest = color;
    return;
  }
  uint32_t out = 0;
  double srcA = ((color >> 24) & 0xFF) / 255.0 * a;
  for (int ch = 0; ch < 4; ++ch) {
    double s = ((color >> (ch * 8)) & 0xFF) * a;
    double d = (dest >> (ch * 8)) & 0xFF;
    out |= static_cast<uint32_t>(std::clamp(std::lround(s + d * (1 - srcA)), 0L, 255L)) << (ch * 8);
  }
  dest = out;
}

RoundedRect BorderShape(const RECT& box, const PaintEffects* effects) {
  RoundedRect r{double(box.left), double(box.top), double(box.right), double(box.bottom)};
  if (effects) {
    int w = box.right - box.left, h = box.bottom - box.top;
    // Section 5.1: percentages of the border box's width and height.
    for (int i = 0; i < 4; ++i) {
      r.rx[i] = std::max(0.0, effects->radius[i].x.resolveExact(w));  // a calc() may work out negative
      r.ry[i] = std::max(0.0, effects->radius[i].y.resolveExact(h));
    }
  }
  r.fitRadii();
  return r;
}

RoundedRect PaddingShape(const RoundedRect& b, const int (&w)[4]) {
  // widths: top, right, bottom, left
  RoundedRect r{b.left + w[3], b.top + w[0], b.right - w[1], b.bottom - w[2]};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  const int horizontal[4] = {w[3], w[1], w[1], w[3]}, vertical[4] = {w[0], w[0], w[2], w[2]};
  for (int i = 0; i < 4; ++i) {
    r.rx[i] = std::max(0.0, b.rx[i] - horizontal[i]);
    r.ry[i] = std::max(0.0, b.ry[i] - vertical[i]);
  }
  r.fitRadii();
  return r;
}

GradientLine::GradientLine(const Gradient& g, double length) : m_repeating(g.repeating) {
  // CSS Images 3, section 3.4.3: stop positions along the line, missing first and last
  // at 0% and 100%, each at least the one before, the missing ones spread evenly.
  const size_t n = g.stops.size();
  if (n == 0) return;
  std::vector<double>& pos = m_positions;
  pos.assign(n, NAN);
  for (size_t i = 0; i < n; ++i)
    if (!g.stops[i].position.isAuto())
      pos[i] = g.stops[i].position.resolveExact(length);
  if (std::isnan(pos[0])) pos[0] = 0;
  if (std::isnan(pos[n - 1])) pos[n - 1] = std::max(length, pos[0]);
  double highest = pos[0];
  for (size_t i = 1; i < n; ++i)
    if (!std::isnan(pos[i])) pos[i] = highest = std::max(highest, pos[i]);
  for (size_t i = 1; i < n; ++i) {
    if (!std::isnan(pos[i])) continue;
    size_t j = i;
    while (std::isnan(pos[j])) ++j;
    for (size_t k = i; k < j; ++k) pos[k] = pos[i - 1] + (pos[j] - pos[i - 1]) * double(k - i + 1) / double(j - i + 1);
    i = j;
  }
  m_colors.reserve(n);
  for (const ColorStop& stop : g.stops) m_colors.push_back(Premultiplied(stop.color.color, stop.color.alpha));
}

uint32_t GradientLine::colorAt(double t) const {
  const std::vector<double>& pos = m_positions;
  const size_t n = pos.size();
  if (n == 0) return 0;
  // Section 3.3: a repeating gradient repeats the span between its first and last stop.
  if (m_repeating) {
    double period = pos[n - 1] - pos[0];
    if (period <= 1e-6) return m_colors[n - 1];
    t = pos[0] + std::fmod(std::fmod(t - pos[0], period) + period, period);
  }
  if (t <= pos[0]) return m_colors[0];
  if (t >= pos[n - 1]) return m_colors[n - 1];
  size_t i = 1;
  while (i < n - 1 && t > pos[i]) ++i;
  double span = pos[i] - pos[i - 1];
  double f = span <= 0 ? 1 : (t - pos[i - 1]) / span;
  // Interpolated premultiplied (section 3.4.4).
  uint32_t a = m_colors[i - 1], b = m_colors[i], out = 0;
  for (int ch = 0; ch < 4; ++ch) {
    double v = ((a >> (ch * 8)) & 0xFF) * (1 - f) + ((b >> (ch * 8)) & 0xFF) * f;
    out |= static_cast<uint32_t>(std::lround(v)) << (ch * 8);
  }
  return out;
}

namespace {

// One tile of a gradient: the length of its gradient line and where a point falls on it.
struct GradientGeometry {
  const Gradient& g;
  double w, h;
  double length = 0;
  // linear
  double dx = 0, dy = 1;
  // radial
  double cx = 0, cy = 0, rx = 0, ry = 0;

  GradientGeometry(const Gradient& gradient, double width, double height) : g(gradient), w(width), h(height) {
    if (g.kind == Gradient::Kind::Linear) {
      // Section 3.1.1: towards a corner, the line is perpendicular to the diagonal
      // through the two other corners.
      double deg = g.angle;
      if (g.toX || g.toY) deg = std::atan2(g.toX * h, -(g.toY * w)) * 180.0 / M_PI;
      double rad = deg * M_PI / 180.0;
      dx = std::sin(rad), dy = -std::cos(rad);
      length = std::abs(w * dx) + std::abs(h * dy);
      return;
    }
    cx = g.center[0].resolveExact(w);
    cy = g.center[1].resolveExact(h);
    // Section 3.2.2: the ending shape's size.
    double sideX[2] = {std::abs(cx), std::abs(w - cx)}, sideY[2] = {std::abs(cy), std::abs(h - cy)};
    double closeX = std::min(sideX[0], sideX[1]), closeY = std::min(sideY[0], sideY[1]);
    double farX = std::max(sideX[0], sideX[1]), farY = std::max(sideY[0], sideY[1]);
    switch (g.extent) {
      case Gradient::Extent::Explicit:
        rx = g.radius[0].resolveExact(w);
        ry = g.radius[1].resolveExact(h);
        break;
      case Gradient::Extent::ClosestSide:
        if (g.circle) rx = ry = std::min(closeX, closeY);
        else rx = closeX, ry = closeY;
        break;
      case Gradient::Extent::FarthestSide:
        if (g.circle) rx = ry = std::max(farX, farY);
        else rx = farX, ry = farY;
        break;
      case Gradient::Extent::ClosestCorner:
      case Gradient::Extent::FarthestCorner: {
        bool close = g.extent == Gradient::Extent::ClosestCorner;
        double cornerX = close ? closeX : farX, cornerY = close ? closeY : farY;
        if (g.circle) {
          rx = ry = std::hypot(cornerX, cornerY);
        } else {
          // The ellipse of the sides' proportions that passes through the corner.
          double k = cornerX > 0 ? cornerY / cornerX : 0;
          rx = k > 0 ? std::sqrt(cornerX * cornerX + (cornerY / k) * (cornerY / k)) : cornerX * std::sqrt(2.0);
          ry = k * rx;
        }
        break;
      }
    }
    length = rx;
  }

  // The distance along the gradient line of a point of the tile; NAN when nothing is drawn there.
  double at(double x, double y) const {
    if (g.kind == Gradient::Kind::Linear) return (x - w / 2) * dx + (y - h / 2) * dy + length / 2;
    if (rx <= 0 || ry <= 0) return NAN;  // a degenerate ending shape (section 3.2.3 draws its last colour)
    double nx = (x - cx) / rx, ny = (y - cy) / ry;
    return std::sqrt(nx * nx + ny * ny) * rx;
  }
};

}  // namespace

void PaintGradientLayers(PixelLayer& layer, const std::vector<GradientLayer>& layers, const RECT& area,
                         const RECT& paintingArea) {
  RECT paint = Intersect(paintingArea, layer.bounds());
  if (paint.right <= paint.left || paint.bottom <= paint.top) return;
  const int areaW = area.right - area.left, areaH = area.bottom - area.top;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const GradientLayer& l = *it;
    // Section 3.9: a gradient has no size of its own; auto, cover and contain fill the area.
    int tileW = areaW, tileH = areaH;
    if (l.sizeKind == GradientLayer::Size::Explicit) {
      if (!l.size[0].isAuto()) tileW = l.size[0].resolve(areaW);
      if (!l.size[1].isAuto()) tileH = l.size[1].resolve(areaH);
    }
    if (tileW <= 0 || tileH <= 0) continue;
    // Section 3.6: percentages align the same point of the tile and the area.
    int originX = area.left + l.position[0].resolve(areaW - tileW);
    int originY = area.top + l.position[1].resolve(areaH - tileH);
    GradientGeometry geometry(l.gradient, tileW, tileH);
    const Gradient& g = l.gradient;
    const GradientLine line(g, geometry.length);
    uint32_t last = g.stops.empty() ? 0 : Premultiplied(g.stops.back().color.color, g.stops.back().color.alpha);
    // Neighbouring pixels often stand at the same place on the line (a whole row of a
    // gradient that runs down): its colour is worked out once for them.
    double seenT = NAN;
    uint32_t seenColor = 0;
    for (int y = paint.top; y < paint.bottom; ++y) {
      double ty = y - originY + 0.5;
      if (l.repeatY) ty = std::fmod(std::fmod(ty, tileH) + tileH, tileH);
      else if (ty < 0 || ty >= tileH) continue;
      uint32_t* row = &layer.at(0, y - layer.bounds().top);
      for (int x = paint.left; x < paint.right; ++x) {
        double tx = x - originX + 0.5;
        if (l.repeatX) tx = std::fmod(std::fmod(tx, tileW) + tileW, tileW);
        else if (tx < 0 || tx >= tileW) continue;
        double t = geometry.at(tx, ty);
        if (!std::isnan(t) && t != seenT) seenT = t, seenColor = line.colorAt(t);
        uint32_t color = std::isnan(t) ? last : seenColor;
        BlendPixel(row[x - layer.bounds().left], color, 1, 1);
      }
    }
  }
}

void MaskLayer(PixelLayer& layer, const RoundedRect& keep, const RoundedRect* cut) {
  const RECT& b = layer.bounds();
  for (int y = 0; y < layer.height(); ++y) {
    // What `keep` covers whole stays as it is, unless a cut may take some of it.
    int keptFrom = 0, keptTo = 0;
    if (!cut) keep.wholeColumns(b.top + y, keptFrom, keptTo);
    for (int x = 0; x < layer.width(); ++x) {
      if (b.left + x >= keptFrom && b.left + x < keptTo) {
        x = keptTo - b.left - 1;
        continue;
      }
      uint32_t& p = layer.at(x, y);
      if (!p) continue;
      double c = keep.coverage(b.left + x, b.top + y);
      if (cut) c = std::max(0.0, c - cut->coverage(b.left + x, b.top + y));
      if (c >= 1) continue;
      uint32_t out = 0;
      for (int ch = 0; ch < 4; ++ch)
        out |= static_cast<uint32_t>(std::lround(((p >> (ch * 8)) & 0xFF) * c)) << (ch * 8);
      p = out;
    }
  }
}

void PaintBoxShadows(HDC dc, const RoundedRect& border, const RoundedRect& padding, const std::vector<Shadow>& shadows,
                     bool inset, const RECT& clip) {
  // CSS Backgrounds 3, section 7.1: the first shadow is on top, so the last is drawn first.
  for (auto it = shadows.rbegin(); it != shadows.rend(); ++it) {
    const Shadow& s = *it;
    if (s.inset != inset || s.color.alpha <= 0) continue;
    // Section 7.2: the blur's effect reaches the blur radius beyond the shape's edge.
    double reach = s.blur + 2;
    RoundedRect shape = inset ? padding.inflated(-s.spread) : border.inflated(s.spread);
    shape.left += s.x, shape.right += s.x, shape.top += s.y, shape.bottom += s.y;
    const RoundedRect& area = inset ? padding : border;
    RECT bounds = inset ? RECT{LONG(std::floor(area.left)), LONG(std::floor(area.top)), LONG(std::ceil(area.right)),
                               LONG(std::ceil(area.bottom))}
                        : RECT{LONG(std::floor(shape.left - reach)), LONG(std::floor(shape.top - reach)),
                               LONG(std::ceil(shape.right + reach)), LONG(std::ceil(shape.bottom + reach))};
    // The mask reaches beyond the visible part by the blur so the edges fade as in full.
    RECT visible = Intersect(bounds, clip);
    if (visible.right <= visible.left || visible.bottom <= visible.top) continue;
    int margin = static_cast<int>(std::ceil(reach));
    RECT work{visible.left - margin, visible.top - margin, visible.right + margin, visible.bottom + margin};
    int w = work.right - work.left, h = work.bottom - work.top;
    if (w > PixelLayer::kMaxSide || h > PixelLayer::kMaxSide) continue;
    std::vector<float> mask(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float c = shape.coverage(work.left + x, work.top + y);
        mask[static_cast<size_t>(y) * w + x] = inset ? 1 - c : c;
      }
    BlurMask(mask, w, h, s.blur / 2);
    PixelLayer layer(dc, visible);
    if (!layer.ok()) continue;
    uint32_t color = Premultiplied(s.color.color, 1);
    for (int y = 0; y < layer.height(); ++y)
      for (int x = 0; x < layer.width(); ++x) {
        int px = visible.left + x, py = visible.top + y;
        double m = mask[static_cast<size_t>(py - work.top) * w + (px - work.left)];
        // Outer shadows show only outside the border box, inset ones only inside the padding box.
        double area = inset ? padding.coverage(px, py) : 1 - border.coverage(px, py);
        BlendPixel(layer.at(x, y), color, s.color.alpha, m * area);
      }
    layer.composite(dc, 1);
  }
}

namespace {

// How far a point of a rounded border lies along its side's middle line, from where the
// side begins (the middle of its first corner), the sides running clockwise: dashes
// counted by it go round the corners with the curve. A corner's arc is taken as a
// quarter circle of its middle line's mean radius.
double AlongSide(const RoundedRect& o, const int (&widths)[4], int side, double x, double y) {
  // Each corner's centre and the radii of the border's middle line through it.
  const double cx[4] = {o.left + o.rx[0], o.right - o.rx[1], o.right - o.rx[2], o.left + o.rx[3]};
  const double cy[4] = {o.top + o.ry[0], o.top + o.ry[1], o.bottom - o.ry[2], o.bottom - o.ry[3]};
  auto midRadii = [&](int corner, double& rx, double& ry) {
    int vertical = corner == 0 || corner == 3 ? 3 : 1, horizontal = corner < 2 ? 0 : 2;
    rx = std::max(0.0, o.rx[corner] - widths[vertical] / 2.0);
    ry = std::max(0.0, o.ry[corner] - widths[horizontal] / 2.0);
  };
  // The side's direction and its outward normal.
  static const double kDir[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  static const double kNormal[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const double dx = kDir[side][0], dy = kDir[side][1], nx = kNormal[side][0], ny = kNormal[side][1];
  const int first = side, last = (side + 1) % 4;
  double rx, ry;
  midRadii(first, rx, ry);
  const double firstRadius = (rx + ry) / 2, start = firstRadius * M_PI / 4;
  const double length = (cx[last] - cx[first]) * dx + (cy[last] - cy[first]) * dy;
  const double t = (x - cx[first]) * dx + (y - cy[first]) * dy;
  // The angle of the point on a corner's curve, 0 where the curve meets the straight part.
  auto angle = [&](int corner, double sign) {
    double rx, ry;
    midRadii(corner, rx, ry);
    double vx = x - cx[corner], vy = y - cy[corner];
    // Along the side's axis and its normal, each in the corner's radius of that axis.
    double along = (vx * dx + vy * dy) / std::max(dx != 0 ? rx : ry, 1e-6);
    double out = (vx * nx + vy * ny) / std::max(nx != 0 ? rx : ry, 1e-6);
    return std::atan2(sign * along, out);
  };
  if (t < 0) return start - firstRadius * std::clamp(angle(first, -1), 0.0, M_PI / 2);
  if (t <= length) return start + t;
  midRadii(last, rx, ry);
  return start + length + (rx + ry) / 2 * std::clamp(angle(last, 1), 0.0, M_PI / 2);
}

}  // namespace

void PaintRoundedBorders(HDC dc, const RoundedRect& outer, const RoundedRect& inner, const uint32_t (&colors)[4],
                         const int (&widths)[4], const RECT& clip, const int* dashes, const double* alphas) {
  RECT bounds{LONG(std::floor(outer.left)), LONG(std::floor(outer.top)), LONG(std::ceil(outer.right)),
              LONG(std::ceil(outer.bottom))};
  bounds = Intersect(bounds, clip);
  PixelLayer layer(dc, bounds);
  if (!layer.ok()) return;
  for (int y = 0; y < layer.height(); ++y) {
    // Inside the inner curve there is no border to draw.
    int openFrom = 0, openTo = 0;
    inner.wholeColumns(bounds.top + y, openFrom, openTo);
    for (int x = 0; x < layer.width(); ++x) {
      int px = bounds.left + x, py = bounds.top + y;
      if (px >= openFrom && px < openTo) {
        x = openTo - bounds.left - 1;
        continue;
      }
      double c = outer.coverage(px, py) - inner.coverage(px, py);
      if (c <= 0) continue;
      // The side whose edge is nearest, measured in its own width: the joins run
      // from the outer corners to the inner ones.
      double cx = px + 0.5, cy = py + 0.5;
      double d[4] = {(cy - outer.top) / std::max(widths[0], 1), (outer.right - cx) / std::max(widths[1], 1),
                     (outer.bottom - cy) / std::max(widths[2], 1), (cx - outer.left) / std::max(widths[3], 1)};
      int side = -1;
      for (int i = 0; i < 4; ++i)
        if (widths[i] > 0 && (side < 0 || d[i] < d[side])) side = i;
      if (side < 0) continue;
      // A dotted or dashed side: dashes and gaps of one length along it, round its corners.
      if (dashes && dashes[side] > 0) {
        // Before the side's start (a side may reach past the middle of its corner) the
        // pattern runs on backwards.
        double phase = std::fmod(AlongSide(outer, widths, side, cx, cy), 2.0 * dashes[side]);
        if (phase < 0) phase += 2.0 * dashes[side];
        if (phase >= dashes[side]) continue;
      }
      BlendPixel(layer.at(x, y), Premultiplied(colors[side], 1), alphas ? alphas[side] : 1, c);
    }
  }
  layer.composite(dc, 1);
}

}  // namespace engine
