#include "platform/engine/layout/BlockFormattingContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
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
double ExactTop(const LayoutBox* c) { return c->marginTopCollapsed + c->marginTopFraction; }
double ExactBottom(const LayoutBox* c) { return c->marginBottomCollapsed + c->marginBottomFraction; }
void SetTop(LayoutBox* b, double exact) {
  b->marginTopCollapsed = Whole(exact);
  b->marginTopFraction = static_cast<float>(exact - b->marginTopCollapsed);
}
void SetBottom(LayoutBox* b, double exact) {
  b->marginBottomCollapsed = Whole(exact);
  b->marginBottomFraction = static_cast<float>(exact - b->marginBottomCollapsed);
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

void BlockFormattingContext::layout(LayoutBox* b, FloatContext* fc, int fcX, int fcY, int& contentBottom) {
  int cursor = b->contentTop();
  int cw = b->contentWidth();
  // A fieldset's legend stands across its top border, as wide as its content, its
  // middle on the border; the fieldset's content starts below the taller of the two.
  LayoutBox* legend = RenderedLegend(b);
  if (legend) {
    legend->placedIn = b;
    m_pass.layoutBox(legend, cw, -1, nullptr, 0, 0, legend->style->width.isAuto(), -1);
    int h = legend->height + legend->margin.vertical();
    legend->x = b->contentLeft() + legend->margin.left;
    legend->y = std::max(0, (b->border.top - h) / 2) + legend->margin.top;
    cursor = std::max(b->border.top, h) + b->padding.top;
  }
  int cbHeight = -1;
  if (!b->style->height.isAuto() && b->style->height.kind == Length::Kind::Px)
    cbHeight = std::max(0, b->height - b->border.vertical() - b->padding.vertical());
  bool collapseTop = b->parent && !b->isFormattingRoot() && b->border.top == 0 && b->padding.top == 0 && !legend;
  bool collapseBottom = b->parent && !b->isFormattingRoot() && b->border.bottom == 0 && b->padding.bottom == 0 &&
                        b->style->height.isAuto();
  int pending = 0;
  bool atTop = true;
  // Quirks mode: BODY and table cells drop the default margins of what stands at their top
  // and bottom.
  Element* own = b->element();
  const bool quirkContainer = m_pass.quirksMode() && own && (own->is(u"body") || own->is(u"td") || own->is(u"th"));
  bool sawQuirkTop = true, lastQuirk = false;
  // The same with their fractions: boxes stand where the exact sums put them, rounded.
  double exactCursor = cursor, exactPending = 0;
  // A flow of many children remembers where each began; a multi-column box and a table cell
  // move their children after the flow placed them, so theirs are walked whole.
  const size_t count = b->children.size();
  FlowMemory* memory = nullptr;
  if (count >= kRememberedFlow && !b->style->isMultiColumn() && b->style->display != Display::TableCell) {
    if (!b->flowMemory) b->flowMemory = std::make_unique<FlowMemory>();
    memory = b->flowMemory.get();
  } else {
    b->flowMemory.reset();
  }
  const bool mayStop = memory && memory->entries.size() == count + 1 && !memory->floatsMet && memory->width == cw &&
                       memory->contentLeft == b->contentLeft() && memory->cbHeight == cbHeight;
  if (memory && memory->entries.size() != count + 1) memory->entries.assign(count + 1, {});
  // The children marked dirty not met yet, and the first child from which on all are plain.
  uint32_t unmet = b->dirtyChildren;
  size_t plainFrom = 0, stoppedAt = count;
  // The flow starts at the first child to lay out again when the clean plain ones before it
  // stand where they stood: it reached that child past the box's top in the state remembered.
  size_t start = 0;
  const double ownTop = ExactTop(b);
  const bool ownTopQuirk = b->topQuirk;
  if (mayStop && !legend && (!fc || fc->floats.empty()) && memory->collapseTop == collapseTop &&
      memory->ownTop == ownTop && memory->topQuirk == ownTopQuirk &&
      memory->entries[0] == FlowMemory::State{exactCursor, exactPending, cursor, pending, atTop, lastQuirk}) {
    // The clean children before the first one marked dirty were laid out against this width
    // and height: the flow's were the same when it last went through, and any other since
    // would have laid them all out again.
    const size_t first = std::min({memory->firstDirty, memory->plainUntil, count});
    if (first > 0 && first < count && !memory->entries[first].atTop) {
      start = first;
      const FlowMemory::State& at = memory->entries[start];
      exactCursor = at.exactCursor, exactPending = at.exactPending;
      cursor = at.cursor, pending = at.pending;
      atTop = at.atTop, lastQuirk = at.lastQuirk;
      if (collapseTop) SetTop(b, memory->collapsedTop);
      sawQuirkTop = memory->sawQuirkTop;
    }
  }
  size_t plainUntil = count;
  for (size_t i = start; i < count; ++i) {
    LayoutBox* c = b->children[i].get();
    if (memory) {
      const FlowMemory::State now{exactCursor, exactPending, cursor, pending, atTop, lastQuirk};
      // None left to lay out again, and the flow reaches this one as it did: it and those
      // after it lay out as they did, where they did.
      if (mayStop && unmet == 0 && !atTop && i >= memory->plainFrom && !c->dirty && c->laidOutForWidth == cw &&
          c->laidOutForHeight == cbHeight && (!fc || fc->floats.empty()) && memory->entries[i] == now) {
        stoppedAt = i;
        break;
      }
      memory->entries[i] = now;
    }
    if (c->dirty && unmet > 0) --unmet;
    if (c == legend || c->isOutOfFlow() || c->isFloating() || c->hiddenContent || c->holdsOutOfFlow || FillsViewport(c)) {
      plainFrom = i + 1;
      plainUntil = std::min(plainUntil, i);
    }
    if (c == legend) continue;
    c->placedIn = b;
    if (c->isOutOfFlow()) {
      c->extra().staticIn = b;
      c->extra().staticX = b->contentLeft();
      c->extra().staticY = cursor + (atTop && collapseTop ? 0 : pending);
      continue;
    }
    if (c->isFloating()) {
      const double exactAt = exactCursor + (atTop && collapseTop ? 0 : exactPending);
      placeFloat(c, b, fc, fcX, fcY, Whole(exactAt), exactAt - Whole(exactAt));
      b->floatsInside = true;
      continue;
    }
    if (c->hiddenContent) {
      // Where the content would start, at the full width, leaving the flow as it was.
      m_pass.layoutBox(c, cw, cbHeight, nullptr, 0, 0, false, -1);
      c->x = b->contentLeft();
      c->y = cursor + (atTop && collapseTop ? 0 : pending);
      continue;
    }
    int ownTop = c->style->margin[0].resolve(cw, 0);
    int y = cursor + (atTop && collapseTop ? 0 : CollapseMargins(pending, ownTop));
    bool cleared = false;
    double clearedExactY = 0;
    if (c->style->clear != Clear::None && fc) {
      int clearY = fc->clearance(c->style->clear, INT_MIN);
      if (clearY != INT_MIN && clearY - fcY > y) {
        y = clearY - fcY;
        cleared = true;
        // below the floats' margin boxes with their fractions
        clearedExactY = fc->exactClearance(c->style->clear, clearY) - fcY;
      }
    }
    int avail = cw;
    int shiftX = 0;
    // A formatting root beside floats takes the room they leave.
    if (c->isFormattingRoot() && fc && !fc->floats.empty()) {
      int left = 0, right = 0;
      fc->band(fcY + y, 1, fcX + b->contentLeft(), fcX + b->contentLeft() + cw, left, right);
      shiftX = left - (fcX + b->contentLeft());
      avail = std::max(0, right - left);
    }
    m_pass.layoutBox(c, avail, cbHeight, fc, fcX + b->contentLeft() + shiftX + c->margin.left, fcY + y, false, -1);
    if (c->floatsInside && !c->isFormattingRoot()) {
      b->floatsInside = true;
      plainFrom = i + 1;
      plainUntil = std::min(plainUntil, i);
    }
    double exactTop = ExactTop(c);
    if (quirkContainer && atTop && c->topQuirk) exactTop = 0;
    if (atTop && !c->topQuirk) sawQuirkTop = false;
    double exactY = y;
    if (cleared) {
      // clearance: the box stands below the floats, its margin not collapsing with what came before
      exactY = clearedExactY;
    } else if (atTop && collapseTop) {
      SetTop(b, CollapseMargins(ExactTop(b), exactTop));
      exactY = exactCursor;
    } else {
      exactY = exactCursor + CollapseMargins(exactPending, exactTop);
    }
    y = Whole(exactY);
    c->x = b->contentLeft() + shiftX + c->margin.left;
    c->y = y;
    c->yFraction = static_cast<float>(exactY - y);
    // An empty box lets margins collapse through it, unless it is a formatting root (a rule,
    // a box that hides its overflow), whose margins stay apart.
    bool empty = c->height == 0 && c->heightFraction == 0 && c->kind == BoxKind::Block && c->lines.empty() &&
                 c->border.vertical() == 0 && !c->isFormattingRoot();
    if (empty && !cleared) {
      exactPending = CollapseMargins(atTop && collapseTop ? 0.0 : exactPending, CollapseMargins(exactTop, ExactBottom(c)));
      pending = Whole(exactPending);
      if (atTop && collapseTop) {
        SetTop(b, CollapseMargins(ExactTop(b), exactPending));
        pending = 0;
        exactPending = 0;
      }
      continue;
    }
    exactCursor = exactY + c->height + c->heightFraction;
    cursor = Whole(exactCursor);
    exactPending = ExactBottom(c);
    pending = c->marginBottomCollapsed;
    lastQuirk = c->bottomQuirk;
    atTop = false;
  }
  if (memory) {
    if (stoppedAt < count) {
      const FlowMemory::State& end = memory->entries[count];
      exactCursor = end.exactCursor, exactPending = end.exactPending;
      cursor = end.cursor, pending = end.pending;
      atTop = end.atTop, lastQuirk = end.lastQuirk;
    } else {
      memory->entries[count] = {exactCursor, exactPending, cursor, pending, atTop, lastQuirk};
    }
    memory->width = cw, memory->contentLeft = b->contentLeft(), memory->cbHeight = cbHeight;
    memory->floatsMet = fc && !fc->floats.empty();
    memory->plainFrom = plainFrom;
    // The children it did not walk are plain: those before it started at, and those after it
    // stopped at (it stops only among plain ones).
    memory->plainUntil = plainUntil;
    memory->ownTop = ownTop, memory->topQuirk = ownTopQuirk, memory->collapseTop = collapseTop;
    memory->collapsedTop = ExactTop(b), memory->sawQuirkTop = sawQuirkTop;
    memory->startedAt = start, memory->stoppedAt = stoppedAt, memory->stoppedPass = m_pass.pass();
    memory->tailKept = false, memory->headKept = false;
    memory->firstDirty = SIZE_MAX;
  }
  if (quirkContainer && lastQuirk) exactPending = 0, pending = 0;
  // What stands at the top and bottom of this box passes their quirks on when its margins
  // collapse with theirs.
  if (collapseTop) b->topQuirk = b->topQuirk && sawQuirkTop;
  // (At the bottom a browser passes on only the quirk of what ends a box without a margin
  // of its own: a list keeps its margin below its last item.)
  if (collapseBottom) b->bottomQuirk = lastQuirk && b->margin.bottom == 0;
  if (collapseBottom) {
    SetBottom(b, CollapseMargins(b->margin.bottom + static_cast<double>(b->marginBottomFraction), exactPending));
    contentBottom = cursor;
    m_pass.noteExactBottom(b, exactCursor);
  } else {
    contentBottom = Whole(exactCursor + exactPending);
    m_pass.noteExactBottom(b, exactCursor + exactPending);
  }
}

void BlockFormattingContext::placeFloat(LayoutBox* f, LayoutBox* cb, FloatContext* fc, int cbFcX, int cbFcY, int y,
                                        double yFraction) {
  f->placedIn = cb;
  int cw = cb->contentWidth();
  m_pass.layoutBox(f, cw, -1, nullptr, 0, 0, f->style->width.isAuto(), -1);
  int w = f->width + f->margin.horizontal();
  int h = f->height + f->margin.vertical();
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
  const double exactTop = (top == cbFcY + y ? top + yFraction : top) + f->margin.top + f->marginTopFraction;
  const double exactBottom = exactTop + f->height + f->heightFraction + f->margin.bottom + f->marginBottomFraction;
  fc->floats.push_back({x, top, x + w, std::max(top, Whole(exactBottom)), isLeft, exactBottom});
  f->x = x - cbFcX + f->margin.left;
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
