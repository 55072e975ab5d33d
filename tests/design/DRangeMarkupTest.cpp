// A range's ends exchanged with markup pointers and text ranges, and the range wrapped in a
// new span: what goes out must come back at the same characters.
#include <gtest/gtest.h>

#include "design/DRange.h"
#include "document/MarkupPtr.h"
#include "tests/design/RangeTestUtil.h"

using namespace rangetest;

namespace {

constexpr char16_t kDRangeMarkupPage[] = u"<body><p id=p>one <b id=b>two <i id=i>three</i></b> four</p><p id=q>five</p></body>";

TEST(DRangeMarkupTest, MarkupPointersRoundTripKeepsTheCharacters) {
  auto page = LoadHtml(kDRangeMarkupPage);
  // byTextRange: the engine's text-range text is the rendered text of the stretch taken
  // on its own, which drops a blank at the stretch's start; a count that begins with one
  // comes out one short, so that variant is checked only where none stands there.
  struct Case {
    CDOMNode start;
    int so;
    CDOMNode end;
    int eo;
    bool byTextRange;
  } cases[] = {
      {At(page, u"p", {0}), 1, At(page, u"p", {0}), 3, true},
      {At(page, u"p", {0}), 2, At(page, u"i", {0}), 3, true},
      {At(page, u"b", {0}), 0, At(page, u"q", {0}), 2, true},
      {At(page, u"i", {0}), 5, At(page, u"p", {2}), 3, false},
  };
  for (const Case& c : cases) {
    DRange range = Make(c.start, c.so, c.end, c.eo);
    const std::string text = Text(range);
    CMarkupPtr start, end;
    start.CreateForNode(c.start);
    end.CreateForNode(c.start);
    range.ToMarkupPointers(start, end);
    DRange back;
    back.FromMarkupPointers(start, end);
    EXPECT_EQ(Text(back), text);
    if (c.byTextRange) {
      DRange byTextRange;
      byTextRange.FromMarkupPointersByTextRange(start, end);
      EXPECT_EQ(Text(byTextRange), text);
    }
    EXPECT_TRUE(range.ContainsPointer(start));
  }
}

TEST(DRangeMarkupTest, TextRangeRoundTrip) {
  auto page = LoadHtml(kDRangeMarkupPage);
  DRange range = Make(At(page, u"p", {0}), 2, At(page, u"i", {0}), 3);
  CComPtr<IHTMLElement> body;
  Doc(page)->get_body(&body);
  CComPtr<IHTMLBodyElement> bodyElement;
  body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&bodyElement));
  CComPtr<IHTMLTxtRange> txt;
  bodyElement->createTextRange(&txt);
  range.CopyToTxtRange(txt);
  CComBSTR text;
  txt->get_text(&text);
  EXPECT_EQ(U8(CString(static_cast<BSTR>(text))), "e two thr");
  DRange back = Caret(NodeById(page, u"q"), 0);
  back.FromTxtRange(txt);
  EXPECT_EQ(Text(back), "e two thr");
}

TEST(DRangeMarkupTest, WrapInSpanHoldsTheContentsAndCollapseHelpers) {
  auto page = LoadHtml(kDRangeMarkupPage);
  DRange range = Make(At(page, u"p", {0}), 2, At(page, u"i", {0}), 3);
  CComPtr<IHTMLDOMNode> span;
  range.WrapInSpan(&span);
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(Shape(CDOMNode(static_cast<IUnknown*>(span.p))),
            "<span>'e '<b id=\"b\">'two '<i id=\"i\">'thr'</i></b></span>");
  EXPECT_EQ(U8(NodeById(page, u"p").GetInnerText()), "one two three four");
  DRange caret = Make(At(page, u"q", {0}), 1, At(page, u"q", {0}), 2);
  caret.CollapseAfterEndContainer();
  EXPECT_EQ(Where(caret), "p@1..p@1");
  caret = Caret(NodeById(page, u"p"), 0);
  caret.CollapseIntoNodeAfterEnd();
  EXPECT_EQ(Where(caret), "'on'@0..'on'@0");
}

}  // namespace
