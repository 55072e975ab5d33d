// The document toolkit reaches the real design view: the page's helper finds the view that
// shows it, and typing, selecting and styling through the helper act on the own selection.
#include "tests/design/DesignInputFixture.h"

#include "document/DocHelper.h"
#include "document/MainDesignView.h"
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
