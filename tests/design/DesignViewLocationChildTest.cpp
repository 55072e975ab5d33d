// A design place between an element's children is recorded as the child before it and the
// characters counted from that child's end, or from the element's start before its first
// child: the record the source view uses to find the same place in the element's text.
#include "tests/design/DesignInputFixture.h"
#include "text/ElemLoc.h"

using namespace designtest;

namespace {

class DesignLocationChild : public DesignViewPage {};

TEST_F(DesignLocationChild, APlaceAfterEachChildIsCountedFromThatChild) {
  Show("<p id=p>ab<b id=c0>x</b>cd<i id=c1>y</i>ef<u id=c2>z</u>gh<s id=c3>w</s>ij<em id=c4>v</em>kl</p>");
  struct Case {
    const char16_t* before;  // the child before the place; null for the first text
  } cases[] = {{nullptr}, {u"c0"}, {u"c1"}, {u"c2"}, {u"c3"}, {u"c4"}};
  for (const Case& c : cases) {
    CComPtr<IHTMLDOMNode> text;
    if (c.before)
      Node(c.before)->get_nextSibling(&text);
    else
      Node(u"p")->get_firstChild(&text);
    CaretAt(text, 1);  // between the text's two letters
    CElemLoc start, end;
    ASSERT_EQ(view->GetSelection(start, end), 0);
    const std::string where = c.before ? Utf16ToUtf8(c.before) : "first text";
    EXPECT_TRUE(CElementPtr(El(u"p")).IsSameObject(start.element)) << where;
    if (c.before)
      EXPECT_TRUE(CElementPtr(El(c.before)).IsSameObject(start.element2)) << where;
    else
      EXPECT_FALSE(start.element2) << where;
    EXPECT_EQ(start.visible2, 1) << where;
  }
}

}  // namespace
