// A pointer's pixel position on a page shown in the engine's view, scrolling the
// containers and the window so that it is seen, and the carets drawn at it.
#include <gtest/gtest.h>

#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/Input.h"
#include "tests/document/MarkupPtrTestUtil.h"
#include "tests/platform/engine/HostTestUtil.h"

using namespace hosttest;
using namespace toolkittest;

namespace {

// #box: a scrolling DIV with a 5-px border whose last line lies far below its bottom;
// #far: a paragraph far below the view's 300-px height, with room to scroll past it.
constexpr const char* kMarkupCaretPage =
    "<body style='margin:0;font-size:12pt'>"
    "<div id=box style='position:absolute;left:20px;top:30px;width:200px;height:60px;overflow:auto;"
    "border:5px solid black'><p id=first style='margin:0'>first</p>"
    "<div style='height:400px'></div><p id=last style='margin:0'>last</p><div style='height:200px'></div></div>"
    "<div style='height:1500px'></div><p id=far style='margin:0'>far</p><div style='height:600px'></div></body>";

class MarkupCaret : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = page.Open(FileUrl(WritePage("markup_caret.html", kMarkupCaretPage)));
    ASSERT_NE(doc, nullptr);
  }
  CMarkupPtr AtStartOf(const char16_t* id) {
    CMarkupPtr p;
    p.Create(Doc(doc));
    p->MoveAdjacentToElement(ById(doc, id).m_element, ELEM_ADJ_AfterBegin);
    return p;
  }
  ShownPage page{400, 300};
  CComPtr<engine::Document> doc;
};

TEST_F(MarkupCaret, PixelPositionFollowsTheContainerAndItsScrolling) {
  CMarkupPtr p = AtStartOf(u"first");
  LONG x = -1, y = -1;
  CComPtr<IHTMLElement> flow;
  p.GetPixelPos(x, y, &flow);
  ASSERT_TRUE(flow);
  EXPECT_EQ(x, 25);  // left 20 + border 5
  EXPECT_GT(y, 35);  // the baseline lies below the top of the content
  EXPECT_LT(y, 95);
  CElementPtr box = ById(doc, u"box");
  EXPECT_TRUE(p.IsInsideElementRect(box));
  EXPECT_TRUE(p.IsInsideFlowAncestors());

  box->put_scrollTop(20);
  LONG scrolledX = 0, scrolledY = 0;
  p.GetPixelPos(scrolledX, scrolledY, nullptr);
  EXPECT_EQ(scrolledX, x);
  EXPECT_EQ(scrolledY, y - 20);

  CMarkupPtr empty;
  x = y = 7;
  empty.GetPixelPos(x, y, nullptr);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(empty.IsInsideElementRect(box));
  EXPECT_FALSE(empty.IsInsideFlowAncestors());
}

TEST_F(MarkupCaret, ScrollingBringsThePointerIntoItsContainerAndTheView) {
  CElementPtr box = ById(doc, u"box");
  CMarkupPtr last = AtStartOf(u"last");
  ASSERT_FALSE(last.IsInsideElementRect(box));
  last.ScrollIntoView(10);
  EXPECT_GT(box.GetScrollTop(), 0);
  EXPECT_TRUE(last.IsInsideElementRect(box));

  // The pointer's baseline ends the margin's distance inside the view's bottom edge.
  CMarkupPtr far = AtStartOf(u"far");
  far.ScrollViewToPointer(10);
  LONG x = 0, y = 0;
  far.GetPixelPos(x, y, nullptr);
  EXPECT_GT(doc->layout().documentScroll().y, 0);
  EXPECT_EQ(y, 300 - 10);

  // Already in view: nothing moves.
  int before = doc->layout().documentScroll().y;
  far.ScrollViewToPointer(10);
  EXPECT_EQ(doc->layout().documentScroll().y, before);
}

TEST_F(MarkupCaret, CentringPutsThePointerInTheMiddleOfTheContainer) {
  CElementPtr box = ById(doc, u"box");
  CMarkupPtr last = AtStartOf(u"last");
  last.CenterElementOnPointer(box, 0);
  LONG x = 0, y = 0;
  last.GetPixelPos(x, y, nullptr);
  RECT rect{};
  box.GetRect(rect);
  EXPECT_EQ(y, (rect.top + rect.bottom) / 2);
}

TEST_F(MarkupCaret, CaretsStandAtThePointer) {
  CMarkupPtr p = AtStartOf(u"first");
  LONG x = 0, y = 0;
  p.GetPixelPos(x, y, nullptr);
  p.ShowCaretAtPointer();
  POINT at{-1, -1};
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, x);
  EXPECT_EQ(at.y, y);
  DestroyCaret();

  CComPtr<IHTMLCaret> caret;
  CMarkupPtr::ShowEngineCaret(caret, p);
  ASSERT_TRUE(caret);
  BOOL visible = FALSE;
  caret->IsVisible(&visible);
  EXPECT_TRUE(visible);
  POINT top{};
  caret->GetLocation(&top, TRUE);
  EXPECT_EQ(top.x, x);
  EXPECT_LT(top.y, y);  // the caret's top stands above the baseline

  // The document's caret is the one just shown.
  CComPtr<IHTMLCaret> same;
  EXPECT_TRUE(GetDocumentCaret(same, Doc(doc)));
  POINT again{};
  same->GetLocation(&again, TRUE);
  EXPECT_EQ(again.x, top.x);
  EXPECT_EQ(again.y, top.y);
  EXPECT_FALSE(GetDocumentCaret(same, nullptr));
}

}  // namespace
