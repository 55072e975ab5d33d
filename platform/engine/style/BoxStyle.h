#pragma once
// The computed values layout and painting read, typed: lengths in pixels or
// percentages, colours as COLORREF, keywords as enums. Made per element from the
// cascade (the page's rules, inline and runtime style, built-in defaults) and the
// parent's values for what inherits, by one reader of the cascaded text
// (ComputeBoxStyle, its groups in the BoxStyle_*.cpp files, the value parsers of
// CssValues.h). Whatever reports a computed value asks this style.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/CustomProperties.h"
#include "platform/engine/style/FontSpec.h"

namespace engine {

class Element;
class Cascade;
class PageCounters;
struct PaintEffects;

// Browsers keep layout lengths in 64ths of a pixel and cut a length down to that grid
// when they take it in (a line-height of 22.4 px is 22.390625); lengths that many boxes
// add up must be cut the same way for the sums to come out as theirs.
// Lengths beyond any page (and NaN) stand as they are.
inline double ToLayoutGrid(double px) {
  return px > -1e12 && px < 1e12 ? static_cast<double>(static_cast<long long>(px * 64)) / 64 : px;
}

enum class Display : uint8_t {
  None, Block, Inline, InlineBlock, ListItem, Table, InlineTable, TableRowGroup, TableHeaderGroup,
  TableFooterGroup, TableRow, TableCell, TableCaption, TableColumn, TableColumnGroup,
  Flex, InlineFlex, Grid, InlineGrid,
};
enum class Position : uint8_t { Static, Relative, Absolute, Fixed };
enum class Float : uint8_t { None, Left, Right };
enum class Clear : uint8_t { None, Left, Right, Both };
enum class Overflow : uint8_t { Visible, Hidden, Scroll, Auto };
enum class WhiteSpace : uint8_t { Normal, Pre, NoWrap, PreWrap, PreLine };
// word-break: break-all lets a line break between any two letters of a word.
// word-break; the old break-word is a value of its own, inherited as such, that breaks a word as
// overflow-wrap: anywhere does without being overflow-wrap (word-break: normal on a child undoes it).
enum class WordBreak : uint8_t { Normal, BreakAll, BreakWord };
// overflow-wrap (word-wrap): a word too wide for a line of its own breaks where it must;
// anywhere also lets the narrowest width of the content count those breaks.
enum class OverflowWrap : uint8_t { Normal, BreakWord, Anywhere };
enum class TextAlign : uint8_t { Left, Right, Center, Justify };
enum class TextTransform : uint8_t { None, Uppercase, Lowercase, Capitalize };
// How CENTER and the align attribute of DIV, table parts and cells place the blocks
// inside them (narrower tables, rules, blocks of a given width), as well as their text.
enum class BlockAlign : uint8_t { None, Left, Center, Right };
// BaselineMiddle: the box's middle on the baseline, as a picture's align=middle asks.
enum class VerticalAlign : uint8_t { Baseline, Top, Middle, Bottom, TextTop, TextBottom, Sub, Super, Length, BaselineMiddle };
enum class BorderStyle : uint8_t { None, Hidden, Solid, Dotted, Dashed, Double, Groove, Ridge, Inset, Outset };
enum class ListStyle : uint8_t { Disc, Circle, Square, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman, None };
enum class BoxSizing : uint8_t { ContentBox, BorderBox };
// A width named by the content's own (CSS Sizing 3, section 3.2).
enum class ContentSize : uint8_t { None, MinContent, MaxContent, FitContent };
enum class FlexDirection : uint8_t { Row, RowReverse, Column, ColumnReverse };
enum class FlexWrap : uint8_t { NoWrap, Wrap, WrapReverse };
// justify-content, align-items, align-self and align-content share one set of keywords, and
// so do a grid's justify-items and justify-self.
enum class FlexAlign : uint8_t { Auto, FlexStart, FlexEnd, Center, Stretch, Baseline, SpaceBetween, SpaceAround, SpaceEvenly };

// One track of a grid's column or row list: a length, a share of the free room, or its
// content. minmax(min, max) keeps its least size in min (hasMin) and its greatest as
// the track itself (a length, a share, or auto for its content).
struct GridTrack {
  enum class Kind : uint8_t { Length, Fr, Auto };
  Kind kind = Kind::Auto;
  Length length;
  double fr = 0;
  bool hasMin = false;
  Length min;
  bool operator==(const GridTrack&) const = default;
};

// repeat(auto-fill, ...) or repeat(auto-fit, ...) in a track list: its tracks stand
// before track `at` of the list, repeated as often as the grid's size allows; with
// fit, the repetitions no item lands in collapse to nothing. None when tracks is empty.
struct GridAutoRepeat {
  size_t at = 0;
  std::vector<GridTrack> tracks;
  bool fit = false;
  bool operator==(const GridAutoRepeat&) const = default;
};

// One end of a grid item's place as written: a line number (negative from the end),
// a span, a named area's edge, or auto.
struct GridLine {
  int line = 0;  // 0: none
  int span = 0;  // 0: not a span
  std::u16string name;
  bool isAuto() const { return line == 0 && span == 0 && name.empty(); }
  bool operator==(const GridLine&) const = default;
};

struct BoxStyle;
struct SharedChildStyle;  // BoxStyle.cpp

// What a style keeps of the styles computed with it as the parent, so that the elements
// styled alike below it (most siblings and cousins) share one object instead of a copy
// each. A copy of a style starts without: the copy may be changed. Touched only by the
// thread that computes styles.
class ChildStyleCache {
 public:
  ChildStyleCache();
  ChildStyleCache(const ChildStyleCache&) : ChildStyleCache() {}
  ChildStyleCache& operator=(const ChildStyleCache&) { return *this; }
  ~ChildStyleCache();
  // No part of a style's values.
  bool operator==(const ChildStyleCache&) const { return true; }

  // The elements' styles, the most recently made last.
  std::vector<std::unique_ptr<SharedChildStyle>> elements;
  // The styles of anonymous boxes inside, one per display, while someone holds them.
  std::vector<std::weak_ptr<const BoxStyle>> anonymous;
  // What a table in quirks mode inherits inside (its text starts afresh).
  std::shared_ptr<BoxStyle> afresh;
};

struct BorderSide {
  int width = 0;  // 0 when the style draws nothing
  BorderStyle style = BorderStyle::None;
  uint32_t color = 0;
  bool operator==(const BorderSide&) const = default;
};

struct BoxStyle {
  Display display = Display::Inline;
  Position position = Position::Static;
  Float floating = Float::None;
  Clear clear = Clear::None;
  Overflow overflowX = Overflow::Visible;
  Overflow overflowY = Overflow::Visible;
  bool visible = true;
  BoxSizing boxSizing = BoxSizing::ContentBox;
  // Layout or paint containment (contain: layout, paint, content, strict, or content-visibility:
  // auto): the box lays its content out apart from the page around it, as a formatting root.
  bool containsLayout = false;

  Length width, height, minWidth, maxWidth, minHeight, maxHeight;
  bool minWidthAuto = true, minHeightAuto = true;  // min-width/min-height auto (read as 0 above)
  // width, min-width and max-width named by the content's size; their lengths then stand at
  // auto, 0 and none.
  ContentSize widthContent = ContentSize::None, minWidthContent = ContentSize::None,
              maxWidthContent = ContentSize::None;
  // aspect-ratio as width over height; 0: auto (a box of no ratio of its own).
  double aspectRatio = 0;
  Length margin[4];   // top, right, bottom, left
  // The top and bottom margins are the tag's own defaults of the kind pages in quirks mode
  // lose at the top and bottom of BODY and of table cells (paragraphs, headings, lists).
  bool marginTopQuirk = false, marginBottomQuirk = false;
  Length padding[4];  // never auto
  BorderSide border[4];
  Length offset[4];   // top, right, bottom, left
  bool zIndexAuto = true;
  int zIndex = 0;

  uint32_t color = 0;
  uint32_t backgroundColor = 0;
  bool hasBackground = false;
  std::u16string backgroundImage;  // the url, resolved against nothing yet
  bool repeatX = true, repeatY = true;
  Length backgroundPosition[2] = {Length::Px(0), Length::Px(0)};

  FontSpec font;           // as drawn: font.sizePx is fontSizePx
  double fontSizePx = 16;  // the computed size: what em and the computed style refer to
  // Where the size came from, as browsers keep it to size text in a generic monospace family
  // by their fixed-pitch default (13 px against 16): the absolute-size keyword it is or
  // inherits (1 xx-small ... 4 medium ... 8 xxx-large; 0 for none), and whether an absolute
  // length set it or the size it is relative to.
  uint8_t fontKeyword = 4;
  bool fontSizeAbsolute = false;
  double rootFontPx = 16;  // the root element's size before zoom: what rem refers to
  // Custom properties in force, with their references replaced; null for none.
  std::shared_ptr<const CustomPropertyMap> custom;
  bool underline = false, overline = false, lineThrough = false;
  TextAlign textAlign = TextAlign::Left;
  bool textAlignLastJustify = false;  // text-align-last: justify (inherited)
  BlockAlign blockAlign = BlockAlign::None;  // inherited; any text-align of the element's own ends it
  WhiteSpace whiteSpace = WhiteSpace::Normal;
  WordBreak wordBreak = WordBreak::Normal;
  OverflowWrap overflowWrap = OverflowWrap::Normal;
  // How a word too wide for its line breaks, word-break: break-word taken in.
  OverflowWrap wordWrap() const { return wordBreak == WordBreak::BreakWord ? OverflowWrap::Anywhere : overflowWrap; }
  // text-overflow: ellipsis: a line of a box that clips ends in an ellipsis where it runs
  // past the box (not inherited).
  bool textOverflowEllipsis = false;
  TextTransform textTransform = TextTransform::None;
  // line-height: normal (negative), or pixels; lineHeightExact keeps the fractions, which
  // lines add up as browsers add them
  int lineHeight = -1;
  double lineHeightExact = -1;
  // A unitless line-height, which inherits as the factor and not as its pixels, so
  // that larger text below gets taller lines; negative for none.
  double lineHeightFactor = -1;
  VerticalAlign verticalAlign = VerticalAlign::Baseline;
  int verticalAlignPx = 0;
  int textIndent = 0;
  ListStyle listStyle = ListStyle::Disc;
  bool listInside = false;
  // The picture marking list items in place of their list-style type's marker while it can be
  // shown: the url, resolved against nothing yet; empty for none.
  std::u16string listStyleImage;
  int borderSpacing = 0;
  bool borderCollapse = false;
  bool tableLayoutFixed = false;  // table-layout: fixed (not inherited)
  double zoom = 1.0;  // the product of the zoom of this element and its ancestors

  // Flex containers and their items
  FlexDirection flexDirection = FlexDirection::Row;
  FlexWrap flexWrap = FlexWrap::NoWrap;
  FlexAlign justifyContent = FlexAlign::FlexStart;
  FlexAlign alignItems = FlexAlign::Stretch;
  FlexAlign alignContent = FlexAlign::Stretch;
  FlexAlign alignSelf = FlexAlign::Auto;
  // A grid item's place across its cell's width (auto: the container's justify-items).
  FlexAlign justifyItems = FlexAlign::Stretch;
  FlexAlign justifySelf = FlexAlign::Auto;
  double flexGrow = 0, flexShrink = 1;
  Length flexBasis;  // auto: the width or height
  int order = 0;
  // Grid containers and their items (1-based lines, spans of at least 1)
  std::vector<GridTrack> gridColumns, gridRows;
  GridAutoRepeat gridColumnsRepeat, gridRowsRepeat;
  // grid-auto-columns / grid-auto-rows: the sizes of the tracks beyond the template
  // lists, taken in turn (empty: auto); grid-auto-flow.
  std::vector<GridTrack> gridAutoColumns, gridAutoRows;
  bool gridFlowColumn = false, gridFlowDense = false;
  // The item's place (grid-row/column-start/end, grid-area, or the prefixed line and
  // span where those leave an axis open); auto ends are placed by the grid.
  GridLine gridRowStart, gridRowEnd, gridColumnStart, gridColumnEnd;
  // The container's tracks come from grid-template-* (or none is given); false for a
  // grid of the prefixed lists alone, which places nothing automatically.
  bool standardGrid = false;
  std::vector<std::u16string> gridAreas;  // grid-template-areas, one string per row
  int gridColumnGap = 0, gridRowGap = 0;
  // Multi-column layout: counts and widths of 0 are auto; the gap between columns.
  int columnCount = 0, columnWidth = 0, columnGap = 0;
  bool isMultiColumn() const { return columnCount > 0 || columnWidth > 0; }
  // What only painting and hit testing read (PaintEffects.h): rounded corners, shadows,
  // gradients, opacity, transform, outline; null for none.
  std::shared_ptr<const PaintEffects> effects;
  // The styles computed inside this one, shared by the elements and boxes styled alike.
  mutable ChildStyleCache children;

  // Equal in every value (the custom properties, calc() expressions and paint effects when
  // they are the same objects).
  bool operator==(const BoxStyle&) const = default;

  bool isPositioned() const { return position != Position::Static; }
  bool isOutOfFlow() const { return position == Position::Absolute || position == Position::Fixed; }
  bool isScrollContainer() const { return overflowX != Overflow::Visible || overflowY != Overflow::Visible; }
  bool isInlineLevel() const {
    return display == Display::Inline || display == Display::InlineBlock || display == Display::InlineTable ||
           display == Display::InlineFlex || display == Display::InlineGrid;
  }
  bool isFlexContainer() const { return display == Display::Flex || display == Display::InlineFlex; }
  bool isGridContainer() const { return display == Display::Grid || display == Display::InlineGrid; }
  bool isColumnFlex() const {
    return flexDirection == FlexDirection::Column || flexDirection == FlexDirection::ColumnReverse;
  }
};

// The family text is drawn in where the style names none (font.family "").
inline constexpr char16_t kDefaultFontFamily[] = u"sans-serif";

// The initial values with the page's default font (one object per thread).
std::shared_ptr<const BoxStyle> InitialBoxStyle();
// The element's values given its parent's (null for the root).
std::shared_ptr<const BoxStyle> ComputeBoxStyle(Cascade& cascade, Element* element, const BoxStyle* parent);
// Values of an anonymous box inside a box of the parent style.
std::shared_ptr<const BoxStyle> AnonymousBoxStyle(const BoxStyle& parent, Display display);

// A ::before or ::after of an element: its style, inheriting from the element's, and the
// text its content gives.
struct GeneratedStyle {
  std::shared_ptr<const BoxStyle> style;
  std::u16string text;
};
// The element's ::before (after false) or ::after given the element's own style; none when
// no rule gives it content (or gives none, normal or nothing understood) or it is display: none.
// counters: the page's, which counter() shows (null: every counter shows 0).
std::optional<GeneratedStyle> ComputeGeneratedStyle(Cascade& cascade, Element* element, const BoxStyle& elementStyle,
                                                    bool after, PageCounters* counters);

// The computed style of any element, in the page or not: its ancestors' styles
// computed from the top down as the layout computes them, so that what is reported
// of an element is what is drawn. The initial style for null.
std::shared_ptr<const BoxStyle> ComputeElementStyle(Cascade& cascade, Element* element);

}  // namespace engine
