// Descriptions at an offset, position tests and the listings of a parsed text.
#include <gtest/gtest.h>

#include "CssTestUtil.h"
#include "css/DeclarationReceiver.h"
#include "text/IDesignDocumentSource.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

using namespace csstest;

namespace {

// Checks what a parsed CSS text answers about a position and what it lists as a whole. Position
// queries read the region tree, so the text must be parsed before they are asked; Parsed does this
// for them. The listings are called straight after the text is set, or take the text as an
// argument. The url tests parse first and then rewrite references against a fixed document
// address. Offsets count from 0, and a code of 0 means that nothing was found.
struct DescribeCase {
  const char* text;
  int offset;
  int code;
  const char* found;
  const char* preceding;
};

class Describe : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Describe, AnswersCodeTextAndPrecedingText) {
  const DescribeCase& c = GetParam();
  Parsed p(c.text);
  CString found, preceding;
  // The innermost item at the offset answers. In p{color:red} offset 8 is the r of red, so the
  // code is 112 and the text before it is the property name; offset 1 is the brace and gives a
  // label for the rule.
  EXPECT_EQ(p.Root().DescribeAt(c.offset, found, &preceding, nullptr), c.code) << c.text << " @" << c.offset;
  EXPECT_EQ(U8(found), c.found) << c.text << " @" << c.offset;
  EXPECT_EQ(U8(preceding), c.preceding) << c.text << " @" << c.offset;
}

// Offset 20 in the rgb() case is a comma between the numbers, yet the whole call is answered. A
// blank after the comma of a selector list and an offset past the end both give 0 with empty
// texts.
INSTANTIATE_TEST_SUITE_P(
    Offsets, Describe,
    ::testing::Values(
        DescribeCase{"p{color:red}", 8, 112, "red", "color"},
        DescribeCase{"p{color:red}", 2, 111, "color", ""},
        DescribeCase{"p{color:red}", 1, 127, "スタイル規則", ""},
        DescribeCase{"p{color:red}", 0, 115, "p", ""},
        DescribeCase{"p{color:red}", 50, 0, "", ""},
        DescribeCase{"/*c*/p{}", 2, 119, "コメント", ""},
        DescribeCase{"a > b{}", 2, 118, "要素の関係を表す：　先祖要素 ＞ 当要素", ""},
        DescribeCase{"a, b{}", 2, 0, "", ""},
        DescribeCase{"p{background:rgb(1,2,3) url(x)}", 20, 128, "rgb(1,2,3)", "background"},
        DescribeCase{"@media print{p{}}", 8, 125, " print", ""},
        DescribeCase{"@import url(a.css) screen;", 21, 121, "screen", ""},
        DescribeCase{"@import url(a.css) screen;", 25, 127, "スタイルファイルの読み込み", ""},
        DescribeCase{"@media print{ p{}}", 13, 127, "対象メディア指定付スタイル規則", ""}));

TEST(MildCssQueries, PositionTests) {
  Parsed p("/*a*/ @media print{p{x:'y' /*b*/} /*c*/ q{background:url(z)}}");
  CMildCss& css = p.css;
  EXPECT_TRUE(css.IsInComment(1));
  EXPECT_TRUE(css.IsInComment(37));   // between two rules of the @media block
  EXPECT_FALSE(css.IsInComment(30));  // inside the block: part of a value token
  EXPECT_TRUE(css.IsInRule(22));
  EXPECT_TRUE(css.IsInSelectorText(19));
  // Offset 14 lies in the word print: the media name before a block is not selector text.
  EXPECT_FALSE(css.IsInSelectorText(14));
  // Offset 25 is the closing quote, which still counts as part of the string.
  EXPECT_TRUE(css.IsInQuote(25));
  // Offset 56 is the opening bracket of url(z), so the reference covers more than the address
  // between the brackets.
  EXPECT_TRUE(css.IsInUrl(56));
  EXPECT_FALSE(css.IsInUrl(42));
  EXPECT_FALSE(css.IsCodeSevenAt(41));
}

TEST(MildCssQueries, PrecedingTokenText) {
  Parsed p("p{color:red}");
  // The preset text tells a cleared result from an untouched one.
  CString out(u"unchanged");
  p.css.Dic().GetPrecedingTokenTextAt(out, 9);
  EXPECT_EQ(U8(out), "color");
  // Nothing precedes the selector, so the text is emptied; an offset past the end, asked through
  // the parser itself below, leaves it as it was.
  p.css.Dic().GetPrecedingTokenTextAt(out, 0);
  EXPECT_EQ(U8(out), "");
  out = u"unchanged";
  p.css.GetPrecedingTokenText(out, 99);
  EXPECT_EQ(U8(out), "unchanged");
}

TEST(MildCssQueries, QueriesOnAnUnparsedParserFindNothing) {
  CMildCss css;
  // Setting the text does not parse it, and the queries do not do so on their own; they answer as
  // for an empty text.
  css.Text().SetText(u"p{}");
  CString found;
  EXPECT_EQ(css.Dic().DescribeAt(1, found), 0);
  EXPECT_FALSE(css.IsInRule(1));
  EXPECT_FALSE(css.IsInComment(1));
}

// Gives the rows as one flat list in which every four texts belong to one rule: the at-rule's
// head, the selector, the block and the comments. A text that does not apply is empty but still
// present, so that the groups stay aligned.
std::vector<std::string> Rows(const char* text) {
  CMildCss css;
  css.Text().SetText(W(text).GetString());
  CStrArray rows;
  css.ParseAndListRules(rows);
  std::vector<std::string> out;
  for (const CString& r : rows) out.push_back(U8(r));
  return out;
}

using R = std::vector<std::string>;

TEST(MildCssRows, OneRowPerRuleFourTextsEach) {
  EXPECT_EQ(Rows("a, b { x:y } /* note */"), (R{"", "a, b ", "{ x:y }", "/* note */"}));
  // A comment inside the block is taken out of it and moved to the fourth text.
  EXPECT_EQ(Rows("p{a:b/*c*/}"), (R{"", "p", "{a:b}", "/*c*/"}));
  // Each rule inside @media repeats the head of the block, so a row can be read without its
  // neighbours.
  EXPECT_EQ(Rows("@media print{p{}q{}}"),
            (R{"@media print", "p", "{}", "", "@media print", "q", "{}", ""}));
  EXPECT_EQ(Rows("@charset \"x\"; @namespace a;"),
            (R{"@charset \"x\";", "", "", "", "@namespace a;", "", "", ""}));
  EXPECT_EQ(Rows("@font-face{a:b/*c*/}"), (R{"@font-face", "", "@font-face{a:b}", "/*c*/"}));
  EXPECT_EQ(Rows("@page :first{margin:0}"), (R{"@page :first", "", "{margin:0}", ""}));
  EXPECT_EQ(Rows("@keyframes k{from{a:b}}"), (R{"@keyframes k", "from", "{a:b}", ""}));
  // An import gives no row at all, unlike @charset and @namespace, which fill the first text of
  // theirs.
  EXPECT_EQ(Rows("@import url(a);"), R{});
  EXPECT_EQ(Rows("@media print"), R{});
}

TEST(MildCssRows, PageWithoutBlockStillGivesFourTexts) {
  // The '{' lies in a comment, so the rule has no block; the rows after it stay in step.
  const R rows = Rows("@page x /*{*/ } p{}");
  // Two rules of four texts make eight. The check must stop the test, because the indexes below
  // would otherwise run past the end.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[2], "");
  EXPECT_EQ(rows[3], "/*{*/");
  EXPECT_EQ(rows[5], " p");
}

TEST(MildCssListings, CommentsWithRuleNumbers) {
  CMildCss css;
  css.Text().SetText(u"/*a*/ p{/*b*/x:y} /*c*/ q{}");
  CStrArray texts;
  CIntArray numbers;
  css.CollectComments(texts, numbers);
  ASSERT_EQ(texts.GetSize(), 3);
  EXPECT_EQ(U8(texts.Join(u"|")), "/*a*/|/*b*/|/*c*/");
  // The number counts the rules begun before the comment ends: none at a, then 1 both inside p and
  // between p and q.
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(numbers[1], 1);
  EXPECT_EQ(numbers[2], 1);
}

TEST(MildCssListings, Keyframes) {
  CMildCss css;
  // The second set lies inside @media, which shows that nested blocks are searched too.
  css.Text().SetText(u"@keyframes spin{from{opacity:0}to{opacity:1}} @media x{@keyframes b{50%{a : b ;c}}}");
  CAnime::FrameA frames;
  css.ExtractKeyframes(frames);
  ASSERT_EQ(frames.GetSize(), 2);
  EXPECT_EQ(U8(frames[0].name), "spin");
  ASSERT_EQ(frames[0].GetSize(), 2);
  EXPECT_EQ(U8(frames[0][0].selector), "from");
  EXPECT_EQ(U8(frames[0][1].selector), "to");
  ASSERT_EQ(frames[0][0].GetSize(), 1);
  EXPECT_EQ(U8(frames[0][0][0].name), "opacity");
  EXPECT_EQ(U8(frames[0][0][0].value), "0");
  EXPECT_EQ(U8(frames[1].name), "b");
  // The c without a colon is kept as an attribute with just a name, while EnumDeclarations below
  // drops such a name.
  ASSERT_EQ(frames[1][0].GetSize(), 2);
  EXPECT_EQ(U8(frames[1][0][0].value), "b");
  EXPECT_EQ(U8(frames[1][0][1].name), "c");
  CStrArray names;
  frames.ExportNames(names);
  EXPECT_EQ(U8(names.Join(u",")), "spin,b");
}

TEST(MildCssListings, SheetWithoutKeyframesGivesNone) {
  CMildCss css;
  css.Text().SetText(u"p{}");
  CAnime::FrameA frames;
  css.ExtractKeyframes(frames);
  EXPECT_TRUE(frames.IsEmpty());
  CAnime::frame empty;
  EXPECT_EQ(empty.GetLastAttr(), nullptr);
}

TEST(MildCssListings, SplitValueTokens) {
  CMildCss css;
  CStrArray out;
  css.SplitValueTokens(u"1px solid #fff", out);
  // Blanks separate the tokens and are not part of them.
  EXPECT_EQ(U8(out.Join(u"|")), "1px|solid|#fff");
  CStrArray none;
  css.SplitValueTokens(u"", none);
  EXPECT_TRUE(none.IsEmpty());
}

struct MildCssQueriesPairs : IDeclarationReceiver {
  std::vector<std::string> got;
  void AddDeclaration(LPCWSTR p, LPCWSTR v) override { got.push_back(U8(p) + "=" + U8(v)); }
};

TEST(MildCssListings, EnumDeclarations) {
  CMildCss css;
  MildCssQueriesPairs a;
  css.EnumDeclarations(u"color:red;background:blue", a);
  EXPECT_EQ(a.got, (std::vector<std::string>{"color=red", "background=blue"}));
  // A name without a value gives nothing; the next declaration keeps its own name.
  MildCssQueriesPairs b;
  css.EnumDeclarations(u"color;x:y", b);
  EXPECT_EQ(b.got, (std::vector<std::string>{"x=y"}));
  MildCssQueriesPairs c;
  css.EnumDeclarations(u"/* c: d; */ color: red; background:url(data:a;b,c)", c);
  // The comment's own colon and semicolon are ignored, and those inside url() stay in the value.
  // The name loses its blanks, but the value keeps the one after the colon.
  EXPECT_EQ(c.got, (std::vector<std::string>{"color= red", "background=url(data:a;b,c)"}));
}

// ---- url rewriting ----------------------------------------------------------------------

struct FakeDocument : IDesignDocumentSource {
  BOOL GetDesignDocumentUrl(CString& url) override {
    url = u"file:///home/u/site/page.htm";
    return TRUE;
  }
  CString GetWorkingCopyTmpName() override { return u"(~-~)quorvane-back~d.tmp"; }
};

std::string Absolute(const char* text) {
  FakeDocument doc;
  // Declared after the document it points to, so the global pointer is restored before the
  // document is destroyed.
  ScopedServiceOverride<IDesignDocumentSource*> site(g_designDocumentSource, &doc);
  CMildCss css;
  CString t = W(text);
  css.Text().SetText(t.GetString());
  // MakeUrlsAbsolute works from the parsed regions, so the text has to be parsed first, and the
  // string passed in must be the same text.
  css.Dic().ParseRange(0, t.GetLength() - 1);
  css.MakeUrlsAbsolute(t);
  return U8(t);
}

TEST(MildCssUrls, ReferencesAreFoundAndQuoted) {
  // The result is quoted even where the source had no quotes. Single quotes are used unless the
  // reference itself holds an apostrophe, which then calls for double ones.
  EXPECT_EQ(Absolute("a{background:url(a.png)}"),
            "a{background:url('file:///home/u/site/a.png')}");
  EXPECT_EQ(Absolute("a{background: url(\"a.png\")}"),
            "a{background: url('file:///home/u/site/a.png')}");
  // Blanks around the quotes are not part of the reference.
  EXPECT_EQ(Absolute("a{background: url( \"a.png\" )}"),
            "a{background: url('file:///home/u/site/a.png')}");
  // Second and later layers are found too.
  EXPECT_EQ(Absolute("a{background:url(a.png),url(b.png)}"),
            "a{background:url('file:///home/u/site/a.png'),url('file:///home/u/site/b.png')}");
  // An apostrophe in the reference keeps it valid.
  EXPECT_EQ(Absolute("a{background:url(\"it's.png\")}"),
            "a{background:url(\"file:///home/u/site/it's.png\")}");
  EXPECT_EQ(Absolute("a{background:x,url(a.png)}"),
            "a{background:x,url('file:///home/u/site/a.png')}");
  EXPECT_EQ(Absolute("@import url(a.css);"), "@import url('file:///home/u/site/a.css');");
  // Here url is only the end of a longer name, so it is no reference and the text stays unchanged.
  EXPECT_EQ(Absolute("a{b:xurl(a.png)}"), "a{b:xurl(a.png)}");
  // Inside a comment or a quoted string nothing is found.
  EXPECT_EQ(Absolute("a{/* url(x) */ content:\"url(y)\"}"), "a{/* url(x) */ content:\"url(y)\"}");
}

}  // namespace
