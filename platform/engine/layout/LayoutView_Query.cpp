// The geometry questions answered from the layout.
#include <algorithm>
#include <climits>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TableFormattingContext.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/layout/SvgGeometry.h"

namespace engine {

namespace {

bool IsDocumentScroller(const Element* e, const Document* doc) {
  return e && (e == doc->documentElement() || e == doc->body());
}

// The block whose lines hold a box's fragments.
LayoutBox* LineOwner(LayoutBox* box) { return box->kind == BoxKind::Text || box->kind == BoxKind::Inline || box->kind == BoxKind::LineBreak || box->isAtomicInline() ? box->container() : nullptr; }

bool Within(const LayoutBox* box, const LayoutBox* ancestor) {
  for (const LayoutBox* b = box; b; b = b->parent)
    if (b == ancestor) return true;
  return false;
}

}  // namespace

POINT LayoutView::position(const LayoutBox* box, bool scrolled) {
  long long x = 0, y = 0;
  const LayoutBox* last = box;
  for (const LayoutBox* b = box; b; b = b->placedIn()) {
    x += b->x + b->relX();
    y += b->y + b->relY();
    if (const LayoutBox* in = b->placedIn(); scrolled && in && in->clipsContent()) {
      x -= in->scrollX();
      y -= in->scrollY();
    }
    last = b;
  }
  bool fixed = last && last->style->position == Position::Fixed;
  if (!scrolled && fixed) x += m_scrollX, y += m_scrollY;
  if (scrolled && !fixed) x -= m_scrollX, y -= m_scrollY;
  return {static_cast<LONG>(std::clamp<long long>(x, INT_MIN, INT_MAX)), static_cast<LONG>(std::clamp<long long>(y, INT_MIN, INT_MAX))};
}

POINT LayoutView::pagePosition(const LayoutBox* box) {
  update();
  return position(box, false);
}

bool LayoutView::gridFrSizes(Element* element, float& column, float& row) {
  LayoutBox* box = boxOf(element);
  if (!box || box->kind != BoxKind::Block || !box->style->isGridContainer()) return false;
  column = box->extraOrDefault().gridFrColumn;
  row = box->extraOrDefault().gridFrRow;
  return true;
}

POINT LayoutView::clientPosition(const LayoutBox* box) {
  update();
  return position(box, true);
}

std::vector<RECT> LayoutView::clientRects(Element* element) {
  const Hold held = settle();
  std::vector<RECT> out;
  LayoutBox* box = boxOf(element);
  if (!box) {
    // A shape, text or group inside an inline picture: its bounding box on the page.
    if (RECT r; SvgClientRect(*this, element, r)) return {r};
    return columnRects(element);
  }
  return boxClientRects(box);
}

std::vector<RECT> LayoutView::boxClientRects(LayoutBox* box) {
  std::vector<RECT> out;
  // A line break answers its place in the line like an inline: it has no box of its own.
  if (box->kind != BoxKind::Inline && box->kind != BoxKind::LineBreak) {
    POINT p = position(box, true);
    out.push_back({p.x, p.y, p.x + box->width, p.y + box->height});
    return out;
  }
  LayoutBox* block = LineOwner(box);
  if (!block) return out;
  POINT origin = position(block, true);
  FontMetrics fm = m_measurer->metrics(box->style->font);
  // Relatively positioned inline boxes move down (their fragments carry the move across).
  int dy = 0;
  for (const LayoutBox* a = box; a && a != block; a = a->parent)
    if (a->kind == BoxKind::Inline) dy += a->relY();
  auto [first, end] = LinesHolding(*box, *block);
  for (size_t li = first; li < end; ++li) {
    const LineBox& line = block->lines()[li];
    int left = INT_MAX, right = INT_MIN;
    bool flat = false;  // a line break beside other content of a quirks-mode line: no height
    // How far the box's own baseline stands below the line's (sub, super; a fragment's shift
    // carries the relative moves dy counts too).
    int shift = dy;
    for (const auto& f : line.fragments) {
      if (!Within(f.box, box)) continue;
      if (f.box == box && (f.kind == Fragment::Kind::InlineStart || f.kind == Fragment::Kind::InlineEnd ||
                           f.kind == Fragment::Kind::Break))
        shift = f.baselineShift;
      else if (f.kind == Fragment::Kind::Text && f.box->parent == box)
        shift = f.baselineShift;
      if (f.kind == Fragment::Kind::Break && f.box == box) flat = f.ascent == 0 && f.descent == 0;
      // Inline boxes inside that are moved relatively do not move this box's edges.
      int inner = 0;
      for (const LayoutBox* a = f.kind == Fragment::Kind::Atomic ? f.box->parent : f.box; a && a != box; a = a->parent)
        if (a->kind == BoxKind::Inline) inner += a->relX();
      int l = f.x - inner, r = f.x - inner + f.width;
      if (f.box == box && f.kind == Fragment::Kind::InlineStart) l += box->margin().left;
      if (f.box == box && f.kind == Fragment::Kind::InlineEnd) r -= box->margin().right;
      left = std::min(left, l);
      right = std::max(right, r);
    }
    if (left > right) continue;
    int baseline = line.y + line.baseline + shift - dy;
    int top = baseline + dy - fm.ascent - box->padding().top - box->border().top;
    int bottom = baseline + dy + fm.descent + box->padding().bottom + box->border().bottom;
    if (flat) top = bottom = baseline + dy;
    out.push_back({origin.x + left, origin.y + top, origin.x + right, origin.y + bottom});
  }
  // An inline box with nothing in any line (an empty element between blocks, whose
  // line is not made) answers an empty rectangle where it starts in the flow.
  if (out.empty() && box->kind == BoxKind::Inline)
    out.push_back({origin.x + box->flowX, origin.y + box->flowY + dy, origin.x + box->flowX, origin.y + box->flowY + dy});
  return out;
}

std::vector<RECT> LayoutView::columnRects(Element* element) {
  const Hold held = settle();
  std::vector<RECT> out;
  const BoxStyle* style = element ? styleOf(element) : nullptr;
  if (!style || (style->display != Display::TableColumn && style->display != Display::TableColumnGroup)) return out;
  Element* table = element->parent() ? element->parent()->asElement() : nullptr;
  const BoxStyle* ts = table ? styleOf(table) : nullptr;
  if (ts && ts->display == Display::TableColumnGroup) table = table->parent() ? table->parent()->asElement() : nullptr;
  LayoutBox* t = table ? boxOf(table) : nullptr;
  if (!t || t->kind != BoxKind::Table || t->extraOrDefault().columnX.size() < 2) return out;
  const int columns = static_cast<int>(t->extraOrDefault().columnX.size()) - 1;
  for (const ColumnElement& c : TableColumnElements(table, [&](Element* e) { return styleOf(e); })) {
    if (c.element != element) continue;
    int first = std::min(c.first, columns), end = std::min(c.first + c.span, columns);
    if (first >= end) break;
    // The column's slots: from its left edge to the next column's less the spacing between.
    int gap = t->extraOrDefault().columnX[0] - t->contentLeft();
    POINT origin = position(t, true);
    out.push_back({origin.x + t->extraOrDefault().columnX[first], origin.y + t->extraOrDefault().rowsTop, origin.x + t->extraOrDefault().columnX[end] - gap,
                   origin.y + t->extraOrDefault().rowsBottom});
    break;
  }
  return out;
}

RECT LayoutView::boundingClientRect(Element* element) {
  std::vector<RECT> rects = clientRects(element);
  if (rects.empty()) return {0, 0, 0, 0};
  RECT r = rects[0];
  for (const RECT& q : rects) {
    r.left = std::min(r.left, q.left), r.top = std::min(r.top, q.top);
    r.right = std::max(r.right, q.right), r.bottom = std::max(r.bottom, q.bottom);
  }
  return r;
}

Element* LayoutView::offsetParent(Element* element) {
  const Hold held = settle();
  LayoutBox* box = boxOf(element);
  if (!box || element == m_document->documentElement() || element == m_document->body()) return nullptr;
  if (box->style->position == Position::Fixed) return nullptr;
  for (Node* n = element->parent(); n; n = n->parent()) {
    Element* a = n->asElement();
    if (!a) break;
    if (a == m_document->body()) return a;
    LayoutBox* ab = boxOf(a);
    if (!ab) continue;
    if (ab->style->isPositioned()) return a;
    if (box->style->position == Position::Static && (a->is(u"td") || a->is(u"th") || a->is(u"table"))) return a;
  }
  return nullptr;
}

RECT LayoutView::offsetRect(Element* element) {
  const Hold held = settle();
  LayoutBox* box = boxOf(element);
  if (!box) return {0, 0, 0, 0};
  RECT r;
  if (box->kind == BoxKind::Inline || box->kind == BoxKind::LineBreak) {
    // unscrolled: the client rectangle with the scroll offsets taken back
    RECT b = boundingClientRect(element);
    LayoutBox* block = LineOwner(box);
    POINT scrolled = position(block, true), page = position(block, false);
    r = {b.left + page.x - scrolled.x, b.top + page.y - scrolled.y, 0, 0};
    r.right = r.left + (b.right - b.left);
    r.bottom = r.top + (b.bottom - b.top);
  } else {
    POINT p = position(box, false);
    r = {p.x, p.y, p.x + box->width, p.y + box->height};
  }
  if (element == m_document->body()) return {0, 0, r.right - r.left, r.bottom - r.top};
  // Offsets from BODY are taken from the page's origin, as browsers answer them.
  Element* parent = offsetParent(element);
  if (parent && parent != m_document->body()) {
    if (LayoutBox* pb = boxOf(parent)) {
      POINT pp = position(pb, false);
      if (pb->kind != BoxKind::Inline) {
        pp.x += pb->border().left;
        pp.y += pb->border().top;
      }
      r.left -= pp.x, r.right -= pp.x, r.top -= pp.y, r.bottom -= pp.y;
    }
  }
  return r;
}

RECT LayoutView::clientBox(Element* element) {
  LayoutBox* box = boxOf(element);
  if (!box || box->kind == BoxKind::Inline) return {0, 0, 0, 0};
  if (element == m_document->documentElement()) return {0, 0, m_viewportWidth, m_viewportHeight};
  return {box->border().left, box->border().top, box->clientWidth(), box->clientHeight()};
}

SIZE LayoutView::scrollSize(Element* element) {
  LayoutBox* box = boxOf(element);
  if (!box || box->kind == BoxKind::Inline) return {0, 0};
  bool document = element == m_document->documentElement() || (element == m_document->body() && !box->clipsContent());
  if (document && m_root) {
    int w = std::max<int>(m_viewportWidth, m_root->x + m_root->border().left + m_root->stateOrDefault().overflowRight +
                                               m_root->margin().right);
    int h = std::max<int>(m_viewportHeight, m_root->y + m_root->border().top + m_root->stateOrDefault().overflowBottom +
                                                m_root->margin().bottom);
    return {w, h};
  }
  return {std::max(box->clientWidth(), box->stateOrDefault().overflowRight),
          std::max(box->clientHeight(), box->stateOrDefault().overflowBottom)};
}

POINT LayoutView::scrollPosition(Element* element) {
  LayoutBox* box = boxOf(element);
  if (!box) return {0, 0};
  if (box->clipsContent() && element != m_document->documentElement()) return {box->scrollX(), box->scrollY()};
  // Only the root element reports the document's scroll (CSSOM View 7, no-quirks mode):
  // callers that add up the scroll positions of every container up to the root must take
  // it off once. Either element still scrolls the document when set.
  if (element == m_document->documentElement()) return {m_scrollX, m_scrollY};
  return {0, 0};
}

void LayoutView::setScrollPosition(Element* element, int x, int y, bool setX, bool setY) {
  LayoutBox* box = boxOf(element);
  if (!box) return;
  if (box->clipsContent() && element != m_document->documentElement()) {
    int maxX = std::max(0, box->stateOrDefault().overflowRight - box->clientWidth());
    int maxY = std::max(0, box->stateOrDefault().overflowBottom - box->clientHeight());
    const POINT before{box->scrollX(), box->scrollY()};
    box->setScroll(setX ? std::clamp(x, 0, maxX) : box->scrollX(), setY ? std::clamp(y, 0, maxY) : box->scrollY());
    if ((box->scrollX() != before.x || box->scrollY() != before.y) && m_scrolled) m_scrolled();
    return;
  }
  if (IsDocumentScroller(element, m_document)) scrollDocumentTo(setX ? x : m_scrollX, setY ? y : m_scrollY);
}

SIZE LayoutView::documentExtent() {
  update();
  SIZE extent{m_viewportWidth, m_viewportHeight};
  if (m_root) {
    extent.cx = std::max<LONG>(
        extent.cx, m_root->x + m_root->border().left + m_root->stateOrDefault().overflowRight + m_root->margin().right);
    extent.cy = std::max<LONG>(
        extent.cy, m_root->y + m_root->border().top + m_root->stateOrDefault().overflowBottom + m_root->margin().bottom);
  }
  return extent;
}

void LayoutView::scrollDocumentTo(int x, int y) {
  int maxX = 0, maxY = 0;
  if (m_root) {
    maxX = std::max(0, m_root->x + m_root->border().left + m_root->stateOrDefault().overflowRight + m_root->margin().right -
                           m_viewportWidth);
    maxY = std::max(0, m_root->y + m_root->border().top + m_root->stateOrDefault().overflowBottom +
                           m_root->margin().bottom - m_viewportHeight);
  }
  const POINT before{m_scrollX, m_scrollY};
  m_scrollX = std::clamp(x, 0, maxX);
  m_scrollY = std::clamp(y, 0, maxY);
  if ((m_scrollX != before.x || m_scrollY != before.y) && m_scrolled) m_scrolled();
}

bool LayoutView::isLayer(const LayoutBox* box) const {
  return box->style->isOutOfFlow() || (box->style->position == Position::Relative && !box->style->zIndexAuto) ||
         (box->style->position == Position::Relative);
}

std::vector<LayoutView::Layer> LayoutView::layers() { return layerList(); }

const std::vector<LayoutView::Layer>& LayoutView::layerList() {
  update();
  if (m_layersKnown) return m_layers;
  m_layersKnown = true;
  std::vector<Layer>& out = m_layers;
  out.clear();
  if (!m_root) return out;
  out.push_back({m_root.get(), 0});
  // A positioned box with a z-index (and a fixed one) is a stacking context (CSS 2.1 §9.9.1,
  // Appendix E): the layers inside it paint within it, after its own. Each layer sorts by the
  // z-indices of the contexts around it, outermost first, then its own; a context's own key
  // is a prefix of its layers' keys and sorts before them. The walk is in tree order, which
  // a stable sort keeps between equal keys.
  std::vector<std::vector<int>> contexts;  // the keys of the stacking contexts met
  std::vector<std::pair<LayoutBox*, int>> stack;  // a box and the index of its context, -1: the root's
  for (auto it = m_root->children.rbegin(); it != m_root->children.rend(); ++it) stack.push_back({it->get(), -1});
  std::vector<std::pair<std::vector<int>, size_t>> order;  // the keys of out's layers after the root
  while (!stack.empty()) {
    auto [b, context] = stack.back();
    stack.pop_back();
    if (b->hiddenContent) continue;
    if (b->kind != BoxKind::Text && isLayer(b)) {
      const int z = b->style->zIndexAuto ? 0 : b->style->zIndex;
      std::vector<int> key = context >= 0 ? contexts[static_cast<size_t>(context)] : std::vector<int>{};
      key.push_back(z);
      out.push_back({b, z});
      // Contexts nested past a bound (a hostile page of thousands) count as the one at it, so
      // that the keys stay short.
      constexpr size_t kDeepestContext = 64;
      if ((!b->style->zIndexAuto || b->style->position == Position::Fixed) && key.size() < kDeepestContext) {
        contexts.push_back(key);
        context = static_cast<int>(contexts.size()) - 1;
      }
      order.push_back({std::move(key), out.size() - 1});
    }
    for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) stack.push_back({it->get(), context});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Layers in contexts of negative z-index paint below the root's flow, the others above it.
  std::vector<Layer> sorted;
  sorted.reserve(out.size());
  for (const auto& [key, index] : order)
    if (key.front() < 0) sorted.push_back(out[index]);
  sorted.push_back(out.front());
  for (const auto& [key, index] : order)
    if (key.front() >= 0) sorted.push_back(out[index]);
  out = std::move(sorted);
  return out;
}

RECT LayoutView::clipFor(const LayoutBox* box) {
  RECT clip{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
  // the scrolling boxes around the box (for a positioned box: around the box it is placed in)
  const LayoutBox* start = isLayer(box) && box->isOutOfFlow() ? box->placedIn() : box->parent;
  if (isLayer(box) && box->style->position == Position::Fixed) return clip;
  for (const LayoutBox* a = start; a; a = a->parent) {
    if (!a->clipsContent()) continue;
    POINT p = position(a, true);
    RECT r{p.x + a->border().left, p.y + a->border().top, p.x + a->border().left + a->clientWidth(),
           p.y + a->border().top + a->clientHeight()};
    clip.left = std::max(clip.left, r.left), clip.top = std::max(clip.top, r.top);
    clip.right = std::min(clip.right, r.right), clip.bottom = std::min(clip.bottom, r.bottom);
  }
  return clip;
}

Element* LayoutView::flowElement(const LayoutBox* block) {
  return block ? block->nearestElement() : nullptr;
}

}  // namespace engine
