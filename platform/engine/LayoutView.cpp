/*
 * Turns a document's nodes into a tree of layout boxes and keeps that tree current. LayoutBuilder
 * computes a style for each element it visits, makes boxes for what is shown, then adds the
 * anonymous boxes that blocks and tables need. Document changes are merely noted as dirty flags;
 * the work waits until root(), boxOf() or styleOf() calls update(), which rebuilds if the tree is
 * stale and then runs BlockLayout. m_root owns the boxes and m_boxes holds raw pointers into them,
 * so whoever destroys a box must also drop its entry. Images are loaded from local paths and
 * cached by URL.
 */
#include "platform/engine/LayoutView.h"

#include <algorithm>

#include "platform/base/Utf.h"
#include "platform/engine/Cascade.h"
#include "platform/engine/Document.h"
#include "platform/engine/LayoutBlock.h"
#include "platform/engine/MarkupPointer.h"
#include "platform/engine/TextMeasurer.h"
#include "platform/wic/WicImage.h"

namespace engine {

Element* LayoutBox::element() const { return node && node->isElement() ? static_cast<Element*>(node) : nullptr; }

// The search begins with the box itself, so an element's own box gives that element, while text
// and anonymous boxes climb to the closest ancestor that has one.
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
  // A replaced box counts whatever its display value is; IsBlockLevel below does look at the
  // display of such boxes.
  if (kind == BoxKind::Replaced) return !isFloating() && !isOutOfFlow();
  if (kind != BoxKind::Block && kind != BoxKind::Table) return false;
  return style->isInlineLevel() && !isFloating() && !isOutOfFlow();
}

// Walks with an explicit stack, pushing children in reverse so that they pop in document order.
// Inline boxes are replaced by their own children: [text, inline[img, block A], block B] gives
// img, block A, block B.
std::vector<LayoutBox*> LayoutBox::paintedChildren() const {
  std::vector<LayoutBox*> out;
  std::vector<LayoutBox*> stack;
  for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    LayoutBox* c = stack.back();
    stack.pop_back();
    if (c->kind == BoxKind::Inline) {
      for (auto it = c->children.rbegin(); it != c->children.rend(); ++it) stack.push_back(it->get());
      continue;
    }
    if (c->kind == BoxKind::Text || c->kind == BoxKind::LineBreak) continue;
    out.push_back(c);
  }
  return out;
}

bool LayoutBox::isFormattingRoot() const {
  if (!parent) return true;
  if (isFloating() || isOutOfFlow() || clipsContent()) return true;
  if (kind == BoxKind::Table || kind == BoxKind::Replaced) return true;
  Display d = style->display;
  return d == Display::InlineBlock || d == Display::TableCell || d == Display::TableCaption || d == Display::Flex ||
         d == Display::InlineFlex || d == Display::Grid || d == Display::InlineGrid;
}

namespace {

// addChildren does not descend into these tags, so their child nodes get neither a box nor a
// style. An element with a non-empty scope is not matched, even if its local name is in the list.
bool IsReplacedTag(const Element* e) {
  if (!e->scope().empty()) return false;
  static const char16_t* kTags[] = {u"img", u"input", u"select", u"textarea", u"button", u"iframe",
                                    u"object", u"embed", u"video", u"canvas", u"applet"};
  for (const char16_t* t : kTags)
    if (e->localName() == t) return true;
  return false;
}

// Floats and positioned boxes answer false here, so they do not by themselves force their parent
// into block layout.
bool IsBlockLevel(const LayoutBox* b) {
  if (b->kind == BoxKind::Text || b->kind == BoxKind::Inline || b->kind == BoxKind::LineBreak) return false;
  if (b->isFloating() || b->isOutOfFlow()) return false;
  if (b->kind == BoxKind::Replaced) return b->style->display == Display::Block || b->style->display == Display::ListItem;
  return !b->style->isInlineLevel();
}

bool IsCollapsibleSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Empty text also passes, since the loop finds nothing against it. The answer comes from the
// node's present data, so it can change between two layouts.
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
  explicit LayoutBuilder(LayoutView& view) : m_view(view), m_cascade(view.m_document->cascade()) {}

  std::unique_ptr<LayoutBox> build(Element* root) {
    const BoxStyle* style = styleFor(root, nullptr);
    auto box = std::make_unique<LayoutBox>();
    box->node = root;
    box->style = m_view.m_styles[root];
    // This return comes before the m_boxes entry is made, so boxOf() gives null for a hidden root,
    // while styleOf() still finds its style.
    if (style->display == Display::None) {
      // A hidden root still gives the canvas a box, empty.
      box->style = AnonymousBoxStyle(*style, Display::Block);
      return box;
    }
    box->kind = BoxKind::Block;
    m_view.m_boxes[root] = box.get();
    addChildren(box.get(), root);
    fixUp(box.get());
    return box;
  }

 private:
  // The map takes ownership, and the raw pointer is good for as long as the entry stays. Elements
  // with display none are recorded too, which is why styleOf() can answer for an element that has
  // no box.
  const BoxStyle* styleFor(Element* e, const BoxStyle* parent) {
    auto s = ComputeBoxStyle(m_cascade, e, parent);
    const BoxStyle* raw = s.get();
    m_view.m_styles[e] = std::move(s);
    return raw;
  }

  void addChildren(LayoutBox* box, Node* node) {
    // Text takes the inherited values of its element, none of its box's own.
    std::shared_ptr<const BoxStyle> textStyle;
    for (const auto& c : node->children()) {
      Node* child = c.p;
      if (child->kind() == NodeKind::Text) {
        auto t = std::make_unique<LayoutBox>();
        t->kind = BoxKind::Text;
        t->node = child;
        // Made at the first text child and then shared by all the text children of this element.
        if (!textStyle) textStyle = AnonymousBoxStyle(*box->style, Display::Inline);
        t->style = textStyle;
        t->parent = box;
        m_view.m_boxes[child] = t.get();
        box->children.push_back(std::move(t));
        continue;
      }
      if (child->kind() != NodeKind::Element) continue;
      Element* e = static_cast<Element*>(child);
      const BoxStyle* style = styleFor(e, box->style.get());
      if (style->display == Display::None) continue;
      if (style->display == Display::TableColumn || style->display == Display::TableColumnGroup) continue;
      auto b = std::make_unique<LayoutBox>();
      b->node = e;
      b->style = m_view.m_styles[e];
      b->parent = box;
      m_view.m_boxes[e] = b.get();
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
          // Cells, captions, flex and grid boxes all end up here as blocks; later code tells them
          // apart by style->display.
          default: b->kind = BoxKind::Block; break;
        }
        addChildren(b.get(), e);
      }
      box->children.push_back(std::move(b));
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
    // Children go first, so the tests below see the kinds they ended up with, such as an inline
    // that has become a block. Anonymous boxes made afterwards are missed by this loop and are
    // fixed by the method that makes them.
    for (auto& c : box->children) fixUp(c.get());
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
      case BoxKind::Block: fixBlock(box); return;
      default: return;
    }
  }

  // Leaves the box in one of two states: inlineContent true with its children untouched, or
  // inlineContent false with inline-level runs wrapped in anonymous blocks. For [space, div,
  // "text", div] the space is dropped and the result is [div, anonymous block["text"], div].
  void fixBlock(LayoutBox* box) {
    bool anyBlock = false;
    for (auto& c : box->children) anyBlock = anyBlock || IsBlockLevel(c.get()) || c->kind == BoxKind::Row || c->kind == BoxKind::RowGroup;
    if (!anyBlock) {
      box->inlineContent = true;
      return;
    }
    box->inlineContent = false;
    // Runs of inline-level boxes go into anonymous blocks; runs of nothing but
    // collapsible white space go away. Floats and positioned boxes in such a run
    // stay with it, so that they keep their place in the flow.
    std::vector<std::unique_ptr<LayoutBox>> out;
    std::unique_ptr<LayoutBox> run;
    bool runHasContent = false;
    auto flush = [&] {
      if (run) {
        if (runHasContent) {
          run->inlineContent = true;
          out.push_back(std::move(run));
        } else {
          // A run with no content is dissolved. Its text boxes die with it, so their m_boxes
          // entries must go first or they would dangle; floats and positioned boxes move up to box
          // and need their parent set back.
          for (auto& c : run->children) {
            if (c->kind == BoxKind::Text) {
              m_view.m_boxes.erase(c->node);
              continue;
            }
            c->parent = box;
            out.push_back(std::move(c));
          }
        }
      }
      run.reset();
      runHasContent = false;
    };
    for (auto& c : box->children) {
      bool rowish = c->kind == BoxKind::Row || c->kind == BoxKind::RowGroup;
      if (IsBlockLevel(c.get()) || rowish) {
        // The open run has to be closed before this box is appended, or the inline content would
        // land after it.
        flush();
        if (rowish) {
          // table parts outside a table: each becomes a block
          c->kind = BoxKind::Block;
          // For a row group this call meets its rows in turn and makes them blocks as well.
          fixBlock(c.get());
        }
        out.push_back(std::move(c));
        continue;
      }
      if (!run) run = anonymous(box, BoxKind::Block, Display::Block);
      if (!(OnlyCollapsibleSpace(c.get()) || c->isFloating() || c->isOutOfFlow())) runHasContent = true;
      c->parent = run.get();
      run->children.push_back(std::move(c));
    }
    flush();
    box->children = std::move(out);
  }

  // Gathers each run of children that needsWrap picks into a new anonymous box;
  // collapsible space with no run open is dropped. The new boxes have no node.
  template <class Pred>
  void wrapRunsOf(LayoutBox* box, Pred needsWrap, BoxKind kind, Display display) {
    // In a row group, [space, tr, "x", td, tr] becomes [tr, anonymous row["x", td], tr]: the
    // leading space has no open run and is dropped, "x" opens one, td joins it, and the last tr
    // closes it. Space that follows inside an open run is kept.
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
    // The children that came from the document were fixed before their parent, so this pass picks
    // out the new boxes by their missing node. An anonymous row thus gets its cells wrapped in
    // turn.
    for (auto& c : box->children)
      if (!c->node) fixUp(c.get());
  }

  void wrapCells(LayoutBox* row) {
    // Both tests are needed: an img styled as a table cell has the right display but is a Replaced
    // box, so it still gets a cell around it.
    auto notCell = [](LayoutBox* c) { return !(c->style->display == Display::TableCell && c->kind == BoxKind::Block); };
    wrapRunsOf(row, notCell, BoxKind::Block, Display::TableCell);
    for (auto& c : row->children)
      if (!c->node) fixBlock(c.get());
  }

  // Missing levels are added from the outside in. A td placed directly in a table first gets an
  // anonymous row group, then wrapRuns puts an anonymous row inside that, and wrapCells leaves the
  // td alone because it already is a cell.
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
      // [tbody, tfoot, thead, caption] has ranks 2, 3, 1, 0 and comes out as caption, thead,
      // tbody, tfoot. The sort is stable, so groups of equal rank, anonymous ones among them, stay
      // in document order.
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
};

LayoutView::LayoutView(Document* document) : m_document(document), m_measurer(DefaultTextMeasurer()) {}

LayoutView::~LayoutView() {
  // If m_document is set, it must still be alive at this point.
  if (m_document) m_document->removeObserver(this);
}

// Sizes are held within 0 to 1048576. A new size marks the layout and not the tree, so the
// existing boxes are laid out again.
void LayoutView::setViewportSize(int width, int height) {
  width = std::clamp(width, 0, 1 << 20);
  height = std::clamp(height, 0, 1 << 20);
  if (width == m_viewportWidth && height == m_viewportHeight) return;
  m_viewportWidth = width;
  m_viewportHeight = height;
  m_layoutDirty = true;
}

void LayoutView::setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
  if (!measurer) return;
  m_measurer = std::move(measurer);
  m_treeDirty = true;
}

// Destroys every box, so pointers obtained earlier from root() or boxOf() are invalid afterwards.
// The cascade generation is read after the build, so a change made while styles were being
// computed does not cause another rebuild. Without a document element m_root stays null.
void LayoutView::rebuild() {
  m_boxes.clear();
  m_styles.clear();
  m_positioned.clear();
  m_root.reset();
  if (Element* rootElement = m_document->documentElement()) {
    LayoutBuilder builder(*this);
    m_root = builder.build(rootElement);
  }
  m_cascadeGeneration = m_document->cascade().generation();
  m_treeDirty = false;
  ++m_fullLayoutCount;
}

void LayoutView::update() {
  if (m_document->cascade().generation() != m_cascadeGeneration) m_treeDirty = true;
  // Queries call update() each time, so this early return is what keeps them cheap while nothing
  // has changed.
  if (!m_treeDirty && !m_layoutDirty) return;
  if (m_treeDirty) rebuild();
  ++m_layoutCount;
  ++m_pass;
  if (m_root) {
    BlockLayout layout(*this, m_pass);
    layout.layoutRoot(m_root.get());
  }
  // Cleared before the scroll call, so that an update() reached from there returns at once instead
  // of laying out again.
  m_layoutDirty = false;
  // The document's scroll stays within what it can scroll.
  scrollDocumentTo(m_scrollX, m_scrollY);
}

LayoutBox* LayoutView::root() {
  update();
  return m_root.get();
}

// Null means the node has no box: it is hidden, lies inside a hidden or replaced element, or is
// white space that was dropped between blocks.
LayoutBox* LayoutView::boxOf(const Node* node) {
  update();
  auto it = m_boxes.find(node);
  return it == m_boxes.end() ? nullptr : it->second;
}

const BoxStyle* LayoutView::styleOf(Element* element) {
  update();
  auto it = m_styles.find(element);
  return it == m_styles.end() ? nullptr : it->second.get();
}

// Flags the whole chain up to the root, so that a layout starting there can tell which branches
// hold a change. The tree itself is kept.
void LayoutView::markDirty(LayoutBox* box) {
  for (LayoutBox* b = box; b; b = b->parent) b->dirty = true;
  m_layoutDirty = true;
}

void LayoutView::nodeInserted(Node*, Node*, size_t) { m_treeDirty = true; }
void LayoutView::nodeWillBeRemoved(Node*, Node*, size_t) { m_treeDirty = true; }
void LayoutView::attributeChanged(Element*, const std::u16string&) { m_treeDirty = true; }

void LayoutView::dataReplaced(Node* node, size_t, size_t, size_t) {
  // Once a rebuild is due, m_boxes may describe nodes that have since gone, so it is not
  // consulted, and nothing more needs marking anyway.
  if (m_treeDirty || node->kind() != NodeKind::Text) return;
  auto it = m_boxes.find(node);
  if (it == m_boxes.end()) {
    // Text without a box: hidden, or white space dropped between blocks, which may now show.
    Element* parent = node->parentElement();
    // A parent with a box may now have to show this text. The text of a style element matters even
    // when that element has no box, because it can change the styles of the page.
    if (parent && m_boxes.count(parent)) m_treeDirty = true;
    else if (parent && parent->is(u"style")) m_treeDirty = true;
    return;
  }
  LayoutBox* box = it->second;
  if (OnlyCollapsibleSpace(box) && box->container() && !box->container()->inlineContent) {
    m_treeDirty = true;
    return;
  }
  markDirty(box);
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
  if (base.rfind(u"file://", 0) != 0) return {};
  base = base.substr(7);
  if (base.rfind(u"localhost", 0) == 0) base = base.substr(9);
  size_t slash = base.find_last_of(u"/\\");
  if (slash == std::u16string::npos) return {};
  for (auto& c : u)
    if (c == u'\\') c = u'/';
  return base.substr(0, slash + 1) + u;
}

const LayoutView::Image* LayoutView::image(const std::u16string& url) {
  auto it = m_images.find(url);
  // A failed load is stored as a null entry, so the same URL is not tried again. The key is the
  // URL as written, not the resolved path.
  if (it != m_images.end()) return it->second.get();
  std::unique_ptr<Image> img;
  std::u16string path = resolveUrl(url);
  // Percent escapes of file URLs
  std::string p8;
  std::string raw = Utf16ToUtf8(path);
  for (size_t i = 0; i < raw.size(); ++i) {
    // In a%20b the escape at index 1 yields one byte, 32, and i skips both digits. A % without two
    // hex digits after it is copied as it is. Working on UTF-8 bytes lets several escapes together
    // form one character.
    if (raw[i] == '%' && i + 2 < raw.size() && isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
        isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
      p8.push_back(static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      p8.push_back(raw[i]);
    }
  }
  WicImage decoded;
  if (!p8.empty() && WicDecodeFile(p8, decoded)) {
    img = std::make_unique<Image>();
    img->width = decoded.width;
    img->height = decoded.height;
    img->pixels = std::move(decoded.pixels);
    img->hasAlpha = decoded.hasAlpha;
  }
  const Image* raw_ptr = img.get();
  // With 512 entries stored, a new image is not kept: img frees it on return, so the caller gets
  // null rather than a dangling pointer. Stored images stay where they are when the map grows,
  // since the map holds pointers to them.
  if (m_images.size() < 512) m_images[url] = std::move(img);
  else return nullptr;
  return raw_ptr;
}

LayoutView& LayoutOf(Document* document) { return document->layout(); }

}  // namespace engine
