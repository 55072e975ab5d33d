#include "platform/engine/layout/GridFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/layout/FlexFormattingContext.h"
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
// axis) (§11.5 Resolve Intrinsic Track Sizes), tracks with a greater limit than
// their size grow to it while room is left (§11.6 Maximize Tracks), fractions share
// the room left of available (-1: they act as auto) (§11.7 Expand Flexible Tracks),
// and without fractions auto tracks share what is still left when stretchAuto
// (§11.8 Stretch auto Tracks; -ms-grid keeps auto tracks at their content). gap
// stands between tracks. frSize: what one fr came to, 0 without fractions.
template <class Need>
std::vector<int> SizeTracks(const std::vector<GridTrack>& tracks, const std::vector<GridItem>& items, bool columns,
                            int available, int gap, bool stretchAuto, Need need, float& frSize) {
  size_t n = tracks.size();
  std::vector<int> size(n, 0), limit(n, INT_MAX);
  std::vector<bool> flexible(n, false), content(n, false);
  double frSum = 0;
  const int gaps = n > 1 ? static_cast<int>(std::min<long long>(INT_MAX / 2, 1LL * gap * (n - 1))) : 0;
  const int room = available < 0 ? -1 : std::max(0, available - gaps);
  for (size_t i = 0; i < n; ++i) {
    const GridTrack& t = tracks[i];
    int least = t.hasMin && !(t.min.needsBase() && available < 0) ? std::max(0, t.min.resolve(room, 0)) : 0;
    if (t.kind == GridTrack::Kind::Length && !(t.length.needsBase() && available < 0)) {
      int greatest = std::max(0, t.length.resolve(room, 0));
      if (t.hasMin) {
        // minmax(least, length): sized to the content between the two.
        size[i] = least;
        limit[i] = std::max(least, greatest);
        content[i] = true;
      } else {
        size[i] = greatest;
      }
    } else if (t.kind == GridTrack::Kind::Fr && available >= 0) {
      flexible[i] = true;
      size[i] = least;
      frSum += t.fr;
    } else {
      size[i] = least;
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
      long long have = 1LL * gap * (span - 1);
      int last = -1;
      bool crossesFlexible = false;
      for (int k = first; k < first + span; ++k) {
        have += size[k];
        if (content[k]) last = k;
        if (flexible[k]) crossesFlexible = true;
      }
      if (last < 0 || crossesFlexible) continue;
      int want = need(it);
      if (want > have) size[last] = static_cast<int>(std::min<long long>(limit[last], size[last] + want - have));
    }
  auto used = [&] {
    long long sum = 0;
    for (size_t i = 0; i < n; ++i) sum += size[i];
    return sum;
  };
  // §11.6: tracks with a length as their greatest size grow to it, evenly, while room is left.
  if (room >= 0) {
    for (int round = 0; round < static_cast<int>(n) + 1; ++round) {
      long long free = room - used();
      std::vector<size_t> growing;
      for (size_t i = 0; i < n; ++i)
        if (limit[i] != INT_MAX && size[i] < limit[i]) growing.push_back(i);
      if (free <= 0 || growing.empty()) break;
      long long share = std::max<long long>(1, free / static_cast<long long>(growing.size()));
      for (size_t i : growing) {
        long long add = std::min<long long>({share, limit[i] - size[i], free});
        size[i] += static_cast<int>(add);
        free -= add;
      }
    }
  }
  frSize = 0;
  if (frSum > 0) {
    // §11.7.1 Find the Size of an fr: a flexible track whose share falls below its
    // least size keeps that size and leaves the sharing, until the rest all fit.
    std::vector<bool> sharing = flexible;
    double perFr = 0;
    for (size_t round = 0; round <= n; ++round) {
      long long fixed = 0;
      double shares = 0;
      for (size_t i = 0; i < n; ++i) {
        if (sharing[i]) shares += tracks[i].fr;
        else fixed += size[i];
      }
      double left = std::max(0.0, static_cast<double>(room - fixed));
      // Less than a whole of fractions takes only that share of the room.
      perFr = left / std::max(shares, 1.0);
      bool changed = false;
      for (size_t i = 0; i < n; ++i)
        if (sharing[i] && tracks[i].fr * perFr < size[i]) sharing[i] = false, changed = true;
      if (!changed) break;
    }
    frSize = static_cast<float>(perFr);
    double acc = 0;
    for (size_t i = 0; i < n; ++i) {
      if (!sharing[i]) continue;
      double before = acc;
      acc += tracks[i].fr * perFr;
      size[i] = static_cast<int>(std::lround(acc) - std::lround(before));
    }
  } else if (room >= 0 && stretchAuto) {
    // §11.8: the auto tracks share what is left.
    std::vector<size_t> autos;
    for (size_t i = 0; i < n; ++i)
      if (tracks[i].kind == GridTrack::Kind::Auto) autos.push_back(i);
    long long free = room - used();
    if (free > 0 && !autos.empty()) {
      double acc = 0, each = static_cast<double>(free) / autos.size();
      for (size_t i : autos) {
        double before = acc;
        acc += each;
        size[i] += static_cast<int>(std::lround(acc) - std::lround(before));
      }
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

std::vector<int> Starts(const std::vector<int>& sizes, int gap) {
  std::vector<int> starts(sizes.size() + 1, 0);
  for (size_t i = 0; i < sizes.size(); ++i) starts[i + 1] = starts[i] + sizes[i] + (i + 1 < sizes.size() ? gap : 0);
  return starts;
}

// §10.5 Aligning the Grid: the tracks moved within a container of `room` by a content
// distribution, keeping the gaps' sizes; an unknown room (-1) leaves them at the start.
void AlignTracks(std::vector<int>& starts, const std::vector<int>& sizes, FlexAlign how, int room) {
  if (room < 0 || sizes.empty()) return;
  double start = 0, extra = 0;
  DistributeFreeRoom(how, room - starts.back(), sizes.size(), start, extra);
  for (size_t i = 0; i < starts.size(); ++i)
    starts[i] += static_cast<int>(std::lround(start + extra * std::min(i, sizes.size() - 1)));
}

// §10.3, §10.4: the offset of an item of `size` (with its margins) in a cell of `cell`;
// stretched items fill it already.
int AlignInCell(FlexAlign how, int cell, int size) {
  if (how == FlexAlign::FlexEnd) return cell - size;
  if (how == FlexAlign::Center) return (cell - size) / 2;
  return 0;
}

// The named areas of grid-template-areas: each name's rows and columns, 0-based, end
// exclusive. A name whose cells do not make a rectangle is taken by its bounds.
struct Area {
  int rowStart = INT_MAX, rowEnd = 0, columnStart = INT_MAX, columnEnd = 0;
};

std::vector<std::pair<std::u16string, Area>> ReadAreas(const std::vector<std::u16string>& rows, int& width) {
  std::vector<std::pair<std::u16string, Area>> areas;
  width = 0;
  for (int r = 0; r < static_cast<int>(rows.size()) && r < kMaxTracks; ++r) {
    const std::u16string& row = rows[r];
    int c = 0;
    size_t i = 0;
    while (i < row.size() && c < kMaxTracks) {
      while (i < row.size() && (row[i] == u' ' || row[i] == u'\t' || row[i] == u'\n')) ++i;
      size_t start = i;
      while (i < row.size() && row[i] != u' ' && row[i] != u'\t' && row[i] != u'\n') ++i;
      if (start == i) break;
      std::u16string name = row.substr(start, i - start);
      if (name.find_first_not_of(u'.') != std::u16string::npos) {
        auto it = std::find_if(areas.begin(), areas.end(), [&](const auto& a) { return a.first == name; });
        if (it == areas.end()) it = areas.insert(areas.end(), {name, Area{}});
        Area& a = it->second;
        a.rowStart = std::min(a.rowStart, r), a.rowEnd = std::max(a.rowEnd, r + 1);
        a.columnStart = std::min(a.columnStart, c), a.columnEnd = std::max(a.columnEnd, c + 1);
      }
      ++c;
    }
    width = std::max(width, c);
  }
  return areas;
}

// One axis of an item's place from its two written ends (§8.3, §8.4): start -1 when
// the grid's automatic placement decides it.
void ResolveAxis(const GridLine& startLine, const GridLine& endLine, int explicitTracks,
                 const std::vector<std::pair<std::u16string, Area>>& areas, bool rows, int& start, int& span) {
  // A line as a 0-based index, or -1 when the line says nothing definite.
  auto index = [&](const GridLine& l, bool isEnd) -> int {
    if (l.line > 0) return l.line - 1;
    if (l.line < 0) return std::max(0, explicitTracks + 1 + l.line);
    if (l.name.empty()) return -1;
    std::u16string name = l.name;
    bool wantEnd = isEnd;
    auto strip = [&](std::u16string_view suffix, bool end) {
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
        wantEnd = end;
      }
    };
    strip(u"-start", false);
    strip(u"-end", true);
    for (const auto& [areaName, a] : areas)
      if (areaName == name) return rows ? (wantEnd ? a.rowEnd : a.rowStart) : (wantEnd ? a.columnEnd : a.columnStart);
    return -1;
  };
  int s = index(startLine, false), e = index(endLine, true);
  start = -1;
  span = 1;
  if (s >= 0 && e >= 0) {
    if (e < s) std::swap(s, e);
    start = s;
    span = std::max(1, e - s);
  } else if (s >= 0) {
    start = s;
    span = std::max(1, endLine.span);
  } else if (e >= 0) {
    span = std::max(1, startLine.span);
    start = std::max(0, e - span);
  } else {
    span = std::max({1, startLine.span, endLine.span});
  }
  start = std::min(start, kMaxTracks - 1);
  span = std::min(span, kMaxTracks - std::max(start, 0));
}

// Which cells are taken, growing by rows as items are placed.
class Occupancy {
 public:
  explicit Occupancy(int columns) : m_columns(columns) {}
  bool fits(int row, int column, int rowSpan, int columnSpan) const {
    if (column + columnSpan > m_columns) return false;
    for (int r = row; r < row + rowSpan && r < static_cast<int>(m_taken.size()); ++r)
      for (int c = column; c < column + columnSpan; ++c)
        if (m_taken[r][c]) return false;
    return true;
  }
  void take(int row, int column, int rowSpan, int columnSpan) {
    if (static_cast<int>(m_taken.size()) < row + rowSpan) m_taken.resize(row + rowSpan, std::vector<bool>(m_columns));
    for (int r = row; r < row + rowSpan; ++r)
      for (int c = column; c < column + columnSpan && c < m_columns; ++c) m_taken[r][c] = true;
  }

 private:
  int m_columns;
  std::vector<std::vector<bool>> m_taken;
};

// §8.5 Grid Item Placement Algorithm by rows (the column flow swaps the axes before and
// after): items with both places, then those locked to a row, then the rest in order
// behind a cursor, which dense packing brings back to the start for every item.
void PlaceItems(std::vector<GridItem>& items, std::vector<bool>& autoRow, std::vector<bool>& autoColumn,
                int columnCount, bool dense) {
  int columns = std::max(1, columnCount);
  for (size_t i = 0; i < items.size(); ++i)
    if (!autoColumn[i]) columns = std::max(columns, items[i].column + items[i].columnSpan);
    else columns = std::max(columns, items[i].columnSpan);
  columns = std::min(columns, kMaxTracks);
  Occupancy taken(columns);
  for (size_t i = 0; i < items.size(); ++i)
    if (!autoRow[i] && !autoColumn[i])
      taken.take(items[i].row, items[i].column, items[i].rowSpan, items[i].columnSpan);
  // Sparse packing keeps each row's items locked to it in their order.
  std::vector<int> rowCursor;
  for (size_t i = 0; i < items.size(); ++i) {
    if (autoRow[i] || !autoColumn[i]) continue;
    GridItem& it = items[i];
    if (rowCursor.size() <= static_cast<size_t>(it.row)) rowCursor.resize(it.row + 1, 0);
    auto search = [&](int c) {
      while (c + it.columnSpan < columns && !taken.fits(it.row, c, it.rowSpan, it.columnSpan)) ++c;
      return std::min(c, columns - it.columnSpan);
    };
    int c = search(dense ? 0 : rowCursor[it.row]);
    // The grid here keeps its columns: a row with no room past its items looks from the start.
    if (!taken.fits(it.row, c, it.rowSpan, it.columnSpan)) c = search(0);
    it.column = c;
    taken.take(it.row, it.column, it.rowSpan, it.columnSpan);
    rowCursor[it.row] = it.column + it.columnSpan;
  }
  int cursorRow = 0, cursorColumn = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!autoRow[i]) continue;
    GridItem& it = items[i];
    if (dense) cursorRow = 0, cursorColumn = 0;
    if (!autoColumn[i]) {
      if (it.column < cursorColumn) ++cursorRow;
      cursorColumn = it.column;
      while (cursorRow < kMaxTracks - it.rowSpan && !taken.fits(cursorRow, it.column, it.rowSpan, it.columnSpan))
        ++cursorRow;
    } else {
      for (;;) {
        if (cursorColumn + it.columnSpan > columns) {
          cursorColumn = 0;
          ++cursorRow;
        }
        if (cursorRow >= kMaxTracks - it.rowSpan || taken.fits(cursorRow, cursorColumn, it.rowSpan, it.columnSpan))
          break;
        ++cursorColumn;
      }
    }
    it.row = std::min(cursorRow, kMaxTracks - it.rowSpan);
    it.column = std::min(cursorColumn, columns - it.columnSpan);
    taken.take(it.row, it.column, it.rowSpan, it.columnSpan);
    cursorColumn = it.column + it.columnSpan;
  }
}

// A track's size where it does not wait for content or free room: its length, else
// the least of its minmax(), else nothing (§7.2.3.2, counting auto repetitions).
int FixedSize(const GridTrack& t, int room) {
  if (t.kind == GridTrack::Kind::Length) return std::max(0, t.length.resolve(room, 0));
  if (t.hasMin) return std::max(0, t.min.resolve(room, 0));
  return 0;
}

// The template list with its auto repetitions written out: as many as fit in
// available (-1: unknown, then one) with the other tracks and the gaps, at least one.
// first and count give the repeated tracks' place in the list.
std::vector<GridTrack> ExpandRepeat(const std::vector<GridTrack>& list, const GridAutoRepeat& repeat, int available,
                                    int gap, size_t& first, size_t& count) {
  first = count = 0;
  if (repeat.tracks.empty()) return list;
  int repetitions = 1;
  if (available >= 0) {
    long long fixed = 0, step = 0;
    for (const GridTrack& t : list) fixed += FixedSize(t, available);
    for (const GridTrack& t : repeat.tracks) step += FixedSize(t, available) + gap;
    fixed += 1LL * gap * static_cast<long long>(list.size()) - gap;  // the last track has no gap after it
    const long long most = static_cast<long long>((kMaxTracks - list.size()) / repeat.tracks.size());
    // Tracks of no size would repeat without end; they stand once.
    while (step > 0 && repetitions < most && fixed + step * (repetitions + 1) <= available) ++repetitions;
  }
  std::vector<GridTrack> out(list.begin(), list.begin() + std::min(repeat.at, list.size()));
  first = out.size();
  for (int k = 0; k < repetitions; ++k) out.insert(out.end(), repeat.tracks.begin(), repeat.tracks.end());
  count = out.size() - first;
  out.insert(out.end(), list.begin() + std::min(repeat.at, list.size()), list.end());
  return out;
}

// Tracks beyond the template list (explicit of them) take the grid-auto-* sizes in turn.
void GrowTracks(std::vector<GridTrack>& tracks, size_t size, size_t templateTracks,
                const std::vector<GridTrack>& autoSizes) {
  while (tracks.size() < size)
    tracks.push_back(autoSizes.empty() ? GridTrack{}
                                       : autoSizes[(tracks.size() - templateTracks) % autoSizes.size()]);
}

// auto-fit: the repeated tracks [first, first + count) no item stands in collapse, with
// their gaps; they leave the list and the items' places close up behind them.
void CollapseEmptyRepeats(std::vector<GridTrack>& tracks, std::vector<GridItem>& items, bool columns, size_t first,
                          size_t count) {
  std::vector<bool> used(tracks.size(), false);
  for (const GridItem& it : items) {
    int start = columns ? it.column : it.row, span = columns ? it.columnSpan : it.rowSpan;
    for (int k = start; k < start + span && k < static_cast<int>(used.size()); ++k) used[k] = true;
  }
  std::vector<int> before(tracks.size() + 1, 0);  // collapsed tracks before each index
  std::vector<GridTrack> kept;
  for (size_t i = 0; i < tracks.size(); ++i) {
    bool collapse = i >= first && i < first + count && !used[i];
    before[i + 1] = before[i] + (collapse ? 1 : 0);
    if (!collapse) kept.push_back(tracks[i]);
  }
  for (GridItem& it : items) (columns ? it.column : it.row) -= before[columns ? it.column : it.row];
  tracks = std::move(kept);
}

}  // namespace

void GridFormattingContext::layout(LayoutBox* b, int ownHeight, int& contentBottom) {
  const BoxStyle& cs = *b->style;
  const int cw = b->contentWidth();
  m_pass.placeStatic(b);

  // §7.1 the explicit grid, grown into the implicit grid (§7.5) where §8.3
  // line-based placement puts items beyond it.
  size_t repeatColumnsFirst = 0, repeatColumns = 0, repeatRowsFirst = 0, repeatRows = 0;
  std::vector<GridTrack> columns =
      ExpandRepeat(cs.gridColumns, cs.gridColumnsRepeat, cw, cs.gridColumnGap, repeatColumnsFirst, repeatColumns);
  std::vector<GridTrack> rows =
      ExpandRepeat(cs.gridRows, cs.gridRowsRepeat, ownHeight, cs.gridRowGap, repeatRowsFirst, repeatRows);
  const size_t templateColumns = columns.size(), templateRows = rows.size();
  int areaWidth = 0;
  const auto areas = ReadAreas(cs.gridAreas, areaWidth);
  // The areas' rows and columns belong to the explicit grid.
  GrowTracks(columns, static_cast<size_t>(areaWidth), templateColumns, cs.gridAutoColumns);
  GrowTracks(rows, std::min<size_t>(cs.gridAreas.size(), kMaxTracks), templateRows, cs.gridAutoRows);
  std::vector<GridItem> items;
  std::vector<bool> autoRow, autoColumn;
  for (auto& c : b->children) {
    if (c->isOutOfFlow()) continue;
    const BoxStyle& s = *c->style;
    GridItem it{c.get(), 0, 0, 1, 1};
    ResolveAxis(s.gridRowStart, s.gridRowEnd, static_cast<int>(rows.size()), areas, true, it.row, it.rowSpan);
    ResolveAxis(s.gridColumnStart, s.gridColumnEnd, static_cast<int>(columns.size()), areas, false, it.column,
                it.columnSpan);
    // A grid of the prefixed lists has no automatic placement: what is left open starts at line 1.
    if (!cs.standardGrid) it.row = std::max(it.row, 0), it.column = std::max(it.column, 0);
    autoRow.push_back(it.row < 0);
    autoColumn.push_back(it.column < 0);
    items.push_back(it);
  }
  if (cs.gridFlowColumn) {
    // Column flow is row flow with the axes swapped.
    auto swapAxes = [&] {
      for (GridItem& it : items) std::swap(it.row, it.column), std::swap(it.rowSpan, it.columnSpan);
      std::swap(autoRow, autoColumn);
    };
    swapAxes();
    PlaceItems(items, autoRow, autoColumn, static_cast<int>(rows.size()), cs.gridFlowDense);
    swapAxes();
  } else {
    PlaceItems(items, autoRow, autoColumn, static_cast<int>(columns.size()), cs.gridFlowDense);
  }
  for (const GridItem& it : items) {
    GrowTracks(columns, static_cast<size_t>(it.column + it.columnSpan), templateColumns, cs.gridAutoColumns);
    GrowTracks(rows, static_cast<size_t>(it.row + it.rowSpan), templateRows, cs.gridAutoRows);
  }
  if (cs.gridColumnsRepeat.fit) CollapseEmptyRepeats(columns, items, true, repeatColumnsFirst, repeatColumns);
  if (cs.gridRowsRepeat.fit) CollapseEmptyRepeats(rows, items, false, repeatRowsFirst, repeatRows);

  // §11.1 Grid Sizing Algorithm: the columns first, then the rows with the items at
  // the widths of their cells.
  std::vector<int> colSize = SizeTracks(columns, items, true, cw, cs.gridColumnGap, cs.standardGrid, [&](const GridItem& it) {
    LayoutBox* c = it.box;
    int w = m_pass.intrinsicWidths(c).second;
    m_pass.resolveEdges(c, cw);
    return w + c->margin().horizontal();
  }, b->extra().gridFrColumn);
  std::vector<int> colStart = Starts(colSize, cs.gridColumnGap);
  AlignTracks(colStart, colSize, cs.justifyContent, cw);
  // The room of tracks first .. first + span - 1, with the gaps between them.
  auto spanSize = [](const std::vector<int>& starts, const std::vector<int>& sizes, int first, int span) {
    return starts[first + span - 1] + sizes[first + span - 1] - starts[first];
  };
  auto justifyOf = [&](const LayoutBox* c) {
    return c->style->justifySelf == FlexAlign::Auto ? cs.justifyItems : c->style->justifySelf;
  };
  auto alignOf = [&](const LayoutBox* c) {
    return c->style->alignSelf == FlexAlign::Auto ? cs.alignItems : c->style->alignSelf;
  };

  // Each item at the width of its cells (or its own width, or fitting its content when it
  // stands somewhere in them), to learn its height.
  for (const GridItem& it : items) {
    LayoutBox* c = it.box;
    int cell = spanSize(colStart, colSize, it.column, it.columnSpan);
    m_pass.resolveEdges(c, cw);
    bool fit = c->style->width.isAuto() && c->kind != BoxKind::Replaced;
    bool stretch = fit && justifyOf(c) == FlexAlign::Stretch;
    m_pass.layoutItem(c, cell, -1, stretch ? std::max(0, cell - c->margin().horizontal()) : -1, fit && !stretch);
  }
  std::vector<int> rowSize = SizeTracks(rows, items, false, ownHeight, cs.gridRowGap, cs.standardGrid,
                                        [](const GridItem& it) { return it.box->height + it.box->margin().vertical(); },
                                        b->extra().gridFrRow);
  std::vector<int> rowStart = Starts(rowSize, cs.gridRowGap);
  AlignTracks(rowStart, rowSize, cs.alignContent, ownHeight);

  // §10.3 and §10.4: items with an auto height stretch to their cells; the others stand
  // where align-self and justify-self put them.
  for (const GridItem& it : items) {
    LayoutBox* c = it.box;
    int cellWidth = spanSize(colStart, colSize, it.column, it.columnSpan);
    int cellHeight = spanSize(rowStart, rowSize, it.row, it.rowSpan);
    FlexAlign align = alignOf(c);
    if (c->style->height.isAuto() && c->kind != BoxKind::Replaced && align == FlexAlign::Stretch)
      m_pass.setItemHeight(c, std::max(0, cellHeight - c->margin().vertical()));
    c->x = b->contentLeft() + colStart[it.column] + c->margin().left +
           AlignInCell(justifyOf(c), cellWidth, c->width + c->margin().horizontal());
    c->y = b->contentTop() + rowStart[it.row] + c->margin().top +
           AlignInCell(align, cellHeight, c->height + c->margin().vertical());
  }
  contentBottom = b->contentTop() + rowStart.back();
}

}  // namespace engine
