// The flex and grid values of an element's computed style.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

namespace {

// The comparison is exact, so an empty, unknown or differently cased word gives the fallback. The
// table covers the values of all four alignment properties together; callers weed out those that
// make no sense for theirs.
FlexAlign ParseFlexAlign(const std::u16string& v, FlexAlign fallback) {
  static const std::pair<std::u16string_view, FlexAlign> kAligns[] = {
      {u"auto", FlexAlign::Auto}, {u"flex-start", FlexAlign::FlexStart}, {u"start", FlexAlign::FlexStart},
      {u"flex-end", FlexAlign::FlexEnd}, {u"end", FlexAlign::FlexEnd}, {u"center", FlexAlign::Center},
      {u"stretch", FlexAlign::Stretch}, {u"baseline", FlexAlign::Baseline},
      {u"space-between", FlexAlign::SpaceBetween}, {u"space-around", FlexAlign::SpaceAround},
      {u"normal", FlexAlign::Stretch}};
  for (const auto& [name, align] : kAligns)
    if (v == name) return align;
  return fallback;
}

// A non-negative number without a unit.
bool ParseFactor(std::u16string_view v, double& out) {
  double n = 0;
  std::u16string_view unit;
  // On failure out is left untouched, which callers rely on to keep an earlier value or the
  // default. "2" passes, "2px" and "-1" do not.
  if (!ParseCssNumber(v, n, unit) || !unit.empty() || n < 0) return false;
  out = std::min(n, 1e6);
  return true;
}

// A whole number within bounds, as the grid line and span properties take.
bool ParseWhole(std::u16string_view v, int low, int& out) {
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(v, n, unit) || !unit.empty()) return false;
  // Rounded down, then clamped before the cast so that it fits an int: with a low of 1, "2.7"
  // gives 2, "0" gives 1 and "20000" gives 10000. As in ParseFactor, a failed parse leaves out
  // alone.
  out = static_cast<int>(std::clamp(std::floor(n), static_cast<double>(low), 10000.0));
  return true;
}

// Track lists: lengths, percentages, "auto" and fractions ("1fr"), separated by blanks.
std::vector<GridTrack> ParseTracks(const std::u16string& v, const LengthContext& context) {
  std::vector<GridTrack> tracks;
  size_t i = 0;
  // Tracks beyond the first 1000 are dropped without being read, which bounds the memory one
  // declaration can take.
  while (i < v.size() && tracks.size() < 1000) {
    while (i < v.size() && CharIsWideSpace(v[i])) ++i;
    size_t start = i;
    // A function's blanks belong to it: "calc(100% - 10px)" is one track.
    int depth = 0;
    // Blanks end a word only outside parentheses; with an unclosed one the word runs to the end of
    // the value.
    while (i < v.size() && (depth > 0 || !CharIsWideSpace(v[i]))) {
      if (v[i] == u'(') ++depth;
      else if (v[i] == u')' && depth > 0) --depth;
      ++i;
    }
    // Only trailing blanks were left, so there is no further track.
    if (start == i) break;
    std::u16string word = Lower(v.substr(start, i - start));
    GridTrack t;
    double n = 0;
    std::u16string_view unit;
    // The two content keywords are not told apart from "auto" here; all three give the same kind
    // of track.
    if (word == u"auto" || word == u"min-content" || word == u"max-content") {
      t.kind = GridTrack::Kind::Auto;
    } else if (ParseCssNumber(word, n, unit) && unit == u"fr" && n >= 0) {
      t.kind = GridTrack::Kind::Fr;
      t.fr = std::min(n, 1e6);
    } else if (Length l; ParseCssLength(word, context, l) && !l.isAuto() && (l.needsBase() || l.value >= 0)) {
      // A negative plain length makes the list unreadable, but one that needs a base passes
      // whatever its value, as its size is known only once the base is.
      t.kind = GridTrack::Kind::Length;
      t.length = l;
    } else {
      // The tracks already read are thrown away too: "100px bogus 1fr" gives an empty list, not
      // one track.
      return {};  // an unreadable list is no list
    }
    tracks.push_back(t);
  }
  return tracks;
}

}  // namespace

// Fills in the flex and grid fields of s. The alignments and track lists are set on each call,
// while direction, wrap, factors, basis, order and grid positions change only when a value parses
// and otherwise keep what s held. The property keys are static, so they are made once rather than
// for each element.
void ComputeFlexAndGrid(const StyleResolver& r, const LengthContext& context, BoxStyle& s) {
  static const std::u16string kDirection = PropertyKey(u"flex-direction"), kWrap = PropertyKey(u"flex-wrap"),
                              kFlow = PropertyKey(u"flex-flow"), kJustify = PropertyKey(u"justify-content"),
                              kAlignItems = PropertyKey(u"align-items"), kAlignSelf = PropertyKey(u"align-self"),
                              kAlignContent = PropertyKey(u"align-content"), kFlex = PropertyKey(u"flex"),
                              kGrow = PropertyKey(u"flex-grow"), kShrink = PropertyKey(u"flex-shrink"),
                              kBasis = PropertyKey(u"flex-basis"), kOrder = PropertyKey(u"order"),
                              kColumns = PropertyKey(u"-ms-grid-columns"), kRows = PropertyKey(u"-ms-grid-rows"),
                              kColumn = PropertyKey(u"-ms-grid-column"), kRow = PropertyKey(u"-ms-grid-row"),
                              kColumnSpan = PropertyKey(u"-ms-grid-column-span"),
                              kRowSpan = PropertyKey(u"-ms-grid-row-span");
  auto words = [](const std::u16string& v) {
    std::vector<std::u16string> out;
    size_t i = 0;
    while (i < v.size() && out.size() < 8) {
      while (i < v.size() && CharIsWideSpace(v[i])) ++i;
      size_t start = i;
      while (i < v.size() && !CharIsWideSpace(v[i])) ++i;
      if (start < i) out.push_back(v.substr(start, i - start));
    }
    return out;
  };
  // The word itself picks the field, so the same function serves the shorthand, where direction
  // and wrap may come in either order, and both longhands. An empty or unknown word changes
  // nothing.
  auto direction = [&](const std::u16string& v) {
    if (v == u"row") s.flexDirection = FlexDirection::Row;
    else if (v == u"row-reverse") s.flexDirection = FlexDirection::RowReverse;
    else if (v == u"column") s.flexDirection = FlexDirection::Column;
    else if (v == u"column-reverse") s.flexDirection = FlexDirection::ColumnReverse;
    else if (v == u"nowrap") s.flexWrap = FlexWrap::NoWrap;
    else if (v == u"wrap") s.flexWrap = FlexWrap::Wrap;
    else if (v == u"wrap-reverse") s.flexWrap = FlexWrap::WrapReverse;
  };
  // The shorthand goes first so that the longhands override it: "column wrap" followed by a
  // flex-direction of "row" ends as a wrapping row.
  for (const auto& w : words(r.keyword(kFlow))) direction(w);
  direction(r.keyword(kDirection));
  direction(r.keyword(kWrap));
  s.justifyContent = ParseFlexAlign(r.keyword(kJustify), FlexAlign::FlexStart);
  // Values without a meaning along the main axis fall back to the start. "normal" takes this way
  // too, as the parser turns it into Stretch.
  if (s.justifyContent == FlexAlign::Stretch || s.justifyContent == FlexAlign::Auto ||
      s.justifyContent == FlexAlign::Baseline)
    s.justifyContent = FlexAlign::FlexStart;
  s.alignItems = ParseFlexAlign(r.keyword(kAlignItems), FlexAlign::Stretch);
  // Spacing values share out room between several things and can't place one item, and Auto would
  // have no container value to defer to.
  if (s.alignItems == FlexAlign::Auto || s.alignItems == FlexAlign::SpaceBetween ||
      s.alignItems == FlexAlign::SpaceAround)
    s.alignItems = FlexAlign::Stretch;
  // Auto is allowed to stand here, unlike for align-items: in CSS it means that the item follows
  // its container's align-items.
  s.alignSelf = ParseFlexAlign(r.keyword(kAlignSelf), FlexAlign::Auto);
  if (s.alignSelf == FlexAlign::SpaceBetween || s.alignSelf == FlexAlign::SpaceAround) s.alignSelf = FlexAlign::Auto;
  s.alignContent = ParseFlexAlign(r.keyword(kAlignContent), FlexAlign::Stretch);
  if (s.alignContent == FlexAlign::Auto || s.alignContent == FlexAlign::Baseline) s.alignContent = FlexAlign::Stretch;

  // The shorthand first ("none", "auto", "<grow> [<shrink>] [<basis>]"), then the longhands.
  std::u16string flex = r.keyword(kFlex);
  // Neither keyword touches the basis, which keeps the value s came with.
  if (flex == u"none") {
    s.flexGrow = s.flexShrink = 0;
  } else if (flex == u"auto") {
    s.flexGrow = s.flexShrink = 1;
  } else if (!flex.empty()) {
    std::vector<std::u16string> parts = words(flex);
    int factors = 0;
    bool basisSet = false;
    for (const auto& w : parts) {
      double n = 0;
      Length l;
      // Up to two plain numbers are factors, grow before shrink; a third is tried as a length. "2
      // 3 10px" gives grow 2, shrink 3 and a basis of 10 px, while "1" gives grow 1, leaves shrink
      // alone and gets the zero basis below.
      if (factors < 2 && !basisSet && ParseFactor(w, n)) {
        (factors++ == 0 ? s.flexGrow : s.flexShrink) = n;
      } else if (!basisSet && ParseCssLength(w, context, l)) {
        s.flexBasis = l;
        basisSet = true;
      }
    }
    // A bare number means a basis of zero.
    if (factors > 0 && !basisSet) s.flexBasis = Length::Px(0);
  }
  // A missing or unreadable longhand leaves what the shorthand set, because the parser writes only
  // on success.
  ParseFactor(r.keyword(kGrow), s.flexGrow);
  ParseFactor(r.keyword(kShrink), s.flexShrink);
  // Parsed into a local first, so that a negative basis can be refused without losing the earlier
  // one.
  if (Length l; ParseCssLength(r.keyword(kBasis), context, l) && (l.isAuto() || l.value >= 0)) s.flexBasis = l;
  ParseWhole(r.keyword(kOrder), -10000, s.order);

  s.gridColumns = ParseTracks(r.get(kColumns), context);
  s.gridRows = ParseTracks(r.get(kRows), context);
  // Lines and spans count from 1, so zero and negative values are raised to 1.
  ParseWhole(r.keyword(kColumn), 1, s.gridColumn);
  ParseWhole(r.keyword(kRow), 1, s.gridRow);
  ParseWhole(r.keyword(kColumnSpan), 1, s.gridColumnSpan);
  ParseWhole(r.keyword(kRowSpan), 1, s.gridRowSpan);
}

}  // namespace engine
