// Live markup pointers: every kind of change of the page moves them with the markup;
// and a property test of random changes of a real page.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/engine/positions/DomRange.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/dom/Serializer.h"
#include "platform/engine/positions/TxtRange.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// The tests find places by content and by index, so both matter here. The text xy occurs once,
// which lets PointerAt and FindText look it up. P is child 0 of BODY and the DIV child 1; B is
// child 1 of P.
const char16_t* kMarkupLivePage = u"<body><p id=p>a<b id=b>xy</b>c</p><div id=d>ef</div></body>";

// The result is a bare interface pointer with no reference added, so the caller must keep the node
// alive during the call it is passed to.
IHTMLDOMNode* DomNode(Node* n) { return n; }
// Going through IHTMLDOMNode settles which IDispatch base is meant. The variant then holds its own
// reference until it is destroyed.
CComVariant Ref(Node* n) { return CComVariant(static_cast<IDispatch*>(static_cast<IHTMLDOMNode*>(n))); }

// One row of the table: place runs on a fresh page and returns the pointer under test, change then
// alters the page, and marked is the expected markup with | where the pointer stands. Attributes
// do not appear in marked, so ids are missing there.
struct LiveCase {
  const char* name;
  std::function<CComPtr<IMarkupPointer>(Document*)> place;
  std::function<void(Document*)> change;
  const char* marked;
};

}  // namespace

TEST(MarkupLive, PointersFollowEveryKindOfChange) {
  auto inB = [](Document* d) { return PointerAt(d, u"xy", 1); };
  auto endOfP = [](Document* d) { return PointerBy(d, u"p", ELEM_ADJ_BeforeEnd); };
  auto startOfB = [](Document* d) { return PointerBy(d, u"b", ELEM_ADJ_AfterBegin); };
  auto services = [](Document* d) { return Services(d); };
  // Three rules show in the expected strings. An insertion exactly at a pointer leaves it on the
  // left: Z put at offset 1 of xy gives x|Zy. Taking away the content around a pointer leaves it
  // in the gap, as in a|c. Taking away only the tags of B keeps it between the same characters, so
  // a, x|y, c becomes ax|yc.
  std::vector<LiveCase> cases = {
      {"append at the pointer: left gravity", endOfP,
       [](Document* d) { Document::InsertNode(d->elementById(u"p"), d->createElement(u"i"), nullptr); },
       "<p>a<b>xy</b>c|<i></i></p><div>ef</div>"},
      {"insert before the pointer's text", inB,
       [](Document* d) { Document::InsertNode(d->elementById(u"p"), d->createTextNode(u"Q"), d->elementById(u"p")->firstChild()); },
       "<p>Qa<b>x|y</b>c</p><div>ef</div>"},
      {"insertData at the pointer", inB,
       [](Document* d) { static_cast<TextNode*>(FindText(d, u"xy"))->replaceText(1, 0, u"Z"); },
       "<p>a<b>x|Zy</b>c</p><div>ef</div>"},
      {"deleteData around the pointer", inB,
       [](Document* d) { static_cast<TextNode*>(FindText(d, u"xy"))->replaceText(0, 2, u""); },
       "<p>a<b>|</b>c</p><div>ef</div>"},
      {"removeChild of the pointer's element", inB,
       [](Document* d) { d->elementById(u"p")->removeChild(DomNode(d->elementById(u"b")), nullptr); },
       "<p>a|c</p><div>ef</div>"},
      {"removeNode with children", inB,
       [](Document* d) { d->elementById(u"b")->removeNode(VARIANT_TRUE, nullptr); },
       "<p>a|c</p><div>ef</div>"},
      {"removeNode without children keeps the pointer in the text", inB,
       [](Document* d) { d->elementById(u"b")->removeNode(VARIANT_FALSE, nullptr); },
       "<p>ax|yc</p><div>ef</div>"},
      {"removeNode without children keeps pointers between its children", startOfB,
       [](Document* d) { d->elementById(u"b")->removeNode(VARIANT_FALSE, nullptr); },
       "<p>a|xyc</p><div>ef</div>"},
      {"replaceNode: the pointer goes to where the content was", inB,
       [](Document* d) {
         // The smart pointer holds the new element through the call, as DomNode hands on a bare
         // pointer. Note the expected place: behind the replacement, not before it.
         CComPtr<Element> i = d->createElement(u"i");
         d->elementById(u"b")->replaceNode(DomNode(i), nullptr);
       },
       "<p>a<i></i>|c</p><div>ef</div>"},
      {"innerHTML of the pointer's parent", inB,
       [](Document* d) { d->elementById(u"p")->setInnerHtml(u"<i>n</i>"); },
       "<p>|<i>n</i></p><div>ef</div>"},
      {"moving an element carries the pointer inside it", inB,
       [](Document* d) { d->elementById(u"d")->appendChild(DomNode(d->elementById(u"b")), nullptr); },
       "<p>ac</p><div>ef<b>x|y</b></div>"},
      {"replaceWholeText", inB,
       [](Document* d) { static_cast<TextNode*>(FindText(d, u"xy"))->replaceWholeText(std::u16string_view(u"QRS")); },
       "<p>a<b>|QRS</b>c</p><div>ef</div>"},
      {"normalize carries the pointer into the merged text", [](Document* d) {
         // This row also changes the page while placing: the DIV gets a second text node next to
         // ef. The pointer stands at offset 1 of gh, which after the merge is offset 3 of efgh.
         Document::InsertNode(d->elementById(u"d"), d->createTextNode(u"gh"), nullptr);
         return PointerAt(d, u"gh", 1);
       },
       [](Document* d) { d->elementById(u"d")->normalizeText(); }, "<p>a<b>xy</b>c</p><div>efg|h</div>"},
      {"InsertElement at the pointer stays before it", endOfP,
       [services](Document* d) {
         CComPtr<IHTMLElement> span;
         services(d)->CreateElement(TAGID_SPAN, const_cast<OLECHAR*>(u"id='s'"), &span);
         // A second pointer marks the insertion, so the one under test takes no part in the call.
         // Passing it as both start and finish makes the element enclose nothing.
         auto at = PointerBy(d, u"p", ELEM_ADJ_BeforeEnd);
         services(d)->InsertElement(span, at, at);
       },
       "<p>a<b>xy</b>c|<span></span></p><div>ef</div>"},
      {"RemoveElement keeps pointers between its children", startOfB,
       [services](Document* d) { services(d)->RemoveElement(d->elementById(u"b")); },
       "<p>a|xyc</p><div>ef</div>"},
      {"RemoveElement keeps pointers in its text", inB,
       [services](Document* d) { services(d)->RemoveElement(d->elementById(u"b")); }, "<p>ax|yc</p><div>ef</div>"},
      {"InsertText at the pointer stays before it", inB,
       [services](Document* d) {
         auto at = PointerAt(d, u"xy", 1);
         // A length of -1 takes the string up to its terminator. The characters go in as text and
         // are not parsed, which is why the expected string has no matching end tag.
         services(d)->InsertText(const_cast<OLECHAR*>(u"<i>"), -1, at);
       },
       "<p>a<b>x|<i>y</b>c</p><div>ef</div>"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row needs its own page, since the changes cannot be undone, and the pointer must be in
    // place before the change runs.
    auto doc = Load(kMarkupLivePage);
    auto p = c.place(doc);
    c.change(doc);
    EXPECT_EQ(Marked(doc, {p}), c.marked);
  }
}

TEST(MarkupLive, RightGravityGoesBehindAnInsertion) {
  auto doc = Load(kMarkupLivePage);
  // Each pair of pointers starts at one place, so only gravity can part them. The left ones keep
  // the default; both insertions below happen exactly where a pair stands.
  auto left = PointerBy(doc, u"p", ELEM_ADJ_BeforeEnd);
  auto right = PointerBy(doc, u"p", ELEM_ADJ_BeforeEnd);
  ASSERT_EQ(right->SetGravity(POINTER_GRAVITY_Right), S_OK);
  auto inText = PointerAt(doc, u"xy", 1);
  auto inTextRight = PointerAt(doc, u"xy", 1);
  inTextRight->SetGravity(POINTER_GRAVITY_Right);
  Document::InsertNode(doc->elementById(u"p"), doc->createElement(u"i"), nullptr);
  // Offset 1 of xy is where both text pointers stand: the left one ends as x|Zy, the right one as
  // xZ|y.
  static_cast<TextNode*>(FindText(doc, u"xy"))->replaceText(1, 0, u"Z");
  EXPECT_EQ(Marked(doc, {left, inText}), "<p>a<b>x|Zy</b>c|<i></i></p><div>ef</div>");
  EXPECT_EQ(Marked(doc, {right, inTextRight}), "<p>a<b>xZ|y</b>c<i></i>|</p><div>ef</div>");
  // Markup services insert behind such a pointer too, wherever it stands in the place.
  auto services = Services(doc);
  // Offset 1 is the end of the text c, the same place as the gap before I. The new T goes between
  // c and I: the left pointer stays before it, the right one is carried past T but not past I.
  auto at = PointerAt(doc, u"c", 1);
  auto behind = PointerAt(doc, u"c", 1);
  behind->SetGravity(POINTER_GRAVITY_Right);
  services->InsertText(const_cast<OLECHAR*>(u"T"), 1, at);
  EXPECT_EQ(Marked(doc, {at, behind}), "<p>a<b>xZy</b>c|T|<i></i></p><div>ef</div>");
}

TEST(MarkupLive, DomRangesFollowTheStandardRules) {
  auto doc = Load(kMarkupLivePage);
  CComPtr<DomRange> r = DomRange::Create(doc);
  Node* xy = FindText(doc, u"xy");
  // The start lies inside the text of B and the end in the DIV behind ef, so the two boundaries
  // can be seen to react separately to the changes below.
  ASSERT_EQ(r->setStart(static_cast<IHTMLDOMNode*>(xy), 1), S_OK);
  ASSERT_EQ(r->setEnd(static_cast<IHTMLDOMNode*>(doc->elementById(u"d")), 1), S_OK);
  // Moving B out: the start inside it goes to where B was, as the standard has it.
  doc->elementById(u"d")->appendChild(DomNode(doc->elementById(u"b")), nullptr);
  // B was child 1 of P, behind the text a, hence (P, 1) for the start.
  EXPECT_EQ(r->start(), (Boundary{doc->elementById(u"p"), 1}));
  // B was appended as child 1 of the DIV. A boundary moves only when its offset is greater than
  // the index of the new child, and 1 is not greater than 1.
  EXPECT_EQ(r->end(), (Boundary{doc->elementById(u"d"), 1}));
  // An insertion at the end point leaves it before the new node.
  doc->elementById(u"d")->insertBefore(DomNode(doc->createElement(u"i")), Ref(doc->elementById(u"b")), nullptr);
  EXPECT_EQ(r->end(), (Boundary{doc->elementById(u"d"), 1}));
  // Removing the end's container takes it to the gap.
  doc->elementById(u"d")->removeNode(VARIANT_TRUE, nullptr);
  // The DIV was child 1 of BODY, so that index becomes the offset of the gap.
  EXPECT_EQ(r->end(), (Boundary{doc->body(), 1}));
}

namespace {

// Random changes of a page, as the program makes them through the engine.
struct Mutator {
  Document* doc;
  // The random choices come from this generator, so the seed in the trace is what is needed to run
  // a failing sequence again.
  std::mt19937 rng;
  // Told, before a change, of the node whose content it takes away: pointers in it
  // (only those directly in it, when direct) may collapse.
  std::function<void(Node*, bool)> note;
  // Lists the nodes of one kind below BODY in tree order. BODY itself is left out, so no step can
  // pick it for removal. The list is built anew for each use, because the nodes of an earlier one
  // may be gone after a change.
  std::vector<Node*> all(NodeKind kind) {
    std::vector<Node*> out;
    for (Node* n = doc->body(); n; n = n->nextInTree(doc->body()))
      if (n->kind() == kind && n != doc->body()) out.push_back(n);
    return out;
  }
  template <class T>
  T* pick(const std::vector<T*>& v) {
    return v.empty() ? nullptr : v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
  }
  // Gives 0 to n - 1. Zero needs its own branch, since n - 1 would wrap round to the largest
  // size_t.
  size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
  // Picks an element that can hold content. BODY is the fallback when there is none and also comes
  // up in one draw of five, so changes happen at the top level too.
  Element* scoped() {
    std::vector<Node*> out;
    for (Node* n : all(NodeKind::Element))
      if (!static_cast<Element*>(n)->isNoScope()) out.push_back(n);
    if (out.empty() || below(5) == 0) return doc->body();
    return static_cast<Element*>(pick(out));
  }

  // Makes one random change and returns its name for the trace, or "none" when the picked kind of
  // node is missing or unfit. Where a change takes content away, note is called first, because it
  // reads the pointers' places in the tree as it still is. Inserting, normalizing and
  // RemoveElement call no note: there the order of all pointers has to hold.
  std::string apply() {
    auto services = Services(doc);
    switch (below(11)) {
      case 0: {
        Element* parent = scoped();
        // The index may equal the child count, which stands for the place behind the last child.
        Node* before = parent->child(below(parent->childCount() + 1));
        CComPtr<Element> e = doc->createElement(below(2) ? u"span" : u"br");
        Document::InsertNode(parent, e, before);
        return "insert element";
      }
      case 1: {
        Node* n = pick(all(NodeKind::Element));
        if (!n) return "none";
        note(n, false);
        Document::RemoveNode(n);
        return "remove";
      }
      case 2: {
        Element* e = static_cast<Element*>(pick(all(NodeKind::Element)));
        if (!e || e->isNoScope()) return "none";
        // The children survive this removal, so only pointers directly in the element are excused;
        // those in the text of its children must keep their order.
        note(e, true);
        e->removeNode(VARIANT_FALSE, nullptr);
        return "removeNode(false)";
      }
      case 3: {
        Node* n = pick(all(NodeKind::Element));
        if (!n) return "none";
        note(n, false);
        CComPtr<Element> i = doc->createElement(u"i");
        Document::InsertNode(i, doc->createTextNode(u"new"), nullptr);
        n->replaceNode(static_cast<IHTMLDOMNode*>(i), nullptr);
        return "replaceNode";
      }
      case 4: {
        Element* e = scoped();
        if (e == doc->body()) return "none";
        note(e, false);
        e->setInnerHtml(u"in<b>ner</b>");
        return "innerHTML";
      }
      case 5: {
        Node* t = pick(all(NodeKind::Text));
        if (!t) return "none";
        // The offset may be the end of the data, and the count below is 0 to 2, so the range asked
        // for can run past the end.
        size_t at = below(t->data().size() + 1);
        note(t, false);
        static_cast<TextNode*>(t)->replaceText(at, below(3), below(2) ? u"" : u"ins");
        return "replaceData";
      }
      case 6: {
        Node* t = pick(all(NodeKind::Text));
        if (!t || !t->parent()) return "none";
        // The change replaces the adjoining text nodes together with the picked one, so the parent
        // is noted instead of that single node.
        note(t->parent(), false);
        static_cast<TextNode*>(t)->replaceWholeText(std::u16string_view(u"whole"));
        return "replaceWholeText";
      }
      case 7: {
        Element* e = scoped();
        e->normalizeText();
        return "normalize";
      }
      case 8: {
        CComPtr<IMarkupPointer> p = NewPointer(doc);
        LONG total = static_cast<LONG>(MarkupItemCount(doc));
        // The place is drawn from the whole container, its end included, and so may lie outside
        // BODY. The results of the two insertions are not checked.
        p->MoveToMarkupPosition(Container(doc), static_cast<LONG>(below(static_cast<size_t>(total) + 1)));
        CComPtr<IHTMLElement> span;
        services->CreateElement(TAGID_SPAN, nullptr, &span);
        services->InsertElement(span, p, p);
        services->InsertText(const_cast<OLECHAR*>(u"tx"), 2, p);
        return "InsertElement+InsertText";
      }
      case 9: {
        Element* e = static_cast<Element*>(pick(all(NodeKind::Element)));
        if (!e || e->isNoScope()) return "none";
        services->RemoveElement(e);
        return "RemoveElement";
      }
      default: {
        Node* t = pick(all(NodeKind::Text));
        if (!t) return "none";
        // The range runs from a random offset to the end of the same text. At the last offset it
        // is empty, and the paste only inserts.
        CComPtr<TxtRange> r = TxtRange::Create({t, below(t->data().size() + 1)}, {t, t->data().size()});
        note(t->parent(), false);
        r->pasteHTML(CComBSTR(u"<u>p</u>q"));
        return "pasteHTML";
      }
    }
  }
};

// Tells whether a change to the touched node may collapse this pointer. With direct set, a pointer
// in a child's text does not count, since its node is that text and not the touched one.
bool Inside(Node* touched, bool direct, IMarkupPointer* p) {
  Node* n = MarkupPointer::FromUnknown(p)->position().node;
  if (!touched || !n) return false;
  return direct ? n == touched : touched->contains(n);
}

}  // namespace

TEST(MarkupLive, RandomChangesKeepPointersInThePageAndInOrder) {
  const char16_t* page =
      u"<!DOCTYPE html><html><head><title>Page</title></head><body><h1 id=h>Title <i>one</i></h1>"
      u"<p class=x>Some <b>bold <i>and</i> more</b> text<br>next line</p><!--note-->"
      u"<ul><li>first</li><li>second <a href='#'>link</a></li></ul><table><tr><td>c1</td><td>c2</td></tr></table>"
      u"<comment id=m></comment><div>tail <span>end</span></div></body></html>";
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    auto doc = Load(page);
    // The note is still empty here and must be set before apply runs: calling an empty
    // std::function throws.
    Mutator m{doc, std::mt19937(seed), {}};
    std::vector<CComPtr<IMarkupPointer>> pointers;
    for (int i = 0; i < 40; ++i) {
      auto p = NewPointer(doc);
      p->MoveToMarkupPosition(Container(doc), static_cast<LONG>(m.below(MarkupItemCount(doc) + 1)));
      // Eight of the forty pointers get right gravity, so both kinds meet the same changes.
      if (i % 5 == 0) p->SetGravity(POINTER_GRAVITY_Right);
      pointers.push_back(p);
    }
    for (int step = 0; step < 60; ++step) {
      std::vector<LONG> before;
      for (auto& p : pointers) {
        LONG pos = -1;
        p->GetMarkupPosition(&pos);
        before.push_back(pos);
      }
      // No pointer is excused unless note says so, which holds steps without a note to the full
      // order check.
      std::vector<bool> loose(pointers.size(), false);
      // The lambda refers to this step's loose, so it has to be set again in each step; a kept one
      // would point at a destroyed vector. It overwrites every entry, which loses nothing as a
      // step calls note at most once.
      m.note = [&](Node* touched, bool direct) {
        for (size_t i = 0; i < pointers.size(); ++i) loose[i] = Inside(touched, direct, pointers[i]);
      };
      std::string what = m.apply();
      SCOPED_TRACE(what);
      ASSERT_NE(doc->body(), nullptr) << Narrow(InnerHtml(doc.p));
      std::vector<LONG> after;
      for (auto& p : pointers) {
        LONG pos = -1;
        ASSERT_EQ(p->GetMarkupPosition(&pos), S_OK) << "a pointer left the page";
        after.push_back(pos);
        ASSERT_LE(static_cast<size_t>(pos), MarkupItemCount(doc));
      }
      // Pointers that shared a place are skipped, because gravity may part them either way. Others
      // may meet but not cross: places 5 and 9 may become 7 and 7, but not 8 and 7.
      for (size_t i = 0; i < pointers.size(); ++i)
        for (size_t j = 0; j < pointers.size(); ++j)
          if (before[i] < before[j] && !loose[i] && !loose[j]) {
            ASSERT_LE(after[i], after[j]) << "pointers " << i << " and " << j << " changed order";
          }
    }
  }
}
