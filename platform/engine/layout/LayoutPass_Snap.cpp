// Rounding to the page: layout places each box and line relative to the box it stands in,
// with fractions kept beside the whole pixels. Rounding each of those places on its own
// would add the roundings of every ancestor to a deep box (a paragraph ten boxes down could
// stand 3 px off); browsers round a box's exact place on the page once. This pass does
// that after each layout: a box's y becomes the rounded exact page position less the
// rounded page position of the box it is placed in, and its fraction what that leaves out,
// so that running it again changes nothing.
#include <climits>
#include <cmath>
#include <vector>

#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

struct Placed {
  LayoutBox* box;
  double exact;  // the exact page y of the border box
  long long whole;  // the page y as placed
};

long long Round(double v) { return std::llround(v); }

// One box and its lines, its ancestors' places on the stack.
Placed SnapBox(LayoutBox* b, const std::vector<Placed>& stack) {
  // The box it is placed in stands on the stack of its ancestors (none: the page).
  double baseExact = 0;
  long long baseWhole = 0;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->box == b->placedIn) {
      baseExact = it->exact;
      baseWhole = it->whole;
      break;
    }
  const double relative = b->y + static_cast<double>(b->yFraction);
  const double exact = baseExact + relative;
  if (std::isfinite(exact) && std::abs(exact) < 1e15) {
    const long long y = Round(exact) - baseWhole;
    if (y > INT_MIN / 2 && y < INT_MAX / 2) {
      b->y = static_cast<int>(y);
      b->yFraction = static_cast<float>(relative - b->y);
    }
  }
  const long long ownWhole = baseWhole + b->y;
  // Lines the same way; a box in a line (an inline block, a picture) takes the line's fraction.
  for (LineBox& line : b->lines) {
    const double lineRelative = line.y + static_cast<double>(line.yFraction);
    for (Fragment& f : line.fragments)
      if (f.kind == Fragment::Kind::Atomic && f.box) f.box->yFraction = line.yFraction;
    const double lineExact = exact + lineRelative;
    if (!std::isfinite(lineExact) || std::abs(lineExact) >= 1e15) continue;
    const long long lineY = Round(lineExact) - ownWhole;
    if (lineY > INT_MIN / 2 && lineY < INT_MAX / 2) {
      line.y = static_cast<int>(lineY);
      line.yFraction = static_cast<float>(lineRelative - line.y);
    }
  }
  return {b, exact, ownWhole};
}

}  // namespace

void LayoutPass::SnapToPage(LayoutBox* root) {
  if (!root) return;
  // Depth first without recursion (pages nest deeper than the thread's stack allows): the
  // ancestors' places, and for each the next child to visit.
  std::vector<Placed> stack;
  std::vector<size_t> next;
  stack.push_back(SnapBox(root, stack));
  next.push_back(0);
  while (!stack.empty()) {
    LayoutBox* b = stack.back().box;
    if (next.back() >= b->children.size()) {
      stack.pop_back();
      next.pop_back();
      continue;
    }
    LayoutBox* c = b->children[next.back()++].get();
    stack.push_back(SnapBox(c, stack));
    next.push_back(0);
  }
}

}  // namespace engine
