// Multi-column layout (CSS Multi-column Layout Module Level 1): the number and
// width of the columns (§3.4), the content laid out in one column's width and its
// blocks and lines dealt out over the columns, balanced (§7.1). A block or line is
// never split between columns: it goes whole to the column where it starts.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/engine/layout/BlockFormattingContext.h"
#include "platform/engine/layout/ColumnGeometry.h"
#include "platform/engine/layout/FloatContext.h"
#include "platform/engine/layout/InlineFormattingContext.h"
#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

// A piece of the flow that moves whole: a block child or a line.
struct Piece {
  int top = 0, bottom = 0;  // from the container's border-box top; bottom includes the margin below
  LayoutBox* box = nullptr;
  int line = -1;
};

// How many columns of height h the pieces need, dealt out in order.
int ColumnsFor(const std::vector<Piece>& pieces, int h, std::vector<int>* starts) {
  int columns = 0, start = INT_MIN;
  if (starts) starts->clear();
  for (const Piece& p : pieces) {
    if (start == INT_MIN || (p.bottom - start > h && p.top > start)) {
      start = p.top;
      ++columns;
    }
    if (starts) starts->push_back(columns - 1);
  }
  return columns;
}

}  // namespace

ColumnGeometry ColumnsFor(const BoxStyle& s, int available) {
  ColumnGeometry g;
  g.gap = std::min(s.columnGap, available);
  // §3.4 The pseudo-algorithm: a width gives as many columns as fit, a count at most that many.
  int count = s.columnCount;
  if (s.columnWidth > 0) {
    int fit = std::max(1, static_cast<int>((static_cast<long long>(available) + g.gap) / (s.columnWidth + g.gap)));
    count = count > 0 ? std::min(count, fit) : fit;
  }
  g.count = std::clamp(count, 1, std::max(1, available));
  g.width = std::max(0, static_cast<int>((static_cast<long long>(available) + g.gap) / g.count) - g.gap);
  return g;
}

void LayoutPass::layoutColumns(LayoutBox* b, int ownHeight, int& contentBottom) {
  const int available = b->contentWidth();
  const ColumnGeometry columns = ColumnsFor(*b->style, available);
  const int count = columns.count, gap = columns.gap, columnWidth = columns.width;

  // The content in one column's width.
  const int saved = b->width;
  b->width = saved - available + columnWidth;
  FloatContext floats;
  int bottom = b->contentTop();
  if (b->inlineContent) InlineFormattingContext(*this).layout(b, -1, &floats, 0, 0, bottom);
  else BlockFormattingContext(*this).layout(b, ownHeight, &floats, 0, 0, bottom);
  if (!floats.floats.empty()) bottom = std::max(bottom, floats.lowestBottom());
  b->width = saved;

  std::vector<Piece> pieces;
  if (b->inlineContent) {
    for (size_t i = 0; i < b->lines().size(); ++i)
      pieces.push_back({b->lines()[i].y, b->lines()[i].y + b->lines()[i].height, nullptr, static_cast<int>(i)});
  } else {
    for (auto& c : b->children) {
      if (c->isOutOfFlow()) continue;
      pieces.push_back({c->y, c->y + c->height + c->margin().bottom, c.get(), -1});
    }
  }
  const int top = b->contentTop();
  if (pieces.empty() || count == 1) {
    contentBottom = bottom;
    return;
  }
  // §7.1 Column balancing: the least height, no less than the tallest piece nor than
  // an equal share of the whole flow, that deals the pieces out over the columns; a
  // height of its own caps it. A margin ending a column is cut off there, so it does
  // not make its piece taller, but it counts in the share: the columns keep what of
  // it the share leaves room for.
  int tallest = 0;
  for (const Piece& p : pieces) tallest = std::max(tallest, p.bottom - p.top - (p.box ? p.box->margin().bottom : 0));
  int lo = std::max(tallest, (bottom - top + count - 1) / count), hi = std::max(lo, bottom - top);
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (ColumnsFor(pieces, mid, nullptr) <= count) hi = mid;
    else lo = mid + 1;
  }
  int height = ownHeight >= 0 ? std::min(lo, std::max(ownHeight, tallest)) : lo;
  std::vector<int> column;
  ColumnsFor(pieces, height, &column);

  // Each column's pieces move right by whole columns and up to the top.
  int columnStart = top, current = -1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (column[i] != current) {
      current = column[i];
      columnStart = p.top;
    }
    // Columns past the last one the count allows stand beside it, overflowing.
    int dx = column[i] * (columnWidth + gap), dy = columnStart - top;
    if (p.box) {
      p.box->x += dx;
      p.box->y -= dy;
    } else {
      LineBox& line = b->writableLines()[p.line];
      line.y -= dy;
      for (auto& f : line.fragments) {
        f.x += dx;
        if (f.kind == Fragment::Kind::Atomic) f.box->x += dx, f.box->y -= dy;
      }
    }
  }
  // The columns are as high as they were balanced to.
  contentBottom = top + height;
}

}  // namespace engine
