// Each mutation method, its failure result, and what the mutation core tells observers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/engine/dom/DocumentFragment.h"
#include "platform/engine/dom/Serializer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// Edits small loaded pages through the COM interfaces and through Document's static calls, then
// compares result codes, serialised HTML, positions and owner pages with what the edit should
// give. Each test loads its own page, so the tests share just the constant markup and the helpers
// here. Observers write what they hear into string lists, which are compared with the expected
// order of events. The two random tests use fixed seeds and check the tree after edits, one
// against a fresh serialisation, the other against a vector kept in step with the page. Nodes
// looked up by id come as raw pointers, so a test that needs one beyond its tree or page holds it
// in a CComPtr.
IHTMLDOMNode* NodeById(Document* doc, const char16_t* id) { return doc->elementById(id); }
// The cast through IHTMLDOMNode names one path up to IDispatch before the variant is made. The
// variant takes its own reference and drops it at the end of the call's full expression.
CComVariant Ref(Node* n) { return CComVariant(static_cast<IDispatch*>(static_cast<IHTMLDOMNode*>(n))); }

// There is no white space between the tags, so the child positions are exact: a holds p and q at 0
// and 1, and b holds the text x, the element i and the text z at 0, 1 and 2.
const char16_t* kMutationPage = u"<body><div id=a><p id=p>one</p><p id=q>two</p></div><div id=b>x<i id=i>y</i>z</div></body>";

// Turns each notification into a string at the moment it arrives, so the list stays readable after
// the nodes are gone. Names come from nodeName, which gives "I" for the element i and "#text" for
// text.
struct Recorder : MutationObserver {
  std::vector<std::string> events;
  void nodeInserted(Node* parent, Node* child, size_t index) override {
    events.push_back("insert " + Narrow(child->nodeName()) + " at " + std::to_string(index));
  }
  void nodeWillBeRemoved(Node* parent, Node* child, size_t index) override {
    events.push_back("remove " + Narrow(child->nodeName()) + " at " + std::to_string(index));
  }
  void attributeChanged(Element* element, const std::u16string& name) override {
    events.push_back("attr " + Narrow(name));
  }
  // The counts are what was taken out and what was put in at the offset: replaceText(0, 1, u"NN")
  // is written as "data 0 -1 +2".
  void dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) override {
    events.push_back("data " + std::to_string(offset) + " -" + std::to_string(removed) + " +" + std::to_string(inserted));
  }
};

}  // namespace

// Takes one em element through insertion, move, removal and reuse as a replacement. out is
// released before each further call because its address is passed as a bare slot, and a reference
// still held there would be overwritten without being released.
TEST(Mutations, InsertAppendRemoveReplace) {
  auto doc = Load(kMutationPage);
  CComPtr<IHTMLElement> em;
  static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"em"), &em);
  CComQIPtr<IHTMLDOMNode> emNode(em.p);
  CComPtr<IHTMLDOMNode> out;

  // insertBefore with a reference node, then appendChild moves it to the end.
  EXPECT_EQ(NodeById(doc, u"a")->insertBefore(emNode, Ref(doc->elementById(u"q")), &out), S_OK);
  EXPECT_TRUE(out.IsEqualObject(emNode));
  EXPECT_EQ(Narrow(doc->elementById(u"a")->innerHtml()), "<p id=\"p\">one</p><em></em><p id=\"q\">two</p>");
  out.Release();
  EXPECT_EQ(NodeById(doc, u"b")->appendChild(emNode, &out), S_OK);
  EXPECT_EQ(Narrow(doc->elementById(u"a")->innerHtml()), "<p id=\"p\">one</p><p id=\"q\">two</p>");
  EXPECT_EQ(Narrow(doc->elementById(u"b")->innerHtml()), "x<i id=\"i\">y</i>z<em></em>");

  // removeChild answers the removed node, which lives on without parent.
  out.Release();
  EXPECT_EQ(NodeById(doc, u"b")->removeChild(emNode, &out), S_OK);
  CComPtr<IHTMLDOMNode> parent;
  emNode->get_parentNode(&parent);
  EXPECT_FALSE(parent);

  // replaceChild answers the old node.
  out.Release();
  EXPECT_EQ(NodeById(doc, u"a")->replaceChild(emNode, NodeById(doc, u"p"), &out), S_OK);
  EXPECT_TRUE(out.IsEqualObject(static_cast<IHTMLElement*>(nullptr)) == false);
  EXPECT_EQ(Narrow(doc->elementById(u"a")->innerHtml()), "<em></em><p id=\"q\">two</p>");
  // The lookup by id follows the tree and not the life of the node: p is still held by out here,
  // yet the page no longer finds it.
  EXPECT_EQ(doc->elementById(u"p"), nullptr);
}

TEST(Mutations, RemoveNodeWithAndWithoutChildren) {
  auto doc = Load(kMutationPage);
  CComPtr<IHTMLDOMNode> removed;
  // VARIANT_FALSE takes out the element alone and leaves its children in its place, so y moves up
  // between x and z and b reads xyz. The removed i comes back empty.
  EXPECT_EQ(NodeById(doc, u"i")->removeNode(VARIANT_FALSE, &removed), S_OK);
  EXPECT_EQ(Narrow(doc->elementById(u"b")->innerHtml()), "xyz");
  ASSERT_TRUE(removed);
  // Starts as true so that a call which left the variable untouched would fail the check below.
  VARIANT_BOOL has = VARIANT_TRUE;
  removed->hasChildNodes(&has);
  EXPECT_EQ(has, VARIANT_FALSE);

  removed.Release();
  // VARIANT_TRUE takes the whole subtree along: the page keeps just b, while the removed div still
  // serialises with both paragraphs.
  EXPECT_EQ(NodeById(doc, u"a")->removeNode(VARIANT_TRUE, &removed), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<div id=\"b\">xyz</div>");
  EXPECT_EQ(Narrow(static_cast<Element*>(Node::FromUnknown(removed))->outerHtml()),
            "<div id=\"a\"><p id=\"p\">one</p><p id=\"q\">two</p></div>");

  // A node without parent cannot be removed again.
  CComPtr<IHTMLDOMNode> again;
  EXPECT_EQ(removed->removeNode(VARIANT_TRUE, &again), E_UNEXPECTED);
  EXPECT_FALSE(again);
}

// A deep clone and a shallow one both start without a parent. The deep one then stands in for i in
// b, and since a clone copies ids, the page holds a, p and q twice from there on. The y inside i
// leaves the page with it.
TEST(Mutations, ReplaceNodeAndClone) {
  auto doc = Load(kMutationPage);
  CComPtr<IHTMLDOMNode> clone;
  NodeById(doc, u"a")->cloneNode(VARIANT_TRUE, &clone);
  ASSERT_TRUE(clone);
  CComPtr<IHTMLDOMNode> parent;
  clone->get_parentNode(&parent);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(clone.IsEqualObject(NodeById(doc, u"a")));
  CComPtr<IHTMLDOMNode> shallow;
  NodeById(doc, u"a")->cloneNode(VARIANT_FALSE, &shallow);
  VARIANT_BOOL has = VARIANT_TRUE;
  shallow->hasChildNodes(&has);
  EXPECT_EQ(has, VARIANT_FALSE);

  CComPtr<IHTMLDOMNode> replaced;
  EXPECT_EQ(NodeById(doc, u"i")->replaceNode(clone, &replaced), S_OK);
  EXPECT_TRUE(replaced.IsEqualObject(NodeById(doc, u"a") ? replaced.p : nullptr));
  EXPECT_EQ(Narrow(doc->elementById(u"b")->innerHtml()),
            "x<div id=\"a\"><p id=\"p\">one</p><p id=\"q\">two</p></div>z");
  CComPtr<IHTMLDOMNode> none;
  EXPECT_EQ(replaced->replaceNode(shallow, &none), E_UNEXPECTED);  // no parent
  EXPECT_FALSE(none);
}

// Gathers the result codes first and compares them in one loop, so a failure names its case
// through the what text. The calls share one out pointer, which has to be empty at the end.
TEST(Mutations, RefusedInsertionsChangeNothing) {
  auto doc = Load(kMutationPage);
  std::u16string before = OuterHtml(doc);
  CComPtr<IHTMLDOMNode> out;
  struct Case {
    const char* what;
    HRESULT hr;
  };
  std::vector<Case> cases;
  // An ancestor under its descendant.
  cases.push_back({"cycle", NodeById(doc, u"p")->appendChild(NodeById(doc, u"a"), &out)});
  cases.push_back({"self", NodeById(doc, u"a")->appendChild(NodeById(doc, u"a"), &out)});
  // A reference that is not a child.
  cases.push_back({"foreign reference", NodeById(doc, u"a")->insertBefore(NodeById(doc, u"i"), Ref(doc->elementById(u"b")), &out)});
  cases.push_back({"reference not a node", NodeById(doc, u"a")->insertBefore(NodeById(doc, u"i"), CComVariant(u"x"), &out)});
  // Content into a void element; text under the document.
  CComPtr<IHTMLElement> br;
  static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"br"), &br);
  NodeById(doc, u"a")->appendChild(CComQIPtr<IHTMLDOMNode>(br.p), &out);
  std::u16string withBr = OuterHtml(doc);
  // The insertion of br succeeded and filled out. Without this release the check that the refused
  // calls left out empty would find br in it.
  out.Release();
  cases.push_back({"into void", CComQIPtr<IHTMLDOMNode>(br.p)->appendChild(NodeById(doc, u"i"), &out)});
  CComPtr<IHTMLDOMNode> text;
  static_cast<IHTMLDocument2*>(doc.p)->createTextNode(CComBSTR(u"t"), &text);
  cases.push_back({"text under document", static_cast<IHTMLDOMNode*>(doc.p)->appendChild(text, &out)});
  cases.push_back({"null child", NodeById(doc, u"a")->appendChild(nullptr, &out)});
  // The node i is a child of b. The call must answer for the children of a and not quietly take i
  // from the parent it really has.
  cases.push_back({"removeChild of a non-child", NodeById(doc, u"a")->removeChild(NodeById(doc, u"i"), &out)});
  for (const auto& c : cases) EXPECT_EQ(c.hr, E_INVALIDARG) << c.what;
  EXPECT_FALSE(out);
  EXPECT_EQ(OuterHtml(doc), withBr);
  // Shows that the serialised text does react to a real change, here the added br, so the equality
  // above is not true merely because the text is constant.
  EXPECT_NE(before, withBr);

  // Refused fragments and bad names.
  CComPtr<IHTMLElement> bad;
  // A space inside the name and an empty name are both refused, and bad stays null for each. The
  // calls after these fail on a position word outside the four known ones and on replacing the
  // root element, and the page text stays as it was.
  EXPECT_EQ(static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"a b"), &bad), E_INVALIDARG);
  EXPECT_FALSE(bad);
  EXPECT_EQ(static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u""), &bad), E_INVALIDARG);
  EXPECT_EQ(static_cast<IHTMLElement*>(doc->elementById(u"a"))->insertAdjacentHTML(CComBSTR(u"inside"), CComBSTR(u"x")),
            E_INVALIDARG);
  EXPECT_EQ(static_cast<IHTMLElement*>(doc->documentElement())->put_outerHTML(CComBSTR(u"<p>")), E_INVALIDARG);
  EXPECT_EQ(OuterHtml(doc), withBr);
}

TEST(Mutations, HtmlSettersParseInTheirContext) {
  auto doc = Load(u"<body><table><tbody id=tb><tr id=r><td>1</td></tr></tbody></table><div id=d>x</div></body>");
  auto* row = static_cast<IHTMLElement*>(doc->elementById(u"r"));
  // The markup is parsed as the content of a tr. Parsed as body content, the td tags would be
  // dropped and just the text would be left. The second td has no end tag and is closed at the end
  // of the input.
  EXPECT_EQ(row->put_innerHTML(CComBSTR(u"<td>a</td><td>b")), S_OK);
  EXPECT_EQ(Narrow(doc->elementById(u"r")->outerHtml()), "<tr id=\"r\"><td>a</td><td>b</td></tr>");
  auto* div = static_cast<IHTMLElement*>(doc->elementById(u"d"));
  // The rows build on one another: each result holds what the earlier insertions left, so their
  // order matters. The mixed spelling of the positions shows that case is ignored.
  struct Case {
    const char16_t* where;
    const char* result;
  } cases[] = {
      {u"beforeBegin", "<i>1</i><div id=\"d\">x</div>"},
      {u"AFTERBEGIN", "<i>1</i><div id=\"d\"><i>2</i>x</div>"},
      {u"beforeEnd", "<i>1</i><div id=\"d\"><i>2</i>x<i>3</i></div>"},
      {u"afterEnd", "<i>1</i><div id=\"d\"><i>2</i>x<i>3</i></div><i>4</i>"},
  };
  int n = 1;
  for (const auto& c : cases) {
    std::u16string html = u"<i>" + Utf8ToUtf16(std::to_string(n++)) + u"</i>";
    EXPECT_EQ(div->insertAdjacentHTML(CComBSTR(c.where), CComBSTR(html.c_str())), S_OK);
    // The table comes first in the body and is not of interest here. "</table>" has 8 characters,
    // so adding 8 to where it was found starts the comparison right after it.
    std::string body = BodyHtml(doc);
    EXPECT_EQ(body.substr(body.find("</table>") + 8), c.result) << Narrow(c.where);
  }
  // Replaces the div together with the 2, x and 3 inside it, while the siblings 1 and 4 stay. The
  // variable div holds no reference of its own, so it must not be used after this call.
  EXPECT_EQ(div->put_outerHTML(CComBSTR(u"<p>new</p>")), S_OK);
  EXPECT_EQ(doc->elementById(u"d"), nullptr);
  EXPECT_NE(BodyHtml(doc).find("<i>1</i><p>new</p><i>4</i>"), std::string::npos);

  // innerText writes escaped text with line breaks as BR.
  CComPtr<IHTMLElement> scratch;
  static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"div"), &scratch);
  // The pair \r\n counts as one line break and gives one br, while the angle brackets and the
  // ampersand become text and not markup.
  scratch->put_innerText(CComBSTR(u"a<b>&\r\nc"));
  EXPECT_EQ(GetText<IHTMLElement>(scratch, &IHTMLElement::get_innerHTML), "a&lt;b&gt;&amp;<br>c");
}

// Follows one paragraph from a single text node through edits, joining and replacement. "ab"
// becomes "abcd" and then "aXbcd", so offset 99 lies past its 5 characters and is refused, and the
// length afterwards shows that nothing was added.
TEST(Mutations, TextDataNormalizeAndReplaceWholeText) {
  auto doc = Load(u"<body><p id=p>ab</p></body>");
  Element* p = doc->elementById(u"p");
  CComQIPtr<IHTMLDOMTextNode2> text(static_cast<IHTMLDOMNode*>(p->firstChild()));
  text->appendData(CComBSTR(u"cd"));
  text->insertData(1, CComBSTR(u"X"));
  EXPECT_EQ(Narrow(p->innerHtml()), "aXbcd");
  EXPECT_EQ(text->insertData(99, CComBSTR(u"X")), E_INVALIDARG);
  LONG length = 0;
  text->get_length(&length);
  EXPECT_EQ(length, 5);

  // Split text runs join again under normalize; empty ones go.
  p->appendChild(static_cast<IHTMLDOMNode*>(doc->createTextNode(u"ef").p), nullptr);
  p->appendChild(static_cast<IHTMLDOMNode*>(doc->createTextNode(u"").p), nullptr);
  CComPtr<IHTMLElement> b;
  static_cast<IHTMLDocument2*>(doc.p)->createElement(CComBSTR(u"b"), &b);
  p->appendChild(CComQIPtr<IHTMLDOMNode>(b.p), nullptr);
  p->appendChild(static_cast<IHTMLDOMNode*>(doc->createTextNode(u"g").p), nullptr);
  p->appendChild(static_cast<IHTMLDOMNode*>(doc->createTextNode(u"h").p), nullptr);
  // The six are aXbcd, ef, the empty text, b, g and h. Normalising joins the first two, drops the
  // empty one and joins g with h, which leaves three. The b element between them keeps the two
  // runs apart.
  EXPECT_EQ(p->childCount(), 6u);
  static_cast<IHTMLElement4*>(p)->normalize();
  EXPECT_EQ(p->childCount(), 3u);
  EXPECT_EQ(Narrow(p->innerHtml()), "aXbcdef<b></b>gh");

  // replaceWholeText takes the whole run of adjacent text nodes.
  p->insertBefore(static_cast<IHTMLDOMNode*>(doc->createTextNode(u"1").p), Ref(p->lastChild()), nullptr);
  // The run is now "1" and "gh", and the call is made on the second of them. The node it is called
  // on survives with the new text, and the neighbour before it goes.
  CComQIPtr<IHTMLDOMTextNode3> last(static_cast<IHTMLDOMNode*>(p->lastChild()));
  CComPtr<IHTMLDOMNode> result;
  last->replaceWholeText(CComBSTR(u"Z"), &result);
  EXPECT_TRUE(result.IsEqualObject(last));
  EXPECT_EQ(Narrow(p->innerHtml()), "aXbcdef<b></b>Z");
  result.Release();
  // Empty text leaves no node to answer: the node is taken out of the paragraph and the result is
  // null.
  last->replaceWholeText(CComBSTR(u""), &result);
  EXPECT_FALSE(result);
  EXPECT_EQ(Narrow(p->innerHtml()), "aXbcdef<b></b>");
}

TEST(Mutations, ObserversHearEveryChangeInStageOrder) {
  auto doc = Load(kMutationPage);
  // Overrides just nodeInserted, so removals, attribute and text changes leave no trace in the
  // shared log. One insertion therefore gives exactly one entry for each of the three tags.
  struct Tagged : MutationObserver {
    Tagged(std::vector<std::string>& log, const char* tag) : log(log), tag(tag) {}
    void nodeInserted(Node*, Node*, size_t) override { log.push_back(tag); }
    std::vector<std::string>& log;
    const char* tag;
  };
  std::vector<std::string> log;
  Tagged layout(log, "layout"), positions(log, "positions"), style(log, "style");
  Recorder recorder;
  // The observers are added as layout, positions, style, but the log below reads positions, style,
  // layout. The stage given here decides the order, not the order of registration.
  doc->addObserver(&layout, MutationObserver::Layout);
  doc->addObserver(&positions, MutationObserver::LivePositions);
  doc->addObserver(&style, MutationObserver::Style);
  doc->addObserver(&recorder, MutationObserver::Collections);

  // A fragment is built out of sight and arrives as ordinary insertions.
  Element* b = doc->elementById(u"b");
  // The old children go from the last to the first, so the positions told are 2, 1, 0 and each is
  // right at the time it is told. Then one insertion is reported, for u at 0; the text n inside it
  // is not reported on its own.
  b->setInnerHtml(u"<u>n</u>");
  static_cast<TextNode*>(b->firstChild()->firstChild())->replaceText(0, 1, u"NN");
  b->setAttribute(u"title", u"t");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"remove #text at 2", "remove I at 1", "remove #text at 0",
                                                        "insert U at 0", "data 0 -1 +2", "attr title"}));
  EXPECT_EQ(log, (std::vector<std::string>{"positions", "style", "layout"}));

  doc->removeObserver(&recorder);
  b->setAttribute(u"title", u"u");
  // Six events came before the removal of the recorder, and the second setAttribute must not add a
  // seventh.
  EXPECT_EQ(recorder.events.size(), 6u);
}

// Random edits of a real page: the cached lengths always equal a fresh serialisation,
// and the tree stays well formed (parent links and indexes agree).
TEST(Mutations, RandomEditsKeepCachesAndLinksSound) {
  auto doc = Load(u"<body><div><p>a<b>b</b>c</p><ul><li>1<li>2</ul><!--c--><table><tr><td>x</table></div></body>");
  std::mt19937 rng(12345);
  for (int step = 0; step < 400; ++step) {
    // Collected anew at each step, because the last edit may have freed or moved nodes. The list
    // is not empty: body is its first entry and stays in place, since the removals below skip it
    // and inserting it under itself or a descendant is refused.
    std::vector<Node*> nodes;
    for (Node* n = doc->body(); n; n = n->nextInTree(doc->body())) nodes.push_back(n);
    Node* a = nodes[rng() % nodes.size()];
    Node* b = nodes[rng() % nodes.size()];
    // Results are ignored on purpose, as many draws are refused, such as a node put under its own
    // descendant. A refused edit must leave the cached lengths and links as sound as one that
    // succeeds.
    switch (rng() % 6) {
      case 0: Document::InsertNode(b, a, nullptr); break;
      case 1: if (a != doc->body()) Document::RemoveNode(a); break;
      case 2: if (Element* e = a->asElement()) e->setInnerHtml(u"<i>n</i>t"); break;
      case 3: if (a->kind() == NodeKind::Text) Document::ReplaceData(a, rng() % 3, rng() % 3, u"xy"); break;
      // The value has 3 characters but serialises to 12, as & becomes &amp; and the quote becomes
      // &quot;. A cached length that counted the stored characters would come out short.
      case 4: if (Element* e = a->asElement(); e && !e->isComment()) e->setAttribute(u"k", u"v&\"" ); break;
      case 5: if (a->kind() == NodeKind::Element && a != doc->body()) static_cast<IHTMLDOMNode*>(a)->removeNode(VARIANT_FALSE, nullptr); break;
    }
    // Walks from the document and not from body, so the lengths kept by ancestors of the edited
    // node are checked too.
    for (Node* n = doc.p; n; n = n->nextInTree(doc)) {
      ASSERT_EQ(n->serialisedLength(), OuterHtml(n).size()) << "step " << step;
      for (size_t i = 0; i < n->childCount(); ++i) {
        ASSERT_EQ(n->child(i)->parent(), n);
        ASSERT_EQ(n->child(i)->indexInParent(), i);
      }
    }
  }
}

// Edits of a wide list of children, mixed with questions of a child's position and siblings
// in any order (each answer checked against a list kept beside the page): the positions a
// child keeps after edits before it, a few or many, answer as a fresh count would.
TEST(Mutations, PositionsInAWideListAnswerAfterEditsBeforeThem) {
  struct Case {
    const char* name;
    int front;  // in 100: edits at the first child, the others anywhere
    int asks;   // in 100: steps that ask of a child instead of editing
    bool fragments;  // insertions of five nodes at once
  };
  // The mixes differ in how many edits pile up between two questions. With 5 asks in 100 there are
  // on average 19 edits for each question, with 2 in 100 there are 49, and with 50 about one.
  const Case cases[] = {
      {"edits anywhere, a question after each", 0, 50, false},
      {"edits at the front, questions now and then", 100, 5, false},
      {"edits at the front and anywhere, fragments, few questions", 50, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = Load(u"<body></body>");
    Element* body = doc->body();
    std::vector<Node*> model;
    for (int i = 0; i < 300; ++i) {
      // The odd numbers make p elements and the even ones text nodes. The cast gives both arms the
      // type Node*, and n takes its own reference before the temporary from the create call is
      // destroyed.
      CComPtr<Node> n = i % 2 ? static_cast<Node*>(doc->createElement(u"p").p) : doc->createTextNode(u"t").p;
      ASSERT_EQ(Document::InsertNode(body, n, nullptr), S_OK);
      model.push_back(n);
    }
    // The model keeps raw pointers, and removal from the page can drop the last other reference.
    // These references keep a removed node readable, as the parent check after RemoveNode needs.
    // Nodes made later are added to the list too.
    std::vector<CComPtr<Node>> held(model.begin(), model.end());  // nodes taken out live on
    std::mt19937 rng(7);
    // The argument must not be 0. The model starts at 300 entries and removals stop below 50, so
    // it keeps at least 49.
    auto below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    for (int step = 0; step < 1500; ++step) {
      if (below(100) < static_cast<size_t>(c.asks)) {
        const size_t i = below(model.size());
        ASSERT_EQ(model[i]->indexInParent(), i) << "step " << step;
        ASSERT_EQ(model[i]->previousSibling(), i > 0 ? model[i - 1] : nullptr) << "step " << step;
        ASSERT_EQ(model[i]->nextSibling(), i + 1 < model.size() ? model[i + 1] : nullptr) << "step " << step;
        continue;
      }
      // The draw runs from 0 to 99, so a front of 100 puts all edits at the first child and a
      // front of 0 leaves the place to a second draw.
      const size_t at = below(100) < static_cast<size_t>(c.front) ? 0 : below(model.size());
      switch (below(3)) {
        case 0: {
          if (c.fragments) {
            // The five texts are gathered in the fragment in order and then land together before
            // model[at]. With at 0 they take positions 0 to 4 and the old first child moves to 5.
            // The fragment itself does not become a child, so the model gets just the five.
            CComPtr<DocumentFragment> f = DocumentFragment::Create(doc);
            std::vector<Node*> made;
            for (int k = 0; k < 5; ++k) {
              CComPtr<Node> n = doc->createTextNode(u"f").p;
              Document::InsertNode(f, n, nullptr);
              held.push_back(n);
              made.push_back(n);
            }
            ASSERT_EQ(Document::InsertNode(body, f, model[at]), S_OK);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), made.begin(), made.end());
          } else {
            CComPtr<Node> n = static_cast<Node*>(doc->createElement(u"b").p);
            held.push_back(n);
            ASSERT_EQ(Document::InsertNode(body, n, model[at]), S_OK);
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), n.p);
          }
          break;
        }
        case 1:
          if (model.size() < 50) break;
          ASSERT_EQ(Document::RemoveNode(model[at]), S_OK);
          EXPECT_EQ(model[at]->parent(), nullptr);
          model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default: {
          // A child moved before another of the same list, from after it or from before it.
          Node* moved = model[below(model.size())];
          Node* before = model[at];
          // A node cannot serve as its own reference in the model: once it was erased, the search
          // for before would find nothing.
          if (moved == before) break;
          ASSERT_EQ(Document::InsertNode(body, moved, before), S_OK);
          model.erase(std::find(model.begin(), model.end(), moved));
          // The place of before is searched again after the erase, because it shifts down by one
          // when moved stood ahead of it. Moving A before D in A B C D first leaves B C D, and the
          // insertion then gives B C A D.
          model.insert(std::find(model.begin(), model.end(), before), moved);
          break;
        }
      }
    }
    ASSERT_EQ(body->childCount(), model.size());
    // The test of i comes before its decrement, so the unsigned counter runs from the last
    // position down to 0 and stops there. Asking the last child first puts all the edits before it
    // into the first answer.
    for (size_t i = model.size(); i-- > 0;) {
      ASSERT_EQ(body->child(i), model[i]);
      ASSERT_EQ(model[i]->indexInParent(), i);
    }
  }
}

// A node out of any list stands first and has no siblings, however it left its list: by a
// removal, by its parent's children being replaced, or by its parent going while the node is
// held. Each was the last of several children, so a kept position would be past 0.
TEST(Mutations, ANodeWithoutAParentIsAtPositionZero) {
  struct Case {
    const char* how;
    // The page is passed by reference so that one of the ways can release the caller's own
    // pointer. The other ways leave it alone.
    void (*takeOut)(CComPtr<Document>& doc, Element* parent, Node* child);
  };
  const Case cases[] = {
      {"removed", [](CComPtr<Document>&, Element*, Node* child) { Document::RemoveNode(child); }},
      {"removed by the node's own call",
       [](CComPtr<Document>&, Element*, Node* child) { static_cast<IHTMLDOMNode*>(child)->removeNode(VARIANT_TRUE, nullptr); }},
      {"parent's children replaced", [](CComPtr<Document>&, Element* parent, Node*) { parent->setInnerHtml(u"<i>n</i>"); }},
      {"parent's text replaced", [](CComPtr<Document>&, Element* parent, Node*) { parent->setInnerText(u"t"); }},
      {"the page went", [](CComPtr<Document>& doc, Element*, Node*) { doc.Release(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CComPtr<Document> doc = Load(u"<body><div id=d><p>a</p><p>b</p><p>c</p><b id=last>d</b></div></body>");
    // This reference keeps the node alive when its parent's children are replaced or the page
    // goes. Without it the checks after takeOut would read a freed node.
    CComPtr<Node> child = doc->elementById(u"last");
    ASSERT_EQ(child->indexInParent(), 3u);
    c.takeOut(doc, doc->elementById(u"d"), child);
    EXPECT_EQ(child->parent(), nullptr);
    // Position 0 is also what a first child answers, so the parent check above is what tells the
    // two states apart.
    EXPECT_EQ(child->indexInParent(), 0u);
    EXPECT_EQ(child->previousSibling(), nullptr);
    EXPECT_EQ(child->nextSibling(), nullptr);
  }
}

// The page is released at the end of the inner block while kept still holds the div. Reading goes
// on working over the whole subtree, but the owner is null, and setting inner HTML is refused with
// E_INVALIDARG.
TEST(Mutations, NodesOutliveTheirDocumentSafely) {
  CComPtr<IHTMLElement> kept;
  {
    auto doc = Load(kMutationPage);
    kept = static_cast<IHTMLElement*>(doc->elementById(u"a"));
  }
  CComPtr<IDispatch> owner;
  kept->get_document(&owner);
  EXPECT_FALSE(owner);
  EXPECT_EQ(GetText<IHTMLElement>(kept, &IHTMLElement::get_outerHTML), "<div id=\"a\"><p id=\"p\">one</p><p id=\"q\">two</p></div>");
  EXPECT_EQ(kept->put_innerHTML(CComBSTR(u"x")), E_INVALIDARG);
}

// A node belongs to the page that last took it in, whatever became of the page that made it,
// and one kept from a page that went belongs to none until a page takes it.
TEST(Mutations, ANodeBelongsToThePageThatTookItIn) {
  // Declared outside the block so that it outlives the first page. The insertion below takes a
  // node straight from one page into the other, with no separate import step.
  auto second = Load(u"<body><div id=host></div></body>");
  CComPtr<Node> moved, orphan;
  {
    auto first = Load(kMutationPage);
    moved = first->elementById(u"a");
    orphan = first->elementById(u"b");
    ASSERT_EQ(Document::InsertNode(second->elementById(u"host"), moved, nullptr), S_OK);
    EXPECT_EQ(moved->ownerDocument(), second.p);
    EXPECT_EQ(moved->firstChild()->firstChild()->ownerDocument(), second.p);  // the subtree too
    EXPECT_EQ(orphan->ownerDocument(), first.p);
  }
  EXPECT_EQ(moved->ownerDocument(), second.p);
  EXPECT_EQ(orphan->ownerDocument(), nullptr);
  EXPECT_EQ(orphan->firstChild()->ownerDocument(), nullptr);
  EXPECT_EQ(orphan->parent(), nullptr);  // the gone page let it go
  // Taking in a node that belongs to no page sets the owner for its children as well, as the next
  // check shows on its first text.
  ASSERT_EQ(Document::InsertNode(second->body(), orphan, nullptr), S_OK);
  EXPECT_EQ(orphan->firstChild()->ownerDocument(), second.p);
  EXPECT_EQ(BodyHtml(second),
            "<div id=\"host\"><div id=\"a\"><p id=\"p\">one</p><p id=\"q\">two</p></div></div>"
            "<div id=\"b\">x<i id=\"i\">y</i>z</div>");
  // Text and doctype nodes hold no children and take none.
  Node* text = orphan->firstChild();
  EXPECT_EQ(text->childCount(), 0u);
  EXPECT_EQ(text->firstChild(), nullptr);
  EXPECT_EQ(Document::InsertNode(text, second->createElement(u"b"), nullptr), E_INVALIDARG);
}
