/*
 * Checks the edits that CHtmlStr makes to its text: queued replacements, conversions between plain
 * text and HTML, line breaks, entities, RTF indents and runs of blanks. The Queue calls only
 * record tasks against the present text, and ApplyTasks then carries them out together and empties
 * the list. The conversions that return a result are compared directly, while the methods that
 * edit in place are followed by HtmlStrEscapeS, which reads the object's text back. Most tests run
 * a table of inputs through one method, with a new object for each row.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

std::u16string HtmlStrEscapeS(const CHtmlStr& h) { return h.GetText().str(); }

// Inserts at the same position keep the order in which they were queued, so a, b and c land as
// "abc" before the old '5'. The old '0' is dropped and "89" becomes "X", which gives "1234" +
// "abc" + "567" + "X".
TEST(HtmlStrTasks, OrderAndApplication) {
  CHtmlStr h(u"0123456789");
  h.QueueInsert(u"a", 5);
  h.QueueInsert(u"b", 5);
  h.QueueReplace(u"X", 8, 2);
  h.QueueInsert(u"c", 5);
  h.QueueReplace(u"", 0, 1);  // queued after, lands before: positions refer to the old text
  ASSERT_EQ(h.Tasks().GetSize(), 5);
  EXPECT_EQ(h.Tasks()[0].start, 0);
  h.ApplyTasks();
  EXPECT_EQ(HtmlStrEscapeS(h), u"1234abc567X");
  EXPECT_EQ(h.Tasks().GetSize(), 0);

  // Totals adds up the lengths to be removed, 2 + 1, and the lengths of the new texts, 3 + 0.
  int lengths = 0, texts = 0;
  CHtmlStr::TaskA list;
  list.Add(3, 2, u"abc");
  list.Add(1, 1, u"");
  list.Totals(lengths, texts);
  EXPECT_EQ(lengths, 3);
  EXPECT_EQ(texts, 3);
}

// A negative start is moved to 0 but the length is kept: {-5, 7} removes the old 0 to 6 and leaves
// "789". A negative length removes nothing. In the last row the first range, 1 to 8, covers the
// three later ones, so all four texts stand between '0' and '9'.
TEST(HtmlStrTasks, OverlappingAndOutsideTasksNeverOverrun) {
  struct Case {
    std::vector<CHtmlStr::Task> tasks;
    std::u16string expected;
  } cases[] = {
      // A task inside an earlier one's range: its text follows, the union is dropped once.
      {{{2, 4, u"AB"}, {3, 1, u"CDEFGHIJ"}}, u"01ABCDEFGHIJ6789"},
      // Ranges beyond the text are cut to it.
      {{{8, 50, u"xyz"}}, u"01234567xyz"},
      {{{20, 3, u"end"}}, u"0123456789end"},
      {{{-5, 7, u"s"}}, u"s789"},
      {{{0, -3, u"i"}}, u"i0123456789"},
      {{{1, 8, u"a"}, {2, 1, u"b"}, {3, 1, u"c"}, {4, 1, u"d"}}, u"0abcd9"},
  };
  for (const auto& c : cases) {
    CHtmlStr h(u"0123456789");
    // A Task holds start, length, text, whereas QueueReplace takes the text first.
    for (const auto& t : c.tasks) h.QueueReplace(t.text.GetString(), t.start, t.length);
    h.ApplyTasks();
    EXPECT_EQ(HtmlStrEscapeS(h), c.expected);
  }
}

TEST(HtmlStrTasks, QueuedReplaceAll) {
  CHtmlStr h(u"aXbxc");
  // The plain form matches case, so the 'X' at 1 stays and only the 'x' at 3 is replaced. Both
  // calls search the same old text, as nothing changes before ApplyTasks.
  h.QueueReplaceAll(u"x", u"-", 0);
  h.QueueReplaceAllNoCase(u"b", u"BB", 0);
  h.ApplyTasks();
  EXPECT_EQ(HtmlStrEscapeS(h), u"aXBB-c");
  CHtmlStr loop(u"abc");
  loop.QueueReplaceAll(u"", u"x", 0);  // an empty search string queues nothing
  loop.QueueReplaceAllNoCase(u"", u"x", 0);
  EXPECT_EQ(loop.Tasks().GetSize(), 0);
}

TEST(HtmlStrEscape, Conversions) {
  CHtmlStr h;
  // The first blank of a run stays a blank and only the later ones become "&nbsp;"; line breaks
  // are dropped.
  EXPECT_EQ(h.TextToHtml(u"x  y").str(), u"x &nbsp;y");
  EXPECT_EQ(h.TextToHtml(u"<a\r\n&b>").str(), u"&lt;a&amp;b&gt;");
  EXPECT_EQ(h.TextToHtml(u"").str(), u"");
  EXPECT_EQ(h.TextToHtml(u" a b ").str(), u" a b ");  // a single blank is never touched

  CHtmlStr keep(u"unchanged");
  // Here every blank of a run becomes "&nbsp;". With TRUE, a CR LF pair, a lone CR and a lone LF
  // each give one "<br>".
  EXPECT_EQ(keep.PlainTextToHtml(u"x  y", FALSE).str(), u"x&nbsp;&nbsp;y");
  EXPECT_EQ(keep.PlainTextToHtml(u"a\r\nb\rc\nd\r", TRUE).str(), u"a<br>b<br>c<br>d<br>");
  EXPECT_EQ(keep.PlainTextToHtml(u"a\tb", FALSE).str(), u"a\tb");
  EXPECT_EQ(HtmlStrEscapeS(keep), u"unchanged");

  // An '&' that already begins an entity is escaped again, so the result shows the source text
  // literally.
  EXPECT_EQ(h.EscapeHtml(u"&lt; <b>").str(), u"&amp;lt; &lt;b&gt;");
  CHtmlStr d(u"a  <b>   c");
  d.EscapeHtmlAndSpaces();
  EXPECT_EQ(HtmlStrEscapeS(d), u"a &nbsp;&lt;b&gt; &nbsp;&nbsp;c");
  EXPECT_EQ(h.TextToHtmlDirect(u"a\n  b").str(), u"a &nbsp;b");

  // U+00A0 counts towards a run: the three blanks here become one plain blank and two "&nbsp;".
  CHtmlStr mix(u"a \u00A0 b");
  mix.SpaceRunsToNbsp();
  EXPECT_EQ(HtmlStrEscapeS(mix), u"a &nbsp;&nbsp;b");
}

TEST(HtmlStrEscape, LineBreaksAndBr) {
  CHtmlStr h(u"a<br>b<BR>c<br/>");
  h.QueueBrToLineBreaks();
  h.ApplyTasks();
  EXPECT_EQ(HtmlStrEscapeS(h), u"a\r\nb\r\nc<br/>");

  // A whole run of line feeds gives a single "<br>". A carriage return is not part of the run and
  // stays in front of it.
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } feeds[] = {{u"a\n\n\nb", u"a<br>b"}, {u"a\n\n", u"a<br>"}, {u"a\r\n", u"a\r<br>"}};
  for (const auto& c : feeds) {
    CHtmlStr f(c.text);
    f.QueueLineFeedRunsToBr();
    f.ApplyTasks();
    EXPECT_EQ(HtmlStrEscapeS(f), c.expected);
  }
  CHtmlStr lf(u"a\nb\n\n");
  lf.RemoveLineFeeds();
  EXPECT_EQ(HtmlStrEscapeS(lf), u"ab");

  CHtmlStr lead(u"<BR>x<br>");
  lead.RemoveLeadingBr();
  EXPECT_EQ(HtmlStrEscapeS(lead), u"x<br>");
  // Only a "<br>" at the very start is removed, so once 'x' leads, a second call changes nothing.
  lead.RemoveLeadingBr();
  EXPECT_EQ(HtmlStrEscapeS(lead), u"x<br>");

  CHtmlStr app(u"a;");
  app.AppendUnlessEndsWith(u";");
  EXPECT_EQ(HtmlStrEscapeS(app), u"a;");
  app.AppendUnlessEndsWith(u"b");
  EXPECT_EQ(HtmlStrEscapeS(app), u"a;b");
}

// Only CR LF counts as a line break here, so blanks beside a lone CR or LF stay. Blanks around a
// break and at both ends go, and so does a break at the end of the text.
TEST(HtmlStrEscape, NormalizeLineBreaks) {
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } cases[] = {
      {u"  a  \r\n  b  ", u"a\r\nb"},
      {u"a\r\n\r\nb", u"a\r\n\r\nb"},
      {u"a \r\n", u"a"},
      {u"   ", u""},
      {u"a\rb \n c", u"a\rb \n c"},
      {u"a\u00A0\r\n\u00A0b", u"a\r\nb"},  // U+00A0 counts as a blank
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    h.NormalizeLineBreaks();
    EXPECT_EQ(HtmlStrEscapeS(h), c.expected);
  }
  // The blanks take up 1, 2, 5 and 6 with CR LF at 3 and 4, so the range found is 1 to 6, with its
  // end included. A search from 5 starts past the break and fails.
  CHtmlStr f(u"x  \r\n  y");
  int b = 0, e = 0;
  EXPECT_TRUE(f.FindLineBreakWithBlanks(0, b, e));
  EXPECT_EQ(b, 1);
  EXPECT_EQ(e, 6);
  EXPECT_TRUE(f.FindLineBreakWithBlanks(2, b, e));
  EXPECT_EQ(b, 2);  // never before the start
  EXPECT_FALSE(f.FindLineBreakWithBlanks(5, b, e));
}

TEST(HtmlStrEscape, Entities) {
  CHtmlStr h;
  EXPECT_EQ(h.DecodeEntities(u"&lt;p&gt; &#65;&#x42; &bogus; & x;").str(), u"<p> AB &bogus; & x;");
  // What decoding produces is not decoded again, so "&amp;lt;" stops at "&lt;".
  EXPECT_EQ(h.DecodeEntities(u"&amp;lt;").str(), u"&lt;");
  EXPECT_EQ(h.DecodeEntities(u"").str(), u"");

  struct Case {
    const char16_t* text;
    BOOL recognised;
    std::u16string chars;
    int length;
  } cases[] = {
      {u"&amp;", TRUE, u"&", 5},
      {u"&AMP;", TRUE, u"&", 5},
      {u"&#x1F600;", TRUE, u"\U0001F600", 9},
      {u"&#X41;", TRUE, u"A", 6},
      {u"&#x;", FALSE, u"", 0},
      {u"&#;", FALSE, u"", 0},
      {u"&#12a;", FALSE, u"", 0},
      {u"&amp", FALSE, u"", 0},
      {u"&NotNestedGreaterGreater;", TRUE, u"\u2AA2\u0338", 25},
      // Numbers that name no character decode to the replacement character.
      {u"&#0;", TRUE, u"\uFFFD", 4},
      {u"&#xD800;", TRUE, u"\uFFFD", 8},
      {u"&#xDFFF;", TRUE, u"\uFFFD", 8},
      {u"&#x110000;", TRUE, u"\uFFFD", 10},
      {u"&#99999999999999999999;", TRUE, u"\uFFFD", 23},
      {u"&#x10FFFF;", TRUE, u"\U0010FFFF", 10},
  };
  for (const auto& c : cases) {
    CHtmlStr e(c.text);
    // Both outputs start with values that no row expects, so a failed call must itself set them to
    // an empty string and 0. The length of a recognised entity counts from '&' through ';'.
    CString chars(u"junk");
    int length = -1;
    EXPECT_EQ(e.DecodeEntityAt(0, &chars, &length), c.recognised) << e.GetText().ToUtf8();
    EXPECT_EQ(chars.str(), c.chars) << e.GetText().ToUtf8();
    EXPECT_EQ(length, c.length) << e.GetText().ToUtf8();
  }

  CHtmlStr bare(u"a & b &amp; c");
  // The count returned covers only the '&' that were escaped; the one in "&amp;" is left alone.
  EXPECT_EQ(bare.EscapeBareAmpersands(), 1);
  EXPECT_EQ(HtmlStrEscapeS(bare), u"a &amp; b &amp; c");
  CHtmlStr ang(u"<a>b<");
  EXPECT_EQ(ang.EscapeAngleBrackets(), 3);
  EXPECT_EQ(HtmlStrEscapeS(ang), u"&lt;a&gt;b&lt;");

  CStrArray list;
  h.ListNamedCharacters(list);
  EXPECT_EQ(list.GetSize(), 2125);
}

// A text of half a million '&' with no ';' (or one only at its very end, or numbers never closed)
// is read once: were each '&' to look on to the end of the text for its ';', these would run for
// far longer than a test may (over five minutes here), not the moment they take.
TEST(HtmlStrEscape, TextsOfManyAmpersandsAreReadOnce) {
  constexpr int kLength = 1 << 19;
  // Each piece holds one bare '&' ("&a;" names no character, and "&#12" is never closed).
  struct Case {
    std::u16string piece;
    std::u16string end;
    std::u16string decodedPiece;
  } cases[] = {{u"&", u"", u"&"}, {u"&a", u";", u"&a"}, {u"&#12", u"", u"&#12"}, {u"&#12 &amp;", u";", u"&#12 &"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.piece).ToUtf8());
    const int pieces = kLength / static_cast<int>(c.piece.size());
    std::u16string text, decoded;
    for (int i = 0; i < pieces; ++i) {
      text += c.piece;
      decoded += c.decodedPiece;
    }
    text += c.end;
    decoded += c.end;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both huge texts on a failure.
    EXPECT_TRUE(CHtmlStr().DecodeEntities(text.c_str()).str() == decoded);
    CHtmlStr bare(text.c_str());
    EXPECT_EQ(bare.EscapeBareAmpersands(), pieces);
    // Each '&' that becomes "&amp;" adds four characters.
    EXPECT_EQ(bare.GetLength(), static_cast<int>(text.size()) + 4 * pieces);
  }
}

// The smallest indent is subtracted from each one, and a result of 0 is written as a bare "\li".
// With 200 and -100 the smallest is -100, giving 300 and 0. The control word matches in any case
// and keeps its spelling.
TEST(HtmlStrEscape, RtfIndents) {
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } cases[] = {
      {u"\\li720\\fi0 a\\li1440\\fi0", u"\\li\\fi0 a\\li720\\fi0"},
      {u"\\li360\\fi0 x\\li720\\fi0", u"\\li\\fi0 x\\li360\\fi0"},
      // The blank that ends the control word stays.
      {u"\\li360 x\\li720\\fi0", u"\\li x\\li360\\fi0"},
      {u"\\li0 a\\li720 b", u"\\li0 a\\li720 b"},       // a zero indent leaves all as it is
      {u"\\lin720 \\li720 b", u"\\lin720 \\li720 b"},   // "\lin" has no number: 0
      {u"\\LI200 \\li-100 x", u"\\LI300 \\li x"},
      {u"plain", u"plain"},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    h.NormalizeRtfIndents();
    EXPECT_EQ(HtmlStrEscapeS(h), c.expected) << CHtmlStr(c.text).GetText().ToUtf8();
  }
}

TEST(HtmlStrEscape, CollapseAndRepeat) {
  struct Case {
    const char16_t* text;
    std::u16string expected;
  } cases[] = {{u"a   b", u"a b"},
               {u"a\u00A0 \u00A0b ", u"a\u00A0b "},
               {u"  ", u" "},
               {u"", u""},
               {u"ab", u"ab"}};
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    h.CollapseBlanks();
    EXPECT_EQ(HtmlStrEscapeS(h), c.expected);
  }
  CHtmlStr r(u"x");
  // Makes the object record a region first; otherwise the check for an empty list below would pass
  // even if SetRepeated cleared nothing.
  r.IsInRegion(0);
  r.SetRepeated(u"ab", 3);
  EXPECT_EQ(HtmlStrEscapeS(r), u"ababab");
  EXPECT_EQ(r.Regions().GetSize(), 0);
}

TEST(HtmlStrEscape, QueueingOnEmptyTextYieldsEmpty) {
  CHtmlStr h;
  h.QueueEscapeTextAndSpaces();
  h.QueueRemoveControlChars();
  h.QueueLineBreaksToBr();
  h.QueueDecodeEntities();
  h.ApplyTasks();
  EXPECT_EQ(HtmlStrEscapeS(h), u"");
}

}  // namespace
