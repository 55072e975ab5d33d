#pragma once
// The computed values of the properties that change only how a box is painted:
// rounded corners, shadows, gradient background layers, opacity, 2-D transforms and
// the outline. Layout never reads them; the painter asks ComputePaintEffects.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/layout/LayoutStyle.h"

namespace engine {

class Cascade;
class Element;

// A colour with its alpha (0..1), as shadows and gradient stops keep it.
struct AlphaColor {
  uint32_t color = 0;  // COLORREF
  double alpha = 0;
};

struct CornerRadius {
  Length x = Length::Px(0), y = Length::Px(0);
};

struct Shadow {
  double x = 0, y = 0, blur = 0, spread = 0;
  AlphaColor color;
  bool inset = false;
};

struct ColorStop {
  AlphaColor color;
  Length position;  // auto: spread evenly between its neighbours
};

struct Gradient {
  enum class Kind : uint8_t { Linear, Radial };
  enum class Extent : uint8_t { ClosestSide, ClosestCorner, FarthestSide, FarthestCorner, Explicit };
  Kind kind = Kind::Linear;
  bool repeating = false;
  // Linear: the direction in degrees (0 up, 90 right), or towards a side or corner.
  double angle = 180;
  int toX = 0, toY = 0;  // -1, 0 or 1 each: "to left top" is (-1, -1); (0, 0) uses the angle
  // Radial
  bool circle = false;
  Extent extent = Extent::FarthestCorner;
  Length radius[2];  // explicit sizes
  Length center[2] = {Length::Percent(50), Length::Percent(50)};
  std::vector<ColorStop> stops;
};

// One background layer holding a gradient.
struct GradientLayer {
  Gradient gradient;
  enum class Size : uint8_t { Explicit, Cover, Contain };
  Size sizeKind = Size::Explicit;
  Length size[2];  // auto: the painting area's
  Length position[2] = {Length::Px(0), Length::Px(0)};
  bool repeatX = true, repeatY = true;
};

// One function of a transform list, its arguments in pixels or degrees.
struct TransformFunction {
  enum class Kind : uint8_t { Matrix, Translate, Scale, Rotate, Skew };
  Kind kind = Kind::Matrix;
  Length tx, ty;         // Translate (percentages of the border box)
  double v[6] = {1, 0, 0, 1, 0, 0};  // Matrix a..f; Scale sx, sy; Rotate deg; Skew ax, ay
};

struct Outline {
  int width = 0;  // 0: no outline
  BorderStyle style = BorderStyle::None;
  uint32_t color = 0;
  int offset = 0;
};

struct PaintEffects {
  CornerRadius radius[4];  // top left, top right, bottom right, bottom left
  std::vector<Shadow> boxShadows, textShadows;
  bool textShadowSet = false;  // text-shadow inherits: whether this element sets it (even to none)
  std::vector<GradientLayer> gradients;  // top layer first, as written
  double opacity = 1;
  std::vector<TransformFunction> transform;
  Length origin[2] = {Length::Percent(50), Length::Percent(50)};
  Outline outline;

  bool rounded() const;
};

// Reads a transform list ("none" gives an empty one); false for what is no transform.
bool ParseCssTransform(std::u16string_view text, const LengthContext& context, std::vector<TransformFunction>& out);
// Reads one <image> gradient function; false for what is no gradient.
bool ParseCssGradient(std::u16string_view text, const LengthContext& context, Gradient& out);

// The element's paint effects given its computed box style (for em and currentColor);
// null when it has none, which is most elements.
std::shared_ptr<const PaintEffects> ComputePaintEffects(Cascade& cascade, Element* element, const BoxStyle& style);

}  // namespace engine
