#include "platform/engine/layout/TableFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/InlineFormattingContext.h"
#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

namespace {

int SpanAttributeOf(Element* e, int fallback, const char16_t* name = u"span") {
  std::u16string v = e->attribute(name);
  if (v.empty()) return fallback;
  long n = std::strtol(std::string(v.begin(), v.end()).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(n, 0, 65534));
}

int SpanAttribute(LayoutBox* cell, const char16_t* name, int fallback) {
  Element* e = cell->element();
  return e ? SpanAttributeOf(e, fallback, name) : fallback;
}

// A cell's height with the fractions of its lines.
double ExactCellHeight(const LayoutBox* c) {
  return c->height + static_cast<double>(c->stateOrDefault().heightFraction);
}

// Cells of a row of their own aligned by their baselines put the first line of each on the
// row's baseline, the lowest of theirs, and make the row as high as that needs.
bool AlignsBaseline(LayoutBox* c) {
  return c->tablePart().rowSpan == 1 && c->style->verticalAlign == VerticalAlign::Baseline;
}

// A cell's baseline is where its content laid out alone put it (before it was moved within its
// row; a cell laid out before keeps the move), without a line the bottom of its content.
int CellBaseline(LayoutBox* c) {
  int baseline = 0;
  if (FirstLineBaseline(c, baseline)) return baseline - c->tablePart().alignShift;
  return c->tablePart().contentExtent - c->border().bottom - c->padding().bottom - c->scrollbarHeight();
}

}  // namespace

std::vector<ColumnElement> TableColumnElements(Element* table, const std::function<const BoxStyle*(Element*)>& styleOf) {
  std::vector<ColumnElement> out;
  if (!table) return out;
  int k = 0;
  for (const auto& c : table->children()) {
    if (k > 1000000) break;  // far past any column a table has
    Element* e = c->asElement();
    const BoxStyle* style = e ? styleOf(e) : nullptr;
    if (!style) continue;
    if (style->display == Display::TableColumn) {
      int span = std::clamp(SpanAttributeOf(e, 1), 1, 1000);
      out.push_back({e, style, nullptr, k, span, false});
      k += span;
    } else if (style->display == Display::TableColumnGroup) {
      // A group's columns are its <col> children, or span columns of its own.
      size_t group = out.size();
      out.push_back({e, style, nullptr, k, 0, false});
      for (const auto& cc : e->children()) {
        Element* col = cc->asElement();
        const BoxStyle* cs = col ? styleOf(col) : nullptr;
        if (!cs || cs->display != Display::TableColumn) continue;
        int span = std::clamp(SpanAttributeOf(col, 1), 1, 1000);
        out.push_back({col, cs, style, k, span, false});
        k += span;
      }
      if (out.size() == group + 1) {
        k += std::clamp(SpanAttributeOf(e, 1), 1, 1000);
        out[group].ownSpan = true;
      }
      out[group].span = k - out[group].first;
    }
  }
  return out;
}

std::vector<Length> TableFormattingContext::columnWidths(LayoutBox* table, int cols) {
  std::vector<Length> out(cols);
  if (cols <= 0) return out;
  auto take = [&](const Length& width, int first, int span) {
    for (int k = first; k < first + span && k < cols; ++k) out[k] = width;
  };
  std::vector<ColumnElement> elements =
      TableColumnElements(table->element(), [&](Element* e) { return m_pass.styleOf(e); });
  for (const ColumnElement& c : elements) {
    if (c.style->display == Display::TableColumn)
      take(c.style->width.isAuto() && c.group ? c.group->width : c.style->width, c.first, c.span);
    else if (c.ownSpan)
      take(c.style->width, c.first, c.span);
  }
  return out;
}

void TableFormattingContext::applyColumnWidths(LayoutBox* table, const TableGrid& grid, std::vector<int>& colMin,
                                               std::vector<int>& colMax, std::vector<int>& colPct,
                                               std::vector<bool>& fixed) {
  std::vector<Length> widths = columnWidths(table, grid.columns);
  // A cell of a fixed width fixes its column as a column's width does.
  for (LayoutBox* c : grid.cells) {
    if (c->tablePart().colSpan != 1 || c->style->width.kind != Length::Kind::Px) continue;
    if (widths[c->tablePart().column].isAuto()) widths[c->tablePart().column] = Length::Px(0), fixed[c->tablePart().column] = true;
  }
  for (int k = 0; k < grid.columns; ++k) {
    const Length& w = widths[k];
    if (w.kind == Length::Kind::Px && w.value > 0) {
      int px = std::min(w.resolve(0), 100000);
      colMin[k] = std::max(colMin[k], px);
      colMax[k] = std::max(colMin[k], px);
      fixed[k] = true;
    } else if (w.kind == Length::Kind::Px) {
      // Fixed by its cells: their widths, not their content's, make its maximum.
      colMax[k] = colMin[k];
    } else if (w.kind == Length::Kind::Percent) {
      colPct[k] = std::max(colPct[k], static_cast<int>(std::clamp(w.value, 0.0, 100.0)));
    }
  }
}

std::vector<int> TableFormattingContext::fixedColumns(LayoutBox* table, const TableGrid& grid, int avail) {
  int cols = grid.columns;
  std::vector<Length> widths = columnWidths(table, cols);
  std::vector<int> w(cols, -1);
  for (int k = 0; k < cols; ++k) {
    if (widths[k].kind == Length::Kind::Px) w[k] = std::max(0, std::min(widths[k].resolve(0), 100000));
    else if (widths[k].kind == Length::Kind::Percent)
      w[k] = static_cast<int>(static_cast<long long>(avail) * std::clamp(widths[k].value, 0.0, 100.0) / 100);
  }
  // The first row's cells give the widths the columns do not.
  if (!grid.rows.empty()) {
    for (LayoutBox* c : grid.cells) {
      if (c->tablePart().row != 0 || c->tablePart().column >= cols || w[c->tablePart().column] >= 0) continue;
      const Length& cw = c->style->width;
      if (cw.isAuto()) continue;
      m_pass.resolveEdges(c, avail);
      int edges = c->style->boxSizing == BoxSizing::BorderBox ? 0 : c->border().horizontal() + c->padding().horizontal();
      int total = std::max(0, std::min(cw.resolve(avail), 100000)) + edges;
      int end = std::min(cols, c->tablePart().column + c->tablePart().colSpan);
      int n = end - c->tablePart().column;
      for (int k = c->tablePart().column; k < end; ++k) w[k] = total / n + (k == end - 1 ? total % n : 0);
    }
  }
  long long set = 0;
  int unset = 0;
  for (int k = 0; k < cols; ++k) {
    if (w[k] >= 0) set += w[k];
    else ++unset;
  }
  long long left = std::max<long long>(0, avail - set);
  if (unset > 0) {
    int given = 0, seen = 0;
    for (int k = 0; k < cols; ++k) {
      if (w[k] >= 0) continue;
      ++seen;
      w[k] = static_cast<int>(left / unset);
      given += w[k];
      if (seen == unset) w[k] += static_cast<int>(left - given);
    }
  } else if (left > 0 && set > 0) {
    // Room left over widens every column by its share.
    long long given = 0;
    for (int k = 0; k < cols; ++k) {
      long long add = left * w[k] / set;
      w[k] += static_cast<int>(add);
      given += add;
    }
    w[cols - 1] += static_cast<int>(left - given);
  }
  return w;
}

void TableFormattingContext::collapseBorders(LayoutBox* t) {
  TableGrid grid;
  buildGrid(t, grid);
  const BoxStyle& ts = *t->style;
  const int rows = static_cast<int>(grid.rows.size()), cols = grid.columns;
  if (rows == 0 || cols == 0) {
    t->tablePart().collapsed = std::make_shared<const CollapsedBorders>(CollapsedBorders{
        {ts.border[0].width / 2, ts.border[1].width / 2, ts.border[2].width / 2, ts.border[3].width / 2},
        {ts.border[0], ts.border[1], ts.border[2], ts.border[3]}});
    return;
  }
  // Which cell covers each slot.
  std::vector<LayoutBox*> slot(static_cast<size_t>(rows) * cols, nullptr);
  for (LayoutBox* c : grid.cells)
    for (int r = c->tablePart().row; r < std::min(rows, c->tablePart().row + c->tablePart().rowSpan); ++r)
      for (int k = c->tablePart().column; k < std::min(cols, c->tablePart().column + c->tablePart().colSpan); ++k) slot[static_cast<size_t>(r) * cols + k] = c;
  auto at = [&](int r, int k) -> LayoutBox* {
    return r < 0 || k < 0 || r >= rows || k >= cols ? nullptr : slot[static_cast<size_t>(r) * cols + k];
  };
  // CSS 2.1 §17.6.2.1: of the borders meeting at an edge, hidden wins, then the wider, then the
  // style that shows more; of equal ones the cell's over the table's, and the one further left
  // or up, so that the cells on both sides of an edge pick the same.
  auto rank = [](BorderStyle st) {
    switch (st) {
      case BorderStyle::Double: return 8;
      case BorderStyle::Solid: return 7;
      case BorderStyle::Dashed: return 6;
      case BorderStyle::Dotted: return 5;
      case BorderStyle::Ridge: return 4;
      case BorderStyle::Outset: return 3;
      case BorderStyle::Groove: return 2;
      case BorderStyle::Inset: return 1;
      default: return 0;
    }
  };
  auto beats = [&](const BorderSide& a, const BorderSide& b) {
    if (b.style == BorderStyle::Hidden) return false;
    if (a.style == BorderStyle::Hidden) return true;
    if (a.width != b.width) return a.width > b.width;
    return rank(a.style) > rank(b.style);
  };
  // side: 0 top, 1 right, 2 bottom, 3 left; the border that wins along one side of a cell.
  std::vector<const BorderSide*> met;  // the borders along it, in the order that wins ties
  auto edge = [&](LayoutBox* c, int side) {
    const int opposite = (side + 2) % 4;
    met.clear();
    if (side == 0 || side == 2) {
      int r = side == 0 ? c->tablePart().row - 1 : c->tablePart().row + c->tablePart().rowSpan;
      for (int k = c->tablePart().column; k < std::min(cols, c->tablePart().column + c->tablePart().colSpan); ++k)
        if (LayoutBox* n = at(r, k)) met.push_back(&n->style->border[opposite]);
    } else {
      int k = side == 3 ? c->tablePart().column - 1 : c->tablePart().column + c->tablePart().colSpan;
      for (int r = c->tablePart().row; r < std::min(rows, c->tablePart().row + c->tablePart().rowSpan); ++r)
        if (LayoutBox* n = at(r, k)) met.push_back(&n->style->border[opposite]);
    }
    const bool outer = met.empty();
    // The neighbours above and to the left come before the cell itself.
    met.insert(side == 0 || side == 3 ? met.end() : met.begin(), &c->style->border[side]);
    if (outer) met.push_back(&ts.border[side]);
    BorderSide won = *met.front();
    for (const BorderSide* b : met)
      if (beats(*b, won)) won = *b;
    if (won.style == BorderStyle::Hidden) won.width = 0;
    return won;
  };
  std::shared_ptr<const CollapsedBorders> last;  // the cell before's, taken again when equal
  for (LayoutBox* c : grid.cells) {
    const BorderSide top = edge(c, 0), right = edge(c, 1), bottom = edge(c, 2), left = edge(c, 3);
    // Of an edge, the box after it takes the lesser half, the one before it the rest.
    const CollapsedBorders made{
        {top.width / 2, right.width - right.width / 2, bottom.width - bottom.width / 2, left.width / 2},
        {top, right, bottom, left}};
    if (!last || !(*last == made)) last = std::make_shared<const CollapsedBorders>(made);
    c->tablePart().collapsed = last;
  }
  // The table's sides: the widest of its outer edges along each, drawn in the border that won it.
  BorderSide sides[4] = {ts.border[0], ts.border[1], ts.border[2], ts.border[3]};
  for (int k = 0; k < cols; ++k) {
    if (LayoutBox* c = at(0, k); c && (k == 0 || beats(edge(c, 0), sides[0]))) sides[0] = edge(c, 0);
    if (LayoutBox* c = at(rows - 1, k); c && (k == 0 || beats(edge(c, 2), sides[2]))) sides[2] = edge(c, 2);
  }
  if (at(0, 0)) sides[3] = edge(at(0, 0), 3);
  if (at(0, cols - 1)) sides[1] = edge(at(0, cols - 1), 1);
  const int top = sides[0].width, right = sides[1].width, bottom = sides[2].width, left = sides[3].width;
  t->tablePart().collapsed = std::make_shared<const CollapsedBorders>(
      CollapsedBorders{{top - top / 2, right / 2, bottom / 2, left - left / 2}, {sides[0], sides[1], sides[2], sides[3]}});
}

void TableFormattingContext::buildGrid(LayoutBox* table, TableGrid& grid) {
  for (auto& g : table->children) {
    if (g->kind != BoxKind::RowGroup) {
      grid.captions.push_back(g.get());
      continue;
    }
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
        auto isTaken = [&](int k) { return k < static_cast<int>(taken[ri].size()) && taken[ri][k]; };
        while (isTaken(col)) ++col;
        int colSpan = std::clamp(SpanAttribute(cell, u"colspan", 1), 1, 1000);
        int rowSpan = SpanAttribute(cell, u"rowspan", 1);
        int left = static_cast<int>(groupRows.size() - ri);
        rowSpan = rowSpan == 0 ? left : std::clamp(rowSpan, 1, left);
        cell->tablePart().column = col;
        cell->tablePart().row = static_cast<int>(groupStart + ri);
        cell->tablePart().colSpan = colSpan;
        cell->tablePart().rowSpan = rowSpan;
        for (int rr = 0; rr < rowSpan; ++rr) {
          auto& t = taken[ri + rr];
          if (static_cast<int>(t.size()) < col + colSpan) t.resize(col + colSpan, false);
          for (int cc = col; cc < col + colSpan; ++cc) t[cc] = true;
        }
        grid.cells.push_back(cell);
        if (!table->style->borderCollapse && cell->stateFields && cell->stateFields->sideFields)
          cell->stateFields->sideFields->table.collapsed.reset();
        col += colSpan;
        grid.columns = std::max(grid.columns, col);
      }
    }
  }
}

std::pair<int, int> TableFormattingContext::intrinsicWidths(LayoutBox* t) {
  TableGrid grid;
  buildGrid(t, grid);
  int spacing = t->style->borderCollapse ? 0 : t->style->borderSpacing;
  std::vector<int> colMin(grid.columns, 0), colMax(grid.columns, 0);
  std::vector<LayoutBox*> spanning;
  for (LayoutBox* c : grid.cells) {
    if (c->tablePart().colSpan > 1) {
      spanning.push_back(c);
      continue;
    }
    auto [mn, mx] = m_pass.intrinsicWidths(c);
    colMin[c->tablePart().column] = std::max(colMin[c->tablePart().column], mn);
    colMax[c->tablePart().column] = std::max(colMax[c->tablePart().column], mx);
  }
  for (LayoutBox* c : spanning) {
    auto [mn, mx] = m_pass.intrinsicWidths(c);
    int end = std::min(grid.columns, c->tablePart().column + c->tablePart().colSpan);
    int haveMin = spacing * (c->tablePart().colSpan - 1), haveMax = haveMin;
    for (int k = c->tablePart().column; k < end; ++k) haveMin += colMin[k], haveMax += colMax[k];
    int n = end - c->tablePart().column;
    if (n <= 0) continue;
    for (int k = c->tablePart().column; k < end; ++k) {
      if (mn > haveMin) colMin[k] += (mn - haveMin) / n + (k == end - 1 ? (mn - haveMin) % n : 0);
      if (mx > haveMax) colMax[k] += (mx - haveMax) / n + (k == end - 1 ? (mx - haveMax) % n : 0);
    }
  }
  std::vector<int> colPct(grid.columns, 0);
  std::vector<bool> fixed(grid.columns, false);
  applyColumnWidths(t, grid, colMin, colMax, colPct, fixed);
  int sumMin = spacing * (grid.columns + 1), sumMax = sumMin;
  for (int k = 0; k < grid.columns; ++k) {
    sumMin += colMin[k];
    sumMax += std::max(colMin[k], colMax[k]);
  }
  if (grid.columns == 0) sumMin = sumMax = 0;
  // A caption stands outside the border: the table's border box is at least as wide as it.
  for (LayoutBox* cap : grid.captions) {
    auto [mn, mx] = m_pass.intrinsicWidths(cap);
    sumMin = std::max(sumMin, mn + PixelMargins(cap) - t->border().horizontal() - t->padding().horizontal());
  }
  return {sumMin, sumMax};
}

void TableFormattingContext::shiftContent(LayoutBox* b, int dy) {
  if (dy == 0) return;
  for (LineBox& line : b->writableLines()) line.y += dy;
  std::vector<LayoutBox*> stack;
  for (auto& c : b->children) stack.push_back(c.get());
  while (!stack.empty()) {
    LayoutBox* c = stack.back();
    stack.pop_back();
    if (c->kind == BoxKind::Inline || c->kind == BoxKind::Text) {
      for (auto& g : c->children) stack.push_back(g.get());
      continue;
    }
    if (c->placedIn() == b && !c->isOutOfFlow()) c->y += dy;
    if (c->isOutOfFlow() && c->extraOrDefault().staticIn == b) c->extra().staticY += dy;
  }
}

struct TableFormattingContext::Run {
  LayoutBox* t = nullptr;
  TableGrid grid;
  int spacing = 0;   // border-spacing, none when the borders collapse
  int contentW = 0;  // the table's content width
  int cols = 0;
  // Each column's minimum, maximum and percentage width, and whether a width of its own
  // or of its cells fixes it.
  std::vector<int> colMin, colMax, colPct;
  std::vector<bool> fixed;
  int avail = 0;  // the room of the columns, without the spacing
  std::vector<int> colW;
  int gridW = 0;  // the columns with their spacing
  int captions = 0;
  int gridTop = 0;
  std::vector<int> colX;  // where each column begins, and the last ends
  size_t rows = 0;
  std::vector<double> rowExact;   // each row's height with its fractions
  std::vector<int> rowBaseline;   // the baseline of the cells aligned by it, INT_MIN for none
  std::vector<int> rowY, rowH;
  int gridBottom = 0;
  double exactGridBottom = 0;
};

void TableFormattingContext::layout(LayoutBox* t) {
  Run run;
  run.t = t;
  buildGrid(t, run.grid);
  const BoxStyle& s = *t->style;
  run.spacing = s.borderCollapse ? 0 : s.borderSpacing;
  run.contentW = t->contentWidth();
  run.cols = run.grid.columns;
  columnMinMax(run);
  sharePercentages(run);
  shareTableWidth(run);
  placeCaptions(run);
  layoutCells(run);
  alignRowBaselines(run);
  spreadRowSpans(run);
  positionRows(run);
  placeRows(run);
  placeCells(run);
  sizeTable(run);
}

void TableFormattingContext::columnMinMax(Run& run) {
  const int cols = run.cols, spacing = run.spacing;
  std::vector<int>& colMin = run.colMin;
  std::vector<int>& colMax = run.colMax;
  std::vector<int>& colPct = run.colPct;
  colMin.assign(cols, 0), colMax.assign(cols, 0), colPct.assign(cols, 0);
  std::vector<LayoutBox*> spanning;
  for (LayoutBox* c : run.grid.cells) {
    auto [mn, mx] = m_pass.intrinsicWidths(c);
    if (c->style->width.kind == Length::Kind::Percent && c->tablePart().colSpan == 1)
      colPct[c->tablePart().column] = std::max(colPct[c->tablePart().column], static_cast<int>(c->style->width.value));
    if (c->tablePart().colSpan > 1) {
      spanning.push_back(c);
      continue;
    }
    colMin[c->tablePart().column] = std::max(colMin[c->tablePart().column], mn);
    colMax[c->tablePart().column] = std::max(colMax[c->tablePart().column], mx);
  }
  // Narrower spans first, so that a wider one shares out what they left. What a
  // spanning cell needs beyond its columns goes to them in proportion to their
  // widths (evenly when they have none), the rounding kept to the last pixel.
  std::stable_sort(spanning.begin(), spanning.end(), [](LayoutBox* a, LayoutBox* b) { return a->tablePart().colSpan < b->tablePart().colSpan; });
  auto spread = [](std::vector<int>& widths, int first, int end, long long extra) {
    long long total = 0;
    for (int k = first; k < end; ++k) total += widths[k];
    const int n = end - first;
    long long seen = 0, given = 0;
    std::vector<int> add(n, 0);
    for (int k = first; k < end; ++k) {
      seen += total > 0 ? widths[k] : 1;
      long long upTo = extra * seen / (total > 0 ? total : n);
      add[k - first] = static_cast<int>(upTo - given);
      given = upTo;
    }
    for (int k = first; k < end; ++k) widths[k] += add[k - first];
  };
  for (LayoutBox* c : spanning) {
    auto [mn, mx] = m_pass.intrinsicWidths(c);
    int end = std::min(cols, c->tablePart().column + c->tablePart().colSpan);
    int n = end - c->tablePart().column;
    if (n <= 0) continue;
    long long haveMin = static_cast<long long>(spacing) * (n - 1), haveMax = haveMin;
    for (int k = c->tablePart().column; k < end; ++k) haveMin += colMin[k], haveMax += colMax[k];
    if (mn > haveMin) spread(colMin, c->tablePart().column, end, mn - haveMin);
    if (mx > haveMax) spread(colMax, c->tablePart().column, end, mx - haveMax);
  }
  run.fixed.assign(cols, false);
  applyColumnWidths(run.t, run.grid, colMin, colMax, colPct, run.fixed);
}

void TableFormattingContext::sharePercentages(Run& run) {
  const int cols = run.cols;
  std::vector<int>& colMin = run.colMin;
  std::vector<int>& colMax = run.colMax;
  const std::vector<int>& colPct = run.colPct;
  const int avail = run.avail = std::max(0, run.contentW - run.spacing * (cols + 1));
  // Columns of a percentage take their share of the table, but together no more than the
  // columns without one leave beside their least widths (a 100 % cell beside cells of
  // pictures leaves them their room instead of pushing them out of the table).
  long long othersMin = 0;
  for (int k = 0; k < cols; ++k) {
    colMax[k] = std::max(colMax[k], colMin[k]);
    if (colPct[k] <= 0) othersMin += colMin[k] + (run.fixed[k] ? colMax[k] - colMin[k] : 0);
  }
  // Shares are given from the first column on while room is left, as browsers give them.
  long long pctRoom = std::max(0LL, avail - othersMin);
  for (int k = 0; k < cols; ++k) {
    if (colPct[k] <= 0) continue;
    const long long share = std::min(pctRoom, static_cast<long long>(avail) * colPct[k] / 100);
    pctRoom -= share;
    colMin[k] = colMax[k] = std::max(colMin[k], static_cast<int>(share));
  }
}

void TableFormattingContext::shareTableWidth(Run& run) {
  const BoxStyle& s = *run.t->style;
  const int cols = run.cols, avail = run.avail;
  const std::vector<int>& colMin = run.colMin;
  const std::vector<int>& colMax = run.colMax;
  std::vector<int>& colW = run.colW;
  long long sumMin = 0, sumMax = 0;
  for (int k = 0; k < cols; ++k) sumMin += colMin[k], sumMax += colMax[k];
  colW.assign(cols, 0);
  if (s.tableLayoutFixed && !s.width.isAuto()) {
    colW = fixedColumns(run.t, run.grid, avail);
  } else if (avail >= sumMax) {
    widenColumns(run, avail - sumMax);
  } else if (avail <= sumMin) {
    colW = colMin;
  } else {
    long long range = sumMax - sumMin, over = avail - sumMin, given = 0;
    for (int k = 0; k < cols; ++k) {
      long long add = range > 0 ? over * (colMax[k] - colMin[k]) / range : 0;
      colW[k] = colMin[k] + static_cast<int>(add);
      given += add;
    }
    if (cols > 0) colW[cols - 1] += static_cast<int>(over - given);
  }
  run.gridW = run.spacing * (cols + 1);
  for (int w : colW) run.gridW += w;
}

void TableFormattingContext::widenColumns(Run& run, long long extra) {
  const int cols = run.cols;
  const std::vector<int>& colMax = run.colMax;
  const std::vector<int>& colPct = run.colPct;
  std::vector<int>& colW = run.colW;
  // The room left over widens the columns of neither a width nor a percentage, by
  // their maximum widths; failing those, the columns of a width; columns of a
  // percentage keep it unless every column has one.
  std::vector<bool> grows(cols, false);
  for (int pass = 0; pass < 3; ++pass) {
    bool any = false;
    for (int k = 0; k < cols; ++k) {
      grows[k] = pass == 2 || (colPct[k] == 0 && (pass == 1 || !run.fixed[k]));
      any = any || grows[k];
    }
    if (any) break;
  }
  // Columns share it by their maximum widths; when only columns of a percentage are
  // left to grow, by their percentages (two 33 % columns whose contents need more than
  // their shares grow alike, whatever their contents).
  std::vector<long long> weight(cols, 0);
  for (int k = 0; k < cols; ++k) weight[k] = colPct[k] > 0 ? colPct[k] : colMax[k];
  long long growMax = 0;
  int growing = 0, lastGrowing = cols - 1;
  for (int k = 0; k < cols; ++k)
    if (grows[k]) growMax += weight[k], ++growing, lastGrowing = k;
  long long given = 0;
  for (int k = 0; k < cols; ++k) {
    colW[k] = colMax[k];
    if (!grows[k]) continue;
    long long add = growMax > 0 ? extra * weight[k] / growMax : extra / growing;
    colW[k] += static_cast<int>(add);
    given += add;
  }
  if (cols > 0) colW[lastGrowing] += static_cast<int>(extra - given);
}

void TableFormattingContext::placeCaptions(Run& run) {
  LayoutBox* t = run.t;
  const int outerWidth = std::max(run.gridW, run.contentW) + t->border().horizontal() + t->padding().horizontal();
  int y = 0;
  for (LayoutBox* cap : run.grid.captions) {
    cap->setPlacedIn(t);
    m_pass.layoutBox(cap, outerWidth, -1, nullptr, 0, 0, false, -1);
    cap->x = cap->margin().left;
    cap->y = y + cap->margin().top;
    y = cap->y + cap->height + cap->margin().bottom;
  }
  run.captions = y;
  if (run.captions || t->extraIfMade()) t->extra().captionHeight = run.captions;
  run.gridTop = run.captions + t->contentTop();
}

void TableFormattingContext::layoutCells(Run& run) {
  LayoutBox* t = run.t;
  const int cols = run.cols, spacing = run.spacing;
  std::vector<int>& colX = run.colX;
  colX.assign(cols + 1, 0);
  colX[0] = t->contentLeft() + spacing;
  for (int k = 0; k < cols; ++k) colX[k + 1] = colX[k] + run.colW[k] + spacing;
  t->extra().columnX.assign(colX.begin(), colX.end());
  // Rows are as high as their cells with the fractions of their lines (a line of 25.6 px),
  // as browsers add them up: each row stands where the exact sum puts it, rounded, and
  // reaches down to where the next begins, so that rows neither gain nor lose height.
  const size_t rows = run.rows = run.grid.rows.size();
  std::vector<double>& rowExact = run.rowExact;
  rowExact.assign(rows, 0);
  for (size_t r = 0; r < rows; ++r) {
    const BoxStyle& rs = *run.grid.rows[r]->style;
    if (rs.height.kind == Length::Kind::Px) rowExact[r] = rs.height.resolve(0);
  }
  for (LayoutBox* c : run.grid.cells) {
    int end = std::min(cols, c->tablePart().column + c->tablePart().colSpan);
    int w = colX[end] - spacing - colX[c->tablePart().column];
    m_pass.layoutBox(c, std::max(0, w), -1, nullptr, 0, 0, false, std::max(0, w));
    if (c->tablePart().rowSpan == 1) rowExact[c->tablePart().row] = std::max(rowExact[c->tablePart().row], ExactCellHeight(c));
  }
}

void TableFormattingContext::alignRowBaselines(Run& run) {
  std::vector<double>& rowExact = run.rowExact;
  std::vector<int>& rowBaseline = run.rowBaseline;
  rowBaseline.assign(run.rows, INT_MIN);
  for (LayoutBox* c : run.grid.cells)
    if (AlignsBaseline(c)) rowBaseline[c->tablePart().row] = std::max(rowBaseline[c->tablePart().row], CellBaseline(c));
  for (LayoutBox* c : run.grid.cells)
    if (AlignsBaseline(c))
      rowExact[c->tablePart().row] =
          std::max(rowExact[c->tablePart().row], rowBaseline[c->tablePart().row] - CellBaseline(c) + ExactCellHeight(c));
}

void TableFormattingContext::spreadRowSpans(Run& run) {
  const size_t rows = run.rows;
  std::vector<double>& rowExact = run.rowExact;
  // What a cell spanning rows needs beyond them goes to those of its rows whose height nothing
  // sets, in proportion to their heights (evenly when they have none), as browsers share it;
  // to all of them when every one has a height set.
  std::vector<bool> heightSet(rows, false);
  for (size_t r = 0; r < rows; ++r) heightSet[r] = run.grid.rows[r]->style->height.kind == Length::Kind::Px;
  for (LayoutBox* c : run.grid.cells)
    if (c->tablePart().rowSpan == 1 && c->style->height.kind == Length::Kind::Px) heightSet[c->tablePart().row] = true;
  for (LayoutBox* c : run.grid.cells) {
    if (c->tablePart().rowSpan == 1) continue;
    int first = c->tablePart().row, last = std::min<int>(static_cast<int>(rows) - 1, first + c->tablePart().rowSpan - 1);
    double have = static_cast<double>(run.spacing) * (last - first);
    for (int r = first; r <= last; ++r) have += rowExact[r];
    const double need = ExactCellHeight(c) - have;
    if (need <= 0) continue;
    bool anyFree = false;
    for (int r = first; r <= last; ++r) anyFree = anyFree || !heightSet[r];
    double weight = 0;
    int count = 0;
    for (int r = first; r <= last; ++r)
      if (!anyFree || !heightSet[r]) weight += rowExact[r], ++count;
    for (int r = first; r <= last; ++r)
      if (!anyFree || !heightSet[r]) rowExact[r] += weight > 0 ? need * rowExact[r] / weight : need / count;
  }
}

void TableFormattingContext::positionRows(Run& run) {
  const size_t rows = run.rows;
  const std::vector<double>& rowExact = run.rowExact;
  std::vector<int>& rowY = run.rowY;
  std::vector<int>& rowH = run.rowH;
  std::vector<double> exactY(rows + 1, 0);
  exactY[0] = run.gridTop + run.spacing;
  for (size_t r = 0; r < rows; ++r) exactY[r + 1] = exactY[r] + rowExact[r] + run.spacing;
  rowY.assign(rows + 1, 0), rowH.assign(rows, 0);
  for (size_t r = 0; r <= rows; ++r) rowY[r] = static_cast<int>(std::lround(exactY[r]));
  for (size_t r = 0; r < rows; ++r) rowH[r] = static_cast<int>(std::lround(exactY[r] + rowExact[r])) - rowY[r];
  run.gridBottom = rows ? rowY[rows] : run.gridTop;
  run.exactGridBottom = rows ? exactY[rows] : run.gridTop;
  run.t->extra().rowsTop = rowY[0];
  run.t->extra().rowsBottom = rows ? rowY[rows] - run.spacing : rowY[0];
}

void TableFormattingContext::placeRows(Run& run) {
  const size_t rows = run.rows;
  const std::vector<int>& rowY = run.rowY;
  size_t next = 0;
  for (auto& g : run.t->children) {
    if (g->kind != BoxKind::RowGroup) continue;
    LayoutBox* group = g.get();
    group->setPlacedIn(run.t);
    size_t first = next;
    for (auto& r : group->children)
      if (r->kind == BoxKind::Row) ++next;
    group->x = run.colX[0];
    group->width = std::max(0, run.gridW - 2 * run.spacing);
    group->y = first < rows ? rowY[first] : run.gridBottom;
    group->height = next > first ? rowY[next] - run.spacing - group->y : 0;
    group->dirty = false;
    group->state().hitIndex.reset();
    group->contentPlaced = true;
    size_t ri = first;
    for (auto& r : group->children) {
      if (r->kind != BoxKind::Row) continue;
      LayoutBox* row = r.get();
      row->setPlacedIn(group);
      row->x = 0;
      row->y = rowY[ri] - group->y;
      row->width = group->width;
      row->height = run.rowH[ri];
      row->dirty = false;
      row->state().hitIndex.reset();
      row->contentPlaced = true;
      ++ri;
    }
  }
}

void TableFormattingContext::placeCells(Run& run) {
  const std::vector<int>& rowY = run.rowY;
  for (LayoutBox* c : run.grid.cells) {
    LayoutBox* row = c->parent;
    LayoutBox* group = row->parent;
    c->setPlacedIn(row);
    int last = std::min<int>(static_cast<int>(run.rows) - 1, c->tablePart().row + c->tablePart().rowSpan - 1);
    c->x = run.colX[c->tablePart().column] - group->x - row->x;
    c->y = rowY[c->tablePart().row] - group->y - row->y;
    c->height = rowY[last] + run.rowH[last] - rowY[c->tablePart().row];
    int extra = c->height - c->tablePart().contentExtent;
    int shift = 0;
    if (c->style->verticalAlign == VerticalAlign::Middle) shift = extra / 2;
    else if (c->style->verticalAlign == VerticalAlign::Bottom) shift = extra;
    else if (AlignsBaseline(c)) shift = run.rowBaseline[c->tablePart().row] - CellBaseline(c);
    shiftContent(c, shift - c->tablePart().alignShift);
    c->tablePart().alignShift = shift;
    m_pass.computeOverflow(c);
  }
}

void TableFormattingContext::sizeTable(Run& run) {
  LayoutBox* t = run.t;
  const BoxStyle& s = *t->style;
  double height = run.exactGridBottom - run.gridTop;
  if (s.height.kind == Length::Kind::Px) {
    int own = s.height.resolve(0) - (s.boxSizing == BoxSizing::BorderBox ? t->border().vertical() + t->padding().vertical() : 0);
    height = std::max(height, static_cast<double>(own));
  }
  t->width = std::max(t->width, run.gridW + t->border().horizontal() + t->padding().horizontal());
  const double total = run.captions + height + t->border().vertical() + t->padding().vertical();
  t->height = static_cast<int>(std::lround(total));
  t->state().heightFraction = static_cast<float>(total - t->height);
}

}  // namespace engine
