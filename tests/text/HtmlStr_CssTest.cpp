/*
 * Exercises the CHtmlStr helpers for CSS values: recognising units, replacing keywords, quoting,
 * trimming, searching and converting. Methods that edit the object in place are called first and
 * their text is then read back through GetText, while queries are compared directly. Several
 * checks in a test may use the same object, so the expected text after one edit is the input of
 * the next, as in the case conversions.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/HtmlStr.h"

namespace {

std::u16string HtmlStrCssS(const CHtmlStr& h) { return h.GetText().str(); }

// The unit must match as a whole and ignores case, so "2sec" is a number but no time. Angles are
// converted by the full turn: 0.25 of 360 and 100 of 400 grad both give 90. Text that is no angle,
// such as "45" without a unit, gives 0 degrees, so callers need IsAngleValue to tell it from a
// real zero.
TEST(HtmlStrCss, TimeAndAngleValues) {
  struct Case {
    const char16_t* text;
    BOOL number, time, angle;
    float degrees;
  } cases[] = {
      {u"2s", 1, 1, 0, 0},          {u"150MS", 1, 1, 0, 0},       {u"s", 0, 0, 0, 0},
      {u"2sec", 1, 0, 0, 0},        {u"0.25turn", 1, 0, 1, 90},   {u"100grad", 1, 0, 1, 90},
      {u"45", 1, 0, 0, 0},          {u"-30DEG", 1, 0, 1, -30},    {u"  px", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    EXPECT_EQ(h.HasNumber(), c.number) << h.GetText().ToUtf8();
    EXPECT_EQ(h.IsTimeValue(), c.time) << h.GetText().ToUtf8();
    EXPECT_EQ(h.IsAngleValue(), c.angle) << h.GetText().ToUtf8();
    EXPECT_FLOAT_EQ(h.GetAngleDegrees(), c.degrees) << h.GetText().ToUtf8();
  }
  EXPECT_FLOAT_EQ(CHtmlStr(u"1rad").GetAngleDegrees(), 57.29578f);
}

TEST(HtmlStrCss, KeywordsNamesFields) {
  // The keyword has to be the entire text, in either case; "thin solid" therefore stays as it is.
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } widths[] = {{u"THIN", u"1px"}, {u"medium", u"3px"}, {u"Thick", u"6px"},
                {u"2px", u"2px"},  {u"thin solid", u"thin solid"}};
  for (const auto& c : widths) {
    CHtmlStr h(c.text);
    h.BorderWidthKeywordToPx();
    EXPECT_EQ(HtmlStrCssS(h), c.expected);
  }
  EXPECT_EQ(CHtmlStr(u" color : red").GetDeclarationName().str(), u"color");
  EXPECT_EQ(CHtmlStr(u" bare ").GetDeclarationName().str(), u"bare");
  CHtmlStr f(u"a,,b");
  EXPECT_EQ(f.GetField(u",", 0).str(), u"a");
  EXPECT_EQ(f.GetField(u",", 1).str(), u"");
  EXPECT_EQ(f.GetField(u",", 2).str(), u"b");
  // A missing field and an empty one both come back as empty text: field 1 exists here, field 3
  // does not.
  EXPECT_EQ(f.GetField(u",", 3).str(), u"");
  EXPECT_EQ(f.GetField(u",", -1).str(), u"");
  EXPECT_EQ(CHtmlStr(u"1/2").BeforeSlash().str(), u"1");
  EXPECT_EQ(CHtmlStr(u"1/2").AfterSlash().str(), u"2");
  // Without a slash the whole text is returned, not an empty one.
  EXPECT_EQ(CHtmlStr(u"12").AfterSlash().str(), u"12");
}

TEST(HtmlStrCss, QuotingAndTrimming) {
  // Edge blanks and U+00A0 go first, then double quotes are added, or single ones if the text
  // holds a double quote. Text with a quote character at both ends counts as quoted even when the
  // two differ, as in the fifth row.
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } quoted[] = {
      {u" Times New Roman ", u"\"Times New Roman\""},
      {u"it's", u"\"it's\""},
      {u"say \"hi\" x", u"'say \"hi\" x'"},
      {u"'a'", u"'a'"},
      {u"'a\"", u"'a\""},
      {u"\u00A0x\u00A0", u"\"x\""},
      {u"", u"\"\""},
  };
  for (const auto& c : quoted) {
    CHtmlStr h(c.text);
    h.EnsureQuoted();
    EXPECT_EQ(HtmlStrCssS(h), c.expected);
  }
  CHtmlStr t(u"\t\u00A0 x \u00A0\r");
  t.TrimBlanksAndNbsp();
  EXPECT_EQ(HtmlStrCssS(t), u"x");
  // Unlike the trim above, this one stops at the blanks next to x.
  CHtmlStr l(u"\r\n x \n");
  l.TrimLineBreakChars();
  EXPECT_EQ(HtmlStrCssS(l), u" x ");

  // A leading control character moves the index up by one, and an index then past the trailing
  // control moves once more. For "\nab\n", 4 becomes 5 and then 6, while 2 becomes 3, the trailing
  // control's own position, and stays.
  struct Adjust {
    const char16_t* text;
    int index, adjusted;
  } adjusts[] = {
      {u"\nab\n", 4, 6}, {u"\nab\n", 2, 3}, {u"\nab", 2, 3},
      {u"ab\n", 3, 4},    {u"ab\n", 2, 2},    {u"ab", 1, 1},
  };
  for (const auto& a : adjusts)
    EXPECT_EQ(CHtmlStr(a.text).AdjustIndexForEdgeControls(a.index), a.adjusted);

  // At most one control character goes from each end, so "\n\nab" keeps its second one. A lone
  // "\n" is both ends at once and leaves empty text.
  struct Trim {
    const char16_t* text;
    std::u16string trimmed;
  } trims[] = {{u"\nab\n", u"ab"}, {u"\nab", u"ab"}, {u"ab\n", u"ab"},
               {u"\n\nab", u"\nab"}, {u"\n", u""}, {u"", u""}};
  for (const auto& t : trims) {
    CHtmlStr h(t.text);
    h.TrimEdgeControlChars();
    EXPECT_EQ(HtmlStrCssS(h), t.trimmed);
  }
  EXPECT_EQ(CHtmlStr().AdjustIndexForEdgeControls(3), 0);
}

TEST(HtmlStrCss, SearchingAndTesting) {
  EXPECT_FALSE(CHtmlStr(u"RG").EqualsAt(u"rgb(", 0));
  EXPECT_TRUE(CHtmlStr(u"xRGB(1").EqualsAt(u"rgb(", 1));
  // The roles are reversed compared with EqualsAt: the object is the text looked for and the
  // argument is the text searched.
  EXPECT_TRUE(CHtmlStr(u"Px").OccursInAt(u"12px", 2));
  EXPECT_FALSE(CHtmlStr(u"Px").OccursInAt(u"12px", 3));
  EXPECT_EQ(CHtmlStr(u"ab3").FindDigit(-2), 2);
  EXPECT_EQ(CHtmlStr(u"ab3").FindDigit(3), -1);

  CHtmlStr words(u"xa,A,a");
  // The a at 1 follows an x and is passed over; the A at 3 stands between commas and matches
  // without regard to case. The end of the text also delimits, which makes 5 a match.
  EXPECT_EQ(words.FindDelimitedWord(0, u"a", u','), 3);
  EXPECT_EQ(words.FindDelimitedWord(4, u"a", u','), 5);
  EXPECT_EQ(words.FindDelimitedWord(0, u"", u','), -1);

  CHtmlStr call(u"x url(a) 9f(");
  EXPECT_TRUE(call.IsFunctionCallAt(2, 5));
  EXPECT_FALSE(call.IsFunctionCallAt(2, 4));  // the '(' lies beyond the limit
  EXPECT_FALSE(call.IsFunctionCallAt(0, 20)); // a blank before the '('
  EXPECT_FALSE(call.IsFunctionCallAt(9, 20)); // an identifier does not start with a digit
  EXPECT_EQ(call.IdentifierStartBefore(5), 2);
  // Walking back accepts digits, so it reaches the 9 that IsFunctionCallAt refuses as the start of
  // a name.
  EXPECT_EQ(call.IdentifierStartBefore(11), 9);
  EXPECT_EQ(call.IdentifierStartBefore(0), -1);
  EXPECT_EQ(call.IdentifierStartBefore(2), -1);
  EXPECT_EQ(CHtmlStr(u"ab(").IdentifierStartBefore(2), 0);
  EXPECT_FALSE(call.IsIdentCharAt(call.GetLength()));
  EXPECT_TRUE(call.IsIdentStartAt(0));

  // An odd number of backslashes before the index means escaped: one escapes the quote, two escape
  // each other.
  EXPECT_TRUE(CHtmlStr(u"a\\\"").IsEscapedAt(u'\\', 2));
  EXPECT_FALSE(CHtmlStr(u"a\\\\\"").IsEscapedAt(u'\\', 3));
  EXPECT_FALSE(CHtmlStr(u"\\\"").IsEscapedAt(u'\\', 0));
  EXPECT_TRUE(CHtmlStr(u"\\\"").IsEscapedAt(u'\\', 1));
  // The run is counted from the given index itself backwards, so index 1 includes its own
  // backslash and index 2, the x, gives 0.
  EXPECT_EQ(CHtmlStr(u"\\\\x").CountRunBefore(u'\\', 1), 2);
  EXPECT_EQ(CHtmlStr(u"\\\\x").CountRunBefore(u'\\', 2), 0);
}

TEST(HtmlStrCss, Counting) {
  CHtmlStr h(u"\r\na b\u00A0c\n");
  EXPECT_EQ(h.CountNonControlChars(), 5);
  EXPECT_EQ(h.IndexOfNthNonControlChar(0), 2);
  EXPECT_EQ(h.IndexOfNthNonControlChar(2), 4);
  EXPECT_EQ(h.IndexOfNthNonControlChar(9), h.GetLength());
  // The argument is the number of visible characters to pass, and the result follows the last of
  // them: a is at 2, so 1 gives 3. U+00A0 and control characters are not visible.
  EXPECT_EQ(h.IndexOfNthVisibleChar(1), 3);  // the blank after 'a' comes first
  EXPECT_EQ(h.IndexOfNthVisibleChar(2), 5);
  EXPECT_EQ(h.IndexOfNthVisibleChar(3), h.GetLength());
  EXPECT_EQ(h.CountNonBlankChars(), 3);
  EXPECT_EQ(CHtmlStr(u"  x").FindFirstNonBlank(), 2);
  EXPECT_EQ(CHtmlStr(u"   ").FindFirstNonBlank(), 3);
  // The argument limits how many blanks are skipped; the third one remains.
  EXPECT_EQ(CHtmlStr(u"   x").SkipLeadingBlanks(2), 2);
  EXPECT_EQ(CHtmlStr(u"   ").SkipLeadingBlanks(9), 3);
  EXPECT_EQ(CHtmlStr().CountNonControlChars(), 0);
}

TEST(HtmlStrCss, Conversions) {
  CHtmlStr h(u"ABCDEF");
  h.MakeLowerRange(1, 2);
  EXPECT_EQ(HtmlStrCssS(h), u"AbcDEF");
  h.MakeLowerRange(4, -1);
  EXPECT_EQ(HtmlStrCssS(h), u"AbcDef");
  // These two ranges reach past the six characters. Upper-casing afterwards hides the case, so the
  // check shows that no character was added or lost.
  h.MakeLowerRange(5, 99);
  h.MakeLowerRange(99, 1);
  h.MakeUpperText();
  EXPECT_EQ(HtmlStrCssS(h), u"ABCDEF");

  CHtmlStr hex(u"A\u3042");
  hex.ToHexCodes();
  // Each UTF-16 unit becomes four digits with leading zeros, which is why A gives 0041.
  EXPECT_EQ(HtmlStrCssS(hex), u"00413042");
  CHtmlStr bs(u"a\\b");
  bs.DoubleBackslashes();
  EXPECT_EQ(HtmlStrCssS(bs), u"a\\\\b");

  struct Case {
    const char16_t* content;
    std::u16string charset;
  } cases[] = {
      {u"text/html; charset = \"Shift_JIS\" ", u"Shift_JIS"},
      {u"\"text/html; CHARSET=utf-8\"", u"utf-8"},
      {u"text/html", u""},
      {u"text/html; charset utf-8", u""},
      {u"charset=", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr t(c.content);
    // The filler text makes the rows without a charset prove that the output is emptied rather
    // than left alone.
    CString out(u"junk");
    t.GetCharsetFromContent(out);
    EXPECT_EQ(out.str(), c.charset);
  }
}

}  // namespace
