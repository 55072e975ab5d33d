/*
 * Turns the text of drawing properties into a PaintEffects record, and later turns its transform
 * list into a matrix for a given box. ComputePaintEffects leads: it settles the colour alphas
 * first, because currentColor in shadows, decorations and outlines needs them, then leaves early
 * for elements that set none of the other properties, and otherwise runs one parser per property.
 * The parsers share the splitting helpers, which keep parenthesised arguments whole. Percentages
 * stay unresolved in the record, since the box is known only when TransformMatrix or a painter
 * uses them. A null record means there is nothing to draw.
 */
#include "platform/engine/style/PaintEffects.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/BorderStyleKeywords.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

namespace {

// Pieces of a value split at a separator (',' or blanks) outside parentheses.
std::vector<std::u16string> Split(std::u16string_view text, bool atComma) {
  std::vector<std::u16string> out;
  std::u16string current;
  int depth = 0;
  // Splitting at commas keeps empty pieces, so "a,,b" gives three and a parser can refuse the
  // middle one. Splitting at blanks drops them, so a run of blanks counts as one separator.
  auto flush = [&] {
    if (!current.empty() || atComma) out.push_back(current);
    current.clear();
  };
  for (char16_t c : text) {
    if (c == u'(') ++depth;
    // A stray closing parenthesis does not take the depth below zero, which would stop all later
    // splitting.
    if (c == u')' && depth > 0) --depth;
    bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
    if (depth == 0 && (atComma ? c == u',' : blank)) {
      flush();
      continue;
    }
    // Blanks before a piece are dropped, while those inside it stay for a later split into words.
    if (atComma && blank && current.empty()) continue;
    current.push_back(c);
  }
  // A trailing comma leaves an empty last piece: "a," gives two. Empty text gives none.
  if (!current.empty() || (atComma && !out.empty())) flush();
  if (atComma)
    for (auto& piece : out)
      while (!piece.empty() && (piece.back() == u' ' || piece.back() == u'\t')) piece.pop_back();
  return out;
}
std::vector<std::u16string> Words(std::u16string_view text) { return Split(text, false); }
std::vector<std::u16string> Commas(std::u16string_view text) { return Split(text, true); }

// The name and the arguments of "name(args)"; false for no function.
bool Function(std::u16string_view text, std::u16string& name, std::u16string& args) {
  size_t open = text.find(u'(');
  // back() is reached only once a parenthesis has been found, so the text is not empty there.
  // "rotate(45deg)" gives the name rotate and the argument 45deg; the name is lowered, the
  // arguments keep their case.
  if (open == std::u16string_view::npos || open == 0 || text.back() != u')') return false;
  name = Lower(std::u16string(text.substr(0, open)));
  args = std::u16string(text.substr(open + 1, text.size() - open - 2));
  return true;
}

// CSS Values 3, section 6.1: angles in deg, grad, rad and turn; a bare 0 is an angle too.
bool Angle(std::u16string_view text, double& deg) {
  std::u16string_view unit;
  if (!ParseCssNumber(text, deg, unit) || !std::isfinite(deg)) return false;
  // Keeps the number small before it is converted. 360000 degrees are a thousand whole turns, so
  // an angle in deg keeps its direction.
  deg = std::fmod(deg, 360000.0);
  std::u16string u = Lower(std::u16string(unit));
  if (u == u"deg"sv) return true;
  if (u == u"rad"sv) return deg = deg * 180.0 / M_PI, true;
  if (u == u"grad"sv) return deg *= 0.9, true;
  // 0.25turn becomes 90, as 100grad does above: callers get degrees whatever the unit.
  if (u == u"turn"sv) return deg *= 360.0, true;
  // Without a unit only 0 passes; an unknown unit fails here too.
  return u.empty() && deg == 0;
}

// Pixels, bounded to what a page can show so that geometry stays finite.
bool PxLength(std::u16string_view text, const LengthContext& context, double& px) {
  Length l;
  // Percentages and calc() lengths of another kind are refused, as there is no box here to resolve
  // them against. px is written only on success, so a caller's default survives a bad value.
  if (!ParseCssLength(text, context, l, false) || l.kind != Length::Kind::Px || !std::isfinite(l.value)) return false;
  px = std::clamp(l.value, -1e5, 1e5);
  return true;
}

bool IsColorWord(std::u16string_view word) {
  uint32_t c;
  double a;
  return ParseCssColorAlpha(word, c, a) || Lower(std::u16string(word)) == u"currentcolor"sv;
}

AlphaColor ColorOf(std::u16string_view word, const AlphaColor& currentColor) {
  AlphaColor out = currentColor;
  if (Lower(std::u16string(word)) == u"currentcolor"sv) return out;
  // Starts from opaque rather than from the text's alpha copied above; only currentColor itself
  // carries that alpha on.
  out.alpha = 1;
  ParseCssColorAlpha(word, out.color, out.alpha);
  return out;
}

// CSS Backgrounds 3, section 7.1 (box-shadow) and CSS Text Decoration 3, section 4
// (text-shadow): a comma list of [inset] <offset-x> <offset-y> [<blur> [<spread>]] [<color>],
// the colour defaulting to currentColor. A negative blur makes the whole value invalid.
bool ParseShadows(std::u16string_view text, const LengthContext& context, const AlphaColor& currentColor, bool allowInset,
                  std::vector<Shadow>& out) {
  out.clear();
  // "none" succeeds with an empty list, which callers can tell from a value that failed.
  if (Lower(CssParser::NormaliseText(text)) == u"none"sv) return true;
  for (const auto& item : Commas(text)) {
    Shadow s;
    s.color = currentColor;
    double lengths[4];
    int count = 0;
    bool colored = false;
    for (const auto& w : Words(item)) {
      // inset is taken once, and only where the caller allows it; otherwise the word falls through
      // to the length and colour tests and the value fails.
      if (allowInset && Lower(w) == u"inset"sv && !s.inset) {
        s.inset = true;
      } else if (count < 4 && PxLength(w, context, lengths[count])) {
        ++count;
      } else if (!colored && IsColorWord(w)) {
        s.color = ColorOf(w, currentColor);
        colored = true;
      } else {
        return false;
      }
    }
    // Two offsets are the least a shadow needs, and text shadows take no spread. "2px 3px 4px red"
    // gives x 2, y 3 and blur 4, with the spread left at its default.
    if (count < 2 || (!allowInset && count > 3)) return false;
    s.x = lengths[0], s.y = lengths[1];
    if (count > 2) s.blur = lengths[2];
    if (count > 3) s.spread = lengths[3];
    // Only the blur is checked: a negative spread is valid and shrinks the shadow.
    if (s.blur < 0) return false;
    out.push_back(s);
    if (out.size() > 32) break;  // a page's list beyond any use
  }
  return !out.empty();
}

// CSS Backgrounds 3, section 5.1: one to four horizontal radii, optionally '/' and one
// to four vertical ones, distributed as the margin shorthand does.
bool ParseRadiusShorthand(std::u16string_view text, const LengthContext& context, CornerRadius (&out)[4]) {
  std::u16string v(text);
  size_t slash = v.find(u'/');
  // Fills four values from one to four words in the order top-left, top-right, bottom-right,
  // bottom-left.
  auto side = [&](std::u16string_view part, Length (&four)[4]) {
    auto words = Words(part);
    if (words.empty() || words.size() > 4) return false;
    Length l[4];
    // Percentages pass and are kept for the painter to resolve; auto and negative radii make the
    // whole value fail.
    for (size_t i = 0; i < words.size(); ++i)
      if (!ParseCssLength(words[i], context, l[i]) || l[i].isAuto() || l[i].value < 0) return false;
    // The order matters, since the fourth value copies the second, which may itself have just been
    // filled from the first. "1px 2px" gives 1, 2, 1, 2.
    if (words.size() < 2) l[1] = l[0];
    if (words.size() < 3) l[2] = l[0];
    if (words.size() < 4) l[3] = l[1];
    for (int i = 0; i < 4; ++i) four[i] = l[i];
    return true;
  };
  Length h[4], vert[4];
  // Without a slash, substr(0, npos) is the whole text.
  if (!side(std::u16string_view(v).substr(0, slash), h)) return false;
  if (slash != std::u16string::npos) {
    if (!side(std::u16string_view(v).substr(slash + 1), vert)) return false;
  } else {
    // Without a slash each corner gets equal radii. With "10px 20px / 5px" the top-right corner is
    // 20px wide and 5px high.
    for (int i = 0; i < 4; ++i) vert[i] = h[i];
  }
  // Written only after both halves have parsed, so a bad value leaves the radii as they were.
  for (int i = 0; i < 4; ++i) out[i] = {h[i], vert[i]};
  return true;
}

bool ParseCornerRadius(std::u16string_view text, const LengthContext& context, CornerRadius& out) {
  auto words = Words(text);
  if (words.empty() || words.size() > 2) return false;
  Length l[2];
  for (size_t i = 0; i < words.size(); ++i)
    if (!ParseCssLength(words[i], context, l[i]) || l[i].isAuto() || l[i].value < 0) return false;
  // A single value serves both directions; of two, the first is the horizontal radius.
  out = {l[0], words.size() == 2 ? l[1] : l[0]};
  return true;
}

// CSS Backgrounds 3, section 3.6: a position of one or two values, keywords or lengths,
// the missing one centred; the keyword pairs may come in either order.
bool ParsePosition(const std::vector<std::u16string>& words, const LengthContext& context, Length (&out)[2]) {
  if (words.empty() || words.size() > 2) return false;
  // axis tells which way a keyword points: 0 horizontal, 1 vertical, -1 for center, which fits
  // either place.
  auto keyword = [](const std::u16string& w, Length& l, int& axis) {
    std::u16string k = Lower(w);
    if (k == u"left"sv) return l = Length::Percent(0), axis = 0, true;
    if (k == u"right"sv) return l = Length::Percent(100), axis = 0, true;
    if (k == u"top"sv) return l = Length::Percent(0), axis = 1, true;
    if (k == u"bottom"sv) return l = Length::Percent(100), axis = 1, true;
    if (k == u"center"sv) return l = Length::Percent(50), axis = -1, true;
    return false;
  };
  Length l[2] = {Length::Percent(50), Length::Percent(50)};
  int axes[2] = {-1, -1};
  for (size_t i = 0; i < words.size(); ++i) {
    if (!keyword(words[i], l[i], axes[i])) {
      if (!ParseCssLength(words[i], context, l[i]) || l[i].isAuto()) return false;
      // A length belongs to the axis of its place, first horizontal and second vertical. That is
      // why "top 10px" fails below: both words claim the vertical axis.
      axes[i] = static_cast<int>(i);
    }
  }
  if (words.size() == 1) {
    // A lone top or bottom is a vertical position, so the horizontal one is centred; any other
    // single value is horizontal.
    if (axes[0] == 1) out[0] = Length::Percent(50), out[1] = l[0];
    else out[0] = l[0], out[1] = Length::Percent(50);
    return true;
  }
  // The words are in vertical-first order, as in "top center" or "center left", and are swapped so
  // that out[0] is horizontal. "10px top" needs no swap.
  if (axes[0] == 1 || axes[1] == 0) {
    if (axes[0] == 0 || axes[1] == 1) return false;  // "left left", "top top"
    out[0] = l[1], out[1] = l[0];
  } else {
    out[0] = l[0], out[1] = l[1];
  }
  return true;
}

// Appends to out from item first on, so the caller passes an empty list. The colour must lead each
// item, and fewer than two stops in all is a failure.
bool ParseStops(const std::vector<std::u16string>& items, size_t first, const LengthContext& context,
                const AlphaColor& currentColor, std::vector<ColorStop>& out) {
  // CSS Images 3, section 3.4: <color> [<length-percentage>]{0,2}; two positions make two stops.
  for (size_t i = first; i < items.size(); ++i) {
    auto words = Words(items[i]);
    if (words.empty() || words.size() > 3 || !IsColorWord(words[0])) return false;
    ColorStop stop{ColorOf(words[0], currentColor), Length()};
    if (words.size() == 1) {
      out.push_back(stop);
      continue;
    }
    // "red 10% 30%" adds red twice, at 10% and at 30%, which makes a solid band between them.
    for (size_t k = 1; k < words.size(); ++k) {
      if (!ParseCssLength(words[k], context, stop.position) || stop.position.isAuto()) return false;
      out.push_back(stop);
    }
  }
  return out.size() >= 2;
}

}  // namespace

// A corner is round only if neither of its radii is zero: 10px by 0 stays square.
bool PaintEffects::rounded() const {
  for (const auto& r : radius)
    // A calc() radius is known only against the box; it may round the corner.
    if ((r.x.value > 0 || r.x.kind == Length::Kind::Calc) && (r.y.value > 0 || r.y.kind == Length::Kind::Calc)) return true;
  return false;
}

// Picture layers share the list with gradients and are told apart by their address, which is empty
// for a gradient.
bool PaintEffects::hasPictureLayers() const {
  for (const auto& l : gradients)
    if (!l.url.empty()) return true;
  return false;
}

namespace {

// The address of "url(...)", unquoted; false for anything else.
bool Url(std::u16string_view text, std::u16string& out) {
  std::u16string name, args;
  if (!Function(text, name, args) || name != u"url"sv) return false;
  out = CssParser::NormaliseText(args);
  // Removes one pair of matching quotes. The size test keeps a lone quote from counting as both
  // the opening and the closing one.
  if (out.size() >= 2 && (out[0] == u'"' || out[0] == u'\'') && out.back() == out[0]) out = out.substr(1, out.size() - 2);
  return !out.empty();
}

}  // namespace

bool ParseCssGradient(std::u16string_view text, const LengthContext& context, Gradient& out) {
  std::u16string name, args;
  if (!Function(CssParser::NormaliseText(text), name, args)) return false;
  // Resets the caller's gradient, so that the stops are gathered into an empty list and the
  // defaults hold for what the text omits.
  out = Gradient();
  // 10 is the length of "repeating-"; the rest of the name then goes through the same branches as
  // the plain gradients.
  if (name.rfind(u"repeating-", 0) == 0) out.repeating = true, name = name.substr(10);
  auto items = Commas(args);
  if (items.empty()) return false;
  // Stays 0 when the first item is already a colour stop, and becomes 1 when that item gives the
  // direction, shape or position. An item that is neither reaches ParseStops, which refuses it.
  size_t firstStop = 0;
  auto head = Words(items[0]);
  if (name == u"linear-gradient"sv) {
    // CSS Images 3, section 3.1.1: [<angle> | to <side-or-corner>], default "to bottom".
    double deg = 0;
    if (head.size() == 1 && Angle(head[0], deg)) {
      out.angle = deg;
      firstStop = 1;
    } else if (!head.empty() && Lower(head[0]) == u"to"sv) {
      if (head.size() < 2 || head.size() > 3) return false;
      for (size_t i = 1; i < head.size(); ++i) {
        std::u16string k = Lower(head[i]);
        // A direction already set on an axis blocks a second one, so "to left right" and "to top
        // top" fail.
        if (k == u"left"sv && !out.toX) out.toX = -1;
        else if (k == u"right"sv && !out.toX) out.toX = 1;
        else if (k == u"top"sv && !out.toY) out.toY = -1;
        else if (k == u"bottom"sv && !out.toY) out.toY = 1;
        else return false;
      }
      // A side is an angle; only corners depend on the box's proportions.
      if (!out.toX || !out.toY) {
        // Angles run clockwise from "to top": right is 90, bottom 180, left 270. With toX and toY
        // back at 0, what remains set in them marks a corner.
        out.angle = out.toY < 0 ? 0 : out.toX > 0 ? 90 : out.toY > 0 ? 180 : 270;
        out.toX = out.toY = 0;
      }
      firstStop = 1;
    }
  } else if (name == u"radial-gradient"sv) {
    // CSS Images 3, section 3.2.1: [<shape> || <size>] [at <position>].
    out.kind = Gradient::Kind::Radial;
    // isHead records that the first item describes the shape rather than a stop. shapeSet
    // separates a written ellipse from the default, which a single length below may still turn
    // into a circle.
    bool isHead = false, shapeSet = false;
    std::vector<std::u16string> sizes;
    // A colour as the first word ends the loop at once, so in "red 20%" the 20% is not taken for a
    // size. A colour after a shape word fails, as in "circle red", where the comma is missing.
    // Other unknown words are gathered as sizes and checked afterwards.
    for (size_t i = 0; i < head.size(); ++i) {
      std::u16string k = Lower(head[i]);
      if (k == u"at"sv) {
        // Everything after "at" is the position, so nothing else can follow it in this item.
        std::vector<std::u16string> pos(head.begin() + static_cast<long>(i) + 1, head.end());
        if (!ParsePosition(pos, context, out.center)) return false;
        isHead = true;
        break;
      }
      if (k == u"circle"sv || k == u"ellipse"sv) {
        out.circle = k == u"circle"sv;
        shapeSet = isHead = true;
      } else if (k == u"closest-side"sv) out.extent = Gradient::Extent::ClosestSide, isHead = true;
      else if (k == u"closest-corner"sv) out.extent = Gradient::Extent::ClosestCorner, isHead = true;
      else if (k == u"farthest-side"sv) out.extent = Gradient::Extent::FarthestSide, isHead = true;
      else if (k == u"farthest-corner"sv) out.extent = Gradient::Extent::FarthestCorner, isHead = true;
      else if (!IsColorWord(head[i])) sizes.push_back(head[i]), isHead = true;
      else if (isHead) return false;
      else break;
    }
    if (!sizes.empty()) {
      if (sizes.size() > 2) return false;
      for (size_t i = 0; i < sizes.size(); ++i)
        if (!ParseCssLength(sizes[i], context, out.radius[i]) || out.radius[i].isAuto() || out.radius[i].value < 0)
          return false;
      // One length is a circle's radius; an ellipse takes two.
      if (sizes.size() == 1) {
        // A single length cannot size a written ellipse, and a percentage has no single side to
        // refer to for a circle.
        if ((shapeSet && !out.circle) || out.radius[0].kind == Length::Kind::Percent) return false;
        out.circle = true;
        out.radius[1] = out.radius[0];
      } else if (out.circle) {
        return false;
      }
      // Lengths take precedence over an extent keyword in the same item.
      out.extent = Gradient::Extent::Explicit;
    }
    if (isHead) firstStop = 1;
  } else {
    return false;
  }
  return ParseStops(items, firstStop, context, AlphaColor{0, 1}, out.stops);
}

bool ParseCssTransform(std::u16string_view text, const LengthContext& context, std::vector<TransformFunction>& out) {
  out.clear();
  std::u16string v = CssParser::NormaliseText(text);
  if (Lower(v) == u"none"sv) return true;
  // CSS Transforms 1, section 13: the 2-D transform functions.
  for (const auto& word : Words(v)) {
    std::u16string name, inner;
    if (!Function(word, name, inner)) return false;
    auto args = Commas(inner);
    // Catches arguments separated by blanks, as in "translate(10px 20px)", which would otherwise
    // arrive as one odd argument. A calc() stays whole, since Words does not split inside
    // parentheses.
    if (args.size() == 1 && name != u"matrix"sv) {
      auto blankSeparated = Words(inner);
      if (blankSeparated.size() > 1) return false;
    }
    TransformFunction f;
    // Plain numbers only: a unit makes the function fail. The clamp keeps later matrix products
    // finite.
    auto number = [](const std::u16string& s, double& out) {
      std::u16string_view unit;
      if (!ParseCssNumber(s, out, unit) || !unit.empty() || !std::isfinite(out)) return false;
      out = std::clamp(out, -1e5, 1e5);
      return true;
    };
    auto length = [&](const std::u16string& s, Length& out) {
      return ParseCssLength(s, context, out) && !out.isAuto();
    };
    if (name == u"matrix"sv) {
      if (args.size() != 6) return false;
      for (int i = 0; i < 6; ++i)
        if (!number(args[static_cast<size_t>(i)], f.v[i])) return false;
      // The last two entries are offsets in pixels and follow the page's zoom; the first four are
      // ratios and do not. At zoom 2, matrix(1,0,0,1,10,20) moves by 20 and 40.
      f.v[4] *= context.zoom, f.v[5] *= context.zoom;
    } else if (name == u"translate"sv || name == u"translatex"sv || name == u"translatey"sv) {
      f.kind = TransformFunction::Kind::Translate;
      // The part not given is zero, so translate(10px) moves only sideways.
      f.tx = f.ty = Length::Px(0);
      if (args.empty() || args.size() > (name == u"translate"sv ? 2u : 1u)) return false;
      if (name == u"translatey"sv) {
        if (!length(args[0], f.ty)) return false;
      } else {
        if (!length(args[0], f.tx)) return false;
        if (args.size() == 2 && !length(args[1], f.ty)) return false;
      }
    } else if (name == u"scale"sv || name == u"scalex"sv || name == u"scaley"sv) {
      f.kind = TransformFunction::Kind::Scale;
      f.v[0] = f.v[1] = 1;
      if (args.empty() || args.size() > (name == u"scale"sv ? 2u : 1u)) return false;
      double a = 1, b = 1;
      if (!number(args[0], a) || (args.size() == 2 && !number(args[1], b))) return false;
      // scale(2) enlarges both ways, while scalex(2) leaves the vertical factor at the 1 set
      // above.
      if (name == u"scale"sv) f.v[0] = a, f.v[1] = args.size() == 2 ? b : a;
      else if (name == u"scalex"sv) f.v[0] = a;
      else f.v[1] = a;
    } else if (name == u"rotate"sv) {
      f.kind = TransformFunction::Kind::Rotate;
      if (args.size() != 1 || !Angle(args[0], f.v[0])) return false;
    } else if (name == u"skew"sv || name == u"skewx"sv || name == u"skewy"sv) {
      f.kind = TransformFunction::Kind::Skew;
      f.v[0] = f.v[1] = 0;
      if (args.empty() || args.size() > (name == u"skew"sv ? 2u : 1u)) return false;
      double a = 0, b = 0;
      if (!Angle(args[0], a) || (args.size() == 2 && !Angle(args[1], b))) return false;
      // Index 0 is the horizontal skew and index 1 the vertical one; skew(10deg) leaves the second
      // at 0.
      if (name == u"skewy"sv) f.v[1] = a;
      else f.v[0] = a, f.v[1] = b;
    } else {
      return false;
    }
    out.push_back(f);
  }
  return true;
}

// Makes the record for a box that has only its parent's style to go by. Just the parts that reach
// descendants are copied; opacity, radii, transforms and the like stay at their defaults, as they
// would otherwise be applied a second time. Null when the parent has nothing to pass on.
std::shared_ptr<const PaintEffects> InheritedPaintEffects(const BoxStyle& parent) {
  const PaintEffects* p = parent.effects.get();
  if (!p || (p->textShadows.empty() && p->decorations.empty() && p->colorAlpha >= 1)) return nullptr;
  auto e = std::make_shared<PaintEffects>();
  e->textShadows = p->textShadows;
  e->decorations = p->decorations;
  e->colorAlpha = p->colorAlpha;
  return e;
}

namespace {

// CSS Color 4, section 4: the alphas of the colours the box style keeps opaque. The
// text's alpha inherits with its colour; currentColor (and a border colour left
// unset) stands for the text's colour with its alpha. A colour the box style did not
// take ("transparent", an alpha of 0) leaves nothing to draw. True when some alpha
// below 1 is to be drawn.
bool ReadColorAlphas(const StyleResolver& r, const BoxStyle& style, const BoxStyle* parent, PaintEffects& e) {
  const StyleKeys& k = StyleKeys::Get();
  e.colorAlpha = parent && parent->effects ? parent->effects->colorAlpha : 1;
  uint32_t c = 0;
  double alpha = 1;
  // With currentColor, or text that is no colour, the alpha from the parent stays, as color is an
  // inherited property.
  if (std::u16string text = r.get(k.color); !IsCurrentColor(text) && ParseCssColorAlpha(text, c, alpha))
    e.colorAlpha = alpha;
  // Reads e.colorAlpha at the time of the call, so it may be used only after the text's alpha has
  // been settled above.
  auto alphaOf = [&](const std::u16string& text) {
    if (text.empty() || IsCurrentColor(text) || !ParseCssColorAlpha(text, c, alpha)) return e.colorAlpha;
    return alpha;
  };
  bool any = e.colorAlpha < 1;
  if (style.hasBackground) {
    e.backgroundAlpha = alphaOf(r.get(k.backgroundColor));
    any |= e.backgroundAlpha < 1;
  }
  for (int i = 0; i < 4; ++i) {
    // A side without width draws nothing, so its alpha must not be a reason to keep a record.
    if (style.border[i].width <= 0) continue;
    e.borderAlpha[i] = alphaOf(r.get(k.borderColor[i]));
    any |= e.borderAlpha[i] < 1;
  }
  return any;
}

// CSS Text Decoration 3, section 2: the element's own lines from text-decoration (its
// lines, style and colour in any order) and the longhands over it; the colour is
// currentColor unless given. False when it adds no line.
bool OwnDecoration(const std::u16string& shorthand, const std::u16string& line, const std::u16string& styleText,
                   const std::u16string& colorText, const AlphaColor& currentColor, TextDecoration& out) {
  out = TextDecoration();
  out.color = currentColor.color;
  out.alpha = currentColor.alpha;
  // Lines add up as bits, so "underline overline" sets both. Other words, none among them, add
  // nothing.
  auto readLines = [](const std::vector<std::u16string>& words, uint8_t& lines) {
    for (const auto& w : words) {
      std::u16string k = Lower(w);
      if (k == u"underline"sv) lines |= TextDecoration::Underline;
      else if (k == u"overline"sv) lines |= TextDecoration::Overline;
      else if (k == u"line-through"sv) lines |= TextDecoration::LineThrough;
    }
  };
  auto readStyle = [](const std::u16string& w, TextDecoration::Style& style) {
    std::u16string k = Lower(w);
    if (k == u"solid"sv) return style = TextDecoration::Style::Solid, true;
    if (k == u"double"sv) return style = TextDecoration::Style::Double, true;
    if (k == u"dotted"sv) return style = TextDecoration::Style::Dotted, true;
    if (k == u"dashed"sv) return style = TextDecoration::Style::Dashed, true;
    if (k == u"wavy"sv) return style = TextDecoration::Style::Wavy, true;
    return false;
  };
  // Style and colour are read in this pass and the lines in the next, so the words may come in any
  // order.
  for (const auto& w : Words(shorthand)) {
    if (readStyle(w, out.style)) continue;
    if (IsColorWord(w)) {
      AlphaColor c = ColorOf(w, currentColor);
      out.color = c.color, out.alpha = c.alpha;
    }
  }
  readLines(Words(shorthand), out.lines);
  if (!line.empty()) {
    // The longhand replaces the shorthand's lines instead of adding to them: underline with
    // text-decoration-line: overline draws only the overline, and with none it draws nothing.
    out.lines = 0;
    readLines(Words(line), out.lines);
  }
  if (!styleText.empty()) readStyle(styleText, out.style);
  if (!colorText.empty() && IsColorWord(colorText)) {
    AlphaColor c = ColorOf(colorText, currentColor);
    out.color = c.color, out.alpha = c.alpha;
  }
  // A style or colour without a line is not a decoration.
  return out.lines != 0;
}

}  // namespace

std::shared_ptr<const PaintEffects> ComputePaintEffects(const StyleResolver& r, const LengthContext& context,
                                                        const BoxStyle& style, const BoxStyle* parent) {
  struct Keys {
    StyleKey radius, corner[4], boxShadow, textShadow, opacity, transform, origin, outlineWidth, outlineStyle,
        outlineColor, outlineOffset, image, size, position, repeat, decoration, decorationLine, decorationStyle,
        decorationColor, columnRule, columnRuleWidth, columnRuleStyle, columnRuleColor, objectFit, objectPosition;
    // The keys are looked up once here, so that styling an element does not repeat the work for
    // each name.
    Keys() {
      radius = PropertyKey(u"border-radius");
      const char16_t* corners[4] = {u"border-top-left-radius", u"border-top-right-radius",
                                    u"border-bottom-right-radius", u"border-bottom-left-radius"};
      for (int i = 0; i < 4; ++i) corner[i] = PropertyKey(corners[i]);
      boxShadow = PropertyKey(u"box-shadow"), textShadow = PropertyKey(u"text-shadow");
      opacity = PropertyKey(u"opacity"), transform = PropertyKey(u"transform");
      origin = PropertyKey(u"transform-origin");
      outlineWidth = PropertyKey(u"outline-width"), outlineStyle = PropertyKey(u"outline-style");
      outlineColor = PropertyKey(u"outline-color"), outlineOffset = PropertyKey(u"outline-offset");
      image = PropertyKey(u"background-image"), size = PropertyKey(u"background-size");
      position = PropertyKey(u"background-position"), repeat = PropertyKey(u"background-repeat");
      decoration = PropertyKey(u"text-decoration"), decorationLine = PropertyKey(u"text-decoration-line");
      decorationStyle = PropertyKey(u"text-decoration-style");
      decorationColor = PropertyKey(u"text-decoration-color");
      columnRule = PropertyKey(u"column-rule"), columnRuleWidth = PropertyKey(u"column-rule-width");
      columnRuleStyle = PropertyKey(u"column-rule-style"), columnRuleColor = PropertyKey(u"column-rule-color");
      objectFit = PropertyKey(u"object-fit"), objectPosition = PropertyKey(u"object-position");
    }
  };
  static const Keys k;  // made once, then only read: any thread computing styles may use it
  // Must name each property read after the early return below: an element that sets only a
  // property missing here would leave before it is read.
  static const StyleKeyGroup kOwn{&k.radius, &k.corner[0], &k.corner[1], &k.corner[2], &k.corner[3], &k.boxShadow,
                                  &k.textShadow, &k.opacity, &k.transform, &k.origin, &k.outlineWidth,
                                  &k.outlineStyle, &k.outlineColor, &k.outlineOffset, &k.image, &k.size,
                                  &k.position, &k.repeat, &k.decoration, &k.decorationLine, &k.decorationStyle,
                                  &k.decorationColor, &k.objectFit, &k.objectPosition};
  // Kept out of the group above because these matter only to multi-column boxes and are read
  // before the early return.
  static const StyleKeyGroup kColumnRule{&k.columnRule, &k.columnRuleWidth, &k.columnRuleStyle, &k.columnRuleColor};
  // Filled on the stack and kept only when it draws something: most elements have nothing
  // of their own, and a heap object per element was made and dropped for them.
  PaintEffects effects;
  PaintEffects* const e = &effects;
  // Moves the record out, so it may only be called as the function returns.
  auto kept = [&effects] { return std::make_shared<const PaintEffects>(std::move(effects)); };
  // Comes first because the column rule, currentColor and the outline all use the text's alpha
  // found here.
  bool any = ReadColorAlphas(r, style, parent, *e);
  // Only boxes in columns draw a rule.
  if (style.isMultiColumn() && r.maySetAny(kColumnRule)) {
    e->columnRule = ReadColumnRule(r, style, e->colorAlpha);
    any |= e->columnRule.width > 0;
  }
  if (!r.maySetAny(kOwn)) {
    // Most elements set none of these: they keep only the shadows and lines they inherit.
    if (parent && parent->effects) {
      e->textShadows = parent->effects->textShadows;
      e->decorations = parent->effects->decorations;
    }
    // Inherited shadows and lines count as something to draw, so this element keeps a record and
    // its own children can find them in turn.
    any |= !e->textShadows.empty() || !e->decorations.empty();
    return any ? kept() : nullptr;
  }
  const AlphaColor current{style.color, e->colorAlpha};

  std::u16string text = r.get(k.radius);
  if (!text.empty() && ParseRadiusShorthand(text, context, e->radius)) any = true;
  // The corners come after the shorthand and override it one by one: a border-radius of 10px with
  // border-top-left-radius: 0 leaves only that corner square. A corner that does not parse keeps
  // the shorthand's radius.
  for (int i = 0; i < 4; ++i) {
    text = r.get(k.corner[i]);
    if (!text.empty() && ParseCornerRadius(text, context, e->radius[i])) any = true;
  }
  text = r.get(k.boxShadow);
  if (!text.empty() && ParseShadows(text, context, current, true, e->boxShadows)) any = true;
  text = r.get(k.textShadow);
  // "none" also counts as set: the list stays empty, and the flag keeps the parent's shadows from
  // being copied just below.
  if (!text.empty() && (ParseShadows(text, context, current, false, e->textShadows) || e->textShadows.empty()))
    any = e->textShadowSet = true;
  if (!e->textShadowSet && parent && parent->effects && !parent->effects->textShadows.empty()) {
    e->textShadows = parent->effects->textShadows;  // CSS Text Decoration 3, section 4: inherited
    any = true;
  }

  // Decorations are not inherited but drawn through the descendants' text (CSS Text
  // Decoration 3, section 2): the ancestors' go on, the element's own comes last.
  if (parent && parent->effects) e->decorations = parent->effects->decorations;
  // The element's own line takes its current colour, while the ancestors' entries keep the colours
  // they were made with: red text inside a blue underlined element still has a blue underline. The
  // list is capped, so deep nesting cannot make it grow without end.
  TextDecoration own;
  if (OwnDecoration(r.get(k.decoration), r.get(k.decorationLine), r.get(k.decorationStyle), r.get(k.decorationColor),
                    current, own) &&
      e->decorations.size() < 16)
    e->decorations.push_back(own);
  any |= !e->decorations.empty();

  static const std::pair<std::u16string_view, ObjectFit> kFits[] = {
      {u"fill", ObjectFit::Fill}, {u"contain", ObjectFit::Contain}, {u"cover", ObjectFit::Cover},
      {u"none", ObjectFit::None}, {u"scale-down", ObjectFit::ScaleDown}};
  // An unknown or missing keyword matches no entry and leaves the default. fill alone is no reason
  // to keep a record.
  text = r.keyword(k.objectFit);
  for (const auto& [name, fit] : kFits)
    if (text == name) e->objectFit = fit, any |= fit != ObjectFit::Fill;
  // An unset property has no words, so ParsePosition fails and the default stays. An explicit 50%
  // 50% is stored but does not keep the record by itself.
  if (Length pos[2]; ParsePosition(Words(r.get(k.objectPosition)), context, pos)) {
    e->objectPosition[0] = pos[0], e->objectPosition[1] = pos[1];
    any |= !(pos[0] == Length::Percent(50) && pos[1] == Length::Percent(50));
  }

  // CSS Color 3, section 3.2: a number, clamped to 0..1.
  text = r.get(k.opacity);
  double number = 1;
  std::u16string_view unit;
  // "50%" becomes 0.5 and 1.7 is cut to 1; a number with any other unit is ignored.
  if (!text.empty() && ParseCssNumber(text, number, unit) && (unit.empty() || unit == u"%"sv)) {
    if (unit == u"%"sv) number /= 100.0;
    e->opacity = std::clamp(number, 0.0, 1.0);
    any |= e->opacity < 1;
  }

  text = r.get(k.transform);
  // A list without functions, from "none", changes nothing and is no reason to keep a record.
  if (!text.empty() && ParseCssTransform(text, context, e->transform) && !e->transform.empty()) any = true;
  text = r.get(k.origin);
  if (!text.empty()) {
    auto words = Words(text);
    if (words.size() == 3) words.pop_back();  // the z offset of a 3-D origin
    Length pos[2];
    // The origin does not touch any, since it has no effect without a transform.
    if (ParsePosition(words, context, pos)) e->origin[0] = pos[0], e->origin[1] = pos[1];
  }

  // CSS Basic User Interface 3, section 5: width keywords as border widths, "invert"
  // drawn in the text's colour, and no outline without a style.
  // "auto" draws solid; "none" and "hidden" draw no outline.
  std::u16string outlineStyle = r.keyword(k.outlineStyle);
  // drawn is written by the parser and used only if it succeeds, so an unset or unknown style
  // leaves no outline.
  if (BorderStyle drawn; outlineStyle == u"auto"sv)
    e->outline.style = BorderStyle::Solid;
  else if (ParseCssBorderStyle(outlineStyle, drawn) && drawn != BorderStyle::None && drawn != BorderStyle::Hidden)
    e->outline.style = drawn;
  if (e->outline.style != BorderStyle::None) {
    std::u16string w = r.keyword(k.outlineWidth);
    // medium is 3 pixels, thin 1 and thick 5, each times the zoom: thick at zoom 2 is 10. A length
    // that fails to parse leaves px at the medium width.
    double px = 3 * style.zoom;
    if (w == u"thin"sv) px = 1 * style.zoom;
    else if (w == u"thick"sv) px = 5 * style.zoom;
    else if (!w.empty() && w != u"medium"sv) PxLength(w, context, px);
    // Rounded to whole pixels; a negative width becomes 0 and then does not count as an outline.
    e->outline.width = std::clamp(static_cast<int>(std::lround(px)), 0, 10000);
    e->outline.color = style.color;
    e->outline.alpha = e->colorAlpha;
    uint32_t c = 0;
    double alpha = 1;
    // Colour and alpha are replaced together, and only when the text is a colour; otherwise, as
    // with "invert", the text's own pair set above remains.
    if (std::u16string color = r.get(k.outlineColor); !IsCurrentColor(color) && ParseCssColorAlpha(color, c, alpha))
      e->outline.color = c, e->outline.alpha = alpha;
    double offset = 0;
    // The offset may be negative, which pulls the outline inside the box edge.
    if (PxLength(r.get(k.outlineOffset), context, offset)) e->outline.offset = std::clamp(static_cast<int>(std::lround(offset)), -10000, 10000);
    any |= e->outline.width > 0;
  }

  // CSS Backgrounds 3, section 3: comma lists of layers; the lists of sizes, positions
  // and repeats are repeated to the number of images.
  text = r.get(k.image);
  // A single picture is the style's background image; several layers, or any gradient,
  // are painted here, pictures among them.
  auto images = Commas(text);
  // The search also finds the radial and repeating forms, whose names end the same way.
  if (text.find(u"gradient(") != std::u16string::npos || images.size() > 1) {
    auto sizes = Commas(r.get(k.size));
    auto positions = Commas(r.get(k.position));
    auto repeats = Commas(r.keyword(k.repeat));
    for (size_t i = 0; i < images.size() && i < 32; ++i) {
      GradientLayer layer;
      // An entry that is neither picture nor gradient, such as none, is skipped, but i still moves
      // on, so the layers after it keep their own size, position and repeat.
      if (!Url(images[i], layer.url) && !ParseCssGradient(images[i], context, layer.gradient)) continue;
      if (!sizes.empty()) {
        // Shorter lists start over: with three images and two sizes, the third image takes the
        // first size.
        auto words = Words(sizes[i % sizes.size()]);
        std::u16string first = words.empty() ? u"" : Lower(words[0]);
        if (first == u"cover"sv) layer.sizeKind = GradientLayer::Size::Cover;
        else if (first == u"contain"sv) layer.sizeKind = GradientLayer::Size::Contain;
        else
          for (size_t a = 0; a < words.size() && a < 2; ++a)
            if (!ParseCssLength(words[a], context, layer.size[a]) || layer.size[a].value < 0) layer.size[a] = Length();
      }
      if (!positions.empty()) {
        Length pos[2];
        // A position that does not parse leaves the layer's default.
        if (ParsePosition(Words(positions[i % positions.size()]), context, pos))
          layer.position[0] = pos[0], layer.position[1] = pos[1];
      }
      if (!repeats.empty()) {
        auto words = Words(repeats[i % repeats.size()]);
        // space and round are drawn as plain repeats; no-repeat is none of the three and gives
        // false.
        auto repeats1 = [](const std::u16string& w) { return w == u"repeat"sv || w == u"space"sv || w == u"round"sv; };
        if (words.size() == 1 && words[0] == u"repeat-x"sv) layer.repeatY = false;
        else if (words.size() == 1 && words[0] == u"repeat-y"sv) layer.repeatX = false;
        else if (!words.empty()) {
          layer.repeatX = repeats1(words[0]);
          // A single word serves both directions, so no-repeat stops both, while "repeat
          // no-repeat" tiles only sideways.
          layer.repeatY = repeats1(words.size() > 1 ? words[1] : words[0]);
        }
      }
      e->gradients.push_back(std::move(layer));
    }
    any |= !e->gradients.empty();
  }
  return any ? kept() : nullptr;
}

// The result applies this matrix first and n second, with x' = a*x + c*y + e and y' = b*x + d*y +
// f. A move by 10 followed by a scale of 2 gives an offset of 20; the other way round it stays 10.
Affine Affine::then(const Affine& n) const {
  return {n.a * a + n.c * b, n.b * a + n.d * b, n.a * c + n.c * d, n.b * c + n.d * d, n.a * e + n.c * f + n.e,
          n.b * e + n.d * f + n.f};
}

bool Affine::invert(Affine& out) const {
  double det = a * d - b * c;
  // A matrix that flattens the plane, as scale(0) does, has no inverse; out is then left untouched
  // and the caller must check the result.
  if (std::abs(det) < 1e-12 || !std::isfinite(det)) return false;
  out = {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
  return true;
}

// Moves the origin to 0,0, applies the functions there and moves back, so that rotation and
// scaling turn about the origin. For a box from 100 to 300 with its origin at 50%, ox is 200.
Affine TransformMatrix(const PaintEffects& effects, const RECT& box) {
  int w = box.right - box.left, h = box.bottom - box.top;
  // Section 8: the origin resolves against the border box.
  double ox = box.left + effects.origin[0].resolve(w), oy = box.top + effects.origin[1].resolve(h);
  Affine m{1, 0, 0, 1, -ox, -oy};
  // Section 6: the functions post-multiplied left to right, so the last one applies first.
  Affine functions;
  for (const auto& f : effects.transform) {
    // Most cases write only the entries they change and rely on a default Affine being the
    // identity for the rest.
    Affine step;
    switch (f.kind) {
      case TransformFunction::Kind::Matrix: step = {f.v[0], f.v[1], f.v[2], f.v[3], f.v[4], f.v[5]}; break;
      // Percentages refer to the box itself: 50% in a box 200 wide moves it by 100.
      case TransformFunction::Kind::Translate: step.e = f.tx.resolve(w), step.f = f.ty.resolve(h); break;
      case TransformFunction::Kind::Scale: step.a = f.v[0], step.d = f.v[1]; break;
      case TransformFunction::Kind::Rotate: {
        double r = f.v[0] * M_PI / 180.0;
        // With y growing downwards a positive angle turns clockwise: at 90 degrees the point 1,0
        // goes to 0,1.
        step = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        break;
      }
      case TransformFunction::Kind::Skew:
        step.c = std::tan(f.v[0] * M_PI / 180.0), step.b = std::tan(f.v[1] * M_PI / 180.0);
        break;
    }
    // The new step goes in front of those gathered so far. For "translate(10px) scale(2)" the
    // point 1 is first scaled to 2 and then moved to 12.
    functions = step.then(functions);
  }
  return m.then(functions).then(Affine{1, 0, 0, 1, ox, oy});
}

}  // namespace engine
