// Colour marks and class names; the string pair table.
#include <gtest/gtest.h>

#include <vector>

#include "CssTestUtil.h"
#include "css/StrPairTable.h"

using namespace csstest;

namespace {

TEST(ColRangeA, MarksStayInLocationOrder) {
  Dic::ColRangeA marks;
  marks.AddRange(4, 6, 111);
  marks.AddRange(0, 3, 112);
  marks.AddRange(2, 1, 113);  // reversed: nothing
  EXPECT_EQ(Marks(marks), "+112[0,3] -112[3] +111[4,6] -111[6]");
  marks.AddRange(4, 5, 132);  // same start: after the earlier start mark
  EXPECT_EQ(Marks(marks), "+112[0,3] -112[3] +111[4,6] +132[4,5] -132[5] -111[6]");
  marks.Shift(20);
  EXPECT_EQ(Marks(marks), "+112[20,23] -112[23] +111[24,26] +132[24,25] -132[25] -111[26]");
}

TEST(ColRangeA, InsertAllKeepsOrder) {
  Dic::ColRangeA a, b;
  a.AddRange(0, 1, 1);
  a.AddRange(10, 11, 2);
  b.AddRange(5, 6, 3);
  a.InsertAll(b);
  EXPECT_EQ(Marks(a), "+1[0,1] -1[1] +3[5,6] -3[6] +2[10,11] -2[11]");
}

// A range and the ranges nested in it, as a token and its sub-tokens give them.
struct Nested {
  int first;
  int last;
  int code;
  std::vector<Nested> inside;
};

void AddInOrderOfCall(Dic::ColRangeA& marks, const Nested& range) {
  marks.AddRange(range.first, range.last, range.code);
  for (const Nested& child : range.inside) AddInOrderOfCall(marks, child);
}

void AddAround(Dic::ColRangeA& marks, const Nested& range) {
  marks.AddAround(range.first, range.last, range.code, [&] {
    for (const Nested& child : range.inside) AddAround(marks, child);
  });
}

// Collected with the end mark put after the marks nested inside, the marks come out as the
// start and end marks added first and each nested one put in its place: ties at one
// location keep the order in which the marks were added, also when the nested ranges come
// out of order, reach past the range or are empty.
TEST(ColRangeA, MarksAddedAroundNestedOnesComeOutAsAddedInOrder) {
  const std::vector<Nested> cases = {
      {0, 10, 112, {}},
      {0, 10, 112, {{0, 3, 1, {}}, {5, 10, 2, {}}}},
      {0, 10, 112, {{2, 10, 1, {{2, 10, 2, {}}, {10, 10, 3, {}}}}}},
      {0, 10, 112, {{5, 10, 1, {}}, {0, 3, 2, {}}, {10, 10, 3, {}}}},
      {0, 10, 112, {{8, 12, 1, {}}, {10, 14, 2, {}}}},
      {4, 3, 112, {{0, 4, 1, {}}, {4, 4, 2, {}}}},
      {0, 10, 112, {{3, 2, 1, {}}, {10, 10, 2, {{12, 11, 3, {}}}}}},
  };
  for (const Nested& range : cases) {
    Dic::ColRangeA expected, collected;
    expected.AddRange(-5, 20, 7);  // marks before the collection
    collected.AddRange(-5, 20, 7);
    AddInOrderOfCall(expected, range);
    ASSERT_TRUE(collected.BeginCollecting());
    AddAround(collected, range);
    collected.EndCollecting();
    EXPECT_EQ(Marks(collected), Marks(expected)) << range.first << "," << range.last;
  }
}

TEST(ColRangeA, ClassNames) {
  const std::pair<int, const char*> table[] = {
      {111, "sattr_name"}, {112, "sattr_val"}, {118, "sel_text_selector"}, {119, "css_comment"},
      {121, "url"}, {123, ""}, {127, "non_categorized"}, {128, "rgb_brace"}, {129, ""},
      {132, "rgb_sharp"}, {134, "selector_text_pseudoelement"}, {136, "animation_key"}, {0, ""},
      {137, ""}, {-1, ""}};
  for (const auto& [code, name] : table) EXPECT_EQ(U8(ColourCodeToClassName(code)), name) << code;
}

const LPCWSTR kPairs[] = {u"float", u"cssFloat", u"class", u"className", u"a", u"", u""};
const LPCWSTR kWords[] = {u"color", u"background-color", u"border", u""};
const LPCWSTR kEmpty[] = {u""};

TEST(StrPairTable, MapsWholeEntriesBothWays) {
  const CStrPairTable table(kPairs);
  CString out;
  int found = -1;
  table.MapLeftToRight(u"float", out, &found);
  EXPECT_EQ(U8(out), "cssFloat");
  EXPECT_EQ(found, 1);
  table.MapLeftToRight(u"floa", out, &found);
  EXPECT_EQ(U8(out), "floa");
  EXPECT_EQ(found, 0);
  table.MapRightToLeft(u"className", out, &found);
  EXPECT_EQ(U8(out), "class");
  table.MapRightToLeft(u"class", out, &found);  // column 0 only
  EXPECT_EQ(found, 0);
  table.MapLeftToRight(u"a", out, &found);  // its partner ends the table
  EXPECT_EQ(found, 1);
  EXPECT_EQ(U8(out), "");
}

TEST(StrPairTable, FirstEntryInTableOrderWins) {
  const CStrPairTable table(kWords);
  int position = -1;
  EXPECT_EQ(table.FindEntryInText(u"border: 1px; BACKGROUND-COLOR: red", 0, &position), 0);
  EXPECT_EQ(position, 24);  // the «COLOR» of «BACKGROUND-COLOR»
  EXPECT_EQ(table.FindEntryInText(u"border: 1px", 0, &position), 2);
  EXPECT_EQ(table.FindEntryInText(u"margin", 0, &position), -1);
  EXPECT_EQ(table.FindEntryInTextExact(u"COLOR", 0, &position), -1);
}

TEST(StrPairTable, EmptyAndNullTablesFindNothing) {
  for (const CStrPairTable& table : {CStrPairTable(kEmpty), CStrPairTable()}) {
    CString out;
    int found = -1;
    table.MapLeftToRight(u"x", out, &found);
    EXPECT_EQ(U8(out), "x");
    EXPECT_EQ(found, 0);
    EXPECT_EQ(table.FindEntryInText(u"x", 0), -1);
  }
}

}  // namespace
