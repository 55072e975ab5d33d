// DOM ranges through the COM surface, after the DOM standard.
#include <gtest/gtest.h>

#include "platform/engine/positions/DomRange.h"
#include "platform/engine/dom/Serializer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

namespace {

// The document is viewed as IHTMLDocument2 first, so that the query for IDocumentRange starts from
// one definite interface. The returned pointer owns the range, which can therefore outlive the
// caller's hold on the page.
CComPtr<IHTMLDOMRange> NewRange(Document* doc) {
  CComQIPtr<IDocumentRange> dr(static_cast<IHTMLDocument2*>(doc));
  EXPECT_NE(dr.p, nullptr);
  CComPtr<IHTMLDOMRange> r;
  dr->createRange(&r);
  return r;
}

// The cast through IHTMLDOMNode picks one path to IDispatch and adds no reference, so the node has
// to stay alive for the call it is passed to.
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
  // From after "b"'s predecessor to after "g": the range takes "b", the whole of "cd" and "ef",
  // then "g". P and DIV share only BODY as their nearest common ancestor.
  ASSERT_EQ(r->setStart(D(ab), 1), S_OK);
  ASSERT_EQ(r->setEnd(D(gh), 1), S_OK);
  EXPECT_EQ(Str(r), "bcdefg");
  CComPtr<IHTMLDOMNode> common;
  r->get_commonAncestorContainer(&common);
  EXPECT_TRUE(common.IsEqualObject(static_cast<IHTMLElement*>(doc->body())));
  EXPECT_EQ(r->setStart(D(ab), 3), E_INVALIDARG);  // beyond the node's length
  // A start after the end takes the end along.
  r->setStart(D(gh), 2);
  LONG offset = -1;
  // The end stood at offset 1 of "gh"; a start at 2 would lie behind it, so the end moves to 2 as
  // well.
  r->get_endOffset(&offset);
  EXPECT_EQ(offset, 2);
  r->selectNode(D(doc->elementById(u"b")));
  EXPECT_EQ(Str(r), "cd");
  // Selecting a node places both ends in its parent, counted in children: B is child 1 of P, after
  // "ab", so the start offset is 1.
  r->get_startOffset(&offset);
  EXPECT_EQ(offset, 1);
  r->selectNodeContents(D(doc->elementById(u"p")));
  // Selecting contents places the ends inside the node itself; P has three children, "ab", B and
  // "ef", so the end offset is 3.
  r->get_endOffset(&offset);
  EXPECT_EQ(offset, 3);
  // Only the start moves, to offset 2 of P; the end stays at 3, which leaves just "ef".
  r->setStartAfter(D(doc->elementById(u"b")));
  EXPECT_EQ(Str(r), "ef");
  r->collapse(VARIANT_TRUE);
  EXPECT_EQ(Str(r), "");
}

// Range a runs from (P, 1) to (P, 2), around B; range b from (B, 0) to (B, 1), inside it. In each
// constant the first word names the end of the argument and the second the end of the range
// called: START_TO_END sets a's end against b's start and gives 1, END_TO_START sets a's start
// against b's end and gives -1.
TEST(DomRange, CompareBoundaryPoints) {
  auto doc = Load(u"<body><p id=p>ab<b id=b>cd</b>ef</p></body>");
  auto a = NewRange(doc), b = NewRange(doc);
  a->selectNode(D(doc->elementById(u"b")));
  b->selectNodeContents(D(doc->elementById(u"b")));
  LONG c = 9;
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
  // Reset to a value no comparison yields, so that the check below shows a refused call leaves the
  // output alone.
  c = 9;
  EXPECT_EQ(a->compareBoundaryPoints(START_TO_START, far, &c), E_INVALIDARG);
  EXPECT_EQ(c, 9) << "ranges of two pages are not equal";
}

// A range at a page's own level does not keep its page alive: when the page goes its ends are
// left unplaced. It then answers as a range of no page: nothing to compare, read or change,
// until it is placed again.
TEST(DomRange, ARangeAtThePagesLevelIsUnplacedWhenThePageGoes) {
  auto doc = Load(u"<body><p id=p>ab</p></body>");
  auto live = NewRange(doc);
  live->selectNodeContents(D(doc->elementById(u"p")));
  CComPtr<IHTMLDOMRange> r;
  {
    auto going = Load(u"<body><p>gone</p></body>");
    r = NewRange(going);
    // Both ends now stand in the document node rather than in a node below it. The inner scope
    // then drops the test's hold on the page while r lives on.
    r->setEnd(D(going), 1);
  }
  CComPtr<IHTMLDOMNode> node;
  r->get_startContainer(&node);
  EXPECT_EQ(node, nullptr);
  // The same pointer can be passed again because the call before left it null; CComPtr's address
  // operator expects an empty pointer.
  r->get_endContainer(&node);
  EXPECT_EQ(node, nullptr);
  r->get_commonAncestorContainer(&node);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(Str(r), "");
  LONG c = 9;
  // The unplaced range is tried on both sides, as the range called and as the argument; either way
  // the call is refused and c keeps its 9.
  EXPECT_EQ(r->compareBoundaryPoints(START_TO_START, live, &c), E_INVALIDARG);
  EXPECT_EQ(live->compareBoundaryPoints(END_TO_START, r, &c), E_INVALIDARG);
  EXPECT_EQ(c, 9);
  EXPECT_EQ(r->deleteContents(), E_UNEXPECTED);
  CComPtr<IHTMLDOMNode> fragment;
  EXPECT_EQ(r->extractContents(&fragment), E_UNEXPECTED);
  EXPECT_EQ(r->cloneContents(&fragment), E_UNEXPECTED);
  // The node comes from the live page, so the refusal is due to the range and not to its argument.
  // The same holds for P below, which must still be in its place afterwards.
  auto text = doc->createTextNode(u"x");
  EXPECT_EQ(r->insertNode(D(text)), E_UNEXPECTED);
  EXPECT_EQ(r->surroundContents(D(doc->elementById(u"p"))), E_UNEXPECTED);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\">ab</p>");
  CComPtr<IHTMLDOMRange> copy;
  r->cloneRange(&copy);
  copy->get_startContainer(&node);
  EXPECT_EQ(node, nullptr);
  // Placed on a live page, both ends stand there.
  EXPECT_EQ(r->setStart(D(FindText(doc, u"ab")), 1), S_OK);
  EXPECT_EQ(Str(r), "");
  r->get_endContainer(&node);
  EXPECT_EQ(node, static_cast<IHTMLDOMNode*>(FindText(doc, u"ab")));
  EXPECT_EQ(r->compareBoundaryPoints(START_TO_START, live, &c), S_OK);
  // The start of live is (P, 0), while r starts at offset 1 inside P's first child, which comes
  // later in document order.
  EXPECT_EQ(c, 1);
}

TEST(DomRange, DeleteInsertSurround) {
  auto doc = Load(u"<body><p id=p>ab<b id=b>cd</b>ef</p></body>");
  auto r = NewRange(doc);
  r->setStart(D(FindText(doc, u"ab")), 1);
  r->setEnd(D(FindText(doc, u"cd")), 1);
  // "b" and "c" go, but B itself is cut by the range's end and so stays, holding "d".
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
  r->setEnd(D(doc->elementById(u"p")), 2);
  CComPtr<Element> u = doc->createElement(u"u");
  ASSERT_EQ(r->surroundContents(D(u)), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\"><u>a<b id=\"b\">d</b></u>e<i></i>f</p>");
  // A range cutting an element cannot be surrounded.
  r->setStart(D(FindText(doc, u"d")), 0);
  // The start lies inside B within U, the end in "e" outside both, so U and B are each covered
  // only in part. The refusal must come before anything is moved, as the unchanged page below
  // checks.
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
  r->setStart(D(FindText(doc, u"cd")), 1);
  r->setEnd(D(FindText(doc, u"gh")), 1);
  r->deleteContents();
  EXPECT_EQ(BodyHtml(doc), "<p>ab<b>c</b></p><p><i>h</i>ij</p>");
}

namespace {

// A pointer that yields no node gives "(null)", which keeps it apart from an empty fragment's "".
std::string FragmentHtml(IHTMLDOMNode* fragment) {
  Node* n = Node::FromUnknown(fragment);
  return n ? Narrow(InnerHtml(n)) : "(null)";
}

// The ends are named by the text of their nodes, with offsets counted inside those texts, so a
// page used here needs a different text in each node.
struct ContentCase {
  const char* name;
  const char16_t* startText;
  size_t startOffset;
  const char16_t* endText;
  size_t endOffset;
  const char* content;    // the fragment, as HTML
  const char* extracted;  // BODY after extraction
};

}  // namespace

TEST(DomRange, ExtractAndCloneContents) {
  const char16_t* page = u"<body><p>ab<b>cd</b>ef</p><p>gh<i>ij</i></p></body>";
  ContentCase cases[] = {
      {"inside one text node", u"ab", 0, u"ab", 1, "a", "<p>b<b>cd</b>ef</p><p>gh<i>ij</i></p>"},
      {"text and a whole element", u"ab", 1, u"ef", 1, "b<b>cd</b>e", "<p>af</p><p>gh<i>ij</i></p>"},
      {"cut elements come as copies with their part", u"cd", 1, u"ij", 1,
       "<p><b>d</b>ef</p><p>gh<i>i</i></p>", "<p>ab<b>c</b></p><p><i>j</i></p>"},
      {"collapsed", u"cd", 1, u"cd", 1, "", "<p>ab<b>cd</b>ef</p><p>gh<i>ij</i></p>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Extraction changes the page, so each case loads its own.
    auto doc = Load(page);
    auto r = NewRange(doc);
    ASSERT_EQ(r->setStart(D(FindText(doc, c.startText)), static_cast<LONG>(c.startOffset)), S_OK);
    ASSERT_EQ(r->setEnd(D(FindText(doc, c.endText)), static_cast<LONG>(c.endOffset)), S_OK);
    CComPtr<IHTMLDOMNode> copy;
    // The copy is taken first, from the same ends the extraction then uses; it may move neither
    // the page nor the range, or the second result would differ.
    ASSERT_EQ(r->cloneContents(&copy), S_OK);
    LONG type = 0;
    copy->get_nodeType(&type);
    // This holds for the collapsed case too: it yields an empty fragment, not a null pointer.
    EXPECT_EQ(type, NODE_DOCUMENT_FRAGMENT);
    EXPECT_EQ(FragmentHtml(copy), c.content);
    EXPECT_EQ(BodyHtml(doc), "<p>ab<b>cd</b>ef</p><p>gh<i>ij</i></p>");  // a copy leaves the page
    CComPtr<IHTMLDOMNode> taken;
    ASSERT_EQ(r->extractContents(&taken), S_OK);
    EXPECT_EQ(FragmentHtml(taken), c.content);
    EXPECT_EQ(BodyHtml(doc), c.extracted);
    VARIANT_BOOL collapsed = VARIANT_FALSE;
    r->get_collapsed(&collapsed);
    EXPECT_EQ(collapsed, VARIANT_TRUE);
  }
}

TEST(DomRange, ExtractedContentWrappedInASpanGoesBackAtTheRange) {
  // The wrap of a selection in a SPAN: extract, append the fragment to the SPAN,
  // insert the SPAN where the content was.
  auto doc = Load(u"<body><p>ab<b>cd</b>ef</p></body>");
  auto r = NewRange(doc);
  r->setStart(D(FindText(doc, u"ab")), 1);
  r->setEnd(D(FindText(doc, u"cd")), 1);
  CComPtr<IHTMLDOMNode> fragment;
  ASSERT_EQ(r->extractContents(&fragment), S_OK);
  CComPtr<Element> span = doc->createElement(u"span");
  CComPtr<IHTMLDOMNode> appended;
  ASSERT_EQ(span->appendChild(fragment, &appended), S_OK);
  EXPECT_EQ(Narrow(span->outerHtml()), "<span>b<b>c</b></span>");
  EXPECT_EQ(FragmentHtml(fragment), "");  // the fragment gave its children away
  // After the extraction the range is collapsed between "a" and B, so the SPAN goes in there
  // without splitting a text node, and the range grows to hold it.
  ASSERT_EQ(r->insertNode(D(span)), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<p>a<span>b<b>c</b></span><b>d</b>ef</p>");
  EXPECT_EQ(Str(r), "bc");
}

TEST(DomRange, InsertingAFragmentInsertsItsChildren) {
  auto doc = Load(u"<body><p id=p>ab</p></body>");
  auto source = NewRange(doc);
  source->selectNodeContents(D(doc->elementById(u"p")));
  CComPtr<IHTMLDOMNode> copy;
  source->cloneContents(&copy);
  Node* fragment = Node::FromUnknown(copy);
  // A null reference node appends, so the fragment holds "ab" followed by BR.
  Document::InsertNode(fragment, doc->createElement(u"br"), nullptr);
  auto r = NewRange(doc);
  r->setStart(D(FindText(doc, u"ab")), 1);
  r->collapse(VARIANT_TRUE);
  // The page's "ab" is split at 1 and both children go between the halves: "a", "ab", BR, "b".
  ASSERT_EQ(r->insertNode(copy), S_OK);
  EXPECT_EQ(BodyHtml(doc), "<p id=\"p\">aab<br>b</p>");
  EXPECT_EQ(Str(r), "ab");  // the collapsed range grew over both inserted nodes
  // A fragment holding what a parent cannot take goes nowhere, in whole.
  CComPtr<IHTMLDOMNode> rest;
  source->cloneContents(&rest);
  Node* held = Node::FromUnknown(rest);
  Document::InsertNode(held, doc->createTextNode(u"t"), nullptr);
  // Counted after "t" is added, so an insertion that moved some children before failing would show
  // as a smaller number.
  size_t count = held->childCount();
  EXPECT_EQ(Document::InsertNode(doc, held, nullptr), E_INVALIDARG);  // text beside the root
  EXPECT_EQ(held->childCount(), count);
}
