// DOM ranges through the COM surface, after the DOM standard.
#include <gtest/gtest.h>

#include "MarkupTestUtil.h"
#include "platform/engine/DomRange.h"

using namespace engine;
using namespace enginetest;
using namespace markuptest;

namespace {

// Checks a range's boundaries, queries and edits on small pages spelled out in each test. A test
// makes a range through IDocumentRange, places its ends on nodes found by text or id, and compares
// the range's text or BODY's markup with an exact string. Steps within a test share range and
// document, so later expectations build on what earlier steps left.
CComPtr<IHTMLDOMRange> NewRange(Document* doc) {
  CComQIPtr<IDocumentRange> dr(static_cast<IHTMLDocument2*>(doc));
  EXPECT_NE(dr.p, nullptr);
  CComPtr<IHTMLDOMRange> r;
  dr->createRange(&r);
  return r;
}

// The cast picks the IDispatch reached through IHTMLDOMNode. No reference is added, so the node
// must be kept alive by its owner during the call.
IDispatch* D(Node* n) { return static_cast<IHTMLDOMNode*>(n); }

std::string Str(IHTMLDOMRange* r) { return GetText<IHTMLDOMRange>(r, &IHTMLDOMRange::toString); }

}  // namespace

TEST(DomRange, BoundariesAndQueries) {
  auto doc = Load(u"<body><p id=p>ab<b id=b>cd</b>ef</p><div id=d>gh</div></body>");
  auto r = NewRange(doc);
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  r->get_collapsed(&collapsed);
  EXPECT_EQ(collapsed, VARIANT_TRUE);
  Node* ab = FindText(doc, u"ab");
  Node* gh = FindText(doc, u"gh");
  ASSERT_EQ(r->setStart(D(ab), 1), S_OK);
  ASSERT_EQ(r->setEnd(D(gh), 1), S_OK);
  // Start (ab, 1) leaves out a and end (gh, 1) leaves out h, so b, cd, ef and g remain.
  EXPECT_EQ(Str(r), "bcdefg");
  CComPtr<IHTMLDOMNode> common;
  r->get_commonAncestorContainer(&common);
  EXPECT_TRUE(common.IsEqualObject(static_cast<IHTMLElement*>(doc->body())));
  EXPECT_EQ(r->setStart(D(ab), 3), E_INVALIDARG);  // beyond the node's length
  // A start after the end takes the end along.
  r->setStart(D(gh), 2);
  LONG offset = -1;
  r->get_endOffset(&offset);
  EXPECT_EQ(offset, 2);
  // Selecting a node puts both ends in its parent: (p, 1) and (p, 2), as b is the second of p's
  // three children.
  r->selectNode(D(doc->elementById(u"b")));
  EXPECT_EQ(Str(r), "cd");
  r->get_startOffset(&offset);
  EXPECT_EQ(offset, 1);
  r->selectNodeContents(D(doc->elementById(u"p")));
  r->get_endOffset(&offset);
  EXPECT_EQ(offset, 3);
  r->setStartAfter(D(doc->elementById(u"b")));
  EXPECT_EQ(Str(r), "ef");
  r->collapse(VARIANT_TRUE);
  EXPECT_EQ(Str(r), "");
}

TEST(DomRange, CompareBoundaryPoints) {
  auto doc = Load(u"<body><p id=p>ab<b id=b>cd</b>ef</p></body>");
  auto a = NewRange(doc), b = NewRange(doc);
  a->selectNode(D(doc->elementById(u"b")));
  b->selectNodeContents(D(doc->elementById(u"b")));
  LONG c = 9;
  // Range a runs from (p, 1) to (p, 2) and range b lies inside it. The first word of a constant
  // names b's boundary and the second a's: START_TO_END sets a's end against b's start, which lies
  // earlier, hence 1.
  struct Case {
    short how;
    LONG want;
  } cases[] = {{START_TO_START, -1}, {START_TO_END, 1}, {END_TO_END, 1}, {END_TO_START, -1}};
  for (auto& k : cases) {
    ASSERT_EQ(a->compareBoundaryPoints(k.how, b, &c), S_OK);
    EXPECT_EQ(c, k.want) << k.how;
  }
  EXPECT_EQ(a->compareBoundaryPoints(7, b, &c), E_INVALIDARG);
  auto other = Load(u"<body>x</body>");
  auto far = NewRange(other);
  EXPECT_EQ(a->compareBoundaryPoints(START_TO_START, far, &c), E_INVALIDARG);
}

TEST(DomRange, DeleteInsertSurround) {
  auto doc = Load(u"<body><p id=p>ab<b id=b>cd</b>ef</p></body>");
  auto r = NewRange(doc);
  // Both text nodes are looked up while their text is whole; after the deletion they read a and d,
  // and a search for ab or cd would find nothing.
  r->setStart(D(FindText(doc, u"ab")), 1);
  r->setEnd(D(FindText(doc, u"cd")), 1);
  ASSERT_EQ(r->deleteContents(), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\">a<b id=\"b\">d</b>ef</p>");
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  r->get_collapsed(&collapsed);
  EXPECT_EQ(collapsed, VARIANT_TRUE);
  // Insert into the middle of a text node: it is split, the range spans the node.
  r->setStart(D(FindText(doc, u"ef")), 1);
  r->collapse(VARIANT_TRUE);
  CComPtr<Element> i = doc->createElement(u"i");
  ASSERT_EQ(r->insertNode(D(i)), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\">a<b id=\"b\">d</b>e<i></i>f</p>");
  EXPECT_EQ(r->insertNode(D(doc->elementById(u"p"))), E_INVALIDARG);  // would hold itself
  // Surround text that lies in one parent.
  r->setStart(D(FindText(doc, u"a")), 0);
  // The children of p are now a, the b element, e, the i element and f, so (p, 2) lies right after
  // the b element.
  r->setEnd(D(doc->elementById(u"p")), 2);
  CComPtr<Element> u = doc->createElement(u"u");
  ASSERT_EQ(r->surroundContents(D(u)), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\"><u>a<b id=\"b\">d</b></u>e<i></i>f</p>");
  // A range cutting an element cannot be surrounded.
  r->setStart(D(FindText(doc, u"d")), 0);
  // The start lies in b within u and the end in p's own text, so wrapping would cut both elements.
  r->setEnd(D(FindText(doc, u"e")), 1);
  CComPtr<Element> s = doc->createElement(u"s");
  EXPECT_EQ(r->surroundContents(D(s)), E_UNEXPECTED);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\"><u>a<b id=\"b\">d</b></u>e<i></i>f</p>");
  CComPtr<IHTMLDOMRange> copy;
  r->cloneRange(&copy);
  EXPECT_EQ(Str(copy), Str(r));
  EXPECT_EQ(r->detach(), S_OK);
}

TEST(DomRange, DeleteAcrossElementsKeepsTheCutEnds) {
  auto doc = Load(u"<body><p>ab<b>cd</b></p><p>ef<i>gh</i>ij</p></body>");
  auto r = NewRange(doc);
  // The range cuts the b and i elements and covers ef whole: d, ef and g go, while the two
  // paragraphs stay apart instead of being joined.
  r->setStart(D(FindText(doc, u"cd")), 1);
  r->setEnd(D(FindText(doc, u"gh")), 1);
  r->deleteContents();
  EXPECT_EQ(BodyHtml(doc), "<p>ab<b>c</b></p><p><i>h</i>ij</p>");
}
