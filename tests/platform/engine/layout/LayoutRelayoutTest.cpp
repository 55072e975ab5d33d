// Relayout after an edit lays out only what the edit can change: the whole box tree it
// keeps must be the one a fresh view makes of the same document (floats, tables,
// positioned boxes, inline blocks, lists, a scrolled box), with the same answers from each
// box's own lines, and the box found at a point (which skips the children that cannot hold
// it) the one a walk over every box finds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "platform/engine/style/PaintEffects.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

constexpr int kLayoutRelayoutWidth = 640, kLayoutRelayoutHeight = 480;

const char16_t kMixedPage[] =
    u"<!DOCTYPE html><html><head><style>"
    u".side{float:left;width:90px;border:1px solid} .aside{float:right;width:25%}"
    u".chip{display:inline-block;padding:2px;border:1px solid;width:60px}"
    u".frame{position:relative;border:2px solid;padding:4px}"
    u".pin{position:absolute;right:3px;bottom:2px;width:40px}"
    u".fix{position:fixed;left:5px;bottom:5px;width:50px;height:10px}"
    u".scroll{overflow:auto;height:40px;width:200px} td{border:1px solid;padding:1px}"
    u"</style></head><body>"
    u"<h1 id=title>A heading of some words</h1>"
    u"<div class=side id=side>float text that wraps in its narrow column</div>"
    u"<p id=p1>Beside the float, a paragraph of words that flow around it <span class=chip>chip</span> and go on"
    u" <b>bold <i>italic</i></b> to the end.</p>"
    u"<div class=frame id=frame><p id=inner>Text in a positioned frame.</p><div class=pin id=pin>pin</div></div>"
    u"<ul id=list><li>first item</li><li>second <span class=chip>inline block</span></li><li>third</li></ul>"
    u"<table id=table><tr><td id=c1>one</td><td>two words</td></tr><tr><td colspan=2>a wide cell</td></tr></table>"
    u"<div class=aside id=aside>right float</div>"
    u"<div class=scroll id=scroll>line one<br>line two<br>line three<br>line four<br>line five</div>"
    u"<pre id=pre>preformatted\n  text kept\n</pre>"
    u"<div class=fix id=fix>fixed</div>"
    u"<p id=last>The last paragraph, with <a href='#'>a link</a> in it"
    u" <span class=frame id=spanframe>and a frame <i class=pin>pinned</i></span>.</p>"
    u"</body></html>";

// The topmost element at a client point by a walk over every box, as hit testing did before it
// kept an index of where each box's children can be hit. A walk serves one layout that stays as
// it is: it reads what it needs of every box once, into a tree of its own, and walks that tree
// at each point. Each box of that tree also holds the rectangle outside which neither it nor
// anything below it can be hit (its border box, its lines' pieces and its children's such
// rectangles), so that a point passes by the boxes it cannot hit: the same answers, without
// visiting every box of a long page at every point.
class HitWalk {
 public:
  explicit HitWalk(LayoutView& view) : m_view(view) {
    for (const LayoutView::Layer& layer : view.layers()) m_layers.push_back({view.clipFor(layer.box), read(layer.box)});
  }

  Element* elementFromPoint(int x, int y) const {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
      const RECT& clip = it->clip;
      if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
      if (LayoutBox* hit = walk(*it->top, x, y, true)) {
        if (hit->kind == BoxKind::Text) return hit->node->parentElement();
        return hit->nearestElement();
      }
    }
    return m_view.document()->documentElement();
  }

 private:
  // Where a walk may find a box: empty, a rectangle, or anywhere (below a transform, whose
  // inverse can take a point from anywhere into the box).
  struct Reach {
    bool anywhere = false;
    bool empty = true;
    RECT rect{};
    void add(const RECT& r) {
      if (anywhere || r.left >= r.right || r.top >= r.bottom) return;
      if (empty) {
        rect = r, empty = false;
        return;
      }
      rect = {std::min(rect.left, r.left), std::min(rect.top, r.top), std::max(rect.right, r.right),
              std::max(rect.bottom, r.bottom)};
    }
    void add(const Reach& r) {
      if (r.anywhere) anywhere = true;
      else if (!r.empty) add(r.rect);
    }
    bool holds(int x, int y) const {
      return anywhere || (!empty && x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom);
    }
  };
  struct Box {
    LayoutBox* box;
    POINT place;
    bool layer, clips;
    const PaintEffects* transformed;  // its effects when it has a transform
    int scrollX, scrollY;
    std::vector<const Box*> kids;  // painted children, in paint order
    Reach reach;                   // in the coordinates of the point the walk is given
  };
  struct Layer {
    RECT clip;
    const Box* top;
  };

  const Box* read(LayoutBox* b) {
    Box& box = m_boxes.emplace_back();
    const PaintEffects* fx = b->element() ? b->style->effects.get() : nullptr;
    box = {b, m_view.clientPosition(b), m_view.isLayer(b), b->clipsContent(),
           fx && !fx->transform.empty() ? fx : nullptr, 0, 0, {}};
    if (box.clips) box.scrollX = b->scrollX(), box.scrollY = b->scrollY();
    for (LayoutBox* kid : b->paintedChildren()) box.kids.push_back(read(kid));
    box.reach = reachOf(box);
    return &box;
  }

  // What walk() can answer for the box lies in its border box, in a piece of one of its lines,
  // or in what a child that is not a layer of its own can answer; a clipping box answers only
  // inside its border box.
  static Reach reachOf(const Box& s) {
    Reach reach;
    if (s.transformed) {
      reach.anywhere = true;
      return reach;
    }
    const LayoutBox* b = s.box;
    const POINT p = s.place;
    reach.add(RECT{p.x, p.y, p.x + b->width, p.y + b->height});
    if (s.clips) return reach;
    for (const Box* kid : s.kids)
      if (!kid->layer) reach.add(kid->reach);
    for (const LineBox& line : b->lines())
      for (const Fragment& f : line.fragments)
        if (f.kind != Fragment::Kind::Atomic)
          reach.add(RECT{p.x - s.scrollX + f.x, p.y + line.y - s.scrollY, p.x - s.scrollX + f.x + f.width,
                         p.y + line.y - s.scrollY + line.height});
    return reach;
  }

  static LayoutBox* walk(const Box& s, int x, int y, bool top) {
    if (!top && s.layer) return nullptr;
    if (!s.reach.holds(x, y)) return nullptr;
    LayoutBox* b = s.box;
    const POINT p = s.place;
    if (s.transformed) {
      Affine inverse;
      if (!TransformMatrix(*s.transformed, RECT{p.x, p.y, p.x + b->width, p.y + b->height}).invert(inverse)) return nullptr;
      double lx, ly;
      inverse.apply(x + 0.5, y + 0.5, lx, ly);
      x = static_cast<int>(std::floor(lx)), y = static_cast<int>(std::floor(ly));
    }
    bool inBorderBox = x >= p.x && x < p.x + b->width && y >= p.y && y < p.y + b->height;
    if (s.clips) {
      bool inPadding = x >= p.x + b->border().left && x < p.x + b->border().left + b->clientWidth() &&
                       y >= p.y + b->border().top && y < p.y + b->border().top + b->clientHeight();
      if (!inPadding) return inBorderBox ? b : nullptr;
    }
    for (auto it = s.kids.rbegin(); it != s.kids.rend(); ++it)
      if (LayoutBox* hit = walk(**it, x, y, false)) return hit;
    const int sx = s.scrollX, sy = s.scrollY;
    for (auto li = b->lines().rbegin(); li != b->lines().rend(); ++li) {
      int lineTop = p.y + li->y - sy;
      if (y < lineTop || y >= lineTop + li->height) continue;
      for (auto f = li->fragments.rbegin(); f != li->fragments.rend(); ++f)
        if (f->kind != Fragment::Kind::Atomic && x >= p.x - sx + f->x && x < p.x - sx + f->x + f->width) return f->box;
    }
    return inBorderBox ? b : nullptr;
  }

  LayoutView& m_view;
  std::deque<Box> m_boxes;  // a deque: the boxes' children point into it as it grows
  std::vector<Layer> m_layers;
};

// Where the indexed hit test and the walk disagree, over a grid of points of the view.
std::string HitDifferences(LayoutView& view) {
  std::string out;
  // Made after the first indexed hit, which brings the layout up to date.
  std::optional<HitWalk> walk;
  for (int y = 1; y < kLayoutRelayoutHeight; y += 15)
    for (int x = 2; x < kLayoutRelayoutWidth; x += 27) {
      Element* indexed = view.elementFromPoint(x, y);
      if (!walk) walk.emplace(view);
      Element* walked = walk->elementFromPoint(x, y);
      if (indexed != walked)
        out += std::to_string(x) + "," + std::to_string(y) + ": " + (indexed ? Narrow(indexed->localName()) : "-") +
               " instead of " + (walked ? Narrow(walked->localName()) : "-") + "\n";
    }
  return out;
}

// The box tree, the layers in painting order, then the answers that read a box's own lines:
// each element's client rectangles and the place of the start, middle and end of each text.
std::string Dump(LayoutView& view, Document* doc) {
  std::string out = DumpBoxTree(view) + "layers:";
  for (const LayoutView::Layer& layer : view.layers()) {
    const Element* e = layer.box->nearestElement();
    out += " " + (e ? Narrow(e->localName()) : std::string("-")) + " z" + std::to_string(layer.z);
  }
  out += "\n";
  for (Element* e : ElementsUnder(doc->body())) {
    out += Narrow(e->localName());
    for (const RECT& r : view.clientRects(e)) out += " " + RectText(r);
    out += "\n";
  }
  for (Node* t : TextsUnder(doc->body())) {
    const size_t size = t->data().size();
    for (size_t at : {size_t{0}, size / 2, size}) {
      CaretPlace place;
      if (view.placeOf({t, at}, place))
        out += "text " + std::to_string(at) + ": line " + std::to_string(place.line) + " x" + std::to_string(place.x) +
               " y" + std::to_string(place.top) + "\n";
      else
        out += "text " + std::to_string(at) + ": nowhere\n";
    }
  }
  return out;
}

std::string FreshDump(Document* doc) {
  LayoutView fresh(doc);
  fresh.setTextMeasurer(CreateFixedMetricMeasurer());
  fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
  return Dump(fresh, doc);
}

// Brings the view up to date; says whether that made its whole box tree again, as a relayout
// that the tests compare with a fresh layout must not.
bool LaidOutFully(LayoutView& view) {
  const uint64_t full = view.fullLayoutCount();
  view.update();
  return view.fullLayoutCount() != full;
}

class LayoutRelayoutEditor {
 public:
  LayoutRelayoutEditor(Document* doc, unsigned seed) : m_doc(doc), m_random(seed) {}

  // One random edit of text, of the tree or of an inline style; says what it did.
  std::string edit() {
    std::vector<Element*> elements = ElementsUnder(m_doc->body());
    Element* e = elements[below(elements.size())];
    switch (below(8)) {
      case 0:
      case 1:
      case 2: {
        // Typing: most edits are of text, a character or a word at a time.
        std::vector<Node*> texts = TextsUnder(m_doc->body());
        Node* t = texts[below(texts.size())];
        static const char16_t* kTyped[] = {u"x", u"W", u" ", u"\n", u"word ", u"日本語", u"Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"};
        size_t size = t->data().size();
        size_t at = below(size + 1);
        size_t removed = below(3) == 0 ? below(std::min<size_t>(size - at, 6) + 1) : 0;
        std::u16string typed = below(4) == 0 ? u"" : kTyped[below(std::size(kTyped))];
        Document::ReplaceData(t, at, removed, typed);
        return "text under " + Narrow(t->parentElement()->localName()) + " at " + std::to_string(at) + " -" +
               std::to_string(removed) + " +" + Narrow(typed);
      }
      case 3:
      case 4: {
        static const char16_t* kStyles[] = {u"",
                                            u"height:60px",
                                            u"margin-top:25px",
                                            u"padding:6px",
                                            u"display:none",
                                            u"display:inline-block;width:80px",
                                            u"float:left;width:70px",
                                            u"position:absolute;left:30px;top:40px;width:60px",
                                            u"position:relative;top:4px;left:2px",
                                            u"width:150px",
                                            u"font-size:24px",
                                            u"border:3px solid"};
        std::u16string v = kStyles[below(std::size(kStyles))];
        Document::SetAttribute(e, u"style", v);
        return "style of " + Narrow(e->localName()) + " = " + Narrow(v);
      }
      case 5:
      case 6: {
        static const char16_t* kTags[] = {u"div", u"span", u"p", u"li", u"b", u"br", u"td"};
        CComPtr<Node> node;
        if (below(3) == 0) {
          node = static_cast<Node*>(m_doc->createTextNode(u"new words here").p);
        } else {
          CComPtr<Element> made = m_doc->createElement(kTags[below(std::size(kTags))]);
          Document::AppendNew(made, m_doc->createTextNode(u"inserted text"));
          node = static_cast<Node*>(made.p);
        }
        const auto& kids = e->children();
        Node* before = kids.empty() || below(3) == 0 ? nullptr : kids[below(kids.size())].p;
        HRESULT hr = Document::InsertNode(e, node, before);
        return (SUCCEEDED(hr) ? "inserted " : "refused ") + Narrow(node->nodeName()) + " into " + Narrow(e->localName());
      }
      default: {
        if (e == m_doc->body()) return "kept body";
        std::string what = Narrow(e->localName());
        Document::RemoveNode(e);
        return "removed " + what;
      }
    }
  }

 private:
  size_t below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(m_random) : 0; }

  Document* m_doc;
  std::mt19937 m_random;
};

TEST(LayoutRelayout, RandomEditsKeepTheBoxTreeOfAFreshLayoutAndItsHits) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    CComPtr<Document> doc = Load(kMixedPage);
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.update();
    view.setScrollPosition(doc->elementById(u"scroll"), 0, 12, false, true);
    ASSERT_EQ(HitDifferences(view), "");
    LayoutRelayoutEditor editor(doc, seed);
    std::string history;
    for (int step = 0; step < 30; ++step) {
      history += editor.edit() + "\n";
      // Now and then two edits meet in one relayout.
      if (step % 4 == 3) continue;
      ASSERT_EQ(Dump(view, doc), FreshDump(doc)) << "seed " << seed << " after:\n" << history;
      // Some edits make the whole tree again (a text where none showed, a float in a run); the
      // fresh layout beside the view is none of them.
      ASSERT_FALSE(LaidOutFully(view)) << "seed " << seed << " after:\n" << history;
      ASSERT_EQ(HitDifferences(view), "") << "seed " << seed << " after:\n" << history;
      // Scrolled down, the fixed box stays and the rest moves (the page is laid out unscrolled:
      // a fixed box without offsets takes its place from the scroll when laid out).
      if (step % 3 != 0) continue;
      view.scrollDocumentTo(0, 30);
      ASSERT_EQ(HitDifferences(view), "") << "scrolled, seed " << seed << " after:\n" << history;
      view.scrollDocumentTo(0, 0);
    }
  }
}

// A second view of the page (a fresh layout beside it, as for printing) leaves the first one's
// styles alone unless the page measures lengths by the face (ch, ex): a key typed after it lays
// out only what the key changes.
TEST(LayoutRelayout, ASecondViewOfThePageLeavesTheFirstOnesLayoutAlone) {
  struct Case {
    const char* what;
    const char16_t* rules;
    bool laysOutAgain;
  };
  const Case kCases[] = {{"no length by the face", u"", false},
                         {"a width in ch", u"#p1{width:30ch}", true},
                         {"a margin in ex", u"#p1{margin-left:2ex}", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CComPtr<Document> doc = Load(std::u16string(u"<!DOCTYPE html><style>") + c.rules +
                                 u"</style><p id=p1>first words</p><p id=p2>second words</p>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.update();
    for (int twice = 0; twice < 2; ++twice) {
      ASSERT_EQ(Dump(view, doc), FreshDump(doc)) << twice;
      Document::ReplaceData(doc->elementById(u"p2")->firstChild(), 0, 0, u"x");
      EXPECT_EQ(LaidOutFully(view), c.laysOutAgain) << twice;
    }
  }
}

// A change of the children of an element that shows nothing (HEAD, a display:none block and
// what is inside it) lays nothing out, whatever structural selectors read among those children,
// unless a selector outside the element reads the change: one asking whether the element is
// empty, for the element itself or through + and ~ for what follows it, or a style sheet that
// comes or goes. Either way the boxes are those of a fresh layout, and remain so when the
// element is shown afterwards with the children it took while hidden.
TEST(LayoutRelayout, AChangeOfAHiddenElementsChildrenLaysOutOnlyWhatASelectorMakesShow) {
  enum class HiddenEdit { Append, RemoveFirst };
  struct Case {
    const char* what;
    const char16_t* rules;  // added to the page's sheet
    const char16_t* into;   // the element changed: an id, or u"head"
    HiddenEdit edit;
    const char16_t* tag;    // the element appended (with a word in it, but a META or a STYLE)
    bool laysOut;
  };
  const Case kCases[] = {
      {"a META into HEAD", u"", u"head", HiddenEdit::Append, u"meta", false},
      {"a paragraph into a display:none block", u"", u"hid", HiddenEdit::Append, u"p", false},
      {"a paragraph out of it", u"", u"hid", HiddenEdit::RemoveFirst, nullptr, false},
      {"a paragraph into a block inside it", u"", u"inner", HiddenEdit::Append, u"p", false},
      {"positions and siblings read only among the hidden children",
       u"p:first-child{margin-left:9px} p:nth-child(2){padding:3px} p + p{border:1px solid} .gone ~ p{margin-top:5px}",
       u"hid", HiddenEdit::Append, u"p", false},
      {"a paragraph into an empty hidden block, no selector asking whether it is empty", u"", u"shut",
       HiddenEdit::Append, u"p", false},
      {"the block shown once it is not empty", u"#shut:not(:empty){display:block;border:2px solid}", u"shut",
       HiddenEdit::Append, u"p", true},
      {"what follows it moved while it is empty", u"#shut:empty + p{margin-left:30px}", u"shut", HiddenEdit::Append,
       u"p", true},
      {"what follows it moved once it is empty", u"#one:empty ~ p{margin-left:30px}", u"one", HiddenEdit::RemoveFirst,
       nullptr, true},
      {"a style sheet into the hidden block", u"", u"hid", HiddenEdit::Append, u"style", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CComPtr<Document> doc = Load(std::u16string(u"<!DOCTYPE html><html><head><title>t</title><style>.gone{display:none} ") +
                                 c.rules +
                                 u"</style></head><body><p id=before>before the blocks</p>"
                                 u"<div id=hid class=gone><p>hidden words</p><div id=inner></div></div>"
                                 u"<div id=one class=gone><b>only</b></div><div id=shut class=gone></div><p id=after>after the blocks</p></body></html>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    const std::string before = Dump(view, doc);
    const uint64_t layouts = view.layoutCount();
    Element* target = std::u16string(c.into) == u"head" ? doc->head() : doc->elementById(c.into);
    ASSERT_TRUE(target);
    if (c.edit == HiddenEdit::Append) {
      CComPtr<Element> made = doc->createElement(c.tag);
      if (std::u16string(c.tag) == u"meta") Document::SetAttribute(made, u"charset", u"utf-8");
      else if (std::u16string(c.tag) == u"style") Document::AppendNew(made, doc->createTextNode(u"p{margin-left:40px}"));
      else Document::AppendNew(made, doc->createTextNode(u"new words"));
      ASSERT_TRUE(SUCCEEDED(Document::InsertNode(target, made, nullptr)));
    } else {
      ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(target->firstChild())));
    }
    const std::string after = Dump(view, doc);
    EXPECT_EQ(after, FreshDump(doc));
    if (c.laysOut) EXPECT_NE(after, before);  // the page shows the change
    else EXPECT_EQ(view.layoutCount(), layouts);
    // Shown now, with what it took while hidden.
    Element* hidden = target;
    while (hidden != doc->head() && hidden->attribute(u"class") != u"gone") hidden = hidden->parentElement();
    if (view.boxOf(hidden)) continue;
    Document::SetAttribute(hidden, u"style", u"display:block");
    const std::string shown = Dump(view, doc);
    EXPECT_EQ(shown, FreshDump(doc));
    EXPECT_NE(shown, after);
  }
}

// A text edited in place whose element has no box shows only through a control that measures
// what it holds: an option's text widens or narrows its SELECT (the selected option or another,
// one of a group too), a word in a BUTTON's inner element changes the button, each as a fresh
// layout makes them. Under an element that shows nothing (a display:none block, a DATALIST, a
// SELECT that is itself hidden) the edit lays nothing out.
TEST(LayoutRelayout, AnEditOfTextWithoutABoxLaysOutOnlyAControlThatMeasuresIt) {
  struct Case {
    const char* what;
    const char16_t* in;  // the id of the element whose first child, a text, is edited
    size_t at, removed;
    const char16_t* typed;
    bool laysOut;
  };
  const Case kCases[] = {
      {"the selected option lengthened", u"chosen", 1, 0, u" a much longer label for the option", true},
      {"another option lengthened past the widest", u"other", 2, 0, u" and then some more words, more than any", true},
      {"the widest option shortened", u"widest", 3, 20, u"", true},
      {"an option of a group lengthened", u"grouped", 0, 0, u"a label in a group, long ", true},
      {"a word in a button's inner element", u"label", 4, 0, u" with more words", true},
      {"text of a display:none block", u"gone", 2, 3, u"other words", false},
      {"text of a paragraph in a display:none block", u"hidden", 2, 3, u"other words", false},
      {"an option of a datalist", u"listed", 1, 0, u" more", false},
      {"an option of a hidden select", u"unseen", 1, 0, u" more", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CComPtr<Document> doc = Load(
        u"<!DOCTYPE html><html><body><p>Pick <select id=s><option id=other>ab</option>"
        u"<option id=chosen selected>cd</option><option id=widest>the widest option of the list</option>"
        u"<optgroup label=group><option id=grouped>ef</option></optgroup></select> or"
        u" <button id=b>Go <b id=label>there</b></button> now.</p>"
        u"<div id=gone style=display:none>hidden words<p id=hidden>hidden words</p></div>"
        u"<datalist><option id=listed>x</option></datalist>"
        u"<select style=display:none><option id=unseen>y</option></select>"
        u"<p>after</p></body></html>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    const std::string before = Dump(view, doc);
    const uint64_t layouts = view.layoutCount();
    Node* text = doc->elementById(c.in)->firstChild();
    ASSERT_TRUE(text && text->kind() == NodeKind::Text);
    Document::ReplaceData(text, c.at, c.removed, c.typed);
    const std::string after = Dump(view, doc);
    EXPECT_EQ(after, FreshDump(doc));
    if (c.laysOut) EXPECT_NE(after, before);
    else EXPECT_EQ(view.layoutCount(), layouts);
  }
}

// Where what each box's hit index says of its entries differs from the boxes: an entry for a box
// that is not among the box's painted children (a box made again, or gone), a painted child
// without one, or an entry whose place is not where its box stands.
std::string IndexDifferences(LayoutView& view) {
  std::string out;
  std::vector<const LayoutBox*> stack{view.root()};
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    for (const auto& c : b->children) stack.push_back(c.get());
    const HitIndex* index = b->stateOrDefault().hitIndex.get();
    if (!index) continue;
    std::vector<LayoutBox*> painted;
    for (LayoutBox* c : b->paintedChildren())
      if (!view.isLayer(c)) painted.push_back(c);
    const Element* e = b->nearestElement();
    const std::string name = e ? Narrow(e->localName()) : "-";
    if (painted.size() != index->children.size()) {
      out += name + ": " + std::to_string(index->children.size()) + " entries for " + std::to_string(painted.size()) +
             " children\n";
      continue;
    }
    for (size_t i = 0; i < painted.size(); ++i) {
      const HitIndex::Child& entry = index->children[i];
      if (entry.box != painted[i]) out += name + ": entry " + std::to_string(i) + " of another box\n";
      else if (entry.dx != painted[i]->x + painted[i]->relX() || entry.dy != painted[i]->y + painted[i]->relY())
        out += name + ": entry " + std::to_string(i) + " at " + std::to_string(entry.dx) + "," + std::to_string(entry.dy) +
               " for a box at " + std::to_string(painted[i]->x) + "," + std::to_string(painted[i]->y) + "\n";
    }
  }
  return out;
}

// What overflows: the document's extent and each element's scroll size.
std::string Extents(LayoutView& view, Document* doc) {
  const SIZE page = view.documentExtent();
  std::string out = "page " + std::to_string(page.cx) + "x" + std::to_string(page.cy) + "\n";
  for (Element* e : ElementsUnder(doc->body())) {
    const SIZE size = view.scrollSize(e);
    out += Narrow(e->localName()) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + "\n";
  }
  return out;
}

std::string FreshExtents(Document* doc) {
  LayoutView fresh(doc);
  fresh.setTextMeasurer(CreateFixedMetricMeasurer());
  fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
  return Extents(fresh, doc);
}

// A change among a block's children between two of its blocks (a key typed into the white space
// between paragraphs, that white space given as a new text, an inline element or a block put
// in or taken out, a node moved) makes again only the boxes of the run of inline content around
// it: the blocks elsewhere keep their boxes, and the tree is the one a fresh layout makes.
// Floats and positioned boxes in the run make the whole tree again; list items in it, and rules
// that read an element's place among its siblings, the whole block's children; so does a run
// that is all the block holds. The block holds enough rows for its flow to remember where each
// child began and what each reaches, which the run's new boxes and the blocks after it that
// move (a run made taller or shorter, or joined with the next) must find as a fresh layout
// makes them: their places, the extents of what they hold, and the entries of the hit index
// that painting and hit testing read. Each edit is made twice, the second time on the layout
// the first left.
TEST(LayoutRelayout, AChangeBetweenTwoBlocksMakesOnlyTheBoxesOfItsRunAgain) {
  enum class RunEdit { TypeIntoSpace, ReplaceSpace, InsertInline, InsertBlock, RemoveText, RemoveBlock, MoveBlock,
                       InsertFloat, InsertListItem, Empty, LongerRun, ShorterRun, SpaceBack };
  struct Case {
    const char* what;
    const char16_t* rules;  // added to the page's sheet
    const char16_t* in;     // the block whose children change
    RunEdit edit;
    bool farKept;  // the far block keeps its box
  };
  const Case kCases[] = {
      {"a key into the white space between two paragraphs", u"", u"main", RunEdit::TypeIntoSpace, true},
      {"that white space given as a new text with the key", u"", u"main", RunEdit::ReplaceSpace, true},
      {"an inline element into it", u"", u"main", RunEdit::InsertInline, true},
      {"a relatively placed inline element into it", u"#main > span{position:relative;top:3px}", u"main",
       RunEdit::InsertInline, true},
      {"a block into it", u"", u"main", RunEdit::InsertBlock, true},
      {"the text between two paragraphs taken out", u"", u"main", RunEdit::RemoveText, true},
      {"that text taken out with a relatively placed element in it", u"i{position:relative;left:3px}", u"main",
       RunEdit::RemoveText, true},
      {"a paragraph taken out, the runs around it joined", u"", u"main", RunEdit::RemoveBlock, true},
      {"a paragraph moved to the front", u"", u"main", RunEdit::MoveBlock, true},
      {"a float into the run", u"", u"main", RunEdit::InsertFloat, false},
      {"a list item among list items", u"", u"list", RunEdit::InsertListItem, true},
      {"a list item into a run of the block", u"", u"main", RunEdit::InsertListItem, false},
      {"a run's text made to wrap on more lines", u"", u"main", RunEdit::LongerRun, true},
      {"a run's text made to wrap on fewer lines", u"", u"main", RunEdit::ShorterRun, true},
      {"a key typed into the white space, then the white space given back as a new text", u"", u"main",
       RunEdit::SpaceBack, true},
      {"a run made taller before a block that clips", u"#far{overflow:hidden;height:12px}", u"main",
       RunEdit::LongerRun, true},
      {"a key into the white space after a block that reaches past the others", u"#p1{width:700px}", u"main",
       RunEdit::TypeIntoSpace, true},
      {"a run made taller after a block that reaches past the others", u"#p1{width:700px}", u"main",
       RunEdit::LongerRun, true},
      {"a run joined after a block that reaches past the others", u"#p1{width:700px}", u"main", RunEdit::RemoveText,
       true},
      {"a rule reading places among siblings", u"p + p{margin-top:30px}", u"main", RunEdit::InsertBlock, false},
      {"a rule reading emptiness", u"div:empty{height:12px}", u"main", RunEdit::ReplaceSpace, false},
      {"the only run of a block", u"", u"only", RunEdit::Empty, true},
  };
  // Rows of small text between the third paragraph and the heading, within the view.
  std::u16string rows;
  for (int i = 0; i < 18; ++i)
    rows += u"<div class=row>row " + std::u16string(1, static_cast<char16_t>(u'a' + i)) + (i % 3 ? u" <b>bold</b>" : u"") + u"</div>\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CComPtr<Document> doc = Load(std::u16string(u"<!DOCTYPE html><html><head><style>.row{font-size:8px}") + c.rules +
                                 u"</style></head><body><div id=main>\n<p id=p1>first paragraph</p>\n"
                                 u"<p id=p2>second <b>paragraph</b></p>\nloose words <i>here</i>\n<p id=p3>third</p>\n" +
                                 rows + u"<h2 id=far>a heading far below</h2></div>"
                                 u"<ol id=list><li>one</li>\n<li id=li2>two</li></ol><div id=only>alone</div></body></html>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    Element* in = doc->elementById(c.in);
    // Words that wrap on a few lines, as a text of their own.
    auto longText = [&] {
      std::u16string words;
      for (int i = 0; i < 30; ++i) words += u"and more words ";
      return CComPtr<Node>(static_cast<Node*>(doc->createTextNode(words).p));
    };
    if (c.edit == RunEdit::ShorterRun) {
      ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, longText(), doc->elementById(u"p2")->nextSibling())));
      view.update();
    }
    for (int twice = 0; twice < 2; ++twice) {
      const std::string before = Dump(view, doc);
      const LayoutBox* far = view.boxOf(doc->elementById(u"far"));
      Node* space = doc->elementById(u"p1")->nextSibling();  // "\n" between p1 and p2
      auto element = [&](const char16_t* tag, const char16_t* words) {
        CComPtr<Element> made = doc->createElement(tag);
        Document::AppendNew(made, doc->createTextNode(words));
        return made;
      };
      switch (c.edit) {
        case RunEdit::TypeIntoSpace: Document::ReplaceData(space, 0, 0, u"q"); break;
        case RunEdit::ReplaceSpace: {
          CComPtr<Node> typed = static_cast<Node*>(doc->createTextNode(u"w" + space->data()).p);
          ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, typed, space)));
          ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(space)));
          break;
        }
        case RunEdit::InsertInline: ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, element(u"span", u"inline words"), space))); break;
        case RunEdit::InsertBlock: ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, element(u"p", u"a new paragraph"), space))); break;
        case RunEdit::RemoveText: {
          Node* loose = doc->elementById(u"p2")->nextSibling();
          ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(loose->nextSibling())));  // the <i>
          ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(loose)));
          break;
        }
        case RunEdit::RemoveBlock: ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(doc->elementById(u"p3")))); break;
        case RunEdit::MoveBlock: {
          // The last paragraph before the heading to the front.
          CComPtr<Node> moved;
          for (Node* n = doc->elementById(u"far")->previousSibling(); n && !moved; n = n->previousSibling())
            if (n->asElement() && n->asElement()->is(u"p")) moved = n;
          ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(moved)));
          ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, moved, in->firstChild())));
          break;
        }
        case RunEdit::InsertFloat: {
          CComPtr<Element> side = element(u"span", u"aside");
          Document::SetAttribute(side, u"style", u"float:left;width:40px");
          ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, side, space)));
          break;
        }
        case RunEdit::InsertListItem: {
          Node* before = in == doc->elementById(u"list") ? doc->elementById(u"li2") : space;
          ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, element(u"li", u"new"), before)));
          break;
        }
        case RunEdit::Empty: ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(in->firstChild()))); break;
        case RunEdit::LongerRun:
          ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, longText(), doc->elementById(u"p2")->nextSibling())));
          break;
        case RunEdit::SpaceBack: {
          Document::ReplaceData(space, 0, 0, u"q");
          view.update();
          CComPtr<Node> blank = static_cast<Node*>(doc->createTextNode(u"\n").p);
          ASSERT_TRUE(SUCCEEDED(Document::InsertNode(in, blank, space)));
          ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(space)));
          break;
        }
        case RunEdit::ShorterRun:
          // The long text put in first (below) taken out, then the loose words after it.
          ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(doc->elementById(u"p2")->nextSibling())));
          break;
      }
      const bool full = LaidOutFully(view);
      const std::string after = Dump(view, doc);
      EXPECT_EQ(view.boxOf(doc->elementById(u"far")) == far, c.farKept) << "edit " << twice;
      if (c.farKept) EXPECT_FALSE(full) << "edit " << twice;
      // The flow of a block of many children that kept its others took up the run where it
      // stands, walking none of the children before it (a block moved to the front has none).
      if (c.farKept && in == doc->elementById(u"main") && c.edit != RunEdit::MoveBlock) {
        const FlowMemory* flow = view.boxOf(in)->stateOrDefault().flowMemory();
        ASSERT_NE(flow, nullptr) << "edit " << twice;
        EXPECT_GT(flow->startedAt, 0u) << "edit " << twice;
      }
      ASSERT_EQ(HitDifferences(view), "") << "edit " << twice;
      ASSERT_EQ(IndexDifferences(view), "") << "edit " << twice;
      const std::string extents = Extents(view, doc);
      ASSERT_EQ(after, FreshDump(doc)) << "edit " << twice;
      ASSERT_EQ(extents, FreshExtents(doc)) << "edit " << twice;
      // (A key typed and given back leaves the page as it was.)
      if (c.edit != RunEdit::SpaceBack) EXPECT_NE(after, before) << "edit " << twice;
      if (c.edit == RunEdit::RemoveBlock || c.edit == RunEdit::Empty) break;  // nothing left to take out
    }
  }
}

// Text, line breaks and the inline boxes that hold no positioned box are most of a page's
// boxes and are laid out without a layout state of their own; an inline box a positioned box
// is placed in keeps one, and the edits' relayouts keep the boxes of a fresh layout (above).
// Nor does text keep a record of edges, nor a plain table cell one of rarely used fields.
TEST(LayoutRelayout, TextBreaksAndPlainInlineBoxesAreLaidOutWithoutAStateOrEdges) {
  CComPtr<Document> doc = Load(kMixedPage);
  LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
  view.update();
  auto stated = [&](bool afterEdits) {
    std::string found;
    std::vector<const LayoutBox*> stack{view.root()};
    while (!stack.empty()) {
      const LayoutBox* b = stack.back();
      stack.pop_back();
      const bool leaf = b->kind == BoxKind::Text || b->kind == BoxKind::LineBreak;
      const bool plainInline = b->kind == BoxKind::Inline && !b->holdsOutOfFlow;
      // An edit inside an inline box counts its dirty children there: that one may keep a state.
      if (b->stateFields && (leaf || (plainInline && !afterEdits)))
        found += "a state on a box of kind " + std::to_string(static_cast<int>(b->kind)) + "\n";
      if (b->kind == BoxKind::Inline && b->holdsOutOfFlow && !b->stateFields) found += "no state on an inline frame\n";
      if (b->kind == BoxKind::Text && b->sideFields && !b->sideFields->extra) found += "edges on a text box\n";
      // An edit may position a cell, which then keeps where it is moved to among those fields.
      if (b->style->display == Display::TableCell && b->extraIfMade() && !afterEdits) found += "extra fields on a cell\n";
      for (const auto& c : b->children) stack.push_back(c.get());
    }
    return found;
  };
  ASSERT_TRUE(view.boxOf(doc->elementById(u"spanframe"))->holdsOutOfFlow);
  EXPECT_EQ(stated(false), "");
  LayoutRelayoutEditor editor(doc, 7);
  for (int step = 0; step < 12; ++step) {
    const std::string what = editor.edit();
    view.update();
    EXPECT_EQ(stated(true), "") << what;
  }
}

// Every entry of every hit index against what painting reads of the entry's box itself: the
// reach of its own index, none without one. A box may keep no index only where it draws
// nothing past its lines and border box and paints no child in its turn.
std::string ReachDifferences(const LayoutBox* root) {
  std::string out;
  std::vector<const LayoutBox*> stack{root};
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    if (const HitIndex* index = b->stateOrDefault().hitIndex.get())
      for (const HitIndex::Child& c : index->children) {
        const HitIndex* own = c.box->stateOrDefault().hitIndex.get();
        if ((own ? own->paintReach : 0) != c.reach) {
          const Element* e = c.box->nearestElement();
          out += (e ? Narrow(e->localName()) : "-") + " reaches " + std::to_string(c.reach) + "\n";
        }
      }
    for (const auto& c : b->children) stack.push_back(c.get());
  }
  return out;
}

TEST(LayoutRelayout, ABoxKeepsAHitIndexOnlyWhenItPaintsChildrenOrDrawsPastItsLines) {
  CComPtr<Document> doc = Load(
      u"<!DOCTYPE html><html><body>"
      u"<p id=plain>plain words of a paragraph</p>"
      u"<p id=shadow style='box-shadow:3px 3px 6px black'>a paragraph with a shadow</p>"
      u"<p id=glow><span style='text-shadow:2px 2px 3px red'>glowing</span> words</p>"
      u"<div id=holder><p>a paragraph inside</p></div>"
      u"<div id=layered>before <div style='position:relative;left:3px'>moved</div></div>"
      u"<p id=chip>an <span style='display:inline-block;width:30px'>atom</span> on the line</p>"
      u"</body></html>");
  LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
  view.update();
  struct Case {
    const char16_t* id;
    bool indexed;
  };
  const Case kCases[] = {{u"plain", false}, {u"shadow", true}, {u"glow", true},
                         {u"holder", true}, {u"layered", true}, {u"chip", true}};
  for (const Case& c : kCases) {
    const LayoutBox* box = view.boxOf(doc->elementById(c.id));
    ASSERT_NE(box, nullptr) << Narrow(c.id);
    EXPECT_EQ(box->stateOrDefault().hitIndex != nullptr, c.indexed) << Narrow(c.id);
  }
  EXPECT_EQ(HitDifferences(view), "");
  EXPECT_EQ(ReachDifferences(view.root()), "");
  LayoutRelayoutEditor editor(doc, 11);
  for (int step = 0; step < 10; ++step) {
    const std::string what = editor.edit();
    view.update();
    ASSERT_EQ(HitDifferences(view), "") << what;
    ASSERT_EQ(ReachDifferences(view.root()), "") << what;
  }
}

// A page whose body and one of its blocks hold many children, which their flows remember
// so that an edit lays out the children only up to where the flow stands as before: text of
// fractional sizes and margins (the body's own too), margins that collapse through empty
// blocks, a long list, a float kept in a box of its own, a positioned frame, an absolute box
// at its place in the flow, a scrolled box and a table among them;
// doctype: standards mode, else quirks mode.
std::u16string WidePage(bool doctype) {
  std::u16string page = doctype ? u"<!DOCTYPE html>" : u"";
  page +=
      u"<html><head><style>"
      u"body{margin-top:10.4px} p{margin:0.3em 0;font-size:13.5px;line-height:1.37} .gap{margin:7px 0} .own{overflow:hidden}"
      u".side{float:left;width:60px} .frame{position:relative;padding:3px} .pin{position:absolute;right:2px;top:3px}"
      u".scroll{overflow:auto;height:30px} .wide{width:700px}"
      u"</style></head><body>";
  for (int i = 0; i < 12; ++i) page += u"<p id=p" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u">Paragraph of a few words " + std::u16string(i % 4 + 1, u'w') + u"</p>";
  page += u"<div class=gap></div><div class=gap></div><h2>A heading</h2>";
  page += u"<ul id=list>";
  for (int i = 0; i < 20; ++i) page += u"<li>item with words</li>";
  page += u"</ul><div id=many>";
  for (int i = 0; i < 20; ++i) page += i % 5 == 4 ? u"<div class=gap></div>" : u"<p>inner paragraph of words</p>";
  page +=
      u"</div><div class=own><div class=side>float</div>beside the float, words that wrap</div>"
      u"<div class=frame>framed <div class=pin>pin</div></div>"
      u"<div class=scroll>one<br>two<br>three<br>four</div>"
      u"<table><tr><td>cell</td><td>another cell</td></tr></table>"
      u"<p class=wide>A paragraph wider than the page</p>";
  for (int i = 0; i < 10; ++i)
    page += i == 5   ? u"<div>held <span style='position:absolute'>where it would stand</span></div>"
            : i == 7 ? u"<p id=after>closing paragraph</p>"
                     : u"<p>closing paragraph</p>";
  page += u"</body></html>";
  return page;
}

TEST(LayoutRelayout, AWideFlowStopsWhereItStandsAsBeforeAndKeepsAFreshLayout) {
  for (bool doctype : {true, false}) {
    SCOPED_TRACE(doctype ? "standards mode" : "quirks mode");
    CComPtr<Document> doc = Load(WidePage(doctype));
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.update();
    // A character typed in a paragraph: the body's flow stops at the next one (an absolute box
    // placed from the flow stands before it: the flow goes through what holds one).
    Element* typed = doc->elementById(u"after");
    Document::ReplaceData(typed->firstChild(), 0, 0, u"x");
    EXPECT_FALSE(LaidOutFully(view));
    LayoutBox* body = view.boxOf(doc->body());
    ASSERT_TRUE(body->state().flowMemory());
    size_t index = 0;
    while (index < body->children.size() && body->children[index].get() != view.boxOf(typed)) ++index;
    EXPECT_EQ(body->state().flowMemory()->stoppedAt, index + 1);
    EXPECT_TRUE(body->state().flowMemory()->tailKept);
    EXPECT_EQ(Dump(view, doc), FreshDump(doc));
    EXPECT_EQ(Extents(view, doc), FreshExtents(doc));
    EXPECT_EQ(HitDifferences(view), "");
    // Then random edits, of text, styles and the tree, anywhere.
    for (unsigned seed = 1; seed <= 3; ++seed) {
      LayoutRelayoutEditor editor(doc, seed);
      std::string history;
      for (int step = 0; step < 25; ++step) {
        history += editor.edit() + "\n";
        if (step % 4 == 3) continue;
        ASSERT_EQ(Dump(view, doc), FreshDump(doc)) << "seed " << seed << " after:\n" << history;
        ASSERT_EQ(Extents(view, doc), FreshExtents(doc)) << "seed " << seed << " after:\n" << history;
        ASSERT_FALSE(LaidOutFully(view)) << "seed " << seed << " after:\n" << history;
        ASSERT_EQ(HitDifferences(view), "") << "seed " << seed << " after:\n" << history;
      }
    }
  }
}

// What hit testing keeps of a box: its bounds, its entries, each with the element of its
// box (boxes of two layouts differ) and the least top and greatest bottom around it, and what
// each group of entries comes to.
std::string HitEntries(const LayoutBox* b) {
  if (!b || !b->stateOrDefault().hitIndex) return "none";
  const HitIndex& index = *b->stateOrDefault().hitIndex;
  std::string out = std::to_string(index.bounded) + " " + std::to_string(index.left) + "," + std::to_string(index.top) +
                    "," + std::to_string(index.right) + "," + std::to_string(index.bottom) + " reach " +
                    std::to_string(index.paintReach) + "\n";
  for (const HitIndex::Child& c : index.children) {
    const Element* e = c.box->nearestElement();
    out += (e ? Narrow(e->localName()) : "-") + " " + std::to_string(c.dx) + "," + std::to_string(c.dy) + " " +
           std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) + "," +
           std::to_string(c.bottom) + " " + std::to_string(c.suffixMinTop) + " " + std::to_string(c.prefixMaxBottom) +
           " " + std::to_string(c.placedElsewhere) + " " + std::to_string(c.reach) + "\n";
  }
  for (const HitIndex::Group& g : index.groups())
    out += "group " + std::to_string(g.left) + "," + std::to_string(g.top) + "," + std::to_string(g.right) + "," +
           std::to_string(g.bottom) + " reach " + std::to_string(g.reach) + " " + std::to_string(g.unbounded) + "\n";
  return out;
}

// After edits near the top of a wide flow, which leave the rest of it as it stood or move
// it, the body's hit entries (the kept ones reused from before the edit) are a fresh layout's.
TEST(LayoutRelayout, TheHitEntriesOfAFlowAfterAnEditAreThoseOfAFreshLayout) {
  static const char16_t kLines[] = u"many words that make the paragraph run over several lines of the page ";
  const size_t linesSize = std::char_traits<char16_t>::length(kLines);
  // Enough lines in a narrow box to run down past the end of the page.
  std::u16string tall;
  for (int i = 0; i < 30; ++i) tall += kLines;
  struct Edit {
    const char* what;
    const char16_t* id;
    size_t removed;         // from the start of the element's first text
    const char16_t* typed;  // then put there
  };
  const Edit kEdits[] = {
      {"a character on the first paragraph's line", u"pa", 0, u"x"},
      {"lines more in the first paragraph", u"pa", 0, kLines},
      {"the lines taken out again", u"pa", linesSize, u""},
      {"a character in the third paragraph", u"pc", 0, u"y"},
      {"a letter of the last paragraph taken out", u"after", 1, u""},
      // Its height stays: what follows stands as it stood, and its text runs down over all of it.
      {"lines in a box of a fixed height at the top", u"fixed", 0, tall.c_str()},
      {"those lines taken out again", u"fixed", tall.size(), u""},
  };
  for (bool doctype : {true, false}) {
    SCOPED_TRACE(doctype ? "standards mode" : "quirks mode");
    CComPtr<Document> doc = Load(WidePage(doctype));
    CComPtr<Element> fixed = doc->createElement(u"div");
    Document::SetAttribute(fixed, u"id", u"fixed");
    Document::SetAttribute(fixed, u"style", u"height:8px;width:120px");
    Document::AppendNew(fixed, doc->createTextNode(u"short"));
    ASSERT_TRUE(SUCCEEDED(Document::InsertNode(doc->body(), fixed, doc->body()->firstChild())));
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.update();
    for (const Edit& edit : kEdits) {
      Document::ReplaceData(doc->elementById(edit.id)->firstChild(), 0, edit.removed, edit.typed);
      view.update();
      LayoutView fresh(doc);
      fresh.setTextMeasurer(CreateFixedMetricMeasurer());
      fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
      fresh.update();
      EXPECT_EQ(HitEntries(view.boxOf(doc->body())), HitEntries(fresh.boxOf(doc->body()))) << edit.what;
      EXPECT_EQ(HitDifferences(view), "") << edit.what;
    }
  }
}

struct Places {
  RECT edited, next, pin;
};

Places PlacesOf(LayoutView& view, Document* doc) {
  return {view.offsetRect(doc->elementById(u"inner")), view.offsetRect(doc->elementById(u"list")),
          view.offsetRect(doc->elementById(u"pin"))};
}

// The cases the relayout takes a short way for: a block whose height changes moves what
// follows it (and an absolutely positioned box at the bottom of a growing containing block),
// one whose height stays moves nothing.
TEST(LayoutRelayout, AnEditMovesWhatFollowsOnlyWhenItsBlockChangesHeight) {
  struct Case {
    const char* name;
    std::u16string typed;  // put at the end of the frame's paragraph
    bool grows;
  };
  const Case cases[] = {
      {"a character on the same line", u"x", false},
      {"a word too long for the line", u" " + std::u16string(90, u'w'), true},
      {"lines of Japanese text", std::u16string(120, u'\u3042'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = Load(kMixedPage);
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    Places before = PlacesOf(view, doc);
    Node* text = doc->elementById(u"inner")->firstChild();
    Document::ReplaceData(text, text->data().size(), 0, c.typed);
    Places after = PlacesOf(view, doc);
    const int grown = (after.edited.bottom - after.edited.top) - (before.edited.bottom - before.edited.top);
    EXPECT_EQ(grown > 0, c.grows) << grown;
    EXPECT_EQ(after.next.top, before.next.top + grown);
    EXPECT_EQ(after.pin.top, before.pin.top + grown);  // 2px above the bottom of the frame, which grew
    EXPECT_EQ(after.pin.left, before.pin.left);
    EXPECT_EQ(Dump(view, doc), FreshDump(doc));
    EXPECT_EQ(HitDifferences(view), "");
  }
}

// Every box's place, fraction and overflow, depth first, so that two layouts of one document
// compare box by box.
std::string Geometry(LayoutView& view) {
  std::string out;
  std::vector<std::pair<const LayoutBox*, int>> stack;
  if (view.root()) stack.push_back({view.root(), 0});
  while (!stack.empty()) {
    const auto [b, depth] = stack.back();
    stack.pop_back();
    const Element* e = b->nearestElement();
    const BoxState& state = b->stateOrDefault();
    // Appended piece by piece: the dumps of two layouts after every edit of a long page are
    // much of the suite's time, and each joined temporary would be one more copy of the line.
    const auto field = [&out](const char* separator, long long value) {
      out += separator;
      out += std::to_string(value);
    };
    out.append(static_cast<size_t>(depth), ' ');
    out += e ? Narrow(e->localName()) : "-";
    field(" ", b->x);
    field(",", b->y);
    field(" ", b->width);
    field("x", b->height);
    out += " f";
    out += std::to_string(b->yFraction);
    field(" o", state.overflowRight);
    field(",", state.overflowBottom);
    field(" m", state.marginTopCollapsed);
    field(",", state.marginBottomCollapsed);
    field(" lines ", static_cast<long long>(b->lines().size()));
    out += '\n';
    for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) stack.push_back({it->get(), depth + 1});
  }
  return out;
}

// What hit testing keeps of every box, depth first.
std::string AllHitEntries(LayoutView& view) {
  std::string out;
  std::vector<const LayoutBox*> stack;
  if (view.root()) stack.push_back(view.root());
  while (!stack.empty()) {
    const LayoutBox* b = stack.back();
    stack.pop_back();
    out += HitEntries(b) + "--\n";
    for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

// The view's places, answers, extents and hit entries are those of a fresh layout of the page.
void ExpectAFreshLayout(LayoutView& view, Document* doc, const std::string& where) {
  LayoutView fresh(doc);
  fresh.setTextMeasurer(CreateFixedMetricMeasurer());
  fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
  fresh.update();
  ASSERT_EQ(Geometry(view), Geometry(fresh)) << where;
  ASSERT_EQ(Dump(view, doc), Dump(fresh, doc)) << where;
  ASSERT_EQ(Extents(view, doc), Extents(fresh, doc)) << where;
  ASSERT_EQ(AllHitEntries(view), AllHitEntries(fresh)) << where;
  ASSERT_EQ(HitDifferences(view), "") << where;
  ASSERT_FALSE(LaidOutFully(view)) << where;
}

// Pages whose flows hold many children, each child of the remembered flow named e0, e1, ...:
// the flow laid out again after an edit must give what a fresh layout gives wherever the
// edit is, whether the child grows (what follows moves) or not, and whatever stands before it.
struct FlowPage {
  const char* name;
  std::u16string html;
  int count;
  // The first child that is not a plain block in flow: an edit after it lays the flow out from
  // its start.
  int plainUntil;
};

std::u16string Ids(int i) { return u"e" + Utf8ToUtf16(std::to_string(i)); }

std::vector<FlowPage> FlowPages() {
  const std::u16string head =
      u"<html><head><style>p{margin:0.4em 0;font-size:13.5px;line-height:1.37} h2{margin:1.1em 0 0.6em}"
      u" .gap{margin:9px 0} .neg{margin-top:-4.5px} .side{float:left;width:80px;height:200px}"
      u" .pin{position:absolute;left:20px;top:30px;width:50px}</style></head><body>";
  std::vector<FlowPage> pages;
  {
    std::u16string h = head;
    for (int i = 0; i < 40; ++i) h += u"<p id=" + Ids(i) + u">Paragraph of a few words " + std::u16string(i % 5 + 1, u'w') + u"</p>";
    pages.push_back({"sibling paragraphs", h + u"</body></html>", 40, 40});
  }
  {
    std::u16string h = head + u"<h1>Title</h1><p>before the list</p><ul id=flow>";
    for (int i = 0; i < 30; ++i) h += u"<li id=" + Ids(i) + u">item " + std::u16string(i % 3 + 1, u'i') + u" of the list</li>";
    pages.push_back({"a list", h + u"</ul><p>after the list</p></body></html>", 30, 30});
  }
  {
    std::u16string h = head;
    for (int i = 0; i < 24; ++i)
      h += u"<div id=" + Ids(i) + u"><div style='padding-top:" + Utf8ToUtf16(std::to_string(i % 3)) +
           u".5px'><p>nested words " + Utf8ToUtf16(std::to_string(i)) + u"</p></div><div><p>below</p></div></div>";
    pages.push_back({"nested divs", h + u"</body></html>", 24, 24});
  }
  {
    std::u16string h = head;
    for (int i = 0; i < 36; ++i) {
      const std::u16string id = Ids(i);
      h += i % 4 == 0   ? u"<h2 id=" + id + u">Heading " + id + u"</h2>"
           : i % 4 == 1 ? u"<div class=gap id=" + id + u"></div>"
           : i % 4 == 2 ? u"<p class=neg id=" + id + u">pulled up " + id + u"</p>"
                        : u"<div id=" + id + u"><p>inside a div whose margins collapse with its own " + id + u"</p></div>";
    }
    pages.push_back({"headings and margins that collapse", h + u"</body></html>", 36, 36});
  }
  {
    std::u16string h = head + u"<div class=side id=e0>a float early in the page</div>";
    for (int i = 1; i < 30; ++i) h += u"<p id=" + Ids(i) + u">beside and below the float " + Ids(i) + u"</p>";
    pages.push_back({"a float early", h + u"</body></html>", 30, 0});
  }
  {
    // Children that may be hit anywhere, draw past their boxes or run past the flow's width,
    // kept on either side of an edit or widened by it: the flow's bounds and reach must
    // still take them in.
    std::u16string h = head;
    for (int i = 0; i < 32; ++i) {
      const std::u16string id = Ids(i);
      h += i % 8 == 0   ? u"<p id=" + id + u" style='white-space:nowrap'>on one line however long " + id + u"</p>"
           : i % 8 == 3 ? u"<p id=" + id + u" style='transform:translate(3px,2px)'>drawn moved " + id + u"</p>"
           : i % 8 == 5 ? u"<p id=" + id + u" style='box-shadow:4px 4px 9px #888'>with a shadow " + id + u"</p>"
           : i % 8 == 6 ? u"<p id=" + id + u" style='outline:3px solid red;outline-offset:2px'>outlined " + id + u"</p>"
                        : u"<p id=" + id + u">plain words " + id + u"</p>";
    }
    pages.push_back({"transforms, shadows and outlines", h + u"</body></html>", 32, 32});
  }
  {
    // The same few far apart in a long flow, where an edit leaves most of its children's
    // entries as they stood: the flow's bounds and reach must still take in those far from it.
    std::u16string h = head;
    for (int i = 0; i < 140; ++i) {
      const std::u16string id = Ids(i);
      h += i == 100  ? u"<p id=" + id + u" style='white-space:nowrap'>on one line however long " + id + u"</p>"
           : i == 10 ? u"<p id=" + id + u" style='transform:translate(3px,2px)'>drawn moved " + id + u"</p>"
           : i == 90 ? u"<p id=" + id + u" style='box-shadow:4px 4px 9px #888'>with a shadow " + id + u"</p>"
           : i == 120 ? u"<p id=" + id + u" style='outline:3px solid red;outline-offset:2px'>outlined " + id + u"</p>"
                      : u"<p id=" + id + u">plain words " + id + u"</p>";
    }
    pages.push_back({"transforms, shadows and outlines far apart", h + u"</body></html>", 140, 140});
  }
  {
    std::u16string h = head + u"<p id=e0>first</p><div id=e1>held <span class=pin>placed from the flow</span></div>"
                              u"<div class=pin id=e2>absolute</div>";
    for (int i = 3; i < 30; ++i) h += u"<p id=" + Ids(i) + u">after the absolute boxes " + Ids(i) + u"</p>";
    pages.push_back({"absolute boxes early", h + u"</body></html>", 30, 1});
  }
  return pages;
}

TEST(LayoutRelayout, AnEditAnywhereInAWideFlowKeepsTheBoxesAndHitsOfAFreshLayout) {
  static const char16_t kLong[] = u" and enough words more to run the paragraph over several lines of the page, and on,"
                                  u" and on, until it wraps a few times over the width of the view";
  const size_t longSize = std::char_traits<char16_t>::length(kLong);
  struct Edit {
    const char* what;
    size_t removed;         // from the end of the child's first text
    const char16_t* typed;  // then put there
  };
  const Edit kEdits[] = {{"a character, the height kept", 0, u"x"},
                         {"lines more, later children move", 0, kLong},
                         {"those lines taken out", longSize, u""},
                         {"the character taken out", 1, u""}};
  for (bool doctype : {true, false}) {
    for (const FlowPage& page : FlowPages()) {
      SCOPED_TRACE(std::string(page.name) + (doctype ? ", standards mode" : ", quirks mode"));
      CComPtr<Document> doc = Load((doctype ? u"<!DOCTYPE html>" : u"") + page.html);
      LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
      view.update();
      const int n = page.count;
      for (int at : {0, 1, n / 2, n - 2, n - 1}) {
        Element* child = doc->elementById(Ids(at));
        ASSERT_TRUE(child) << at;
        for (const Edit& edit : kEdits) {
          std::vector<Node*> texts = TextsUnder(child);
          const bool inserted = texts.empty();  // the flow's boxes are made again
          if (inserted) {
            Document::AppendNew(child, doc->createTextNode(u""));
            texts = TextsUnder(child);
          }
          Node* text = texts.front();
          const size_t size = text->data().size();
          Document::ReplaceData(text, size - std::min(size, edit.removed), std::min(size, edit.removed), edit.typed);
          // Now and then a second edit further down meets the first in one relayout.
          if (at == 1 && edit.typed == kLong) Document::ReplaceData(TextsUnder(doc->elementById(Ids(n - 1))).front(), 0, 0, u"y");
          const bool full = LaidOutFully(view);
          const std::string where = "e" + std::to_string(at) + ": " + edit.what;
          if (!inserted) EXPECT_FALSE(full) << where;
          // The flow started at the edited child, or at the first that is not plain before it.
          const LayoutBox* flow = view.boxOf(child)->parent;
          ASSERT_TRUE(flow->stateOrDefault().flowMemory()) << where;
          if (!inserted)
            EXPECT_EQ(flow->stateOrDefault().flowMemory()->startedAt, static_cast<size_t>(std::min(at, page.plainUntil)))
                << where;
          ASSERT_NO_FATAL_FAILURE(ExpectAFreshLayout(view, doc, where));
        }
      }
      // Then random edits, of text, styles and the tree, anywhere.
      LayoutRelayoutEditor editor(doc, static_cast<unsigned>(page.count) + doctype);
      std::string history;
      for (int step = 0; step < 16; ++step) {
        history += editor.edit() + "\n";
        if (step % 4 == 3) continue;
        view.update();
        LayoutView fresh(doc);
        fresh.setTextMeasurer(CreateFixedMetricMeasurer());
        fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
        fresh.update();
        ASSERT_EQ(Geometry(view), Geometry(fresh)) << "after:\n" << history;
        ASSERT_EQ(Dump(view, doc), Dump(fresh, doc)) << "after:\n" << history;
        ASSERT_EQ(AllHitEntries(view), AllHitEntries(fresh)) << "after:\n" << history;
        ASSERT_FALSE(LaidOutFully(view)) << "after:\n" << history;
        ASSERT_EQ(HitDifferences(view), "") << "after:\n" << history;
      }
    }
  }
}


// A child edited and another put in or taken out further down meet in one relayout: the flow
// goes on past the edited child, which it reaches as before, to the place the children
// changed, so that those after it move as they do in a fresh layout.
TEST(LayoutRelayout, AnEditAndAChangeOfChildrenFurtherDownMeetInOneRelayout) {
  enum class Change { RemoveLater, InsertLater, RemoveEarlier, RemoveEdited };
  struct Case {
    const char* what;
    Change change;
  };
  const Case kCases[] = {{"a paragraph further down taken out", Change::RemoveLater},
                         {"a paragraph put in further down", Change::InsertLater},
                         {"a paragraph above the edited one taken out", Change::RemoveEarlier},
                         {"the edited paragraph taken out", Change::RemoveEdited}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::u16string page = u"<!DOCTYPE html><style>p{margin:0.4em 0;font-size:13.5px;line-height:1.37}</style>";
    for (int i = 0; i < 40; ++i) page += u"<p id=" + Ids(i) + u">Paragraph of a few words</p>";
    CComPtr<Document> doc = Load(page);
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.update();
    Element* edited = doc->elementById(Ids(10));
    Document::ReplaceData(edited->firstChild(), 3, 2, u"word ");
    switch (c.change) {
      case Change::RemoveLater: ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(doc->elementById(Ids(20))))); break;
      case Change::InsertLater: {
        CComPtr<Element> made = doc->createElement(u"p");
        Document::AppendNew(made, doc->createTextNode(u"a new paragraph"));
        ASSERT_TRUE(SUCCEEDED(Document::InsertNode(doc->body(), made, doc->elementById(Ids(20)))));
        break;
      }
      case Change::RemoveEarlier: ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(doc->elementById(Ids(5))))); break;
      case Change::RemoveEdited: ASSERT_TRUE(SUCCEEDED(Document::RemoveNode(edited))); break;
    }
    EXPECT_FALSE(LaidOutFully(view));
    EXPECT_EQ(Dump(view, doc), FreshDump(doc));
  }
}

// A block's lines as the layout keeps them: where each stands with its fraction, and each piece
// with the source units it shows and where the text shown otherwise comes from; then the place
// of every tenth unit of its text and of each line's start.
std::string LinesOf(LayoutView& view, Element* block) {
  view.update();
  LayoutBox* box = view.boxOf(block);
  std::string out;
  for (const LineBox& line : box->lines()) {
    out += "line y" + std::to_string(line.y) + "+" + std::to_string(line.yFraction) + " h" +
           std::to_string(line.height) + " b" + std::to_string(line.baseline) + ":";
    for (const Fragment& f : line.fragments) {
      out += " [" + std::to_string(static_cast<int>(f.kind)) + " " + std::to_string(f.start()) + "-" +
             std::to_string(f.end()) + " x" + std::to_string(f.x) + " w" + std::to_string(f.width) + " '" +
             Narrow(std::u16string(f.text())) + "'";
      if (f.shown())
        for (const ShownText::Jump& j : f.shown()->jumps()) out += " " + std::to_string(j.shown) + ">" + std::to_string(j.source);
      out += "]";
    }
    out += "\n";
  }
  Node* text = block->firstChild();
  const size_t size = text->data().size();
  for (size_t at = 0; at <= size; ++at) {
    if (at % 10 != 0 && at != size && (at == 0 || text->data()[at - 1] != u'\n')) continue;
    CaretPlace place;
    out += "at " + std::to_string(at) + ": ";
    out += view.placeOf({text, at}, place) ? "line " + std::to_string(place.line) + " x" + std::to_string(place.x) +
                                                 " y" + std::to_string(place.top)
                                           : std::string("nowhere");
    out += "\n";
  }
  return out;
}

// The places of the page nearest a grid of points over the view.
std::string PlacesAtPoints(LayoutView& view) {
  std::string out;
  for (int y = 1; y < kLayoutRelayoutHeight; y += 7)
    for (int x = 3; x < kLayoutRelayoutWidth; x += 41) {
      Boundary b;
      if (view.positionFromPoint(x, y, b)) out += std::to_string(b.offset) + " ";
    }
  return out;
}

// Advances of a fraction of a pixel (the fixed metrics and a third of a pixel more for each
// unit), which a line adds up before it rounds each piece's width.
class FractionalMeasurer final : public TextMeasurer {
 public:
  FontMetrics metrics(const FontSpec& font) override { return m_fixed->metrics(font); }
  int width(const FontSpec& font, std::u16string_view text) override {
    return static_cast<int>(std::lround(exactWidth(font, text)));
  }
  double exactWidth(const FontSpec& font, std::u16string_view text) override {
    return m_fixed->width(font, text) + static_cast<double>(text.size()) / 3;
  }

 private:
  std::shared_ptr<TextMeasurer> m_fixed = CreateFixedMetricMeasurer();
};

// Edits typed into a long preformatted block, each laid out again on the layout the one before
// left: its lines, the places in its text and what stands below it are a fresh layout's, and no
// edit makes the whole tree again. A wrapping block (pre-wrap) rewraps the lines after an edit.
// The lines keep what the edit leaves from the line it falls in on, down to the first line that
// starts as before: edits in the first and last lines, edits that join, take out or add lines,
// spanning several, in two places before one layout, a tab and a surrogate pair each try that.
// With advances of fractions, the lines kept below an edit show their pieces as wide as a fresh
// layout rounds them.
TEST(LayoutRelayout, KeysInALongPreformattedBlockKeepAFreshLayout) {
  // Where an edit falls: at a share of the text's length, or in the line holding that place.
  enum class At { Share, LineStart, LineEnd, BeforeLastNewline };
  // What it takes out: the units given, the newline ending the line, or the whole line.
  enum class Takes { Units, Newline, Line };
  struct Edit {
    double share;
    At at;
    size_t skip;  // from the line's start
    Takes takes;
    size_t removed;
    const char16_t* typed;
  };
  struct Key {
    const char* what;
    Edit edit;
    std::optional<Edit> second;  // a second edit before the layout
    int times = 1;               // typed again and again, each laid out
  };
  const Key kKeys[] = {
      {"a key at the start", {0, At::Share, 0, Takes::Units, 0, u"q"}},
      {"a key halfway", {0.5, At::Share, 0, Takes::Units, 0, u"q"}},
      {"a key at the end", {1, At::Share, 0, Takes::Units, 0, u"q"}},
      {"a key in the last line", {1, At::BeforeLastNewline, 0, Takes::Units, 0, u"q"}},
      {"a line break halfway", {0.5, At::Share, 0, Takes::Units, 0, u"\n"}},
      {"that line break taken out", {0.5, At::Share, 0, Takes::Units, 1, u""}},
      {"a tab halfway", {0.5, At::Share, 0, Takes::Units, 0, u"\t"}},
      {"a tab near a line's start", {0.4, At::LineStart, 1, Takes::Units, 0, u"\t"}},
      {"a line's newline taken out, joining it to the next", {0.3, At::LineStart, 0, Takes::Newline, 0, u""}},
      {"a whole line taken out", {0.6, At::LineStart, 0, Takes::Line, 0, u""}},
      {"words that make a line wrap", {0.25, At::Share, 0, Takes::Units, 0, u" and a good many words more to make it wrap"}},
      {"those words taken out", {0.25, At::Share, 0, Takes::Units, 43, u""}},
      {"keys at a line's end until it wraps", {0.7, At::LineEnd, 0, Takes::Units, 0, u"w"}, {}, 12},
      {"lines replaced by others, across several", {0.45, At::LineStart, 5, Takes::Units, 130, u"one\ntwo\n\nthree"}},
      {"a surrogate pair", {0.55, At::LineStart, 3, Takes::Units, 0, u"\U0001F600"}},
      {"two keys in lines far apart", {0.2, At::LineStart, 2, Takes::Units, 0, u"q"},
       Edit{0.8, At::LineStart, 2, Takes::Units, 0, u"\n"}},
      {"a key in the first line and a line taken out near the end", {0, At::LineStart, 4, Takes::Units, 1, u""},
       Edit{0.9, At::LineStart, 0, Takes::Line, 0, u""}},
  };
  struct Block {
    const char16_t* space;
    bool fractions;
  };
  for (const Block block : {Block{u"pre", false}, Block{u"pre-wrap", false}, Block{u"pre", true}}) {
    const char16_t* space = block.space;
    SCOPED_TRACE(Narrow(space) + (block.fractions ? " with advances of fractions" : ""));
    auto measurer = [&]() -> std::shared_ptr<TextMeasurer> {
      if (block.fractions) return std::make_shared<FractionalMeasurer>();
      return CreateFixedMetricMeasurer();
    };
    std::u16string lines;
    for (int i = 0; i < 60; ++i)
      lines += u"2026-12-12 13:57:" + Utf8ToUtf16(std::to_string(10 + i % 50)) + u" INFO request " +
               std::u16string(static_cast<size_t>(i % 7), u'w') + u" handled\n";
    // Lines of a fraction of a pixel, which the lines kept below an edit add up as a fresh
    // layout does.
    CComPtr<Document> doc = Load(u"<!DOCTYPE html><style>#log{white-space:" + std::u16string(space) +
                                 u";width:300px;tab-size:4;line-height:1.37}</style><p>above</p><pre id=log>" + lines +
                                 u"</pre><p id=below>below</p>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.setTextMeasurer(measurer());
    view.update();
    Element* log = doc->elementById(u"log");
    Node* text = log->firstChild();
    auto apply = [&](const Edit& e) {
      const std::u16string& data = text->data();
      const size_t size = data.size();
      size_t at = std::min(size, static_cast<size_t>(e.share * static_cast<double>(size)));
      const size_t start = at == 0 ? 0 : data.rfind(u'\n', at - 1) + 1;
      const size_t end = std::min(size, data.find(u'\n', start));
      size_t removed = e.removed;
      switch (e.at) {
        case At::Share: break;
        case At::LineStart: at = std::min(start + e.skip, end); break;
        case At::LineEnd: at = end; break;
        case At::BeforeLastNewline: at = size - 1; break;
      }
      if (e.takes == Takes::Newline) at = end, removed = 1;
      if (e.takes == Takes::Line) at = start, removed = end + 1 - start;
      Document::ReplaceData(text, at, std::min(removed, size - at), e.typed);
    };
    for (const Key& k : kKeys) {
      SCOPED_TRACE(k.what);
      const size_t before = view.boxOf(log)->lines().size();
      for (int time = 0; time < k.times; ++time) {
        apply(k.edit);
        if (k.second) apply(*k.second);
        EXPECT_FALSE(LaidOutFully(view));
        LayoutView fresh(doc);
        fresh.setTextMeasurer(measurer());
        fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
        ASSERT_EQ(Dump(view, doc), Dump(fresh, doc));
        ASSERT_EQ(HitDifferences(view), "");
        ASSERT_EQ(LinesOf(view, log), LinesOf(fresh, log));
        ASSERT_EQ(PlacesAtPoints(view), PlacesAtPoints(fresh));
      }
      // The keys typed at a line's end made it wrap where lines wrap.
      if (k.times > 1 && std::u16string(space) == u"pre-wrap") EXPECT_GT(view.boxOf(log)->lines().size(), before);
    }
  }
}

// Random edits of a long block of preformatted text, one or a few before each layout: runs of
// words, newlines (lone, and a carriage return before one), tabs, spaces and surrogate pairs,
// put in and taken out anywhere, in each way white space keeps lines. Each layout's lines and
// the places in its text are a fresh layout's.
TEST(LayoutRelayout, RandomEditsOfAPreformattedBlockKeepAFreshLayout) {
  static const char16_t* const kPieces[] = {u"q", u"\n", u"\r\n", u"\r", u"\t", u"  ", u"word ", u"a\nb\n",
                                            u"\U0001F600", u"\n\n", u"x\ty", u"-12-", u"\u3042\u3044"};
  for (const char16_t* space : {u"pre", u"pre-wrap", u"pre-line"}) {
    SCOPED_TRACE(Narrow(space));
    std::u16string lines;
    for (int i = 0; i < 50; ++i)
      lines += u"2026-12-12 13:57:" + Utf8ToUtf16(std::to_string(10 + i)) + u"\tINFO  request " +
               std::u16string(static_cast<size_t>(i % 9), u'w') + u" handled\n";
    CComPtr<Document> doc = Load(u"<!DOCTYPE html><style>#log{white-space:" + std::u16string(space) +
                                 u";width:260px;text-indent:7px;text-align:center}</style><pre id=log>" + lines +
                                 u"</pre><p>below</p>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    view.setTextMeasurer(std::make_shared<FractionalMeasurer>());
    view.update();
    Element* log = doc->elementById(u"log");
    Node* text = log->firstChild();
    std::mt19937 random(7);
    std::string history;
    for (int step = 0; step < 60; ++step) {
      const int edits = 1 + static_cast<int>(random() % 3);
      for (int e = 0; e < edits; ++e) {
        const size_t size = text->data().size();
        const size_t at = random() % (size + 1);
        const size_t removed = random() % 3 == 0 ? std::min<size_t>(size - at, random() % 60) : 0;
        const char16_t* typed = random() % 4 == 0 ? u"" : kPieces[random() % std::size(kPieces)];
        history += std::to_string(at) + " -" + std::to_string(removed) + " +" + Narrow(typed) + "\n";
        Document::ReplaceData(text, at, removed, typed);
      }
      EXPECT_FALSE(LaidOutFully(view)) << history;
      LayoutView fresh(doc);
      fresh.setTextMeasurer(std::make_shared<FractionalMeasurer>());
      fresh.setViewportSize(kLayoutRelayoutWidth, kLayoutRelayoutHeight);
      ASSERT_EQ(LinesOf(view, log), LinesOf(fresh, log)) << history;
      ASSERT_EQ(Dump(view, doc), Dump(fresh, doc)) << history;
    }
  }
}

// An edit that makes a child of a long flow taller or shorter by whole pixels moves the children
// after it as far without laying them out (the flow stops at the first, reached that much lower
// or higher as it was before): their places, what they reach and their hit entries are a fresh
// layout's. Moved by a fraction of a pixel, they are laid out again. The children moved hold a
// relatively placed one (a layer), a transformed one (hit anywhere) and one with a shadow; in the
// nested page the moved flow is a block's, and BODY's own flow moves its children after that block.
TEST(LayoutRelayout, AFlowMovesTheChildrenAfterATallerChildByWholePixelsWithoutLayingThemOut) {
  struct Case {
    const char* what;
    const char16_t* rules;
    bool nested;
    bool moved;  // the flow moves them, or lays them out
  };
  const Case kCases[] = {
      {"lines of whole pixels", u"", false, true},
      {"lines of whole pixels in a nested block", u"", true, true},
      {"lines of a fraction of a pixel", u"#e5{line-height:12.3px}", false, false},
  };
  static const char16_t kLong[] = u" and enough words more to run the paragraph over several lines of the page, and on,"
                                  u" and on, until it wraps a few times over the width of the view";
  for (bool doctype : {true, false}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + (doctype ? ", standards mode" : ", quirks mode"));
      std::u16string h = std::u16string(doctype ? u"<!DOCTYPE html>" : u"") +
                         u"<html><head><style>p{margin:4px 0;font-size:10px;line-height:12px}" + c.rules +
                         u"</style></head><body>" + (c.nested ? u"<div id=wrap>" : u"");
      for (int i = 0; i < 40; ++i) {
        const std::u16string id = Ids(i);
        h += i == 20   ? u"<p id=" + id + u" style='position:relative;top:3px'>placed " + id + u"</p>"
             : i == 25 ? u"<p id=" + id + u" style='transform:translate(3px,2px)'>drawn moved " + id + u"</p>"
             : i == 30 ? u"<p id=" + id + u" style='box-shadow:4px 4px 9px #888'>with a shadow " + id + u"</p>"
                       : u"<p id=" + id + u">plain words " + id + u"</p>";
      }
      if (c.nested) {
        h += u"</div>";
        for (int i = 0; i < 20; ++i) h += u"<p>after the block</p>";
      }
      CComPtr<Document> doc = Load(h + u"</body></html>");
      LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
      view.update();
      Node* text = doc->elementById(u"e5")->firstChild();
      for (bool longer : {true, false}) {
        const std::string where = longer ? "lines more" : "those lines taken out";
        const int before = view.offsetRect(doc->elementById(u"e6")).top;
        if (longer) Document::ReplaceData(text, text->data().size(), 0, kLong);
        else Document::ReplaceData(text, text->data().size() - std::char_traits<char16_t>::length(kLong),
                                   std::char_traits<char16_t>::length(kLong), u"");
        view.update();
        const int moved = view.offsetRect(doc->elementById(u"e6")).top - before;
        ASSERT_NE(moved, 0) << where;
        const FlowMemory* flow = view.boxOf(doc->elementById(u"e5"))->parent->stateOrDefault().flowMemory();
        ASSERT_TRUE(flow) << where;
        EXPECT_EQ(flow->stoppedAt, c.moved ? 6u : 40u) << where;
        EXPECT_EQ(flow->tailShift, c.moved ? moved : 0) << where;
        ASSERT_NO_FATAL_FAILURE(ExpectAFreshLayout(view, doc, where));
      }
    }
  }
}

// A SPAN outside the page holding a few words, styled so.
CComPtr<Element> NewSpan(Document* doc, const char16_t* style) {
  CComPtr<Element> span = doc->createElement(u"span");
  if (*style) Document::SetAttribute(span, u"style", style);
  Document::AppendNew(span, doc->createTextNode(u"new words"));
  return span;
}

// A paragraph's boxes made again after a change of its children or of its own style keep the
// list of layers that a fresh layout makes: when the paragraph comes to hold a positioned box
// or loses one, when it becomes positioned itself, and when nothing of the kind changes, beside
// and after positioned boxes that stay. Selectors that read earlier siblings restyle the
// paragraphs after the changed one.
TEST(LayoutRelayout, AParagraphMadeAgainKeepsTheLayersAndSiblingStylesOfAFreshLayout) {
  struct Case {
    const char* name;
    const char16_t* style;
    void (*edit)(Document* doc);
  };
  const Case cases[] = {
      {"a line break into a plain paragraph", u"",
       [](Document* doc) {
         Element* p = doc->elementById(u"plain");
         Document::InsertNode(p, doc->createElement(u"br"), p->firstChild());
       }},
      {"a plain span into a plain paragraph", u"",
       [](Document* doc) { Document::InsertNode(doc->elementById(u"plain"), NewSpan(doc, u""), nullptr); }},
      {"a relative span into a plain paragraph", u"",
       [](Document* doc) {
         Document::InsertNode(doc->elementById(u"plain"), NewSpan(doc, u"position:relative;top:3px"), nullptr);
       }},
      {"an absolute span into a plain paragraph", u"",
       [](Document* doc) {
         Document::InsertNode(doc->elementById(u"plain"), NewSpan(doc, u"position:absolute;left:4px;z-index:2"),
                              nullptr);
       }},
      {"a span in a plain paragraph made relative", u"",
       [](Document* doc) {
         Document::SetAttribute(doc->elementById(u"word"), u"style", u"position:relative;left:1px");
       }},
      {"the relative span made static", u"",
       [](Document* doc) { Document::SetAttribute(doc->elementById(u"rel"), u"style", u""); }},
      {"the relative span taken out", u"", [](Document* doc) { Document::RemoveNode(doc->elementById(u"rel")); }},
      {"a line break beside the relative span", u"",
       [](Document* doc) {
         Element* p = doc->elementById(u"holder");
         Document::InsertNode(p, doc->createElement(u"br"), p->firstChild());
       }},
      {"the paragraph made relative", u"",
       [](Document* doc) { Document::SetAttribute(doc->elementById(u"plain"), u"style", u"position:relative"); }},
      {"the relative paragraph given a z-index", u"",
       [](Document* doc) {
         Document::SetAttribute(doc->elementById(u"holder"), u"style", u"position:relative;z-index:-1");
       }},
      {"a class that the next paragraph's selector reads", u".hot + p{margin-left:30px;position:relative}",
       [](Document* doc) { Document::SetAttribute(doc->elementById(u"plain"), u"class", u"hot"); }},
      {"a span into a paragraph before one that a selector reads", u"p ~ p{padding-left:7px}",
       [](Document* doc) { Document::InsertNode(doc->elementById(u"plain"), NewSpan(doc, u""), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = Load(std::u16string(u"<!DOCTYPE html><html><head><style>") + c.style +
                                 u"</style></head><body><div style='position:absolute;top:200px'>before</div>"
                                 u"<p id=holder>words <span id=rel style='position:relative;left:2px'>moved</span> "
                                 u"and more</p><p id=plain>plain words <span id=word>of</span> a paragraph</p><p>after it</p>"
                                 u"<p style='position:relative'>a relative paragraph</p></body></html>");
    LayoutView& view = FixedMetricLayout(doc, kLayoutRelayoutWidth, kLayoutRelayoutHeight);
    // The layers are listed before the edit, after the fresh view has come and gone.
    const std::string fresh = FreshDump(doc);
    ASSERT_EQ(Dump(view, doc), fresh);
    c.edit(doc);
    const std::string relaid = Dump(view, doc);
    EXPECT_EQ(relaid, FreshDump(doc));
    EXPECT_EQ(HitDifferences(view), "");
  }
}

}  // namespace
