// A design selection saved as character counts finds the same characters again after the
// elements under it were rewritten.
#include <gtest/gtest.h>

#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/RangeMark.h"
#include "element/PageElementServices.h"
#include "tests/design/RangeTestUtil.h"

using namespace rangetest;

namespace {

TEST(RangeMarkTest, SavedSelectionSurvivesWrappingItsTextInSpans) {
  RegisterElementServices();
  auto page = LoadHtml(u"<body><p id=a>before</p><div id=d><p id=p>one <b>two three</b> four</p></div></body>");
  DRange selection = Make(At(page, u"p", {0}), 2, At(page, u"p", {1, 0}), 4);
  ASSERT_EQ(Text(selection), "e two ");
  CRangeMark mark;
  mark.Save(selection);
  ASSERT_FALSE(mark.m_anchor.IsEmpty());
  EXPECT_EQ(mark.m_endCount - mark.m_startCount, 6);
  DPaste paste;
  paste.ApplyStyleToRange(selection, u"color: blue", 2);
  DRange restored;
  restored.CreateForDocument(Doc(page));
  mark.Restore(restored);
  EXPECT_EQ(Text(restored), "e two ");
}

TEST(RangeMarkTest, NothingBeforeTheCommonAncestorHoldsNoPosition) {
  auto page = LoadHtml(u"<body><p id=p>abc</p></body>");
  DRange all;
  all.CreateForDocument(Doc(page));
  all.SelectNodeContents(NodeById(page, u"p"));
  // The HTML element has nothing before it in document order.
  DRange whole;
  whole.CreateForDocument(Doc(page));
  CRangeMark mark;
  mark.Save(whole);
  EXPECT_TRUE(mark.m_anchor.IsEmpty());
  EXPECT_EQ(mark.m_startCount, 0);
  EXPECT_EQ(mark.m_endCount, 0);
  mark.Restore(all);  // a record without a position leaves the range as it is
  EXPECT_EQ(Text(all), "abc");
  mark.Save(nullptr);
  EXPECT_TRUE(mark.m_anchor.IsEmpty());
}

}  // namespace
