#include "platform/engine/layout/LayoutView.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <tuple>

#include "platform/base/NestingLimit.h"
#include "platform/base/Utf.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/DataUrl.h"
#include "platform/engine/layout/GeneratedContent.h"
#include "platform/engine/style/CssCounters.h"
#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/urlmon/BackgroundRead.h"
#include "platform/wic/WicBackgroundDecode.h"
#include "platform/wic/WicImage.h"

namespace engine {

ShownText::ShownText(std::u16string_view text, std::span<const Jump> jumps, uint32_t start, uint32_t end) {
  void* block = ::operator new(sizeof(Header) + jumps.size() * sizeof(Jump) + text.size() * sizeof(char16_t));
  m_block.reset(new (block) Header{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(jumps.size()), start, end});
  char* at = static_cast<char*>(block) + sizeof(Header);
  std::uninitialized_copy(jumps.begin(), jumps.end(), reinterpret_cast<Jump*>(at));
  std::uninitialized_copy(text.begin(), text.end(), reinterpret_cast<char16_t*>(at + jumps.size() * sizeof(Jump)));
}

std::span<const ShownText::Jump> ShownText::jumps() const {
  if (!m_block) return {};
  return {std::launder(reinterpret_cast<const Jump*>(m_block.get() + 1)), m_block->jumps};
}

std::span<ShownText::Jump> ShownText::writableJumps() {
  if (!m_block) return {};
  return {std::launder(reinterpret_cast<Jump*>(m_block.get() + 1)), m_block->jumps};
}

std::u16string_view ShownText::text() const {
  if (!m_block) return {};
  const char* at = reinterpret_cast<const char*>(m_block.get() + 1) + m_block->jumps * sizeof(Jump);
  return {std::launder(reinterpret_cast<const char16_t*>(at)), m_block->units};
}

void ShownText::moveSource(long long delta) {
  if (!m_block) return;
  m_block->start = static_cast<uint32_t>(m_block->start + delta), m_block->end = static_cast<uint32_t>(m_block->end + delta);
  for (Jump& j : writableJumps()) j.source = static_cast<uint32_t>(j.source + delta);
}

uint32_t ShownText::sourceOffset(size_t shownIndex) const {
  const std::span<const Jump> jumps = this->jumps();
  const size_t i = std::min<size_t>(shownIndex, m_block ? m_block->units : 0);
  if (jumps.empty()) return start() + static_cast<uint32_t>(i);
  auto after = std::upper_bound(jumps.begin(), jumps.end(), i, [](size_t at, const Jump& j) { return at < j.shown; });
  const Jump& from = *(after == jumps.begin() ? after : after - 1);
  return from.source + static_cast<uint32_t>(i - std::min<size_t>(i, from.shown));
}

std::u16string_view Fragment::text() const {
  if (m_otherwise) return m_shown.text();
  if (kind != Kind::Text || !box || !box->node) return {};
  // Clamped: a text changed since the last layout shows what is left of it until the next.
  const std::u16string_view data = box->node->data();
  const size_t from = std::min<size_t>(m_source.start, data.size());
  return data.substr(from, std::min<size_t>(m_source.length, data.size() - from));
}

namespace {

// Objects of exactly the pooled type come from its pool; anything else (a type deriving from
// it) from the general heap.
template <class T>
void* PooledNew(size_t size) {
  return size == sizeof(T) ? T::Pool().allocate() : ::operator new(size);
}
template <class T>
void PooledDelete(void* p, size_t size) {
  if (size == sizeof(T)) T::Pool().free(p);
  else ::operator delete(p);
}

// The pools live as long as the program (never destroyed: a box may outlive the statics);
// any thread may use them, each call under the pool's lock. Boxes and layout states, of one
// size, share one: the slots of the boxes a build drops (the white space between blocks)
// take the states the layout makes next.
static_assert(sizeof(LayoutBox) == sizeof(BoxState), "boxes and layout states share the slots of one pool");
SlotPool& BoxAndStatePool() {
  static SlotPool* const pool = new SlotPool(sizeof(LayoutBox));
  return *pool;
}
// The side records of boxes and of states, of one size, share one too.
SlotPool& SidePool() {
  static SlotPool* const pool = new SlotPool(std::max(sizeof(BoxSide), sizeof(StateSide)));
  return *pool;
}

}  // namespace

// A pooled class's operator new and delete.
#define QV_CUT_FROM_POOL(T)                                                   \
  void* T::operator new(size_t size) { return PooledNew<T>(size); }          \
  void T::operator delete(void* p, size_t size) { PooledDelete<T>(p, size); }

SlotPool& LayoutBox::Pool() { return BoxAndStatePool(); }
QV_CUT_FROM_POOL(LayoutBox)
SlotPool& BoxState::Pool() { return BoxAndStatePool(); }
QV_CUT_FROM_POOL(BoxState)
SlotPool& BoxSide::Pool() { return SidePool(); }
QV_CUT_FROM_POOL(BoxSide)
SlotPool& StateSide::Pool() { return SidePool(); }
QV_CUT_FROM_POOL(StateSide)
SlotPool& HitIndex::Pool() {
  static SlotPool* const pool = new SlotPool(sizeof(HitIndex));
  return *pool;
}
QV_CUT_FROM_POOL(HitIndex)
#undef QV_CUT_FROM_POOL

Element* LayoutBox::element() const { return node && node->isElement() ? static_cast<Element*>(node) : nullptr; }

Element* LayoutBox::nearestElement() const {
  for (const LayoutBox* b = this; b; b = b->parent)
    if (Element* e = b->element()) return e;
  return nullptr;
}

LayoutBox* LayoutBox::container() const {
  LayoutBox* p = parent;
  while (p && p->kind == BoxKind::Inline) p = p->parent;
  return p;
}

bool LayoutBox::isAtomicInline() const {
  if (kind == BoxKind::Replaced) return !isFloating() && !isOutOfFlow();
  if (kind != BoxKind::Block && kind != BoxKind::Table) return false;
  return style->isInlineLevel() && !isFloating() && !isOutOfFlow();
}

std::vector<LayoutBox*> LayoutBox::paintedChildren() const {
  // Inline boxes are walked through in place; a box whose children are all text allocates nothing.
  std::vector<LayoutBox*> out;
  std::vector<std::pair<const LayoutBox*, size_t>> open;  // the boxes walked through, and their next child
  const LayoutBox* at = this;
  size_t next = 0;
  for (;;) {
    if (next == at->children.size()) {
      if (open.empty()) break;
      std::tie(at, next) = open.back();
      open.pop_back();
      continue;
    }
    LayoutBox* c = at->children[next++].get();
    if (c->kind == BoxKind::Inline) {
      open.emplace_back(at, next);
      at = c;
      next = 0;
      continue;
    }
    if (c->kind == BoxKind::Text || c->kind == BoxKind::LineBreak || c->hiddenContent) continue;
    out.push_back(c);
  }
  return out;
}

bool LayoutBox::isFormattingRoot() const {
  if (!parent) return true;
  if (isFloating() || isOutOfFlow() || clipsContent() || hiddenContent) return true;
  if (kind == BoxKind::Table || kind == BoxKind::Replaced) return true;
  if (kind == BoxKind::Block && (style->isMultiColumn() || style->containsLayout)) return true;
  if (parent->kind == BoxKind::Block && (parent->style->isFlexContainer() || parent->style->isGridContainer()))
    return true;  // flex and grid items
  Display d = style->display;
  return d == Display::InlineBlock || d == Display::TableCell || d == Display::TableCaption || d == Display::Flex ||
         d == Display::InlineFlex || d == Display::Grid || d == Display::InlineGrid;
}

namespace {

bool IsReplacedTag(const Element* e) {
  if (!e->scope().empty()) return false;
  // An <svg> in a page is a picture of its own size; its shapes get no boxes (an
  // <svg> inside another is part of that picture).
  if (e->elementNamespace() == ElementNamespace::Svg)
    return e->localName() == u"svg" && !(e->parent() && e->parent()->isElement() &&
                                         static_cast<const Element*>(e->parent())->elementNamespace() == ElementNamespace::Svg);
  static const char16_t* kTags[] = {u"img", u"input", u"select", u"textarea", u"button", u"iframe",
                                    u"object", u"embed", u"video", u"canvas", u"applet"};
  for (const char16_t* t : kTags)
    if (e->localName() == t) return true;
  return false;
}

bool IsBlockLevel(const LayoutBox* b) {
  if (b->kind == BoxKind::Text || b->kind == BoxKind::Inline || b->kind == BoxKind::LineBreak) return false;
  if (b->isFloating() || b->isOutOfFlow()) return false;
  if (b->kind == BoxKind::Replaced) return b->style->display == Display::Block || b->style->display == Display::ListItem;
  // An inline element holding blocks is laid out as a block (fixUp), across its line as the
  // pieces a browser splits it into are.
  if (b->kind == BoxKind::Block && b->style->display == Display::Inline) return true;
  return !b->style->isInlineLevel();
}

// The depth at which the builder placed a box: the boxes made for elements on its way to
// the root, itself and the root included (anonymous boxes are added after and do not count).
int ElementDepth(const LayoutBox* box) {
  int depth = 0;
  for (const LayoutBox* b = box; b; b = b->parent) depth += b->node && b->node->isElement();
  return depth;
}

bool IsClosedDetails(const Element* e) {
  return e && e->is(u"details") && e->scope().empty() && !e->hasAttribute(u"open");
}

// Overflow the viewport takes from the root or BODY: what scrolls (auto, scroll). A page that
// hides its overflow there keeps it clipped by that box, as before the viewport took any: the
// editor's own pages hide their scroll bars so, and a page of the user's stays scrollable.
bool ScrollsToViewport(const BoxStyle& s) {
  return s.isScrollContainer() && s.overflowX != Overflow::Hidden && s.overflowY != Overflow::Hidden;
}

bool IsCollapsibleSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool OnlyCollapsibleSpace(const LayoutBox* b) {
  if (b->kind != BoxKind::Text) return false;
  WhiteSpace ws = b->style->whiteSpace;
  if (ws == WhiteSpace::Pre || ws == WhiteSpace::PreWrap) return false;
  for (char16_t c : b->node->data())
    if (!IsCollapsibleSpace(c)) return false;
  return true;
}

}  // namespace

// Builds the box tree of a page from its elements' styles.
class LayoutBuilder {
 public:
  explicit LayoutBuilder(LayoutView& view)
      : m_view(view),
        m_cascade(view.m_document->cascade()),
        m_generated(m_cascade.hasGeneratedContentRules()),
        m_counters(m_cascade, view.m_document->documentElement()) {}

  // The boxes of the page. With flow, when its box is a plain block, every box but those of
  // its children, which addFlowRun adds; flowBox() says whether it was. A plain block's box
  // and its fix-up, and so those of the boxes around it, do not depend on its children.
  std::unique_ptr<LayoutBox> build(Element* root, Element* flow = nullptr) {
    m_flow = flow;
    std::shared_ptr<const BoxStyle> kept = ComputeBoxStyle(m_cascade, root, nullptr);
    auto box = std::make_unique<LayoutBox>();
    box->node = root;
    if (kept->display == Display::None) {
      // A hidden root still gives the canvas a box, empty, of a style of its own.
      box->style = AnonymousBoxStyle(*kept, Display::Block);
      m_view.m_styles[root] = std::move(kept);
      return box;
    }
    box->style = std::move(kept);
    box->kind = BoxKind::Block;
    box->overflowToViewport = ScrollsToViewport(*box->style);
    m_view.m_boxes.put(box.get());
    addChildren(box.get(), root, 1);
    fixUp(box.get());
    return box;
  }
  LayoutBox* flowBox() const { return m_flowBox; }
  int flowDepth() const { return m_flowDepth; }

  // The flow's boxes made in runs: those of its children from next on, each with its own
  // boxes, until timeUp says to stop after one; next is then the one to go on from, null
  // when all were made. Then finishFlow fixes up the flow's block as build() does. The boxes
  // come out as a build at once makes them: a child's boxes and their fix-up depend on it
  // alone, and the flow's own fix-up (anonymous blocks around runs of inline content) comes
  // last, over every child.
  using FlowRun = LayoutView::FlowBuild;
  void addFlowRun(FlowRun& run, const std::function<bool()>& timeUp) {
    const size_t from = run.box->children.size();
    addChildren(run.box, run.box->node, run.depth, &run, &timeUp);
    for (size_t i = from; i < run.box->children.size(); ++i) fixUp(run.box->children[i].get());
  }
  void finishFlow(const FlowRun& run) {
    addGenerated(run.box, run.box->node, true);
    fixOwn(run.box);
  }

  // The boxes of the run of the block's element's children from first up to stop (null: to the
  // last), as build() makes them among the blocks around the run: its inline content in
  // anonymous blocks, runs of white space gone. Their parent is the block.
  CompactVector<std::unique_ptr<LayoutBox>> buildRun(LayoutBox* box, Node* first, Node* stop) {
    // A box standing in for the block while the run is made: its style, its element, its place.
    LayoutBox run;
    run.kind = BoxKind::Block;
    run.node = box->node;
    run.style = box->style;
    run.parent = box->parent;
    if (first != stop) {
      FlowRun flow{&run, ElementDepth(box), first, nullptr, false, stop};
      const std::function<bool()> never = [] { return false; };
      addChildren(&run, box->node, flow.depth, &flow, &never);
      for (auto& c : run.children) fixUp(c.get());
    }
    fixBlock(&run, true);
    for (auto& c : run.children) c->parent = box;
    CompactVector<std::unique_ptr<LayoutBox>> made = std::move(run.children);
    run.node = nullptr;
    return made;
  }

  // Builds again the boxes under a block of an element, which keeps its place.
  void rebuildChildren(LayoutBox* box, Element* e) {
    box->children.clear();
    box->clearLines();
    box->inlineContent = false;
    addChildren(box, e, ElementDepth(box));
    fixUp(box);
  }

 private:
  // Whether e's box, made in box with that style, is BODY's under an HTML root that shows its
  // overflow, and BODY's scrolls: the viewport then takes BODY's overflow instead of the root's.
  bool takesRootsOverflow(const LayoutBox* box, const Element* e, const BoxStyle& style) const {
    if (box->parent || box->style->isScrollContainer()) return false;
    const Element* root = m_view.m_document->documentElement();
    return box->node == root && root->is(u"html") && e == m_view.m_document->body() && ScrollsToViewport(style);
  }

  // The style of an element that gets no box, kept in the view's table (a box keeps its element's).
  const BoxStyle* keepUnboxed(Element* e, std::shared_ptr<const BoxStyle> style) {
    auto& kept = m_view.m_styles[e];
    kept = std::move(style);
    return kept.get();
  }

  // Adds the boxes of node's children to box, which stands at depth (counted in boxes made
  // for elements, the root's being 1). Boxes nest no deeper than the parser lets a page nest:
  // an element whose box stands at kMaxNestingDepth gets no boxes inside it, and the boxes of
  // everything below it follow it in box, in document order, as the parser places the content
  // of an element at that depth. Each level below the limit therefore costs no machine stack.
  // With a flow run, adds node's children from the run's next on, and stops after one when
  // timeUp says so, leaving in the run the child to go on from.
  void addChildren(LayoutBox* box, Node* node, int depth, FlowRun* run = nullptr,
                   const std::function<bool()>* timeUp = nullptr) {
    // One element whose children are being added to box: node itself, then the elements
    // below the limit, each taking the place of its content in the flat list.
    struct Level {
      Node* next;                 // the next child to add
      const BoxStyle* style;      // the style the children inherit from
      std::shared_ptr<const BoxStyle> textStyle;  // text takes the inherited values of its element, none of its box's own
      // A closed DETAILS whose content follows it flat (below the nesting limit) shows
      // only its first SUMMARY; one with a box of its own hides the rest in it (fixUp).
      const Element* closedDetails = nullptr;
      bool summaryShown = false;
    };
    std::vector<Level> levels;
    auto open = [&](Node* parent, const BoxStyle* style) {
      Level l{parent->firstChild(), style, nullptr};
      if (!levels.empty() && IsClosedDetails(parent->asElement())) l.closedDetails = parent->asElement();
      levels.push_back(std::move(l));
    };
    open(node, box->style.get());
    if (run) {
      levels.back().next = run->next;
      levels.back().textStyle = run->textStyle;
    }
    bool added = false;
    while (!levels.empty()) {
      Level& level = levels.back();
      if (run && levels.size() == 1) {
        run->textStyle = level.textStyle;
        if (added && level.next && (level.next == run->stop || (*timeUp)())) {
          run->next = level.next;
          return;
        }
        added = true;
      }
      Node* child = level.next;
      if (!child) {
        if (run && levels.size() == 1) run->next = nullptr;
        levels.pop_back();
        continue;
      }
      level.next = child->nextSibling();
      if (level.closedDetails) {
        Element* ce = child->asElement();
        if (!ce || !ce->is(u"summary") || level.summaryShown) continue;
        level.summaryShown = true;
      }
      if (child->kind() == NodeKind::Text) {
        auto t = std::make_unique<LayoutBox>();
        t->kind = BoxKind::Text;
        t->node = child;
        if (!level.textStyle) level.textStyle = AnonymousBoxStyle(*level.style, Display::Inline);
        t->style = level.textStyle;
        t->parent = box;
        m_view.m_boxes.put(t.get());
        box->children.push_back(std::move(t));
        continue;
      }
      if (child->kind() != NodeKind::Element) continue;
      Element* e = static_cast<Element*>(child);
      std::shared_ptr<const BoxStyle> kept = ComputeBoxStyle(m_cascade, e, level.style);
      const BoxStyle* style = kept.get();
      if (style->display == Display::None) {
        keepUnboxed(e, std::move(kept));
        continue;
      }
      if (style->display == Display::TableColumn || style->display == Display::TableColumnGroup) {
        // Columns have no boxes; their styles give the table's columns their widths.
        style = keepUnboxed(e, std::move(kept));
        if (style->display == Display::TableColumnGroup)
          for (const auto& cc : e->children())
            if (Element* col = cc->asElement()) keepUnboxed(col, ComputeBoxStyle(m_cascade, col, style));
        continue;
      }
      auto b = std::make_unique<LayoutBox>();
      b->node = e;
      b->style = std::move(kept);
      b->parent = box;
      b->overflowToViewport = takesRootsOverflow(box, e, *b->style);
      m_view.m_boxes.put(b.get());
      bool holdsContent = false;
      if (e->is(u"br")) {
        b->kind = BoxKind::LineBreak;
      } else if (IsReplacedTag(e)) {
        b->kind = BoxKind::Replaced;
      } else {
        switch (style->display) {
          case Display::Table:
          case Display::InlineTable: b->kind = BoxKind::Table; break;
          case Display::TableRowGroup:
          case Display::TableHeaderGroup:
          case Display::TableFooterGroup: b->kind = BoxKind::RowGroup; break;
          case Display::TableRow: b->kind = BoxKind::Row; break;
          case Display::Inline: b->kind = BoxKind::Inline; break;
          default: b->kind = BoxKind::Block; break;
        }
        holdsContent = true;
      }
      LayoutBox* made = b.get();
      box->children.push_back(std::move(b));
      if (!holdsContent) continue;
      if (e == m_flow && style->display == Display::Block && depth + 1 < kMaxNestingDepth) {
        m_flowBox = made;  // its children are left to addFlowRun
        m_flowDepth = depth + 1;
        continue;
      }
      if (depth + 1 < kMaxNestingDepth) addChildren(made, e, depth + 1);
      else open(e, style);  // `level` is not used past this point: the push may move it
    }
    if (!run) addGenerated(box, node);
  }

  // The boxes of the element's ::before and ::after, its box's first and last children; with
  // fix, fixed up as the rest are (those of a flow built in runs come after its children's).
  void addGenerated(LayoutBox* box, Node* node, bool fix = false) {
    if (!m_generated || !node->isElement()) return;
    Element* e = static_cast<Element*>(node);
    for (bool after : {false, true}) {
      std::unique_ptr<LayoutBox> made = MakeGeneratedBox(m_cascade, e, box, after, m_counters);
      if (!made) continue;
      LayoutBox* at = made.get();
      box->children.insert(after ? box->children.end() : box->children.begin(), std::move(made));
      if (fix) fixUp(at);
    }
  }

  std::unique_ptr<LayoutBox> anonymous(LayoutBox* parent, BoxKind kind, Display display) {
    auto a = std::make_unique<LayoutBox>();
    a->kind = kind;
    a->style = AnonymousBoxStyle(*parent->style, display);
    a->parent = parent;
    return a;
  }

  // Wraps children where the box model needs anonymous boxes, depth first.
  void fixUp(LayoutBox* box) {
    for (auto& c : box->children) fixUp(c.get());
    fixOwn(box);
  }

  // The box's own fix-up, once its children's is done.
  void fixOwn(LayoutBox* box) {
    switch (box->kind) {
      case BoxKind::Table: fixTable(box); return;
      case BoxKind::RowGroup: wrapRuns(box, [](LayoutBox* c) { return c->kind != BoxKind::Row; }, BoxKind::Row, Display::TableRow); return;
      case BoxKind::Row: wrapCells(box); return;
      case BoxKind::Inline:
        // An inline element holding blocks is laid out as a block itself.
        for (auto& c : box->children)
          if (IsBlockLevel(c.get())) {
            box->kind = BoxKind::Block;
            break;
          }
        if (box->kind != BoxKind::Block) return;
        [[fallthrough]];
      case BoxKind::Block:
        if (IsClosedDetails(box->element())) hideDetailsContent(box);
        else if (Element* e = box->element(); e && e->is(u"details") && e->scope().empty()) summaryFirst(box);
        if (box->style->isFlexContainer() || box->style->isGridContainer()) fixItems(box);
        else fixBlock(box);
        return;
      default: return;
    }
  }

  // A closed <details> shows its first <summary>; the rest of its content goes into a
  // block after it that is laid out as if the details were open but takes no room and
  // is neither painted nor hit, so that its elements still answer their rectangles.
  void hideDetailsContent(LayoutBox* box) {
    std::unique_ptr<LayoutBox> hidden;
    std::vector<std::unique_ptr<LayoutBox>> out;
    bool summaryShown = false;
    for (auto& c : box->children) {
      Element* ce = c->element();
      if (!summaryShown && ce && ce->is(u"summary")) {
        summaryShown = true;
        out.push_back(std::move(c));
        continue;
      }
      if (!hidden) {
        hidden = anonymous(box, BoxKind::Block, Display::Block);
        hidden->hiddenContent = true;
      }
      c->parent = hidden.get();
      hidden->children.push_back(std::move(c));
    }
    if (hidden) {
      fixBlock(hidden.get());
      out.push_back(std::move(hidden));
    }
    box->children = std::move(out);
  }

  // An open <details> shows its first <summary> first, wherever it stands among the rest.
  void summaryFirst(LayoutBox* box) {
    for (auto it = box->children.begin(); it != box->children.end(); ++it) {
      Element* ce = (*it)->element();
      if (!ce || !ce->is(u"summary")) continue;
      std::unique_ptr<LayoutBox> summary = std::move(*it);
      box->children.erase(it);
      box->children.insert(box->children.begin(), std::move(summary));
      return;
    }
  }

  // Each child of a flex or grid container is a block of its own: inline elements
  // become blocks, and runs of text go into anonymous blocks.
  void fixItems(LayoutBox* box) {
    box->inlineContent = false;
    for (auto& c : box->children)
      if (c->kind == BoxKind::Inline) {
        c->kind = BoxKind::Block;
        fixBlock(c.get());
      } else if (c->kind == BoxKind::Row || c->kind == BoxKind::RowGroup) {
        c->kind = BoxKind::Block;
        fixBlock(c.get());
      }
    wrapRunsOf(box, [](LayoutBox* c) { return c->kind == BoxKind::Text || c->kind == BoxKind::LineBreak; },
               BoxKind::Block, Display::Block);
    for (auto& c : box->children)
      if (!c->node) fixBlock(c.get());
  }

  // amongBlocks: the children are a run that stands among blocks, whose inline content goes
  // into anonymous blocks whether the run holds a block or not.
  void fixBlock(LayoutBox* box, bool amongBlocks = false) {
    bool anyBlock = false;
    for (auto& c : box->children) anyBlock = anyBlock || IsBlockLevel(c.get()) || c->kind == BoxKind::Row || c->kind == BoxKind::RowGroup;
    if (!anyBlock && !amongBlocks) {
      box->inlineContent = true;
      return;
    }
    box->inlineContent = false;
    // Runs of inline-level boxes go into anonymous blocks; runs of nothing but
    // collapsible white space go away. Floats and positioned boxes in such a run
    // stay with it, so that they keep their place in the flow. A run's block is made
    // once the run is known to hold content: most runs between blocks are white space.
    std::vector<std::unique_ptr<LayoutBox>> out, run;
    bool runHasContent = false;
    auto flush = [&] {
      if (runHasContent) {
        std::unique_ptr<LayoutBox> block = anonymous(box, BoxKind::Block, Display::Block);
        block->inlineContent = true;
        for (auto& c : run) c->parent = block.get();
        block->children = std::move(run);
        out.push_back(std::move(block));
      } else {
        for (auto& c : run) {
          if (c->kind == BoxKind::Text) {
            m_view.m_boxes.erase(c->node);
            continue;
          }
          out.push_back(std::move(c));
        }
      }
      run.clear();
      runHasContent = false;
    };
    // CSS Tables 3, section 3.3: a run of rows, row groups and cells outside a table stands
    // in an anonymous table of its own (which gives them the row groups and rows they lack);
    // white space between them goes.
    std::unique_ptr<LayoutBox> table;
    auto closeTable = [&] {
      if (!table) return;
      fixTable(table.get());
      out.push_back(std::move(table));
    };
    for (auto& c : box->children) {
      const bool tablePart = c->kind == BoxKind::Row || c->kind == BoxKind::RowGroup ||
                             (c->kind == BoxKind::Block && c->style->display == Display::TableCell);
      if (tablePart) {
        flush();
        if (!table) table = anonymous(box, BoxKind::Table, Display::Table);
        c->parent = table.get();
        table->children.push_back(std::move(c));
        continue;
      }
      if (table && c->kind == BoxKind::Text && OnlyCollapsibleSpace(c.get())) {
        m_view.m_boxes.erase(c->node);
        continue;
      }
      closeTable();
      if (IsBlockLevel(c.get())) {
        flush();
        out.push_back(std::move(c));
        continue;
      }
      if (!(OnlyCollapsibleSpace(c.get()) || c->isFloating() || c->isOutOfFlow())) runHasContent = true;
      run.push_back(std::move(c));
    }
    flush();
    closeTable();
    box->children = std::move(out);
  }

  // Gathers each run of children that needsWrap picks into a new anonymous box;
  // collapsible space with no run open is dropped. The new boxes have no node.
  template <class Pred>
  void wrapRunsOf(LayoutBox* box, Pred needsWrap, BoxKind kind, Display display) {
    std::vector<std::unique_ptr<LayoutBox>> out;
    std::unique_ptr<LayoutBox> run;
    for (auto& c : box->children) {
      if (!needsWrap(c.get())) {
        if (run) out.push_back(std::move(run));
        out.push_back(std::move(c));
        continue;
      }
      if (OnlyCollapsibleSpace(c.get()) && !run) {
        m_view.m_boxes.erase(c->node);
        continue;
      }
      if (!run) run = anonymous(box, kind, display);
      c->parent = run.get();
      run->children.push_back(std::move(c));
    }
    if (run) out.push_back(std::move(run));
    box->children = std::move(out);
  }

  template <class Pred>
  void wrapRuns(LayoutBox* box, Pred needsWrap, BoxKind kind, Display display) {
    wrapRunsOf(box, needsWrap, kind, display);
    for (auto& c : box->children)
      if (!c->node) fixUp(c.get());
  }

  void wrapCells(LayoutBox* row) {
    auto notCell = [](LayoutBox* c) { return !(c->style->display == Display::TableCell && c->kind == BoxKind::Block); };
    wrapRunsOf(row, notCell, BoxKind::Block, Display::TableCell);
    for (auto& c : row->children)
      if (!c->node) fixBlock(c.get());
  }

  void fixTable(LayoutBox* table) {
    // Captions stay; rows and cells outside row groups get anonymous ones.
    auto outsideGroups = [](LayoutBox* c) {
      bool caption = c->style->display == Display::TableCaption && c->kind == BoxKind::Block;
      return !(c->kind == BoxKind::RowGroup || caption);
    };
    wrapRunsOf(table, outsideGroups, BoxKind::RowGroup, Display::TableRowGroup);
    for (auto& c : table->children)
      if (!c->node && c->kind == BoxKind::RowGroup)
        wrapRuns(c.get(), [](LayoutBox* b) { return b->kind != BoxKind::Row; }, BoxKind::Row, Display::TableRow);
    // Header groups first, footer groups last.
    std::stable_sort(table->children.begin(), table->children.end(), [](const auto& a, const auto& b) {
      auto rank = [](const LayoutBox* x) {
        if (x->style->display == Display::TableCaption) return 0;
        if (x->style->display == Display::TableHeaderGroup) return 1;
        if (x->style->display == Display::TableFooterGroup) return 3;
        return 2;
      };
      return rank(a.get()) < rank(b.get());
    });
  }

  LayoutView& m_view;
  Cascade& m_cascade;
  const bool m_generated;  // some rule of the page styles a ::before or ::after
  PageCounters m_counters;  // counted when a ::before or ::after first shows a counter
  Element* m_flow = nullptr;
  LayoutBox* m_flowBox = nullptr;
  int m_flowDepth = 0;
};

LayoutView::LayoutView(Document* document) : m_document(document), m_measurer(DefaultTextMeasurer()) {
  if (m_document) m_document->cascade().setFontUnits(FontUnitsOf(m_measurer));
}

LayoutView::~LayoutView() {
  if (m_document) m_document->removeObserver(this);
}

void LayoutView::setViewportSize(int width, int height) {
  width = std::clamp(width, 0, 1 << 20);
  height = std::clamp(height, 0, 1 << 20);
  if (width == m_viewportWidth && height == m_viewportHeight) return;
  m_viewportWidth = width;
  m_viewportHeight = height;
  m_layoutDirty = true;
  if (m_document) m_document->cascade().setViewportSize(width, height);
}

void LayoutView::setScrollbarsHidden(bool hidden) {
  if (hidden == m_scrollbarsHidden) return;
  m_scrollbarsHidden = hidden;
  // Every box's widths and kept measures change with it: the tree is made afresh.
  m_treeDirty = true;
}

void LayoutView::setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
  if (!measurer) return;
  m_preparing.reset();  // its widths were measured by the measurer going
  m_measurer = std::move(measurer);
  if (m_document) m_document->cascade().setFontUnits(FontUnitsOf(m_measurer));
  m_treeDirty = true;
}

void LayoutView::forgetBoxes() {
  m_restyle.clear();
  m_splices.clear();
  m_boxes.clear();
  m_styles.clear();
  m_positioned.clear();
  m_layersKnown = false;
  m_root.reset();
}

void LayoutView::rebuild() {
  forgetBoxes();
  noteAnimationMoment();
  if (Element* rootElement = m_document->documentElement()) m_root = LayoutBuilder(*this).build(rootElement);
  boxesMade();
}

void LayoutView::boxesMade() {
  std::vector<LayoutBox*> stack;
  if (m_root) stack.push_back(m_root.get());
  while (!stack.empty()) {
    LayoutBox* b = stack.back();
    stack.pop_back();
    if (b->isOutOfFlow()) {
      m_positioned.push_back(b);
      for (LayoutBox* a = b->parent; a && !a->holdsOutOfFlow; a = a->parent) a->holdsOutOfFlow = true;
    }
    // The lists grew a child at a time; what they hold changes little until the next build.
    b->children.shrink_to_fit();
    for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) stack.push_back(it->get());
  }
  // The tables were filled by the build and change little until the next one.
  m_boxes.fit();
  m_styles.fit();
  m_document->cascade().fitKept();
  m_cascadeGeneration = m_document->cascade().generationWithoutAnimations();
  m_treeDirty = false;
  ++m_fullLayoutCount;
}

namespace {

bool IsSpaceOnly(const Node* text) {
  for (char16_t c : text->data())
    if (!IsCollapsibleSpace(c)) return false;
  return true;
}

// The element whose children hold the page's content: the body, or the one element that
// alone holds what the body holds (a page wrapped in one DIV), and so on down.
Element* ContentHolder(Document* document) {
  Element* holder = document->body();
  while (holder) {
    Element* only = nullptr;
    for (Node* c = holder->firstChild(); c; c = c->nextSibling()) {
      if (c->kind() == NodeKind::Text && !IsSpaceOnly(c)) return holder;
      if (c->kind() != NodeKind::Element) continue;
      if (only) return holder;
      only = static_cast<Element*>(c);
    }
    if (!only) return holder;
    holder = only;
  }
  return holder;
}

}  // namespace

void LayoutView::startBuilding() {
  Preparing& p = *m_preparing;
  forgetBoxes();
  noteAnimationMoment();
  LayoutBuilder builder(*this);
  if (Element* rootElement = m_document->documentElement()) m_root = builder.build(rootElement, ContentHolder(m_document));
  p.generation = m_document->cascade().generationWithoutAnimations();
  if (LayoutBox* flow = builder.flowBox()) {
    // The tree stays dirty until it is whole: a layout asked for meanwhile makes it again.
    p.building = true;
    p.build = FlowBuild{flow, builder.flowDepth(), flow->node->firstChild(), nullptr, false};
    return;
  }
  boxesMade();
}

bool LayoutView::buildInPieces(const std::function<bool()>& timeUp) {
  Preparing& p = *m_preparing;
  // A change since the last run may have taken the nodes the next runs would start from.
  if (m_document->version() != p.version || m_document->cascade().generationWithoutAnimations() != p.generation) {
    p.building = false;
    return true;
  }
  LayoutBuilder builder(*this);
  if (p.build.next) {
    builder.addFlowRun(p.build, timeUp ? timeUp : [] { return false; });
    if (p.build.next || (timeUp && timeUp())) return false;
  }
  if (!p.build.fixed) {
    builder.finishFlow(p.build);
    p.build.fixed = true;
    if (timeUp && timeUp()) return false;
  }
  p.building = false;
  boxesMade();
  return true;
}

namespace {

// An address of a picture on a web server (http or https).
bool IsWebAddress(std::u16string_view url) {
  for (std::u16string_view scheme : {std::u16string_view(u"http://"), std::u16string_view(u"https://")}) {
    bool same = url.size() >= scheme.size();
    for (size_t i = 0; same && i < scheme.size(); ++i) same = (url[i] | 0x20) == scheme[i];
    if (same) return true;
  }
  return false;
}

bool HoldsSheets(Node* root) {
  for (Node* n = root; n; n = n->nextInTree(root))
    if (Element* e = n->asElement())
      if (e->is(u"style") || e->is(u"link")) return true;
  return false;
}

// Floats and positioned boxes reach out of the boxes around them.
bool ReachesOut(const LayoutBox* box) {
  for (const auto& c : box->children)
    if (c->isFloating() || c->isOutOfFlow() || ReachesOut(c.get())) return true;
  return false;
}

// A block whose children can be built again without its parent's boxes changing.
bool KeepsPlace(const LayoutBox* box) {
  if (box->kind != BoxKind::Block || !box->element() || !box->parent) return false;
  // At the nesting limit an element's content follows its box in the parent's.
  if (ElementDepth(box) >= kMaxNestingDepth) return false;
  if (box->isFloating() || box->isOutOfFlow()) return false;
  switch (box->style->display) {
    case Display::Block:
    case Display::InlineBlock:
    case Display::TableCell:
    case Display::TableCaption:
    case Display::Flex:
    case Display::InlineFlex:
    case Display::Grid:
    case Display::InlineGrid: return true;
    default: return false;  // inline (made a block by its content), table parts, list items (numbered among siblings)
  }
}

}  // namespace

void LayoutView::noteChanged(Node* node, bool childList, Node* near, NearSide side) {
  if (m_treeDirty) return;
  // A node outside the page (made and changed before it is inserted, or never: the page's
  // own way to escape a text) shows nothing; its changes leave the layout as it is.
  const Node* top = node;
  while (top->parent()) top = top->parent();
  if (top != m_document) return;
  // Where generated content shows counters, an element's change may renumber any after it.
  if (node->kind() != NodeKind::Element || m_document->cascade().generatedContentCounts()) {
    m_treeDirty = true;
    return;
  }
  // The children of a hidden element (HEAD, a display:none block) show nothing, and no
  // selector outside the element reads them unless it asks whether the element is empty:
  // the element keeps its style, and so does everything around it.
  if (childList && isHidden(static_cast<Element*>(node)) && !m_document->cascade().mayReadEmptiness()) return;
  if (childList && near && noteSplice(static_cast<Element*>(node), near, side)) return;
  noteBox(static_cast<Element*>(node), false);
  // Later siblings restyle only through selectors that read earlier siblings: without such a
  // selector, a change in one of BODY's many children does not visit all those after it.
  if (!m_document->cascade().mayReadPlaces()) return;
  for (Node* s = node->nextSibling(); s && !m_treeDirty; s = s->nextSibling())
    if (s->kind() == NodeKind::Element) noteBox(static_cast<Element*>(s), true);
}

bool LayoutView::isHidden(const Element* element) const {
  if (m_boxes.contains(element)) return false;
  const auto* style = m_styles.find(element);
  return style && (*style)->display == Display::None;
}

void LayoutView::noteBox(Element* element, bool sibling) {
  if (LayoutBox* box = m_boxes.find(element)) {
    m_restyle.push_back({box, true, sibling});
    return;
  }
  // Without a box: under a hidden ancestor nothing shows; else the nearest
  // ancestor with a box takes its children again.
  for (Element* a = element->parentElement(); a; a = a->parentElement()) {
    if (LayoutBox* box = m_boxes.find(a)) {
      m_restyle.push_back({box, false, sibling});
      return;
    }
    const auto* style = m_styles.find(a);
    if (style && (*style)->display == Display::None) return;
  }
  m_treeDirty = true;
}

namespace {

// A block whose children are blocks and runs of inline content in anonymous blocks, in normal
// flow, whose boxes' kinds its children do not change: a run's boxes can be made again alone.
bool SplicesRuns(const LayoutBox* box) {
  if (!KeepsPlace(box) || box->kind != BoxKind::Block || box->inlineContent || box->hiddenContent) return false;
  const BoxStyle& s = *box->style;
  if (s.display != Display::Block || s.isFlexContainer() || s.isGridContainer() || s.isMultiColumn()) return false;
  const Element* e = box->element();
  return !(e->is(u"details") && e->scope().empty());
}

// Boxes a run may not hold for its boxes to be made again alone: floats and positioned boxes
// (the view lists them when the whole tree is made), and list items, which count each other.
bool BarsSplice(const LayoutBox* box) {
  return box->isFloating() || box->isOutOfFlow() || box->style->display == Display::ListItem || ReachesOut(box);
}

// Whether any of these boxes, or a box inside them, is a layer.
bool HoldsLayer(const LayoutView& view, std::span<const std::unique_ptr<LayoutBox>> boxes) {
  std::vector<const LayoutBox*> stack;
  for (const auto& top : boxes) stack.push_back(top.get());
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    if (b->kind != BoxKind::Text && view.isLayer(b)) return true;
    for (const auto& c : b->children) stack.push_back(c.get());
  }
  return false;
}

}  // namespace

bool LayoutView::noteSplice(Element* element, Node* near, NearSide side) {
  if (m_preparing || !near || !m_restyle.empty()) return false;
  LayoutBox* found = m_boxes.find(element);
  if (!found || !SplicesRuns(found) || m_document->cascade().mayReadPlaces()) return false;
  m_splices.push_back({found, element, near, side});
  return true;
}

void LayoutView::forgetBoxesOf(std::span<const std::unique_ptr<LayoutBox>> boxes) {
  std::vector<const LayoutBox*> stack;
  for (const auto& top : boxes) stack.push_back(top.get());
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    if (b->node)
      if (m_boxes.find(b->node) == b) m_boxes.erase(b->node);
    for (const auto& c : b->children) stack.push_back(c.get());
  }
}

bool LayoutView::spliceChanged() {
  // A part being built again anyway takes the spliced blocks with it.
  if (!m_restyle.empty()) {
    for (const Splice& s : m_splices) m_restyle.push_back({s.box, false, false});
    return true;
  }
  LayoutBuilder builder(*this);
  for (const Splice& s : m_splices) {
    LayoutBox* box = s.box;
    if (m_boxes.find(s.element) != box) return false;
    // A child the change stood beside that left since: the splice its leaving asked for takes
    // in the run where both changes stood.
    if (s.near->parent() != s.element.p) continue;
    // The run around the change: the children between the two blocks that stand around it.
    auto standsAlone = [&](Node* n) {
      LayoutBox* b = m_boxes.find(n);
      return b && b->parent == box && IsBlockLevel(b);
    };
    Node* back = s.side == NearSide::After ? s.near.p : s.near->previousSibling();
    Node* ahead = s.side == NearSide::Before ? s.near.p : s.near->nextSibling();
    while (back && !standsAlone(back)) back = back->previousSibling();
    while (ahead && !standsAlone(ahead)) ahead = ahead->nextSibling();
    if (!back && !ahead) {
      // The run is all the block holds, which may not hold blocks any more.
      m_restyle.push_back({box, false, false});
      continue;
    }
    auto indexOf = [&](Node* n) {
      const LayoutBox* b = m_boxes.find(n);
      const auto at = std::find_if(box->children.begin(), box->children.end(), [b](const auto& c) { return c.get() == b; });
      return static_cast<size_t>(at - box->children.begin());
    };
    const size_t from = back ? indexOf(back) + 1 : 0;
    const size_t to = ahead ? indexOf(ahead) : box->children.size();
    if (from > to || to > box->children.size()) return false;
    bool barred = false;
    for (size_t i = from; i < to && !barred; ++i) barred = BarsSplice(box->children[i].get());
    if (barred) {
      m_restyle.push_back({box, false, false});
      continue;
    }
    // Forget the run's old boxes and the styles kept of its elements.
    const std::span<const std::unique_ptr<LayoutBox>> old = std::span(box->children).subspan(from, to - from);
    const bool layersLeave = HoldsLayer(*this, old);
    forgetBoxesOf(old);
    Node* first = back ? back->nextSibling() : s.element->firstChild();
    for (Node* n = first; n && n != ahead; n = n->nextSibling())
      for (Node* d = n; d; d = d->nextInTree(n))
        if (Element* e = d->asElement()) m_styles.erase(e);
    CompactVector<std::unique_ptr<LayoutBox>> made = builder.buildRun(box, first, ahead);
    bool listItem = false;
    for (const auto& b : made) {
      // Floats and positioned boxes come only with a whole tree.
      if (b->isFloating() || b->isOutOfFlow() || ReachesOut(b.get())) return false;
      listItem = listItem || b->style->display == Display::ListItem;
    }
    if (listItem) {
      // List items number each other: the block's children are made again, and the run's
      // boxes, never placed, are forgotten.
      forgetBoxesOf(made);
      m_restyle.push_back({box, false, false});
      continue;
    }
    // The new children are dirty; those of the run that were counted so are gone.
    uint32_t& dirty = box->state().dirtyChildren;
    for (size_t i = from; i < to; ++i) dirty -= box->children[i]->dirty && dirty > 0 ? 1 : 0;
    dirty += static_cast<uint32_t>(made.size());
    const size_t count = box->children.size();
    box->children.erase(box->children.begin() + static_cast<std::ptrdiff_t>(from),
                        box->children.begin() + static_cast<std::ptrdiff_t>(to));
    box->children.insert(box->children.begin() + static_cast<std::ptrdiff_t>(from),
                         std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    // What the flow remembers of where each child began, and of what each reaches, follows
    // the children the run leaves in place: the flow, the extents, the rounding to the page and
    // hit testing then walk the new children and those the run moved, not all of them.
    std::unique_ptr<FlowMemory> memory = box->state().takeFlowMemory();
    markDirty(box);
    if (memory && memory->splice(from, to, count, made.size())) box->state().setFlowMemory(std::move(memory));
    // The layers are listed again only when the run took one away or brought one: a key typed
    // into a long page's text leaves the list as it stands.
    if (layersLeave || HoldsLayer(*this, std::span(box->children).subspan(from, made.size()))) m_layersKnown = false;
  }
  return true;
}

bool LayoutView::rebuildChanged() {
  Cascade& cascade = m_document->cascade();
  bool siblings = cascade.readsSiblings();
  auto parentStyle = [&](Element* e) -> const BoxStyle* {
    Element* p = e->parentElement();
    return p ? keptStyle(p) : nullptr;
  };
  // Where each change is rebuilt: the box itself when its new style keeps it the
  // same kind of box in its parent's flow, else the nearest block above that can.
  std::vector<Restyle> targets;
  for (Restyle r : m_restyle) {
    if (r.sibling && !siblings) continue;
    while (r.box) {
      if (KeepsPlace(r.box)) {
        if (!r.self) break;
        Element* e = r.box->element();
        auto now = ComputeBoxStyle(cascade, e, parentStyle(e));
        const BoxStyle& was = *r.box->style;
        if (now->display == was.display && now->floating == was.floating && now->position == was.position &&
            now->isScrollContainer() == was.isScrollContainer() && ScrollsToViewport(*now) == ScrollsToViewport(was))
          break;
      }
      LayoutBox* up = r.box->parent;
      while (up && !up->element()) up = up->parent;
      r.box = up;
      r.self = false;
    }
    if (!r.box) return false;
    targets.push_back(r);
  }
  m_restyle.clear();
  // Nested targets go with the outermost.
  std::unordered_map<const LayoutBox*, bool> chosen;
  for (const Restyle& r : targets) chosen[r.box] = chosen[r.box] || r.self;
  std::vector<Restyle> outer;
  for (auto& [box, self] : chosen) {
    bool nested = false;
    for (const LayoutBox* b = box->parent; b && !nested; b = b->parent) nested = chosen.count(b) != 0;
    if (nested) continue;
    if (ReachesOut(box)) return false;
    outer.push_back({const_cast<LayoutBox*>(box), self, false});
  }
  // The list of layers holds boxes: it is made again only when a rebuilt part held a layer or
  // comes to hold one, or a restyled box is one, so that a key typed into a paragraph of a
  // long page does not walk all of its boxes for it.
  bool layersChange = false;
  // Forget the old boxes and styles first: a node may have moved from one rebuilt part to another.
  for (const Restyle& r : outer) {
    layersChange = layersChange || (r.self && isLayer(r.box)) || HoldsLayer(*this, r.box->children);
    std::vector<const LayoutBox*> stack(1, r.box);
    while (!stack.empty()) {
      const LayoutBox* b = stack.back();
      stack.pop_back();
      if (b != r.box && b->node) m_boxes.erase(b->node);
      for (const auto& c : b->children) stack.push_back(c.get());
    }
    Element* e = r.box->element();
    for (Node* n = e->firstChild(); n; n = n->nextInTree(e))
      if (Element* d = n->asElement()) m_styles.erase(d);
  }
  LayoutBuilder builder(*this);
  for (const Restyle& r : outer) {
    Element* e = r.box->element();
    if (r.self) {
      r.box->style = ComputeBoxStyle(cascade, e, parentStyle(e));
    }
    builder.rebuildChildren(r.box, e);
    layersChange = layersChange || (r.self && isLayer(r.box)) || HoldsLayer(*this, r.box->children);
    if (layersChange) m_layersKnown = false;
    if (ReachesOut(r.box)) return false;
    markDirty(r.box);
  }
  return true;
}

LayoutView::Hold LayoutView::settle() {
  update();
  return Hold(*this);
}

void LayoutView::update() {
  if (m_holds > 0) return;
  // What the layout asks on its way (the layers and hit index it makes, what the scroll
  // listener asks) is answered from the boxes being laid out.
  const Hold held(*this);
  if (m_document->cascade().generationWithoutAnimations() != m_cascadeGeneration) m_treeDirty = true;
  if (!m_treeDirty && !m_splices.empty() && !spliceChanged()) m_treeDirty = true;
  m_splices.clear();
  if (!m_treeDirty && !m_restyle.empty() && !rebuildChanged()) m_treeDirty = true;
  m_restyle.clear();
  if (!m_treeDirty) restyleAnimated();
  if (!m_treeDirty && !m_layoutDirty) return;
  if (m_treeDirty) rebuild();
  ++m_layoutCount;
  ++m_pass;
  if (m_root) {
    LayoutPass layout(*this, m_pass);
    layout.layoutRoot(m_root.get());
  }
  m_layoutDirty = false;
  // The widths kept for the first layout have served.
  if (m_preparing) {
    m_measurer = std::move(m_preparing->plain);
    m_preparing.reset();
  }
  // The document's scroll stays within what it can scroll.
  scrollDocumentTo(m_scrollX, m_scrollY);
  // The pointer is asked about on every move: the index it needs is made here, where only
  // the boxes laid out again have lost theirs.
  prepareHitTesting();
}

void LayoutView::recalc(bool force) {
  if (force) m_treeDirty = true;
  update();
}

const BoxStyle* LayoutView::keptStyle(const Element* element) const {
  if (const LayoutBox* box = m_boxes.find(element)) return box->style.get();
  const auto* style = m_styles.find(element);
  return style ? style->get() : nullptr;
}

LayoutBox* LayoutView::root() {
  update();
  return m_root.get();
}

LayoutBox* LayoutView::boxOf(const Node* node) {
  update();
  return m_boxes.find(node);
}

const BoxStyle* LayoutView::styleOf(Element* element) {
  update();
  return keptStyle(element);
}

void LayoutView::markDirty(LayoutBox* box) {
  // The box may hold other children now: what its flow remembers of them is no more, nor what
  // its lines remember of its text.
  if (box->stateFields) box->stateFields->forgetFlowMemory();
  if (box->extraIfMade()) box->extraIfMade()->lineMemory.reset();
  for (LayoutBox* b = box; b; b = b->parent) {
    if (!b->dirty && b->parent) {
      ++b->parent->state().dirtyChildren;
      if (FlowMemory* flow = b->parent->state().flowMemory()) {
        // A pass over the parent's list of children, not over the boxes themselves.
        const auto& siblings = b->parent->children;
        const auto at = std::find_if(siblings.begin(), siblings.end(), [b](const auto& c) { return c.get() == b; });
        flow->firstDirty = std::min(flow->firstDirty, static_cast<size_t>(at - siblings.begin()));
      }
    }
    b->dirty = true;
    if (b->stateFields) b->stateFields->intrinsicPass = 0;
  }
  m_layoutDirty = true;
}

void LayoutView::nodeInserted(Node* parent, Node* child, size_t) {
  if (HoldsSheets(child) || (parent->asElement() && parent->asElement()->is(u"style"))) m_treeDirty = true;
  noteChanged(parent, true, child, NearSide::At);
}

void LayoutView::nodeWillBeRemoved(Node* parent, Node* child, size_t) {
  if (HoldsSheets(child) || (parent->asElement() && parent->asElement()->is(u"style"))) m_treeDirty = true;
  if (m_treeDirty) return;
  // The boxes stay until the next update; what is kept by the going nodes goes now.
  std::unordered_map<const Node*, bool> going;
  for (Node* n = child; n; n = n->nextInTree(child)) {
    going[n] = true;
    m_boxes.erase(n);
    if (Element* e = n->asElement()) m_styles.erase(e);
  }
  std::erase_if(m_restyle, [&](const Restyle& r) { return going.count(r.box->node) != 0; });
  if (Node* before = child->previousSibling()) noteChanged(parent, true, before, NearSide::After);
  else noteChanged(parent, true, child->nextSibling(), NearSide::Before);
}

void LayoutView::attributeChanged(Element* element, const std::u16string&) {
  if (element->is(u"style") || element->is(u"link")) m_treeDirty = true;
  noteChanged(element, false);
}

void LayoutView::dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) {
  if (m_treeDirty || node->kind() != NodeKind::Text) return;
  LayoutBox* found = m_boxes.find(node);
  if (!found) {
    // Text without a box: hidden, or white space dropped between blocks, which may now show.
    Element* parent = node->parentElement();
    if (parent && m_boxes.contains(parent)) {
      if (!noteSplice(parent, node, NearSide::At)) m_treeDirty = true;
    } else if (parent && parent->is(u"style")) {
      m_treeDirty = true;
    } else if (parent) {
      // Under an element without a box the text shows only to a control that measures what
      // it holds (a SELECT its options' text, a BUTTON its label): the nearest box above is
      // laid out again when it is such a control's. Otherwise an element on the way hides it
      // (display:none, a DATALIST), and nothing shows. Whether the element is empty now is
      // the cascade's to tell (it starts a new generation when a selector asks).
      for (Element* a = parent->parentElement(); a; a = a->parentElement())
        if (LayoutBox* box = m_boxes.find(a)) {
          if (box->kind == BoxKind::Replaced) markDirty(box);
          break;
        }
    }
    return;
  }
  LayoutBox* box = found;
  if (OnlyCollapsibleSpace(box) && box->container() && !box->container()->inlineContent) {
    m_treeDirty = true;
    return;
  }
  markDirty(box);
  // A block of preformatted lines lays out again only the lines the edit reaches.
  if (LayoutBox* block = box->parent; block && block->extraIfMade())
    if (LineMemory* lines = block->extraIfMade()->lineMemory.get()) lines->noteEdit(offset, removed, inserted);
}

std::u16string LayoutView::resolveUrl(const std::u16string& url) const {
  std::u16string u = url;
  if (u.rfind(u"file://", 0) == 0) {
    u = u.substr(7);
    if (u.rfind(u"localhost", 0) == 0) u = u.substr(9);
    return u;
  }
  if (u.find(u"://") != std::u16string::npos || u.rfind(u"data:", 0) == 0) return {};
  if (!u.empty() && u[0] == u'/') return u;
  std::u16string base = m_document->url();
  if (base.rfind(u"file://", 0) == 0) {
    base = base.substr(7);
    if (base.rfind(u"localhost", 0) == 0) base = base.substr(9);
  } else if (!base.empty() && base[0] == u'/') {
    // A page navigated to by its plain path keeps that path as its address. The result is
    // read as a file URL, whose escapes are decoded: a '%' of the folder's own name is kept.
    std::u16string escaped;
    for (char16_t c : base) escaped += c == u'%' ? std::u16string(u"%25") : std::u16string(1, c);
    base = std::move(escaped);
  } else {
    return {};
  }
  size_t slash = base.find_last_of(u"/\\");
  if (slash == std::u16string::npos) return {};
  for (auto& c : u)
    if (c == u'\\') c = u'/';
  return base.substr(0, slash + 1) + u;
}

bool LayoutView::picturesArrived() {
  bool came = false;
  for (auto it = m_picturesWaiting.begin(); it != m_picturesWaiting.end();) {
    if (ReadUrlInBackground(*it, nullptr).state == BackgroundReadState::Pending) {
      ++it;
    } else {
      came = true;
      it = m_picturesWaiting.erase(it);
    }
  }
  // The boxes are made again, and they ask for their pictures again.
  if (came) m_treeDirty = true;
  // Pictures decoded on a worker take their place in the boxes laid out at their size; one
  // that could not be decoded after all shows as a picture that cannot be read.
  for (auto it = m_picturesDecoding.begin(); it != m_picturesDecoding.end();) {
    WicDecodeJob& job = *it->second;
    if (!job.done()) {
      ++it;
      continue;
    }
    came = true;
    auto kept = m_images.find(it->first);
    if (kept != m_images.end() && kept->second) {
      Image& img = *kept->second;
      if (job.decoded && job.naturalWidth == img.width && job.naturalHeight == img.height) {
        img.pixelWidth = job.image.width;
        img.pixelHeight = job.image.height;
        img.pixels = std::move(job.image.pixels);
        img.hasAlpha = job.image.hasAlpha;
        m_imageBytes += img.pixels.size() * sizeof(uint32_t);
      } else {
        kept->second.reset();
        m_treeDirty = true;
      }
    }
    it = m_picturesDecoding.erase(it);
  }
  return came;
}

void LayoutView::waitForPictures(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  auto settled = [this] {
    for (const auto& [url, job] : m_picturesDecoding)
      if (!job->done()) return false;
    for (const auto& url : m_picturesWaiting)
      if (ReadUrlInBackground(url, nullptr).state == BackgroundReadState::Pending) return false;
    return true;
  };
  // The workers say nothing to this thread but through the window's queue, which a print does
  // not read: a short sleep between looks costs nothing beside a decoding.
  while (!settled() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  picturesArrived();
}

const LayoutView::Image* LayoutView::image(const std::u16string& url) {
  if (!imagesShown) return nullptr;
  auto it = m_images.find(url);
  if (it != m_images.end()) return it->second.get();
  std::unique_ptr<Image> img;
  std::u16string path = resolveUrl(url);
  // Percent escapes of file URLs
  std::string p8;
  std::string raw = Utf16ToUtf8(path);
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '%' && i + 2 < raw.size() && isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
        isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
      p8.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      p8.push_back(raw[i]);
    }
  }
  // Pictures are kept reduced to a size a page shows them at; past the byte budget, to a
  // thumbnail, so that a page of many huge pictures stays within bounds.
  constexpr int kMaxImageSide = 1024, kThumbnailSide = 128;
  constexpr size_t kImageBudgetBytes = 128u << 20;
  // A picture of up to this many pixels is decoded at once, in a few milliseconds; a larger
  // one on a worker, the page laid out meanwhile at the size its header gives and painted
  // again when the pixels come (picturesArrived).
  constexpr long long kDecodedAtOncePixels = 512 * 512;
  if (m_images.size() >= 512) return nullptr;
  const int side = m_imageBytes < kImageBudgetBytes ? kMaxImageSide : kThumbnailSide;
  std::shared_ptr<const std::string> bytes;  // of a picture on a web server or in its address
  int width = 0, height = 0;
  bool ownSize = true;
  bool sized;
  if (IsDataUrl(url)) {
    auto carried = std::make_shared<std::string>();
    if (DecodeDataUrl(url, *carried)) bytes = std::move(carried);
    sized = bytes && WicReadMemorySize(bytes->data(), bytes->size(), width, height, &ownSize);
  } else if (IsWebAddress(url)) {
    // A picture on a web server is read in the background; the page is laid out without it
    // until it comes (picturesArrived), and it is not kept before.
    const bool asked = m_picturesWaiting.count(url) != 0;  // the view hears of it already
    const BackgroundRead fetched = ReadUrlInBackground(url, asked ? nullptr : m_document->resourceNotice());
    if (fetched.state == BackgroundReadState::Pending) {
      m_picturesWaiting.insert(url);
      return nullptr;
    }
    bytes = fetched.bytes;
    sized = bytes && WicReadMemorySize(bytes->data(), bytes->size(), width, height, &ownSize);
  } else {
    sized = !p8.empty() && WicReadFileSize(p8, width, height, &ownSize);
  }
  if (sized && static_cast<long long>(width) * height > kDecodedAtOncePixels) {
    img = std::make_unique<Image>();
    img->width = width;
    img->height = height;
    img->ownSize = ownSize;
    m_picturesDecoding[url] = bytes ? WicDecodeMemoryInBackground(bytes, side, m_document->resourceNotice())
                                    : WicDecodeFileInBackground(p8, side, m_document->resourceNotice());
  } else if (sized) {
    WicImage decoded;
    int naturalWidth = 0, naturalHeight = 0;
    const bool read = bytes ? WicDecodeMemoryFitting(bytes->data(), bytes->size(), side, decoded, naturalWidth,
                                                     naturalHeight)
                            : WicDecodeFileFitting(p8, side, decoded, naturalWidth, naturalHeight);
    if (read) {
      img = std::make_unique<Image>();
      img->width = naturalWidth;
      img->height = naturalHeight;
      img->ownSize = ownSize;
      img->pixelWidth = decoded.width;
      img->pixelHeight = decoded.height;
      img->pixels = std::move(decoded.pixels);
      img->hasAlpha = decoded.hasAlpha;
      m_imageBytes += img->pixels.size() * sizeof(uint32_t);
    }
  }
  const Image* raw_ptr = img.get();
  m_images[url] = std::move(img);
  return raw_ptr;
}

LayoutView& LayoutOf(Document* document) { return document->layout(); }

}  // namespace engine
