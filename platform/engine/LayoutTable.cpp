// Tables with automatic layout, and the intrinsic widths that tables, floats and
// inline blocks are sized by.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/engine/Element.h"
#include "platform/engine/LayoutBlock.h"
#include "platform/engine/LayoutView.h"

namespace engine {

// Works out table grids, intrinsic widths and final table geometry. A table's children are first
// turned into a grid of rows and cells, whose pointers are borrowed from the box tree and whose
// slots are written onto the cells themselves. Minimum and maximum content widths are then
// measured by two mutually recursive methods, cached per layout pass. Table layout builds its own
// grid, turns those widths into column widths, lays out captions and cells, and only then fixes
// row heights, positions and vertical alignment, since each step needs the one before.
struct BlockLayout::TableGrid {
  int columns = 0;
  std::vector<LayoutBox*> rows;   // in grid order
  std::vector<LayoutBox*> cells;  // with row, column and spans set
  std::vector<LayoutBox*> captions;
};

namespace {

// A missing element or attribute gives the fallback. Zero is let through rather than raised to 1,
// because buildGrid gives a rowspan of 0 its own meaning.
int SpanAttribute(LayoutBox* cell, const char16_t* name, int fallback) {
  Element* e = cell->element();
  if (!e) return fallback;
  std::u16string v = e->attribute(name);
  if (v.empty()) return fallback;
  long n = std::strtol(std::string(v.begin(), v.end()).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(n, 0, 65534));
}

}  // namespace

// Places each cell in the first free slot of its row, skipping slots held by cells that reach down
// from above. If the first cell of row 0 has rowspan 2, the first cell of row 1 starts at column
// 1. Any child of the table that is not a row group is taken as a caption.
void BlockLayout::buildGrid(LayoutBox* table, TableGrid& grid) {
  for (auto& g : table->children) {
    if (g->kind != BoxKind::RowGroup) {
      grid.captions.push_back(g.get());
      continue;
    }
    // Row numbers on cells count through the whole table, while the occupancy map starts afresh
    // for each group, so ri needs this offset.
    size_t groupStart = grid.rows.size();
    std::vector<LayoutBox*> groupRows;
    for (auto& r : g->children)
      if (r->kind == BoxKind::Row) groupRows.push_back(r.get());
    // which slots of the group's rows are taken by cells from rows above
    std::vector<std::vector<bool>> taken(groupRows.size());
    for (size_t ri = 0; ri < groupRows.size(); ++ri) {
      LayoutBox* row = groupRows[ri];
      grid.rows.push_back(row);
      int col = 0;
      for (auto& c : row->children) {
        LayoutBox* cell = c.get();
        // A row's map is only as long as the slots marked so far; anything past its end counts as
        // free, which also ends the search.
        auto isTaken = [&](int k) { return k < static_cast<int>(taken[ri].size()) && taken[ri][k]; };
        while (isTaken(col)) ++col;
        int colSpan = std::clamp(SpanAttribute(cell, u"colspan", 1), 1, 1000);
        int rowSpan = SpanAttribute(cell, u"rowspan", 1);
        int left = static_cast<int>(groupRows.size() - ri);
        // Spans stop at the end of the row group, which keeps taken[ri + rr] in bounds. In the
        // second row of a three-row group left is 2, so a rowspan of 5 becomes 2, and a rowspan of
        // 0, meaning all remaining rows, becomes 2 as well.
        rowSpan = rowSpan == 0 ? left : std::clamp(rowSpan, 1, left);
        cell->column = col;
        cell->row = static_cast<int>(groupStart + ri);
        cell->colSpan = colSpan;
        cell->rowSpan = rowSpan;
        for (int rr = 0; rr < rowSpan; ++rr) {
          auto& t = taken[ri + rr];
          if (static_cast<int>(t.size()) < col + colSpan) t.resize(col + colSpan, false);
          for (int cc = col; cc < col + colSpan; ++cc) t[cc] = true;
        }
        grid.cells.push_back(cell);
        col += colSpan;
        grid.columns = std::max(grid.columns, col);
      }
    }
  }
}

// Returns border-box minimum and maximum widths, without margins. The result is kept on the box
// and reused while intrinsicPass equals m_pass, so a later change to the content shows up only in
// a new pass.
std::pair<int, int> BlockLayout::intrinsicWidths(LayoutBox* b) {
  if (b->intrinsicPass == m_pass) return {b->minContent, b->maxContent};
  b->intrinsicPass = m_pass;
  resolveEdges(b, 0);
  const BoxStyle& s = *b->style;
  int bp = b->border.horizontal() + b->padding.horizontal();
  int scroll = s.overflowY == Overflow::Scroll ? kScrollbarSize : 0;
  int mn = 0, mx = 0;
  if (b->kind == BoxKind::Replaced) {
    int h = 0;
    mn = mx = replacedSize(b, 0, -1, h);
  } else if (!s.width.isAuto() && s.width.kind == Length::Kind::Px) {
    int w = s.width.resolve(0);
    if (s.boxSizing == BoxSizing::ContentBox) w += bp + scroll;
    mn = mx = w;
    if (b->kind == BoxKind::Table) {
      auto content = contentIntrinsic(b);
      // A fixed width cannot squeeze a table below its columns: with a border-box width of 100, 10
      // of border and padding and a content minimum of 120, both results are 130.
      mn = mx = std::max(w, content.first + bp);
    }
  } else {
    auto content = contentIntrinsic(b);
    mn = content.first + bp + scroll;
    mx = content.second + bp + scroll;
  }
  if (s.minWidth.kind == Length::Kind::Px) {
    int v = s.minWidth.resolve(0) + (s.boxSizing == BoxSizing::ContentBox ? bp : 0);
    mn = std::max(mn, v), mx = std::max(mx, v);
  }
  if (s.maxWidth.kind == Length::Kind::Px) {
    int v = s.maxWidth.resolve(0) + (s.boxSizing == BoxSizing::ContentBox ? bp : 0);
    // The minimum wins over max-width here, so the pair stays ordered.
    mx = std::max(std::min(mx, v), mn);
  }
  b->minContent = mn;
  b->maxContent = std::max(mn, mx);
  return {b->minContent, b->maxContent};
}

// Measures the content alone; intrinsicWidths adds border, padding and scrollbar. Flex rows add
// their items up, tables go by columns, inline content by lines, and everything else, column flex
// included, takes its widest child.
std::pair<int, int> BlockLayout::contentIntrinsic(LayoutBox* b) {
  // Only pixel margins count; percentages and auto add nothing.
  auto marginsOf = [](const LayoutBox* c) {
    int m = 0;
    if (c->style->margin[1].kind == Length::Kind::Px) m += c->style->margin[1].resolve(0);
    if (c->style->margin[3].kind == Length::Kind::Px) m += c->style->margin[3].resolve(0);
    return m;
  };
  if (b->kind == BoxKind::Block && b->style->isFlexContainer() && !b->style->isColumnFlex()) {
    // A row of items: side by side, or one under another at the narrowest when they wrap.
    long long sumMin = 0, sumMax = 0;
    int maxMin = 0;
    for (auto& c : b->children) {
      if (c->isOutOfFlow()) continue;
      auto [mn, mx] = intrinsicWidths(c.get());
      sumMin += mn + marginsOf(c.get());
      sumMax += mx + marginsOf(c.get());
      maxMin = std::max(maxMin, mn + marginsOf(c.get()));
    }
    // The sums are kept in long long and capped at 1 << 26 so that the narrowing to int cannot
    // overflow.
    int mn = b->style->flexWrap == FlexWrap::NoWrap ? static_cast<int>(std::min<long long>(sumMin, 1 << 26)) : maxMin;
    return {mn, static_cast<int>(std::min<long long>(sumMax, 1 << 26))};
  }
  if (b->kind == BoxKind::Table) {
    TableGrid grid;
    buildGrid(b, grid);
    int spacing = b->style->borderCollapse ? 0 : b->style->borderSpacing;
    std::vector<int> colMin(grid.columns, 0), colMax(grid.columns, 0);
    std::vector<LayoutBox*> spanning;
    for (LayoutBox* c : grid.cells) {
      // Spanning cells wait until the single-column cells have set their columns, because they add
      // only what those columns lack.
      if (c->colSpan > 1) {
        spanning.push_back(c);
        continue;
      }
      auto [mn, mx] = intrinsicWidths(c);
      colMin[c->column] = std::max(colMin[c->column], mn);
      colMax[c->column] = std::max(colMax[c->column], mx);
    }
    for (LayoutBox* c : spanning) {
      auto [mn, mx] = intrinsicWidths(c);
      int end = std::min(grid.columns, c->column + c->colSpan);
      int haveMin = spacing * (c->colSpan - 1), haveMax = haveMin;
      for (int k = c->column; k < end; ++k) haveMin += colMin[k], haveMax += colMax[k];
      int n = end - c->column;
      if (n <= 0) continue;
      for (int k = c->column; k < end; ++k) {
        // The shortfall is shared evenly and the last column takes the remainder: 31 missing
        // pixels over three columns become 10, 10 and 11. haveMin stays fixed during the loop, so
        // each share is cut from the same shortfall.
        if (mn > haveMin) colMin[k] += (mn - haveMin) / n + (k == end - 1 ? (mn - haveMin) % n : 0);
        if (mx > haveMax) colMax[k] += (mx - haveMax) / n + (k == end - 1 ? (mx - haveMax) % n : 0);
      }
    }
    // There is one gap before each column and one after the last, hence columns + 1.
    int sumMin = spacing * (grid.columns + 1), sumMax = sumMin;
    for (int k = 0; k < grid.columns; ++k) {
      sumMin += colMin[k];
      sumMax += std::max(colMin[k], colMax[k]);
    }
    if (grid.columns == 0) sumMin = sumMax = 0;
    for (LayoutBox* cap : grid.captions) {
      auto [mn, mx] = intrinsicWidths(cap);
      // A caption raises only the minimum, as its text can wrap. The maximum may then be the
      // smaller of the two until intrinsicWidths lifts it.
      sumMin = std::max(sumMin, mn);
    }
    return {sumMin, sumMax};
  }
  int mn = 0, mx = 0;
  if (b->inlineContent) {
    std::vector<Item> items;
    bool lastSpace = true;
    int column = 0;
    collectItems(b, items, lastSpace, column);
    // line is the width so far if nothing wraps; run is the stretch since the last place where a
    // break is allowed.
    int line = 0, run = 0;
    for (auto& it : items) {
      int w = 0, fit = 0;
      bool breakAfter = it.breakAfter;
      switch (it.kind) {
        case Item::Kind::Text:
          w = it.width;
          fit = it.width - it.trailingSpace;
          break;
        case Item::Kind::Atomic:
        case Item::Kind::Float: {
          auto [amn, amx] = intrinsicWidths(it.box);
          int m = marginsOf(it.box);
          mn = std::max(mn, amn + m);
          w = fit = amx + m;
          breakAfter = true;
          break;
        }
        case Item::Kind::Start:
        case Item::Kind::End: w = fit = it.width; break;
        case Item::Kind::Break:
          mx = std::max(mx, line);
          line = 0;
          mn = std::max(mn, run);
          run = 0;
          continue;
        case Item::Kind::Positioned: continue;
      }
      line += w;
      run += fit;
      mn = std::max(mn, run);
      // A trailing space hangs off the end at a break but counts once more content follows. With w
      // 24 and fit 20, the run is measured as 20, then restarts at 0 after a break or carries on
      // from 24.
      run = breakAfter ? 0 : run + (w - fit);
    }
    mx = std::max({mx, line, mn});
    if (b->style->textIndent > 0) mx += b->style->textIndent;
    return {mn, mx};
  }
  for (auto& c : b->children) {
    if (c->isOutOfFlow()) continue;
    auto [cmn, cmx] = intrinsicWidths(c.get());
    int m = marginsOf(c.get());
    mn = std::max(mn, cmn + m);
    mx = std::max(mx, cmx + m);
  }
  return {mn, mx};
}

// Moves the content of b vertically without laying it out again. Inline and text boxes are looked
// through, since boxes inside them can be placed directly in b; other boxes are not entered, as
// their content moves along with them. Out-of-flow boxes have their static position moved instead
// of y.
void BlockLayout::shiftContent(LayoutBox* b, int dy) {
  if (dy == 0) return;
  for (auto& line : b->lines) line.y += dy;
  std::vector<LayoutBox*> stack;
  for (auto& c : b->children) stack.push_back(c.get());
  while (!stack.empty()) {
    LayoutBox* c = stack.back();
    stack.pop_back();
    if (c->kind == BoxKind::Inline || c->kind == BoxKind::Text) {
      for (auto& g : c->children) stack.push_back(g.get());
      continue;
    }
    if (c->placedIn == b && !c->isOutOfFlow()) c->y += dy;
    if (c->isOutOfFlow() && c->staticIn == b) c->staticY += dy;
  }
}

// Needs the table's width to be set beforehand, as contentWidth() is the space the columns share.
// That width can still grow at the end if the columns do not fit.
void BlockLayout::layoutTable(LayoutBox* t, int cbHeight) {
  TableGrid grid;
  buildGrid(t, grid);
  const BoxStyle& s = *t->style;
  int spacing = s.borderCollapse ? 0 : s.borderSpacing;
  int contentW = t->contentWidth();
  int cols = grid.columns;
  std::vector<int> colMin(cols, 0), colMax(cols, 0), colPct(cols, 0);
  std::vector<LayoutBox*> spanning;
  for (LayoutBox* c : grid.cells) {
    auto [mn, mx] = intrinsicWidths(c);
    if (c->style->width.kind == Length::Kind::Percent && c->colSpan == 1)
      colPct[c->column] = std::max(colPct[c->column], static_cast<int>(c->style->width.value));
    if (c->colSpan > 1) {
      spanning.push_back(c);
      continue;
    }
    colMin[c->column] = std::max(colMin[c->column], mn);
    colMax[c->column] = std::max(colMax[c->column], mx);
  }
  for (LayoutBox* c : spanning) {
    auto [mn, mx] = intrinsicWidths(c);
    int end = std::min(cols, c->column + c->colSpan);
    int n = end - c->column;
    if (n <= 0) continue;
    int haveMin = spacing * (n - 1), haveMax = haveMin;
    for (int k = c->column; k < end; ++k) haveMin += colMin[k], haveMax += colMax[k];
    for (int k = c->column; k < end; ++k) {
      if (mn > haveMin) colMin[k] += (mn - haveMin) / n + (k == end - 1 ? (mn - haveMin) % n : 0);
      if (mx > haveMax) colMax[k] += (mx - haveMax) / n + (k == end - 1 ? (mx - haveMax) % n : 0);
    }
  }
  int avail = std::max(0, contentW - spacing * (cols + 1));
  for (int k = 0; k < cols; ++k) {
    colMax[k] = std::max(colMax[k], colMin[k]);
    // A percentage is taken of the width left after spacing, but never goes below the column's
    // minimum: 25 percent of 400 gives 100, or 130 if the minimum is 130. Equal minimum and
    // maximum keep the column out of the sharing between the two.
    if (colPct[k] > 0) colMin[k] = colMax[k] = std::max(colMin[k], static_cast<int>(static_cast<long long>(avail) * colPct[k] / 100));
  }
  long long sumMin = 0, sumMax = 0;
  for (int k = 0; k < cols; ++k) sumMin += colMin[k], sumMax += colMax[k];
  std::vector<int> colW(cols, 0);
  if (avail >= sumMax) {
    long long extra = avail - sumMax;
    long long given = 0;
    for (int k = 0; k < cols; ++k) {
      // Spare width goes out in proportion to the maximum widths: with 300 available and maxima of
      // 50 and 150, the columns get 25 and 75 more. If all maxima are zero, it is split evenly.
      long long add = sumMax > 0 ? extra * colMax[k] / sumMax : extra / cols;
      colW[k] = colMax[k] + static_cast<int>(add);
      given += add;
    }
    if (cols > 0) colW[cols - 1] += static_cast<int>(extra - given);
  } else if (avail <= sumMin) {
    // Columns never shrink below their minimum, so the grid may end up wider than the table's
    // content box.
    colW = colMin;
  } else {
    long long range = sumMax - sumMin, over = avail - sumMin, given = 0;
    for (int k = 0; k < cols; ++k) {
      // Each column moves from its minimum towards its maximum by the same fraction of its range.
      // With 200 available, minima 50 and 50, and maxima 100 and 300, the shares are 16 and 83;
      // the pixel lost to rounding goes to the last column, giving 66 and 134.
      long long add = range > 0 ? over * (colMax[k] - colMin[k]) / range : 0;
      colW[k] = colMin[k] + static_cast<int>(add);
      given += add;
    }
    if (cols > 0) colW[cols - 1] += static_cast<int>(over - given);
  }
  int gridW = spacing * (cols + 1);
  for (int w : colW) gridW += w;

  // captions above the grid
  int y = t->contentTop();
  for (LayoutBox* cap : grid.captions) {
    cap->placedIn = t;
    layoutBlock(cap, std::max(gridW, contentW), -1, nullptr, 0, 0, false);
    cap->x = t->contentLeft() + cap->margin.left;
    cap->y = y + cap->margin.top;
    y = cap->y + cap->height + cap->margin.bottom;
  }
  int gridTop = y;

  // cells, at the width of the columns they span
  std::vector<int> colX(cols + 1, 0);
  // The extra last entry lets a span's right edge be read as colX[end] - spacing. With spacing 2
  // and columns of 50 and 60 starting from 0, colX is 2, 54, 116, and a cell over both is 116 - 2
  // - 2 = 112 wide, inner gap included.
  colX[0] = t->contentLeft() + spacing;
  for (int k = 0; k < cols; ++k) colX[k + 1] = colX[k] + colW[k] + spacing;
  size_t rows = grid.rows.size();
  std::vector<int> rowH(rows, 0);
  for (size_t r = 0; r < rows; ++r) {
    const BoxStyle& rs = *grid.rows[r]->style;
    // A pixel height on a row is a starting value that taller cells raise.
    if (rs.height.kind == Length::Kind::Px) rowH[r] = rs.height.resolve(0);
  }
  for (LayoutBox* c : grid.cells) {
    int end = std::min(cols, c->column + c->colSpan);
    int w = colX[end] - spacing - colX[c->column];
    m_forceWidth = std::max(0, w);
    layoutBlock(c, std::max(0, w), -1, nullptr, 0, 0, false);
    if (c->rowSpan == 1) rowH[c->row] = std::max(rowH[c->row], c->height);
  }
  for (LayoutBox* c : grid.cells) {
    if (c->rowSpan == 1) continue;
    int last = std::min<int>(static_cast<int>(rows) - 1, c->row + c->rowSpan - 1);
    int have = spacing * (last - c->row);
    for (int r = c->row; r <= last; ++r) have += rowH[r];
    // Whatever a row-spanning cell still lacks goes to its last row. Over rows of 20 and 30 with
    // spacing 2, a cell 70 high finds 52 and grows the last row to 48. Later cells see the grown
    // height.
    if (c->height > have) rowH[last] += c->height - have;
  }
  std::vector<int> rowY(rows + 1, 0);
  rowY[0] = gridTop + spacing;
  for (size_t r = 0; r < rows; ++r) rowY[r + 1] = rowY[r] + rowH[r] + spacing;
  int gridBottom = rows ? rowY[rows] : gridTop;

  // row groups and rows
  size_t next = 0;
  for (auto& g : t->children) {
    if (g->kind != BoxKind::RowGroup) continue;
    LayoutBox* group = g.get();
    group->placedIn = t;
    size_t first = next;
    for (auto& r : group->children)
      if (r->kind == BoxKind::Row) ++next;
    group->x = colX[0];
    group->width = std::max(0, gridW - 2 * spacing);
    // An empty group sits where the next row starts, or at the grid's bottom if none follows, with
    // zero height.
    group->y = first < rows ? rowY[first] : gridBottom;
    group->height = next > first ? rowY[next] - spacing - group->y : 0;
    group->dirty = false;
    size_t ri = first;
    for (auto& r : group->children) {
      if (r->kind != BoxKind::Row) continue;
      LayoutBox* row = r.get();
      row->placedIn = group;
      row->x = 0;
      row->y = rowY[ri] - group->y;
      row->width = group->width;
      row->height = rowH[ri];
      row->dirty = false;
      ++ri;
    }
  }
  for (LayoutBox* c : grid.cells) {
    LayoutBox* row = c->parent;
    LayoutBox* group = row->parent;
    c->placedIn = row;
    int last = std::min<int>(static_cast<int>(rows) - 1, c->row + c->rowSpan - 1);
    // colX and rowY share the table's coordinates, while a cell is placed relative to its row, so
    // the offsets of group and row come off.
    c->x = colX[c->column] - group->x - row->x;
    c->y = rowY[c->row] - group->y - row->y;
    int natural = c->height;
    // The cell is stretched to the bottom of its last row, and the difference from its natural
    // height is the room for alignment: 20 in 50 leaves 30, so middle shifts by 15 and bottom by
    // 30.
    c->height = rowY[last] + rowH[last] - rowY[c->row];
    int extra = c->height - natural;
    int shift = 0;
    if (c->style->verticalAlign == VerticalAlign::Middle) shift = extra / 2;
    else if (c->style->verticalAlign == VerticalAlign::Bottom) shift = extra;
    // Only the change from the recorded shift is applied, so an unchanged alignment moves nothing.
    shiftContent(c, shift - c->alignShift);
    c->alignShift = shift;
    computeOverflow(c);
  }
  // Measured from the content top, so captions are included. A pixel height on the table can only
  // raise this.
  int height = gridBottom - t->contentTop();
  if (s.height.kind == Length::Kind::Px) {
    int own = s.height.resolve(0) - (s.boxSizing == BoxSizing::BorderBox ? t->border.vertical() + t->padding.vertical() : 0);
    height = std::max(height, own);
  }
  t->width = std::max(t->width, gridW + t->border.horizontal() + t->padding.horizontal());
  t->height = height + t->border.vertical() + t->padding.vertical();
}

}  // namespace engine
