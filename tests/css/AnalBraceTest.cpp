// The bracket and quote tokenizer and the owning pointer.
#include <gtest/gtest.h>

#include "CssTestUtil.h"
#include "css/AnalBrace.h"

using namespace csstest;

namespace {

// The marks string needs one character per character of the text, because the test compares it
// with a string of GetLength() marks.
struct BraceCase {
  const char* text;
  const char* inside;  // '1' where IsInsideRange holds
};

class BraceRanges : public ::testing::TestWithParam<BraceCase> {};

// The marks include the delimiters: in "a, rgb(1,2,3), b" they run from the ( at 6 to the ) at 12,
// so the commas at 8 and 10 are inside and those at 1 and 13 are not. An unclosed bracket runs to
// the end, a stray ) opens nothing, and a backslash keeps a quote from closing.
TEST_P(BraceRanges, InsideMarksTheBracketedAndQuotedStretches) {
  CAnalBrace brace;
  brace.SetTextAndParse(W(GetParam().text).GetString());
  std::string inside;
  for (int i = 0; i < brace.GetLength(); ++i) inside += brace.IsInsideRange(i) ? '1' : '0';
  EXPECT_EQ(inside, GetParam().inside) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BraceRanges,
    ::testing::Values(BraceCase{"a, rgb(1,2,3), b", "0000001111111000"},
                      BraceCase{"'a,b'", "11111"},
                      BraceCase{"(a", "11"},
                      BraceCase{"a) , b", "000000"},
                      BraceCase{"'a\\'b' c", "11111100"},
                      BraceCase{"[a,b]", "00000"},
                      BraceCase{"(a 'b)' c)", "1111111111"}));

TEST(AnalBrace, EmptyTextHasNoRanges) {
  CAnalBrace brace;
  EXPECT_EQ(brace.SetTextAndParseFrom(u"", 0), -1);
  EXPECT_TRUE(brace.Field().children.IsEmpty());
}

// The result is the index where the first outer range closes: the bracket opened at 2 ends at 13,
// because the ) at 11 lies in quotes. Child lookup takes positions in the whole text, so 10 falls
// in the quote from 9 to 12, while 2 is the outer bracket itself.
TEST(AnalBrace, FirstRangeEndAndNesting) {
  CAnalBrace brace;
  EXPECT_EQ(brace.SetTextAndParseFrom(u"x (a (b) 'c)') y", 0), 13);
  ASSERT_EQ(brace.Field().children.GetSize(), 1);
  const CAnalBrace::range& outer = *brace.Field().children[0];
  ASSERT_EQ(outer.children.GetSize(), 2);
  EXPECT_EQ(outer.children[0]->kind, CAnalBrace::range::kBrace);
  EXPECT_EQ(outer.children[1]->kind, CAnalBrace::range::kQuote);
  EXPECT_EQ(outer.FindChildAt(10), 1);
  EXPECT_EQ(outer.FindChildAt(2), -1);
}

TEST(AnalBrace, SecondTextStartsFromAnEmptyTree) {
  CAnalBrace brace;
  brace.SetTextAndParse(u"(a)(b)");
  brace.SetTextAndParse(u"x");
  EXPECT_TRUE(brace.Field().children.IsEmpty());
}

TEST(AnalBrace, MakingOneFillsTheProcessWideSets) {
  CAnalBrace brace;
  EXPECT_EQ(CAnalBrace::OpeningBracketSet().GetText().str(), u"(");
  EXPECT_EQ(CAnalBrace::ClosingBracketSet().GetText().str(), u")");
  EXPECT_EQ(CAnalBrace::QuoteCharSet().GetText().str(), u"\"'");
}

TEST(MyPtr, ArrayOwnsWhatIsAddedAndDeletesOnRemoval) {
  // Static, because members of a local class cannot use the enclosing function's automatic
  // variables.
  static int alive = 0;
  struct Counted {
    Counted() { ++alive; }
    virtual ~Counted() { --alive; }
  };
  {
    CArray<CMyPtr<Counted>> array;
    CMyPtr<Counted> p(new Counted);
    array.Add(p);
    EXPECT_FALSE(p.IsOwned());
    EXPECT_TRUE(array[0].IsOwned());
    for (int i = 0; i < 20; ++i) array.Add(CMyPtr<Counted>(new Counted));
    array.InsertAt(3, CMyPtr<Counted>(new Counted));
    // 1 + 20 + 1 objects: a premature delete while the array grew or shifted its elements would
    // lower this count.
    EXPECT_EQ(alive, 22);
    array.RemoveAt(0, 2);
    EXPECT_EQ(alive, 20);
    array.SetSize(25);
    EXPECT_FALSE(array[24].IsOwned());
  }
  EXPECT_EQ(alive, 0);
}

}  // namespace
