// From points to elements and places of the page, and from places to points.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/style/PaintEffects.h"

namespace engine {

namespace {

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The shown prefix of a text fragment nearest x (from the fragment's left).
size_t IndexAt(TextMeasurer& m, const Fragment& f, int x) {
  const FontSpec& font = f.box->style->font;
  const std::u16string_view text = f.text();
  size_t lo = 0, hi = text.size();
  // the last index whose prefix is no wider than x
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (m.width(font, text.substr(0, mid)) <= x) lo = mid;
    else hi = mid - 1;
  }
  if (lo < text.size()) {
    int a = m.width(font, text.substr(0, lo));
    int b = m.width(font, text.substr(0, lo + 1));
    if (x - a > b - x) ++lo;
  }
  // never inside a surrogate pair
  if (lo > 0 && lo < text.size() && text[lo] >= 0xDC00 && text[lo] <= 0xDFFF) --lo;
  return lo;
}

Boundary Before(Node* node) { return {node->parent(), node->indexInParent()}; }
Boundary After(Node* node) { return {node->parent(), node->indexInParent() + 1}; }

}  // namespace

namespace {

constexpr int kAnywhere = INT_MAX / 4;

bool Transformed(const LayoutBox* b) {
  const PaintEffects* fx = b->element() ? b->style->effects.get() : nullptr;
  return fx && !fx->transform.empty();
}

// The walk through inline boxes to the painted children, kept between boxes so that it
// allocates once: a box's walk ends before its children's begin.
struct InlineWalk {
  std::vector<const LayoutBox*> boxes;
  std::vector<size_t> next;
};

// How far a box's own shadows, outline or text shadows reach past what it is hit in.
int EffectsReach(const LayoutBox* b) {
  const PaintEffects* fx = b->style->effects.get();
  if (!fx) return 0;
  double reach = std::abs(fx->outline.width) + std::abs(fx->outline.offset);
  for (const auto* shadows : {&fx->boxShadows, &fx->textShadows})
    for (const Shadow& sh : *shadows) reach = std::max(reach, std::abs(sh.x) + std::abs(sh.y) + sh.blur + std::abs(sh.spread));
  return static_cast<int>(std::min(reach, 1e6)) + 1;
}

// What entries [from, from + kGroup) of a list come to.
HitIndex::Group GroupOf(const CompactVector<HitIndex::Child>& children, size_t from) {
  HitIndex::Group g{INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0, false};
  const size_t to = std::min(from + HitIndex::kGroup, children.size());
  for (size_t e = from; e < to; ++e) {
    const HitIndex::Child& c = children[e];
    if (c.left == -kAnywhere) {
      g.unbounded = true;
    } else {
      g.left = std::min(g.left, c.left), g.top = std::min(g.top, c.top);
      g.right = std::max(g.right, c.right), g.bottom = std::max(g.bottom, c.bottom);
    }
    g.reach = std::max(g.reach, c.reach);
  }
  return g;
}

// Where a child's entry stands among those known, or SIZE_MAX. It is looked for outward from
// the child's place among the box's children: the entries are the painted children in order,
// so in a flow of thousands an edit far down finds it at once rather than after all before it.
// Only entries within `span` of near are looked at.
size_t EntryOf(const HitIndex& former, const LayoutBox* c, size_t near, size_t span = SIZE_MAX) {
  const CompactVector<HitIndex::Child>& entries = former.children;
  const size_t n = entries.size();
  if (n == 0) return SIZE_MAX;
  near = std::min(near, n - 1);
  for (size_t d = 0; (d <= near || near + d < n) && d <= span; ++d) {
    if (d <= near && entries[near - d].box == c) return near - d;
    if (d > 0 && near + d < n && entries[near + d].box == c) return near + d;
  }
  return SIZE_MAX;
}

// The children of a block flow left as they stood since what hit testing knew of the box
// before its layout (FlowMemory::formerHits): the first of them and where their entries begin
// among those known. None: {children.size(), 0}.
std::pair<size_t, size_t> KeptHits(LayoutView& view, const LayoutBox* b, const HitIndex* former) {
  const size_t none = b->children.size();
  const FlowMemory* memory = b->stateOrDefault().flowMemory();
  if (!former || !memory->tailKept) return {none, 0};
  // The first of them hit testing knows (layers and hidden boxes have no entry).
  for (size_t i = memory->stoppedAt; i < b->children.size(); ++i) {
    const LayoutBox* c = b->children[i].get();
    if (c->kind == BoxKind::Inline) return {none, 0};
    if (c->kind == BoxKind::Text || c->kind == BoxKind::LineBreak || c->hiddenContent || view.isLayer(c)) continue;
    const size_t e = EntryOf(*former, c, i);
    return e == SIZE_MAX ? std::pair<size_t, size_t>{none, 0} : std::pair<size_t, size_t>{memory->stoppedAt, e};
  }
  return {none, 0};
}

// The same for the children before those the flow laid out again: the first it laid out and
// how many entries those before it have among those known. None: {0, 0}.
std::pair<size_t, size_t> KeptHitsBefore(LayoutView& view, const LayoutBox* b, const HitIndex* former) {
  const FlowMemory* memory = b->stateOrDefault().flowMemory();
  if (!former || !memory->headKept) return {0, 0};
  const size_t from = std::min(memory->startedAt, b->children.size());
  // The last of them hit testing knows.
  for (size_t i = from; i-- > 0;) {
    const LayoutBox* c = b->children[i].get();
    if (c->kind == BoxKind::Inline) return {0, 0};
    if (c->kind == BoxKind::Text || c->kind == BoxKind::LineBreak || c->hiddenContent || view.isLayer(c)) continue;
    const size_t e = EntryOf(*former, c, i);
    return e == SIZE_MAX ? std::pair<size_t, size_t>{0, 0} : std::pair<size_t, size_t>{from, e + 1};
  }
  return {from, 0};
}

// What a box's parent needs to know of where the box, and anything it paints in its layer,
// can be hit and how far it draws past that (HitIndex's own fields).
struct HitBounds {
  bool bounded = true;
  int left = 0, top = 0, right = 0, bottom = 0;
  int paintReach = 0;
};

HitBounds BoundsOf(const HitIndex& index) {
  return {index.bounded, index.left, index.top, index.right, index.bottom, index.paintReach};
}

// Works out what hit testing keeps of a box (HitIndex), and of its children first, and what
// its parent needs of it. A box that paints no child of its own and draws nothing past its
// lines and border box, most blocks of a page of text, keeps no index: its bounds come from
// its lines again when its parent's index is made, and a point or a repaint in it has no child
// to look for.
HitBounds KnowHits(LayoutView& view, LayoutBox* b, InlineWalk& walk) {
  if (const HitIndex* known = b->stateOrDefault().hitIndex.get()) return BoundsOf(*known);
  auto index = std::make_unique<HitIndex>();
  std::unique_ptr<HitIndex> former =
      b->stateOrDefault().flowMemory() ? std::move(b->state().flowMemory()->formerHits) : nullptr;
  const auto [keptFrom, keptEntry] = KeptHits(view, b, former.get());
  const auto [madeFrom, headEntries] = KeptHitsBefore(view, b, former.get());
  int left = 0, top = 0, right = 0, bottom = 0;
  auto take = [&](int l, int t, int r, int bt) {
    left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, bt);
  };
  int reach = EffectsReach(b);
  for (const auto& line : b->lines())
    for (const auto& f : line.fragments)
      if (f.kind != Fragment::Kind::Atomic) {
        take(f.x, line.y, f.x + f.width, line.y + line.height);
        if (f.box) reach = std::max(reach, EffectsReach(f.box));
      }
  // The painted children (LayoutBox::paintedChildren), layers left out: a layer is hit in its
  // own turn, never as a child.
  CompactVector<HitIndex::Child>& children = index->children;
  std::vector<const LayoutBox*>& inlines = walk.boxes;
  std::vector<size_t>& next = walk.next;
  bool holdsLayer = false;
  if (!b->children.empty()) inlines.push_back(b), next.push_back(std::min(madeFrom, keptFrom));
  while (!inlines.empty()) {
    const LayoutBox* in = inlines.back();
    if (next.back() == (in == b ? keptFrom : in->children.size())) {
      inlines.pop_back(), next.pop_back();
      continue;
    }
    LayoutBox* c = in->children[next.back()++].get();
    if (c->kind == BoxKind::Inline) {
      inlines.push_back(c), next.push_back(0);
      continue;
    }
    if (c->kind == BoxKind::Text || c->kind == BoxKind::LineBreak || c->hiddenContent) continue;
    // A layer is painted in its own turn: a box holding one keeps an index that says so,
    // as painting takes a box without one to have all its painted children in its turn.
    if (view.isLayer(c)) {
      holdsLayer = true;
      continue;
    }
    children.push_back({c, 0, 0, 0, 0, 0, 0, 0, 0, false, 0});
  }
  // Kept until the box's content is placed again: without the room growing left.
  children.shrink_to_fit();
  // A child whose content the rounding to the page left as it stood in the pass that placed
  // this box's content (LayoutBox::keptPass) keeps its former entry, moved as far as it moved:
  // the flow may have laid out again thousands of children that only moved, and what each can
  // be hit in is not worked out again. Their entries stand about as far from theirs before as
  // the last one found.
  const uint32_t pass = b->stateOrDefault().snappedPass;
  std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(headEntries);
  for (size_t j = 0; j < children.size(); ++j) {
    HitIndex::Child& child = children[j];
    LayoutBox* c = child.box;
    if (former && pass != 0 && c->placedIn() == b && c->keptPass() == pass) {
      const std::ptrdiff_t near = std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(j) + offset);
      const size_t e = EntryOf(*former, c, static_cast<size_t>(near), HitIndex::kGroup);
      if (e != SIZE_MAX && !former->children[e].placedElsewhere) {
        offset = static_cast<std::ptrdiff_t>(e) - static_cast<std::ptrdiff_t>(j);
        const HitIndex::Child& was = former->children[e];
        const int dx = c->x + c->relX() - was.dx, dy = c->y + c->relY() - was.dy;
        child = was;
        child.dx += dx, child.dy += dy;
        if (child.left != -kAnywhere) child.left += dx, child.top += dy, child.right += dx, child.bottom += dy;
        continue;
      }
    }
    const HitBounds hits = KnowHits(view, c, walk);
    child = {c, c->x + c->relX(), c->y + c->relY(), -kAnywhere, -kAnywhere, kAnywhere, kAnywhere, 0, 0, c->placedIn() != b,
             hits.paintReach};
    if (!child.placedElsewhere && !Transformed(c) && hits.bounded) {
      child.left = child.dx + std::min(0, hits.left);
      child.top = child.dy + std::min(0, hits.top);
      child.right = child.dx + std::max(c->width, hits.right);
      child.bottom = child.dy + std::max(c->height, hits.bottom);
    }
  }
  // The entries kept from the former list: the first headEntries, and from head on (none:
  // the end), the new ones between them.
  size_t head = SIZE_MAX, kept = 0, formerCount = 0;
  int moved = 0;
  if (former && (keptFrom < b->children.size() || madeFrom > 0)) {
    formerCount = former->children.size();
    // The kept entries stay where they are in the former list, whose entries between them make
    // way for the new ones (usually as many): a flow of thousands of children is not copied
    // again for a change in it.
    kept = std::min(madeFrom, keptFrom) > 0 ? headEntries : 0;
    CompactVector<HitIndex::Child> all = std::move(former->children);
    const size_t tail = keptFrom < b->children.size() ? keptEntry : all.size();
    const size_t room = tail >= kept ? tail - kept : 0, made = children.size();
    if (room > made)
      all.erase(all.begin() + static_cast<std::ptrdiff_t>(kept + made), all.begin() + static_cast<std::ptrdiff_t>(kept + room));
    else if (made > room)
      all.insert(all.begin() + static_cast<std::ptrdiff_t>(kept + room), made - room, HitIndex::Child{});
    std::copy(children.begin(), children.end(), all.begin() + static_cast<std::ptrdiff_t>(kept));
    children.swap(all);
    head = keptFrom < b->children.size() ? kept + made : children.size();
    // The kept children the flow moved (FlowMemory::tailShift) are hit as far from where they
    // stand now: their entries move with them, and so do the least tops and greatest bottoms
    // around them and their groups (below), but where one may be hit anywhere.
    moved = keptFrom < b->children.size() ? b->stateOrDefault().flowMemory()->tailShift : 0;
    if (moved != 0)
      for (size_t i = head; i < children.size(); ++i) {
        HitIndex::Child& c = children[i];
        c.dy += moved;
        if (c.left != -kAnywhere) c.top += moved, c.bottom += moved;
        if (c.suffixMinTop != -kAnywhere) c.suffixMinTop += moved;
        if (c.prefixMaxBottom != kAnywhere) c.prefixMaxBottom += moved;
      }
  }
  // The groups of entries: those wholly among the kept entries, which stand where they stood
  // when as many new ones took the place of the old, are what they were; the others are made
  // from their entries. All of them give the box's bounds and reach.
  // A list of one group's entries keeps none: read again, they cost no more than the group.
  const size_t groupCount = (children.size() + HitIndex::kGroup - 1) / HitIndex::kGroup;
  CompactVector<HitIndex::Group> single;
  CompactVector<HitIndex::Group>& groups = groupCount > 1 ? index->writableGroups() : single;
  const bool aligned = head != SIZE_MAX && formerCount == children.size() && former->groups().size() == groupCount;
  groups.resize(groupCount);
  for (size_t g = 0; g < groupCount; ++g) {
    const size_t from = g * HitIndex::kGroup, to = std::min(from + HitIndex::kGroup, children.size());
    const bool unchanged = aligned && (to <= kept || from >= head);
    groups[g] = unchanged ? former->groups()[g] : GroupOf(children, from);
    HitIndex::Group& group = groups[g];
    if (unchanged && from >= head && moved != 0 && group.top != INT_MAX) group.top += moved, group.bottom += moved;
    if (group.unbounded) index->bounded = false;
    take(group.left, group.top, group.right, group.bottom);
    reach = std::max(reach, group.reach);
  }
  index->paintReach = reach;
  // A box that clips is hit within its border box only.
  if (b->clipsContent()) left = top = right = bottom = 0, index->bounded = true;
  index->left = left, index->top = top, index->right = right, index->bottom = bottom;
  if (children.empty() && !holdsLayer && !former && reach == 0) return BoundsOf(*index);
  const size_t n = children.size();
  head = std::min(head, n);
  // The kept entries' least tops from each on are what they were after the new ones, and
  // before them change only down to the first that comes out as it was; their greatest
  // bottoms up to each are what they were before the new ones, and after them change only up
  // to the first that comes out as it was.
  for (size_t i = head; i-- > 0;) {
    const int least = std::min(children[i].top, i + 1 < n ? children[i + 1].suffixMinTop : kAnywhere);
    if (i < kept && least == children[i].suffixMinTop) break;
    children[i].suffixMinTop = least;
  }
  for (size_t i = kept; i < n; ++i) {
    const int most = std::max(children[i].bottom, i > 0 ? children[i - 1].prefixMaxBottom : -kAnywhere);
    if (i >= head && most == children[i].prefixMaxBottom) break;
    children[i].prefixMaxBottom = most;
  }
  const HitBounds bounds = BoundsOf(*index);
  b->state().hitIndex = std::move(index);
  return bounds;
}

// The deepest box at a client point inside b, whose border box stands at client p, or null;
// layers other than b are left to their turn.
LayoutBox* HitInside(LayoutView& view, LayoutBox* b, POINT p, int x, int y, bool top) {
  if (!top && view.isLayer(b)) return nullptr;
  // A transformed box and what it paints are hit where they are drawn: the point goes
  // back through the transform into the untransformed box (CSS Transforms 1, section 5).
  const PaintEffects* fx = b->element() ? b->style->effects.get() : nullptr;
  if (fx && !fx->transform.empty()) {
    Affine inverse;
    if (!TransformMatrix(*fx, RECT{p.x, p.y, p.x + b->width, p.y + b->height}).invert(inverse)) return nullptr;
    double lx, ly;
    inverse.apply(x + 0.5, y + 0.5, lx, ly);
    if (!(std::abs(lx) < 1e8 && std::abs(ly) < 1e8)) return nullptr;
    x = static_cast<int>(std::floor(lx)), y = static_cast<int>(std::floor(ly));
  }
  bool inBorderBox = x >= p.x && x < p.x + b->width && y >= p.y && y < p.y + b->height;
  bool inPadding = x >= p.x + b->border().left && x < p.x + b->border().left + b->clientWidth() &&
                   y >= p.y + b->border().top && y < p.y + b->border().top + b->clientHeight();
  if (b->clipsContent() && !inPadding) return inBorderBox ? b : nullptr;
  if (!b->stateOrDefault().hitIndex) {
    InlineWalk walk;
    KnowHits(view, b, walk);
  }
  const int sx = b->clipsContent() ? b->scrollX() : 0, sy = b->clipsContent() ? b->scrollY() : 0;
  const long long lx = static_cast<long long>(x) - p.x + sx, ly = static_cast<long long>(y) - p.y + sy;
  // A box without an index after KnowHits has no child to look through.
  static const CompactVector<HitIndex::Child> kNone;  // never written: any thread may read it
  const HitIndex* index = b->stateOrDefault().hitIndex.get();
  // The last child that may start above the point, then back while any before reaches down to it.
  const auto& children = index ? index->children : kNone;
  size_t end = static_cast<size_t>(
      std::upper_bound(children.begin(), children.end(), ly,
                       [](long long y, const HitIndex::Child& c) { return y < c.suffixMinTop; }) -
      children.begin());
  for (size_t i = end; i-- > 0;) {
    const HitIndex::Child& c = children[i];
    if (c.prefixMaxBottom <= ly) break;
    if (lx < c.left || lx >= c.right || ly < c.top || ly >= c.bottom) continue;
    POINT at = c.placedElsewhere ? view.clientPosition(c.box) : POINT{p.x + c.dx - sx, p.y + c.dy - sy};
    if (LayoutBox* hit = HitInside(view, c.box, at, x, y, false)) return hit;
  }
  for (auto li = b->lines().rbegin(); li != b->lines().rend(); ++li) {
    int lineTop = p.y + li->y - sy;
    if (y < lineTop || y >= lineTop + li->height) continue;
    int ox = p.x - sx;
    for (auto f = li->fragments.rbegin(); f != li->fragments.rend(); ++f) {
      if (f->kind == Fragment::Kind::Atomic) continue;
      if (x >= ox + f->x && x < ox + f->x + f->width) return f->box;
    }
  }
  return inBorderBox ? b : nullptr;
}

}  // namespace

void LayoutView::prepareHitTesting() {
  InlineWalk walk;
  for (const Layer& layer : layerList()) KnowHits(*this, layer.box, walk);
}

void LayoutView::prepareHitTestingOfFlow() {
  InlineWalk walk;
  if (m_root) KnowHits(*this, m_root.get(), walk);
}

LayoutBox* LayoutView::hitBox(int x, int y) {
  const std::vector<Layer>& layers = layerList();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!Inside(clipFor(it->box), x, y)) continue;
    if (LayoutBox* hit = HitInside(*this, it->box, position(it->box, true), x, y, true)) return hit;
  }
  return nullptr;
}

Element* LayoutView::elementFromPoint(int x, int y) {
  const Hold held = settle();
  if (x < 0 || y < 0 || x >= m_viewportWidth || y >= m_viewportHeight) return nullptr;
  LayoutBox* hit = hitBox(x, y);
  if (!hit) return m_document->documentElement();
  if (hit->kind == BoxKind::Text) {
    // The element holding the text, which below the nesting limit is not its box's parent.
    Element* holder = hit->node->parentElement();
    if (holder && m_boxes.contains(holder)) return holder;
    return hit->parent ? hit->parent->nearestElement() : nullptr;
  }
  return hit->nearestElement();
}

namespace {

struct LineRef {
  LayoutBox* block;
  int line;
};

void CollectLines(LayoutBox* b, std::vector<LineRef>& out) {
  for (size_t i = 0; i < b->lines().size(); ++i) out.push_back({b, static_cast<int>(i)});
  for (auto& c : b->children)
    if (!c->hiddenContent && !c->generated) CollectLines(c.get(), out);
}

}  // namespace

// The place on one line nearest client x.
static bool PlaceOnLine(LayoutView& view, LayoutBox* block, int lineIndex, int x, Boundary& out, CaretPlace* place) {
  const LineBox& line = block->lines()[lineIndex];
  POINT p = view.clientPosition(block);
  int rel = x - p.x + (block->clipsContent() ? block->scrollX() : 0);
  const Fragment* chosen = nullptr;
  for (const auto& f : line.fragments) {
    // Generated content (::before, ::after) holds no place of the page.
    if (f.kind == Fragment::Kind::InlineStart || f.kind == Fragment::Kind::InlineEnd || f.box->generated) continue;
    chosen = &f;
    if (rel < f.x + f.width) break;
  }
  if (!chosen) return false;
  const Fragment& f = *chosen;
  int cx = f.x;
  if (f.kind == Fragment::Kind::Text) {
    size_t i = IndexAt(view.measurer(), f, std::max(0, rel - f.x));
    out = {f.box->node, f.sourceOffset(i)};
    cx = f.x + view.measurer().width(f.box->style->font, f.text().substr(0, i));
  } else if (f.kind == Fragment::Kind::Break) {
    if (f.box->kind == BoxKind::Text) out = {f.box->node, f.start()};
    else out = Before(f.box->node);
  } else {
    bool after = rel >= f.x + f.width / 2;
    Node* n = f.box->node;
    if (!n) return false;
    out = after ? After(n) : Before(n);
    if (after) cx = f.x + f.width;
  }
  if (place) {
    place->block = block;
    place->line = lineIndex;
    place->x = cx;
    place->top = line.y;
    place->height = line.height;
    place->baseline = line.y + line.baseline;
  }
  return true;
}

bool LayoutView::positionFromPoint(int x, int y, Boundary& out, CaretPlace* place) {
  const Hold held = settle();
  if (!m_root) return false;
  LayoutBox* hit = hitBox(x, y);
  LayoutBox* scope = hit;
  while (scope && (scope->kind == BoxKind::Text || scope->kind == BoxKind::Inline || scope->kind == BoxKind::LineBreak ||
                   scope->kind == BoxKind::Replaced || scope->generated))
    scope = scope->parent;
  if (!scope) scope = m_root.get();
  std::vector<LineRef> lines;
  for (LayoutBox* s = scope; s && lines.empty(); s = s->parent) {
    lines.clear();
    CollectLines(s, lines);
  }
  if (lines.empty()) return false;
  // the line nearest the point: inside it, else the fewest pixels above or below
  const LineRef* best = nullptr;
  long long bestScore = LLONG_MAX;
  for (const auto& ref : lines) {
    POINT p = clientPosition(ref.block);
    const LineBox& l = ref.block->lines()[ref.line];
    int top = p.y + l.y - (ref.block->clipsContent() ? ref.block->scrollY() : 0);
    long long dy = y < top ? top - y : y >= top + l.height ? y - (top + l.height) + 1 : 0;
    int left = p.x + (l.fragments.empty() ? 0 : l.fragments.front().x);
    int right = p.x + (l.fragments.empty() ? 0 : l.fragments.back().x + l.fragments.back().width);
    long long dx = x < left ? left - x : x > right ? x - right : 0;
    long long score = dy * 100000 + dx;
    if (score < bestScore) bestScore = score, best = &ref;
  }
  return PlaceOnLine(*this, best->block, best->line, x, out, place);
}

namespace {

// Whether any of a text box's characters shows on a line: text that collapsed away entirely
// has a box but no fragment.
bool ShowsText(const LayoutBox* box) {
  const LayoutBox* block = box ? box->container() : nullptr;
  if (!block) return false;
  auto [first, end] = LinesHolding(*box, *block);
  for (size_t li = first; li < end; ++li)
    for (const auto& f : block->lines()[li].fragments)
      if (f.box == box && f.kind == Fragment::Kind::Text) return true;
  return false;
}

// The place after the last piece a text box shows: the right of its text, or where its
// newline ends the line; false when it shows none.
bool PlaceAtShownEnd(TextMeasurer& measurer, LayoutBox* box, CaretPlace& out) {
  LayoutBox* block = box->container();
  if (!block) return false;
  auto [first, end] = LinesHolding(*box, *block);
  for (size_t li = end; li-- > first;) {
    const auto& fragments = block->lines()[li].fragments;
    for (auto f = fragments.rbegin(); f != fragments.rend(); ++f) {
      if (f->box != box || (f->kind != Fragment::Kind::Text && f->kind != Fragment::Kind::Break)) continue;
      const LineBox& line = block->lines()[li];
      const int x = f->kind == Fragment::Kind::Text ? f->x + measurer.width(box->style->font, f->text()) : f->x;
      out = {block, static_cast<int>(li), x, line.y, line.height, line.y + line.baseline};
      return true;
    }
  }
  return false;
}

}  // namespace

bool LayoutView::placeOf(const Boundary& position, CaretPlace& out) {
  const Hold held = settle();
  if (!position.node) return false;
  // Walk forward from the position to the first thing shown; its start is the place.
  Boundary b = position;
  if (b.node->kind() == NodeKind::Text) {
    LayoutBox* box = boxOf(b.node);
    if (box) {
      LayoutBox* block = box->container();
      const Fragment* found = nullptr;
      int foundLine = -1;
      const Fragment* atEnd = nullptr;  // a fragment ending there, unless a later one holds it
      int atEndLine = -1;
      // The first fragment after it: blanks the line collapsed away (a text's leading blank
      // after a block or a blank) stand where the text shown after them begins.
      const Fragment* after = nullptr;
      int afterLine = -1;
      auto [first, end] = LinesHolding(*box, *block);
      for (size_t li = first; li < end && !found; ++li)
        for (const auto& f : block->lines()[li].fragments) {
          if (f.box != box || f.kind != Fragment::Kind::Text) continue;
          if (b.offset >= f.start() && b.offset < f.end()) {
            found = &f, foundLine = static_cast<int>(li);
            break;
          }
          if (b.offset == f.end()) atEnd = &f, atEndLine = static_cast<int>(li);
          if (f.start() > b.offset && (!after || f.start() < after->start())) after = &f, afterLine = static_cast<int>(li);
        }
      if (!found) found = atEnd, foundLine = atEndLine;
      if (!found) found = after, foundLine = afterLine;
      if (!found) {
        // collapsed away: the next node in order decides
        b = After(b.node);
      } else {
        size_t i = 0;
        while (i < found->text().size() && found->sourceOffset(i) < b.offset) ++i;
        const LineBox& line = block->lines()[foundLine];
        out = {block, foundLine,
               found->x + m_measurer->width(found->box->style->font, found->text().substr(0, i)),
               line.y, line.height, line.y + line.baseline};
        return true;
      }
    } else {
      b = After(b.node);
    }
  }
  if (!b.node) return false;
  // b is a gap between children: the node after it, in document order, that shows
  Node* start = b.offset < b.node->childCount() ? b.node->child(b.offset) : nullptr;
  Node* scopeNode = b.node;
  // The first node after the scope's subtree in document order: the walk below leaves the
  // scope there, known without asking every node whether the scope holds it (a question as
  // long as the page is deep, which made deep pages quadratic).
  Node* pastScope = nullptr;
  for (Node* q = scopeNode; q && q != m_document && !pastScope; q = q->parent()) pastScope = q->nextSibling();
  auto placeAtFragment = [&](LayoutBox* box, bool atEnd) -> bool {
    LayoutBox* block = box->container();
    if (!block) return false;
    auto [first, end] = LinesHolding(*box, *block);
    for (size_t li = first; li < end; ++li)
      for (const auto& f : block->lines()[li].fragments)
        if (f.box == box) {
          const LineBox& line = block->lines()[li];
          int x = f.x;
          if (atEnd) x = f.x + f.width;
          else if (f.kind == Fragment::Kind::InlineStart) x = f.x + f.width;
          out = {block, static_cast<int>(li), x, line.y, line.height, line.y + line.baseline};
          return true;
        }
    return false;
  };
  for (Node* n = start; n; n = n->nextInTree(m_document)) {
    LayoutBox* box = boxOf(n);
    if (!box) continue;
    if (box->kind == BoxKind::Text) {
      // Text that shows nothing is passed here rather than asked, which would start the walk
      // again behind it, one level deeper for every such text in a row.
      if (ShowsText(box) && placeOf({n, 0}, out)) return true;
      continue;
    }
    if (box->kind == BoxKind::LineBreak || box->isAtomicInline() || box->kind == BoxKind::Inline) {
      if (placeAtFragment(box, false)) return true;
      if (box->kind != BoxKind::Inline) continue;
    }
    if (box->inlineContent && !box->lines().empty()) {
      const LineBox& line = box->lines().front();
      out = {box, 0, line.fragments.empty() ? box->contentLeft() : line.fragments.front().x, line.y, line.height,
             line.y + line.baseline};
      return true;
    }
    if (n == pastScope && n != start) break;
  }
  // Nothing shows after it: the end of what shows before it, or the scope's own box.
  for (Node* n = b.offset > 0 && b.offset <= b.node->childCount() ? b.node->child(b.offset - 1) : nullptr; n;) {
    LayoutBox* box = boxOf(n);
    // After a line break nothing follows on its line: the place is the start of the line the
    // break opens, where what is typed there goes (below the break's own line when the break
    // ends its block and opens no line of its own).
    if (box && box->kind == BoxKind::LineBreak && placeAtFragment(box, true)) {
      if (LayoutBox* block = out.block; block && out.line >= 0) {
        const LineBox& line = block->lines()[static_cast<size_t>(out.line)];
        out.x = block->contentLeft();
        out.top = line.y + line.height;
        out.baseline = out.top + line.baseline;
      }
      return true;
    }
    if (box && box->isAtomicInline()) return placeAtFragment(box, true);
    // After the last piece of the text shown: found directly, as asking for the place of the
    // text's end would come back here when no text shown ends there (a newline ends it).
    if (box && box->kind == BoxKind::Text && ShowsText(box) && PlaceAtShownEnd(*m_measurer, box, out)) return true;
    n = n->lastChild() ? n->lastChild() : nullptr;
  }
  for (Node* n = b.node; n; n = n->parent()) {
    LayoutBox* box = boxOf(n);
    if (!box || box->kind == BoxKind::Text) continue;
    LayoutBox* block = box->kind == BoxKind::Inline ? box->container() : box;
    if (!block) continue;
    int a = 0, d = 0;
    FontMetrics m = m_measurer->metrics(block->style->font);
    a = m.ascent, d = m.descent;
    out = {block, block->lines().empty() ? -1 : 0, block->contentLeft(), block->contentTop(), a + d, block->contentTop() + a};
    return true;
  }
  return false;
}

bool LayoutView::positionOnAdjacentLine(const CaretPlace& place, bool next, int clientX, Boundary& out, CaretPlace* outPlace) {
  const Hold held = settle();
  if (!m_root || !place.block || place.line < 0) return false;
  std::vector<LineRef> lines;
  CollectLines(m_root.get(), lines);
  const auto top = [&](const LineRef& r) { return clientPosition(r.block).y + r.block->lines()[r.line].y; };
  auto it = std::find_if(lines.begin(), lines.end(),
                         [&](const LineRef& r) { return r.block == place.block && r.line == place.line; });
  if (it == lines.end()) return false;
  const int from = top(*it);
  if (clientX < 0) clientX = clientPositionOfPlace(place).x;
  // The line below (above) is the nearest one that starts lower (higher) under the caret's x:
  // lines that start level with the caret's stand beside it (the other cells of a table row,
  // columns), and a line under the x wins over a nearer one beside it (a taller cell of the
  // same row). Without a line under the x, the nearest in height, then sideways.
  const LineRef* best = nullptr;
  int bestGap = 0, bestAside = 0;
  for (const LineRef& r : lines) {
    const int gap = next ? top(r) - from : from - top(r);
    if (gap <= 0) continue;
    const int left = clientPosition(r.block).x;
    const int right = left + r.block->width;
    const int aside = clientX < left ? left - clientX : clientX >= right ? clientX - right + 1 : 0;
    const bool better = !best || ((aside == 0) != (bestAside == 0) ? aside == 0
                                  : gap != bestGap                ? gap < bestGap
                                                                  : aside < bestAside);
    if (better) {
      best = &r;
      bestGap = gap;
      bestAside = aside;
    }
  }
  if (!best) return false;
  return PlaceOnLine(*this, best->block, best->line, clientX, out, outPlace);
}

POINT LayoutView::clientPositionOfPlace(const CaretPlace& place) {
  if (!place.block) return {0, 0};
  POINT p = clientPosition(place.block);
  int sx = place.block->clipsContent() ? place.block->scrollX() : 0;
  int sy = place.block->clipsContent() ? place.block->scrollY() : 0;
  return {p.x + place.x - sx, p.y + place.top - sy};
}

}  // namespace engine
