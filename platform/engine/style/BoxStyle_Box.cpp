// The box of an element's computed style: display, positioning, floats, overflow,
// sizes, margins, paddings, borders, stacking and the background.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/style/BorderStyleKeywords.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

namespace {

BorderStyle ParseBorderStyle(const std::u16string& v) {
  BorderStyle style = BorderStyle::None;
  ParseCssBorderStyle(v, style);
  return style;
}

Overflow ParseOverflow(const std::u16string& v, Overflow fallback) {
  if (v == u"hidden"sv || v == u"clip"sv) return Overflow::Hidden;
  if (v == u"scroll"sv) return Overflow::Scroll;
  if (v == u"auto"sv || v == u"overlay"sv) return Overflow::Auto;
  if (v == u"visible"sv) return Overflow::Visible;
  return fallback;
}

Display ParseDisplay(const std::u16string& v, Display fallback) {
  static const std::pair<std::u16string_view, Display> kKinds[] = {
      {u"none", Display::None}, {u"block", Display::Block}, {u"inline", Display::Inline},
      {u"inline-block", Display::InlineBlock}, {u"list-item", Display::ListItem}, {u"table", Display::Table},
      {u"inline-table", Display::InlineTable}, {u"table-row-group", Display::TableRowGroup},
      {u"table-header-group", Display::TableHeaderGroup}, {u"table-footer-group", Display::TableFooterGroup},
      {u"table-row", Display::TableRow}, {u"table-cell", Display::TableCell},
      {u"table-caption", Display::TableCaption}, {u"table-column", Display::TableColumn},
      {u"table-column-group", Display::TableColumnGroup}, {u"flex", Display::Flex},
      {u"-ms-flexbox", Display::Flex}, {u"-webkit-flex", Display::Flex}, {u"inline-flex", Display::InlineFlex},
      {u"-ms-inline-flexbox", Display::InlineFlex}, {u"grid", Display::Grid}, {u"-ms-grid", Display::Grid},
      {u"inline-grid", Display::InlineGrid}, {u"-ms-inline-grid", Display::InlineGrid},
      {u"flow-root", Display::Block}, {u"run-in", Display::Block}, {u"contents", Display::Inline}};
  for (const auto& [name, kind] : kKinds)
    if (v == name) return kind;
  return fallback;
}

}  // namespace

namespace {

// In quirks mode a field or a text area is as wide and as tall as its width and height say,
// its border and padding included, as pages written for old browsers expect of them.
bool QuirksFieldBox(const Element* e) {
  const Document* doc = e ? e->ownerDocument() : nullptr;
  if (!doc || doc->compatMode() != Document::CompatMode::Quirks) return false;
  if (e->is(u"textarea")) return true;
  if (!e->is(u"input")) return false;
  std::u16string type = e->attribute(u"type");
  for (auto& c : type) c = CharToLower16(c);
  return type != u"image"sv;
}

bool IsHiddenField(const Element* e) {
  if (!e->is(u"input")) return false;
  std::u16string type = e->attribute(u"type");
  for (auto& c : type) c = CharToLower16(c);
  return type == u"hidden"sv;
}

}  // namespace

void ComputeBox(const StyleResolver& r, const BoxStyle& parent, const LengthContext& context, BoxStyle& s) {
  const StyleKeys& k = StyleKeys::Get();
  s.display = ParseDisplay(r.keyword(k.display), r.tagDisplay());
  if (!r.generated() && r.element()->hasAttribute(u"hidden")) s.display = Display::None;
  // A hidden field carries a value for the form and never shows, whatever the page's sheets
  // say: no box, so it starts no line of its own after a field that fills its line.
  if (!r.generated() && IsHiddenField(r.element())) s.display = Display::None;
  const std::u16string positionKeyword = r.keyword(k.position);
  const bool sticky = positionKeyword == u"sticky"sv || positionKeyword == u"-webkit-sticky"sv;
  {
    const std::u16string& v = positionKeyword;
    s.position = v == u"relative"sv ? Position::Relative
                 : v == u"absolute"sv ? Position::Absolute
                 : v == u"fixed"sv ? Position::Fixed
                 : sticky ? Position::Relative
                          : Position::Static;
  }
  {
    std::u16string v = r.keyword(k.floating);
    s.floating = v == u"left"sv ? Float::Left : v == u"right"sv ? Float::Right : Float::None;
    if (s.isOutOfFlow()) s.floating = Float::None;
  }
  {
    std::u16string v = r.keyword(k.clear);
    s.clear = v == u"left"sv ? Clear::Left : v == u"right"sv ? Clear::Right : v == u"both"sv ? Clear::Both : Clear::None;
  }
  {
    Overflow both = ParseOverflow(r.keyword(k.overflow), Overflow::Visible);
    s.overflowX = ParseOverflow(r.keyword(k.overflowX), both);
    s.overflowY = ParseOverflow(r.keyword(k.overflowY), both);
    if (s.overflowX != Overflow::Visible && s.overflowY == Overflow::Visible) s.overflowY = Overflow::Auto;
    if (s.overflowY != Overflow::Visible && s.overflowX == Overflow::Visible) s.overflowX = Overflow::Auto;
  }
  {
    static const StyleKey kContain = PropertyKey(u"contain"), kContentVisibility = PropertyKey(u"content-visibility");
    bool contains = false;
    const std::u16string contain = r.keyword(kContain);
    size_t at = 0;
    while (at < contain.size()) {
      size_t end = contain.find(u' ', at);
      if (end == std::u16string::npos) end = contain.size();
      const std::u16string_view word = std::u16string_view(contain).substr(at, end - at);
      contains = contains || word == u"layout"sv || word == u"paint"sv || word == u"content"sv || word == u"strict"sv;
      at = end + 1;
    }
    // An auto content-visibility contains the box's layout even while it is shown.
    s.containsLayout = contains || r.keyword(kContentVisibility) == u"auto"sv;
  }
  {
    const std::u16string v = r.keyword(k.boxSizing);
    s.boxSizing = v == u"border-box"sv || (v.empty() && !r.generated() && QuirksFieldBox(r.element()))
                      ? BoxSizing::BorderBox
                      : BoxSizing::ContentBox;
  }
  auto lengthOf = [&](const std::u16string& text, Length fallbackLength, bool allowAuto = true) {
    Length l;
    if (!ParseCssLength(text, context, l) || (!allowAuto && l.isAuto())) return fallbackLength;
    return l;
  };
  auto length = [&](const StyleKey& key, Length fallbackLength, bool allowAuto = true) {
    return lengthOf(r.get(key), fallbackLength, allowAuto);
  };
  auto contentSize = [](const std::u16string& text) {
    std::u16string v = Lower(text);
    if (v.rfind(u"-webkit-", 0) == 0) v = v.substr(8);
    if (v == u"min-content"sv) return ContentSize::MinContent;
    if (v == u"max-content"sv) return ContentSize::MaxContent;
    if (v == u"fit-content"sv) return ContentSize::FitContent;
    return ContentSize::None;
  };
  // The sizes are each read once: a size gives a length, an auto minimum and a content keyword.
  const std::u16string width = r.get(k.width), minWidth = r.get(k.minWidth), maxWidth = r.get(k.maxWidth);
  const std::u16string minHeight = r.get(k.minHeight);
  s.width = lengthOf(width, Length());
  s.height = length(k.height, Length());
  s.minWidth = lengthOf(minWidth, Length::Px(0), false);
  s.minHeight = lengthOf(minHeight, Length::Px(0), false);
  // Only flex items read an auto minimum differently from 0.
  s.minWidthAuto = lengthOf(minWidth, Length()).isAuto();
  s.minHeightAuto = lengthOf(minHeight, Length()).isAuto();
  s.maxWidth = lengthOf(maxWidth, Length());
  s.widthContent = contentSize(width);
  s.minWidthContent = contentSize(minWidth);
  s.maxWidthContent = contentSize(maxWidth);
  s.maxHeight = length(k.maxHeight, Length());
  {
    // aspect-ratio: "<width> [/ <height>]", with or before "auto"; both positive.
    static const StyleKey kAspectRatio = PropertyKey(u"aspect-ratio");
    std::u16string v = r.keyword(kAspectRatio);
    if (size_t at = v.find(u"auto"); at != std::u16string::npos) v.erase(at, 4);
    auto number = [](std::u16string_view t, double& n) {
      while (!t.empty() && CharIsWideSpace(t.front())) t.remove_prefix(1);
      while (!t.empty() && CharIsWideSpace(t.back())) t.remove_suffix(1);
      std::u16string_view unit;
      return ParseCssNumber(t, n, unit) && unit.empty() && n > 0;
    };
    const size_t slash = v.find(u'/');
    double w = 0, h = 1;
    if (number(std::u16string_view(v).substr(0, slash), w) &&
        (slash == std::u16string::npos || number(std::u16string_view(v).substr(slash + 1), h)))
      s.aspectRatio = std::clamp(w / h, 1e-6, 1e6);
  }
  if (s.width.kind == Length::Kind::Px && s.width.value < 0) s.width = Length();
  if (s.height.kind == Length::Kind::Px && s.height.value < 0) s.height = Length();
  if (s.minWidth.kind == Length::Kind::Px && s.minWidth.value < 0) s.minWidth = Length::Px(0);
  if (s.minHeight.kind == Length::Kind::Px && s.minHeight.value < 0) s.minHeight = Length::Px(0);
  // Most elements set none of the sides: those are read as a whole, all at their initial values.
  static const StyleKeyGroup kSides{&k.margin[0], &k.margin[1], &k.margin[2], &k.margin[3],
                                    &k.padding[0], &k.padding[1], &k.padding[2], &k.padding[3],
                                    &k.offset[0], &k.offset[1], &k.offset[2], &k.offset[3],
                                    &k.borderStyle[0], &k.borderStyle[1], &k.borderStyle[2], &k.borderStyle[3],
                                    &k.borderColor[0], &k.borderColor[1], &k.borderColor[2], &k.borderColor[3],
                                    &k.borderWidth[0], &k.borderWidth[1], &k.borderWidth[2], &k.borderWidth[3]};
  const bool sidesSet = r.maySetAny(kSides);
  for (int i = 0; i < 4 && !sidesSet; ++i) {
    s.margin[i] = s.padding[i] = Length::Px(0);
    s.offset[i] = Length();
    s.border[i] = BorderSide{0, BorderStyle::None, s.color};
  }
  s.marginTopQuirk = s.marginBottomQuirk = false;
  if (sidesSet) {
    static const std::u16string_view kQuirky[] = {u"p",  u"blockquote", u"h1",   u"h2",  u"h3",      u"h4",
                                                  u"h5", u"h6",         u"ul",   u"ol",  u"menu",    u"dir",
                                                  u"dl", u"pre",        u"listing", u"xmp", u"plaintext"};
    if (std::find(std::begin(kQuirky), std::end(kQuirky), r.tag()) != std::end(kQuirky)) {
      s.marginTopQuirk = r.fromTagDefaults(k.margin[0]);
      s.marginBottomQuirk = r.fromTagDefaults(k.margin[2]);
    }
  }
  for (int i = 0; i < 4 && sidesSet; ++i) {
    s.margin[i] = length(k.margin[i], Length::Px(0));
    s.padding[i] = length(k.padding[i], Length::Px(0), false);
    if (s.padding[i].kind != Length::Kind::Calc && s.padding[i].value < 0) s.padding[i] = Length::Px(0);
    s.offset[i] = length(k.offset[i], Length());
    BorderSide& b = s.border[i];
    b.style = ParseBorderStyle(r.keyword(k.borderStyle[i]));
    b.color = s.color;
    uint32_t c = 0;
    const std::u16string color = r.get(k.borderColor[i]);
    if (Lower(color) == u"inherit"sv) {
      // The parent's colour, unless it is the parent's currentColor, which stands for this
      // element's own colour (a table's border colour handed down to its cells).
      const uint32_t given = parent.border[i].color;
      if (given != parent.color) b.color = given;
    } else if (ParseCssColorOr(color, s.color, c)) {
      b.color = c;
    }
    std::u16string w = r.keyword(k.borderWidth[i]);
    int px = 3 * s.zoom;  // medium
    Length l;
    if (w == u"thin"sv) px = 1;
    else if (w == u"thick"sv) px = static_cast<int>(5 * s.zoom);
    else if (ParseCssLength(w, context, l, false) && l.kind == Length::Kind::Px) {
      // A border zoomed below one pixel keeps one: a drawn line must not vanish at small zoom.
      const double exact = l.resolveExact(0);
      px = exact > 0 && exact < 1 ? 1 : std::clamp(l.resolve(0), 0, 10000);
    }
    b.width = (b.style == BorderStyle::None || b.style == BorderStyle::Hidden) ? 0 : px;
  }
  // A sticky box holds its children and stacks as a relative one, but its offsets only
  // keep it in view once the page scrolls past it; the page is laid out unscrolled, where
  // the box stands where the flow puts it (a browser moves it only when its top lies
  // nearer the view's top than its own top offset, which a page rarely asks).
  if (sticky)
    for (Length& o : s.offset) o = Length();
  {
    std::u16string v = r.keyword(k.zIndex);
    double n = 0;
    std::u16string_view unit;
    if (ParseCssNumber(v, n, unit) && unit.empty()) {
      s.zIndexAuto = false;
      s.zIndex = static_cast<int>(std::clamp(n, -1e9, 1e9));
    }
  }
}

void ComputeBackground(const StyleResolver& r, const LengthContext& context, BoxStyle& s) {
  const StyleKeys& k = StyleKeys::Get();
  uint32_t c = 0;
  if (ParseCssColorOr(r.get(k.backgroundColor), s.color, c)) {
    s.backgroundColor = c;
    s.hasBackground = true;
  }
  std::u16string url;
  if (ParseCssUrl(r.get(k.backgroundImage), url)) s.backgroundImage = std::move(url);
  std::u16string rep = r.keyword(k.backgroundRepeat);
  if (rep == u"no-repeat"sv) s.repeatX = s.repeatY = false;
  else if (rep == u"repeat-x"sv) s.repeatY = false;
  else if (rep == u"repeat-y"sv) s.repeatX = false;
  std::u16string pos = r.keyword(k.backgroundPosition);
  if (!pos.empty()) {
    size_t space = CssParser::FindTopLevel(pos, 0, pos.size(), u" ");
    if (space >= pos.size()) space = std::u16string::npos;
    std::u16string a = pos.substr(0, space), b = space == std::u16string::npos ? u"center" : CssParser::NormaliseText(pos.substr(space));
    auto axis = [&](std::u16string v, bool horizontal) {
      if (v == u"left"sv || v == u"top"sv) return Length::Percent(0);
      if (v == u"center"sv) return Length::Percent(50);
      if (v == u"right"sv || v == u"bottom"sv) return Length::Percent(100);
      Length l;
      return ParseCssLength(v, context, l) && !l.isAuto() ? l : Length::Px(0);
    };
    if (a == u"top"sv || a == u"bottom"sv) std::swap(a, b);
    s.backgroundPosition[0] = axis(a, true);
    s.backgroundPosition[1] = axis(b, false);
  }
}

}  // namespace engine
