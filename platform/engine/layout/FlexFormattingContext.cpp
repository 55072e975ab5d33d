#include "platform/engine/layout/FlexFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

constexpr int kMaxExtent = 1 << 26;

int Round(double v) { return static_cast<int>(std::lround(std::clamp(v, -1.0 * kMaxExtent, 1.0 * kMaxExtent))); }

// A length of the main or cross axis as a border-box size; -1 when it is auto or
// depends on an unknown base.
int BorderSize(const Length& l, int base, BoxSizing sizing, int edges) {
  if (l.isAuto() || (l.needsBase() && base < 0)) return -1;
  int v = l.resolve(base, 0);
  return sizing == BoxSizing::ContentBox ? std::max(0, v) + edges : std::max(v, edges);
}

}  // namespace

void DistributeFreeRoom(FlexAlign how, int leftover, size_t count, double& start, double& gap) {
  start = gap = 0;
  if (count == 0) return;
  switch (how) {
    case FlexAlign::FlexEnd: start = leftover; break;
    case FlexAlign::Center: start = leftover / 2.0; break;
    case FlexAlign::SpaceBetween:
      if (leftover > 0 && count > 1) gap = static_cast<double>(leftover) / (count - 1);
      break;
    // Too little room centres what there is.
    case FlexAlign::SpaceAround:
      if (leftover > 0) {
        gap = static_cast<double>(leftover) / count;
        start = gap / 2;
      } else {
        start = leftover / 2.0;
      }
      break;
    case FlexAlign::SpaceEvenly:
      if (leftover > 0) {
        gap = static_cast<double>(leftover) / (count + 1);
        start = gap;
      } else {
        start = leftover / 2.0;
      }
      break;
    default: break;
  }
}

struct FlexFormattingContext::Item {
  LayoutBox* box = nullptr;
  int base = 0;           // flex base size (border box)
  int hypothetical = 0;   // base within min and max
  int target = 0;         // final main size (border box)
  int minMain = 0, maxMain = INT_MAX;
  int marginMain = 0, marginCross = 0;
  int cross = 0;          // border-box cross size after layout
  FlexAlign align = FlexAlign::Stretch;
  bool baseline = false;  // align-self: baseline in a row
  int ascent = 0;         // the item's baseline below its margin-box top, when baseline
  int mainPos = 0, crossPos = 0;  // margin-box offsets within the content box
  int outerMain() const { return target + marginMain; }
  int outerCross() const { return cross + marginCross; }
};

struct FlexFormattingContext::Line {
  size_t first = 0, last = 0;  // [first, last) of the items
  int cross = 0;
  int crossPos = 0;
  int ascent = 0;  // the largest ascent of its baseline-aligned items
};

struct FlexFormattingContext::Run {
  LayoutBox* b = nullptr;
  int ownHeight = -1;
  bool column = false, reverse = false;
  int cw = 0;
  int mainSize = -1, crossSize = -1;  // -1: the content decides
  // The gaps between items of a line and between lines (row-gap runs between rows).
  int mainGap = 0, crossGap = 0;
  std::vector<Item> items;
  std::vector<Line> lines;
  int lineMain = 0;    // the main size of the lines
  int crossTotal = 0;  // the cross size of all lines with their gaps
};

void FlexFormattingContext::layout(LayoutBox* b, int ownHeight, int& contentBottom) {
  const BoxStyle& cs = *b->style;
  Run run;
  run.b = b;
  run.ownHeight = ownHeight;
  run.column = cs.isColumnFlex();
  run.reverse = cs.flexDirection == FlexDirection::RowReverse || cs.flexDirection == FlexDirection::ColumnReverse;
  run.cw = b->contentWidth();
  run.mainSize = run.column ? ownHeight : run.cw;
  run.crossSize = run.column ? run.cw : ownHeight;
  run.mainGap = std::clamp(run.column ? cs.gridRowGap : cs.gridColumnGap, 0, kMaxExtent);
  run.crossGap = std::clamp(run.column ? cs.gridColumnGap : cs.gridRowGap, 0, kMaxExtent);
  m_pass.placeStatic(b);

  collectItems(run);
  determineBaseSizes(run);
  if (run.column && run.mainSize < 0) {
    // §9.2 step 4: a column its items make long stands within its min-height and
    // max-height; its items then grow or shrink to that length.
    long long sum = 0;
    for (size_t i = 0; i < run.items.size(); ++i)
      sum += run.items[i].hypothetical + run.items[i].marginMain + (i > 0 ? run.mainGap : 0);
    const int natural = static_cast<int>(std::min<long long>(sum, kMaxExtent));
    const int limited = m_pass.constrainHeight(b, natural, -1);
    if (limited != natural) run.mainSize = limited;
  }
  collectLines(run);
  int usedMain = 0;
  for (Line& line : run.lines) usedMain = std::max(usedMain, resolveFlexibleLengths(run, line));
  run.lineMain = run.mainSize >= 0 ? run.mainSize : usedMain;
  determineHypotheticalCrossSizes(run);
  determineLineCrossSizes(run);
  placeLines(run);
  for (const Line& line : run.lines) {
    alignCrossAxis(run, line);
    distributeMainAxis(run, line);
  }
  placeItems(run);
  contentBottom = b->contentTop() + (run.column ? run.lineMain : run.crossTotal);
}

void FlexFormattingContext::collectItems(Run& run) {
  std::vector<Item>& items = run.items;
  for (auto& c : run.b->children)
    if (!c->isOutOfFlow()) items.push_back({c.get()});
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& z) { return a.box->style->order < z.box->style->order; });
}

void FlexFormattingContext::determineBaseSizes(Run& run) {
  const BoxStyle& cs = *run.b->style;
  const bool column = run.column;
  const int cw = run.cw, mainSize = run.mainSize;
  for (Item& it : run.items) {
    LayoutBox* c = it.box;
    const BoxStyle& s = *c->style;
    it.align = s.alignSelf == FlexAlign::Auto ? cs.alignItems : s.alignSelf;
    // §8.3: baseline alignment in a row; in a column it is flex-start.
    it.baseline = it.align == FlexAlign::Baseline && !column;
    if (it.align == FlexAlign::Baseline || it.align == FlexAlign::Auto) it.align = FlexAlign::FlexStart;
    // §9.2 step 3E: a base size from the content is its max-content size, which the item's
    // min and max bound only as its hypothetical size; shrinking weighs the base, so a wide
    // item held by its max-width still takes its share of the shortfall.
    const int maxContent = column ? 0 : m_pass.contentMaxWidth(c);
    m_pass.resolveEdges(c, cw);
    int edgesMain = column ? c->border().vertical() + c->padding().vertical() : c->border().horizontal() + c->padding().horizontal();
    it.marginMain = column ? c->margin().vertical() : c->margin().horizontal();
    it.marginCross = column ? c->margin().horizontal() : c->margin().vertical();
    int base = BorderSize(s.flexBasis, mainSize, s.boxSizing, edgesMain);
    if (base < 0) base = BorderSize(column ? s.height : s.width, mainSize, s.boxSizing, edgesMain);
    if (column) {
      // The width is known before the height: stretched items take the line's, others their own.
      bool stretch = it.align == FlexAlign::Stretch && s.width.isAuto() && c->kind != BoxKind::Replaced;
      m_pass.layoutItem(c, cw, run.ownHeight, stretch ? std::max(0, cw - it.marginCross) : -1, !stretch);
      if (base < 0) base = c->height;
    } else if (base < 0) {
      base = maxContent;
    }
    const Length& mn = column ? s.minHeight : s.minWidth;
    const Length& mx = column ? s.maxHeight : s.maxWidth;
    int maxMain = BorderSize(mx, mainSize, s.boxSizing, edgesMain);
    it.minMain = std::max(edgesMain, BorderSize(mn, mainSize, s.boxSizing, edgesMain));
    if ((column ? s.minHeightAuto && s.height.isAuto() : s.minWidthAuto) && !c->clipsContent()) {
      // §4.5 Automatic Minimum Size: the content's least size, no more than a
      // definite size of its own or its maximum.
      int content = column ? c->height : m_pass.contentMinWidth(c);
      int own = BorderSize(column ? s.height : s.width, mainSize, s.boxSizing, edgesMain);
      if (own >= 0) content = std::min(content, own);
      if (maxMain >= 0) content = std::min(content, maxMain);
      it.minMain = std::max(it.minMain, content);
    }
    it.maxMain = maxMain < 0 ? INT_MAX : std::max(maxMain, it.minMain);
    it.base = base;
    it.hypothetical = std::clamp(base, it.minMain, it.maxMain);
  }
}

void FlexFormattingContext::collectLines(Run& run) {
  const std::vector<Item>& items = run.items;
  Line line;
  long long used = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    int outer = items[i].hypothetical + items[i].marginMain;
    if (run.b->style->flexWrap != FlexWrap::NoWrap && run.mainSize >= 0 && i > line.first &&
        used + run.mainGap + outer > run.mainSize) {
      line.last = i;
      run.lines.push_back(line);
      line.first = i;
      used = 0;
    }
    used += (i > line.first ? run.mainGap : 0) + outer;
  }
  line.last = items.size();
  if (!items.empty()) run.lines.push_back(line);
}

int FlexFormattingContext::resolveFlexibleLengths(Run& run, Line& line) {
  std::vector<Item>& items = run.items;
  const int mainSize = run.mainSize;
  const size_t n = line.last - line.first;
  const long long gaps = static_cast<long long>(run.mainGap) * static_cast<long long>(n > 0 ? n - 1 : 0);
  long long hypotheticalSum = gaps;
  for (size_t i = line.first; i < line.last; ++i) hypotheticalSum += items[i].hypothetical + items[i].marginMain;
  const bool growing = mainSize >= 0 && mainSize > hypotheticalSum;
  std::vector<double> size(n);
  std::vector<bool> frozen(n);
  for (size_t k = 0; k < n; ++k) {
    const Item& it = items[line.first + k];
    const BoxStyle& s = *it.box->style;
    double factor = growing ? s.flexGrow : s.flexShrink;
    frozen[k] = mainSize < 0 || factor == 0 || (growing && it.base > it.hypothetical) ||
                (!growing && it.base < it.hypothetical);
    size[k] = frozen[k] ? it.hypothetical : it.base;
  }
  auto freeSpace = [&] {
    double used = static_cast<double>(gaps);
    for (size_t k = 0; k < n; ++k) used += (frozen[k] ? size[k] : items[line.first + k].base) + items[line.first + k].marginMain;
    return mainSize - used;
  };
  const double initialFree = mainSize >= 0 ? freeSpace() : 0;
  for (size_t round = 0; round <= n; ++round) {
    bool open = false;
    for (size_t k = 0; k < n; ++k) open = open || !frozen[k];
    if (!open) break;
    double free = freeSpace(), factors = 0;
    for (size_t k = 0; k < n; ++k)
      if (!frozen[k]) factors += growing ? items[line.first + k].box->style->flexGrow : items[line.first + k].box->style->flexShrink;
    // Less than a whole of factors takes only that share of the room.
    if (factors < 1 && std::fabs(initialFree * factors) < std::fabs(free)) free = initialFree * factors;
    double scaledSum = 0;
    for (size_t k = 0; k < n; ++k)
      if (!frozen[k]) scaledSum += items[line.first + k].box->style->flexShrink * items[line.first + k].base;
    double violation = 0;
    std::vector<double> clampedBy(n, 0);
    for (size_t k = 0; k < n; ++k) {
      if (frozen[k]) continue;
      const Item& it = items[line.first + k];
      const BoxStyle& s = *it.box->style;
      double want = it.base;
      if (growing && factors > 0) want += free * s.flexGrow / factors;
      else if (!growing && free < 0 && scaledSum > 0) want += free * s.flexShrink * it.base / scaledSum;
      double clamped = std::clamp(want, static_cast<double>(it.minMain), static_cast<double>(it.maxMain));
      clampedBy[k] = clamped - want;
      violation += clampedBy[k];
      size[k] = clamped;
    }
    for (size_t k = 0; k < n; ++k) {
      if (frozen[k]) continue;
      if (violation == 0 || (violation > 0 && clampedBy[k] > 0) || (violation < 0 && clampedBy[k] < 0)) frozen[k] = true;
    }
  }
  return setMainSizes(run, line, size, gaps);
}

int FlexFormattingContext::setMainSizes(Run& run, const Line& line, const std::vector<double>& size, long long gaps) {
  // Whole pixels without drift: each item ends where the running total rounds to.
  double acc = 0;
  int placed = static_cast<int>(std::min<long long>(gaps, kMaxExtent));
  for (size_t k = 0; k < size.size(); ++k) {
    Item& it = run.items[line.first + k];
    double before = acc;
    acc += size[k];
    it.target = std::clamp(Round(acc) - Round(before), it.minMain, it.maxMain);
    placed += it.outerMain();
  }
  return placed;
}

void FlexFormattingContext::determineHypotheticalCrossSizes(Run& run) {
  for (Item& it : run.items) {
    LayoutBox* c = it.box;
    if (run.column) {
      m_pass.setItemHeight(c, it.target);
      it.cross = c->width;
    } else {
      m_pass.layoutItem(c, run.cw, run.ownHeight, c->kind == BoxKind::Replaced ? -1 : it.target, false);
      // A field takes the width its line gives it; a picture keeps what its proportions give.
      if (c->kind == BoxKind::Replaced && !IsPicture(c->element())) c->width = it.target;
      it.target = c->width;
      it.cross = c->height;
    }
  }
}

void FlexFormattingContext::determineLineCrossSizes(Run& run) {
  // The baseline of an item: of its first line, else the bottom of its border box.
  auto itemAscent = [](const LayoutBox* c) {
    int top = c->margin().top;
    if (!c->lines().empty()) return top + c->lines().front().y + c->lines().front().baseline;
    for (const auto& child : c->children)
      if (!child->isOutOfFlow() && !child->lines().empty())
        return top + child->y + child->lines().front().y + child->lines().front().baseline;
    return top + c->height;
  };
  for (Line& line : run.lines) {
    line.cross = 0;
    int above = 0, below = 0;
    for (size_t i = line.first; i < line.last; ++i) {
      Item& it = run.items[i];
      if (it.baseline) {
        it.ascent = itemAscent(it.box);
        above = std::max(above, it.ascent);
        below = std::max(below, it.outerCross() - it.ascent);
      }
      line.cross = std::max(line.cross, it.outerCross());
    }
    // §9.4 step 8: baseline-aligned items need their largest ascent and descent together.
    line.cross = std::max(line.cross, above + below);
    line.ascent = above;
  }
  // §9.4 step 15: a single-line container's line is as tall as the container; a wrapping
  // container's one line is as tall as its items, for align-content to place.
  if (run.lines.size() == 1 && run.crossSize >= 0 && run.b->style->flexWrap == FlexWrap::NoWrap)
    run.lines[0].cross = run.crossSize;
}

void FlexFormattingContext::placeLines(Run& run) {
  std::vector<Line>& lines = run.lines;
  const BoxStyle& cs = *run.b->style;
  const long long crossGaps = lines.empty() ? 0 : 1LL * run.crossGap * static_cast<long long>(lines.size() - 1);
  int crossUsed = static_cast<int>(std::min<long long>(crossGaps, kMaxExtent));
  for (const Line& line : lines) crossUsed += line.cross;
  run.crossTotal = run.crossSize >= 0 ? run.crossSize : crossUsed;
  if (run.crossSize < 0 && !run.column) {
    // A row its lines make tall stands within its min-height and max-height (§9.4 step 15:
    // a single line is as tall as the container).
    run.crossTotal = m_pass.constrainHeight(run.b, crossUsed, -1);
    if (cs.flexWrap == FlexWrap::NoWrap && lines.size() == 1) {
      lines[0].cross = run.crossTotal;
      crossUsed = run.crossTotal;
    }
  }
  int leftover = run.crossTotal - crossUsed;
  if (cs.alignContent == FlexAlign::Stretch && leftover > 0 && !lines.empty()) {
    int each = leftover / static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
      lines[i].cross += each + (i + 1 == lines.size() ? leftover % static_cast<int>(lines.size()) : 0);
    leftover = 0;
  }
  double start = 0, gap = 0;
  DistributeFreeRoom(cs.alignContent, leftover, lines.size(), start, gap);
  double pos = start;
  for (Line& line : lines) {
    line.crossPos = Round(pos);
    pos += line.cross + gap + run.crossGap;
  }
}

namespace {

// Whether a child in flow of the box takes its height as a percentage of the box's.
bool HoldsPercentHeights(const LayoutBox* box) {
  for (const auto& c : box->children)
    if (!c->isOutOfFlow() && c->style->height.needsBase()) return true;
  return false;
}

}  // namespace

void FlexFormattingContext::alignCrossAxis(Run& run, const Line& line) {
  const bool column = run.column;
  const int cw = run.cw, ownHeight = run.ownHeight;
  for (size_t i = line.first; i < line.last; ++i) {
    Item& it = run.items[i];
    LayoutBox* c = it.box;
    const BoxStyle& s = *c->style;
    const bool autoCrossMargin = column ? s.margin[3].isAuto() || s.margin[1].isAuto()
                                        : s.margin[0].isAuto() || s.margin[2].isAuto();
    if (it.align == FlexAlign::Stretch && !autoCrossMargin && c->kind != BoxKind::Replaced &&
        (column ? s.width : s.height).isAuto()) {
      int want = std::max(0, line.cross - it.marginCross);
      if (column) {
        int maxW = BorderSize(s.maxWidth, cw, s.boxSizing, c->border().horizontal() + c->padding().horizontal());
        if (maxW >= 0) want = std::min(want, maxW);
        if (want != c->width) {
          m_pass.layoutItem(c, cw, ownHeight, want, false);
          m_pass.setItemHeight(c, it.target);
        }
      } else {
        int edges = c->border().vertical() + c->padding().vertical();
        int maxH = BorderSize(s.maxHeight, ownHeight, s.boxSizing, edges);
        if (maxH >= 0) want = std::min(want, maxH);
        want = std::max(want, BorderSize(s.minHeight, ownHeight, s.boxSizing, edges));
        // §9.4 step 11: the stretched height is definite, so what the item holds sized by
        // percentages of its height is laid out again against it (a card of height:100% fills
        // a stretched column).
        if (want != c->height && HoldsPercentHeights(c))
          m_pass.layoutItem(c, cw, ownHeight, c->width, false, std::max(0, want - edges - c->scrollbarHeight()));
        m_pass.setItemHeight(c, want);
      }
      it.cross = column ? c->width : c->height;
    }
    int room = line.cross - it.outerCross();
    int offset = it.align == FlexAlign::FlexEnd ? room : it.align == FlexAlign::Center ? room / 2 : 0;
    if (it.baseline) offset = line.ascent - it.ascent;
    // §8.1: auto margins across the line take its free room before any alignment.
    const Length& before = column ? s.margin[3] : s.margin[0];
    const Length& after = column ? s.margin[1] : s.margin[2];
    if (before.isAuto() || after.isAuto()) {
      int free = std::max(0, room);
      offset = before.isAuto() && after.isAuto() ? free / 2 : before.isAuto() ? free : 0;
    }
    it.crossPos = line.crossPos + offset;
  }
}

void FlexFormattingContext::distributeMainAxis(Run& run, const Line& line) {
  std::vector<Item>& items = run.items;
  long long sum = 0;
  int autoMargins = 0;
  auto mainMargins = [&](const Item& it, const Length*& start, const Length*& end) {
    const BoxStyle& s = *it.box->style;
    start = run.column ? &s.margin[0] : &s.margin[3];
    end = run.column ? &s.margin[2] : &s.margin[1];
    if (run.reverse) std::swap(start, end);
  };
  for (size_t i = line.first; i < line.last; ++i) {
    sum += items[i].outerMain() + (i > line.first ? run.mainGap : 0);
    const Length *ms, *me;
    mainMargins(items[i], ms, me);
    autoMargins += ms->isAuto() + me->isAuto();
  }
  int leftover = static_cast<int>(std::clamp<long long>(run.lineMain - sum, -kMaxExtent, kMaxExtent));
  double start = 0, gap = 0, perMargin = 0;
  if (autoMargins > 0 && leftover > 0) perMargin = static_cast<double>(leftover) / autoMargins;
  else DistributeFreeRoom(run.b->style->justifyContent, leftover, line.last - line.first, start, gap);
  double pos = start;
  for (size_t i = line.first; i < line.last; ++i) {
    const Length *ms, *me;
    mainMargins(items[i], ms, me);
    if (ms->isAuto()) pos += perMargin;
    items[i].mainPos = Round(pos);
    pos += items[i].outerMain() + gap + run.mainGap;
    if (me->isAuto()) pos += perMargin;
  }
}

void FlexFormattingContext::placeItems(Run& run) {
  LayoutBox* b = run.b;
  for (Item& it : run.items) {
    LayoutBox* c = it.box;
    int mainPos = run.reverse ? run.lineMain - it.mainPos - it.outerMain() : it.mainPos;
    int crossPos = b->style->flexWrap == FlexWrap::WrapReverse ? run.crossTotal - it.crossPos - it.outerCross() : it.crossPos;
    if (run.column) {
      c->x = b->contentLeft() + crossPos + c->margin().left;
      c->y = b->contentTop() + mainPos + c->margin().top;
    } else {
      c->x = b->contentLeft() + mainPos + c->margin().left;
      c->y = b->contentTop() + crossPos + c->margin().top;
    }
  }
}

std::pair<int, int> FlexFormattingContext::intrinsicWidths(LayoutBox* b) {
  long long sumMin = 0, sumMax = 0;
  int maxMin = 0;
  // A row's items stand a column gap apart.
  const long long gap = b->style->isColumnFlex() ? 0 : std::clamp(b->style->gridColumnGap, 0, kMaxExtent);
  bool first = true;
  for (auto& c : b->children) {
    if (c->isOutOfFlow()) continue;
    if (!first) sumMin += gap, sumMax += gap;
    first = false;
    auto [mn, mx] = m_pass.intrinsicWidths(c.get());
    sumMin += mn + PixelMargins(c.get());
    sumMax += mx + PixelMargins(c.get());
    maxMin = std::max(maxMin, mn + PixelMargins(c.get()));
  }
  int mn = b->style->flexWrap == FlexWrap::NoWrap ? static_cast<int>(std::min<long long>(sumMin, 1 << 26)) : maxMin;
  return {mn, static_cast<int>(std::min<long long>(sumMax, 1 << 26))};
}

}  // namespace engine
