// A sheet's text with only the selectors and declarations its rows changed put in place: the
// rest of the text comes back byte for byte, and rows that changed more are refused so the
// window writes the sheet from its rows instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"
#include "windows/CssSheetSplice.h"

namespace {

CssRow Row(const char16_t* at, const char16_t* sel, const char16_t* rule, const char16_t* comment = u"") {
  CssRow row;
  row[kColAt] = at;
  row[kColSel] = sel;
  row[kColRule] = rule;
  row[kColComment] = comment;
  return row;
}

// The rows of a sheet's listing, as the window fills them.
std::vector<CssRow> ListedRows(const CStrArray& strings) {
  std::vector<CssRow> rows;
  for (INT_PTR k = 0; k + 3 < strings.GetSize(); k += 4)
    rows.push_back(Row(CCssListText::HeadCell(strings[k]), CCssListText::HeadCell(strings[k + 1]),
                       CCssListText::BlockToRule(strings[k + 2]), strings[k + 3]));
  return rows;
}

const char16_t kSheet[] =
    u"@charset \"utf-8\";\n\n/* 見出し */\n.a{color:red}\n\n\n.b {\n  color: green;\n}\n"
    u"@media print {\n  .c{display:none}\n}\n/* 後 */\n@font-face{font-family:F}\n"
    u"@keyframes k {\n  from{opacity:0}\n}\n.d /* 中 */ {margin:0}\n";

// The rows of kSheet as the window lists them: a comment inside a selector lists nowhere.
std::vector<CssRow> SheetRows() {
  return {Row(u"@charset \"utf-8\";", u"", u"", u"/* 見出し */"),
          Row(u"", u".a", u"color:red"),
          Row(u"", u".b ", u"\n  color: green;\n"),
          Row(u"@media print ", u"  .c", u"display:none"),
          Row(u"@font-face", u"", u"font-family:F"),
          Row(u"@keyframes k ", u"  from", u"opacity:0"),
          Row(u"", u".d  ", u"margin:0")};
}

TEST(CssSheetSpliceTest, EditedSelectorsAndDeclarationsAreReplacedInTheTextAsWritten) {
  const CCssSheetSplice splice(kSheet);
  const std::vector<CssRow> read = SheetRows();
  const struct {
    size_t row;
    int column;
    const char16_t* value;
    const char16_t* from;  // in the text
    const char16_t* to;
  } cases[] = {
      {1, kColRule, u"color:blue", u".a{color:red}", u".a{color:blue}"},
      {1, kColSel, u"p.a", u"\n.a{", u"\np.a{"},
      // A block written a declaration a line stays so.
      {2, kColRule, u"color:blue", u".b {\n  color: green;\n}", u".b {\n  color: blue;\n}"},
      {3, kColRule, u"display:block", u"  .c{display:none}\n}", u"  .c{display:block}\n}"},
      {3, kColSel, u"  .c, .e", u"  .c{display:none}", u"  .c, .e{display:none}"},
      {4, kColRule, u"font-family:G", u"@font-face{font-family:F}", u"@font-face{font-family:G}"},
      {5, kColRule, u"opacity:.5", u"  from{opacity:0}\n}", u"  from{opacity:.5}\n}"},
      // Line breaks in an edit take the file's line ends.
      {1, kColRule, u"color:blue;\r\nmargin:0", u".a{color:red}", u".a{color:blue;\nmargin:0}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.value));
    std::vector<CssRow> rows = read;
    // The rows as listed match the text: nothing changes.
    CString out;
    ASSERT_TRUE(splice.Splice(rows, u"\n", out));
    ASSERT_EQ(out, CString(kSheet));
    rows[c.row][c.column] = c.value;
    ASSERT_TRUE(splice.Splice(rows, u"\n", out));
    std::u16string expected = kSheet;
    const size_t at = expected.find(c.from);
    ASSERT_NE(at, std::u16string::npos);
    expected.replace(at, std::char_traits<char16_t>::length(c.from), c.to);
    EXPECT_EQ(Utf16ToUtf8(out.GetString()), Utf16ToUtf8(expected));
  }
  // Two rules that swap places keep their own text: one of them moves, on a line of its own.
  std::vector<CssRow> swapped = read;
  std::swap(swapped[1], swapped[2]);
  CString moved;
  ASSERT_TRUE(splice.Splice(swapped, u"\n", moved));
  EXPECT_GE(moved.Find(u"/* 見出し */\n\n\n.b {\n  color: green;\n}\n.a{color:red}\n@media"), 0) << moved.ToUtf8();
  // A block the sheet never closed keeps all of its declarations but the edited ones.
  const CCssSheetSplice unclosed(u".a{x:1}\n.b{color:red");
  CString repaired;
  ASSERT_TRUE(unclosed.Splice({Row(u"", u".a", u"x:1"), Row(u"", u".b", u"color:blue")}, u"\n", repaired));
  EXPECT_EQ(repaired, CString(u".a{x:1}\n.b{color:blue"));
  // CR LF files get CR LF in the edits.
  const CCssSheetSplice crlf(u".a{color:red}\r\n.b{}\r\n");
  CString out;
  ASSERT_TRUE(crlf.Splice({Row(u"", u".a", u"x:1\ny:2"), Row(u"", u".b", u"")}, u"\r\n", out));
  EXPECT_EQ(out, CString(u".a{x:1\r\ny:2}\r\n.b{}\r\n"));
}

TEST(CssSheetSpliceTest, AnEditedBlockKeepsItsLayoutAndItsComments) {
  const struct {
    const char16_t* sheet;
    const char16_t* rule;  // the edited cell
    const char16_t* lineEnd;
    const char16_t* expected;
  } cases[] = {
      {u".a {\n  color: red;\n  margin: 0;\n}\n", u"color:blue;margin:1px;padding:2px", u"\n",
       u".a {\n  color: blue;\n  margin: 1px;\n  padding:2px;\n}\n"},
      {u".a{color:red;margin:0}", u"color:blue", u"\n", u".a{color:blue}"},
      // Without a closing semicolon, the first declaration on the brace's line.
      {u".a {\n\tcolor: red\n}", u"color:blue;margin:0", u"\n", u".a {\n\tcolor: blue;\n\tmargin:0\n}"},
      {u".a { color: red;\n        margin: 0 }", u"color:blue;x:1", u"\n", u".a { color: blue;\n        x:1 }"},
      // A semicolon inside brackets or quotes cuts no declaration.
      {u".a {\n  b: 0;\n}", u"background:url(a;b.png);content:\"x;y\"", u"\n",
       u".a {\n  background:url(a;b.png);\n  content:\"x;y\";\n}"},
      {u".a {\r\n  color: red;\r\n}\r\n", u"color:blue;x:1", u"\r\n", u".a {\r\n  color: blue;\r\n  x:1;\r\n}\r\n"},
      // The comments of the block stay where they stood.
      {u".a {\n  /* lead */\n  color: red; /* why */\n  margin: 0;\n}", u"color:blue", u"\n",
       u".a {\n  /* lead */\n  color: blue; /* why */\n}"},
      {u".a{color:red /* why */}", u"color:blue", u"\n", u".a{color:blue /* why */}"},
      // Only the declarations that changed change: the blanks inside the braces, a final
      // semicolon or none, comments between the declarations and a declaration written over
      // several lines stay as written.
      {u".b { color: blue }", u"color: green", u"\n", u".b { color: green }"},
      {u".p { color: red; }", u"color: green", u"\n", u".p { color: green; }"},
      {u".a { color: red; /* c */ margin: 0 }", u"color: red; margin: 1px", u"\n",
       u".a { color: red; /* c */ margin: 1px }"},
      // The style editor gives "name:value": a declaration it gives back unchanged stays as
      // written, a changed one keeps its name and the blanks after its colon.
      {u".a { color: red; /* c */ margin: 0 }", u"color:red;margin:4px", u"\n", u".a { color: red; /* c */ margin: 4px }"},
      {u".a {\n  COLOR :  red;\n}", u"color:blue", u"\n", u".a {\n  COLOR :  blue;\n}"},
      // The declaration for the same property is the one changed, wherever it stands.
      {u"body {\n  font: 1em serif;\n  margin: 0;\n  padding: 0;\n}", u"margin:1px", u"\n", u"body {\n  margin: 1px;\n}"},
      {u"p { a: 1; b: 2; c: 3 }", u"a:1;b:5;c:3;d:4", u"\n", u"p { a: 1; b: 5; c: 3; d:4 }"},
      {u".g {\n  grid-template-areas:\n    \"a\"\n    \"b\";\n  color: red;\n}",
       u"grid-template-areas: \"a\" \"b\"; color: blue", u"\n",
       u".g {\n  grid-template-areas:\n    \"a\"\n    \"b\";\n  color: blue;\n}"},
      {u".i { color: red !important; *zoom: 1; _height: 1px; }", u"color: red !important; _height: 2px", u"\n",
       u".i { color: red !important; _height: 2px; }"},
      // A declaration taken out goes with its line or its separator, one added follows the
      // one before it as the block separates its own.
      {u".a {\n  color: red;\n  margin: 0;\n  padding: 0;\n}", u"color: red;padding: 0", u"\n",
       u".a {\n  color: red;\n  padding: 0;\n}"},
      {u".a {\r\n  color: red;\r\n  margin: 0;\r\n}", u"color: red", u"\r\n", u".a {\r\n  color: red;\r\n}"},
      {u".a { color: red; margin: 0 }", u"color: red", u"\n", u".a { color: red }"},
      {u".a { color: red }", u"color: red; margin: 0", u"\n", u".a { color: red; margin: 0 }"},
      {u".r{width:7px}", u"width:70px;color:red", u"\n", u".r{width:70px;color:red}"},
      {u".a {\n  color: red;\n}", u"top: 0; color: red", u"\n", u".a {\n  top: 0;\n  color: red;\n}"},
      // Line breaks typed into the cell are the user's layout.
      {u".a {\n  color: red;\n}", u"color:blue;\nmargin:0", u"\n", u".a {color:blue;\nmargin:0}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.sheet));
    CStrArray strings;
    CHtmlStr(c.sheet).ListCssStatements(strings);
    ASSERT_EQ(strings.GetSize(), 4);
    const CCssSheetSplice splice(c.sheet, strings);
    CString out;
    ASSERT_TRUE(splice.Splice({Row(u"", CCssListText::HeadCell(strings[1]), c.rule, strings[3])}, c.lineEnd, out));
    EXPECT_EQ(Utf16ToUtf8(out.GetString()), Utf16ToUtf8(c.expected));
  }
}

TEST(CssSheetSpliceTest, ARemovedRowTakesItsStatementOutOfTheTextAsWritten) {
  const CCssSheetSplice splice(kSheet);
  const std::vector<CssRow> read = SheetRows();
  const struct {
    std::vector<size_t> removed;
    const char16_t* from;  // in the text
    const char16_t* to;
  } cases[] = {
      {{1}, u"/* 見出し */\n.a{color:red}\n\n", u"/* 見出し */\n\n"},
      {{3}, u"@media print {\n  .c{display:none}\n}", u"@media print {\n}"},
      {{4}, u"/* 後 */\n@font-face{font-family:F}\n@keyframes", u"/* 後 */\n@keyframes"},
      {{1, 2}, u"/* 見出し */\n.a{color:red}\n\n\n.b {\n  color: green;\n}\n@media", u"/* 見出し */\n\n\n@media"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.from));
    std::vector<CssRow> rows;
    for (size_t r = 0; r < read.size(); ++r)
      if (std::find(c.removed.begin(), c.removed.end(), r) == c.removed.end()) rows.push_back(read[r]);
    CString out;
    ASSERT_TRUE(splice.Splice(rows, u"\n", out));
    std::u16string expected = kSheet;
    const size_t at = expected.find(c.from);
    ASSERT_NE(at, std::u16string::npos);
    expected.replace(at, std::char_traits<char16_t>::length(c.from), c.to);
    EXPECT_EQ(Utf16ToUtf8(out.GetString()), Utf16ToUtf8(expected));
  }
  // A row lists the comments on the lines after its statement as its own: they go with it,
  // and the rest of the sheet stays as written rather than written anew from the rows.
  const struct {
    const char16_t* sheet;
    const char16_t* removed;  // the selector
    const char16_t* expected;
  } trailing[] = {
      {u".b{color:blue}\n.c { top: 1px }\n/* tail */\n", u".c ", u".b{color:blue}\n"},
      {u"/* a */ .a /* b */ { x: 1 } /* d */\n.c { top: 1px }\n/* one */\n\n/* two */\n.e{y:2}\n", u".c ",
       u"/* a */ .a /* b */ { x: 1 } /* d */\n.e{y:2}\n"},
      {u".b{color:blue}\r\n.c{top:1px}\r\n/* tail */\r\n", u".c", u".b{color:blue}\r\n"},
  };
  for (const auto& c : trailing) {
    SCOPED_TRACE(Utf16ToUtf8(c.sheet));
    CStrArray strings;
    CHtmlStr(c.sheet).ListCssStatements(strings);
    std::vector<CssRow> rows = ListedRows(strings);
    std::erase_if(rows, [&](const CssRow& row) { return row[kColSel] == c.removed; });
    ASSERT_EQ(static_cast<INT_PTR>(rows.size()), strings.GetSize() / 4 - 1);
    CString out;
    ASSERT_TRUE(CCssSheetSplice(c.sheet, strings).Splice(rows, u"\n", out));
    EXPECT_EQ(Utf16ToUtf8(out.GetString()), Utf16ToUtf8(c.expected));
  }
  // An edited row before a removed one is the edit of its statement, not the one removed.
  {
    std::vector<CssRow> rows = read;
    rows[1][kColRule] = u"color:blue";
    rows.erase(rows.begin() + 2);
    CString out;
    ASSERT_TRUE(splice.Splice(rows, u"\n", out));
    EXPECT_GE(out.Find(u"/* 見出し */\n.a{color:blue}\n\n\n@media"), 0) << out.ToUtf8();
  }
  // A removed row and an edited one.
  std::vector<CssRow> rows = read;
  rows.erase(rows.begin() + 1);
  rows[1][kColRule] = u"color:blue";
  CString out;
  ASSERT_TRUE(splice.Splice(rows, u"\n", out));
  EXPECT_GE(out.Find(u"/* 見出し */\n\n\n.b {\n  color: blue;\n}\n@media"), 0) << out.ToUtf8();
  // Two rules on one line: the one after keeps its place.
  const CCssSheetSplice line(u".a{x:1} .b{y:2}\n");
  ASSERT_TRUE(line.Splice({Row(u"", u" .b", u"y:2")}, u"\n", out));
  EXPECT_EQ(out, CString(u" .b{y:2}\n"));
}

// A row added to the rows of a sheet goes into its text as a statement on a line of its own;
// a row removed and added again gives back the text as it was, its end included.
TEST(CssSheetSpliceTest, AnAddedRowIsWrittenOnALineOfItsOwnAndARemovalUndoneGivesBackTheText) {
  const struct {
    const char16_t* sheet;
    size_t at;  // where the row goes among the listed ones
    const char16_t* expected;
  } cases[] = {
      {u".a{x:1}\n.b{y:2}\n", 1, u".a{x:1}\n.n{z:3}\n.b{y:2}\n"},
      {u".a{x:1}\n.b{y:2}\n", 0, u".n{z:3}\n.a{x:1}\n.b{y:2}\n"},
      {u".a{x:1}\n.b{y:2}\n", 2, u".a{x:1}\n.b{y:2}\n.n{z:3}\n"},
      {u".a{x:1}\r\n.b{y:2}", 2, u".a{x:1}\r\n.b{y:2}\r\n.n{z:3}"},
      {u"@layer a;\n@supports (x:1) {\n  .g{x:1}\n}\n", 1, u"@layer a;\n@supports (x:1) {\n  .g{x:1}\n}\n.n{z:3}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.sheet));
    CStrArray strings;
    CHtmlStr(c.sheet).ListCssStatements(strings);
    std::vector<CssRow> rows = ListedRows(strings);
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(c.at), Row(u"", u".n", u"z:3"));
    CString out;
    const CString lineEnd = CString(c.sheet).Find(u'\r') >= 0 ? u"\r\n" : u"\n";
    ASSERT_TRUE(CCssSheetSplice(c.sheet, strings).Splice(rows, lineEnd, out));
    EXPECT_EQ(Utf16ToUtf8(out.GetString()), Utf16ToUtf8(c.expected));
  }
  // The last rule of a text without a line end at its end, removed and added again.
  const CString sheet = u".a{x:1}\r\n.b{y:2}";
  const std::vector<CssRow> rows = {Row(u"", u".a", u"x:1"), Row(u"", u".b", u"y:2")};
  CString removed, back;
  ASSERT_TRUE(CCssSheetSplice(sheet).Splice({rows[0]}, u"\r\n", removed));
  EXPECT_EQ(removed, CString(u".a{x:1}"));
  ASSERT_TRUE(CCssSheetSplice(removed).Splice(rows, u"\r\n", back));
  EXPECT_EQ(back, sheet);
}

// A row added beside the rules of an @media block goes into that block, on a line of its own
// indented as the rule beside it; rules moved among their own take their text along. The rest
// of the text stays as written.
TEST(CssSheetSpliceTest, RowsAddedInsideABlockAndRowsMovedKeepTheRestOfTheText) {
  const char16_t kBlocks[] =
      u"/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .d{top:0}\n}\n.e { z: 3 }\n";
  const struct {
    const char* name;
    std::vector<size_t> order;  // the listed rows in their new order
    size_t at;                  // where the new row goes, past the end for none
    const char16_t* expected;
  } cases[] = {
      {"added after a rule of the block", {0, 1, 2, 3, 4}, 3,
       u"/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .n{w:4}\n    .d{top:0}\n}\n.e { z: 3 }\n"},
      {"added as the block's first", {0, 1, 2, 3, 4}, 2,
       u"/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .n{w:4}\n    .c { display: none }\n    .d{top:0}\n}\n.e { z: 3 }\n"},
      {"added as the block's last", {0, 1, 2, 3, 4}, 4,
       u"/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .d{top:0}\n    .n{w:4}\n}\n.e { z: 3 }\n"},
      // The blank lines between statements stay where they are.
      {"a rule moved down", {1, 0, 2, 3, 4}, 9,
       u"/* top */\n\n.b{y:2}\n.a { x: 1 }\n@media print {\n    .c { display: none }\n    .d{top:0}\n}\n.e { z: 3 }\n"},
      {"a rule moved past a block", {1, 2, 3, 0, 4}, 9,
       u"/* top */\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .d{top:0}\n}\n.a { x: 1 }\n.e { z: 3 }\n"},
      {"a rule moved to the end", {1, 2, 3, 4, 0}, 9,
       u"/* top */\n\n.b{y:2}\n@media print {\n    .c { display: none }\n    .d{top:0}\n}\n.e { z: 3 }\n.a { x: 1 }\n"},
      {"rules swapped inside the block", {0, 1, 3, 2, 4}, 9,
       u"/* top */\n.a { x: 1 }\n\n.b{y:2}\n@media print {\n    .d{top:0}\n    .c { display: none }\n}\n.e { z: 3 }\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStrArray strings;
    CHtmlStr(kBlocks).ListCssStatements(strings);
    const std::vector<CssRow> listed = ListedRows(strings);
    ASSERT_EQ(listed.size(), 5u);
    std::vector<CssRow> rows;
    for (size_t k : c.order) rows.push_back(listed[k]);
    if (c.at <= rows.size()) rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(c.at), Row(u"@media print ", u".n", u"w:4"));
    CString out;
    ASSERT_TRUE(CCssSheetSplice(kBlocks, strings).Splice(rows, u"\n", out));
    EXPECT_EQ(Utf16ToUtf8(out.GetString()), Utf16ToUtf8(c.expected));
    // The row taken out again, the text is the one read; moved back, the rows are.
    CString back;
    ASSERT_TRUE(CCssSheetSplice(out).Splice(listed, u"\n", back));
    if (c.at <= rows.size()) EXPECT_EQ(Utf16ToUtf8(back.GetString()), Utf16ToUtf8(kBlocks));
  }
}

// Rows moved past a whole block: the block stays, the rules move after it with their text, and
// a comment between statements stays where it stood.
TEST(CssSheetSpliceTest, RulesMovedPastABlockKeepTheirText) {
  const CCssSheetSplice splice(kSheet);
  std::vector<CssRow> rows = SheetRows();
  std::swap(rows[1], rows[3]);
  CString out;
  ASSERT_TRUE(splice.Splice(rows, u"\n", out));
  EXPECT_EQ(Utf16ToUtf8(out.GetString()),
            Utf16ToUtf8(u"@charset \"utf-8\";\n\n/* 見出し */\n\n\n@media print {\n  .c{display:none}\n}\n/* 後 */\n"
                        u".b {\n  color: green;\n}\n.a{color:red}\n@font-face{font-family:F}\n"
                        u"@keyframes k {\n  from{opacity:0}\n}\n.d /* 中 */ {margin:0}\n"));
}

TEST(CssSheetSpliceTest, RowsChangedBeyondSelectorsAndDeclarationsAreRefused) {
  const CCssSheetSplice splice(kSheet);
  const std::vector<CssRow> read = SheetRows();
  auto refused = [&](std::vector<CssRow> rows, const char* why) {
    CString out(u"old");
    EXPECT_FALSE(splice.Splice(rows, u"\n", out)) << why;
    EXPECT_TRUE(out.IsEmpty()) << why;
  };
  std::vector<CssRow> rows = read;
  rows.pop_back();
  refused(rows, "a row removed");
  // A row added under a condition no statement beside it has has no block to go into.
  rows = read;
  rows.insert(rows.begin() + 2, Row(u"@media screen ", u".new", u"x:1"));
  refused(rows, "a row added under a condition of its own");
  rows = read;
  rows.insert(rows.begin() + 4, Row(u"@keyframes k ", u"to", u"opacity:1"));
  refused(rows, "a keyframe added");
  rows = read;
  rows[3][kColAt] = u"@media screen ";
  refused(rows, "a condition changed");
  rows = read;
  rows[0][kColComment] = u"/* 別 */";
  refused(rows, "a comment changed");
  // An at-rule's block carries its keyword: a selector typed into its row has no place.
  rows = read;
  rows[4][kColSel] = u".x";
  refused(rows, "a selector on @font-face");
  // Nor has a selector with a comment inside, which is no one run of the text; the
  // declarations after it have.
  rows = read;
  rows[6][kColSel] = u".e";
  refused(rows, "a selector with a comment inside");
  rows = read;
  rows[6][kColRule] = u"margin:1px";
  CString out;
  ASSERT_TRUE(splice.Splice(rows, u"\n", out));
  EXPECT_NE(out.Find(u"\n.d /* 中 */ {margin:1px}\n"), -1) << out.ToUtf8();
  // A block with a comment inside lists without it: it is found by its text without comments,
  // and its edit keeps the comment; the statements after it are found too.
  const CCssSheetSplice commented(u".a{color:red /* 赤 */}\n.b{x:1}\n");
  const std::vector<CssRow> listed = {Row(u"", u".a", u"color:red ", u"/* 赤 */"), Row(u"", u".b", u"x:1")};
  EXPECT_TRUE(commented.Splice(listed, u"\n", out));
  const char16_t* const expected[] = {u".a{y:2 /* 赤 */}\n.b{x:1}\n", u".a{color:red /* 赤 */}\n.b{y:2}\n"};
  for (size_t edited : {0u, 1u}) {
    std::vector<CssRow> changed = listed;
    changed[edited][kColRule] = u"y:2";
    ASSERT_TRUE(commented.Splice(changed, u"\n", out)) << edited;
    EXPECT_EQ(out, CString(expected[edited])) << edited;
  }
  // A selector with a comment inside is passed over; the statements after it still place.
  const CCssSheetSplice passed(u".a /* 赤 */ {x:1}\n.b{x:1}\n");
  ASSERT_TRUE(passed.Splice({Row(u"", u".a  ", u"x:1"), Row(u"", u".b", u"y:2")}, u"\n", out));
  EXPECT_EQ(out, CString(u".a /* 赤 */ {x:1}\n.b{y:2}\n"));
}

}  // namespace
