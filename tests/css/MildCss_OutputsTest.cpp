// The colour range outputs and the span counter.
#include <gtest/gtest.h>

#include "CssTestUtil.h"
#include "css/NextCssSpanId.h"
#include "tests/text/TagAnalTestUtil.h"

using namespace csstest;

namespace {

// Every call with its extra text, unlike the recorder, which keeps only each character's class.
struct Map : ITagClassMap {
  // One text per call, as first-last:class/extra.
  std::vector<std::string> got;
  void MarkLines(int f, int l, LPCWSTR c, LPCWSTR x) override {
    got.push_back(std::to_string(f) + "-" + std::to_string(l) + ":" + U8(c) + "/" + U8(x));
  }
};

using taganal_test::Marks;
using MildCssOutputsV = std::vector<std::string>;

TEST(MildCssOutputs, HtmlSpansNestAndNumberOn) {
  CHtmlStr target(u"a{color:#fff}");
  CMildCss css;
  // Reading the counter uses up a number, so the first span gets the one after it. Other tests
  // advance the same counter, hence ids relative to this start.
  const int first = NextCssSpanId() + 1;
  css.MarkUpAsHtmlSpans(target, 0, u"x");
  // The markup is only queued as tasks; the target's text changes here.
  target.ApplyTasks();
  const auto id = [&](int k) { return std::to_string(first + k); };
  EXPECT_EQ(U8(target.GetText()),
            "<span class='selector_text_tag x' id='css_" + id(0) + "' >a</span>{" +
                "<span class='sattr_name x' id='css_" + id(1) + "' >color</span>:" +
                "<span class='sattr_val x' id='css_" + id(2) + "' ><span class='rgb_sharp x' id='css_" +
                id(3) + "' >#fff</span></span>}");
}

TEST(MildCssOutputs, PasteAttrsTakeStartMarksOnly) {
  CMildCss css;
  Marks e;
  css.ColourToPasteAttrs(e, u"p{}", 0);
  // The end is exclusive in this output: the single character p at 0 gives 0-1. The ColAnal output
  // below counts the last character in, as in 7-7.
  EXPECT_EQ(e.entries, MildCssOutputsV{"0-1:selector_text_tag"});
  Marks none;
  css.ColourToPasteAttrs(none, u"", 0);
  EXPECT_TRUE(none.entries.empty());
}

TEST(MildCssOutputs, ParseStartsAtTheGivenOffset) {
  CMildCss css;
  Map m;
  css.ColourToColAnal(m, u"xx{a:b}p{c:d}", 7, u"e");
  // Positions count from the start of the whole text, not from offset 7, and the rule before it is
  // not reported. The d at 11 comes twice, for the value and for its one fragment.
  EXPECT_EQ(m.got, (MildCssOutputsV{"7-7:selector_text_tag/e", "9-9:sattr_name/e", "11-11:sattr_val/e",
                      "11-11:sattr_val/e"}));
}

TEST(MildCssOutputs, AttributeOutputsAreShifted) {
  CMildCss css;
  css.Text().SetText(u"color:red");
  // A style attribute has no selector or braces, so its text is parsed directly as declarations;
  // the last index, 8, is inclusive.
  css.Dic().ParseDeclarationsRange(0, 8);
  Marks e;
  css.ColourAttributeToPasteAttrs(e, 20);
  // The value and its one fragment both colour «red».
  EXPECT_EQ(e.entries, (MildCssOutputsV{"20-25:sattr_name", "26-29:sattr_val", "26-29:sattr_val"}));
  Marks job;
  css.ColourAttributeToJob(job, 20, u"x");
  EXPECT_EQ(job.entries, e.entries);
  Map m;
  css.ColourAttributeToColAnal(m, 20, u"x");
  // color lies at 0 to 4 and is moved by 20. This output gives the last character, 24, where the
  // one above gives 25.
  EXPECT_EQ(m.got.front(), "20-24:sattr_name/x");
}

TEST(MildCssOutputs, AttributeOutputsOfAnUnparsedParserDoNothing) {
  CMildCss css;
  Marks e;
  css.ColourAttributeToPasteAttrs(e, 5);
  CHtmlStr target(u"abc");
  css.MarkUpAttributeAsHtmlSpans(target, 0, u"");
  EXPECT_TRUE(e.entries.empty());
  // Without a parse there are no marks, so no task may be queued on the target either.
  EXPECT_TRUE(target.Tasks().IsEmpty());
}

TEST(MildCssOutputs, CombinatorSpanHasAnEmptyClassName) {
  CHtmlStr target(u"a>b{}");
  CMildCss css;
  css.MarkUpAsHtmlSpans(target, 0, u"x");
  target.ApplyTasks();
  // The class attribute is written even when the combinator has no class name of its own: the
  // extra class follows a single blank.
  EXPECT_NE(U8(target.GetText()).find("<span class=' x' id='css_"), std::string::npos);
}

TEST(NextCssSpanId, CountsOnAcrossParsers) {
  const int a = NextCssSpanId();
  const int b = NextCssSpanId();
  EXPECT_EQ(b, a + 1);
}

}  // namespace
