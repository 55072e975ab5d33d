// The inherited text values of an element's computed style, and its vertical alignment.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/PresentationalHints.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

// Most values here follow one pattern: the parent's value is copied into s first, then replaced if
// the element's own value is one the code knows, so an unknown or unparsable value leaves the
// inherited one standing. The parent's style must therefore be complete before this runs.
// ComputeFont must also have run for this element, since it fills the context whose fontPx sizes
// the lengths and line height below. ComputeVerticalAlign in turn reads the line height stored
// here.
void ComputeText(const StyleResolver& r, const BoxStyle& parent, const LengthContext& context, BoxStyle& s) {
  const StyleKeys& k = StyleKeys::Get();
  s.color = parent.color;
  {
    uint32_t c = 0;
    // currentColor in color itself is the inherited colour.
    if (!IsCurrentColor(r.get(k.color)) && ParseCssColor(r.get(k.color), c)) s.color = c;
  }
  s.underline = parent.underline, s.overline = parent.overline, s.lineThrough = parent.lineThrough;
  {
    std::u16string v = r.keyword(k.textDecoration);
    if (v == u"none"sv) {
      // a decoration of an ancestor still runs through; "none" only declines to add one
    } else if (!v.empty()) {
      // Searched for rather than compared, since one value may name several lines: "underline
      // overline" sets both flags. Flags are only ever raised here, on top of those taken from the
      // parent.
      if (v.find(u"underline") != std::u16string::npos) s.underline = true;
      if (v.find(u"overline") != std::u16string::npos) s.overline = true;
      if (v.find(u"line-through") != std::u16string::npos) s.lineThrough = true;
    }
  }
  s.textAlign = parent.textAlign;
  {
    static const StyleKey kLast = PropertyKey(u"text-align-last");
    std::u16string last = r.keyword(kLast);
    // Any value of its own other than "justify" switches the flag off; only an absent value
    // inherits it.
    s.textAlignLastJustify = last.empty() ? parent.textAlignLastJustify : last == u"justify"sv;
  }
  {
    std::u16string v = r.keyword(k.textAlign);
    if (v == u"left"sv || v == u"start"sv || v == u"-webkit-left"sv) s.textAlign = TextAlign::Left;
    else if (v == u"right"sv || v == u"end"sv || v == u"-webkit-right"sv) s.textAlign = TextAlign::Right;
    else if (v == u"center"sv || v == u"-webkit-center"sv) s.textAlign = TextAlign::Center;
    else if (v == u"justify"sv) s.textAlign = TextAlign::Justify;
    // The tag centres only while no text-align value applies to the element; it then overrides the
    // alignment inherited from the parent.
    if (r.tag() == u"center"sv && v.empty()) s.textAlign = TextAlign::Center;
    // The legacy alignments place blocks as well: CENTER, the -webkit- keywords, and
    // the align attribute of DIV, captions, table parts and cells (not of paragraphs
    // and headings, whose align is only text-align).
    s.blockAlign = v.empty() ? parent.blockAlign : BlockAlign::None;
    const std::u16string& t = r.tag();
    bool legacyTag = t == u"div"sv || t == u"caption"sv || t == u"td"sv || t == u"th"sv || t == u"tr"sv || t == u"thead"sv ||
                     t == u"tbody"sv || t == u"tfoot"sv;
    // With a value of its own the element starts from None, so a plain text-align: center from a
    // sheet moves text but not blocks. The last case recognises the align attribute by comparing
    // the value in force with the attribute's hint: a TD with align=right whose value is still
    // "right" gets Right, but if a rule made it "center" the two differ and None stays. A matching
    // value that is neither "center" nor "right" counts as Left.
    if ((r.tag() == u"center"sv && v.empty()) || v == u"-webkit-center"sv) s.blockAlign = BlockAlign::Center;
    else if (v == u"-webkit-right"sv) s.blockAlign = BlockAlign::Right;
    else if (v == u"-webkit-left"sv) s.blockAlign = BlockAlign::Left;
    else if (legacyTag && !v.empty() && v == Lower(PresentationalHint(r.element(), k.textAlign.str())))
      s.blockAlign = v == u"center"sv ? BlockAlign::Center : v == u"right"sv ? BlockAlign::Right : BlockAlign::Left;
  }
  s.whiteSpace = parent.whiteSpace;
  {
    std::u16string v = r.keyword(k.whiteSpace);
    if (v == u"normal"sv) s.whiteSpace = WhiteSpace::Normal;
    else if (v == u"pre"sv) s.whiteSpace = WhiteSpace::Pre;
    else if (v == u"nowrap"sv) s.whiteSpace = WhiteSpace::NoWrap;
    else if (v == u"pre-wrap"sv) s.whiteSpace = WhiteSpace::PreWrap;
    else if (v == u"pre-line"sv) s.whiteSpace = WhiteSpace::PreLine;
  }
  s.wordBreak = parent.wordBreak;
  s.overflowWrap = parent.overflowWrap;
  {
    // Function statics, so the names are turned into keys once, on the first call, and not for
    // every element.
    static const StyleKey kWordBreak = PropertyKey(u"word-break"), kOverflowWrap = PropertyKey(u"overflow-wrap"),
                          kWordWrap = PropertyKey(u"word-wrap");
    std::u16string v = r.keyword(kWordBreak);
    if (v == u"normal"sv || v == u"keep-all"sv) s.wordBreak = WordBreak::Normal;
    else if (v == u"break-all"sv) s.wordBreak = WordBreak::BreakAll;
    else if (v == u"break-word"sv) s.wordBreak = WordBreak::BreakWord;
    v = r.keyword(kOverflowWrap);
    // The word-wrap name is a fallback: it is read only when overflow-wrap has no value, so
    // overflow-wrap wins when both are set.
    if (v.empty()) v = r.keyword(kWordWrap);
    if (v == u"normal"sv) s.overflowWrap = OverflowWrap::Normal;
    else if (v == u"break-word"sv) s.overflowWrap = OverflowWrap::BreakWord;
    else if (v == u"anywhere"sv) s.overflowWrap = OverflowWrap::Anywhere;
  }
  {
    static const StyleKey kTextOverflow = PropertyKey(u"text-overflow");
    // Not inherited: nothing is copied from the parent, so a child of an ellipsis box gets false
    // unless it sets the value itself.
    s.textOverflowEllipsis = r.keyword(kTextOverflow) == u"ellipsis"sv;
  }
  s.textTransform = parent.textTransform;
  {
    std::u16string v = r.keyword(k.textTransform);
    if (v == u"none"sv) s.textTransform = TextTransform::None;
    else if (v == u"uppercase"sv) s.textTransform = TextTransform::Uppercase;
    else if (v == u"lowercase"sv) s.textTransform = TextTransform::Lowercase;
    else if (v == u"capitalize"sv) s.textTransform = TextTransform::Capitalize;
  }
  s.lineHeight = parent.lineHeight;
  s.lineHeightExact = parent.lineHeightExact;
  // The three fields move together. A factor of 0 or more means the height is recomputed for each
  // element's font, a factor of -1 with a height of 0 or more means a fixed length, and -1 in all
  // three means "normal".
  s.lineHeightFactor = parent.lineHeightFactor;
  // A factor's product is cut down to the layout grid; a length (px, em, a percentage) is
  // taken to its nearest point, as browsers take them (125 % of 12.545 px is 15.6875, 1.25
  // of it 15.671875), so that long runs of lines end where theirs do.
  auto setLineHeight = [&s](double px, bool nearest = false) {
    // The cap keeps the rounded height well inside the range of int.
    px = std::min(px, 1e6);
    // The added 1/128 is half a step of the 1/64 px grid, which turns cutting down into rounding:
    // 15.68125 becomes 15.6890625 and is cut to 15.6875, where without it the result would be
    // 15.671875.
    s.lineHeightExact = nearest ? ToLayoutGrid(px + 1.0 / 128) : ToLayoutGrid(px);
    s.lineHeight = static_cast<int>(std::lround(s.lineHeightExact));
  };
  // An inherited factor applies to this element's font, not the parent's: 1.5 gives 24 px in a 16
  // px parent and 30 px in a 20 px child. An inherited length skips this and keeps the parent's
  // pixels.
  if (s.lineHeightFactor >= 0) setLineHeight(s.lineHeightFactor * context.fontPx);
  {
    std::u16string v = r.keyword(k.lineHeight);
    double n = 0;
    std::u16string_view unit;
    Length l;
    if (v == u"normal"sv) {
      s.lineHeight = -1;
      s.lineHeightExact = -1;
      s.lineHeightFactor = -1;
    } else if (ParseCssNumber(v, n, unit) && unit.empty() && n >= 0) {
      s.lineHeightFactor = std::min(n, 1e4);
      setLineHeight(s.lineHeightFactor * context.fontPx);
    } else if (ParseCssLength(v, context, l) && !l.isAuto()) {
      // Percentages refer to the element's own font size, so 150% at 20 px is 30 px. Clearing the
      // factor makes children inherit those 30 px whatever their font size. A negative result
      // changes nothing, the inherited factor included.
      double px = l.resolveExact(context.fontPx);
      if (px >= 0) {
        setLineHeight(px, true);
        s.lineHeightFactor = -1;
      }
    }
  }
  s.visible = parent.visible;
  {
    std::u16string v = r.keyword(k.visibility);
    if (v == u"hidden"sv || v == u"collapse"sv) s.visible = false;
    else if (v == u"visible"sv) s.visible = true;
  }
  // An inherited length, computed in the element's own font ("normal" is none).
  s.font.letterSpacing = parent.font.letterSpacing;
  {
    std::u16string v = r.keyword(k.letterSpacing);
    Length l;
    if (v == u"normal"sv) s.font.letterSpacing = 0;
    else if (ParseCssLength(r.get(k.letterSpacing), context, l, false) && !l.isAuto() && !l.needsBase())
      s.font.letterSpacing = std::clamp(l.resolveExact(context.fontPx), -1e4, 1e4);
  }
  s.textIndent = parent.textIndent;
  {
    Length l;
    // A length that needs a base, such as a percentage, is passed over and the inherited indent
    // stays, which is why 0 can be handed to resolve.
    if (ParseCssLength(r.get(k.textIndent), context, l) && !l.isAuto() && !l.needsBase()) s.textIndent = l.resolve(0);
  }
  s.listStyle = parent.listStyle;
  {
    std::u16string v = r.keyword(k.listStyleType);
    static const std::pair<std::u16string_view, ListStyle> kTypes[] = {
        {u"disc", ListStyle::Disc}, {u"circle", ListStyle::Circle}, {u"square", ListStyle::Square},
        {u"decimal", ListStyle::Decimal}, {u"lower-alpha", ListStyle::LowerAlpha},
        {u"lower-latin", ListStyle::LowerAlpha}, {u"upper-alpha", ListStyle::UpperAlpha},
        {u"upper-latin", ListStyle::UpperAlpha}, {u"lower-roman", ListStyle::LowerRoman},
        {u"upper-roman", ListStyle::UpperRoman}, {u"none", ListStyle::None}};
    for (const auto& [name, type] : kTypes)
      if (v == name) s.listStyle = type;
    std::u16string typeAttr;
    // The attribute counts only when no list-style-type value applies. It is fetched inside the
    // condition, after the cheaper tests, so typeAttr is filled for these three tags alone.
    if (v.empty() && (r.tag() == u"ol"sv || r.tag() == u"li"sv || r.tag() == u"ul"sv) &&
        !(typeAttr = r.element()->attribute(u"type")).empty()) {
      // The single letters are compared as written, because their case selects the style: "a" is
      // LowerAlpha and "A" is UpperAlpha. The words further down match in any case.
      if (typeAttr == u"1"sv) s.listStyle = ListStyle::Decimal;
      else if (typeAttr == u"a"sv) s.listStyle = ListStyle::LowerAlpha;
      else if (typeAttr == u"A"sv) s.listStyle = ListStyle::UpperAlpha;
      else if (typeAttr == u"i"sv) s.listStyle = ListStyle::LowerRoman;
      else if (typeAttr == u"I"sv) s.listStyle = ListStyle::UpperRoman;
      else if (Lower(typeAttr) == u"circle"sv) s.listStyle = ListStyle::Circle;
      else if (Lower(typeAttr) == u"square"sv) s.listStyle = ListStyle::Square;
      else if (Lower(typeAttr) == u"disc"sv) s.listStyle = ListStyle::Disc;
    }
    std::u16string pos = r.keyword(k.listStylePosition);
    s.listInside = pos.empty() ? parent.listInside : pos == u"inside"sv;
  }
  s.listStyleImage = parent.listStyleImage;
  {
    // Lowered only for the "none" test, so that the address in a url keeps its letter case.
    const std::u16string v = r.get(k.listStyleImage);
    std::u16string url;
    if (ParseCssUrl(v, url)) s.listStyleImage = std::move(url);
    else if (Lower(v) == u"none"sv) s.listStyleImage.clear();
  }
  s.borderSpacing = parent.borderSpacing;
  {
    Length l;
    std::u16string v = r.get(k.borderSpacing);
    size_t space = CssParser::FindTopLevel(v, 0, v.size(), u" ");
    // Only the first of two values is used: "4px 8px" gives 4. Results are held between 0 and
    // 1000, so a negative spacing becomes 0.
    if (ParseCssLength(v.substr(0, space), context, l, false) && l.kind == Length::Kind::Px)
      s.borderSpacing = std::clamp(l.resolve(0), 0, 1000);
  }
  {
    std::u16string v = r.keyword(k.borderCollapse);
    s.borderCollapse = v.empty() ? parent.borderCollapse : v == u"collapse"sv;
  }
  {
    static const StyleKey kTableLayout = PropertyKey(u"table-layout");
    // Not inherited; an element without the value gets false even inside a fixed table.
    s.tableLayoutFixed = r.keyword(kTableLayout) == u"fixed"sv;
  }
}

// Tries a keyword, then a length, then the defaults of table markup, each step running only if the
// earlier ones found nothing. It must run after s.display, the font size and the line height are
// set, as it reads all three. When no step applies, s.verticalAlign is left as the caller passed
// it.
void ComputeVerticalAlign(const StyleResolver& r, const BoxStyle& parent, const LengthContext& context, BoxStyle& s) {
  const StyleKeys& k = StyleKeys::Get();
  {
    std::u16string v = r.keyword(k.verticalAlign);
    static const std::pair<std::u16string_view, VerticalAlign> kAligns[] = {
        {u"baseline", VerticalAlign::Baseline}, {u"top", VerticalAlign::Top}, {u"middle", VerticalAlign::Middle},
        {u"bottom", VerticalAlign::Bottom}, {u"text-top", VerticalAlign::TextTop},
        {u"text-bottom", VerticalAlign::TextBottom}, {u"sub", VerticalAlign::Sub}, {u"super", VerticalAlign::Super}};
    bool found = false;
    for (const auto& [name, align] : kAligns)
      if (v == name) s.verticalAlign = align, found = true;
    // A picture's align attribute: "middle" puts its middle on the baseline and "bottom" its
    // bottom, as browsers place them (the value shown stays the attribute's word).
    if (found && r.tag() == u"img"sv && v == PresentationalHint(r.element(), k.verticalAlign.str())) {
      // Reached only while the value in force equals the attribute's hint, so a rule that sets
      // another alignment wins over the attribute. Attribute words other than these two keep the
      // keyword found above.
      const std::u16string a = Lower(CssParser::NormaliseText(r.element()->attribute(u"align")));
      if (a == u"middle"sv) s.verticalAlign = VerticalAlign::BaselineMiddle;
      else if (a == u"bottom"sv) s.verticalAlign = VerticalAlign::Baseline;
    }
    Length l;
    if (!found && ParseCssLength(v, context, l) && !l.isAuto()) {
      s.verticalAlign = VerticalAlign::Length;
      // The base for percentages is the line height: 50% of a 24 px line is 12 px. A "normal" line
      // height is stored as -1 and cannot serve, so the rounded font size stands in.
      s.verticalAlignPx = l.resolve(s.lineHeight >= 0 ? s.lineHeight : static_cast<int>(std::lround(s.font.sizePx)));
      found = true;
    }
    // Cells of a table's markup (TD, TH) take the alignment of their row or row group when they
    // set none, as browsers' own sheets give them; other elements shown as cells keep the
    // baseline, as every element does.
    if (!found && s.display == Display::TableCell && (r.tag() == u"td"sv || r.tag() == u"th"sv)) {
      s.verticalAlign = parent.display == Display::TableRow || parent.display == Display::TableRowGroup ||
                                parent.display == Display::TableHeaderGroup || parent.display == Display::TableFooterGroup
                            ? parent.verticalAlign
                            : VerticalAlign::Middle;
      // A baseline taken from a row is kept; one taken straight from a row group, with no row
      // between, becomes Middle.
      if (s.verticalAlign == VerticalAlign::Baseline && parent.display != Display::TableRow) s.verticalAlign = VerticalAlign::Middle;
    }
    // Rows hand their parent's alignment on, so that a THEAD set to "bottom" reaches its cells
    // through a TR that sets nothing.
    if (!found && s.display == Display::TableRow && r.tag() == u"tr"sv) s.verticalAlign = parent.verticalAlign;
  }
}

}  // namespace engine
