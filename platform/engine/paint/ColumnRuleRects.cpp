#include "platform/engine/paint/ColumnRuleRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/layout/ColumnGeometry.h"
#include "platform/engine/layout/LayoutBox.h"

namespace engine {

std::vector<RECT> ColumnRuleRects(const LayoutBox& box, int width) {
  std::vector<RECT> rects;
  const BoxStyle& s = *box.style;
  if (width <= 0 || !s.isMultiColumn()) return rects;
  // The columns as layout made them.
  const ColumnGeometry columns = ColumnsFor(s, box.contentWidth());
  const int gap = columns.gap, count = columns.count, columnWidth = columns.width;
  const long long pitch = static_cast<long long>(columnWidth) + gap;
  if (count == 1 || pitch <= 0) return rects;
  // The columns that hold something, found from where the pieces stand (columns
  // past the count stand beside the last, overflowing, and get rules as well).
  const int left = box.contentLeft();
  long long last = -1;
  auto note = [&](long long centre) {
    long long column = std::max(0LL, (centre - left) / pitch);
    last = std::max(last, column);
  };
  if (!box.lines().empty()) {
    for (const auto& line : box.lines())
      for (const auto& f : line.fragments) note(static_cast<long long>(f.x) + f.width / 2);
  } else {
    for (const auto& c : box.children)
      if (!c->isOutOfFlow()) note(static_cast<long long>(c->x) + c->width / 2);
  }
  last = std::min<long long>(last, 10000);
  const int top = box.contentTop(), bottom = top + box.contentHeight();
  if (bottom <= top) return rects;
  for (long long i = 0; i < last; ++i) {
    const double middle = left + static_cast<double>(i + 1) * pitch - gap / 2.0;
    const long long l = std::llround(middle - width / 2.0);
    if (l > INT32_MAX / 2) break;
    rects.push_back({static_cast<LONG>(l), top, static_cast<LONG>(l + width), bottom});
  }
  return rects;
}

}  // namespace engine
