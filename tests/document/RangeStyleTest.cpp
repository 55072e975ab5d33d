// A property set or stepped over the elements between two markup pointers on a real page:
// only elements wholly inside the range are styled, each once, and a table section that
// refuses a box property hands it to its cells.
#include <gtest/gtest.h>

#include <string>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/document/MarkupPtrTestUtil.h"

using namespace toolkittest;

namespace {

// p2 carries the only inline style, the 3px that the stepping case starts from. The table sits
// between p3 and p4, so a range can take in its whole body and end at the start of p4.
constexpr char16_t kRangeStylePage[] =
    u"<body><p id=p1>one <b id=b1>bold</b> <i id=i1>it</i> tail</p><p id=p2 style='margin-left: 3px'>two</p>"
    u"<p id=p3>three <u id=u3>under</u> end</p>"
    u"<table id=t><tbody id=tb><tr id=r><td id=c1>x</td><td id=c2>y</td></tr></tbody></table><p id=p4>z</p></body>";

// Styled elements as "id:value" for the property, in document order.
std::string Styled(engine::Document* doc, const char16_t* property) {
  // Only inline values are read and elements without one are left out, so an empty result means
  // that none of the listed elements was styled.
  std::string out;
  for (const char16_t* id : {u"p1", u"b1", u"i1", u"p2", u"p3", u"u3", u"t", u"tb", u"r", u"c1", u"c2", u"p4"}) {
    CString value;
    ById(doc, id).GetInlineStyleValue(property, value);
    if (!value.IsEmpty()) out += (out.empty() ? "" : " ") + U8(CString(id)) + ":" + U8(value);
  }
  return out;
}

TEST(RangeStyle, EnclosedElementsAreStyledOnce) {
  // The indexes count elements of the same tag from zero, so u"p", 3 is p4. A null value goes with
  // the stepping case, where the new value is worked out from the one the element already has.
  struct Case {
    const char* what;
    const char16_t* startTag;
    int startIndex;
    LONG startChars;
    const char16_t* endTag;
    int endIndex;
    LONG endChars;
    const char16_t* property;
    const char16_t* value;
    int step;
    int mode;
    const char* styled;
  } cases[] = {
      {"middle of one paragraph to the middle of a later one", u"p", 0, 2, u"p", 2, 3, u"color", u"red", 0, 0,
       "b1:red i1:red p2:red"},
      {"within the text of one element", u"p", 1, 1, u"p", 1, 2, u"color", u"red", 0, 0, ""},
      {"a whole section refusing padding with its row", u"table", 0, 0, u"p", 3, 0, u"padding", u"4px", 0, 0,
       "c1:4px c2:4px"},
      {"steps keep the unit", u"p", 0, -1, u"p", 2, 0, u"margin-left", nullptr, 2, 1, "p2:5px"},
  };
  for (const Case& c : cases) {
    // Each case loads the page again, so styles set by one row can't show up in the result of the
    // next.
    CComPtr<engine::Document> doc = LoadHtml(kRangeStylePage);
    CDocHelper helper;
    // The reference added here is the one handed over with Attach. The document pointer above
    // keeps its own.
    Doc(doc)->AddRef();
    helper.Attach(static_cast<IUnknown*>(Doc(doc)));
    // A negative count stands for the end of the element's content.
    const CMarkupPtr start = PlaceIn(doc, c.startTag, c.startIndex,
                                     c.startChars < 0 ? ELEM_ADJ_BeforeEnd : ELEM_ADJ_AfterBegin,
                                     c.startChars < 0 ? 0 : c.startChars);
    // In the first case the range runs from inside p1 to inside p3, so both paragraphs are cut and
    // stay unstyled, u3 lies past the end, and b1, i1 and p2 are enclosed. In the stepping case it
    // runs from the end of p1 to the start of p3, encloses p2 alone and turns 3px into 5px.
    const CMarkupPtr end = PlaceIn(doc, c.endTag, c.endIndex, ELEM_ADJ_AfterBegin, c.endChars);
    CElementPtrA visited;
    helper.ApplyStyleBetweenPointers(start, end, c.property, c.value, c.step, c.mode, visited);
    EXPECT_EQ(Styled(doc, c.property), c.styled) << c.what << " " << Around(start) << " " << Around(end);
  }
}

TEST(RangeStyle, SplitAncestorAndChildLookups) {
  CComPtr<engine::Document> doc = LoadHtml(kRangeStylePage);
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  const CMarkupPtr start = PlaceIn(doc, u"b", 0, ELEM_ADJ_AfterBegin, 1);
  const CMarkupPtr end = PlaceIn(doc, u"i", 0, ELEM_ADJ_AfterBegin, 1);
  CElementPtr body;
  helper.GetBody(body);
  CComPtr<IHTMLElement> split;
  // The pointers stand in b1 and i1, which are both children of p1, so p1 is where the paths down
  // from BODY part.
  EXPECT_EQ(helper.FindSplitAncestor(body.m_element, start, end, &split), 1);
  EXPECT_EQ(U8(CElementPtr(split).GetId()), "p1");
  CComPtr<IHTMLElement> child;
  int index = -1;
  EXPECT_EQ(helper.FindChildContainingPointer(split, end, &child, &index), 1);
  EXPECT_EQ(U8(CElementPtr(child).GetId()), "i1");
  // The index counts element children only: b1 is 0 and i1 is 1, although text stands before and
  // between them.
  EXPECT_EQ(index, 1);
  // The smart pointer has to be empty before its address is passed again, or the reference it
  // holds would be overwritten and lost.
  child.Release();
  // The 7 is a value the lookup would not produce here, so finding it again shows that a failed
  // lookup leaves the index alone. The pointer is still inside i1, which p4 does not contain.
  index = 7;
  EXPECT_EQ(helper.FindChildContainingPointer(ById(doc, u"p4").m_element, end, &child, &index), 0);
  EXPECT_EQ(index, 7);
}

}  // namespace
