#pragma once
// The dashes and dots of a dashed or dotted side of a square border, laid along the side
// as browsers lay them: a dash (or dot) at each end, so that the corners are closed, and
// the gaps between stretched or squeezed to fit. The painting thread only.
#include <vector>

#include "platform/base/Types.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/gdi/GdiTypes.h"

namespace engine {

struct BorderDashRun {
  int start = 0, end = 0;  // along the side, from its start
  bool round = false;      // a round dot rather than a square piece
};

// The runs of a side `length` long and `width` thick in a dashed or dotted style, those
// touching [from, to) only; one run over the whole side when there is no room for a gap.
std::vector<BorderDashRun> BorderDashRuns(int length, int width, BorderStyle style, int from, int to);

// Paints the side's area `side` (its full length, corners included) in the style with the
// dashes of a side `width` thick (the whole edge's, when the area is one box's share of a
// collapsed edge), within clip.
void PaintBorderDashes(HDC dc, const RECT& side, bool horizontal, int width, BorderStyle style, COLORREF color,
                       const RECT& clip);

}  // namespace engine
