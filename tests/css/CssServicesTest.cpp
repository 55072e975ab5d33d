// The text buffer's CSS operations with the CSS toolkit's services registered: colours in
// values, splitting outside brackets, function calls, declarations and listings, and the
// url() references of a tag's style attribute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/CssTextTestUtil.h"
#include "text/ICssTextServices.h"
#include "text/IDesignDocumentSource.h"
#include "text/HtmlStr.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

using csstext_test::V;

TEST(CssTextServicesTest, ColourValuesOfColourProperties) {
  CHtmlStr text(u"border:1px solid red;color:#fff");
  text.EnsureColorNames();
  CStrArray colors;
  text.CollectColorValues(colors);
  // The red in the border shorthand is not collected, only the value of color.
  EXPECT_EQ(V(colors), (std::vector<std::u16string>{u"#fff"}));

  CHtmlStr names;
  names.EnsureColorNames();
  CString color;
  EXPECT_TRUE(names.FindColorInDeclarations(u"1px solid rgb(1, 2, 3)", color));
  EXPECT_EQ(color.str(), u"rgb(1, 2, 3)");
  EXPECT_TRUE(names.FindColorInDeclarations(u"url(a.png) no-repeat Grey", color));
  EXPECT_EQ(color.str(), u"Grey");
  EXPECT_FALSE(names.FindColorInDeclarations(u"1px solid", color));
  EXPECT_FALSE(names.FindColorInDeclarations(u"", color));
}

TEST(CssTextServicesTest, SplitOutsideBracketsAndQuotes) {
  // A piece keeps the blanks next to its separator, as in the one before e after a comma. Two
  // blanks at the end of a text split by blanks leave one empty piece, not two.
  csstext_test::ExpectSplits({
      {u"rgb(1, 2, 3) 4px", u" ", {u"rgb(1, 2, 3)", u"4px"}},
      {u"'a, b', \"c, d\", e", u",", {u"'a, b'", u" \"c, d\"", u" e"}},
      {u"1px 2px  ", u" ", {u"1px", u"2px", u""}},
  });
}

TEST(CssTextServicesTest, FunctionCallWithItsClosingBracket) {
  CHtmlStr text(u"0 0 rgba(1, (2), 3, 0.5) x");
  int close = -1;
  EXPECT_EQ(text.FindFunctionCall(0, &close), 4);
  // The bracket at 14 closes only the inner (2); the one at 23 matches the bracket that opens the
  // call.
  EXPECT_EQ(close, 23);
}

TEST(CssTextServicesTest, StyleDeclarationsKeepADataUrl) {
  CHtmlStr text(u"background:url(data:image/png;base64,AA==) ; color : red;color:red");
  CStrArray out;
  text.SplitStyleDeclarations(out);
  // Blanks around the colon and at the ends are dropped first, so the last two declarations become
  // equal and only one is kept.
  EXPECT_EQ(V(out), (std::vector<std::u16string>{u"background:url(data:image/png;base64,AA==)",
                                                 u"color:red"}));
}

TEST(CssTextServicesTest, SheetListings) {
  CHtmlStr sheet(u"/*a*/ p{x:y} /*b*/ @media screen{q{}} r{}");
  CStrArray rows, rows2;
  sheet.ListCssStatements(rows);
  sheet.ListCssStatements2(rows2);
  EXPECT_GT(rows.GetSize(), 0);
  EXPECT_EQ(V(rows), V(rows2));
  CStrArray comments;
  CIntArray numbers;
  sheet.ListCssRulesAndComments(comments, numbers);
  EXPECT_EQ(comments.GetSize(), 2);
  EXPECT_EQ(numbers.GetSize(), 2);
}

class SiteDocument : public IDesignDocumentSource {
 public:
  BOOL GetDesignDocumentUrl(CString& url) override {
    url = u"file:///home/u/site/page.htm";
    return TRUE;
  }
  CString GetWorkingCopyTmpName() override { return u"(~-~)quorvane-back~d.tmp"; }
};

TEST(CssTextServicesTest, StyleAttributeUrlsOfATagAreRewritten) {
  SiteDocument document;
  // The override must end before the document it points to; being declared later, it is destroyed
  // first.
  ScopedServiceOverride<IDesignDocumentSource*> site(g_designDocumentSource, &document);
  CHtmlStr tag(u"<div style=\"background:url(img/a.png)\" title=x>");
  tag.AbsolutizeTagLinks();
  EXPECT_NE(tag.GetText().Find(u"file:///home/u/site/img/a.png"), -1) << tag.GetText().ToUtf8();
  tag.RelativizeTagLinks();
  EXPECT_NE(tag.GetText().Find(u"img/a.png"), -1) << tag.GetText().ToUtf8();
  // Going back to relative form has to remove the whole address, since finding img/a.png alone
  // would also succeed on the absolute one.
  EXPECT_EQ(tag.GetText().Find(u"file://"), -1) << tag.GetText().ToUtf8();
}

}  // namespace
