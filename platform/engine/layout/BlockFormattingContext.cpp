#include "platform/engine/layout/BlockFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/FloatContext.h"
#include "platform/engine/layout/LayoutPass.h"

namespace engine {

namespace {

// CSS 2.1 §8.3.1 Collapsing margins: two adjoining margins become one.
template <class T>
T CollapseMargins(T a, T b) {
  if (a >= 0 && b >= 0) return std::max(a, b);
  if (a < 0 && b < 0) return std::min(a, b);
  return a + b;
}

int Whole(double v) { return static_cast<int>(std::lround(v)); }

// A box's collapsed margins with their fractions.
double ExactTop(const LayoutBox* c) {
  return c->stateOrDefault().marginTopCollapsed + c->stateOrDefault().marginTopFraction;
}
double ExactBottom(const LayoutBox* c) {
  return c->stateOrDefault().marginBottomCollapsed + c->stateOrDefault().marginBottomFraction;
}
void SetTop(LayoutBox* b, double exact) {
  b->state().marginTopCollapsed = Whole(exact);
  b->state().marginTopFraction = static_cast<float>(exact - b->state().marginTopCollapsed);
}
void SetBottom(LayoutBox* b, double exact) {
  b->state().marginBottomCollapsed = Whole(exact);
  b->state().marginBottomFraction = static_cast<float>(exact - b->state().marginBottomCollapsed);
}

// The legend a fieldset shows across its top border: its first child in flow, when
// that is a <legend> (HTML Rendering, fieldset and legend elements).
LayoutBox* RenderedLegend(const LayoutBox* b) {
  Element* e = b->element();
  if (!e || !e->is(u"fieldset")) return nullptr;
  for (const auto& c : b->children) {
    if (c->isOutOfFlow() || c->isFloating()) continue;
    Element* ce = c->element();
    return ce && ce->is(u"legend") && c->kind == BoxKind::Block ? c.get() : nullptr;
  }
  return nullptr;
}

// A flow of fewer children is walked whole: remembering where each began would cost more
// than the walk it saves.
constexpr size_t kRememberedFlow = 16;

// The root and BODY may fill the viewport in quirks mode whatever they hold: laid out again
// whenever their parent is.
bool FillsViewport(const LayoutBox* c) {
  const Element* e = c->element();
  return e && (e->is(u"body") || e->is(u"html"));
}

}  // namespace

namespace {

// v with its items from..to replaced by `made` copies of fill.
template <class T>
void Replace(std::vector<T>& v, size_t from, size_t to, size_t made, const T& fill) {
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(from);
  if (made > to - from) v.insert(at, made - (to - from), fill);
  else v.erase(at, at + static_cast<std::ptrdiff_t>(to - from - made));
  std::fill_n(v.begin() + static_cast<std::ptrdiff_t>(from), made, fill);
}

}  // namespace

bool FlowMemory::splice(size_t from, size_t to, size_t count, size_t made) {
  if (from > to || to > count || entries.size() != count + 1) return false;
  // One run joined up already waits for the flow: a second one it does not follow, but for the
  // same empty run again (a node put in and another taken out there, both showing nothing).
  if (joinedAt != SIZE_MAX) return from == joinedAt && to == from && made == 0;
  // A child index past the run moves with it; one in it goes to the first child after it.
  const auto moved = [&](size_t i) { return i >= to ? i - (to - from) + made : from + made; };
  // entries[from] stays where the run began. The child after the run keeps where it began
  // before (entries[to]), which the flow compares with where it reaches it now.
  if (made > 0) {
    const State start = entries[from];
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(to), made, State{});
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                  entries.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    entries[from] = start;
  } else {
    joinedAt = from;
    joinedFrom = entries[from];
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.begin() + static_cast<std::ptrdiff_t>(to));
  }
  // The extents: what each child reaches, what the children from each on reach (known from
  // suffixFrom, and no more for those before the new ones), and what those before each reach
  // (known up to prefixTo, and no more past the run's start).
  if (own.size() == count && extents.size() == count + 1 && prefix.size() == count + 1) {
    const std::pair<int, int> none{INT_MIN, INT_MIN};
    Replace(own, from, to, made, none);
    Replace(extents, from, to, made, none);
    Replace(prefix, from + 1, to + 1, made, none);
    suffixFrom = suffixFrom >= to ? moved(suffixFrom) : from + made;
    prefixTo = std::min(prefixTo, from);
  } else {
    own.clear(), extents.clear(), prefix.clear();
  }
  // The new children may be other than plain blocks: those after them are as they were.
  if (plainFrom != SIZE_MAX && plainFrom > from) plainFrom = moved(plainFrom);
  plainUntil = std::min(plainUntil, from);
  if (snapPlainFrom != SIZE_MAX && snapPlainFrom > from) snapPlainFrom = moved(snapPlainFrom);
  firstDirty = std::min(firstDirty, from);
  splicedUntil = std::max(splicedUntil < from ? splicedUntil : moved(splicedUntil), from + made);
  // What the last pass walked names children by their old places: no pass has walked these.
  startedAt = stoppedAt = 0, stoppedPass = 0, tailShift = 0;
  tailKept = headKept = false;
  return true;
}

struct BlockFormattingContext::Flow {
  LayoutBox* b = nullptr;
  FloatContext* fc = nullptr;
  int fcX = 0, fcY = 0;
  int cw = 0;
  LayoutBox* legend = nullptr;
  int cbHeight = -1;  // the children's containing block height, -1 when it is not definite
  bool collapseTop = false, collapseBottom = false;
  // Quirks mode: BODY and table cells drop the default margins of what stands at their top
  // and bottom.
  bool quirkContainer = false;
  // Where the flow stands: the bottom of what it placed last, the margins pending below
  // it, whether nothing has been placed yet.
  int cursor = 0, pending = 0;
  bool atTop = true;
  bool sawQuirkTop = true, lastQuirk = false;
  // The same with their fractions: boxes stand where the exact sums put them, rounded.
  double exactCursor = 0, exactPending = 0;
  size_t count = 0;  // of the children
  // A flow of many children remembers where each began (see resumeFlow), and may stop
  // where it reaches a child as it did the last time.
  FlowMemory* memory = nullptr;
  bool mayStop = false;
  // The children marked dirty not met yet, and the first child from which on all are plain.
  uint32_t unmet = 0;
  size_t plainFrom = 0;
  size_t start = 0;      // the first child laid out
  size_t stoppedAt = 0;  // the child the flow stopped at, count when it went through
  int tailShift = 0;     // how far it moved the children from there on (FlowMemory::tailShift)
  size_t plainUntil = 0;
  // The box's own top margin and quirk as the flow found them.
  double ownTop = 0;
  bool ownTopQuirk = false;
};

void BlockFormattingContext::layout(LayoutBox* b, int ownHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom) {
  Flow flow;
  // The children's percentages of height resolve against a height the box is given, a length
  // or a percentage of a definite height alike (CSS 2.1 §10.5).
  flow.cbHeight = ownHeight;
  flow.b = b, flow.fc = fc, flow.fcX = fcX, flow.fcY = fcY;
  flow.cursor = b->contentTop();
  flow.cw = b->contentWidth();
  placeLegend(flow);
  startFlow(flow);
  resumeFlow(flow);
  for (size_t i = flow.start; i < flow.count; ++i) {
    if (stopsAt(flow, i)) break;
    layoutChild(flow, i);
  }
  rememberFlow(flow);
  endFlow(flow, contentBottom);
}

void BlockFormattingContext::placeLegend(Flow& flow) {
  LayoutBox* b = flow.b;
  LayoutBox* legend = flow.legend = RenderedLegend(b);
  if (!legend) return;
  legend->setPlacedIn(b);
  m_pass.layoutBox(legend, flow.cw, -1, nullptr, 0, 0, legend->style->width.isAuto(), -1);
  int h = legend->height + legend->margin().vertical();
  legend->x = b->contentLeft() + legend->margin().left;
  legend->y = std::max(0, (b->border().top - h) / 2) + legend->margin().top;
  flow.cursor = std::max(b->border().top, h) + b->padding().top;
}

void BlockFormattingContext::startFlow(Flow& flow) {
  LayoutBox* b = flow.b;
  flow.collapseTop = b->parent && !b->isFormattingRoot() && b->border().top == 0 && b->padding().top == 0 && !flow.legend;
  Element* own = b->element();
  // A closed <details> keeps its hidden content in a box of its own that never lets margins
  // through (a browser's is contained), so the summary's bottom margin stays inside it.
  const bool closedDetails = own && own->is(u"details") && own->scope().empty() && !own->hasAttribute(u"open");
  flow.collapseBottom = b->parent && !b->isFormattingRoot() && b->border().bottom == 0 && b->padding().bottom == 0 &&
                        b->style->height.isAuto() && !closedDetails;
  flow.quirkContainer = m_pass.quirksMode() && own && (own->is(u"body") || own->is(u"td") || own->is(u"th"));
  flow.exactCursor = flow.cursor;
}

void BlockFormattingContext::resumeFlow(Flow& flow) {
  LayoutBox* b = flow.b;
  const int cw = flow.cw;
  FloatContext* fc = flow.fc;
  // A flow of many children remembers where each began; a multi-column box and a table cell
  // move their children after the flow placed them, so theirs are walked whole.
  const size_t count = flow.count = b->children.size();
  FlowMemory* memory = nullptr;
  if (count >= kRememberedFlow && !b->style->isMultiColumn() && b->style->display != Display::TableCell) {
    if (!b->state().flowMemory()) b->state().setFlowMemory(std::make_unique<FlowMemory>());
    memory = b->state().flowMemory();
  } else {
    b->state().forgetFlowMemory();
  }
  flow.memory = memory;
  const bool mayStop = flow.mayStop = memory && memory->entries.size() == count + 1 && !memory->floatsMet &&
                                      memory->width == cw && memory->contentLeft == b->contentLeft() &&
                                      memory->cbHeight == flow.cbHeight;
  if (memory && memory->entries.size() != count + 1) memory->entries.assign(count + 1, {});
  flow.unmet = b->state().dirtyChildren;
  flow.stoppedAt = count;
  // The flow starts at the first child to lay out again when the clean plain ones before it
  // stand where they stood: it reached that child past the box's top in the state remembered.
  flow.ownTop = ExactTop(b);
  flow.ownTopQuirk = b->topQuirk;
  if (mayStop && !flow.legend && (!fc || fc->floats.empty()) && memory->collapseTop == flow.collapseTop &&
      memory->ownTop == flow.ownTop && memory->topQuirk == flow.ownTopQuirk &&
      memory->entries[0] == FlowMemory::State{flow.exactCursor, flow.exactPending, flow.cursor, flow.pending,
                                              flow.atTop, flow.lastQuirk}) {
    // The clean children before the first one marked dirty were laid out against this width
    // and height: the flow's were the same when it last went through, and any other since
    // would have laid them all out again.
    const size_t first = std::min({memory->firstDirty, memory->plainUntil, count});
    const FlowMemory::State& at = first == memory->joinedAt ? memory->joinedFrom : memory->entries[std::min(first, count)];
    if (first > 0 && first < count && !at.atTop) {
      flow.start = first;
      flow.exactCursor = at.exactCursor, flow.exactPending = at.exactPending;
      flow.cursor = at.cursor, flow.pending = at.pending;
      flow.atTop = at.atTop, flow.lastQuirk = at.lastQuirk;
      if (flow.collapseTop) SetTop(b, memory->collapsedTop);
      flow.sawQuirkTop = memory->sawQuirkTop;
    }
  }
  flow.plainUntil = count;
}

bool BlockFormattingContext::stopsAt(Flow& flow, size_t i) {
  FlowMemory* memory = flow.memory;
  if (!memory) return false;
  const LayoutBox* c = flow.b->children[i].get();
  const FlowMemory::State now{flow.exactCursor, flow.exactPending, flow.cursor, flow.pending, flow.atTop, flow.lastQuirk};
  // None left to lay out again, and the flow reaches this one as it did: it and those
  // after it lay out as they did, where they did. Reached a whole number of pixels lower or
  // higher with the same margins pending, they lay out as they did as far below it: they are
  // moved instead (a key that adds a line halfway down a long page moves the rest down one).
  if (flow.mayStop && flow.unmet == 0 && !flow.atTop && i >= memory->plainFrom && i >= memory->splicedUntil &&
      !c->dirty && c->stateOrDefault().laidOutForWidth == flow.cw && c->stateOrDefault().laidOutForHeight == flow.cbHeight &&
      (!flow.fc || flow.fc->floats.empty())) {
    const FlowMemory::State& was = memory->entries[i];
    const long long dy = static_cast<long long>(now.cursor) - was.cursor;
    // Lengths stand on the layout grid (ToLayoutGrid), whose sums a double holds exactly: where
    // the flow stands is on it, and each later child's place moved by whole pixels is the
    // place the flow would reach.
    const bool moved = dy != 0 && std::abs(dy) < INT_MAX / 4 && ToLayoutGrid(now.exactCursor) == now.exactCursor &&
                       ToLayoutGrid(now.exactPending) == now.exactPending &&
                       was.exactCursor + static_cast<double>(dy) == now.exactCursor && was.exactPending == now.exactPending &&
                       was.pending == now.pending && was.atTop == now.atTop && was.lastQuirk == now.lastQuirk;
    if (was == now || moved) {
      if (moved) moveTail(flow, i, static_cast<int>(dy));
      flow.stoppedAt = i;
      return true;
    }
  }
  memory->entries[i] = now;
  return false;
}

void BlockFormattingContext::moveTail(Flow& flow, size_t i, int dy) {
  FlowMemory* memory = flow.memory;
  // Where the rounding to the page last placed each (BoxState::snappedExact) is left as it
  // stands, as it is for what each holds: it is read only for the fraction of a pixel the box
  // stood at, which a whole pixel's move keeps, and for whether the box stands exactly where
  // it stood, which then says no and costs a walk the box's next change would take anyway.
  for (size_t j = i; j < flow.count; ++j) flow.b->children[j]->y += dy;
  for (size_t j = i; j <= flow.count; ++j) memory->entries[j].exactCursor += dy, memory->entries[j].cursor += dy;
  // They reach as far past where they stand as before; what those from each on reach
  // together is worked out again from there (LayoutPass::computeOverflow).
  if (memory->own.size() == flow.count) {
    for (size_t j = i; j < flow.count; ++j)
      if (memory->own[j].second != INT_MIN) memory->own[j].second += dy;
    memory->suffixFrom = flow.count;
  }
  flow.tailShift = dy;
}

void BlockFormattingContext::layoutChild(Flow& flow, size_t i) {
  LayoutBox* b = flow.b;
  LayoutBox* c = b->children[i].get();
  if (c->dirty && flow.unmet > 0) --flow.unmet;
  if (c == flow.legend || c->isOutOfFlow() || c->isFloating() || c->hiddenContent || c->holdsOutOfFlow ||
      FillsViewport(c)) {
    flow.plainFrom = i + 1;
    flow.plainUntil = std::min(flow.plainUntil, i);
  }
  if (c == flow.legend) return;
  c->setPlacedIn(b);
  if (c->isOutOfFlow()) {
    c->extra().staticIn = b;
    c->extra().staticX = b->contentLeft();
    c->extra().staticY = flow.cursor + (flow.atTop && flow.collapseTop ? 0 : flow.pending);
    return;
  }
  if (c->isFloating()) {
    const double exactAt = flow.exactCursor + (flow.atTop && flow.collapseTop ? 0 : flow.exactPending);
    placeFloat(c, b, flow.fc, flow.fcX, flow.fcY, Whole(exactAt), exactAt - Whole(exactAt));
    b->floatsInside = true;
    return;
  }
  if (c->hiddenContent) {
    // Where the content would start, at the full width, leaving the flow as it was.
    m_pass.layoutBox(c, flow.cw, flow.cbHeight, nullptr, 0, 0, false, -1);
    c->x = b->contentLeft();
    c->y = flow.cursor + (flow.atTop && flow.collapseTop ? 0 : flow.pending);
    return;
  }
  layoutInFlow(flow, c, i);
}

bool BlockFormattingContext::clearFloats(const Flow& flow, const LayoutBox* c, int& y, double& clearedExactY) {
  FloatContext* fc = flow.fc;
  if (c->style->clear == Clear::None || !fc) return false;
  int clearY = fc->clearance(c->style->clear, INT_MIN);
  if (clearY == INT_MIN || clearY - flow.fcY <= y) return false;
  y = clearY - flow.fcY;
  // below the floats' margin boxes with their fractions
  clearedExactY = fc->exactClearance(c->style->clear, clearY) - flow.fcY;
  return true;
}

int BlockFormattingContext::widthBesideFloats(const Flow& flow, const LayoutBox* c, int y, int& shiftX) {
  FloatContext* fc = flow.fc;
  shiftX = 0;
  if (!c->isFormattingRoot() || !fc || fc->floats.empty()) return flow.cw;
  const int contentLeft = flow.fcX + flow.b->contentLeft();
  int left = 0, right = 0;
  fc->band(flow.fcY + y, 1, contentLeft, contentLeft + flow.cw, left, right);
  shiftX = left - contentLeft;
  return std::max(0, right - left);
}

void BlockFormattingContext::layoutInFlow(Flow& flow, LayoutBox* c, size_t i) {
  LayoutBox* b = flow.b;
  const bool atTop = flow.atTop, collapseTop = flow.collapseTop;
  int ownTop = c->style->margin[0].resolve(flow.cw, 0);
  int y = flow.cursor + (atTop && collapseTop ? 0 : CollapseMargins(flow.pending, ownTop));
  double clearedExactY = 0;
  const bool cleared = clearFloats(flow, c, y, clearedExactY);
  int shiftX = 0;
  const int avail = widthBesideFloats(flow, c, y, shiftX);
  m_pass.layoutBox(c, avail, flow.cbHeight, flow.fc, flow.fcX + b->contentLeft() + shiftX + c->margin().left,
                   flow.fcY + y, false, -1);
  if (c->floatsInside && !c->isFormattingRoot()) {
    b->floatsInside = true;
    flow.plainFrom = i + 1;
    flow.plainUntil = std::min(flow.plainUntil, i);
  }
  double exactTop = ExactTop(c);
  if (flow.quirkContainer && atTop && c->topQuirk) exactTop = 0;
  if (atTop && !c->topQuirk) flow.sawQuirkTop = false;
  double exactY = y;
  if (cleared) {
    // clearance: the box stands below the floats, its margin not collapsing with what came before
    exactY = clearedExactY;
  } else if (atTop && collapseTop) {
    SetTop(b, CollapseMargins(ExactTop(b), exactTop));
    exactY = flow.exactCursor;
  } else {
    exactY = flow.exactCursor + CollapseMargins(flow.exactPending, exactTop);
  }
  y = Whole(exactY);
  c->x = b->contentLeft() + shiftX + c->margin().left;
  c->y = y;
  c->yFraction = static_cast<float>(exactY - y);
  // An empty box lets margins collapse through it, unless it is a formatting root (a rule,
  // a box that hides its overflow), whose margins stay apart.
  bool empty = c->height == 0 && c->state().heightFraction == 0 && c->kind == BoxKind::Block && c->lines().empty() &&
               c->border().vertical() == 0 && !c->isFormattingRoot();
  if (empty && !cleared) {
    flow.exactPending = CollapseMargins(atTop && collapseTop ? 0.0 : flow.exactPending,
                                        CollapseMargins(exactTop, ExactBottom(c)));
    flow.pending = Whole(flow.exactPending);
    if (atTop && collapseTop) {
      SetTop(b, CollapseMargins(ExactTop(b), flow.exactPending));
      flow.pending = 0;
      flow.exactPending = 0;
    }
    return;
  }
  flow.exactCursor = exactY + c->height + c->state().heightFraction;
  flow.cursor = Whole(flow.exactCursor);
  flow.exactPending = ExactBottom(c);
  flow.pending = c->state().marginBottomCollapsed;
  flow.lastQuirk = c->bottomQuirk;
  flow.atTop = false;
}

void BlockFormattingContext::rememberFlow(Flow& flow) {
  FlowMemory* memory = flow.memory;
  if (!memory) return;
  LayoutBox* b = flow.b;
  const size_t count = flow.count;
  if (flow.stoppedAt < count) {
    const FlowMemory::State& end = memory->entries[count];
    flow.exactCursor = end.exactCursor, flow.exactPending = end.exactPending;
    flow.cursor = end.cursor, flow.pending = end.pending;
    flow.atTop = end.atTop, flow.lastQuirk = end.lastQuirk;
  } else {
    memory->entries[count] = {flow.exactCursor, flow.exactPending, flow.cursor, flow.pending, flow.atTop, flow.lastQuirk};
  }
  memory->width = flow.cw, memory->contentLeft = b->contentLeft(), memory->cbHeight = flow.cbHeight;
  memory->floatsMet = flow.fc && !flow.fc->floats.empty();
  memory->plainFrom = flow.plainFrom;
  // The children it did not walk are plain: those before it started at, and those after it
  // stopped at (it stops only among plain ones).
  memory->plainUntil = flow.plainUntil;
  memory->ownTop = flow.ownTop, memory->topQuirk = flow.ownTopQuirk, memory->collapseTop = flow.collapseTop;
  memory->collapsedTop = ExactTop(b), memory->sawQuirkTop = flow.sawQuirkTop;
  memory->startedAt = flow.start, memory->stoppedAt = flow.stoppedAt, memory->stoppedPass = m_pass.pass();
  memory->tailShift = flow.tailShift;
  memory->tailKept = false, memory->headKept = false;
  memory->firstDirty = SIZE_MAX;
  memory->splicedUntil = 0;
  memory->joinedAt = SIZE_MAX;
}

void BlockFormattingContext::endFlow(Flow& flow, int& contentBottom) {
  LayoutBox* b = flow.b;
  if (flow.quirkContainer && flow.lastQuirk) flow.exactPending = 0, flow.pending = 0;
  // What stands at the top and bottom of this box passes their quirks on when its margins
  // collapse with theirs.
  if (flow.collapseTop) b->topQuirk = b->topQuirk && flow.sawQuirkTop;
  // (At the bottom a browser passes on only the quirk of what ends a box without a margin
  // of its own: a list keeps its margin below its last item.)
  if (flow.collapseBottom) b->bottomQuirk = flow.lastQuirk && b->margin().bottom == 0;
  if (flow.collapseBottom) {
    SetBottom(
        b, CollapseMargins(b->margin().bottom + static_cast<double>(b->state().marginBottomFraction), flow.exactPending));
    contentBottom = flow.cursor;
    m_pass.noteExactBottom(b, flow.exactCursor);
  } else {
    contentBottom = Whole(flow.exactCursor + flow.exactPending);
    m_pass.noteExactBottom(b, flow.exactCursor + flow.exactPending);
  }
}

void BlockFormattingContext::placeFloat(LayoutBox* f, LayoutBox* cb, FloatContext* fc, int cbFcX, int cbFcY, int y,
                                        double yFraction) {
  f->setPlacedIn(cb);
  int cw = cb->contentWidth();
  m_pass.layoutBox(f, cw, -1, nullptr, 0, 0, f->style->width.isAuto(), -1);
  int w = f->width + f->margin().horizontal();
  int h = f->height + f->margin().vertical();
  int minX = cbFcX + cb->contentLeft(), maxX = minX + cw;
  int top = cbFcY + y;
  if (f->style->clear != Clear::None) top = fc->clearance(f->style->clear, top);
  // A float never stands above an earlier float.
  for (const auto& p : fc->floats) top = std::max(top, p.top);
  int left = minX, right = maxX;
  for (int guard = 0; guard < 10000; ++guard) {
    fc->band(top, h, minX, maxX, left, right);
    if (right - left >= w || fc->nextBottom(top) == top) break;
    top = fc->nextBottom(top);
  }
  bool isLeft = f->style->floating == Float::Left;
  int x = isLeft ? left : right - w;
  // The float keeps the fractions of where it stands and of its margins and height (a float
  // pushed down by others stands on their whole-pixel bottoms), and what clears it stands
  // below them.
  const double exactTop = (top == cbFcY + y ? top + yFraction : top) + f->margin().top + f->state().marginTopFraction;
  const double exactBottom =
      exactTop + f->height + f->state().heightFraction + f->margin().bottom + f->state().marginBottomFraction;
  fc->floats.push_back({x, top, x + w, std::max(top, Whole(exactBottom)), isLeft, exactBottom});
  f->x = x - cbFcX + f->margin().left;
  f->y = Whole(exactTop) - cbFcY;
  f->yFraction = static_cast<float>(exactTop - Whole(exactTop));
}

std::pair<int, int> BlockFormattingContext::intrinsicWidths(LayoutBox* b) {
  int mn = 0, mx = 0;
  for (auto& c : b->children) {
    if (c->isOutOfFlow()) continue;
    auto [cmn, cmx] = m_pass.intrinsicWidths(c.get());
    int m = PixelMargins(c.get());
    mn = std::max(mn, cmn + m);
    mx = std::max(mx, cmx + m);
  }
  return {mn, mx};
}

}  // namespace engine
