#pragma once
// What an element of an inline svg picture sets itself of the properties pictures read
// (from the page's style sheets and its style attribute as the cascade gives them, var()
// replaced from the picture's custom properties, else from its presentation attribute),
// typed: read once per change of the page, so that painting a picture and measuring the
// elements in it read values and never declarations. What the element inherits is
// painting's business (the same element can be drawn by several <use> elements).
// The thread that owns the document only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/style/CustomProperties.h"

namespace engine {

class Cascade;
class Element;

// A coordinate or length of a picture: user units ("px" allowed), or a percentage of the
// viewport's side.
struct SvgLength {
  double value = 0;
  bool percent = false;
};

// Reads a length as pictures write them; false for anything else.
bool ParseSvgLength(std::u16string_view text, SvgLength& out);

// A fill or a stroke as written: none, a colour, currentColor, or url() references. A
// reference paints the gradient it names; where it names none, the next reference is
// tried (one naming a gradient there paints nothing), then the colour after them.
struct SvgPaint {
  enum class Kind : uint8_t { None, Color, Current };
  std::vector<std::u16string> references;  // each from its "url(" on, as written
  Kind kind = Kind::None;                  // without references, or after them
  uint32_t color = 0;                      // COLORREF, for Color
  double alpha = 1;
};

enum class SvgLineCap : uint8_t { Butt, Round, Square };
enum class SvgLineJoin : uint8_t { Miter, Round, Bevel };
enum class SvgAnchor : uint8_t { Start, Middle, End };

// The geometry properties a picture's elements may take from a style as well as from
// their attributes.
enum class SvgGeometry : uint8_t { X, Y, Width, Height, Cx, Cy, R, Rx, Ry, X1, Y1, X2, Y2, Count };

struct SvgStyle {
  bool displayNone = false;
  double opacity = 1;  // the element's group opacity, 0..1
  // Each unset (nullopt) where the element leaves it to what it inherits.
  std::optional<uint32_t> color;  // COLORREF, with colorAlpha
  double colorAlpha = 1;
  std::optional<SvgPaint> fill, stroke;
  std::optional<double> strokeWidth, fillOpacity, strokeOpacity;
  std::optional<bool> evenOdd;
  std::optional<SvgLineCap> lineCap;
  std::optional<SvgLineJoin> lineJoin;
  // stroke-dasharray: the lengths; empty for a solid line ("none", or a list that does
  // not read). At most 1000.
  std::optional<std::vector<SvgLength>> dashArray;
  std::optional<SvgLength> dashOffset;  // 0 for one that does not read
  std::optional<bool> visible;
  std::optional<double> fontSize;  // user units
  // font-weight: a weight, or one step bolder or lighter than the inherited one.
  enum class Weight : uint8_t { Inherit, Absolute, Bolder, Lighter };
  Weight weightKind = Weight::Inherit;
  int weight = 400;
  std::optional<bool> italic;
  std::optional<std::u16string> fontFamily;
  std::optional<SvgAnchor> anchor;
  // A gradient stop's colour (black unless given; currentColor takes the text's) and opacity.
  bool stopCurrentColor = false;
  uint32_t stopColor = 0;
  double stopAlpha = 1, stopOpacity = 1;
  bool overflowClips = true;  // overflow other than visible and auto
  std::array<std::optional<SvgLength>, static_cast<size_t>(SvgGeometry::Count)> geometry;

  const std::optional<SvgLength>& length(SvgGeometry g) const { return geometry[static_cast<size_t>(g)]; }
};

// The element's svg style; without a cascade, from its attributes alone.
SvgStyle ComputeSvgStyle(Cascade* cascade, Element* element, const CustomPropertyMap* custom);

// The svg styles read so far, by element and by the custom properties of the picture
// that reads them; all forgotten when the page or its style changes.
class SvgStyleCache {
 public:
  // cascade: null for a picture outside any page (then nothing is kept past a change).
  const SvgStyle& of(Cascade* cascade, Element* element, const std::shared_ptr<const CustomPropertyMap>& custom);

 private:
  struct Key {
    const Element* element;
    const CustomPropertyMap* custom;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  std::uint64_t m_version = 0, m_generation = 0;
  std::unordered_map<Key, SvgStyle, KeyHash> m_styles;
  // The custom property maps the kept styles were read with, held so that their addresses
  // stay theirs while the styles are kept.
  std::vector<std::shared_ptr<const CustomPropertyMap>> m_customs;
};

}  // namespace engine
