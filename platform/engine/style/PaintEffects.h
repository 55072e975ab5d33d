#pragma once
// The computed values of the properties that change only how a box is painted:
// rounded corners, shadows, gradient background layers, opacity, 2-D transforms, the
// outline and the rules between columns. Layout never reads them; the painter asks ComputePaintEffects.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Types.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/style/ColumnRule.h"

namespace engine {

class StyleResolver;

// A 2-D affine matrix mapping (x, y) to (a x + c y + e, b x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Affine then(const Affine& next) const;  // this, then next
  bool invert(Affine& out) const;
  void apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + e;
    oy = b * x + d * y + f;
  }
};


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

// One background layer holding a gradient, or a picture where there are several layers.
struct GradientLayer {
  Gradient gradient;
  std::u16string url;  // a picture's, as written unquoted; "" for a gradient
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
  double alpha = 1;
  int offset = 0;
};

// The lines one element draws through its text and that of its descendants, in its
// style and colour.
struct TextDecoration {
  enum Line : uint8_t { Underline = 1, Overline = 2, LineThrough = 4 };
  enum class Style : uint8_t { Solid, Double, Dotted, Dashed, Wavy };
  uint8_t lines = 0;
  Style style = Style::Solid;
  uint32_t color = 0;  // COLORREF
  double alpha = 1;
};

// How a picture fills its box (object-fit): stretched to it, fitted whole inside it,
// covering it, at its own size, or at its own size unless that runs over.
enum class ObjectFit : uint8_t { Fill, Contain, Cover, None, ScaleDown };

struct PaintEffects {
  CornerRadius radius[4];  // top left, top right, bottom right, bottom left
  std::vector<Shadow> boxShadows, textShadows;
  bool textShadowSet = false;  // text-shadow inherits: whether this element sets it (even to none)
  std::vector<GradientLayer> gradients;  // top layer first, as written
  double opacity = 1;
  std::vector<TransformFunction> transform;
  // A picture's fit to its content box and where in it the fitted picture stands.
  ObjectFit objectFit = ObjectFit::Fill;
  Length objectPosition[2] = {Length::Percent(50), Length::Percent(50)};
  Length origin[2] = {Length::Percent(50), Length::Percent(50)};
  Outline outline;
  // The rule between the columns of a multi-column box (width 0: none, and for any
  // other box).
  ColumnRule columnRule;
  // The decorations of the element's ancestors with its own last; empty when none is
  // set, and then the text's font draws the plain lines.
  std::vector<TextDecoration> decorations;
  // The alphas (0..1) of the colours the box style holds as red, green and blue only:
  // the text's (inherited with it, and what currentColor stands for), the background
  // colour's and each border side's (top, right, bottom, left).
  double colorAlpha = 1, backgroundAlpha = 1;
  double borderAlpha[4] = {1, 1, 1, 1};

  bool rounded() const;
  // Whether some background layer is a picture (the layers then paint every picture).
  bool hasPictureLayers() const;
};

// Reads a transform list ("none" gives an empty one); false for what is no transform.
bool ParseCssTransform(std::u16string_view text, const LengthContext& context, std::vector<TransformFunction>& out);
// Reads one <image> gradient function; false for what is no gradient.
bool ParseCssGradient(std::u16string_view text, const LengthContext& context, Gradient& out);

// The element's paint effects, read with the rest of its computed style (after the
// font, for em, and the colour, for currentColor); text shadows inherit from the
// parent's. Null when it has none, which is most elements.
std::shared_ptr<const PaintEffects> ComputePaintEffects(const StyleResolver& r, const LengthContext& context,
                                                        const BoxStyle& style, const BoxStyle* parent);
// What an anonymous box inherits of its parent's: the text shadows, decorations and
// the alpha of the text's colour.
std::shared_ptr<const PaintEffects> InheritedPaintEffects(const BoxStyle& parent);

// CSS Transforms 1, section 6: translate to the origin, the functions left to right,
// translate back; page coordinates to page coordinates.
Affine TransformMatrix(const PaintEffects& effects, const RECT& borderBox);

}  // namespace engine
