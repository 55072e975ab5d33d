/*
 * Checks how CHtmlStr counts characters, splits text, finds words and separates a number from its
 * unit. Inputs that share one call sit in a table and run through a loop; the rest are direct
 * expectations. The strings are built from literals inside the tests, so no state passes from one
 * test to the next. The two counters that take a range treat both of its ends as inclusive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// Copying into a standard vector lets one comparison check the number, order and content of the
// pieces, empty ones included.
std::vector<std::u16string> Pieces(const CStrArray& a) {
  std::vector<std::u16string> out;
  for (const CString& s : a) out.push_back(s.str());
  return out;
}

// In the first row 0..6 covers all seven characters, and a, &amp; and b make 3. A negative first
// index counts as 0, and a first index after the last gives 0.
TEST(HtmlStrCount, EntityAsOne) {
  struct Case {
    const char16_t* text;
    int first, last, expected;
  } cases[] = {
      {u"a&amp;b", 0, 6, 3},
      {u"a&b", 0, 2, 1},          // an open reference at the end counts none
      {u"a & b; c", 0, 7, 5},     // "& b;" counts one
      {u"&lt;&gt;", 0, 99, 2},    // a last beyond the end counts as the final index
      {u"abc", 1, 2, 2},
      {u"abc", -3, 2, 3},
      {u"&amp;x", 0, 3, 0},       // the reference is open within the range
      {u"", 0, 5, 0},
      {u"abc", 2, 1, 0},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    EXPECT_EQ(h.CountCharsEntityAsOne(c.first, c.last), c.expected) << c.first << ".." << c.last;
  }
}

TEST(HtmlStrCount, VisibleAndTrailing) {
  CHtmlStr v(u"a&nbsp;b c");
  // Counting changes the object: the &nbsp; and the blank are gone from its text afterwards, as
  // the next check shows.
  EXPECT_EQ(v.CountVisibleChars(), 3);
  EXPECT_EQ(v.GetText().str(), u"abc");
  CHtmlStr n(u"a\r\n&amp;");
  EXPECT_EQ(n.CountCharsNoControls(), 2);

  // The plain blank, the whole &nbsp; reference and U+00A0 count one each. Without its '&' the
  // same text is ordinary characters and counts 0.
  EXPECT_EQ(CHtmlStr(u"x &nbsp;\u00A0").CountTrailingSpaces(), 3);
  EXPECT_EQ(CHtmlStr(u"x").CountTrailingSpaces(), 0);
  EXPECT_EQ(CHtmlStr(u"").CountTrailingSpaces(), 0);
  EXPECT_EQ(CHtmlStr(u"nbsp;").CountTrailingSpaces(), 0);
  EXPECT_EQ(CHtmlStr(u"a\tb\r\n").CountControlChars(0, 99), 3);
  EXPECT_EQ(CHtmlStr(u"a\tb\r\n").CountControlChars(2, 3), 1);
}

// With runs, neighbouring separators make a single cut, yet a separator at either edge still
// yields an empty piece there. Without runs, "a,,b" keeps the empty middle piece.
TEST(HtmlStrCount, Splitting) {
  struct Case {
    const char16_t* text;
    bool runs;
    std::vector<std::u16string> pieces;
  } cases[] = {
      {u"a,,b", true, {u"a", u"b"}},
      {u",a,", true, {u"", u"a", u""}},
      {u"", true, {u""}},
      {u"a,,b", false, {u"a", u"", u"b"}},
      {u",", false, {u"", u""}},
      {u"a;b,c", true, {u"a", u"b", u"c"}},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    CStrArray out;
    if (c.runs)
      h.SplitAtRunsOf(u",;", out);
    else
      h.SplitAtEachOf(u",", out);
    EXPECT_EQ(Pieces(out), c.pieces);
  }
  CStrArray lines;
  CHtmlStr(u"one\r\ntwo\n\nthree").SplitLines(lines);
  EXPECT_EQ(Pieces(lines), (std::vector<std::u16string>{u"one", u"two", u"three"}));
}

TEST(HtmlStrCount, Words) {
  EXPECT_TRUE(CHtmlStr::IsWordSeparator(u' '));
  EXPECT_TRUE(CHtmlStr::IsWordSeparator(u'@'));
  EXPECT_TRUE(CHtmlStr::IsWordSeparator(u'`'));
  EXPECT_TRUE(CHtmlStr::IsWordSeparator(u'~'));
  EXPECT_FALSE(CHtmlStr::IsWordSeparator(u'_'));
  // U+00A0 does not separate words here, although ContainsWord below accepts it as a delimiter
  // before "box".
  EXPECT_FALSE(CHtmlStr::IsWordSeparator(0xA0));
  EXPECT_FALSE(CHtmlStr::IsWordSeparator(u'\u3042'));

  CHtmlStr h(u"concat cat");
  EXPECT_EQ(h.FindWholeWord(u"cat", TRUE, 0), 7);
  EXPECT_EQ(CHtmlStr(u"cat_s").FindWholeWord(u"cat", TRUE, 0), -1);
  EXPECT_EQ(CHtmlStr(u"Cat cat").FindWholeWord(u"cat", TRUE, 0), 4);
  EXPECT_EQ(CHtmlStr(u"Cat cat").FindWholeWord(u"cat", FALSE, 0), 0);
  EXPECT_EQ(h.FindWithOptions(u"cat", TRUE, FALSE, 0), 3);
  EXPECT_EQ(h.FindWithOptions(u"cat", TRUE, TRUE, 0), 7);
  EXPECT_EQ(h.FindWithOptions(nullptr, TRUE, TRUE, 0), -1);
  EXPECT_EQ(CHtmlStr(u"xCAT.cat").FindWholeWordNoCase(0, u"cat"), 5);
  EXPECT_EQ(h.FindWholeWordNoCase(0, u""), -1);
  EXPECT_TRUE(h.IsWordEndAt(h.GetLength() - 1));
  EXPECT_TRUE(CHtmlStr().IsWordEndAt(0));
  // The result is the index of the word's last character, not one past it: "concat" fills 0 to 5.
  // A start beyond the text gives the final index, 9.
  EXPECT_EQ(h.FindWordEnd(0), 5);
  EXPECT_EQ(h.FindWordEnd(99), 9);
  EXPECT_FALSE(h.IsWholeWordAt(0, 0));

  CHtmlStr classes(u"a  big\u00A0box");
  EXPECT_TRUE(classes.ContainsWord(u"big"));
  EXPECT_TRUE(classes.ContainsWord(u"box"));
  EXPECT_TRUE(classes.ContainsWord(u"a"));
  EXPECT_FALSE(classes.ContainsWord(u"bo"));
  EXPECT_FALSE(classes.ContainsWord(u""));
  EXPECT_FALSE(classes.IsBlankDelimitedAt(u"a", -1, 1));
}

// Signs, dots and blanks stay in the number part wherever they stand in the leading run, but the
// value is read from its valid beginning: "1-2" gives 1 and "--3" gives 0. An exponent is not
// recognised, so "1e3" has the unit "e3".
TEST(HtmlStrCount, NumbersAndUnits) {
  struct Case {
    const char16_t* text;
    std::u16string number, unit;
    double value;
  } cases[] = {
      {u"-12.5px", u"-12.5", u"px", -12.5}, {u"12", u"12", u"", 12},
      {u"1e3", u"1", u"e3", 1},             {u"1-2px", u"1-2", u"px", 1},
      {u"", u"", u"", 0},                   {u"em", u"", u"em", 0},
      {u" +.5 %", u" +.5 ", u"%", 0.5},     {u"--3px", u"--3", u"px", 0},
      {u".", u".", u"", 0},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    EXPECT_EQ(h.GetNumberPart().str(), c.number);
    EXPECT_EQ(h.GetUnitPart().str(), c.unit);
    EXPECT_DOUBLE_EQ(h.GetNumberValue(), c.value);
  }
  EXPECT_EQ(CHtmlStr(u"12px").FindNumberEnd(0), 2);
  // A number that reaches the end of the text has no following character to point at, hence -1 and
  // not the length.
  EXPECT_EQ(CHtmlStr(u"12").FindNumberEnd(0), -1);
}

}  // namespace
