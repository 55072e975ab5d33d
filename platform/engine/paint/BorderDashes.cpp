#include "platform/engine/paint/BorderDashes.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/paint/BoxEffects.h"
#include "platform/engine/paint/PixelLayer.h"
#include "platform/gdi/Gdi.h"

namespace engine {

std::vector<BorderDashRun> BorderDashRuns(int length, int width, BorderStyle style, int from, int to) {
  std::vector<BorderDashRun> runs;
  if (length <= 0 || width <= 0 || to <= from || to <= 0 || from >= length) return runs;
  // Dots are as long as the side is thick, their gaps too; dashes of thin sides three times
  // that with gaps of two, of thicker ones twice that with gaps of one.
  const bool dotted = style == BorderStyle::Dotted;
  const double dash = dotted ? width : width < 3 ? 3.0 * width : 2.0 * width;
  const double gap = dotted ? width : width < 3 ? 2.0 * width : 1.0 * width;
  if (length <= 2 * dash) {
    runs.push_back({0, length, false});
    return runs;
  }
  // Of the two counts of dashes nearest to the wanted gap, the one whose gap comes closer.
  const int fewer = static_cast<int>(std::floor((length + gap) / (dash + gap)));
  const int more = fewer + 1;
  const double fewerGap = fewer > 1 ? (length - fewer * dash) / (fewer - 1) : HUGE_VAL;
  const double moreGap = (length - more * dash) / (more - 1);
  const bool useFewer = moreGap <= 0 || std::abs(fewerGap - gap) < std::abs(moreGap - gap);
  const int count = useFewer ? fewer : more;
  const double period = dash + (useFewer ? fewerGap : moreGap);
  // Thick dots are round but for the two closing the corners.
  const bool roundDots = dotted && width > 3;
  const int first = std::max(0, static_cast<int>(std::floor((from - dash) / period)));
  const int last = std::min(count - 1, static_cast<int>(std::ceil(to / period)));
  for (int i = first; i <= last; ++i) {
    const int start = static_cast<int>(std::lround(i * period));
    const int end = i == count - 1 ? length : std::min(length, start + static_cast<int>(dash));
    if (end <= from || start >= to) continue;
    runs.push_back({start, end, roundDots && i > 0 && i < count - 1});
  }
  return runs;
}

void PaintBorderDashes(HDC dc, const RECT& side, bool horizontal, int width, BorderStyle style, COLORREF color,
                       const RECT& clip) {
  const RECT shown{std::max(side.left, clip.left), std::max(side.top, clip.top), std::min(side.right, clip.right),
                   std::min(side.bottom, clip.bottom)};
  if (shown.right <= shown.left || shown.bottom <= shown.top) return;
  const LONG origin = horizontal ? side.left : side.top;
  const int length = horizontal ? side.right - side.left : side.bottom - side.top;
  const int from = (horizontal ? shown.left : shown.top) - origin;
  const int to = (horizontal ? shown.right : shown.bottom) - origin;
  std::vector<BorderDashRun> runs = BorderDashRuns(length, width, style, from, to);
  // A dot is round only across the whole width of its side; a share of a wider edge keeps
  // square pieces.
  if ((horizontal ? side.bottom - side.top : side.right - side.left) != width)
    for (BorderDashRun& run : runs) run.round = false;
  HBRUSH brush = CreateSolidBrush(color);
  bool anyRound = false;
  for (const BorderDashRun& run : runs) {
    anyRound = anyRound || run.round;
    if (run.round) continue;
    RECT piece = side;
    if (horizontal) piece.left = origin + run.start, piece.right = origin + run.end;
    else piece.top = origin + run.start, piece.bottom = origin + run.end;
    FillRect(dc, &piece, brush);
  }
  DeleteObject(brush);
  if (!anyRound) return;
  // Round dots are smoothed at their edges, drawn into a layer over the visible side.
  PixelLayer layer(dc, shown);
  if (!layer.ok()) return;
  const uint32_t opaque = 0xFF000000u | (uint32_t{GetRValue(color)} << 16) | (uint32_t{GetGValue(color)} << 8) |
                          GetBValue(color);
  for (const BorderDashRun& run : runs) {
    if (!run.round) continue;
    RoundedRect dot;
    dot.left = horizontal ? origin + run.start : side.left;
    dot.top = horizontal ? side.top : origin + run.start;
    dot.right = dot.left + width;
    dot.bottom = dot.top + width;
    for (int corner = 0; corner < 4; ++corner) dot.rx[corner] = dot.ry[corner] = width / 2.0;
    const int left = std::max<int>(shown.left, static_cast<int>(dot.left));
    const int top = std::max<int>(shown.top, static_cast<int>(dot.top));
    const int right = std::min<int>(shown.right, static_cast<int>(dot.right));
    const int bottom = std::min<int>(shown.bottom, static_cast<int>(dot.bottom));
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const float covered = dot.coverage(x, y);
        if (covered > 0) BlendPixel(layer.at(x - shown.left, y - shown.top), opaque, 1, covered);
      }
  }
  layer.composite(dc, 1);
}

}  // namespace engine
