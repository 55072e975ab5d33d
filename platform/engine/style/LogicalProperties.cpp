/*
 * Rewrites declarations of logical properties as the physical longhands they set. Map does the
 * naming: it turns a logical name into an ordered list of physical names and says whether the
 * value is dealt out word by word. ExpandLogical then pairs words with names and passes each pair
 * through Add, which breaks physical shorthands such as border-left into their parts.
 * LogicalLonghands takes the same route for names alone, so both agree on what a property covers.
 */
#include "platform/engine/style/LogicalProperties.h"

#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/CssParser.h"

namespace engine {

namespace {

// How a logical name maps: the physical names it sets, and whether its value is one
// part per name (margin-inline: start end) or one whole value for each.
struct Mapping {
  // In the order the words of a value are dealt out: start before end, or top, right, bottom, left
  // for inset.
  std::vector<std::u16string> targets;
  bool splitsWords = false;
};

// Takes the name apart from the left: prefix, axis, side, suffix. For margin-inline-end the prefix
// is margin, the axis inline, the side end and the suffix empty, which gives margin-right. On
// false, out is left untouched.
bool Map(std::u16string_view name, Mapping& out) {
  std::u16string n = Lower(name);
  static const std::pair<std::u16string_view, std::u16string_view> kSizes[] = {
      {u"inline-size", u"width"},         {u"block-size", u"height"},         {u"min-inline-size", u"min-width"},
      {u"max-inline-size", u"max-width"}, {u"min-block-size", u"min-height"}, {u"max-block-size", u"max-height"}};
  for (const auto& [logical, physical] : kSizes)
    if (n == logical) return out = {{std::u16string(physical)}, false}, true;
  if (n == u"inset") return out = {{u"top", u"right", u"bottom", u"left"}, true}, true;
  std::u16string prefix;
  for (const char16_t* p : {u"margin", u"padding", u"inset", u"border"})
    if (n.rfind(std::u16string(p) + u"-", 0) == 0) prefix = p;
  if (prefix.empty()) return false;
  std::u16string_view rest = std::u16string_view(n).substr(prefix.size());
  bool inlineAxis = rest.rfind(u"-inline", 0) == 0;
  bool blockAxis = rest.rfind(u"-block", 0) == 0;
  if (!inlineAxis && !blockAxis) return false;
  // 7 and 6 are the lengths of "-inline" and "-block"; what follows still begins with its hyphen.
  rest.remove_prefix(inlineAxis ? 7 : 6);
  int which = 0;  // 0 both, 1 start, 2 end
  if (rest.rfind(u"-start", 0) == 0) which = 1, rest.remove_prefix(6);
  else if (rest.rfind(u"-end", 0) == 0) which = 2, rest.remove_prefix(4);
  std::u16string suffix(rest);
  // Only border may have something left over here, so margin-inline-width or padding-blockx is not
  // taken for a logical name.
  if (!suffix.empty() && (prefix != u"border" || (suffix != u"-width" && suffix != u"-style" && suffix != u"-color")))
    return false;
  const char16_t* start = inlineAxis ? u"left" : u"top";
  const char16_t* end = inlineAxis ? u"right" : u"bottom";
  // inset drops its prefix, since its sides are plain left or top; border-inline-start-color
  // becomes border-left-color.
  auto physical = [&](const char16_t* side) {
    return prefix == u"inset" ? std::u16string(side) : prefix + u"-" + side + suffix;
  };
  out.targets.clear();
  if (which != 2) out.targets.push_back(physical(start));
  if (which != 1) out.targets.push_back(physical(end));
  // border-inline gives its one whole value to both sides; the others split.
  out.splitsWords = which == 0 && !(prefix == u"border" && suffix.empty());
  return true;
}

// A physical border side is itself a shorthand: its parts.
void Add(std::vector<LonghandValue>& out, const std::u16string& name, const std::u16string& value) {
  std::vector<LonghandValue> parts = ExpandShorthand(PropertyKey(name), value);
  // No parts from a name that does have longhands means the value did not parse, so nothing is
  // set. A name without longhands is itself the longhand and is kept as it stands.
  if (parts.empty() && !ShorthandLonghands(PropertyKey(name)).empty()) return;
  if (parts.empty()) out.push_back({name, value});
  for (auto& p : parts) out.push_back(std::move(p));
}

std::vector<std::u16string> Words(std::u16string_view value) {
  std::vector<std::u16string> words;
  std::u16string v = CssParser::NormaliseText(value);
  size_t pos = 0;
  while (pos < v.size()) {
    size_t space = CssParser::FindTopLevel(v, pos, v.size(), u" ");
    if (space > pos) words.push_back(v.substr(pos, space - pos));
    pos = space + 1;
  }
  return words;
}

}  // namespace

bool IsLogicalProperty(std::u16string_view cssName) {
  Mapping m;
  return Map(cssName, m);
}

std::vector<LonghandValue> ExpandLogical(std::u16string_view cssName, std::u16string_view value) {
  Mapping m;
  std::vector<LonghandValue> out;
  if (!Map(cssName, m)) return out;
  std::u16string whole = CssParser::NormaliseText(value);
  if (whole.empty()) return out;
  if (!m.splitsWords || EqualNoCase(whole, u"inherit")) {
    for (const auto& t : m.targets) Add(out, t, whole);
    return out;
  }
  std::vector<std::u16string> w = Words(whole);
  if (w.empty() || w.size() > m.targets.size()) return {};
  // Box rules: one value for all, two for start and end (or vertical and horizontal
  // for inset), three and four as margin does.
  if (m.targets.size() == 4) {
    // The braced list copies the words before the assignment replaces w. For inset, 1px 2px 3px
    // gives top 1px, right 2px, bottom 3px and left 2px.
    if (w.size() == 1) w = {w[0], w[0], w[0], w[0]};
    else if (w.size() == 2) w = {w[0], w[1], w[0], w[1]};
    else if (w.size() == 3) w = {w[0], w[1], w[2], w[1]};
  } else if (w.size() == 1 && m.targets.size() == 2) {
    // margin-block: 5px sets both top and bottom to 5px.
    w.push_back(w[0]);
  }
  for (size_t i = 0; i < m.targets.size(); ++i) Add(out, m.targets[i], w[i]);
  return out;
}

std::vector<std::u16string> LogicalLonghands(std::u16string_view cssName) {
  Mapping m;
  std::vector<std::u16string> out;
  if (!Map(cssName, m)) return out;
  for (const auto& t : m.targets) {
    const auto& parts = ShorthandLonghands(PropertyKey(t));
    // A target without longhands is listed itself; border-inline-start instead yields the
    // longhands of border-left.
    if (parts.empty()) out.push_back(t);
    else out.insert(out.end(), parts.begin(), parts.end());
  }
  return out;
}

}  // namespace engine
