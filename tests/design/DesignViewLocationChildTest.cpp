// A design place between an element's children is recorded as the child before it and the
// characters counted from that child's end, or from the element's start before its first
// child: the record the source view uses to find the same place in the element's text.
#include "tests/design/DesignInputFixture.h"
#include "text/ElemLoc.h"

using namespace designtest;

namespace {

class DesignLocationChild : public DesignViewPage {};

TEST_F(DesignLocationChild, APlaceAfterEachChildIsCountedFromThatChild) {
  Show("<p id=p>ab<b id=c0>x</b>cd<i id=c1>y</i>ef<u id=c2>z</u>gh<s id=c3>w</s>ij<em id=c4>v</em>kl"
       "<img id=c5 src=x.png>mn<!-- note -->op</p>");
  CComPtr<IHTMLDOMNode> last;
  Node(u"p")->get_lastChild(&last);
  CComPtr<IHTMLDOMNode> comment;
  last->get_previousSibling(&comment);
  struct Case {
    const char16_t* before;  // the child before the place; null for the first text
    bool afterComment;       // the last text, after the comment
  } cases[] = {{nullptr, false}, {u"c0", false}, {u"c1", false}, {u"c2", false}, {u"c3", false},
               {u"c4", false},   {u"c5", false}, {nullptr, true}};
  for (const Case& c : cases) {
    CComPtr<IHTMLDOMNode> text;
    if (c.afterComment)
      text = last;
    else if (c.before)
      Node(c.before)->get_nextSibling(&text);
    else
      Node(u"p")->get_firstChild(&text);
    CaretAt(text, 1);  // between the text's two letters
    CElemLoc start, end;
    ASSERT_EQ(view->GetSelection(start, end), 0);
    const std::string where = c.afterComment ? "after the comment" : c.before ? Utf16ToUtf8(c.before) : "first text";
    EXPECT_TRUE(CElementPtr(El(u"p")).IsSameObject(start.element)) << where;
    if (c.afterComment)
      EXPECT_TRUE(CElementPtr(static_cast<IUnknown*>(comment.p)).IsSameObject(start.element2)) << where;
    else if (c.before)
      EXPECT_TRUE(CElementPtr(El(c.before)).IsSameObject(start.element2)) << where;
    else
      EXPECT_FALSE(start.element2) << where;
    EXPECT_EQ(start.visible2, 1) << where;
    // After a child the count from the element's start is not made.
    EXPECT_EQ(start.visible, start.element2 ? 0 : 1) << where;
  }
}

}  // namespace
