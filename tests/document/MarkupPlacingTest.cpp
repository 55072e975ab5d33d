// Markup pointers placed at DOM boundaries, at the BODY's ends and beside elements by id on
// a real page, what the span between two pointers holds, and consumed markers.
#include <gtest/gtest.h>

#include <string>

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "tests/document/MarkupPtrTestUtil.h"

using namespace toolkittest;

namespace {

// Places markup pointers by DOM container and offset, by the BODY's ends and by element id, and
// reads each result through Around, which gives what lies left and right of the pointer as
// "left|right". The table tests load a new page for each row, so no row sees another's changes.
// The test of spans instead moves two pointers over a single page, and each of its checks depends
// on where the moves before it left them.
constexpr char16_t kMarkupPlacingPage[] = u"<body><p id=p>ab<b id=b>cd</b>ef<i id=i>g</i></p><p id=q>plain</p></body>";

// A negative child gives the element's own node, otherwise the child at that zero-based index. In
// #p, 0 is the text "ab", 1 the B, 2 the text "ef" and 3 the I.
CComPtr<IHTMLDOMNode> MarkupPlacingNodeOf(engine::Document* doc, const char16_t* id, int child = -1) {
  CDOMNode node(static_cast<IUnknown*>(ById(doc, id).m_element.p));
  if (child < 0) return node.m_node;
  CComPtr<IHTMLDOMNode> result;
  node.GetChildAt(child, &result);
  return result;
}

TEST(MarkupPlacing, DomBoundariesBecomeMarkupPositions) {
  struct Case {
    const char16_t* id;
    int child;  // -1: the element itself is the container
    // Counts child nodes when the container is an element, characters when it is a text: offset 1
    // in #p lies between "ab" and the B, but offset 1 in its child 0 lies between "a" and "b".
    int offset;
    const char* around;
  } cases[] = {
      {u"p", -1, 0, "<P>|'ab'"},       {u"p", -1, 4, "</I>|</P>"},    {u"p", -1, 1, "'ab'|<B>"},
      {u"p", -1, 3, "'ef'|<I>"},       {u"p", 0, 1, "'a'|'b'"},       {u"p", 2, 1, "'e'|'f'"},
      {u"p", 2, 0, "</B>|'ef'"},       {u"q", 0, 5, "'plain'|</P>"},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(kMarkupPlacingPage);
    // No Create here: MoveToDomBoundary has to work with nothing but the node it is given.
    CMarkupPtr pointer;
    pointer.MoveToDomBoundary(MarkupPlacingNodeOf(doc, c.id, c.child), c.offset);
    EXPECT_EQ(Around(pointer), c.around) << U8(CString(c.id)) << c.child << "," << c.offset;
  }
}

// Texts side by side, as typing beside an element leaves them: a boundary between two of them
// is where the later one begins, behind all the characters of the texts before it.
TEST(MarkupPlacing, ABoundaryBetweenTwoTextsIsWhereTheLaterBegins) {
  const struct {
    int offset;
    // Around shows neighbouring texts as one run. Offset 2 has "plain" and "X" before it, so the
    // pointer stands 5 + 1 = 6 characters into "plainXY".
    const char* around;
  } cases[] = {{1, "'plain'|'XY'"}, {2, "'plainX'|'Y'"}, {3, "'plainXY'|</P>"}};
  for (const auto& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(kMarkupPlacingPage);
    CDocHelper helper;
    helper.m_document = Doc(doc);
    for (const char16_t* added : {u"X", u"Y"}) {
      CComPtr<IHTMLDOMNode> text, appended;
      helper.CreateTextNode(added, &text);
      MarkupPlacingNodeOf(doc, u"q")->appendChild(text, &appended);
    }
    CMarkupPtr pointer;
    pointer.MoveToDomBoundary(MarkupPlacingNodeOf(doc, u"q"), c.offset);
    EXPECT_EQ(Around(pointer), c.around) << c.offset;
  }
}

TEST(MarkupPlacing, BodyEndsIdsAndTextOnlySpans) {
  CComPtr<engine::Document> doc = LoadHtml(kMarkupPlacingPage);
  CMarkupPtr a, b;
  // Created on the document first, since the moves below name no document.
  a.Create(Doc(doc));
  b.Create(Doc(doc));
  a.MoveInsideBodyEnd();
  EXPECT_EQ(Around(a), "</P>|</BODY>");
  a.MoveInsideBodyStart();
  EXPECT_EQ(Around(a), "<BODY>|<P>");
  a.MoveAfterElementWithId(u"b");
  EXPECT_EQ(Around(a), "</B>|'ef'");
  b.MoveBeforeElementWithId(u"i");
  EXPECT_EQ(Around(b), "'ef'|<I>");
  // An id that isn't on the page leaves the pointer where it was.
  b.MoveBeforeElementWithId(u"none");
  EXPECT_EQ(Around(b), "'ef'|<I>");
  // Here a stands behind the B and b before the I, with only "ef" between them; those are the 2
  // characters counted below.
  EXPECT_TRUE(a.HasSameScope(b));
  EXPECT_TRUE(a.IsTextOnlySpanTo(b));
  EXPECT_EQ(b.CountTextLeft(), 2);
  b.MoveAfterElementWithId(u"i");
  EXPECT_FALSE(a.IsTextOnlySpanTo(b));
  // Now b lies left of a and the whole B is between them.
  b.MoveBeforeElementWithId(u"b");
  EXPECT_FALSE(a.IsTextOnlySpanTo(b));
  const CMarkupPtr empty;
  EXPECT_FALSE(empty.IsTextOnlySpanTo(b));
}

TEST(MarkupPlacing, ArrowStepsAreKeptInsideTheBody) {
  struct Case {
    const char* what;
    ELEMENT_ADJACENCY edge;  // beside the BODY
    // Nonzero for a step back. In the first row the pointer comes in from behind the BODY to one
    // character before the end of the text, not to the end of the content; the last two rows are
    // inside already and stay put.
    int backward;
    const char* around;
  } cases[] = {
      {"behind the end tag after a step forward", ELEM_ADJ_AfterEnd, 0, "'tex'|'t'"},
      {"before the start tag after a step back", ELEM_ADJ_BeforeBegin, 1, "<BODY>|<P>"},
      {"at the end of the content", ELEM_ADJ_BeforeEnd, 0, "</P>|</BODY>"},
      {"at the start of the content", ELEM_ADJ_AfterBegin, 1, "<BODY>|<P>"},
  };
  for (const Case& c : cases) {
    CComPtr<engine::Document> doc = LoadHtml(u"<body><p>text</p></body>");
    CMarkupPtr pointer = PlaceIn(doc, u"body", 0, c.edge);
    pointer.UpdateSelectionFromPointer(c.backward);
    EXPECT_EQ(Around(pointer), c.around) << c.what;
  }
}

TEST(MarkupPlacing, ConsumedMarkersLeaveThePointerInPlace) {
  CComPtr<engine::Document> doc = LoadHtml(u"<body><p id=p>ab<span id=m></span>cd</p></body>");
  CMarkupPtr pointer = PlaceIn(doc, u"p", 0, ELEM_ADJ_AfterBegin, 1);
  pointer.ConsumeMarker(u"none");
  EXPECT_EQ(Around(pointer), "'a'|'b'");
  CString html;
  ById(doc, u"p").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "ab<span id=\"m\"></span>cd");

  // The pointer has to be placed while the marker is still there, because consuming it removes the
  // span from the page.
  pointer.MoveAfterElementWithId(u"m");
  pointer.ConsumeMarker(u"m");
  ById(doc, u"p").GetInnerHtml(html);
  EXPECT_EQ(U8(html), "abcd");
  EXPECT_EQ(Around(pointer), "'ab'|'cd'");
}

}  // namespace
