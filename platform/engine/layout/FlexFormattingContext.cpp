#include "platform/engine/layout/FlexFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

constexpr int kMaxExtent = 1 << 26;

int Round(double v) { return static_cast<int>(std::lround(std::clamp(v, -1.0 * kMaxExtent, 1.0 * kMaxExtent))); }

struct FlexItem {
  LayoutBox* box = nullptr;
  int base = 0;           // flex base size (border box)
  int hypothetical = 0;   // base within min and max
  int target = 0;         // final main size (border box)
  int minMain = 0, maxMain = INT_MAX;
  int marginMain = 0, marginCross = 0;
  int cross = 0;          // border-box cross size after layout
  FlexAlign align = FlexAlign::Stretch;
  int mainPos = 0, crossPos = 0;  // margin-box offsets within the content box
  int outerMain() const { return target + marginMain; }
  int outerCross() const { return cross + marginCross; }
};

struct FlexLine {
  size_t first = 0, last = 0;  // [first, last) of the items
  int cross = 0;
  int crossPos = 0;
};

// The main-axis start and the gap between items for what is left over.
void Distribute(FlexAlign how, int leftover, size_t count, double& start, double& gap) {
  start = gap = 0;
  if (count == 0) return;
  switch (how) {
    case FlexAlign::FlexEnd: start = leftover; break;
    case FlexAlign::Center: start = leftover / 2.0; break;
    case FlexAlign::SpaceBetween:
      if (leftover > 0 && count > 1) gap = static_cast<double>(leftover) / (count - 1);
      break;
    case FlexAlign::SpaceAround:
      if (leftover > 0) {
        gap = static_cast<double>(leftover) / count;
        start = gap / 2;
      } else {
        start = leftover / 2.0;
      }
      break;
    default: break;
  }
}

// A length of the main or cross axis as a border-box size; -1 when it is auto or
// depends on an unknown base.
int BorderSize(const Length& l, int base, BoxSizing sizing, int edges) {
  if (l.isAuto() || (l.needsBase() && base < 0)) return -1;
  int v = l.resolve(base, 0);
  return sizing == BoxSizing::ContentBox ? std::max(0, v) + edges : std::max(v, edges);
}

}  // namespace

void FlexFormattingContext::layout(LayoutBox* b, int ownHeight, int& contentBottom) {
  const BoxStyle& cs = *b->style;
  const bool column = cs.isColumnFlex();
  const bool reverse = cs.flexDirection == FlexDirection::RowReverse || cs.flexDirection == FlexDirection::ColumnReverse;
  const int cw = b->contentWidth();
  const int mainSize = column ? ownHeight : cw;  // -1: the content decides
  const int crossSize = column ? cw : ownHeight;
  m_pass.placeStatic(b);

  // §9.1 Initial Setup: the in-flow children are the items, in order-modified document order.
  std::vector<FlexItem> items;
  for (auto& c : b->children)
    if (!c->isOutOfFlow()) items.push_back({c.get()});
  std::stable_sort(items.begin(), items.end(),
                   [](const FlexItem& a, const FlexItem& z) { return a.box->style->order < z.box->style->order; });

  // §9.2 Line Length Determination, step 3: each item's flex base size and
  // hypothetical main size.
  for (FlexItem& it : items) {
    LayoutBox* c = it.box;
    const BoxStyle& s = *c->style;
    it.align = s.alignSelf == FlexAlign::Auto ? cs.alignItems : s.alignSelf;
    if (it.align == FlexAlign::Baseline || it.align == FlexAlign::Auto) it.align = FlexAlign::FlexStart;
    int maxContent = column ? 0 : m_pass.intrinsicWidths(c).second;
    m_pass.resolveEdges(c, cw);
    int edgesMain = column ? c->border.vertical() + c->padding.vertical() : c->border.horizontal() + c->padding.horizontal();
    it.marginMain = column ? c->margin.vertical() : c->margin.horizontal();
    it.marginCross = column ? c->margin.horizontal() : c->margin.vertical();
    int base = BorderSize(s.flexBasis, mainSize, s.boxSizing, edgesMain);
    if (base < 0) base = BorderSize(column ? s.height : s.width, mainSize, s.boxSizing, edgesMain);
    if (column) {
      // The width is known before the height: stretched items take the line's, others their own.
      bool stretch = it.align == FlexAlign::Stretch && s.width.isAuto() && c->kind != BoxKind::Replaced;
      m_pass.layoutItem(c, cw, ownHeight, stretch ? std::max(0, cw - it.marginCross) : -1, !stretch);
      if (base < 0) base = c->height;
    } else if (base < 0) {
      base = maxContent;
    }
    const Length& mn = column ? s.minHeight : s.minWidth;
    const Length& mx = column ? s.maxHeight : s.maxWidth;
    it.minMain = std::max(edgesMain, BorderSize(mn, mainSize, s.boxSizing, edgesMain));
    int maxMain = BorderSize(mx, mainSize, s.boxSizing, edgesMain);
    it.maxMain = maxMain < 0 ? INT_MAX : std::max(maxMain, it.minMain);
    it.base = base;
    it.hypothetical = std::clamp(base, it.minMain, it.maxMain);
  }

  // §9.3 step 5, Collect flex items into flex lines: one unless the container wraps and
  // its main size is known.
  std::vector<FlexLine> lines;
  {
    FlexLine line;
    long long used = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      int outer = items[i].hypothetical + items[i].marginMain;
      if (cs.flexWrap != FlexWrap::NoWrap && mainSize >= 0 && i > line.first && used + outer > mainSize) {
        line.last = i;
        lines.push_back(line);
        line.first = i;
        used = 0;
      }
      used += outer;
    }
    line.last = items.size();
    if (!items.empty()) lines.push_back(line);
  }

  // §9.7 Resolving Flexible Lengths, line by line.
  int usedMain = 0;
  for (FlexLine& line : lines) {
    long long sum = 0;
    double grow = 0, scaledShrink = 0;
    for (size_t i = line.first; i < line.last; ++i) {
      sum += items[i].hypothetical + items[i].marginMain;
      grow += items[i].box->style->flexGrow;
      scaledShrink += items[i].box->style->flexShrink * items[i].base;
    }
    long long free = mainSize >= 0 ? mainSize - sum : 0;
    // Less than a whole of grow factors takes only that share of the room.
    double share = free > 0 ? (grow > 0 ? free * std::min(grow, 1.0) : 0) : static_cast<double>(free);
    double acc = 0;
    int placed = 0;
    for (size_t i = line.first; i < line.last; ++i) {
      FlexItem& it = items[i];
      double delta = 0;
      if (free > 0 && grow > 0) delta = share * it.box->style->flexGrow / grow;
      else if (free < 0 && scaledShrink > 0) delta = share * it.box->style->flexShrink * it.base / scaledShrink;
      // Whole pixels without drift: each item ends where the running total rounds to.
      double before = acc;
      acc += it.hypothetical + delta;
      it.target = std::clamp(Round(acc) - Round(before), it.minMain, it.maxMain);
      placed += it.outerMain();
    }
    usedMain = std::max(usedMain, placed);
  }
  int lineMain = mainSize >= 0 ? mainSize : usedMain;

  // §9.4 step 7: each item laid out at its main size gives its hypothetical cross size.
  for (FlexItem& it : items) {
    LayoutBox* c = it.box;
    if (column) {
      m_pass.setItemHeight(c, it.target);
      it.cross = c->width;
    } else {
      m_pass.layoutItem(c, cw, ownHeight, c->kind == BoxKind::Replaced ? -1 : it.target, false);
      it.target = c->width;
      it.cross = c->height;
    }
  }

  // §9.4 steps 8 and 9: the cross size of each line, lines stretched by align-content;
  // §9.6 step 16: where the lines stand.
  for (FlexLine& line : lines) {
    line.cross = 0;
    for (size_t i = line.first; i < line.last; ++i) line.cross = std::max(line.cross, items[i].outerCross());
  }
  if (lines.size() == 1 && crossSize >= 0) lines[0].cross = crossSize;
  int crossUsed = 0;
  for (const FlexLine& line : lines) crossUsed += line.cross;
  int crossTotal = crossSize >= 0 ? crossSize : crossUsed;
  {
    int leftover = crossTotal - crossUsed;
    if (cs.alignContent == FlexAlign::Stretch && leftover > 0 && !lines.empty()) {
      int each = leftover / static_cast<int>(lines.size());
      for (size_t i = 0; i < lines.size(); ++i)
        lines[i].cross += each + (i + 1 == lines.size() ? leftover % static_cast<int>(lines.size()) : 0);
      leftover = 0;
    }
    double start = 0, gap = 0;
    Distribute(cs.alignContent, leftover, lines.size(), start, gap);
    double pos = start;
    for (FlexLine& line : lines) {
      line.crossPos = Round(pos);
      pos += line.cross + gap;
    }
  }

  for (const FlexLine& line : lines) {
    // §9.4 step 11 and §9.6 step 14: stretch the items whose cross size is auto, align
    // the others by align-self.
    for (size_t i = line.first; i < line.last; ++i) {
      FlexItem& it = items[i];
      LayoutBox* c = it.box;
      const BoxStyle& s = *c->style;
      if (it.align == FlexAlign::Stretch && c->kind != BoxKind::Replaced && (column ? s.width : s.height).isAuto()) {
        int want = std::max(0, line.cross - it.marginCross);
        if (column) {
          int maxW = BorderSize(s.maxWidth, cw, s.boxSizing, c->border.horizontal() + c->padding.horizontal());
          if (maxW >= 0) want = std::min(want, maxW);
          if (want != c->width) {
            m_pass.layoutItem(c, cw, ownHeight, want, false);
            m_pass.setItemHeight(c, it.target);
          }
        } else {
          int edges = c->border.vertical() + c->padding.vertical();
          int maxH = BorderSize(s.maxHeight, ownHeight, s.boxSizing, edges);
          if (maxH >= 0) want = std::min(want, maxH);
          want = std::max(want, BorderSize(s.minHeight, ownHeight, s.boxSizing, edges));
          m_pass.setItemHeight(c, want);
        }
        it.cross = column ? c->width : c->height;
      }
      int room = line.cross - it.outerCross();
      int offset = it.align == FlexAlign::FlexEnd ? room : it.align == FlexAlign::Center ? room / 2 : 0;
      it.crossPos = line.crossPos + offset;
    }
    // §9.5 step 12, Main-Axis Alignment by justify-content.
    long long sum = 0;
    for (size_t i = line.first; i < line.last; ++i) sum += items[i].outerMain();
    double start = 0, gap = 0;
    Distribute(cs.justifyContent, static_cast<int>(std::clamp<long long>(lineMain - sum, -kMaxExtent, kMaxExtent)),
               line.last - line.first, start, gap);
    double pos = start;
    for (size_t i = line.first; i < line.last; ++i) {
      items[i].mainPos = Round(pos);
      pos += items[i].outerMain() + gap;
    }
  }

  for (FlexItem& it : items) {
    LayoutBox* c = it.box;
    int mainPos = reverse ? lineMain - it.mainPos - it.outerMain() : it.mainPos;
    int crossPos = cs.flexWrap == FlexWrap::WrapReverse ? crossTotal - it.crossPos - it.outerCross() : it.crossPos;
    if (column) {
      c->x = b->contentLeft() + crossPos + c->margin.left;
      c->y = b->contentTop() + mainPos + c->margin.top;
    } else {
      c->x = b->contentLeft() + mainPos + c->margin.left;
      c->y = b->contentTop() + crossPos + c->margin.top;
    }
  }
  contentBottom = b->contentTop() + (column ? lineMain : crossTotal);
}

std::pair<int, int> FlexFormattingContext::intrinsicWidths(LayoutBox* b) {
  long long sumMin = 0, sumMax = 0;
  int maxMin = 0;
  for (auto& c : b->children) {
    if (c->isOutOfFlow()) continue;
    auto [mn, mx] = m_pass.intrinsicWidths(c.get());
    sumMin += mn + PixelMargins(c.get());
    sumMax += mx + PixelMargins(c.get());
    maxMin = std::max(maxMin, mn + PixelMargins(c.get()));
  }
  int mn = b->style->flexWrap == FlexWrap::NoWrap ? static_cast<int>(std::min<long long>(sumMin, 1 << 26)) : maxMin;
  return {mn, static_cast<int>(std::min<long long>(sumMax, 1 << 26))};
}

}  // namespace engine
