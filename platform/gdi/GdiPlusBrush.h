#pragma once
// Brushes: a solid colour, a two-colour hatch on an 8 x 8 cell, and linear gradients.
// Gradient coordinates are world coordinates (they follow the graphics' transform); hatch
// cells are aligned to the device's pixels.
#include <vector>

#include "platform/gdi/GdiPlusMatrix.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace Gdiplus {

class Brush {
 public:
  virtual ~Brush() = default;
  virtual Brush* Clone() const = 0;
  BrushType GetType() const { return m_type; }
  Status GetLastStatus() const;

  // For the drawing layer: a new cairo pattern in world coordinates (the caller destroys it),
  // or null when the brush cannot paint.
  virtual cairo_pattern_t* CreatePattern() const = 0;
  // Whether the pattern is in device pixels rather than world coordinates.
  virtual bool DeviceAligned() const { return false; }
  // Why the brush cannot paint (Ok when it can): drawing with it answers this.
  Status Broken() const { return m_broken; }

 protected:
  explicit Brush(BrushType type) : m_type(type) {}
  Brush(const Brush&) = default;
  Status Keep(Status status) const;
  mutable Status m_last = Ok;
  Status m_broken = Ok;

 private:
  BrushType m_type;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), m_color(color) {}
  Brush* Clone() const override { return new SolidBrush(*this); }
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);
  cairo_pattern_t* CreatePattern() const override;

 private:
  Color m_color;
};

class HatchBrush : public Brush {
 public:
  // Styles beyond the line and percentage ones are not drawn: the brush fails with
  // NotImplemented, and fills with it draw nothing.
  HatchBrush(HatchStyle style, const Color& foreColor, const Color& backColor = Color());
  Brush* Clone() const override { return new HatchBrush(*this); }
  HatchStyle GetHatchStyle() const { return m_style; }
  Status GetForegroundColor(Color* color) const;
  Status GetBackgroundColor(Color* color) const;
  cairo_pattern_t* CreatePattern() const override;
  bool DeviceAligned() const override { return true; }

 private:
  HatchStyle m_style;
  Color m_fore, m_back;
  bool m_known = false;
};

// Colours change along the line from the start point to the end point and are constant across
// it; beyond the ends the gradient repeats (tile) or mirrors (flip). Clamping is not offered
// by linear gradients: WrapModeClamp fails with InvalidParameter.
class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
  // `angle` in degrees clockwise from the x axis. The first colour lies on the rectangle's
  // corner the direction starts from, the second on the opposite one. When scalable, the
  // angle is taken in a square that is then stretched to the rectangle.
  LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                      BOOL isAngleScalable = FALSE);
  LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                      BOOL isAngleScalable = FALSE);

  Brush* Clone() const override { return new LinearGradientBrush(*this); }
  Status SetLinearColors(const Color& color1, const Color& color2);
  Status GetLinearColors(Color* colors) const;  // two
  Status GetRectangle(RectF* rect) const;
  Status GetRectangle(Rect* rect) const;
  Status SetWrapMode(WrapMode mode);
  WrapMode GetWrapMode() const { return m_wrap; }
  // Factors (0 = first colour, 1 = second) at positions from 0 to 1, first 0 and last 1.
  Status SetBlend(const REAL* factors, const REAL* positions, INT count);
  // Several colours at positions from 0 to 1, first 0 and last 1; replaces the blend.
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
  Status SetTransform(const Matrix* matrix);
  Status GetTransform(Matrix* matrix) const;
  Status ResetTransform();
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  cairo_pattern_t* CreatePattern() const override;

 private:
  void FromRectAngle(const RectF& rect, double angle, bool scalable);
  struct Stop {
    double position;
    ARGB color;
  };

  RectF m_rect;
  // The gradient line, in the brush's own space; `m_toWorld` places that space.
  PointF m_start, m_end;
  Matrix m_toWorld;
  Matrix m_transform;
  Color m_colors[2];
  std::vector<Stop> m_preset;       // interpolation colours, when set
  std::vector<double> m_blendFactor, m_blendPosition;
  WrapMode m_wrap = WrapModeTile;
};

}  // namespace Gdiplus
