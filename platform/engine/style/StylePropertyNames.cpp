/*
 * Translates property names between their CSS and scripting spellings, and splits shorthand values
 * into longhands or composes them again. Names meet in PropertyKey, the scripting name in lower
 * case, so that "font-size" and "fontSize" are one property; the questions about inheritance and
 * shorthands take such a key, not a written name. The shorthand table is built on first use and
 * then only read, through an index sorted by key. ExpandShorthand finds the entry and passes the
 * value to the splitter for its kind, and an empty result means that nothing can be set.
 * ComposeShorthand goes the other way and relies on the same order of longhands.
 */
#include "platform/engine/style/StylePropertyNames.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <set>
#include <unordered_map>

#include "platform/base/CharClass.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/style/BorderStyleKeywords.h"
#include "platform/engine/style/CssCalc.h"
#include "platform/engine/style/CssValues.h"

namespace engine {

namespace {

// Each spelling is searched for from its own side, so neither may occur twice in its column: the
// first match would hide the second.
struct NamePair {
  const char16_t* css;
  const char16_t* dom;
};

// Properties whose scripting name does not follow from the CSS name by the rule.
constexpr NamePair kNameTable[] = {
    {u"-ms-background-position-x", u"backgroundPositionX"},
    {u"-ms-background-position-y", u"backgroundPositionY"},
    {u"-ms-behavior", u"behavior"},
    {u"-ms-filter", u"filter"},
    {u"float", u"styleFloat"},
    {u"-ms-ime-mode", u"imeMode"},
    {u"-ms-layout-flow", u"layoutFlow"},
    {u"-ms-layout-grid", u"layoutGrid"},
    {u"-ms-layout-grid-char", u"layoutGridChar"},
    {u"-ms-layout-grid-line", u"layoutGridLine"},
    {u"-ms-layout-grid-mode", u"layoutGridMode"},
    {u"-ms-layout-grid-type", u"layoutGridType"},
    {u"-ms-overflow-x", u"overflowX"},
    {u"-ms-overflow-y", u"overflowY"},
    {u"-ms-scrollbar-3dlight-color", u"scrollbar3dLightColor"},
    {u"-ms-scrollbar-arrow-color", u"scrollbarArrowColor"},
    {u"-ms-scrollbar-darkshadow-color", u"scrollbarDarkShadowColor"},
    {u"-ms-scrollbar-face-color", u"scrollbarFaceColor"},
    {u"-ms-scrollbar-highlight-color", u"scrollbarHighlightColor"},
    {u"-ms-scrollbar-shadow-color", u"scrollbarShadowColor"},
    {u"-ms-scrollbar-track-color", u"scrollbarTrackColor"},
    {u"-ms-text-align-last", u"textAlignLast"},
    {u"-ms-text-autospace", u"textAutospace"},
    {u"-ms-text-justify", u"textJustify"},
    {u"-ms-text-kashida-space", u"textKashidaSpace"},
    {u"-ms-text-overflow", u"textOverflow"},
    {u"-ms-text-underline-position", u"textUnderlinePosition"},
    {u"-ms-word-break", u"wordBreak"},
    {u"-ms-word-wrap", u"wordWrap"},
    {u"-ms-writing-mode", u"writingMode"},
    {u"-ms-zoom", u"zoom"},
};

// CSS properties the style object offers; their scripting names make the list.
constexpr const char16_t* kCssProperties[] = {
    u"align-content", u"align-items", u"align-self", u"animation", u"animation-delay", u"animation-direction",
    u"animation-duration", u"animation-fill-mode", u"animation-iteration-count", u"animation-name",
    u"animation-play-state", u"animation-timing-function", u"backface-visibility", u"background",
    u"background-attachment", u"background-clip", u"background-color", u"background-image",
    u"background-origin", u"background-position", u"background-position-x", u"background-position-y",
    u"background-repeat", u"background-size", u"border", u"border-bottom", u"border-bottom-color",
    u"border-bottom-left-radius", u"border-bottom-right-radius", u"border-bottom-style", u"border-bottom-width",
    u"border-collapse", u"border-color", u"border-left", u"border-left-color", u"border-left-style",
    u"border-left-width", u"border-radius", u"border-right", u"border-right-color", u"border-right-style",
    u"border-right-width", u"border-spacing", u"border-style", u"border-top", u"border-top-color",
    u"border-top-left-radius", u"border-top-right-radius", u"border-top-style", u"border-top-width",
    u"border-width", u"bottom", u"box-shadow", u"box-sizing", u"caption-side", u"clear", u"clip", u"color",
    u"column-count", u"column-gap", u"column-rule", u"column-width", u"columns", u"content",
    u"counter-increment", u"counter-reset", u"cursor", u"direction", u"display", u"empty-cells", u"flex",
    u"flex-basis", u"flex-direction", u"flex-flow", u"flex-grow", u"flex-shrink", u"flex-wrap", u"float",
    u"font", u"font-family", u"font-size", u"font-style", u"font-variant", u"font-weight", u"height",
    u"justify-content", u"left", u"letter-spacing", u"line-height", u"list-style", u"list-style-image",
    u"list-style-position", u"list-style-type", u"margin", u"margin-bottom", u"margin-left", u"margin-right",
    u"margin-top", u"max-height", u"max-width", u"min-height", u"min-width", u"opacity", u"order",
    u"orphans", u"outline", u"outline-color", u"outline-style", u"outline-width", u"overflow",
    u"overflow-x", u"overflow-y", u"padding", u"padding-bottom", u"padding-left", u"padding-right",
    u"padding-top", u"page-break-after", u"page-break-before", u"page-break-inside", u"perspective",
    u"position", u"quotes", u"right", u"table-layout", u"text-align", u"text-align-last",
    u"text-decoration", u"text-indent", u"text-justify", u"text-overflow", u"text-shadow",
    u"text-transform", u"text-underline-position", u"top", u"transform", u"transform-origin",
    u"transition", u"transition-delay", u"transition-duration", u"transition-property",
    u"transition-timing-function", u"unicode-bidi", u"vertical-align", u"visibility", u"white-space",
    u"widows", u"width", u"word-break", u"word-spacing", u"word-wrap", u"writing-mode", u"z-index",
    u"-ms-background-position-x", u"-ms-background-position-y", u"-ms-behavior", u"-ms-filter",
    u"-ms-grid-column", u"-ms-grid-column-align", u"-ms-grid-column-span", u"-ms-grid-columns",
    u"-ms-grid-row", u"-ms-grid-row-align", u"-ms-grid-row-span", u"-ms-grid-rows", u"-ms-ime-mode",
    u"-ms-layout-flow", u"-ms-layout-grid", u"-ms-layout-grid-char", u"-ms-layout-grid-line",
    u"-ms-layout-grid-mode", u"-ms-layout-grid-type", u"-ms-overflow-x", u"-ms-overflow-y",
    u"-ms-scrollbar-3dlight-color", u"-ms-scrollbar-arrow-color", u"-ms-scrollbar-base-color",
    u"-ms-scrollbar-darkshadow-color", u"-ms-scrollbar-face-color", u"-ms-scrollbar-highlight-color",
    u"-ms-scrollbar-shadow-color", u"-ms-scrollbar-track-color", u"-ms-text-align-last",
    u"-ms-text-autospace", u"-ms-text-justify", u"-ms-text-kashida-space", u"-ms-text-overflow",
    u"-ms-text-underline-position", u"-ms-word-break", u"-ms-word-wrap", u"-ms-writing-mode", u"-ms-zoom",
};

// Members of the style object that are no CSS property but read like one.
constexpr const char16_t* kOtherMembers[] = {u"cssText", u"posHeight", u"posWidth"};

// IsInheritedProperty turns these into keys, so either spelling of a property will do:
// "text-autospace" and "-ms-text-autospace" both become "textautospace".
constexpr const char16_t* kInherited[] = {
    u"border-collapse", u"border-spacing", u"caption-side", u"color", u"cursor", u"direction", u"empty-cells",
    u"font", u"font-family", u"font-size", u"font-style", u"font-variant", u"font-weight", u"letter-spacing",
    u"line-height", u"list-style", u"list-style-image", u"list-style-position", u"list-style-type", u"orphans",
    u"quotes", u"text-align", u"text-align-last", u"text-indent", u"text-justify", u"text-transform",
    u"text-autospace", u"text-kashida-space", u"text-underline-position", u"visibility", u"white-space",
    u"widows", u"word-break", u"word-spacing", u"word-wrap", u"writing-mode", u"-ms-layout-grid",
    u"-ms-layout-grid-char", u"-ms-layout-grid-line", u"-ms-layout-grid-mode", u"-ms-layout-grid-type",
    u"-ms-scrollbar-3dlight-color", u"-ms-scrollbar-arrow-color", u"-ms-scrollbar-base-color",
    u"-ms-scrollbar-darkshadow-color", u"-ms-scrollbar-face-color", u"-ms-scrollbar-highlight-color",
    u"-ms-scrollbar-shadow-color", u"-ms-scrollbar-track-color",
};

// Selects the value grammar in ExpandShorthand and the way back in ComposeShorthand.
// WidthStyleColor serves one border side or the outline; Border sets the same three parts on four
// sides.
enum class ShorthandKind { Box, WidthStyleColor, Border, ListStyle, Background, Font, AlignPair, FlexFlow, Flex };

// The order of the longhands is part of the contract: the splitters return their values by
// position, and ComposeShorthand reads its input by the same positions.
struct Shorthand {
  std::u16string name;
  ShorthandKind kind;
  std::vector<std::u16string> longhands;
  std::vector<std::u16string> longhandKeys;  // PropertyKey of each longhand
};

// FindShorthand keeps pointers to the elements of this vector, so it must not change once it is
// built.
const std::vector<Shorthand>& Shorthands() {
  static const std::vector<Shorthand> table = [] {
    std::vector<Shorthand> t;
    // Top, right, bottom, left is the order in which the Box values are filled in and composed;
    // another order here would put values on the wrong sides.
    auto sides = [](std::u16string prefix, std::u16string suffix) {
      std::vector<std::u16string> v;
      for (const char16_t* side : {u"top", u"right", u"bottom", u"left"}) v.push_back(prefix + side + suffix);
      return v;
    };
    t.push_back({u"margin", ShorthandKind::Box, sides(u"margin-", u""), {}});
    t.push_back({u"padding", ShorthandKind::Box, sides(u"padding-", u""), {}});
    t.push_back({u"border-width", ShorthandKind::Box, sides(u"border-", u"-width"), {}});
    t.push_back({u"border-style", ShorthandKind::Box, sides(u"border-", u"-style"), {}});
    t.push_back({u"border-color", ShorthandKind::Box, sides(u"border-", u"-color"), {}});
    for (const char16_t* side : {u"top", u"right", u"bottom", u"left"}) {
      std::u16string b = std::u16string(u"border-") + side;
      t.push_back({b, ShorthandKind::WidthStyleColor, {b + u"-width", b + u"-style", b + u"-color"}, {}});
    }
    // Grouped by side, three parts to a side, so that index % 3 names the part. ComposeShorthand
    // compares the sides that way, and the Border case repeats its triple four times to match.
    std::vector<std::u16string> all;
    for (const char16_t* side : {u"top", u"right", u"bottom", u"left"})
      for (const char16_t* part : {u"-width", u"-style", u"-color"})
        all.push_back(std::u16string(u"border-") + side + part);
    t.push_back({u"border", ShorthandKind::Border, all, {}});
    t.push_back(
        {u"outline", ShorthandKind::WidthStyleColor, {u"outline-width", u"outline-style", u"outline-color"}, {}});
    t.push_back({u"list-style", ShorthandKind::ListStyle,
                 {u"list-style-type", u"list-style-position", u"list-style-image"}, {}});
    t.push_back({u"background", ShorthandKind::Background,
                 {u"background-color", u"background-image", u"background-repeat", u"background-attachment",
                  u"background-position"}, {}});
    // ExpandFont and ComposeShorthand address these by number, from 0 for the style to 5 for the
    // family.
    t.push_back({u"font", ShorthandKind::Font,
                 {u"font-style", u"font-variant", u"font-weight", u"font-size", u"line-height", u"font-family"}, {}});
    // Split into their longhands like the others, so that whichever of a shorthand and its
    // longhand comes later in the cascade wins.
    for (const char16_t* axis : {u"content", u"items", u"self"}) {
      std::u16string part = axis;
      // The align longhand comes first, as it does in the value: ExpandAlignPair looks at the
      // first name to recognise the content pair.
      t.push_back({u"place-" + part, ShorthandKind::AlignPair, {u"align-" + part, u"justify-" + part}, {}});
    }
    t.push_back({u"flex-flow", ShorthandKind::FlexFlow, {u"flex-direction", u"flex-wrap"}, {}});
    t.push_back({u"flex", ShorthandKind::Flex, {u"flex-grow", u"flex-shrink", u"flex-basis"}, {}});
    // The entries above leave their keys empty; they are filled in here, index for index with the
    // longhands.
    for (auto& s : t)
      for (const auto& l : s.longhands) s.longhandKeys.push_back(PropertyKey(l));
    return t;
  }();
  return table;
}

// Every property the cascade reads asks whether it is a shorthand, for every element: the
// answer comes from a table sorted once by key, without building a string per question.
const Shorthand* FindShorthand(std::u16string_view key) {
  using Entry = std::pair<std::u16string, const Shorthand*>;
  // Sorted by key for the binary search below. The pointers lead into the finished static table,
  // so they stay good for as long as the program runs.
  static const std::vector<Entry> byKey = [] {
    std::vector<Entry> v;
    for (const auto& s : Shorthands()) v.emplace_back(PropertyKey(s.name), &s);
    std::sort(v.begin(), v.end());
    return v;
  }();
  // Most names can be turned away by length alone. The shortest keys, such as "font", have 4
  // characters and the longest, such as "borderbottom", have 12, so "top" and "backgroundcolor"
  // are answered without a search.
  static const auto [shortest, longest] = [] {
    size_t lo = SIZE_MAX, hi = 0;
    for (const auto& [k, s] : byKey) lo = std::min(lo, k.size()), hi = std::max(hi, k.size());
    return std::pair{lo, hi};
  }();
  if (key.size() < shortest || key.size() > longest) return nullptr;
  auto it = std::lower_bound(byKey.begin(), byKey.end(), key,
                             [](const Entry& e, std::u16string_view k) { return std::u16string_view(e.first) < k; });
  // The search stops at the first key not less than the one asked for, which may be another key or
  // the end, so both are checked.
  return it != byKey.end() && it->first == key ? it->second : nullptr;
}

// Compares without regard to case; the length test first keeps the index within both views.
bool EqualsAscii(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (CharToLower16(a[i]) != CharToLower16(b[i])) return false;
  return true;
}

bool IsOneOf(std::u16string_view word, std::initializer_list<const char16_t*> words) {
  for (const char16_t* w : words)
    if (EqualsAscii(word, w)) return true;
  return false;
}

// Words of a value split at white space outside parentheses and quotes.
std::vector<std::u16string> SplitWords(std::u16string_view value) {
  // An example: "1px url(a b.png) red" gives three words, as the blank inside the parentheses does
  // not split. A quote or parenthesis left open makes the rest of the value one word.
  std::vector<std::u16string> words;
  std::u16string current;
  int depth = 0;
  char16_t quote = 0;
  for (char16_t c : value) {
    // Inside quotes only the same quote mark ends the text, so parentheses, blanks and the other
    // mark are plain characters there.
    if (quote) {
      current.push_back(c);
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') quote = c;
    if (c == u'(') ++depth;
    // A stray closing parenthesis is not counted: a depth below zero would stop blanks from
    // splitting the rest.
    if (c == u')' && depth > 0) --depth;
    if (depth == 0 && !quote && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f')) {
      if (!current.empty()) words.push_back(std::move(current));
      // A string that was moved from has no certain content, so it is emptied before the next word
      // begins.
      current.clear();
      continue;
    }
    current.push_back(c);
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

// Judges by the start of the word: an optional sign followed by a digit or a point, as in "10px",
// "-.5em" or "50%". The unit is not looked at, so this sorts words into parts rather than
// validating a length.
bool IsLength(std::u16string_view w) {
  if (w.empty()) return false;
  size_t i = (w[0] == u'+' || w[0] == u'-') ? 1 : 0;
  if (i < w.size() && (CharIsDigit(w[i]) || w[i] == u'.')) return true;
  // Math functions are recognised by their name, for which a short lower-case beginning of the
  // word is enough; a long expression is not copied.
  std::u16string head;
  for (char16_t c : w.substr(0, 14)) head.push_back(CharToLower16(c));
  return IsCssMathFunction(head);
}

bool IsBorderWidth(std::u16string_view w) { return IsLength(w) || IsOneOf(w, {u"thin", u"medium", u"thick"}); }
// The parsed style is dropped; what counts is whether the word names one.
bool IsBorderStyle(std::u16string_view w) {
  BorderStyle style;
  return ParseCssBorderStyle(w, style);
}

// width, style and colour words in any order, each at most once.
bool SplitWidthStyleColor(std::u16string_view value, std::u16string out[3]) {
  // Parts the value leaves out keep these initial values, so a shorthand resets what it does not
  // mention.
  out[0] = u"medium";
  out[1] = u"none";
  out[2] = u"currentColor";
  bool seen[3] = {false, false, false};
  std::vector<std::u16string> words = SplitWords(value);
  if (words.empty()) return false;
  for (auto& w : words) {
    // A word that is neither width nor style counts as the colour, without a check that it is one.
    // "solid red" gives medium, solid and red; "red blue" fails because the colour comes twice.
    int part = IsBorderWidth(w) ? 0 : IsBorderStyle(w) ? 1 : 2;
    if (seen[part]) return false;
    seen[part] = true;
    out[part] = w;
  }
  return true;
}

std::u16string Join(const std::vector<std::u16string>& words) {
  std::u16string out;
  for (const auto& w : words) {
    // Empty parts are passed over, so the result has no doubled, leading or trailing blanks from
    // them.
    if (w.empty()) continue;
    if (!out.empty()) out += u' ';
    out += w;
  }
  return out;
}

// Matches names and values by position and stops at the shorter list, so a splitter must supply
// one value per longhand or the last ones stay unset.
std::vector<LonghandValue> Pair(const std::vector<std::u16string>& names, const std::vector<std::u16string>& values) {
  std::vector<LonghandValue> out;
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) out.push_back({names[i], values[i]});
  return out;
}

std::vector<LonghandValue> ExpandFont(const Shorthand& s, std::u16string_view value) {
  std::vector<std::u16string> words = SplitWords(value);
  // In the order of the font longhands. Size and family begin empty because the value must supply
  // them; the other four have "normal" to fall back on.
  std::vector<std::u16string> v = {u"normal", u"normal", u"normal", u"", u"normal", u""};
  size_t i = 0;
  for (; i < words.size(); ++i) {
    const std::u16string& w = words[i];
    // "normal" may stand for any of the three leading parts, which hold it already, so the word is
    // consumed without being assigned.
    if (EqualsAscii(w, u"normal")) continue;
    if (IsOneOf(w, {u"italic", u"oblique"})) v[0] = w;
    else if (EqualsAscii(w, u"small-caps")) v[1] = w;
    else if (IsOneOf(w, {u"bold", u"bolder", u"lighter", u"100", u"200", u"300", u"400", u"500", u"600", u"700",
                         u"800", u"900"}))
      v[2] = w;
    else
      break;
  }
  if (i >= words.size()) return {};  // no size: not a font value
  // The first word that is no style, variant or weight is the size. "italic bold 12px/1.5 Arial,
  // sans-serif" stops at "12px/1.5", which gives size 12px and line height 1.5, and the rest is
  // the family.
  std::u16string size = words[i++];
  size_t slash = size.find(u'/');
  if (slash != std::u16string::npos) {
    v[4] = size.substr(slash + 1);
    size = size.substr(0, slash);
    // The line height may be written apart from its slash, as in "12px/ 1.5", and is then the next
    // word.
    if (v[4].empty() && i < words.size()) v[4] = words[i++];
  } else if (i < words.size() && words[i].size() >= 1 && words[i][0] == u'/') {
    // Covers "12px /1.5" and, with the line height taken from the following word, "12px / 1.5".
    v[4] = words[i].substr(1);
    ++i;
    if (v[4].empty() && i < words.size()) v[4] = words[i++];
  }
  v[3] = size;
  // The family keeps its commas, since words are split at blanks alone; joining them leaves single
  // blanks between the names.
  std::vector<std::u16string> family(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
  v[5] = Join(family);
  // A missing family, or a slash with no line height after it, makes the whole value invalid.
  if (v[3].empty() || v[5].empty() || v[4].empty()) return {};
  return Pair(s.longhands, v);
}

// CSS Backgrounds 3, section 3.10: layers separated by commas, each with its picture,
// repeat, attachment and position (with "/ size" after it); the colour belongs to the
// last. The shorthand sets background-size too, though it is no part of its longhand
// list (which composes the shorthand again from its longhands).
std::vector<LonghandValue> ExpandBackground(const Shorthand& s, std::u16string_view value) {
  std::vector<std::u16string> layers;
  {
    // A comma or slash within parentheses belongs to its function, as in "rgb(0,0,0)" or the path
    // of a url, and must not end a layer or start a size.
    std::u16string current;
    int depth = 0;
    for (char16_t c : value) {
      if (c == u'(') ++depth;
      if (c == u')' && depth > 0) --depth;
      if (depth == 0 && c == u',') {
        layers.push_back(current);
        current.clear();
        continue;
      }
      // The size follows a '/' written with or without blanks around it.
      if (depth == 0 && c == u'/') {
        // The added blanks make the slash a word of its own when the layer is split, so
        // "center/cover" reads like "center / cover".
        current += u" / ";
        continue;
      }
      current.push_back(c);
    }
    // No comma ends the last layer, so it is added here; this also means there is at least one
    // layer.
    layers.push_back(current);
  }
  std::u16string color = u"transparent";
  // Every layer adds one item to each of these lists, defaults included, so that the items at one
  // index belong to the same layer.
  std::vector<std::u16string> images, repeats, attachments, positions, sizes;
  for (size_t i = 0; i < layers.size(); ++i) {
    std::u16string image = u"none", repeat = u"repeat", attachment = u"scroll";
    std::vector<std::u16string> position, size;
    bool afterSlash = false;
    for (auto& w : SplitWords(layers[i])) {
      if (w == u"/") {
        // A size can only follow a position, and a layer has one slash at most.
        if (afterSlash || position.empty()) return {};
        afterSlash = true;
      } else if (afterSlash && (IsLength(w) || IsOneOf(w, {u"auto", u"cover", u"contain"})) && size.size() < 2) {
        // Tested before the position, because a length reads the same in both places: in "0 0 /
        // 10px 20px" the slash tells the two pairs apart.
        size.push_back(w);
      } else if (w.substr(0, 4) == u"url(" || EqualsAscii(w, u"none") || w.find(u"gradient(") != std::u16string::npos) {
        image = w;
      } else if (IsOneOf(w, {u"repeat", u"repeat-x", u"repeat-y", u"no-repeat", u"space", u"round"})) {
        repeat = w;
      } else if (IsOneOf(w, {u"scroll", u"fixed", u"local"})) {
        attachment = w;
      } else if (!afterSlash && (IsLength(w) || IsOneOf(w, {u"left", u"right", u"top", u"bottom", u"center"}))) {
        position.push_back(w);
      } else if (i + 1 == layers.size()) {
        // Reached by a word that none of the tests above took; it is not checked to be a colour.
        color = w;
      } else {
        return {};  // a colour before the last layer makes the whole value invalid
      }
    }
    // A slash promises a size, so one with nothing usable after it spoils the value.
    if (afterSlash && size.empty()) return {};
    images.push_back(image);
    repeats.push_back(repeat);
    attachments.push_back(attachment);
    positions.push_back(position.empty() ? u"0% 0%" : Join(position));
    sizes.push_back(size.empty() ? u"auto" : Join(size));
  }
  auto list = [](const std::vector<std::u16string>& items) {
    std::u16string out;
    for (const auto& item : items) out += (out.empty() ? u"" : u", ") + item;
    return out;
  };
  // "url(a.png) no-repeat, red" gives the colour red, images "url(a.png), none", repeats
  // "no-repeat, repeat" and positions "0% 0%, 0% 0%".
  std::vector<LonghandValue> out =
      Pair(s.longhands, {color, list(images), list(repeats), list(attachments), list(positions)});
  // Added by hand because Pair knows only the names in the table. Callers can therefore receive
  // one more value than the shorthand has longhands.
  out.push_back({u"background-size", list(sizes)});
  return out;
}

// An alignment value of one or two words: "first baseline", "safe center".
std::vector<std::u16string> AlignmentValues(std::u16string_view value) {
  std::vector<std::u16string> values;
  bool joinNext = false;
  for (auto& w : SplitWords(value)) {
    // There is a value to extend here, since joinNext is set only after a word was added.
    if (joinNext) values.back() += u' ' + w;
    else values.push_back(w);
    // A word that was just joined cannot ask for another, so a value has two words at most: "first
    // baseline center" gives "first baseline" and "center".
    joinNext = !joinNext && IsOneOf(w, {u"first", u"last", u"safe", u"unsafe"});
  }
  // A value ending in "safe" or "first" lacks the word it applies to.
  if (joinNext) return {};
  return values;
}

// Whether an alignment longhand takes the value (one word, or two joined by AlignmentValues).
// The items and self longhands take a self position, the content longhands a content position
// or a distribution; the justify longhands take left and right too, and no baseline for the
// content (whose align longhand takes the first baseline only); an overflow position stands
// only before a position.
bool TakesAlignment(std::u16string_view longhand, std::u16string_view value) {
  // The longhand's name carries both distinctions used below: the axis in its beginning and what
  // is aligned in its end.
  const bool justify = longhand.starts_with(u"justify");
  const bool content = longhand.ends_with(u"content");
  const size_t space = value.find(u' ');
  // The head is the qualifier of a two-word value and is empty for a single word.
  const std::u16string_view head = space == std::u16string_view::npos ? std::u16string_view() : value.substr(0, space);
  const std::u16string_view word = space == std::u16string_view::npos ? value : value.substr(space + 1);
  if (EqualsAscii(word, u"baseline"))
    return !(justify && content) && (head.empty() || EqualsAscii(head, u"first") || (!content && EqualsAscii(head, u"last")));
  if (!head.empty() && !IsOneOf(head, {u"safe", u"unsafe"})) return false;
  const bool position = IsOneOf(word, {u"center", u"start", u"end", u"flex-start", u"flex-end"}) ||
                        (!content && IsOneOf(word, {u"self-start", u"self-end"})) ||
                        (justify && IsOneOf(word, {u"left", u"right"}));
  // With an overflow word in front, the answer is settled by the position alone: "safe center" is
  // taken, "safe stretch" is not.
  if (position || !head.empty()) return position;
  if (IsOneOf(word, {u"normal", u"stretch"})) return true;
  if (content) return IsOneOf(word, {u"space-between", u"space-around", u"space-evenly"});
  if (longhand.ends_with(u"self")) return EqualsAscii(word, u"auto");
  // What remains are the items longhands, of which justify-items alone takes "legacy".
  return justify && EqualsAscii(word, u"legacy");
}

// The align value, then the justify value; one value sets both, but a baseline for the
// content's alignment leaves the justify axis at its start. A value either longhand does not
// take makes the whole declaration invalid.
std::vector<LonghandValue> ExpandAlignPair(const Shorthand& s, std::u16string_view value) {
  std::vector<std::u16string> v = AlignmentValues(value);
  if (v.empty() || v.size() > 2) return {};
  if (v.size() == 1) {
    // Looks at the last eight characters, so that "first baseline" and "last baseline" count like
    // "baseline".
    const bool baseline = v[0].size() >= 8 && EqualsAscii(std::u16string_view(v[0]).substr(v[0].size() - 8), u"baseline");
    // "place-content: baseline" thus becomes align-content baseline and justify-content start,
    // whereas "place-items: center" puts center in both.
    v.push_back(baseline && s.longhands[0] == u"align-content" ? u"start" : v[0]);
  }
  // Both values are checked before anything is returned, so a pair is never half set.
  // "place-items: legacy" fails here, since align-items does not take the word.
  for (size_t i = 0; i < 2; ++i)
    if (!TakesAlignment(s.longhands[i], v[i])) return {};
  return Pair(s.longhands, v);
}

// A direction and a wrap in either order, each at most once; the one left out is initial.
std::vector<LonghandValue> ExpandFlexFlow(const Shorthand& s, std::u16string_view value) {
  std::u16string direction, wrap;
  for (auto& w : SplitWords(value)) {
    const bool isDirection = IsOneOf(w, {u"row", u"row-reverse", u"column", u"column-reverse"});
    if (!isDirection && !IsOneOf(w, {u"nowrap", u"wrap", u"wrap-reverse"})) return {};
    // An empty string means that the part has not been seen, so finding text in it shows a
    // repetition: "row column" is refused, while "wrap" alone gives row and wrap.
    std::u16string& part = isDirection ? direction : wrap;
    if (!part.empty()) return {};
    part = w;
  }
  // A value of blanks only has no words and would otherwise pass as the two initial values.
  if (direction.empty() && wrap.empty()) return {};
  return Pair(s.longhands, {direction.empty() ? u"row" : direction, wrap.empty() ? u"nowrap" : wrap});
}

// A number without a unit, not below zero: a flex factor.
bool IsFactor(std::u16string_view w) {
  double n = 0;
  return ParseCssPlainNumber(w, n) && n >= 0;
}

// A flex basis: a sizing keyword, or a length or percentage not below zero (a bare number
// only as zero) or a calculation of them.
bool IsFlexBasis(std::u16string_view w) {
  if (IsOneOf(w, {u"auto", u"content", u"min-content", u"max-content", u"fit-content"})) return true;
  Length length;
  // Lets through what reads as a length or percentage; the number is then parsed again, because
  // the sign and the missing unit have to be seen as written.
  if (!ParseCssLength(w, LengthContext{}, length)) return false;
  double n = 0;
  std::u16string_view unit;
  // "0" and "10px" pass, "5" fails for want of a unit and "-10px" for its sign. A value that is no
  // single number, such as a calculation, passes below without a test of its sign.
  if (ParseCssNumber(w, n, unit)) return n >= 0 && (n == 0 || !unit.empty());
  return true;
}

// "none", "auto", or a grow factor with an optional shrink factor, and a basis before or after
// them. A factor left out is one; a basis left out is zero, as the layout has always read a
// bare factor. A zero after two factors is the basis.
std::vector<LonghandValue> ExpandFlex(const Shorthand& s, std::u16string_view value) {
  // "none" has to be caught here, as it is neither a factor nor a basis and the loop would refuse
  // it.
  if (EqualsAscii(value, u"none")) return Pair(s.longhands, {u"0", u"0", u"auto"});
  if (EqualsAscii(value, u"auto")) return Pair(s.longhands, {u"1", u"1", u"auto"});
  std::vector<std::u16string> factors;
  std::u16string basis;
  bool basisAfterFactors = false;
  for (auto& w : SplitWords(value)) {
    // The count sends a third number on to the basis: "2 1 0" gives grow 2, shrink 1 and basis 0.
    if (IsFactor(w) && factors.size() < 2) {
      if (basisAfterFactors) return {};  // the factors stand together
      factors.push_back(w);
    } else if (basis.empty() && IsFlexBasis(w)) {
      basis = w;
      // Remembers that factors came before the basis, so that "1 10px 2" is refused while "10px 2
      // 1" is taken.
      basisAfterFactors = !factors.empty();
    } else {
      return {};
    }
  }
  if (factors.empty() && basis.empty()) return {};
  // "flex: 3" becomes 3, 1 and 0px; "flex: 10px" becomes 1, 1 and 10px.
  return Pair(s.longhands, {factors.empty() ? u"1" : factors[0], factors.size() < 2 ? u"1" : factors[1],
                            basis.empty() ? u"0px" : basis});
}

std::vector<LonghandValue> ExpandListStyle(const Shorthand& s, std::u16string_view value) {
  // Type, position and image, in the order of the longhands. No word is refused: one that is
  // neither a url nor a position becomes the type, and of several for one part the last wins.
  std::vector<std::u16string> v = {u"disc", u"outside", u"none"};
  for (auto& w : SplitWords(value)) {
    if (w.substr(0, 4) == u"url(") v[2] = w;
    else if (IsOneOf(w, {u"inside", u"outside"})) v[1] = w;
    else v[0] = w;
  }
  return Pair(s.longhands, v);
}

}  // namespace

// Compares exactly, so the name must be spelled as in the table; domName is left untouched when
// nothing matches.
bool MapCssNameByTable(std::u16string_view cssName, std::u16string& domName) {
  for (const auto& p : kNameTable)
    if (cssName == p.css) {
      domName = p.dom;
      return true;
    }
  return false;
}

// The reverse search: "zoom" gives "-ms-zoom" and "styleFloat" gives "float".
bool MapDomNameByTable(std::u16string_view domName, std::u16string& cssName) {
  for (const auto& p : kNameTable)
    if (domName == p.dom) {
      cssName = p.css;
      return true;
    }
  return false;
}

std::u16string CssNameToDomName(std::u16string_view cssName) {
  std::u16string out;
  // The table comes first because the rule below would turn "-ms-zoom" into "msZoom".
  if (MapCssNameByTable(cssName, out)) return out;
  std::u16string lower;
  for (char16_t c : cssName) lower.push_back(CharToLower16(c));
  // A leading hyphen is dropped without raising the next letter: "-ms-grid-row" becomes
  // "msGridRow".
  size_t i = (!lower.empty() && lower[0] == u'-') ? 1 : 0;
  for (; i < lower.size(); ++i) {
    if (lower[i] == u'-') {
      // The increment consumes the raised letter along with its hyphen; a hyphen at the end of the
      // name is dropped.
      if (i + 1 < lower.size()) out.push_back(CharToUpper16(lower[++i]));
      continue;
    }
    out.push_back(lower[i]);
  }
  return out;
}

std::u16string DomNameToCssName(std::u16string_view domName) {
  std::u16string out;
  if (MapDomNameByTable(domName, out)) return out;
  size_t i = 0;
  // Puts back the leading hyphen that the scripting name lost, so "msGridRow" becomes
  // "-ms-grid-row".
  if (domName.size() >= 2 && domName.substr(0, 2) == u"ms") {
    out = u"-ms";
    i = 2;
  }
  for (; i < domName.size(); ++i) {
    char16_t c = domName[i];
    if (c >= u'A' && c <= u'Z') {
      out.push_back(u'-');
      out.push_back(static_cast<char16_t>(c + 32));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::u16string PropertyKey(std::u16string_view name) {
  // The cascade asks for the same few names again and again.
  thread_local std::unordered_map<std::u16string, std::u16string> known;
  // The map is searched with a string of its own type, and this copy is moved into it when the
  // name is new. Each thread has its own map, so no lock is needed.
  std::u16string n(name);
  auto it = known.find(n);
  if (it != known.end()) return it->second;
  std::u16string key;
  if (n.size() > 2 && n[0] == u'-' && n[1] == u'-') {
    // Custom properties keep their name: "--a-b" and "--ab" are two properties.
    for (char16_t c : n) key.push_back(CharToLower16(c));
  } else {
    // A scripting name may pass through here too: it has no hyphens and loses its capitals, so
    // "fontSize" ends as "fontsize", just as "font-size" does.
    key = CssNameToDomName(name);
    for (auto& c : key) c = CharToLower16(c);
  }
  // The limit keeps pages with endless invented names from growing the map; beyond it, new names
  // still get their key but are worked out each time.
  if (known.size() < 4096) known.emplace(std::move(n), key);
  return key;
}

std::u16string WrittenCssName(std::u16string_view name) {
  bool capitals = std::any_of(name.begin(), name.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
  // A hyphen, or the lack of capitals, marks a name as CSS already, so "zoom" stays "zoom".
  // "fontSize" goes on to the translation and gives "font-size".
  if (name.find(u'-') != std::u16string_view::npos || !capitals) {
    std::u16string out;
    for (char16_t c : name) out.push_back(CharToLower16(c));
    return out;
  }
  return DomNameToCssName(name);
}

const std::vector<std::u16string>& StylePropertyScriptingNames() {
  static const std::vector<std::u16string> names = [] {
    // The set removes doubles, as "text-overflow" and "-ms-text-overflow" share the scripting name
    // "textOverflow", and leaves the list sorted.
    std::set<std::u16string> set;
    for (const char16_t* css : kCssProperties) set.insert(CssNameToDomName(css));
    for (const char16_t* other : kOtherMembers) set.insert(other);
    return std::vector<std::u16string>(set.begin(), set.end());
  }();
  return names;
}

bool IsInheritedProperty(std::u16string_view key) {
  static const std::vector<std::u16string> keys = [] {
    std::vector<std::u16string> v;
    for (const char16_t* css : kInherited) v.push_back(PropertyKey(css));
    // The binary search depends on this order, and its comparison works on views so that no string
    // is made for a question.
    std::sort(v.begin(), v.end());
    return v;
  }();
  return std::binary_search(keys.begin(), keys.end(), key,
                            [](std::u16string_view a, std::u16string_view b) { return a < b; });
}

const std::vector<std::u16string>& ShorthandLonghands(std::u16string_view key) {
  // Lets the function return a reference even for a key that is no shorthand; callers see an empty
  // list.
  static const std::vector<std::u16string> none;
  const Shorthand* s = FindShorthand(key);
  return s ? s->longhands : none;
}

const std::vector<std::u16string>& ShorthandKeys() {
  // Made on first use, then only read (the thread that styles pages).
  static const std::vector<std::u16string> keys = [] {
    std::vector<std::u16string> v;
    // In the order of the table, not sorted: "bordertop" comes before "border".
    for (const auto& s : Shorthands()) v.push_back(PropertyKey(s.name));
    return v;
  }();
  return keys;
}

// Runs parallel to ShorthandLonghands: the same index means the same longhand, here as a key ready
// for comparison.
const std::vector<std::u16string>& ShorthandLonghandKeys(std::u16string_view key) {
  static const std::vector<std::u16string> none;
  const Shorthand* s = FindShorthand(key);
  return s ? s->longhandKeys : none;
}

std::vector<LonghandValue> ExpandShorthand(std::u16string_view key, std::u16string_view value) {
  const Shorthand* s = FindShorthand(key);
  if (!s || value.empty()) return {};
  // The flex and alignment longhands read a keyword they do not know as their initial value:
  // what initial, unset and revert give them too, none of them being inherited or set by the
  // default sheet. Other longhands take only inherit from their shorthand.
  const bool splitInCascade =
      s->kind == ShorthandKind::AlignPair || s->kind == ShorthandKind::FlexFlow || s->kind == ShorthandKind::Flex;
  if (EqualsAscii(value, u"inherit") || (splitInCascade && IsOneOf(value, {u"initial", u"unset", u"revert"}))) {
    std::u16string keyword;
    for (char16_t c : value) keyword.push_back(CharToLower16(c));
    std::vector<LonghandValue> out;
    // Such a keyword stands for the whole value, so each longhand receives it, in lower case
    // whatever the case written.
    for (const auto& l : s->longhands) out.push_back({l, keyword});
    return out;
  }
  switch (s->kind) {
    case ShorthandKind::Box: {
      std::vector<std::u16string> w = SplitWords(value);
      if (w.empty() || w.size() > 4) return {};
      // Missing sides copy the opposite one: "1px 2px" gives 1px, 2px, 1px, 2px, and "1px 2px 3px"
      // gives 1px, 2px, 3px, 2px for top, right, bottom and left.
      if (w.size() == 1) w = {w[0], w[0], w[0], w[0]};
      else if (w.size() == 2) w = {w[0], w[1], w[0], w[1]};
      else if (w.size() == 3) w = {w[0], w[1], w[2], w[1]};
      return Pair(s->longhands, w);
    }
    case ShorthandKind::WidthStyleColor: {
      std::u16string parts[3];
      if (!SplitWidthStyleColor(value, parts)) return {};
      // A colour left out arrives as currentColor, which suits borders; an outline starts from
      // invert.
      if (s->longhands[0] == u"outline-width" && parts[2] == u"currentColor") parts[2] = u"invert";
      return Pair(s->longhands, {parts[0], parts[1], parts[2]});
    }
    case ShorthandKind::Border: {
      std::u16string parts[3];
      if (!SplitWidthStyleColor(value, parts)) return {};
      std::vector<std::u16string> v;
      // Gives twelve values, the same triple for each side, in the order in which the table lists
      // the border's longhands.
      for (int side = 0; side < 4; ++side) v.insert(v.end(), {parts[0], parts[1], parts[2]});
      return Pair(s->longhands, v);
    }
    case ShorthandKind::ListStyle: return ExpandListStyle(*s, value);
    case ShorthandKind::Background: return ExpandBackground(*s, value);
    case ShorthandKind::Font: return ExpandFont(*s, value);
    case ShorthandKind::AlignPair: return ExpandAlignPair(*s, value);
    case ShorthandKind::FlexFlow: return ExpandFlexFlow(*s, value);
    case ShorthandKind::Flex: return ExpandFlex(*s, value);
  }
  return {};
}

std::u16string ComposeShorthand(std::u16string_view key, const std::vector<std::u16string>& v) {
  const Shorthand* s = FindShorthand(key);
  // The cases below index v by fixed numbers, so its size has to match the table first.
  if (!s || v.size() != s->longhands.size()) return {};
  for (const auto& x : v)
    if (x.empty()) return {};
  switch (s->kind) {
    case ShorthandKind::Box:
      // Finds the shortest form by testing from the last side backwards, since a value can be
      // dropped only when those after it are dropped too. 1px, 2px, 1px, 2px gives "1px 2px".
      if (v[3] != v[1]) return v[0] + u' ' + v[1] + u' ' + v[2] + u' ' + v[3];
      if (v[2] != v[0]) return v[0] + u' ' + v[1] + u' ' + v[2];
      if (v[1] != v[0]) return v[0] + u' ' + v[1];
      return v[0];
    case ShorthandKind::Border:
      // Compares each side with the top one: index 7, the bottom style, against index 1. Sides
      // that differ cannot be written as one border, so the result is empty.
      for (size_t i = 3; i < v.size(); ++i)
        if (v[i] != v[i % 3]) return {};
      return Join({v[0], v[1], v[2]});
    case ShorthandKind::Font: {
      // Size and line height form one word, as ExpandFont expects; a normal line height is left
      // out, as are the normal parts before it.
      std::u16string size = v[4] == u"normal" ? v[3] : v[3] + u"/" + v[4];
      std::vector<std::u16string> words;
      for (int i = 0; i < 3; ++i)
        if (v[static_cast<size_t>(i)] != u"normal") words.push_back(v[static_cast<size_t>(i)]);
      words.push_back(size);
      words.push_back(v[5]);
      return Join(words);
    }
    // Differing values are written align first: "first baseline" and "start" give "first baseline
    // start", which ExpandAlignPair splits into the same two.
    case ShorthandKind::AlignPair: return v[0] == v[1] ? v[0] : v[0] + u' ' + v[1];
    // The other kinds are written out in longhand order, as in "1 1 0px" for flex.
    default: return Join(v);
  }
}

}  // namespace engine
