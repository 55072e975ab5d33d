// The two texts of rule rows: the XML row text read back cell for cell, and the CSS text the
// window saves, with @media and @keyframes blocks kept as they were.
#include <gtest/gtest.h>

#include "CssTestSupport.h"
#include "platform/base/Utf.h"
#include "text/StrArray.h"

namespace {

using csstest::Row;

// Turns rows into the CSS text through RowsToCss and returns it as a standard string, so that a
// table case can be compared with its expected text in one expression.
std::u16string Css(const std::vector<CssRow>& rows) {
  CString out;
  CCssListText::RowsToCss(rows, out);
  return std::u16string(out.GetString());
}

// The first half pins the exact text, with ">" written as "&gt;". The second half reads a text
// back and compares every cell.
TEST(CssListTextTest, TheXmlRowTextIsWrittenExactlyAndReadBackUnchanged) {
  CssRow row = Row(u"a > b", u"color:red;");
  row[kColHref] = u"s.css";
  row[kColNum] = u"3";
  row[kColEachNum] = u"1";
  CString xml;
  CCssListText::RowsToXml({row}, u"FromUpperView", xml);
  EXPECT_EQ(std::u16string(xml.GetString()),
            u"<!doctype xml><xml><prefix>FromUpperView</prefix><contents><row><sel>a &gt; b</sel><rule>color:red;</rule>"
            u"<href>s.css</href><num>3</num><each_num>1</each_num><comment></comment><at></at></row></contents></xml>");

  // These cells look like markup themselves. An unescaped "</sel>" would end its element early,
  // and "&lt;" would come back as "<" if its ampersand were not escaped too.
  CssRow odd = Row(u"a</sel>b", u"&lt;", u"@media screen", u"/* <x> & \"q\" */");
  odd[kColHref] = u"css/a b.css";
  CCssListText::RowsToXml({row, odd}, u"FromUpperView", xml);
  CStrArray cells;
  // The return value counts rows, while the cells come as one flat array: 2 rows of 7 make 14, and
  // the last cell of the second row is at 7 + 6 = 13.
  ASSERT_EQ(CCssListText().XmlToCells(xml, cells), 2);
  ASSERT_EQ(cells.GetSize(), 14);
  for (int c = 0; c < kCssColumns; ++c) {
    EXPECT_EQ(cells[c], row[c]) << c;
    EXPECT_EQ(cells[kCssColumns + c], odd[c]) << c;
  }
}

// A text is taken whole or not at all. In the last case the second row is complete, yet the short
// first row makes the whole text read as nothing.
TEST(CssListTextTest, TextsThatAreNoRowTextOrHaveRaggedRowsReadAsNothing) {
  const char16_t* texts[] = {
      u"",
      u"p{color:red}",
      u"<xml><contents></contents><contents></contents></xml>",
      u"<xml><prefix>x</prefix></xml>",
      // a row of three cells would shift every later cell into the wrong row and column
      u"<xml><contents><row><sel>a</sel><rule>b</rule><href>c</href></row>"
      u"<row><sel>1</sel><rule>2</rule><href>3</href><num>4</num><each_num>5</each_num><comment>6</comment><at>7</at></row>"
      u"</contents></xml>",
  };
  for (const char16_t* text : texts) {
    CStrArray cells;
    // An entry the caller already had: a refused text must neither remove it nor add cells behind
    // it.
    cells.Add(u"kept");
    EXPECT_EQ(CCssListText().XmlToCells(text, cells), 0) << std::string(text, text + 0);
    EXPECT_EQ(cells.GetSize(), 1);
  }
  CStrArray cells;
  // A well-formed text without rows also returns 0, so the result does not tell an empty list from
  // a refused text.
  EXPECT_EQ(CCssListText().XmlToCells(u"<!doctype xml><xml><prefix></prefix><contents></contents></xml>", cells), 0);
}

// Trimming covers the no-break space, and case does not matter. The match is on the beginning of
// the cell only, so "@mediafoo" counts as a media row. A vendor prefix does not hide keyframes,
// and an at-rule of no listed kind falls to kOtherAtRule.
TEST(CssListTextTest, RowKindsFollowTheTrimmedAtRuleCell) {
  struct Case {
    const char16_t* at;
    CCssListText::RowKind kind;
  } cases[] = {
      {u"", CCssListText::kPlainRule},
      {u" \u00a0 ", CCssListText::kPlainRule},
      {u" @MEDIA screen", CCssListText::kMediaRow},
      {u"@mediafoo", CCssListText::kMediaRow},
      {u"@page :first", CCssListText::kPageRow},
      {u"@font-face", CCssListText::kFontFaceRow},
      {u"@keyframes spin ", CCssListText::kKeyframesRow},
      {u"@-webkit-keyframes spin", CCssListText::kKeyframesRow},
      {u"@charset \"utf-8\";", CCssListText::kOtherAtRule},
      {u"@namespace svg url(x);", CCssListText::kOtherAtRule},
  };
  for (const Case& c : cases) EXPECT_EQ(CCssListText::KindOf(c.at), c.kind) << std::string(c.at, c.at + 3);
}

// Neighbouring rows with the same at-rule cell share one block, and a different cell closes it and
// opens the next. The header is written as the cell has it, so " @MEDIA screen" keeps its blank
// and its capitals. Page and font-face rows put their rule straight into the header's braces, and
// a statement gets no braces. A media block ends with a line break, while a plain rule at the end
// has none, as in "r{c:3}".
TEST(CssListTextTest, CssTextKeepsEachBlockUnderItsOwnHeader) {
  struct Case {
    const char* name;
    std::vector<CssRow> rows;
    std::u16string css;
  } cases[] = {
      {"plain and one media block",
       {Row(u"p", u"color:red;"), Row(u"h1", u"margin:0;", u"@media print"), Row(u"h2", u"margin:1px;", u"@media print")},
       u"p{color:red;}\n@media print{\nh1{margin:0;}\nh2{margin:1px;}}\n"},
      {"adjacent media blocks of different conditions",
       {Row(u"a", u"x:1", u"@media print"), Row(u"b", u"x:2", u"@media screen"), Row(u"c", u"x:3", u"@media screen")},
       u"@media print{\na{x:1}}\n@media screen{\nb{x:2}\nc{x:3}}\n"},
      {"a media row between plain rules",
       {Row(u"p", u"a:1"), Row(u"  q", u"b:2", u" @MEDIA screen"), Row(u"r", u"c:3")},
       u"p{a:1}\n @MEDIA screen{\n  q{b:2}}\nr{c:3}"},
      {"keyframes keep their blocks",
       {Row(u"from", u"color:red", u"@keyframes x"), Row(u"to", u"color:blue", u"@keyframes x"), Row(u"p", u"a:1")},
       u"@keyframes x{\nfrom{color:red}\nto{color:blue}}\np{a:1}"},
      {"page, font-face and statements",
       {Row(u"", u"margin:1cm", u"@page "), Row(u"", u"font-family:f", u"@font-face"),
        Row(u"", u"", u"@charset \"utf-8\";", u"/*c*/")},
       u"@page {margin:1cm}\n@font-face{font-family:f}\n@charset \"utf-8\";/*c*/"},
      // Cells that still carry their line breaks (rows pasted from older row texts) get no
      // second one.
      {"statements that begin with their own line break",
       {Row(u"\np", u"a:1"), Row(u"\r\nq", u"b:2"), Row(u"\nr", u"c:3", u"\n@media print")},
       u"\np{a:1}\r\nq{b:2}\n@media print{\nr{c:3}}\n"},
      {"no rows", {}, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Css(c.rows), c.css) << c.name;
}

// Within the leading white space, everything up to and including the last line break goes, and the
// blanks after it stay: " \t\n\t#main .lead" keeps its second tab. Without a line break there, as
// in "  a  >  b", nothing is removed. Breaks further inside, such as those of a selector list, are
// kept.
TEST(CssListTextTest, SelectorAndAtRuleCellsLoseTheLineBreaksBeforeThem) {
  struct Case {
    const char16_t* read;
    const char16_t* cell;
  } cases[] = {
      {u"\n\nh1 ", u"h1 "},
      {u"\r\n  p.note,\n  div.box p", u"  p.note,\n  div.box p"},
      {u" \t\n\t#main .lead", u"\t#main .lead"},
      {u"\n@media screen and (min-width: 100px) ", u"@media screen and (min-width: 100px) "},
      {u"  a  >  b", u"  a  >  b"},
      {u" \n ", u" "},
      {u"", u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(std::u16string(CCssListText::HeadCell(cases[i].read).GetString()), std::u16string(cases[i].cell)) << i;
}

// CR LF becomes one line feed, a CR on its own becomes one too, and a tab becomes four blanks, so
// two tabs give eight.
TEST(CssListTextTest, ATipHoldsNeitherCarriageReturnsNorTabs) {
  const struct {
    const char16_t* text;
    const char16_t* lines;
  } cases[] = {
      {u"p\r\n{\r\ncolor:red;\r\n}", u"p\n{\ncolor:red;\n}"},
      {u"a\rb\r\r\nc", u"a\nb\n\nc"},  // a lone CR, then one before a CRLF
      {u"\tmargin:0;\n\t\tpadding:0", u"    margin:0;\n        padding:0"},
      {u"\r", u"\n"},
      {u"", u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(std::u16string(CCssListText::TipLines(cases[i].text).GetString()), std::u16string(cases[i].lines)) << i;
}

// The rule begins after the opening brace, which also drops an at-rule name before it. The last
// character is cut only when it is the closing brace: "{color:red" keeps its "d". A lone "{" and
// an empty block give an empty rule.
TEST(CssListTextTest, ARuleCellHoldsWhatIsInsideItsBlocksBracesEvenWhenTheBlockWasNeverClosed) {
  const struct {
    const char16_t* block;
    const char16_t* rule;
  } cases[] = {
      {u"{color:red}", u"color:red"},
      {u"{\n  color: red;\n}", u"\n  color: red;\n"},
      {u"@font-face{font-family:F}", u"font-family:F"},
      {u"{}", u""},
      // The end of the sheet came first: nothing of the last declaration is cut.
      {u"{color:red", u"color:red"},
      {u"@font-face{src:url(f.woff)", u"src:url(f.woff)"},
      {u"{", u""},
      {u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(CCssListText::BlockToRule(c.block).GetString()), std::u16string(c.rule))
        << Utf16ToUtf8(c.block);
}

}  // namespace
