// Rounding to the page: layout places each box and line relative to the box it stands in,
// with fractions kept beside the whole pixels. Rounding each of those places on its own
// would add the roundings of every ancestor to a deep box (a paragraph ten boxes down could
// stand 3 px off); browsers round a box's exact place on the page once. This pass does
// that after each layout: a box's y becomes the rounded exact page position less the
// rounded page position of the box it is placed in, and its fraction what that leaves out,
// so that running it again changes nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

struct Placed {
  LayoutBox* box;
  double exact;     // the exact page y of the border box
  long long whole;  // the page y as placed
  // The least depth on the stack of a box that a box inside this one is placed in (fixed and
  // absolute ones aside); INT_MAX: none.
  int inner;
  // The children placed: all, or those before the ones its flow did not lay out again.
  size_t end;
  // After the last child visited that holds a box placed above this one.
  size_t reachesAbove;
};

// Where a box's places are counted from: the box it is placed in, and that box's depth on
// the stack (kAbove: above all of it, kNone: the page).
struct Base {
  static constexpr int kNone = INT_MAX, kAbove = -1;
  double exact = 0;
  long long whole = 0;
  int depth = kNone;
};

long long Round(double v) { return std::llround(v); }

// The box b is placed in, found among its ancestors on the stack; none: the page. Where the
// stack starts below the top of the tree (a positioned box placed on its own), a box placed
// above it is counted from where it was last placed.
Base BaseOf(const LayoutBox* b, const std::vector<Placed>& stack, bool keptAbove) {
  const LayoutBox* in = b->placedIn();
  if (!in) return {};
  for (size_t i = stack.size(); i-- > 0;)
    if (stack[i].box == in) return {stack[i].exact, stack[i].whole, static_cast<int>(i)};
  if (keptAbove && !std::isnan(in->stateOrDefault().snappedExact))
    return {in->stateOrDefault().snappedExact, in->stateOrDefault().snappedWhole, Base::kAbove};
  return {};
}

// One box from where the box it is placed in stands; gives the box's exact page y and its
// whole page y.
std::pair<double, long long> SnapOwn(LayoutBox* b, const Base& base) {
  const double relative = b->y + static_cast<double>(b->yFraction);
  const double exact = base.exact + relative;
  if (std::isfinite(exact) && std::abs(exact) < 1e15) {
    const long long y = Round(exact) - base.whole;
    if (y > INT_MIN / 2 && y < INT_MAX / 2) {
      b->y = static_cast<int>(y);
      b->yFraction = static_cast<float>(relative - b->y);
    }
  }
  return {exact, base.whole + b->y};
}

// The box's lines the same way, from the box's exact and whole page y; a box in a line (an
// inline block, a picture) takes the line's fraction.
void SnapLines(LayoutBox* b, double exact, long long ownWhole) {
  for (LineBox& line : b->writableLines()) {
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
}

std::pair<double, long long> SnapBox(LayoutBox* b, const Base& base) {
  const auto [exact, whole] = SnapOwn(b, base);
  SnapLines(b, exact, whole);
  return {exact, whole};
}

// The children of a block flow that were not laid out again this pass, when rounding them
// again would give what they hold: they stand where they stood in a box that stands exactly
// where it stood, and nothing inside them is placed above the flow. None: children.size().
size_t FlowKept(const LayoutBox* b, uint32_t pass, double exact, long long whole, double exactBefore, long long wholeBefore) {
  const FlowMemory* memory = b->stateOrDefault().flowMemory();
  if (!memory || memory->stoppedPass != pass || memory->stoppedAt >= b->children.size() || exact != exactBefore ||
      whole != wholeBefore || memory->snapPlainFrom > memory->stoppedAt)
    return b->children.size();
  return memory->stoppedAt;
}

// The same for the children before those the flow laid out again: they are plain blocks in
// flow, which hold nothing placed above the flow. None: 0.
size_t FlowKeptBefore(const LayoutBox* b, uint32_t pass, double exact, long long whole, double exactBefore,
                      long long wholeBefore) {
  const FlowMemory* memory = b->stateOrDefault().flowMemory();
  if (!memory || memory->stoppedPass != pass || exact != exactBefore || whole != wholeBefore) return 0;
  return std::min(memory->startedAt, b->children.size());
}

// Places `top` and what it holds, depth first without recursion (pages nest deeper than the
// thread's stack allows). What a box holds is left as it is where rounding it again would
// give the same: the box's content was not placed again, nothing inside it is placed in a
// box above it, and it stands at the same fraction of a pixel as before (it may have moved
// by whole pixels: what it holds moves with it, as it is placed from it); and so are the
// children a flow did not lay out again (FlowKept).
void SnapTree(LayoutBox* top, uint32_t pass, bool keptAbove) {
  std::vector<Placed> stack;
  std::vector<size_t> next;
  // The depth of the box each box on the stack is placed in, for its parent's `inner`.
  std::vector<int> placedAt;
  auto visit = [&](LayoutBox* b) {
    const Base base = BaseOf(b, stack, keptAbove);
    // What the pass knows of a box is read again only for a box whose content it may leave
    // as it stands (no inline box: its lines belong to its container) or that a positioned
    // box is placed in. Text, line breaks and the inline boxes that hold nothing positioned
    // have neither, and they are most of a page's boxes: they are placed without a state.
    const bool stateless =
        b->kind == BoxKind::Text || b->kind == BoxKind::LineBreak || (b->kind == BoxKind::Inline && !b->holdsOutOfFlow);
    if (stateless && !b->stateFields) {
      const auto [exact, whole] = SnapBox(b, base);
      stack.push_back({b, exact, whole, INT_MAX, b->children.size(), 0});
      next.push_back(0);
      placedAt.push_back(b->isOutOfFlow() ? INT_MAX : base.depth);
      return;
    }
    BoxState& state = b->state();
    const double exactBefore = state.snappedExact;  // NaN: never placed
    const long long wholeBefore = state.snappedWhole;
    const double before = exactBefore - static_cast<double>(wholeBefore);
    const auto [exact, whole] = SnapOwn(b, base);
    const bool keep = !b->contentPlaced && b->kind != BoxKind::Inline && !b->placesAbove &&
                      exact - static_cast<double>(whole) == before;
    // Lines kept at the same fraction of a pixel round as they did: a block a key moved down a
    // long page keeps them as they stand.
    if (!keep) SnapLines(b, exact, whole);
    b->contentKept = keep;
    const size_t end = keep ? 0 : FlowKept(b, pass, exact, whole, exactBefore, wholeBefore);
    const size_t begin = keep ? 0 : std::min(end, FlowKeptBefore(b, pass, exact, whole, exactBefore, wholeBefore));
    // What hit testing knew of a box whose children and lines were placed again is out of
    // date, even when its own content was not laid out again (it moved by a fraction).
    if (!keep) state.hitIndex.reset();
    const bool tailKept = !keep && end < b->children.size();
    if (tailKept) state.flowMemory()->tailKept = true;
    if (begin > 0) state.flowMemory()->headKept = true;
    state.snappedExact = exact;
    state.snappedWhole = whole;
    state.snappedPass = pass;
    b->contentPlaced = false;
    // The kept children are placed in b, and nothing inside them above it.
    const int depth = static_cast<int>(stack.size());
    stack.push_back({b, exact, whole, tailKept || begin > 0 ? depth : INT_MAX, keep ? b->children.size() : end, 0});
    next.push_back(keep ? b->children.size() : begin);
    placedAt.push_back(b->isOutOfFlow() ? INT_MAX : base.depth);
  };
  visit(top);
  while (!stack.empty()) {
    LayoutBox* b = stack.back().box;
    if (next.back() < stack.back().end) {
      visit(b->children[next.back()++].get());
      continue;
    }
    const int depth = static_cast<int>(stack.size()) - 1;
    const int inner = stack.back().inner;
    const int placedAbove = inner < depth ? depth - inner : 0;
    if (BoxState* state = b->stateFields.get()) {
      b->placesAbove = placedAbove != 0;
      if (FlowMemory* memory = state->flowMemory()) memory->snapPlainFrom = stack.back().reachesAbove;
    }
    const int reach = std::min(inner, placedAt.back());
    const bool above = placedAbove > 1;
    stack.pop_back();
    next.pop_back();
    placedAt.pop_back();
    if (!stack.empty()) {
      stack.back().inner = std::min(stack.back().inner, reach);
      if (above) stack.back().reachesAbove = next.back();
    }
  }
}

}  // namespace

void LayoutPass::SnapToPage(LayoutBox* root, const std::vector<LayoutBox*>& positioned, uint32_t pass) {
  if (!root) return;
  SnapTree(root, pass, false);
  // A fixed or absolute box inside a box left as it was is placed again by the pass whatever
  // stands around it, so it is rounded again from the box it is placed in.
  for (LayoutBox* b : positioned)
    if (b->stateOrDefault().snappedPass != pass) SnapTree(b, pass, true);
}

}  // namespace engine
