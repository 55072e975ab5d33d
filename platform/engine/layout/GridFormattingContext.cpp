#include "platform/engine/layout/GridFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

constexpr int kMaxTracks = 1000;

struct GridItem {
  LayoutBox* box = nullptr;
  int column = 0, row = 0, columnSpan = 1, rowSpan = 1;  // 0-based, within the tracks
};

// §11.3 Track Sizing Algorithm, along one axis: lengths resolve against available
// (-1: unknown, then percentages act as auto) (§11.4 Initialize Track Sizes), auto
// tracks take what the items need (need(item) for an item's outer size along this
// axis) (§11.5 Resolve Intrinsic Track Sizes), fractions share the room left of
// available (-1: they act as auto) (§11.7 Expand Flexible Tracks). frSize: what one
// fr came to, 0 without fractions.
template <class Need>
std::vector<int> SizeTracks(const std::vector<GridTrack>& tracks, const std::vector<GridItem>& items, bool columns,
                            int available, Need need, float& frSize) {
  size_t n = tracks.size();
  std::vector<int> size(n, 0);
  std::vector<bool> flexible(n, false), content(n, false);
  double frSum = 0;
  for (size_t i = 0; i < n; ++i) {
    const GridTrack& t = tracks[i];
    if (t.kind == GridTrack::Kind::Length && !(t.length.needsBase() && available < 0)) {
      size[i] = std::max(0, t.length.resolve(available, 0));
    } else if (t.kind == GridTrack::Kind::Fr && available >= 0) {
      flexible[i] = true;
      frSum += t.fr;
    } else {
      content[i] = true;
    }
  }
  auto startOf = [&](const GridItem& it) { return columns ? it.column : it.row; };
  auto spanOf = [&](const GridItem& it) { return columns ? it.columnSpan : it.rowSpan; };
  // Items in one track first, then spanning items add what they still lack to the
  // last content-sized track they cross.
  for (int pass = 0; pass < 2; ++pass)
    for (const GridItem& it : items) {
      int first = startOf(it), span = spanOf(it);
      if ((span == 1) != (pass == 0)) continue;
      int have = 0, last = -1;
      bool crossesFlexible = false;
      for (int k = first; k < first + span; ++k) {
        have += size[k];
        if (content[k]) last = k;
        if (flexible[k]) crossesFlexible = true;
      }
      if (last < 0 || crossesFlexible) continue;
      int want = need(it);
      if (want > have) size[last] += want - have;
    }
  frSize = 0;
  if (frSum > 0) {
    // §11.7.1 Find the Size of an fr.
    long long fixed = 0;
    for (size_t i = 0; i < n; ++i)
      if (!flexible[i]) fixed += size[i];
    double room = std::max(0.0, static_cast<double>(available - fixed));
    // Less than a whole of fractions takes only that share of the room.
    double perFr = room / std::max(frSum, 1.0);
    frSize = static_cast<float>(perFr);
    double acc = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!flexible[i]) continue;
      double before = acc;
      acc += tracks[i].fr * perFr;
      size[i] = static_cast<int>(std::lround(acc) - std::lround(before));
    }
  }
  // Without a definite size the fractions were sized as auto tracks; one fr is then
  // what the largest of them gives per fraction (§11.7, indefinite free space).
  if (frSum == 0) {
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].kind == GridTrack::Kind::Fr && tracks[i].fr > 0)
        frSize = std::max(frSize, static_cast<float>(size[i] / std::max(tracks[i].fr, 1.0)));
  }
  return size;
}

std::vector<int> Starts(const std::vector<int>& sizes) {
  std::vector<int> starts(sizes.size() + 1, 0);
  for (size_t i = 0; i < sizes.size(); ++i) starts[i + 1] = starts[i] + sizes[i];
  return starts;
}

}  // namespace

void GridFormattingContext::layout(LayoutBox* b, int ownHeight, int& contentBottom) {
  const BoxStyle& cs = *b->style;
  const int cw = b->contentWidth();
  m_pass.placeStatic(b);

  // §7.1 the explicit grid, grown into the implicit grid (§7.5) where §8.3
  // line-based placement puts items beyond it.
  std::vector<GridTrack> columns = cs.gridColumns, rows = cs.gridRows;
  std::vector<GridItem> items;
  for (auto& c : b->children) {
    if (c->isOutOfFlow()) continue;
    const BoxStyle& s = *c->style;
    GridItem it{c.get(), s.gridColumn - 1, s.gridRow - 1, s.gridColumnSpan, s.gridRowSpan};
    // Tracks the lists do not give are sized to their items; an item beyond the
    // largest grid this layout keeps stands in the last track.
    it.column = std::min(it.column, kMaxTracks - 1);
    it.row = std::min(it.row, kMaxTracks - 1);
    it.columnSpan = std::min(it.columnSpan, kMaxTracks - it.column);
    it.rowSpan = std::min(it.rowSpan, kMaxTracks - it.row);
    if (columns.size() < static_cast<size_t>(it.column + it.columnSpan)) columns.resize(it.column + it.columnSpan);
    if (rows.size() < static_cast<size_t>(it.row + it.rowSpan)) rows.resize(it.row + it.rowSpan);
    items.push_back(it);
  }

  // §11.1 Grid Sizing Algorithm: the columns first, then the rows with the items at
  // the widths of their cells.
  std::vector<int> colSize = SizeTracks(columns, items, true, cw, [&](const GridItem& it) {
    LayoutBox* c = it.box;
    int w = m_pass.intrinsicWidths(c).second;
    m_pass.resolveEdges(c, cw);
    return w + c->margin.horizontal();
  }, b->gridFrColumn);
  std::vector<int> colStart = Starts(colSize);

  // Each item at the width of its cells (or its own width), to learn its height.
  for (const GridItem& it : items) {
    LayoutBox* c = it.box;
    int cell = colStart[it.column + it.columnSpan] - colStart[it.column];
    m_pass.resolveEdges(c, cw);
    bool stretch = c->style->width.isAuto() && c->kind != BoxKind::Replaced;
    m_pass.layoutItem(c, cell, -1, stretch ? std::max(0, cell - c->margin.horizontal()) : -1, false);
  }
  std::vector<int> rowSize = SizeTracks(rows, items, false, ownHeight,
                                        [](const GridItem& it) { return it.box->height + it.box->margin.vertical(); },
                                        b->gridFrRow);
  std::vector<int> rowStart = Starts(rowSize);

  // §10.3 and §10.4: items with an auto height stretch to their cells.
  for (const GridItem& it : items) {
    LayoutBox* c = it.box;
    int cellHeight = rowStart[it.row + it.rowSpan] - rowStart[it.row];
    if (c->style->height.isAuto() && c->kind != BoxKind::Replaced)
      m_pass.setItemHeight(c, std::max(0, cellHeight - c->margin.vertical()));
    c->x = b->contentLeft() + colStart[it.column] + c->margin.left;
    c->y = b->contentTop() + rowStart[it.row] + c->margin.top;
  }
  contentBottom = b->contentTop() + rowStart.back();
}

}  // namespace engine
