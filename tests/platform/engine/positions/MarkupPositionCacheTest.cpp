// The cached item counts behind markup positions, kept through changes of the page by
// forgetting only what a change touched: after every kind of change, in bursts without a
// look between them, and while the change is under way (asked by a later listener of the
// document), and when counted ahead in pieces, each count and each position equals one
// counted afresh over the whole tree.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/MutationObserver.h"
#include "platform/engine/dom/TextNode.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/positions/MarkupState.h"
#include "platform/engine/positions/TxtRange.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// The markup stream counted by walking the whole tree: the items of each node, and the
// number of items before each boundary a position can name (each gap between the children
// of a scoped element or the document, each place in a text node).
struct StreamCount {
  std::map<const Node*, long> counts;
  std::map<std::pair<const Node*, size_t>, long> places;
  long items = 0;

  explicit StreamCount(const Node* root) { Walk(root); }

  void Walk(const Node* n) {
    const long first = items;
    switch (n->kind()) {
      case NodeKind::Text:
        for (size_t i = 0; i <= n->data().size(); ++i) places[{n, i}] = items + static_cast<long>(i);
        items += static_cast<long>(n->data().size());
        break;
      case NodeKind::Doctype: break;
      case NodeKind::Comment: items += 2; break;
      case NodeKind::Element:
        if (static_cast<const Element*>(n)->isNoScope()) {
          // Its content is no part of the stream.
          items += 2;
          break;
        }
        [[fallthrough]];
      case NodeKind::Document:
      case NodeKind::Fragment: {
        const bool element = n->kind() == NodeKind::Element;
        if (element) ++items;
        for (size_t i = 0; i < n->childCount(); ++i) {
          places[{n, i}] = items;
          Walk(n->child(i));
        }
        places[{n, n->childCount()}] = items;
        if (element) ++items;
        break;
      }
    }
    counts[n] = items - first;
  }

  long PositionOf(const Boundary& b) const {
    auto it = places.find({b.node, b.offset});
    return it == places.end() ? -1 : it->second;
  }
};

// Each count and position against the fresh ones, and, when asked, the place each number
// leads to; the first difference, or "".
std::string Difference(Document* doc, bool places = true) {
  const StreamCount fresh(doc);
  for (Node* n = doc; n; n = n->nextInTree(doc)) {
    auto it = fresh.counts.find(n);
    // Inside an element without content: no part of the stream, but counted all the same.
    const long expected = it != fresh.counts.end() ? it->second : StreamCount(n).items;
    const long cached = static_cast<long>(MarkupItemCount(n));
    if (cached != expected)
      return "count of a " + Narrow(n->nodeName()) + ": " + std::to_string(cached) + " for " +
             std::to_string(expected);
  }
  for (const auto& [place, expected] : fresh.places) {
    const long position = MarkupPositionOf({const_cast<Node*>(place.first), place.second});
    if (position != expected)
      return "position in a " + Narrow(place.first->nodeName()) + " at " + std::to_string(place.second) + ": " +
             std::to_string(position) + " for " + std::to_string(expected);
  }
  if (!places) return "";
  // Each number leads to a place with that number.
  for (long position = 0; position <= fresh.items; ++position) {
    Boundary b;
    if (!BoundaryAtMarkupPosition(doc, position, b)) return "no place at " + std::to_string(position);
    // Between the two items of an element without content no place stands: the one after
    // the element is given.
    const Node* before = b.node->kind() != NodeKind::Text && b.offset > 0 ? b.node->child(b.offset - 1) : nullptr;
    const bool afterEmpty = before && before->asElement() && before->asElement()->isNoScope();
    const long found = fresh.PositionOf(b);
    if (found != position && !(afterEmpty && found == position + 1))
      return "the place at " + std::to_string(position) + " has " + std::to_string(found);
  }
  Boundary beyond;
  if (BoundaryAtMarkupPosition(doc, fresh.items + 1, beyond)) return "a place beyond the end";
  return "";
}

// A later listener of the document that asks for positions around each change while it is
// under way: a removal is told before the node goes.
class AskingListener : public MutationObserver {
 public:
  explicit AskingListener(Document* doc) : m_doc(doc) {}
  std::vector<std::string> differences;
  bool asking = false;

  void nodeInserted(Node* parent, Node*, size_t index) override { Ask(parent, index, "insertion"); }
  void nodeWillBeRemoved(Node* parent, Node*, size_t index) override { Ask(parent, index, "removal"); }

 private:
  void Ask(Node* parent, size_t index, const char* what) {
    if (!asking || !parent || TreeRoot(parent) != m_doc) return;
    for (const Node* a = parent; a; a = a->parent())
      if (const Element* e = a->asElement(); e && e->isNoScope()) return;
    const StreamCount fresh(m_doc);
    for (const Boundary& b : {Boundary{parent, index}, Boundary{parent, index + 1}, Boundary{parent, 0}}) {
      if (b.offset > parent->childCount()) continue;
      if (MarkupPositionOf(b) != fresh.PositionOf(b)) differences.push_back(std::string("during a ") + what);
    }
    if (static_cast<long>(MarkupItemCount(m_doc)) != fresh.items)
      differences.push_back(std::string("document count during a ") + what);
  }
  Document* m_doc;
};

// Random changes of the page through the ways the program makes them.
struct CacheChanges {
  Document* doc;
  std::mt19937 rng;

  size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
  std::vector<Node*> All(NodeKind kind) {
    std::vector<Node*> out;
    for (Node* n = doc->body(); n; n = n->nextInTree(doc->body()))
      if (n->kind() == kind && n != doc->body()) out.push_back(n);
    return out;
  }
  Node* Pick(NodeKind kind) {
    std::vector<Node*> nodes = All(kind);
    return nodes.empty() ? nullptr : nodes[Below(nodes.size())];
  }
  Element* Scoped() {
    std::vector<Node*> out;
    for (Node* n : All(NodeKind::Element))
      if (!static_cast<Element*>(n)->isNoScope()) out.push_back(n);
    if (out.empty() || Below(5) == 0) return doc->body();
    return static_cast<Element*>(out[Below(out.size())]);
  }

  std::string Apply() {
    switch (Below(11)) {
      case 0: {
        Element* parent = Scoped();
        CComPtr<Element> e = doc->createElement(Below(3) ? u"span" : u"br");
        if (!e->isNoScope()) Document::InsertNode(e, doc->createTextNode(u"new text"), nullptr);
        Document::InsertNode(parent, e, parent->child(Below(parent->childCount() + 1)));
        return "insert";
      }
      case 1: {
        Node* n = Pick(Below(2) ? NodeKind::Element : NodeKind::Text);
        if (!n) return "none";
        Document::RemoveNode(n);
        return "remove";
      }
      case 2: {
        // Moved elsewhere in one step, its content with it.
        Node* n = Pick(NodeKind::Element);
        Element* to = Scoped();
        if (!n || n->contains(to)) return "none";
        Document::InsertNode(to, n, to->child(Below(to->childCount() + 1)));
        return "move";
      }
      case 3:
      case 4: {
        Node* t = Pick(NodeKind::Text);
        if (!t) return "none";
        static_cast<TextNode*>(t)->replaceText(Below(t->data().size() + 1), Below(3), Below(3) ? u"x" : u"");
        return "typing";
      }
      case 5: {
        // Parsed into the page: the parser adds nodes without telling each one.
        Element* e = Scoped();
        if (e == doc->body()) return "none";
        e->setInnerHtml(u"in<b>ner</b><img>");
        return "innerHTML";
      }
      case 6: {
        Node* e = Pick(NodeKind::Element);
        if (!e) return "none";
        static_cast<Element*>(e)->setAttribute(u"title", std::u16string(1 + Below(5), u't'));
        return "attribute";
      }
      case 7: {
        Scoped()->normalizeText();
        return "normalize";
      }
      case 8: {
        // A copy outside the page: nodes built without a word to the page's listeners.
        Node* e = Pick(NodeKind::Element);
        if (!e) return "none";
        CComPtr<IHTMLDOMNode> copy;
        e->cloneNode(VARIANT_TRUE, &copy);
        if (Below(2)) return "copy";
        CComQIPtr<IHTMLDOMNode> to(static_cast<IHTMLDOMNode*>(Scoped()));
        CComPtr<IHTMLDOMNode> added;
        to->appendChild(copy, &added);
        return "copy inserted";
      }
      case 9: {
        Node* t = Pick(NodeKind::Text);
        if (!t) return "none";
        CComPtr<TxtRange> r = TxtRange::Create({t, Below(t->data().size() + 1)}, {t, t->data().size()});
        r->pasteHTML(CComBSTR(u"<u>p</u>q"));
        return "pasteHTML";
      }
      default: {
        auto services = Services(doc);
        CComPtr<IMarkupPointer> p = NewPointer(doc);
        p->MoveToMarkupPosition(Container(doc), static_cast<LONG>(Below(MarkupItemCount(doc) + 1)));
        CComPtr<IHTMLElement> span;
        services->CreateElement(TAGID_SPAN, nullptr, &span);
        services->InsertElement(span, p, p);
        services->InsertText(const_cast<OLECHAR*>(u"tx"), 2, p);
        return "markup services";
      }
    }
  }
};

}  // namespace

TEST(MarkupPositionCache, CountsAndPositionsEqualAFreshCountThroughRandomChanges) {
  const char16_t* page =
      u"<!DOCTYPE html><html><head><title>Page</title></head><body><h1 id=h>Title <i>one</i></h1>"
      u"<p class=x>Some <b>bold <i>and</i> more</b> text<br>next line</p><!--note-->"
      u"<ul><li>first</li><li>second <a href='#'>link</a></li></ul><table><tr><td>c1</td><td>c2</td></tr></table>"
      u"<comment id=m>hidden</comment><div>tail <span>end</span></div></body></html>";
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    auto doc = Load(page);
    AskingListener listener(doc);
    doc->addObserver(&listener, MutationObserver::Layout);
    CacheChanges changes{doc, std::mt19937(seed)};
    ASSERT_EQ(Difference(doc), "");
    for (int step = 0; step < 60; ++step) {
      // Some changes come in runs with no position asked between them; some are watched
      // while under way.
      listener.asking = changes.Below(3) == 0;
      const std::string what = changes.Apply();
      SCOPED_TRACE(what);
      ASSERT_TRUE(listener.differences.empty()) << listener.differences.front();
      if (changes.Below(3) != 0) ASSERT_EQ(Difference(doc), "") << "step " << step;
    }
    // A long run of changes unasked, then the look.
    for (int i = 0; i < 80; ++i) changes.Apply();
    ASSERT_EQ(Difference(doc), "");
    doc->removeObserver(&listener);
  }
}

// Keys typed and taken back in one paragraph after another of a long page, each key's
// position asked at once (as the design view asks after each key), with a look at the places
// of all the numbers now and then: the counts and positions stay those of a fresh count
// whether few keys or many have gone by since the places were last looked at.
TEST(MarkupPositionCache, KeysAcrossALongPageKeepTheCountsOfAFreshCount) {
  std::u16string page = u"<!DOCTYPE html><html><body>";
  for (int i = 0; i < 120; ++i) page += u"<p>paragraph <b>bold</b> words</p>";
  auto doc = Load((page + u"</body></html>").c_str());
  std::vector<TextNode*> texts;
  for (Node* n = doc->body(); n; n = n->nextInTree(doc->body()))
    if (n->kind() == NodeKind::Text) texts.push_back(static_cast<TextNode*>(n));
  ASSERT_EQ(Difference(doc), "");
  std::mt19937 rng(11);
  for (int key = 0; key < 100; ++key) {
    TextNode* t = texts[rng() % texts.size()];
    if (key % 3 == 2 && !t->data().empty()) t->replaceText(0, 1, u"");
    else t->replaceText(t->data().size(), 0, u"xy");
    ASSERT_EQ(Difference(doc, false), "") << "key " << key;
    if (key % 40 == 39) ASSERT_EQ(Difference(doc), "") << "key " << key;
  }
  ASSERT_EQ(Difference(doc), "");
}

// Counted ahead a node at a time (as the view counts a very large page before it shows it),
// with or without a change between the pieces, the counts and positions are those counted
// afresh; a change ends the counting, whose next node may have gone with it.
TEST(MarkupPositionCache, CountingAheadInPiecesGivesTheCountsOfAFreshCount) {
  const char16_t* page =
      u"<!DOCTYPE html><html><head><title>Page</title></head><body><h1>Title <i>one</i></h1><!--note-->"
      u"<p>Some <b>bold <i>and</i> more</b> text<br>next line</p><comment>hidden <b>words</b></comment>"
      u"<ul><li>first</li><li>second <a href='#'>link</a></li></ul><div>tail <span>end</span></div></body></html>";
  struct Case {
    const char* what;
    bool changes;
    void (*between)(Document*, CacheChanges&);
  } cases[] = {
      {"no change", false, [](Document*, CacheChanges&) {}},
      {"the body emptied", true, [](Document* d, CacheChanges&) { d->body()->setInnerHtml(u""); }},
      {"the body written anew", true,
       [](Document* d, CacheChanges&) { d->body()->setInnerHtml(u"<p>new <b>page</b></p>"); }},
      {"a title typed", true, [](Document* d, CacheChanges&) {
         static_cast<TextNode*>(d->head()->firstChild()->firstChild())->replaceText(0, 0, u"My ");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = Load(page);
    CacheChanges changes{doc, std::mt19937(7)};
    MarkupState& state = doc->markupState();
    int pieces = 0;
    while (!state.countAhead([] { return true; })) {
      ASSERT_LT(++pieces, 10000);
      if (pieces == 12) c.between(doc, changes);  // the walk is in the body by then
    }
    if (c.changes) EXPECT_EQ(pieces, 12);  // the counting ended there
    else EXPECT_GT(pieces, 30);
    ASSERT_EQ(Difference(doc), "");
    for (int i = 0; i < 5; ++i) changes.Apply();
    ASSERT_EQ(Difference(doc), "");
  }
}

// A page nested many levels deep, where each position is found from the places of the
// nodes above it: after each kind of change (one that moves every place after it, one deep
// down, one that moves no place, a subtree taken to another page) every count and position is
// that of a fresh count, in both pages, and a pointer walked right through the page compares
// as its numbers do at every step.
TEST(MarkupPositionCache, PlacesInADeepPageFollowEachChange) {
  constexpr int kLevels = 150;  // below the parser's bound on nesting
  std::u16string page = u"<!DOCTYPE html><html><body>";
  for (int i = 0; i < kLevels; ++i) page += u"<div>";
  auto doc = Load(page + u"deep<img>text");
  auto other = Load(u"<!DOCTYPE html><html><body><p>other page</p></body></html>");
  Node* deepest = doc->body();
  while (deepest->firstChild() && deepest->firstChild()->kind() == NodeKind::Element) deepest = deepest->firstChild();
  ASSERT_EQ(deepest->nodeName(), u"DIV");
  ASSERT_EQ(Difference(doc, false), "");
  struct Case {
    const char* what;
    void (*change)(Document* doc, Document* other, Node* deepest);
  } cases[] = {
      {"a key deep down",
       [](Document*, Document*, Node* d) { static_cast<TextNode*>(d->firstChild())->replaceText(2, 0, u"q"); }},
      {"a paragraph at the top",
       [](Document* doc, Document*, Node*) {
         CComPtr<Element> p = doc->createElement(u"p");
         Document::InsertNode(p, doc->createTextNode(u"first"), nullptr);
         Document::InsertNode(doc->body(), p, doc->body()->firstChild());
       }},
      {"an attribute", [](Document*, Document*, Node* d) { static_cast<Element*>(d)->setAttribute(u"id", u"x"); }},
      {"content given to the picture",
       [](Document* doc, Document*, Node* d) { Document::InsertNode(d->child(1), doc->createTextNode(u"in"), nullptr); }},
      {"the text taken to the other page",
       [](Document*, Document* other, Node* d) { Document::InsertNode(other->body(), d->lastChild(), nullptr); }},
      {"the deepest levels taken to the other page",
       [](Document*, Document* other, Node* d) {
         Node* from = d;
         for (int i = 0; i < 100; ++i) from = from->parent();
         Document::InsertNode(other->body(), from, other->body()->firstChild());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(doc, other, deepest);
    ASSERT_EQ(Difference(doc, false), "");
    ASSERT_EQ(Difference(other, false), "");
    const StreamCount fresh(TreeRoot(deepest));
    EXPECT_EQ(MarkupPositionOf({deepest, 0}), fresh.PositionOf({deepest, 0}));
  }
  // A pointer walked right from the page's start against one at the deepest place: left of it
  // until it gets there, and its number one more at each item passed.
  CComPtr<IMarkupPointer> target = NewPointer(other);
  ASSERT_EQ(target->MoveToMarkupPosition(Container(other), MarkupPositionOf({deepest, 0})), S_OK);
  CComPtr<IMarkupPointer> walker = NewPointer(other);
  ASSERT_EQ(walker->MoveToContainer(Container(other), TRUE), S_OK);
  LONG last = -1;
  for (int steps = 0;; ++steps) {
    ASSERT_LT(steps, 2 * kLevels);
    LONG at = 0;
    walker->GetMarkupPosition(&at);
    LONG deep = 0;
    target->GetMarkupPosition(&deep);
    BOOL left = FALSE;
    walker->IsLeftOf(target, &left);
    ASSERT_EQ(left != FALSE, at < deep) << "at " << at;
    if (!left) break;
    ASSERT_GT(at, last);
    last = at;
    MARKUP_CONTEXT_TYPE context;
    LONG one = 1;
    ASSERT_EQ(walker->Right(TRUE, &context, nullptr, &one, nullptr), S_OK);
  }
  LONG end = 0;
  walker->GetMarkupPosition(&end);
  EXPECT_EQ(end, MarkupPositionOf({deepest, 0}));
  // A pointer goes next to an element of either page, and next to none taken out of the pages,
  // though its place was known before it went.
  CComPtr<Element> moved = static_cast<Element*>(deepest->parent());  // held: it leaves the page below
  EXPECT_EQ(walker->MoveAdjacentToElement(moved, ELEM_ADJ_BeforeBegin), S_OK);
  EXPECT_EQ(MarkupPointer::FromUnknown(walker)->document(), other.p);
  EXPECT_EQ(walker->MoveAdjacentToElement(static_cast<Element*>(doc->body()), ELEM_ADJ_AfterBegin), S_OK);
  EXPECT_EQ(MarkupPointer::FromUnknown(walker)->document(), doc.p);
  Document::RemoveNode(moved);
  EXPECT_EQ(MarkupPositionOf({deepest, 0}), -1);
  EXPECT_EQ(walker->MoveAdjacentToElement(moved, ELEM_ADJ_BeforeBegin), E_INVALIDARG);
  EXPECT_EQ(walker->MoveAdjacentToElement(static_cast<Element*>(deepest), ELEM_ADJ_AfterBegin), E_INVALIDARG);
}

// A scratch element outside the page, filled again and again once the page is counted (as the
// source view's builder escapes each title's text through one), between keys typed into the
// page and between the pieces of a count ahead: the page's counts and positions, and the
// scratch element's own, stay those of a fresh count however long the run.
TEST(MarkupPositionCache, ScratchElementsFilledAfterTheCountKeepEveryCountFresh) {
  std::u16string page = u"<!DOCTYPE html><html><head><title>Page</title></head><body>";
  for (int i = 0; i < 40; ++i) page += u"<p>paragraph <b>bold</b> words</p>";
  page += u"</body></html>";
  struct Case {
    const char* what;
    bool countInPieces;  // the scratch fills come between the pieces of a count ahead
    int keyEvery;        // a key typed into the page after this many fills (0: none)
  } cases[] = {
      {"fills only", false, 0},
      {"fills with keys between", false, 7},
      {"fills between the pieces of a count ahead", true, 0},
      {"fills and keys between the pieces of a count ahead", true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto doc = Load(page);
    CComPtr<Element> scratch = doc->createElement(u"div");
    auto* text = static_cast<TextNode*>(doc->body()->firstChild()->firstChild());
    int fills = 0;
    auto fill = [&] {
      scratch->setInnerText(u"title <" + std::u16string(1 + fills % 4, u'x') + u">");
      if (c.keyEvery && ++fills % c.keyEvery == 0) text->replaceText(0, 0, u"k");
      else if (!c.keyEvery) ++fills;
    };
    if (c.countInPieces) {
      MarkupState& state = doc->markupState();
      int pieces = 0;
      while (!state.countAhead([] { return true; })) {
        ASSERT_LT(++pieces, 10000);
        fill();
      }
    } else {
      ASSERT_EQ(Difference(doc, false), "");
    }
    for (int i = 0; i < 150; ++i) {
      fill();
      if (i % 50 == 49) {
        ASSERT_EQ(Difference(doc, false), "") << "fill " << i;
        ASSERT_EQ(static_cast<long>(MarkupItemCount(scratch)), StreamCount(scratch).items) << "fill " << i;
      }
    }
    ASSERT_EQ(Difference(doc), "");
  }
}
