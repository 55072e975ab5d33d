/*
 * Works out the typed svg style of one element and keeps the results until the page changes.
 * SvgStyleCache::of compares the document's version and the cascade's generation with those its
 * styles were read under, empties itself when either differs, and calls ComputeSvgStyle on a miss.
 * That function fetches the text of a property from the cascade or the attribute and hands it to
 * the small parsers. For most inherited properties, text that a parser refuses leaves the field
 * unset, so that painting can tell "not given" from a real value.
 */
#include "platform/engine/style/SvgStyle.h"

#include <algorithm>
#include <functional>

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/CssParser.h"
#include "platform/engine/style/CssValues.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/SvgNumbers.h"

namespace engine {

using svg::IsSpace;

// "50%" gives {50, true} and "12px" gives {12, false}. The number is read into a local first, so
// out keeps its old value when the text is refused.
bool ParseSvgLength(std::u16string_view text, SvgLength& out) {
  if (text.empty()) return false;
  std::u16string v(text);
  bool percent = false;
  if (v.back() == u'%') {
    v.pop_back();
    percent = true;
  } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == u"px") {
    v.resize(v.size() - 2);
  }
  double n = 0;
  if (!svg::Number(v, n)) return false;
  out = {n, percent};
  return true;
}

namespace {

// none, currentColor, a colour, or url() references with what follows them; false for
// what is none of these (the inherited paint stays).
bool ParseSvgPaint(const std::u16string& v, SvgPaint& out) {
  const std::u16string lower = Lower(v);
  if (lower == u"none") return out = SvgPaint{}, true;
  if (lower == u"currentcolor") return out = SvgPaint{{}, SvgPaint::Kind::Current}, true;
  // Calls itself on what follows the closing bracket. "url(#a) url(#b) red" gives the references
  // "url(#a) url(#b) red" and "url(#b) red", with red as the colour; each reference keeps its tail
  // because the whole remaining text is stored.
  if (lower.compare(0, 4, u"url(") == 0) {
    SvgPaint paint;
    paint.references.push_back(v);
    // What stands after the reference shows where it names no gradient; nothing does
    // where that is missing or unreadable.
    const size_t close = v.find(u')');
    std::u16string fallback = close == std::u16string::npos ? u"" : v.substr(close + 1);
    while (!fallback.empty() && IsSpace(fallback.front())) fallback.erase(fallback.begin());
    SvgPaint after;
    // A fallback that does not read is dropped without refusing the paint: the reference stays and
    // kind remains None.
    if (!fallback.empty() && ParseSvgPaint(fallback, after)) {
      paint.references.insert(paint.references.end(), after.references.begin(), after.references.end());
      paint.kind = after.kind, paint.color = after.color, paint.alpha = after.alpha;
    }
    out = std::move(paint);
    return true;
  }
  uint32_t c = 0;
  double a = 1;
  if (!ParseCssColorAlpha(v, c, a)) return false;
  out = SvgPaint{{}, SvgPaint::Kind::Color, c, a};
  return true;
}

// stroke-dasharray: lengths parted by blanks or commas; empty (a solid line) for "none"
// or a list with something that is no length.
std::vector<SvgLength> ParseDashes(std::u16string list) {
  std::vector<SvgLength> dashes;
  if (Lower(list) == u"none") return dashes;
  // With commas turned into blanks, "5,3 2%" splits into 5, 3 and 2%. Empty items between commas
  // vanish with the blanks.
  std::replace(list.begin(), list.end(), u',', u' ');
  for (size_t i = 0; i < list.size() && dashes.size() < 1000;) {
    while (i < list.size() && IsSpace(list[i])) ++i;
    size_t end = i;
    while (end < list.size() && !IsSpace(list[end])) ++end;
    // Only blanks were left, so the list ends here without an empty item that would fail to parse
    // and discard the dashes.
    if (end == i) break;
    SvgLength d;
    if (!ParseSvgLength(std::u16string_view(list).substr(i, end - i), d)) return {};
    dashes.push_back(d);
    i = end;
  }
  return dashes;
}

// Must stand in the order of SvgGeometry, because the index into this array is also the index into
// SvgStyle::geometry. The assertion below checks the count only, so two swapped names would still
// compile.
constexpr const char16_t* kGeometryNames[] = {u"x",  u"y",  u"width", u"height", u"cx", u"cy", u"r",
                                              u"rx", u"ry", u"x1",    u"y1",     u"x2", u"y2"};
static_assert(std::size(kGeometryNames) == static_cast<size_t>(SvgGeometry::Count));

}  // namespace

SvgStyle ComputeSvgStyle(Cascade* cascade, Element* e, const CustomPropertyMap* custom) {
  // The value a property has on the element: the cascade's, var() replaced, else the
  // presentation attribute's; blanks around it dropped.
  auto get = [&](std::u16string_view name) {
    std::u16string v;
    if (cascade) v = cascade->ownValue(e, PropertyKey(name));
    // When the substitution fails, the value becomes empty and is treated as if no style had set
    // the property, so the attribute is read next.
    if (HasVariableReference(v)) {
      std::u16string out;
      v = SubstituteVariables(v, custom, out) ? out : std::u16string();
    }
    // Only an empty cascade value falls back to the attribute. A style's "inherit" becomes empty
    // text instead, since the style outranks the attribute and the inherited value is not known
    // here.
    if (v.empty() || Lower(v) == u"inherit") v = v.empty() ? e->attribute(name) : std::u16string();
    size_t first = 0, last = v.size();
    while (first < last && IsSpace(v[first])) ++first;
    while (last > first && IsSpace(v[last - 1])) --last;
    return v.substr(first, last - first);
  };
  SvgStyle s;
  s.displayNone = Lower(get(u"display")) == u"none";
  svg::Opacity(get(u"opacity"), s.opacity);
  // currentColor on the color property itself means the inherited colour, so the field stays
  // unset.
  if (std::u16string color = get(u"color"); !IsCurrentColor(color)) {
    uint32_t c = 0;
    double a = 1;
    if (ParseCssColorAlpha(color, c, a)) s.color = c, s.colorAlpha = a;
  }
  // Parsed into a temporary, so that text which is no paint leaves fill unset, while "none" sets
  // it to a paint of kind None and thereby overrides an inherited fill.
  if (SvgPaint p; ParseSvgPaint(get(u"fill"), p)) s.fill = std::move(p);
  if (SvgPaint p; ParseSvgPaint(get(u"stroke"), p)) s.stroke = std::move(p);
  if (double w = 0; svg::UserUnits(get(u"stroke-width"), w) && w >= 0) s.strokeWidth = w;
  if (double o = 0; svg::Opacity(get(u"fill-opacity"), o)) s.fillOpacity = o;
  if (double o = 0; svg::Opacity(get(u"stroke-opacity"), o)) s.strokeOpacity = o;
  if (std::u16string rule = Lower(get(u"fill-rule")); rule == u"evenodd") s.evenOdd = true;
  else if (rule == u"nonzero") s.evenOdd = false;
  std::u16string cap = Lower(get(u"stroke-linecap")), join = Lower(get(u"stroke-linejoin"));
  if (cap == u"butt") s.lineCap = SvgLineCap::Butt;
  else if (cap == u"round") s.lineCap = SvgLineCap::Round;
  else if (cap == u"square") s.lineCap = SvgLineCap::Square;
  if (join == u"miter") s.lineJoin = SvgLineJoin::Miter;
  else if (join == u"round") s.lineJoin = SvgLineJoin::Round;
  else if (join == u"bevel") s.lineJoin = SvgLineJoin::Bevel;
  // "none" stores an empty list, which differs from leaving the field unset: it cancels inherited
  // dashes, while a missing property lets them through.
  if (std::u16string dashes = get(u"stroke-dasharray"); !dashes.empty()) s.dashArray = ParseDashes(dashes);
  if (std::u16string offset = get(u"stroke-dashoffset"); !offset.empty()) {
    SvgLength at;
    s.dashOffset = ParseSvgLength(offset, at) ? at : SvgLength{};
  }
  if (std::u16string v = Lower(get(u"visibility")); v == u"visible") s.visible = true;
  else if (v == u"hidden" || v == u"collapse") s.visible = false;
  if (double n = 0; svg::UserUnits(get(u"font-size"), n) && n > 0) s.fontSize = n;
  if (std::u16string weight = get(u"font-weight"); !weight.empty()) {
    // bolder and lighter are only recorded, because the weight they start from is the inherited
    // one, which painting knows.
    const std::u16string keyword = Lower(CssParser::NormaliseText(weight));
    if (keyword == u"bolder") s.weightKind = SvgStyle::Weight::Bolder;
    else if (keyword == u"lighter") s.weightKind = SvgStyle::Weight::Lighter;
    else if (ParseCssFontWeight(weight, 400, s.weight)) s.weightKind = SvgStyle::Weight::Absolute;
  }
  if (std::u16string style = Lower(get(u"font-style")); style == u"italic" || style == u"oblique") s.italic = true;
  else if (style == u"normal") s.italic = false;
  if (std::u16string family = get(u"font-family"); !family.empty()) s.fontFamily = ParseCssFontFamily(family);
  std::u16string anchor = Lower(get(u"text-anchor"));
  if (anchor == u"start") s.anchor = SvgAnchor::Start;
  else if (anchor == u"middle") s.anchor = SvgAnchor::Middle;
  else if (anchor == u"end") s.anchor = SvgAnchor::End;
  // A colour that does not read is set back to opaque black, whatever the parser may have left in
  // the two fields.
  if (std::u16string stop = get(u"stop-color"); IsCurrentColor(stop))
    s.stopCurrentColor = true;
  else if (!stop.empty() && !ParseCssColorAlpha(stop, s.stopColor, s.stopAlpha))
    s.stopColor = 0, s.stopAlpha = 1;
  svg::Opacity(get(u"stop-opacity"), s.stopOpacity);
  // A missing overflow gives empty text and therefore clips, as hidden does.
  const std::u16string overflow = Lower(get(u"overflow"));
  s.overflowClips = overflow != u"visible" && overflow != u"auto";
  // A geometry property as a style gives it, else as the attribute gives it.
  for (size_t i = 0; i < s.geometry.size(); ++i) {
    // get already falls back to the attribute when no style sets the property. The second read
    // serves a style value that is no length: with "width: auto" in a sheet and width="40" on the
    // element, the result is 40.
    SvgLength l;
    if (ParseSvgLength(get(kGeometryNames[i]), l) || ParseSvgLength(e->attribute(kGeometryNames[i]), l))
      s.geometry[i] = l;
  }
  return s;
}

size_t SvgStyleCache::KeyHash::operator()(const Key& k) const {
  return std::hash<const void*>()(k.element) * 31 + std::hash<const void*>()(k.custom);
}

// The reference points into the map. Adding other styles does not move it, but a later call that
// finds the page changed clears the map and ends its life.
const SvgStyle& SvgStyleCache::of(Cascade* cascade, Element* element,
                                  const std::shared_ptr<const CustomPropertyMap>& custom) {
  Document* doc = element->ownerDocument();
  const std::uint64_t version = doc ? doc->version() : 0, generation = cascade ? cascade->generation() : 0;
  // Both counters are needed, as either can change alone. A missing document or cascade counts as
  // 0.
  if (version != m_version || generation != m_generation) {
    m_styles.clear();
    m_customs.clear();
    m_version = version, m_generation = generation;
  }
  const Key key{element, custom.get()};
  auto found = m_styles.find(key);
  if (found != m_styles.end()) return found->second;
  // The key holds only the map's address. Were the map freed while its styles are kept, a new map
  // at the same address would be given the old styles.
  if (custom && std::find(m_customs.begin(), m_customs.end(), custom) == m_customs.end()) m_customs.push_back(custom);
  return m_styles.emplace(key, ComputeSvgStyle(cascade, element, custom.get())).first->second;
}

}  // namespace engine
