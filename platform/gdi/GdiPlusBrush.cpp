/*
 * Turns brush settings into cairo patterns for the drawing code. Constructors and setters leave
 * cairo alone; CreatePattern builds a new pattern from the current values, so a later change does
 * not reach a pattern already handed out. Two statuses run side by side: m_last holds the latest
 * failure until it is read, while m_broken is set during construction and stays. A linear gradient
 * keeps its line in a space of its own, which m_toWorld and then m_transform carry to world
 * coordinates when the pattern is built.
 */
#include "platform/gdi/GdiPlusBrush.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gdi/GdiPlusCairo.h"

namespace Gdiplus {

// Records failures only: a success passes through and leaves an earlier, unread failure in place.
Status Brush::Keep(Status status) const {
  if (status != Ok) m_last = status;
  return status;
}

// Reading clears the status, so a second call answers Ok unless something failed in between.
// m_broken is untouched, so a brush that failed in its constructor still says so through Broken().
Status Brush::GetLastStatus() const {
  Status last = m_last;
  m_last = Ok;
  return last;
}

// ---- solid ----

Status SolidBrush::GetColor(Color* color) const {
  if (!color) return Keep(InvalidParameter);
  *color = m_color;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

// The colour goes in with straight alpha, scaled from 0..255 to 0..1; cairo does the
// premultiplying here, unlike for the hatch cell below.
cairo_pattern_t* SolidBrush::CreatePattern() const {
  const Color& c = m_color;
  return cairo_pattern_create_rgba(c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

// ---- hatch ----

namespace {

// An 8 x 8 ordered-dither matrix: a percentage style sets the cells whose rank is below its
// share of the 64.
constexpr BYTE kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

// In the order of the enum from HatchStyle05Percent to HatchStyle90Percent, because HatchCell
// indexes it by the distance from the first.
constexpr int kPercent[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};

// True where the cell takes the foreground colour. x and y must lie in 0..7, and the style must be
// one the constructor accepted, or the default case would index outside kPercent.
bool HatchCell(HatchStyle style, int x, int y) {
  switch (style) {
    case HatchStyleHorizontal: return y == 0;
    case HatchStyleVertical: return x == 0;
    case HatchStyleForwardDiagonal: return x == y;
    case HatchStyleBackwardDiagonal: return x == 7 - y;
    case HatchStyleCross: return x == 0 || y == 0;
    case HatchStyleDiagonalCross: return x == y || x == 7 - y;
    // 5 percent gives 5 * 64 / 100 = 3, so ranks 0, 1 and 2 are set; 50 percent gives 32, half the
    // cell. As the threshold rises, a denser style keeps the cells of a lighter one and adds more.
    default: return kBayer[y][x] < kPercent[style - HatchStyle05Percent] * 64 / 100;
  }
}

// Packs the colour as CAIRO_FORMAT_ARGB32 stores it, with the channels already multiplied by
// alpha. Adding 127 rounds to the nearest: 101 at alpha 128 gives 13055 / 255 = 51, where plain
// division would give 50.
std::uint32_t Premultiplied(const Color& c) {
  const unsigned a = c.GetA();
  auto scale = [a](unsigned v) { return (v * a + 127) / 255; };
  return (a << 24) | (scale(c.GetR()) << 16) | (scale(c.GetG()) << 8) | scale(c.GetB());
}

}  // namespace

HatchBrush::HatchBrush(HatchStyle style, const Color& foreColor, const Color& backColor)
    : Brush(BrushTypeHatchFill), m_style(style), m_fore(foreColor), m_back(backColor) {
  m_known = style >= HatchStyleHorizontal && style <= HatchStyle90Percent;
  // A style inside the enum but outside the drawn range gives NotImplemented, a number outside the
  // enum InvalidParameter.
  if (!m_known) m_last = m_broken = style >= 0 && style < HatchStyleTotal ? NotImplemented : InvalidParameter;
}

Status HatchBrush::GetForegroundColor(Color* color) const {
  if (!color) return Keep(InvalidParameter);
  *color = m_fore;
  return Ok;
}

Status HatchBrush::GetBackgroundColor(Color* color) const {
  if (!color) return Keep(InvalidParameter);
  *color = m_back;
  return Ok;
}

cairo_pattern_t* HatchBrush::CreatePattern() const {
  if (!m_known) return nullptr;
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  // cairo reports a failed allocation through the status of a surface object, not through null, so
  // that object is still released.
  if (cairo_surface_status(cell) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(cell);
    return nullptr;
  }
  cairo_surface_flush(cell);
  unsigned char* data = cairo_image_surface_get_data(cell);
  const int stride = cairo_image_surface_get_stride(cell);
  const std::uint32_t fore = Premultiplied(m_fore), back = Premultiplied(m_back);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = HatchCell(m_style, x, y) ? fore : back;
  // Flushing before touching the bytes and marking them dirty afterwards is cairo's contract for
  // direct pixel access; without this call it may go on using a cached copy.
  cairo_surface_mark_dirty(cell);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell);
  // The pattern holds its own reference to the cell, so this drops only ours.
  cairo_surface_destroy(cell);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  // Nearest sampling keeps the cell's pixels hard-edged; a smoothing filter could blend the two
  // colours.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  return pattern;
}

// ---- linear gradients ----

LinearGradientBrush::LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1,
                                         const Color& color2)
    : Brush(BrushTypeLinearGradient), m_start(point1), m_end(point2), m_colors{color1, color2} {
  if (point1.Equals(point2)) m_last = m_broken = OutOfMemory;  // the platform's answer for a degenerate line
  // The rectangle serves GetRectangle; painting uses the two points. From (10, 20) to (50, 20), w
  // is 40 and h is 0, which gives (10, 0, 40, 40) with the line through its middle.
  const REAL w = std::fabs(point2.X - point1.X), h = std::fabs(point2.Y - point1.Y);
  const REAL left = std::min(point1.X, point2.X), top = std::min(point1.Y, point2.Y);
  // A line along one axis still gets a square rectangle around it.
  if (h == 0)
    m_rect = RectF(left, top - w / 2, w, w);
  else if (w == 0)
    m_rect = RectF(left - h / 2, top, h, h);
  else
    m_rect = RectF(left, top, w, h);
}

LinearGradientBrush::LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1,
                                         const Color& color2)
    : LinearGradientBrush(ToPointF(point1), ToPointF(point2), color1, color2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_rect(rect), m_colors{color1, color2} {
  static constexpr double kAngles[] = {0, 90, 45, 135};
  // A bad mode is reported through m_last but leaves m_broken alone: the brush falls back to
  // horizontal.
  if (mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal) {
    m_last = InvalidParameter;
    mode = LinearGradientModeHorizontal;
  }
  // The diagonal modes are scalable, so on a 200 x 100 rectangle at the origin the 45 degree line
  // of the unit square ends up running from (0, 0) to (200, 100), corner to corner.
  FromRectAngle(rect, kAngles[mode], mode >= LinearGradientModeForwardDiagonal);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2,
                                         LinearGradientMode mode)
    : LinearGradientBrush(ToRectF(rect), color1, color2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : Brush(BrushTypeLinearGradient), m_rect(rect), m_colors{color1, color2} {
  FromRectAngle(rect, angle, isAngleScalable != FALSE);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                                         BOOL isAngleScalable)
    : LinearGradientBrush(ToRectF(rect), color1, color2, angle, isAngleScalable) {}

// Finds the gradient line for an angle by projecting the corners of the box on the direction and
// keeping the lowest and highest result. Meant to run once, from a constructor, because it appends
// to m_toWorld and expects to start from the identity.
void LinearGradientBrush::FromRectAngle(const RectF& rect, double angle, bool scalable) {
  if (rect.Width == 0 || rect.Height == 0 || !std::isfinite(angle)) {
    m_last = m_broken = OutOfMemory;
    m_end = PointF(1, 0);
    return;
  }
  // Scalable: the angle is taken in the unit square, which `m_toWorld` stretches to the rectangle.
  const RectF box = scalable ? RectF(0, 0, 1, 1) : rect;
  if (scalable) {
    // Scale before translate: (1, 1) goes to (Width, Height) and then to the far corner. The other
    // way round, the offset would be stretched too.
    m_toWorld.Scale(rect.Width, rect.Height, MatrixOrderAppend);
    m_toWorld.Translate(rect.X, rect.Y, MatrixOrderAppend);
  }
  const double radians = angle * std::numbers::pi / 180;
  const double dx = std::cos(radians), dy = std::sin(radians);
  const double corners[4][2] = {{box.X, box.Y}, {box.GetRight(), box.Y}, {box.X, box.GetBottom()}, {box.GetRight(), box.GetBottom()}};
  double low = INFINITY, high = -INFINITY;
  for (const auto& c : corners) {
    low = std::min(low, c[0] * dx + c[1] * dy);
    high = std::max(high, c[0] * dx + c[1] * dy);
  }
  // The gradient line runs through the centre, from the first corner's band to the last's.
  const double cx = box.X + box.Width / 2.0, cy = box.Y + box.Height / 2.0, mid = cx * dx + cy * dy;
  // low - mid and high - mid are signed distances from the centre along the direction. For a 200 x
  // 100 box at the origin and 90 degrees, low is 0, high 100 and mid 50, so the line runs from
  // (100, 0) to (100, 100).
  m_start = PointF(static_cast<REAL>(cx + dx * (low - mid)), static_cast<REAL>(cy + dy * (low - mid)));
  m_end = PointF(static_cast<REAL>(cx + dx * (high - mid)), static_cast<REAL>(cy + dy * (high - mid)));
}

// These colours also feed a blend, but CreatePattern passes them over while interpolation colours
// are set.
Status LinearGradientBrush::SetLinearColors(const Color& color1, const Color& color2) {
  m_colors[0] = color1;
  m_colors[1] = color2;
  return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  if (!colors) return Keep(InvalidParameter);
  colors[0] = m_colors[0];
  colors[1] = m_colors[1];
  return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const {
  if (!rect) return Keep(InvalidParameter);
  *rect = m_rect;
  return Ok;
}

// Position and size are rounded separately, halves away from zero: 2.5 becomes 3 and -2.5 becomes
// -3.
Status LinearGradientBrush::GetRectangle(Rect* rect) const {
  if (!rect) return Keep(InvalidParameter);
  *rect = Rect(static_cast<INT>(std::lround(m_rect.X)), static_cast<INT>(std::lround(m_rect.Y)),
               static_cast<INT>(std::lround(m_rect.Width)), static_cast<INT>(std::lround(m_rect.Height)));
  return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  // A refused mode leaves the old one in force.
  if (mode < WrapModeTile || mode >= WrapModeClamp) return Keep(InvalidParameter);
  m_wrap = mode;
  return Ok;
}

namespace {

// Positions must start at exactly 0, end at exactly 1 and not step back. Equal neighbours pass,
// which allows a hard colour edge.
bool PositionsValid(const REAL* positions, INT count) {
  if (!positions || count < 2 || positions[0] != 0 || positions[count - 1] != 1) return false;
  // The test is a negated >= so that a NaN, for which the comparison is false, is refused too.
  for (INT i = 1; i < count; ++i)
    if (!(positions[i] >= positions[i - 1])) return false;
  return true;
}

}  // namespace

// Arguments are checked before anything is stored, so a refused call keeps the previous blend. The
// preset has to go, because CreatePattern looks at it first and would ignore the new factors.
Status LinearGradientBrush::SetBlend(const REAL* factors, const REAL* positions, INT count) {
  if (!factors || !PositionsValid(positions, count)) return Keep(InvalidParameter);
  m_blendFactor.assign(factors, factors + count);
  m_blendPosition.assign(positions, positions + count);
  m_preset.clear();
  return Ok;
}

// The counterpart of SetBlend: filling the preset empties the blend, so at most one of them is in
// force.
Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
  if (!colors || !PositionsValid(positions, count)) return Keep(InvalidParameter);
  m_preset.clear();
  for (INT i = 0; i < count; ++i) m_preset.push_back(Stop{positions[i], colors[i].GetValue()});
  m_blendFactor.clear();
  m_blendPosition.clear();
  return Ok;
}

Status LinearGradientBrush::SetTransform(const Matrix* matrix) {
  if (!matrix) return Keep(InvalidParameter);
  m_transform.SetValues(matrix->Values());
  return Ok;
}

Status LinearGradientBrush::GetTransform(Matrix* matrix) const {
  if (!matrix) return Keep(InvalidParameter);
  matrix->SetValues(m_transform.Values());
  return Ok;
}

Status LinearGradientBrush::ResetTransform() { return m_transform.Reset(); }
Status LinearGradientBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  return m_transform.Translate(dx, dy, order);
}
Status LinearGradientBrush::RotateTransform(REAL angle, MatrixOrder order) { return m_transform.Rotate(angle, order); }
Status LinearGradientBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
  return m_transform.Scale(sx, sy, order);
}

namespace {

// Mixes straight ARGB values channel by channel, alpha included: 0 and 255 at t = 0.25 give 63.75,
// rounded to 64. The clamp matters because SetBlend does not check the range of its factors.
ARGB Mix(ARGB a, ARGB b, double t) {
  auto channel = [&](int shift) {
    const double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
    return static_cast<ARGB>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
  };
  return channel(24) | channel(16) | channel(8) | channel(0);
}

void AddStop(cairo_pattern_t* pattern, double offset, ARGB c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                    (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

}  // namespace

// Takes the stops from the interpolation colours, else from the blend, else from the two plain
// colours, and then lays them along the line.
cairo_pattern_t* LinearGradientBrush::CreatePattern() const {
  if (m_start.Equals(m_end)) return nullptr;
  std::vector<Stop> stops;
  if (!m_preset.empty()) {
    stops = m_preset;
  } else if (!m_blendFactor.empty()) {
    for (size_t i = 0; i < m_blendFactor.size(); ++i)
      stops.push_back(Stop{m_blendPosition[i], Mix(m_colors[0].GetValue(), m_colors[1].GetValue(), m_blendFactor[i])});
  } else {
    stops = {Stop{0, m_colors[0].GetValue()}, Stop{1, m_colors[1].GetValue()}};
  }
  cairo_pattern_t* pattern = cairo_pattern_create_linear(m_start.X, m_start.Y, m_end.X, m_end.Y);
  // Colours mix as straight (not premultiplied) values; cairo mixes premultiplied ones, so a
  // change of alpha is laid down in small steps.
  constexpr int kSteps = 16;
  for (size_t i = 0; i < stops.size(); ++i) {
    // With equal alpha the two ways of mixing agree, so extra stops are needed only where alpha
    // changes.
    if (i > 0 && (stops[i - 1].color >> 24) != (stops[i].color >> 24))
      for (int s = 1; s < kSteps; ++s) {
        // Fifteen stops at sixteenths of the gap. Halfway from opaque red to fully clear blue the
        // straight mix gives 128 for alpha, red and blue; cairo alone would show pure red at half
        // alpha there.
        const double t = static_cast<double>(s) / kSteps;
        AddStop(pattern, stops[i - 1].position + (stops[i].position - stops[i - 1].position) * t,
                Mix(stops[i - 1].color, stops[i].color, t));
      }
    AddStop(pattern, stops[i].position, stops[i].color);
  }
  cairo_pattern_set_extend(pattern, m_wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT);
  // Brush space to world: the stretch of a scalable angle, then the brush's own transform.
  Matrix toWorld;
  toWorld.SetValues(m_toWorld.Values());
  toWorld.Multiply(&m_transform, MatrixOrderAppend);
  cairo_matrix_t m = GpCairoMatrix(toWorld);
  // cairo wants the matrix from user space to pattern space, the reverse of toWorld. A transform
  // that flattens the plane, such as a scale by 0, has no inverse, so the brush cannot paint and
  // the pattern is released here.
  if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
    cairo_pattern_destroy(pattern);
    return nullptr;
  }
  cairo_pattern_set_matrix(pattern, &m);
  return pattern;
}

}  // namespace Gdiplus
