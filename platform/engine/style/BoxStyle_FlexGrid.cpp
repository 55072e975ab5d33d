// The flex and grid values of an element's computed style.
#include <algorithm>
#include <cmath>
#include <vector>
#include <string_view>

#include "platform/base/CharClass.h"
#include "platform/engine/dom/CaseFold.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Keywords compared as views: their length is known, so most comparisons end at the sizes.
using namespace std::string_view_literals;

namespace {

FlexAlign ParseFlexAlign(const std::u16string& v, FlexAlign fallback) {
  static const std::pair<std::u16string_view, FlexAlign> kAligns[] = {
      {u"auto", FlexAlign::Auto}, {u"flex-start", FlexAlign::FlexStart}, {u"start", FlexAlign::FlexStart},
      {u"flex-end", FlexAlign::FlexEnd}, {u"end", FlexAlign::FlexEnd}, {u"center", FlexAlign::Center},
      {u"stretch", FlexAlign::Stretch}, {u"baseline", FlexAlign::Baseline},
      {u"space-between", FlexAlign::SpaceBetween}, {u"space-around", FlexAlign::SpaceAround},
      {u"space-evenly", FlexAlign::SpaceEvenly}, {u"normal", FlexAlign::Stretch},
      {u"first baseline", FlexAlign::Baseline}};
  // What "safe" and "unsafe" ask of an overflowing box is not drawn: the alignment after them is.
  std::u16string_view word = v;
  for (std::u16string_view prefix : {u"safe "sv, u"unsafe "sv})
    if (word.starts_with(prefix)) word.remove_prefix(prefix.size());
  for (const auto& [name, align] : kAligns)
    if (word == name) return align;
  return fallback;
}

// A non-negative number without a unit.
bool ParseFactor(std::u16string_view v, double& out) {
  double n = 0;
  if (!ParseCssPlainNumber(v, n) || n < 0) return false;
  out = std::min(n, 1e6);
  return true;
}

// A whole number within bounds, as the grid line and span properties take.
bool ParseWhole(std::u16string_view v, int low, int& out) {
  double n = 0;
  std::u16string_view unit;
  if (!ParseCssNumber(v, n, unit) || !unit.empty()) return false;
  out = static_cast<int>(std::clamp(std::floor(n), static_cast<double>(low), 10000.0));
  return true;
}

// The blank-separated words of a value; a function's blanks belong to it
// ("calc(100% - 10px)" and "minmax(10px, 1fr)" are one word each).
std::vector<std::u16string> Words(std::u16string_view v) {
  std::vector<std::u16string> out;
  size_t i = 0;
  while (i < v.size()) {
    while (i < v.size() && CharIsWideSpace(v[i])) ++i;
    size_t start = i;
    int depth = 0;
    while (i < v.size() && (depth > 0 || !CharIsWideSpace(v[i]))) {
      if (v[i] == u'(') ++depth;
      else if (v[i] == u')' && depth > 0) --depth;
      ++i;
    }
    if (start < i) out.emplace_back(v.substr(start, i - start));
  }
  return out;
}

// The arguments of "name(a, b)" when word is that function; false otherwise.
bool FunctionArguments(std::u16string_view word, std::u16string_view name, std::vector<std::u16string>& args) {
  if (word.size() < name.size() + 2 || word.substr(0, name.size()) != name || word[name.size()] != u'(' ||
      word.back() != u')')
    return false;
  std::u16string_view inner = word.substr(name.size() + 1, word.size() - name.size() - 2);
  args.clear();
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= inner.size(); ++i) {
    if (i == inner.size() || (inner[i] == u',' && depth == 0)) {
      std::u16string_view a = inner.substr(start, i - start);
      while (!a.empty() && CharIsWideSpace(a.front())) a.remove_prefix(1);
      while (!a.empty() && CharIsWideSpace(a.back())) a.remove_suffix(1);
      args.emplace_back(a);
      start = i + 1;
    } else if (inner[i] == u'(') {
      ++depth;
    } else if (inner[i] == u')' && depth > 0) {
      --depth;
    }
  }
  return true;
}

// One track size: a length, a percentage, a fraction, a content keyword or minmax().
bool ParseTrack(const std::u16string& word, const LengthContext& context, GridTrack& t) {
  std::vector<std::u16string> args;
  if (FunctionArguments(word, u"minmax", args)) {
    GridTrack low, high;
    if (args.size() != 2 || !ParseTrack(args[0], context, low) || !ParseTrack(args[1], context, high) ||
        low.kind == GridTrack::Kind::Fr || low.hasMin || high.hasMin)
      return false;
    t = high;
    t.hasMin = low.kind == GridTrack::Kind::Length;
    t.min = low.length;
    return true;
  }
  double n = 0;
  std::u16string_view unit;
  if (word == u"auto"sv || word == u"min-content"sv || word == u"max-content"sv) {
    t.kind = GridTrack::Kind::Auto;
  } else if (ParseCssNumber(word, n, unit) && unit == u"fr"sv && n >= 0) {
    t.kind = GridTrack::Kind::Fr;
    t.fr = std::min(n, 1e6);
  } else if (Length l; ParseCssLength(word, context, l) && !l.isAuto() && (l.needsBase() || l.value >= 0)) {
    t.kind = GridTrack::Kind::Length;
    t.length = l;
  } else {
    return false;
  }
  return true;
}

constexpr size_t kMaxTrackList = 1000;

// A track whose size does not wait for the grid's content or free room, as the
// tracks of repeat(auto-fill, ...) must be: a length, or minmax() with a length least.
bool IsFixedTrack(const GridTrack& t) {
  return t.kind == GridTrack::Kind::Length || (t.hasMin && t.kind != GridTrack::Kind::Auto);
}

// Track lists: track sizes separated by blanks, repeat(n, ...) of them, at most one
// repeat(auto-fill | auto-fit, ...) of fixed tracks (into autoRepeat, when given), and
// line names in brackets (which place nothing here and are passed over).
bool ParseTrackWords(const std::vector<std::u16string>& words, const LengthContext& context,
                     std::vector<GridTrack>& tracks, GridAutoRepeat* autoRepeat) {
  bool inNames = false;
  for (const std::u16string& word : words) {
    if (tracks.size() >= kMaxTrackList) break;
    if (inNames || word.front() == u'[') {
      inNames = word.back() != u']';
      continue;
    }
    std::vector<std::u16string> args;
    if (word.front() == u'(') return false;  // the prefixed lists' repetition is theirs alone
    if (autoRepeat && FunctionArguments(word, u"repeat", args)) {
      if (args.size() != 2) return false;
      std::vector<GridTrack> once;
      if (!ParseTrackWords(Words(args[1]), context, once, nullptr) || once.empty()) return false;
      if (args[0] == u"auto-fill"sv || args[0] == u"auto-fit"sv) {
        if (!autoRepeat->tracks.empty() || !std::all_of(once.begin(), once.end(), IsFixedTrack)) return false;
        autoRepeat->at = tracks.size();
        autoRepeat->tracks = std::move(once);
        autoRepeat->fit = args[0] == u"auto-fit"sv;
        continue;
      }
      int count = 0;
      if (!ParseWhole(args[0], 1, count)) return false;
      for (int k = 0; k < count && tracks.size() < kMaxTrackList; ++k)
        for (const GridTrack& t : once)
          if (tracks.size() < kMaxTrackList) tracks.push_back(t);
      continue;
    }
    GridTrack t;
    if (!ParseTrack(word, context, t)) return false;
    tracks.push_back(t);
  }
  return true;
}

// The prefixed lists write a repetition as "(10px 1fr)[3]": the tracks in brackets, then
// the count in square brackets, with or without a blank between. They have no line
// names and no repeat(); what they give is the standard list with the repetitions
// written out.
bool ExpandPrefixedRepeats(const std::vector<std::u16string>& words, std::vector<std::u16string>& out) {
  out.clear();
  for (size_t i = 0; i < words.size(); ++i) {
    std::u16string_view word = words[i];
    if (word.front() == u'[') return false;
    if (word.front() != u'(') {
      out.emplace_back(word);
      continue;
    }
    size_t close = word.rfind(u')');
    if (close == std::u16string_view::npos) return false;
    std::u16string_view countText = word.substr(close + 1);
    if (countText.empty() && i + 1 < words.size() && words[i + 1].front() == u'[') countText = words[++i];
    int count = 1;  // brackets without a count stand once
    if (!countText.empty()) {
      if (countText.size() < 3 || countText.front() != u'[' || countText.back() != u']' ||
          !ParseWhole(countText.substr(1, countText.size() - 2), 0, count) || count < 1)
        return false;
    }
    std::vector<std::u16string> once = Words(word.substr(1, close - 1));
    if (once.empty()) return false;
    for (const auto& w : once)
      if (w.front() == u'(' || w.front() == u'[') return false;
    for (int k = 0; k < count && out.size() < kMaxTrackList; ++k)
      for (const auto& w : once)
        if (out.size() < kMaxTrackList) out.push_back(w);
  }
  return true;
}

std::vector<GridTrack> ParsePrefixedTracks(const std::u16string& v, const LengthContext& context) {
  std::vector<std::u16string> words;
  std::vector<GridTrack> tracks;
  if (!ExpandPrefixedRepeats(Words(Lower(v)), words) || !ParseTrackWords(words, context, tracks, nullptr)) return {};
  return tracks;
}

std::vector<GridTrack> ParseTracks(const std::u16string& v, const LengthContext& context,
                                   GridAutoRepeat* autoRepeat = nullptr) {
  std::vector<GridTrack> tracks;
  GridAutoRepeat repeat;
  // An unreadable list is no list.
  if (!ParseTrackWords(Words(Lower(v)), context, tracks, &repeat) || (!autoRepeat && !repeat.tracks.empty()))
    return {};
  if (autoRepeat) *autoRepeat = std::move(repeat);
  return tracks;
}

// One end of a placement: "auto", a line number, "span n", or an area name.
GridLine ParseGridLine(std::u16string_view v) {
  GridLine out;
  std::vector<std::u16string> words = Words(v);
  bool span = false;
  int number = 0;
  std::u16string name;
  for (const auto& w : words) {
    std::u16string lower = Lower(w);
    if (lower == u"span"sv) {
      span = true;
    } else if (lower == u"auto"sv) {
      return {};
    } else if (int n = 0; ParseWhole(lower, -10000, n)) {
      number = n;
    } else {
      name = w;
    }
  }
  if (span) {
    out.span = std::max(1, number);
  } else if (number != 0) {
    out.line = number;
  } else {
    out.name = name;
  }
  return out;
}

// "a / b" parts of a placement shorthand, trimmed; none when it is not set.
std::vector<std::u16string> SlashParts(std::u16string_view v) {
  std::vector<std::u16string> parts;
  if (v.empty()) return parts;
  size_t start = 0;
  for (size_t i = 0; i <= v.size(); ++i) {
    if (i == v.size() || v[i] == u'/') {
      std::u16string_view p = v.substr(start, i - start);
      while (!p.empty() && CharIsWideSpace(p.front())) p.remove_prefix(1);
      while (!p.empty() && CharIsWideSpace(p.back())) p.remove_suffix(1);
      parts.emplace_back(p);
      start = i + 1;
    }
  }
  return parts;
}

// The strings of grid-template-areas, each a row of blank-separated cell names.
std::vector<std::u16string> ParseAreas(std::u16string_view v) {
  std::vector<std::u16string> rows;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != u'"' && v[i] != u'\'') continue;
    size_t end = v.find(v[i], i + 1);
    if (end == std::u16string_view::npos) break;
    rows.emplace_back(v.substr(i + 1, end - i - 1));
    i = end;
  }
  return rows;
}

// The template form of grid-template (and of grid): "rows / columns", or rows of area
// strings, each with its size after it (auto when none), then "/ columns". False when
// the value is none of these.
bool SplitTemplate(std::u16string_view v, std::u16string& rows, std::u16string& columns,
                   std::vector<std::u16string>& areas) {
  size_t slash = std::u16string_view::npos;
  int depth = 0;
  char16_t quote = 0;
  for (size_t i = 0; i < v.size() && slash == std::u16string_view::npos; ++i) {
    char16_t c = v[i];
    if (quote) quote = c == quote ? 0 : quote;
    else if (c == u'"' || c == u'\'') quote = c;
    else if (c == u'(') ++depth;
    else if (c == u')' && depth > 0) --depth;
    else if (c == u'/' && depth == 0) slash = i;
  }
  if (slash == std::u16string_view::npos) return false;
  std::u16string_view before = v.substr(0, slash);
  columns = std::u16string(v.substr(slash + 1));
  if (before.find_first_of(u"\"'") == std::u16string_view::npos) {
    rows = std::u16string(before);
    return true;
  }
  // Each string starts a row; a size between it and the next string is that row's.
  rows.clear();
  areas = ParseAreas(before);
  size_t i = 0;
  for (size_t row = 0; row < areas.size(); ++row) {
    size_t open = before.find_first_of(u"\"'", i);
    size_t close = before.find(before[open], open + 1);
    size_t next = before.find_first_of(u"\"'", close + 1);
    std::u16string size;
    for (const auto& w : Words(before.substr(close + 1, next == std::u16string_view::npos ? next : next - close - 1)))
      if (w.front() != u'[') size = w;
    rows += (rows.empty() ? u"" : u" ") + (size.empty() ? std::u16string(u"auto") : size);
    i = close + 1;
  }
  return true;
}

// A gap length: "normal" is none, percentages resolve against nothing here.
int ParseGap(const std::u16string& v, const LengthContext& context) {
  Length l;
  if (v.empty() || !ParseCssLength(v, context, l, false) || l.isAuto() || l.value < 0) return 0;
  return std::min(static_cast<int>(std::lround(l.value)), 100000);
}

}  // namespace

void ComputeFlexAndGrid(const StyleResolver& r, const LengthContext& context, BoxStyle& s) {
  static const StyleKey kDirection = PropertyKey(u"flex-direction"), kWrap = PropertyKey(u"flex-wrap"),
                              kJustify = PropertyKey(u"justify-content"),
                              kAlignItems = PropertyKey(u"align-items"), kAlignSelf = PropertyKey(u"align-self"),
                              kAlignContent = PropertyKey(u"align-content"),
                              kGrow = PropertyKey(u"flex-grow"), kShrink = PropertyKey(u"flex-shrink"),
                              kBasis = PropertyKey(u"flex-basis"), kOrder = PropertyKey(u"order"),
                              kColumns = PropertyKey(u"-ms-grid-columns"), kRows = PropertyKey(u"-ms-grid-rows"),
                              kColumn = PropertyKey(u"-ms-grid-column"), kRow = PropertyKey(u"-ms-grid-row"),
                              kColumnSpan = PropertyKey(u"-ms-grid-column-span"),
                              kRowSpan = PropertyKey(u"-ms-grid-row-span");
  static const StyleKey kJustifyItems = PropertyKey(u"justify-items"),
                              kJustifySelf = PropertyKey(u"justify-self");
  static const StyleKey kTemplateColumns = PropertyKey(u"grid-template-columns"),
                              kTemplateRows = PropertyKey(u"grid-template-rows"),
                              kTemplateAreas = PropertyKey(u"grid-template-areas");
  static const StyleKey kTemplate = PropertyKey(u"grid-template"), kGrid = PropertyKey(u"grid");
  static const StyleKey kAutoColumns = PropertyKey(u"grid-auto-columns"),
                              kAutoRows = PropertyKey(u"grid-auto-rows"), kAutoFlow = PropertyKey(u"grid-auto-flow");
  static const StyleKey kGap = PropertyKey(u"gap"), kGridGap = PropertyKey(u"grid-gap"),
                              kRowGap = PropertyKey(u"row-gap"), kGridRowGap = PropertyKey(u"grid-row-gap"),
                              kColumnGap = PropertyKey(u"column-gap"),
                              kGridColumnGap = PropertyKey(u"grid-column-gap");
  static const StyleKey kColumnCount = PropertyKey(u"column-count"), kColumnWidth = PropertyKey(u"column-width"),
                              kColumnsShorthand = PropertyKey(u"columns");
  static const StyleKey kArea = PropertyKey(u"grid-area"), kGridRow = PropertyKey(u"grid-row"),
                              kGridColumn = PropertyKey(u"grid-column"),
                              kRowStart = PropertyKey(u"grid-row-start"), kRowEnd = PropertyKey(u"grid-row-end"),
                              kColumnStart = PropertyKey(u"grid-column-start"),
                              kColumnEnd = PropertyKey(u"grid-column-end");
  static const StyleKeyGroup kAll{&kDirection, &kWrap, &kJustify, &kAlignItems, &kAlignSelf, &kAlignContent,
                                  &kGrow, &kShrink, &kBasis, &kOrder, &kColumns, &kRows, &kColumn, &kRow,
                                  &kColumnSpan, &kRowSpan, &kTemplateColumns, &kTemplateRows, &kTemplateAreas,
                                  &kTemplate, &kGrid, &kAutoColumns, &kAutoRows, &kAutoFlow, &kGap, &kGridGap,
                                  &kRowGap, &kGridRowGap, &kColumnGap, &kGridColumnGap, &kColumnCount, &kColumnWidth,
                                  &kColumnsShorthand, &kArea, &kGridRow, &kGridColumn, &kRowStart, &kRowEnd,
                                  &kColumnStart, &kColumnEnd,
                                  &kJustifyItems, &kJustifySelf};
  // With none of them set, every value below stays as a new style has it but one: no track
  // list at all is the standard grid's. Most elements skip the reading.
  if (!r.maySetAny(kAll)) {
    s.standardGrid = true;
    return;
  }
  auto direction = [&](const std::u16string& v) {
    if (v == u"row"sv) s.flexDirection = FlexDirection::Row;
    else if (v == u"row-reverse"sv) s.flexDirection = FlexDirection::RowReverse;
    else if (v == u"column"sv) s.flexDirection = FlexDirection::Column;
    else if (v == u"column-reverse"sv) s.flexDirection = FlexDirection::ColumnReverse;
    else if (v == u"nowrap"sv) s.flexWrap = FlexWrap::NoWrap;
    else if (v == u"wrap"sv) s.flexWrap = FlexWrap::Wrap;
    else if (v == u"wrap-reverse"sv) s.flexWrap = FlexWrap::WrapReverse;
  };
  // flex-flow and the place-* shorthands reach here as their longhands, the cascade having
  // weighed each part against the longhand's own declarations.
  direction(r.keyword(kDirection));
  direction(r.keyword(kWrap));
  std::u16string align, justify;
  auto alignPair = [&](const StyleKey& alignKey, const StyleKey& justifyKey) {
    align = r.keyword(alignKey), justify = r.keyword(justifyKey);
  };
  auto isDistribution = [](FlexAlign a) {
    return a == FlexAlign::SpaceBetween || a == FlexAlign::SpaceAround || a == FlexAlign::SpaceEvenly;
  };
  alignPair(kAlignContent, kJustify);
  s.justifyContent = ParseFlexAlign(justify, FlexAlign::FlexStart);
  if (s.justifyContent == FlexAlign::Stretch || s.justifyContent == FlexAlign::Auto ||
      s.justifyContent == FlexAlign::Baseline)
    s.justifyContent = FlexAlign::FlexStart;
  s.alignContent = ParseFlexAlign(align, FlexAlign::Stretch);
  if (s.alignContent == FlexAlign::Auto || s.alignContent == FlexAlign::Baseline) s.alignContent = FlexAlign::Stretch;
  alignPair(kAlignItems, kJustifyItems);
  s.alignItems = ParseFlexAlign(align, FlexAlign::Stretch);
  if (s.alignItems == FlexAlign::Auto || isDistribution(s.alignItems)) s.alignItems = FlexAlign::Stretch;
  s.justifyItems = ParseFlexAlign(justify, FlexAlign::Stretch);
  if (s.justifyItems == FlexAlign::Auto || isDistribution(s.justifyItems)) s.justifyItems = FlexAlign::Stretch;
  alignPair(kAlignSelf, kJustifySelf);
  s.alignSelf = ParseFlexAlign(align, FlexAlign::Auto);
  if (isDistribution(s.alignSelf)) s.alignSelf = FlexAlign::Auto;
  s.justifySelf = ParseFlexAlign(justify, FlexAlign::Auto);
  if (isDistribution(s.justifySelf)) s.justifySelf = FlexAlign::Auto;

  // flex reaches here as its longhands too.
  ParseFactor(r.keyword(kGrow), s.flexGrow);
  ParseFactor(r.keyword(kShrink), s.flexShrink);
  if (Length l; ParseCssLength(r.keyword(kBasis), context, l) && (l.isAuto() || l.value >= 0)) s.flexBasis = l;
  ParseWhole(r.keyword(kOrder), -10000, s.order);

  // The standard track lists stand before the -ms-grid ones where both are given.
  std::u16string columns = r.get(kTemplateColumns), rows = r.get(kTemplateRows);
  s.gridAreas = ParseAreas(r.get(kTemplateAreas));
  // The shorthands fill what the longhands leave; grid in its auto-flow form is not a template.
  std::u16string shorthand = r.get(kTemplate);
  if (shorthand.empty() && Lower(r.get(kGrid)).find(u"auto-flow") == std::u16string::npos) shorthand = r.get(kGrid);
  std::u16string shortRows, shortColumns;
  std::vector<std::u16string> shortAreas;
  if (SplitTemplate(shorthand, shortRows, shortColumns, shortAreas)) {
    if (rows.empty()) rows = shortRows;
    if (columns.empty()) columns = shortColumns;
    if (s.gridAreas.empty()) s.gridAreas = std::move(shortAreas);
  }
  // The prefixed lists stand in for the standard ones where those are not given; a
  // container with only prefixed tracks keeps the prefixed grid's ways (no automatic
  // placement, auto tracks at their content).
  std::u16string msColumns = r.get(kColumns), msRows = r.get(kRows);
  s.standardGrid = !columns.empty() || !rows.empty() || !s.gridAreas.empty() || (msColumns.empty() && msRows.empty());
  s.gridColumns = columns.empty() ? ParsePrefixedTracks(msColumns, context)
                                  : ParseTracks(columns, context, &s.gridColumnsRepeat);
  s.gridRows = rows.empty() ? ParsePrefixedTracks(msRows, context) : ParseTracks(rows, context, &s.gridRowsRepeat);
  s.gridAutoColumns = ParseTracks(r.get(kAutoColumns), context);
  s.gridAutoRows = ParseTracks(r.get(kAutoRows), context);
  // grid-auto-flow: [row | column] || dense; anything else leaves the default.
  bool flowColumn = false, flowDense = false, flowRead = true;
  for (const auto& w : Words(Lower(r.get(kAutoFlow)))) {
    if (w == u"column"sv) flowColumn = true;
    else if (w == u"dense"sv) flowDense = true;
    else if (w != u"row"sv) flowRead = false;
  }
  if (flowRead) s.gridFlowColumn = flowColumn, s.gridFlowDense = flowDense;
  // A longhand gap stands before the shorthand's part.
  std::u16string gap = r.get(kGap);
  if (gap.empty()) gap = r.get(kGridGap);
  std::vector<std::u16string> gapParts = Words(gap);
  std::u16string rowGap = r.get(kRowGap), columnGap = r.get(kColumnGap);
  if (rowGap.empty()) rowGap = r.get(kGridRowGap);
  if (columnGap.empty()) columnGap = r.get(kGridColumnGap);
  if (rowGap.empty() && !gapParts.empty()) rowGap = gapParts[0];
  if (columnGap.empty() && !gapParts.empty()) columnGap = gapParts.size() > 1 ? gapParts[1] : gapParts[0];
  s.gridRowGap = ParseGap(rowGap, context);
  s.gridColumnGap = ParseGap(columnGap, context);

  // Multi-column layout (the columns shorthand gives a count, a width or both);
  // column-gap "normal" is 1em there.
  std::u16string count = r.get(kColumnCount), width = r.get(kColumnWidth);
  for (const auto& w : Words(r.get(kColumnsShorthand))) {
    int n = 0;
    if (ParseWhole(w, 1, n) && w.find(u'.') == std::u16string::npos) {
      if (count.empty()) count = w;
    } else if (width.empty()) {
      width = w;
    }
  }
  if (int n = 0; ParseWhole(count, 1, n)) s.columnCount = std::min(n, 1000);
  if (Length l; !width.empty() && ParseCssLength(width, context, l, false) && l.kind == Length::Kind::Px && l.value > 0)
    s.columnWidth = std::min(static_cast<int>(std::lround(l.value)), 100000);
  if (s.isMultiColumn())
    s.columnGap = columnGap.empty() || Lower(columnGap) == u"normal"sv ? static_cast<int>(std::lround(context.fontPx))
                                                                      : s.gridColumnGap;

  // Placement: longhands, else the grid-row/grid-column shorthands, else grid-area.
  std::vector<std::u16string> area = SlashParts(r.get(kArea));
  std::vector<std::u16string> row = SlashParts(r.get(kGridRow)), column = SlashParts(r.get(kGridColumn));
  // grid-area: row-start / column-start / row-end / column-end; a lone name stands for all four.
  auto areaPart = [&](size_t i) -> std::u16string {
    if (area.empty() || area[0].empty()) return {};
    if (i < area.size()) return area[i];
    GridLine first = ParseGridLine(area[0]);
    return first.name.empty() ? std::u16string() : area[0];
  };
  auto pick = [&](const StyleKey& key, const std::vector<std::u16string>& shorthand, size_t part,
                  size_t areaIndex) {
    std::u16string v = r.get(key);
    if (v.empty() && !shorthand.empty() && !shorthand[0].empty()) {
      if (part < shorthand.size()) {
        v = shorthand[part];
      } else if (GridLine first = ParseGridLine(shorthand[0]); !first.name.empty()) {
        v = shorthand[0];  // "grid-row: name" ends at the same area's other edge
      }
    }
    if (v.empty()) v = areaPart(areaIndex);
    return ParseGridLine(v);
  };
  s.gridRowStart = pick(kRowStart, row, 0, 0);
  s.gridColumnStart = pick(kColumnStart, column, 0, 1);
  s.gridRowEnd = pick(kRowEnd, row, 1, 2);
  s.gridColumnEnd = pick(kColumnEnd, column, 1, 3);

  // The prefixed placement is the start line and a span, on an axis none of the
  // standard properties above places.
  auto prefixed = [&](const StyleKey& lineKey, const StyleKey& spanKey, GridLine& start, GridLine& end) {
    if (!start.isAuto() || !end.isAuto()) return;
    if (std::u16string v = r.keyword(lineKey); !v.empty()) {
      start.line = 1;  // an unreadable or too small line is the first
      ParseWhole(v, 1, start.line);
    }
    if (int span = 1; ParseWhole(r.keyword(spanKey), 1, span) && span > 1) end.span = span;
  };
  prefixed(kRow, kRowSpan, s.gridRowStart, s.gridRowEnd);
  prefixed(kColumn, kColumnSpan, s.gridColumnStart, s.gridColumnEnd);
}

}  // namespace engine
