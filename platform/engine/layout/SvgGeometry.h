#pragma once
// The geometry of inline SVG pictures, shared by their painting and by the rectangles
// script asks of the elements inside them: numbers, lengths, transforms, viewBoxes,
// the paths of the shapes, the states elements inherit, the places of text runs, and
// the bounding boxes of the elements mapped to the page. Everything here reads the
// document and changes nothing; the thread that owns the document only.
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/SvgNumbers.h"
#include "platform/engine/style/SvgStyle.h"

namespace engine {

class Cascade;
class Element;
class LayoutView;
struct BoxStyle;

namespace svg {

// How deep <use> elements may refer through one another; a reference past it, or one
// back into an instance being made, shows nothing.
constexpr int kUseDepth = 16;
// How many elements the <use> elements of one picture may make between them (each
// level of references can multiply the one below); past it, uses show nothing.
constexpr int kInstanceBudget = 10000;

// The viewport's sides in user units, for percentages.
struct Extent {
  double width = 300, height = 150;
};

enum class Axis { X, Y, Diagonal };

// A length in user units: a percentage of the viewport's side on the axis.
double Resolve(const SvgLength& length, const Extent& extent, Axis axis);
// A coordinate or length as an attribute writes it: a number, in px, or a percentage of
// the viewport.
bool Length(std::u16string v, const Extent& extent, Axis axis, double& out);

// Where an element of the picture takes what it sets itself from: its typed svg style
// (SvgStyle.h), read from the page's cascade with the svg element's custom properties
// once per change of the page.
class Properties {
 public:
  Properties(Element* svg, const BoxStyle& style);
  const SvgStyle& of(Element* e) const;

 private:
  Cascade* m_cascade = nullptr;
  std::shared_ptr<const CustomPropertyMap> m_custom;
  mutable SvgStyleCache m_own;  // for a picture outside any page
};

// A geometry property: as a style gives it (the sheets may set it), else as the
// attribute gives it.
bool Length(const Properties& props, Element* e, SvgGeometry name, const Extent& extent, Axis axis, double& out);
double LengthOr(const Properties& props, Element* e, SvgGeometry name, const Extent& extent, Axis axis,
                double fallback);

// The element a local reference ("#id", "url(#id)") names: first within the picture,
// then anywhere in the page (sprite sheets keep their definitions in a hidden svg).
Element* Referenced(Element* svg, std::u16string ref);
// What a <use> element refers to by href (or xlink:href); null without one.
Element* UseTarget(Element* svg, Element* use);

struct Paint {
  // Url: a gradient of the picture (or of the page), by the element that defines it.
  enum class Kind { None, Color, Current, Url } kind = Kind::None;
  uint32_t color = 0;  // COLORREF
  double alpha = 1;
  Element* server = nullptr;  // for Url
};

enum class Anchor { Start, Middle, End };

// What a shape takes from its ancestors.
struct State {
  Paint fill{Paint::Kind::Color, 0, 1};
  Paint stroke;
  double strokeWidth = 1;
  double fillOpacity = 1, strokeOpacity = 1;
  bool evenOdd = false;
  cairo_line_cap_t lineCap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t lineJoin = CAIRO_LINE_JOIN_MITER;
  std::vector<SvgLength> dashArray;  // empty: solid; resolved against the viewport where used
  SvgLength dashOffset;
  bool visible = true;
  uint32_t color = 0;  // currentColor
  double colorAlpha = 1;
  double fontSize = 16;
  int fontWeight = 400;
  bool italic = false;
  std::u16string fontFamily;  // "" for the page's
  Anchor anchor = Anchor::Start;
};

// The state at the svg element itself, from its box style and what it sets.
State RootState(const Properties& props, Element* svg, const BoxStyle& style);
// The state of an element: its ancestors' with what it sets itself.
State StateOf(const Properties& props, Element* svg, Element* e, const State& parent);
// What a fill or stroke paints in the picture: the gradient a reference names, found
// in the picture or the page.
Paint PaintOf(Element* svg, const SvgPaint& paint);

// Multiplies m by what the transform list asks, first transform outermost; false
// for a list it cannot read, which then moves nothing.
bool ParseTransform(const std::u16string& text, cairo_matrix_t& m);
// Whether the matrix maps the plane onto itself with finite numbers: drawing
// through one that does not shows nothing, and cairo would refuse it.
bool Usable(const cairo_matrix_t& m);

// viewBox: four numbers, the last two positive.
bool ViewBox(const std::u16string& v, double (&out)[4]);
// The viewBox's mapping into a viewport of w x h as preserveAspectRatio asks
// (default: uniformly scaled, whole, centred).
cairo_matrix_t ViewBoxMatrix(const double (&vb)[4], double w, double h, const std::u16string& aspect);

// The user space of an svg element's content inside its viewport of w x h (its
// viewBox, else the page's pixels zoomed), and the extent percentages refer to.
cairo_matrix_t RootMatrix(Element* svg, double w, double h, double zoom, Extent& extent);

// A nested viewport (a nested svg, or the symbol a <use> shows): its place and size
// in the parent's user space and its content's mapping. Sizes come from `sizes`
// (the nested svg itself, or the <use>), all of the parent's by default.
struct Viewport {
  double x = 0, y = 0, width = 0, height = 0;
  cairo_matrix_t placed;   // the parent's matrix moved to x, y: the space the viewport clips in
  cairo_matrix_t content;  // the parent's matrix times the viewport's own mapping
  Extent extent;           // for the content's percentages
  bool clips = true;
};
// False when the viewport shows nothing.
bool ViewportOf(const Properties& props, Element* e, Element* sizes, const Extent& outer, const cairo_matrix_t& parent,
                Viewport& out);

bool IsShape(const std::u16string& name);
// A container whose children are drawn in its place: g, or a nested svg.
bool IsContainer(const std::u16string& name);

// Puts a basic shape's or a path's outline as cairo's current path (which it
// replaces), in the current user space; false when the shape has nothing to draw.
// `closed` tells whether it may be filled (a line may not).
bool ShapePath(cairo_t* cr, const Properties& props, Element* e, const std::u16string& name, const Extent& extent,
               bool& closed);

// One piece of a text element's characters in one state: the text's own, or a tspan's.
struct TextRun {
  std::u16string text;
  State state;
  bool hasX = false, hasY = false;  // an absolute position starts a new chunk
  double x = 0, y = 0, dx = 0, dy = 0;
  double width = 0;              // user units, once measured
  double penX = 0, penY = 0;     // the baseline's start, once placed
};

// The font a run is drawn in at `scale` device pixels per user unit.
FontSpec FontOf(const FontSpec& base, const State& s, double scale);
// A text element's characters, blanks collapsed across it and its tspans, each tspan
// in its own state at its own position (x and y place it, dx and dy move it), each
// chunk (begun by an x or y) placed by the text-anchor of its first piece, measured
// at `scale`. Empty for a scale that shows nothing.
std::vector<TextRun> LayOutText(const Properties& props, Element* svg, Element* text, const State& state,
                                TextMeasurer& measurer, const FontSpec& base, double scale);

}  // namespace svg

// The client rectangle of an element drawn inside an inline svg picture: its bounding
// box (fill geometry, no stroke) in its user space mapped through the transforms and
// viewports above it to the page. False for an element that is no part of a drawn
// picture (inside defs or a gradient, not displayed, not a shape, text or container,
// or in a picture without a box).
bool SvgClientRect(LayoutView& view, Element* e, RECT& out);

}  // namespace engine
