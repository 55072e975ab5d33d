// The region tree of the scan pass and the tokens of the detail pass.
#include <gtest/gtest.h>

#include "CssTestUtil.h"
#include "text/StrArray.h"

using namespace csstest;

namespace {

struct RegionCase {
  const char* text;
  const char* regions;
};

class RegionKinds : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionKinds, ScanGivesTheseRegions) {
  Parsed p(GetParam().text, false);
  EXPECT_EQ(Regions(p.Root()), GetParam().regions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RegionKinds,
    ::testing::Values(
        RegionCase{"", ""},
        RegionCase{"p{color:red}", "10[0,0] 2[1,11]"},
        // A comment ends at the '/' of its "*/"; "/*/" is a whole comment.
        RegionCase{"/* a */ p{}", "1[0,6] 10[7,8] 2[9,10]"},
        RegionCase{"/*/", "1[0,2]"},
        // The url region starts at the blank before "URL(", whatever its case.
        RegionCase{"a{background: URL(x.png)}", "10[0,0] 2[1,24]{5[13,23]{10[18,22]}}"},
        RegionCase{"@MEDIA print{}", "3[0,13]"},
        RegionCase{"@-moz-document x{}", "10[0,15] 2[16,17]"},
        // Nested @media: the run, the block, the inner @media stepped over into a run.
        RegionCase{"@media print{p{}}", "3[0,16]{10[13,13] 2[14,15]}"},
        RegionCase{"@media print", "3[0,11]"},
        // An @media inside @media is stepped over: its letters join a run and its block is a
        // block, which holds the inner rule's; the outer @media ends at its own brace.
        RegionCase{"@media a{@media b{p{}}}", "3[0,22]{10[10,16] 2[17,21]{2[19,20]}}"},
        // A block inside a block (a nested rule, a braced custom property value) is one too.
        RegionCase{"p{a:{b};q{}}r{}", "10[0,0] 2[1,11]{2[4,6] 2[9,10]} 10[12,12] 2[13,14]"},
        RegionCase{"@media a{/*x*/p{}}", "3[0,17]{1[9,13] 10[14,14] 2[15,16]}"},
        // Quotes inside a comment and a comment opener inside quotes belong to them.
        RegionCase{"/*'*/p{}", "1[0,4] 10[5,5] 2[6,7]"},
        RegionCase{"a[title='/*x']{}", "10[0,8] 1[9,15]"},
        RegionCase{"a[title=\"x\"]{}", "10[0,11] 2[12,13]"},
        RegionCase{"p{a:'x;y'}", "10[0,0] 2[1,9]{4[4,8]}"},
        RegionCase{"@page :first{margin:0}", "6[0,21]{2[12,21]}"},
        RegionCase{"@font-face{src:url(a)} p{}", "7[0,21]{2[10,21]{5[14,20]{10[19,19]}}} 10[22,23] 2[24,25]"},
        RegionCase{"@import url(a.css) screen;", "8[0,25]{10[1,6] 5[7,17]{10[12,16]} 10[18,24]}"},
        RegionCase{"@charset \"UTF-8\";", "9[0,16]{10[1,8] 4[9,15]}"},
        RegionCase{"@namespace svg url(x);", "11[0,21]{10[1,20]}"},
        RegionCase{"@keyframes spin { from {a:b} to {c:d} }",
                   "12[0,38]{10[17,22] 2[23,27] 10[28,31] 2[32,36] 10[37,37]}"},
        // Unterminated constructs run to the end of the range.
        RegionCase{"p{color:red", "10[0,0] 2[1,10]"},
        RegionCase{"/* open", "1[0,6]"},
        RegionCase{"p{content:'open}", "10[0,0] 2[1,15]{4[10,15]}"},
        RegionCase{"@keyframes x", "12[0,11]"},
        // A blank or ':' before a 'u' that begins no "url(" is plain text of the block, and
        // one right at the block's end still looks past it.
        RegionCase{"a{b:u u:urL(x) :Url(y)}", "10[0,0] 2[1,22]{5[7,13]{10[12,12]} 5[15,21]{10[20,20]}}"},
        RegionCase{"@import:url(a) u;", "8[0,16]{10[1,6] 5[7,13]{10[12,12]} 10[14,15]}"},
        RegionCase{"@media a{p{x:u}} @Page{y: url(z)}",
                   "3[0,15]{10[9,9] 2[10,14]} 10[16,16] 6[17,32]{2[22,32]{5[25,31]{10[30,30]}}}"}));

// Blocks nest in blocks only as deep as sheets nest them: a text of a hundred thousand '{' is
// read, analysed and listed without running the stack out, and the rule after it is listed.
TEST(MildCssScan, BlocksNestedBeyondAnyRealSheetStopNesting) {
  const std::string deep = "p" + std::string(100000, '{') + std::string(100000, '}') + "\n.after{x:1}";
  Parsed p(deep.c_str());
  int depth = 0;
  for (const CArea* a = &p.Root(); !a->children.IsEmpty(); a = a->children[a->children.GetSize() > 1 ? 1 : 0].Get())
    ++depth;
  EXPECT_LE(depth, 40);
  CStrArray rows;
  p.css.ListRules(rows);
  ASSERT_GE(rows.GetSize(), 4);
  EXPECT_EQ(U8(rows[rows.GetSize() - 3]), "\n.after");
}

TEST(MildCssScan, RangeOneBeyondTheTextYieldsNoRegions) {
  CMildCss css;
  css.Text().SetText(u"p{}");
  EXPECT_EQ(css.Dic().ParseRange(0, 3), 0);
  EXPECT_TRUE(css.Dic().Root().children.IsEmpty());
}

TEST(MildCssScan, EmptyRangeOfEmptyTextAnswersZero) {
  CMildCss css;
  EXPECT_EQ(css.Dic().ParseRange(0, -1), 0);
  EXPECT_TRUE(css.Dic().Root().children.IsEmpty());
}

TEST(MildCssScan, ClassificationIgnoresCaseAndTakesPrefixes) {
  CMildCss css;
  css.Text().SetText(u"@mediafoo @-webkit-keyframes /* :url( ");
  css.Dic().Root().start = 0;
  css.Dic().Root().end = css.Text().GetLength() - 1;
  const auto k = [&](int i) { return css.Dic().Root().ClassifyAreaStart(i); };
  EXPECT_EQ(k(0), 3);
  EXPECT_EQ(k(10), 10);
  EXPECT_EQ(k(29), 1);
  EXPECT_EQ(k(32), 5);
  EXPECT_EQ(k(-1), -1);
  EXPECT_EQ(k(100), -1);
}

struct TokenCase {
  const char* text;
  const char* tokens;
};

class DetailTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(DetailTokens, DetailPassGivesTheseTokens) {
  Parsed p(GetParam().text);
  EXPECT_EQ(Tokens(p.Root()), GetParam().tokens) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, DetailTokens,
    ::testing::Values(
        TokenCase{"p{color:red}", "111:color 112:red"},
        // Comments, quotes, url references and brackets hold no ':' or ';' of a declaration.
        TokenCase{"p{a:'x;y'}", "111:a 112:'x;y'"},
        TokenCase{"p{ /*c*/ color:red }", "111:color 112:red "},
        TokenCase{"a{/* c */ color: red}", "111:color 112: red"},
        TokenCase{"a{x:y; /* a: b */}", "111:x 112:y"},
        TokenCase{"a{content:\"x;y\"; color:red}", "111:content 112:\"x;y\" 111:color 112:red"},
        TokenCase{"a{background:url(data:image/png;base64,AAAA); color:red}",
                  "111:background 112:url(data:image/png;base64,AAAA) 111:color 112:red"},
        TokenCase{"a{background: url('a;b.png') no-repeat;x:[a;b] calc((1px;2px))}",
                  "111:background 112: url('a;b.png') no-repeat 111:x 112:[a;b] calc((1px;2px))"},
        TokenCase{"a{x:y /* ; */ z;w:v}", "111:x 112:y /* ; */ z 111:w 112:v"},
        // A declaration without ':' is a name alone, and the next one is read on its own.
        TokenCase{"a{foo; color:red}", "111:foo 111:color 112:red"},
        TokenCase{"@media print{p{}}", "125: print"},
        TokenCase{"@page :first{margin:0}", "111:margin 112:0 122: :first"},
        TokenCase{"@import url(a.css) screen;", "121:screen"},
        TokenCase{"@charset \"UTF-8\";", ""},
        TokenCase{"@charset UTF-8;", "124:UTF-8"},
        TokenCase{"@namespace svg url(x);", "133:svg url(x)"},
        TokenCase{"@keyframes spin { from {a:b} to {c:d} }",
                  "136:from  111:a 112:b 136:to  111:c 112:d 136: 135:spin "},
        TokenCase{"p{color}", "111:color"},
        // Searches that stop at the end of a token's stretch find what they found running on.
        TokenCase{"@import'a.css';\np{}", ""},
        TokenCase{"@charset'x'; p{}", ""},
        TokenCase{"@keyframes k{from{a:b}to {c:d}}", "136:from 111:a 112:b 136:to  111:c 112:d 135:k"},
        TokenCase{"a{color:rgb(1,2;x:y}p{z:w)}", "111:color 112:rgb(1,2;x:y 111:z 112:w)"},
        TokenCase{"a{b:url(x;c:d}p{e:f)}", "111:b 112:url(x;c:d}p{e:f)"},
        // A block's many comments, quoted strings and url references each keep their
        // declaration.
        TokenCase{"a{/*1*/b:'x;';/*2*/c:url(y;z);d:\"w\";/*3*/e:f}",
                  "111:b 112:'x;' 111:c 112:url(y;z) 111:d 112:\"w\" 111:e 112:f"},
        TokenCase{"p{x:1;;y:2}", "111:x 112:1 111:y 112:2"},
        // The value begins at the first ':' outside the regions, before the declaration's ';'.
        TokenCase{"a{b/*:*/c:d}", "111:b/*:*/c 112:d"},
        TokenCase{"a{b'x:y'c:d;e:f}", "111:b'x:y'c 112:d 111:e 112:f"},
        TokenCase{"a{b:c:d;e;f:g}", "111:b 112:c:d 111:e 111:f 112:g"},
        TokenCase{"a{b(c:d)e:f}", "111:b(c:d)e 112:f"},
        TokenCase{"a{b:'x", "111:b 112:'x"},
        TokenCase{"a{b 'x", "111:b 'x"}));

TEST(MildCssDeclarations, QuotedAttributeValueDropsItsQuotes) {
  CMildCss css;
  css.Text().SetText(u"'color:red'");
  ASSERT_EQ(css.Dic().ParseDeclarationsRange(0, css.Text().GetLength() - 1), 0);
  EXPECT_EQ(Tokens(css.Dic().Root()), "111:color 112:red");
}

TEST(MildCssDeclarations, CommentsAndStringsOfAStyleAttributeSplitNothing) {
  CMildCss css;
  css.Text().SetText(u"/* a;b: */ color:red; content:'x;y'");
  ASSERT_EQ(css.Dic().ParseDeclarationsRange(0, css.Text().GetLength() - 1), 0);
  EXPECT_EQ(Tokens(css.Dic().Root()), "111:color 112:red 111:content 112:'x;y'");
}

TEST(MildCssDeclarations, TwoCharacterQuotedTextGivesNoTokens) {
  CMildCss css;
  css.Text().SetText(u"\"x");
  ASSERT_EQ(css.Dic().ParseDeclarationsRange(0, 1), 0);
  ASSERT_EQ(css.Dic().Root().children.GetSize(), 1);
  EXPECT_TRUE(css.Dic().Root().children[0]->tokens.IsEmpty());
}

TEST(MildCssDeclarations, BadRangeStillMakesTheBlockWithoutScanning) {
  CMildCss css;
  css.Text().SetText(u"a:b");
  EXPECT_EQ(css.Dic().ParseDeclarationsRange(0, 3), 0);
  ASSERT_EQ(css.Dic().Root().children.GetSize(), 1);
  EXPECT_TRUE(css.Dic().Root().children[0]->tokens.IsEmpty());
}

}  // namespace
