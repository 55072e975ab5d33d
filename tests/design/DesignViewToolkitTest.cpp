// The document toolkit reaches the real design view: the page's helper finds the view that
// shows it, and typing, selecting and styling through the helper act on the own selection.
#include "tests/design/DesignInputFixture.h"

#include "design/ProcessSelectDrag.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "document/IMainDesignView.h"
#include "element/ElementPtr.h"

namespace {

using designtest::DesignViewPage;

class DesignViewToolkit : public DesignViewPage {
 protected:
  void Attach(CDocHelper& helper) {
    IHTMLDocument2* document = nullptr;
    view->GetDocument2(&document);
    ASSERT_NE(document, nullptr);
    helper.Attach(document);
  }
};

TEST_F(DesignViewToolkit, TheHelperFindsTheViewAndTypesAtItsSelection) {
  Show("<p id=a>one <b id=b>two</b> three</p>");
  ASSERT_FALSE(HasFatalFailure());
  CDocHelper helper;
  Attach(helper);
  ASSERT_EQ(helper.GetHtmlView(), static_cast<IMainDesignView*>(view)) << "the view that shows the page";
  SIZE size{};
  helper.GetViewClientSize(size);
  EXPECT_GT(size.cx, 0);

  CaretAt(TextOf(u"a"), 4);  // before <b>
  CElementPtr caret;
  helper.InsertTextAtSelection(u"X", caret);
  EXPECT_EQ(InnerUtf8(u"a"), "one X<b id=\"b\">two</b> three");

  SelectSpan(TextOf(u"b"), 1, TextOf(u"b"), 2);  // the "w"
  CElementPtr start;
  helper.GetElementAtSelectionStart(start);
  ASSERT_FALSE(start.IsEmpty());
  EXPECT_EQ(start.GetId(), u"b");

  CaretAt(TextOf(u"b"), 1);
  helper.InsertHtmlAtSelection(u"<i>Y</i>");
  EXPECT_EQ(InnerUtf8(u"b"), "t<i>Y</i>wo");
}

TEST_F(DesignViewToolkit, StyleAcrossTheSelectionGoesThroughTheRangeStyleEngine) {
  Show("<p id=a>alpha beta gamma</p>");
  ASSERT_FALSE(HasFatalFailure());
  CDocHelper helper;
  Attach(helper);
  SelectSpan(TextOf(u"a"), 6, TextOf(u"a"), 10);  // "beta"
  helper.ApplyStyleToSelection(u"color", u"red");
  const std::string html = InnerUtf8(u"a");
  EXPECT_NE(html.find("beta</span>"), std::string::npos) << html;
  EXPECT_NE(html.find("color"), std::string::npos) << html;
}

}  // namespace

namespace {

// The helper's calls that reach the selection controller's drop caret and deletion act on the
// real view: insertion at the drop caret (the selection stays where it was), the element that
// holds the drop caret while it is open, and the deletion that tells the controller.
TEST_F(DesignViewToolkit, TheDropCaretAndTheDeletionAreTheControllersOwn) {
  Show("<p id=a style='font:16px monospace'>one two</p><p id=b style='font:16px monospace'>three <i id=i>four</i></p>");
  ASSERT_FALSE(HasFatalFailure());
  CDocHelper helper;
  Attach(helper);
  CProcessSelectDrag& controller = *view->GetSelectDrag();
  CaretAt(TextOf(u"a"), 3);
  EXPECT_FALSE(helper.HasDesignRange()) << "no drop caret before a drag";

  // The drop caret placed in "four", where the engine lays that word out.
  CComPtr<IHTMLDOMNode> four;
  Node(u"i")->get_firstChild(&four);
  CMarkupPtr at;
  at.Create(static_cast<IHTMLDocument2*>(Page()));
  at.MoveToDomBoundary(four, 2);
  LONG x = 0, y = 0;
  at.GetPixelPos(x, y, nullptr);
  controller.OpenDropCaret();
  controller.MoveDropCaretToPoint(x + 1, y - 5);
  EXPECT_TRUE(helper.HasDesignRange());
  CElementPtr scope, dropElement;
  helper.GetSelectionScopeElement(scope);
  helper.GetDropCaretElement(dropElement);
  EXPECT_EQ(scope.GetId(), u"i") << "while the drop caret is open its element is the scope";
  EXPECT_EQ(dropElement.GetId(), u"i");

  helper.InsertTextAtDropCaret(u"<x>");
  helper.InsertHtmlAtDropCaret(u"<b>5</b>");
  EXPECT_EQ(InnerUtf8(u"i"), "fo&lt;x&gt;<b>5</b>ur");
  EXPECT_EQ(InnerUtf8(u"a"), "one two") << "the selection's page part is untouched";
  controller.CloseDropCaret();
  helper.GetSelectionScopeElement(scope);
  EXPECT_EQ(scope.GetId(), u"a") << "closed: the selection's element again";

  // Deleting the selection through the helper goes through the controller: the contents go
  // and the caret stays at their start.
  SelectSpan(TextOf(u"a"), 1, TextOf(u"a"), 5);
  CElementPtr after;
  helper.DeleteDesignSelection(&after);
  EXPECT_EQ(InnerUtf8(u"a"), "owo");
  EXPECT_EQ(after.GetId(), u"a");
  CComPtr<IHTMLDOMRange> held;
  view->GetSelectionRange(&held);
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  held->get_collapsed(&collapsed);
  EXPECT_NE(collapsed, VARIANT_FALSE);
}

}  // namespace
