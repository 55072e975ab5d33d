// Splitting a declaration value into sub-tokens.
#include <gtest/gtest.h>

#include "CssTestUtil.h"
#include "text/StrArray.h"

using namespace csstest;

namespace {

// «code:text» of the direct sub-tokens, with nested ones in parentheses.
std::string Subs(const Dic::CSub& token) {
  std::string out;
  for (const Dic::CSubPtr& s : token.subs) {
    CString t;
    s->GetText(t);
    if (!out.empty()) out += ' ';
    out += std::to_string(s->code) + ":" + U8(t);
    if (!s->subs.IsEmpty()) out += "(" + Subs(*s) + ")";
  }
  return out;
}

struct SplitCase {
  const char* value;
  const char* subs;
};

class ValueSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ValueSplit, GivesTheseSubTokens) {
  CHtmlStr text(W(GetParam().value).GetString());
  Dic::CSub_Val value(&text, 0, text.GetLength() - 1);
  EXPECT_EQ(Subs(value), GetParam().subs) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueSplit,
    ::testing::Values(
        SplitCase{"rgb(1,2,3) url(a.png)", "128:rgb(1,2,3) 121:url(a.png)"},
        SplitCase{"url('a)b.png')", "121:url('a)b.png')"},
        SplitCase{"#abcdefg", "132:#abcdef 112:g"},
        SplitCase{"#12;", "132:#12;"},
        SplitCase{"calc(1px + (2px * 3))",
                  "112:calc(1px + (2px * 3))(112:1px 112:+ 112:(2px * 3)(112:2px 112:* 112:3))"},
        SplitCase{"a >= b", "112:a 112:>= 112:b"},
        SplitCase{"a > b", "112:a 112:> 112:b"},
        SplitCase{"\"a\\\"b\" c", "112:\"a\\\"b\" 112:c"},
        SplitCase{"'open", "112:'open"},
        SplitCase{"   ", ""},
        SplitCase{"&amp; x", "112:&amp; 112:x"},
        SplitCase{"&#123; x", "112:&#123; 112:x"},
        SplitCase{"&#x1F; x", "112:&#x1F; 112:x"},
        SplitCase{"a &", "112:a"},
        SplitCase{"a &b", "112:a"},
        SplitCase{"sans-serif", "112:sans 112:- 112:serif"},
        SplitCase{"linear-gradient(red, blue)",
                  "112:linear 112:- 112:gradient(red, blue)(112:red 112:, 112:blue)"},
        // A ')' outside any bracket is a fragment of its own, and splitting goes on.
        SplitCase{"red)", "112:red 112:)"},
        SplitCase{")) x", "112:) 112:) 112:x"},
        SplitCase{"a\tb", "112:a\tb"}));

TEST(CssSub, DescribeAtAnswersTheInnermostToken) {
  CHtmlStr text(u"rgb(1,2,3) x");
  Dic::CSub_Val value(&text, 0, text.GetLength() - 1);
  CString found, preceding;
  Dic::CSub* token = nullptr;
  EXPECT_EQ(value.DescribeAt(6, found, &preceding, &token), 128);
  EXPECT_EQ(U8(found), "rgb(1,2,3)");
  EXPECT_EQ(value.DescribeAt(11, found, &preceding, &token), 112);
  EXPECT_EQ(U8(found), "x");
  EXPECT_EQ(U8(preceding), "rgb(1,2,3)");
}

TEST(CssSub, ColourRangesNestInsideTheValue) {
  CHtmlStr text(u"a{color:#fff}");
  CMildCss css;
  css.Text().SetText(text.GetText().GetString());
  css.Dic().ParseRange(0, text.GetLength() - 1);
  css.Dic().Root().Analyse();
  Dic::ColRangeA marks;
  css.Dic().CollectColourRanges(marks);
  EXPECT_EQ(Marks(marks), "+115[0,0] -115[0] +111[2,6] -111[6] +112[8,11] +132[8,11] -112[11] -132[11]");
}

// Each level of brackets or function calls is a frame of the stack for every walk of the
// tokens; values nested by the hundred thousand ran it out. However deep, the sheet is
// parsed, walked (colour marks, a description inside, the move after an edit before it) and
// freed, and the rule after it is read as ever.
TEST(CssSub, ValuesNestedByTheHundredThousandAreParsedAndWalkedWithoutExhaustingTheStack) {
  for (const std::string opener : {"(", "f(", "calc(", "rgb("}) {
    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += opener;
    const std::string sheet = "a{b:" + nested + "}p{color:red}";
    Parsed p(sheet.c_str());
    ASSERT_EQ(p.Root().children.GetSize(), 4) << opener;
    const CArea& deep = *p.Root().children[1];
    ASSERT_EQ(deep.tokens.GetSize(), 2) << opener;
    EXPECT_EQ(deep.tokens[1]->start, 4) << opener;
    EXPECT_EQ(deep.tokens[1]->end, 3 + static_cast<int>(nested.size())) << opener;
    EXPECT_EQ(Tokens(*p.Root().children[3]), "111:color 112:red") << opener;
    Dic::ColRangeA marks;
    p.css.Dic().CollectColourRanges(marks);
    EXPECT_FALSE(marks.IsEmpty()) << opener;
    CString text;
    EXPECT_NE(p.css.Dic().DescribeAt(4 + static_cast<int>(nested.size()) / 2, text), 0) << opener;
    p.css.Text().InsertAt(u"x", 0);
    ASSERT_EQ(p.css.Dic().ReparseEdit(0, 0, 1), 0) << opener;
    ASSERT_EQ(p.css.Dic().ReanalyseFrom(0), 0) << opener;
    EXPECT_EQ(p.Root().children[1]->tokens[1]->start, 5) << opener;
  }
}

TEST(CssSub, ListSubTextsOfATokenWithoutSubTokensIsItsText) {
  CHtmlStr text(u"abc");
  Dic::CSub plain(&text, 0, 2, 111);
  CStrArray out;
  plain.ListSubTexts(out);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(U8(out[0]), "abc");
}

}  // namespace
