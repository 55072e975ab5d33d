#include "text/HtmlStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

std::u16string HtmlStrS(const CHtmlStr& h) { return h.GetText().str(); }

// ---- Construction, copy, text ------------------------------------------------------------------

TEST(HtmlStrCore, NullTextIsEmpty) {
  CHtmlStr a(nullptr);
  EXPECT_EQ(a.GetLength(), 0);
  CHtmlStr b(u"x");
  b.SetText(nullptr);
  EXPECT_EQ(b.GetLength(), 0);
}

TEST(HtmlStrCore, SetTextAndClearAnalysisEmptyDictionaryAndTasks) {
  CHtmlStr h(u"<!-- c --> text");
  h.IsInComment(0);
  h.Tasks().Add(0, 1, u"y");
  ASSERT_GT(h.Regions().GetSize(), 0);
  h.ClearAnalysis();
  EXPECT_EQ(h.Regions().GetSize(), 0);
  EXPECT_EQ(h.Tasks().GetSize(), 0);
  EXPECT_EQ(HtmlStrS(h), u"<!-- c --> text");

  h.IsInComment(0);
  h.Tasks().Add(0, 1, u"y");
  h.SetText(u"abc");
  EXPECT_EQ(h.Regions().GetSize(), 0);
  EXPECT_EQ(h.Tasks().GetSize(), 0);
}

TEST(HtmlStrCore, InPlaceEditsKeepAnalysis) {
  CHtmlStr h(u"<!-- c --> text");
  h.IsInComment(0);
  const INT_PTR regions = h.Regions().GetSize();
  h.InsertAt(u"zz", 0);
  h.DeleteRange(0, 0);
  EXPECT_EQ(h.Regions().GetSize(), regions);
}

TEST(HtmlStrCore, CopyCarriesDictionaryAndTasksButNotColours) {
  CHtmlStr a(u"<!-- a --><p>'q'</p>");
  EXPECT_TRUE(a.IsInComment(2));
  a.Tasks().Add(1, 0, u"t");
  a.Colors().Add(CHtmlStr::col_name{0x123456, u"c"});

  CHtmlStr b(a);
  EXPECT_EQ(HtmlStrS(b), HtmlStrS(a));
  EXPECT_EQ(b.Tasks().GetSize(), 1);
  EXPECT_EQ(b.Colors().GetSize(), 0);
  ASSERT_EQ(b.Regions().GetSize(), a.Regions().GetSize());
  EXPECT_EQ(b.Regions().Owner(), &b);

  // A question inside the copied regions answers from them without extending.
  const INT_PTR before = b.Regions().GetSize();
  EXPECT_TRUE(b.IsInComment(5));
  EXPECT_EQ(b.Regions().GetSize(), before);

  // Assignment keeps the back pointer too.
  CHtmlStr c;
  c = a;
  EXPECT_EQ(c.Regions().Owner(), &c);
  EXPECT_EQ(c.Regions().GetSize(), a.Regions().GetSize());
}

TEST(HtmlStrCore, CopyAnswersFromCopiedDictionaryEvenAfterItsTextChanged) {
  // The copied dictionary is used as it stands; editing in place does not rebuild it.
  CHtmlStr a(u"<!--x-->abc");
  a.IsInComment(0);
  CHtmlStr b;
  b.Copy(a);
  b.DeleteRange(0, 7);  // the text no longer begins with a comment
  EXPECT_TRUE(b.IsInComment(0));
  b.ClearAnalysis();
  EXPECT_FALSE(b.IsInComment(0));
}

TEST(HtmlStrCore, GetCharAtAndEqualsNoCase) {
  CHtmlStr h(u"aB");
  EXPECT_EQ(h.GetCharAt(1).str(), u"B");
  EXPECT_EQ(h.GetCharAt(2).str(), u"");
  EXPECT_TRUE(h.EqualsNoCase(CHtmlStr(u"Ab")));
  EXPECT_FALSE(h.EqualsNoCase(CHtmlStr(u"Abc")));
}

// ---- In-place editing -------------------------------------------------------------------------

TEST(HtmlStrEdit, InsertAndReplace) {
  struct Case {
    std::u16string text;
    int index;
    std::u16string expected;
  } cases[] = {
      {u"abc", 1, u"aXYbc"}, {u"abc", -5, u"XYabc"}, {u"abc", 99, u"abcXY"}, {u"", 0, u"XY"}};
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    h.InsertAt(u"XY", c.index);
    EXPECT_EQ(HtmlStrS(h), c.expected) << c.index;
  }
  CHtmlStr h(u"abcdef");
  h.InsertBeforeCharAt(2, u"-");
  EXPECT_EQ(HtmlStrS(h), u"ab-cdef");
  h.ReplaceRange(0, 3, u"Z");
  EXPECT_EQ(HtmlStrS(h), u"Zcdef");
  h.ReplaceRange(4, 10, u"!");  // a count beyond the end replaces to the end
  EXPECT_EQ(HtmlStrS(h), u"Zcde!");
}

TEST(HtmlStrEdit, DeleteRange) {
  struct Case {
    int first, last;
    std::u16string expected;
  } cases[] = {
      {1, 2, u"ade"}, {-3, 0, u"bcde"}, {3, 99, u"abc"}, {3, 1, u"acde"}, {4, 4, u"abcd"},
  };
  for (const auto& c : cases) {
    CHtmlStr h(u"abcde");
    h.DeleteRange(c.first, c.last);
    EXPECT_EQ(HtmlStrS(h), c.expected) << c.first << ".." << c.last;
  }
  CHtmlStr empty;
  empty.DeleteRange(0, 3);
  EXPECT_EQ(empty.GetLength(), 0);
}

TEST(HtmlStrEdit, RunsControlsAndEntities) {
  CHtmlStr h(u"a---b");
  h.DeleteRunOf(1, u'-', 2);
  EXPECT_EQ(HtmlStrS(h), u"a-b");
  h.DeleteRunOf(1, u'-', 5);
  EXPECT_EQ(HtmlStrS(h), u"ab");

  CHtmlStr c(u"a\r\nb\tc");
  c.StripControlChars();
  EXPECT_EQ(HtmlStrS(c), u"abc");

  // In a tag, what lies inside quoted values is part of them.
  CHtmlStr tag(u"<p\r\n title=\"a\tb\nc\r\u0001d\" alt='\t\x1F'\n>\r");
  tag.StripControlCharsOutsideValues();
  EXPECT_EQ(HtmlStrS(tag), u"<p title=\"a\tb\nc&#13;&#1;d\" alt='\t&#31;'>");

  CHtmlStr cut(u"abc\ndef");
  EXPECT_TRUE(cut.CutAtControlChar());
  EXPECT_EQ(HtmlStrS(cut), u"abc");
  EXPECT_FALSE(cut.CutAtControlChar());

  CHtmlStr n(u"a&nbsp;b&NBSP;");
  n.RemoveNbspEntities();
  EXPECT_EQ(HtmlStrS(n), u"ab&NBSP;");

  CHtmlStr lg(u"&lt;p&gt; &LT;");
  lg.DecodeLtGt();
  EXPECT_EQ(HtmlStrS(lg), u"<p> &LT;");
}

TEST(HtmlStrEdit, ReplaceAllNoCase) {
  struct Case {
    std::u16string text, sought, replacement, expected;
  } cases[] = {
      {u"aA", u"a", u"aa", u"aaaa"},  // a replacement containing the sought text is not revisited
      {u"Hello hello", u"HELLO", u"x", u"x x"},
      {u"abc", u"z", u"y", u"abc"},
      {u"abab", u"ab", u"", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    h.ReplaceAllNoCase(c.sought.c_str(), c.replacement.c_str());
    EXPECT_EQ(HtmlStrS(h), c.expected);
  }
  CHtmlStr h(u"abc");
  h.ReplaceAllNoCase(nullptr, u"x");
  h.ReplaceAllNoCase(u"", u"");  // must return rather than loop
  EXPECT_EQ(HtmlStrS(h), u"abc");
}

TEST(HtmlStrEdit, TrimTrailingZeros) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {{u"1.500", u"1.5"}, {u"2.000", u"2"}, {u"0.0", u"0"},  {u"10", u"10"},
               {u"1.50px", u"1.50px"}, {u"100", u"100"}, {u"", u""}, {u"3.", u"3"}};
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    h.TrimTrailingZeros();
    EXPECT_EQ(HtmlStrS(h), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// ---- Forward searches ---------------------------------------------------------------------------

TEST(HtmlStrSearch, FindFrom) {
  struct Case {
    std::u16string text;
    int start;
    const char16_t* sought;
    int expected;
  } cases[] = {
      {u"abcABC", 0, u"Bc", 1},
      {u"abcABC", 2, u"bC", 4},
      {u"abcABC", -7, u"ABC", 0},   // a negative start searches from 0
      {u"abc", 1, u"", 1},          // an empty sought string matches at the start
      {u"abc", 3, u"", -1},         // a start at the end finds nothing
      {u"", 0, u"a", -1},
      {u"abc", 0, nullptr, -1},
      {u"abc", 0, u"abcd", -1},
      {u"stra\u00DFe", 0, u"\u00DF", 4},
      {u"\u0130x", 0, u"\u0130X", 0},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    EXPECT_EQ(h.FindFrom(c.start, c.sought), c.expected)
        << std::string(c.text.begin(), c.text.end()) << " @" << c.start;
  }
}

TEST(HtmlStrSearch, RangesAndStops) {
  CHtmlStr h(u"xxabxxAB");
  // An occurrence that ends exactly at last is found; one that would end after it is not.
  EXPECT_EQ(h.FindNoCaseInRange(0, u"ab", 3), 2);
  EXPECT_EQ(h.FindNoCaseInRange(0, u"ab", 2), -1);
  EXPECT_EQ(h.FindNoCaseInRange(3, u"ab", 99), 6);
  EXPECT_EQ(h.FindNoCaseInRange(8, u"ab", 99), -1);
  EXPECT_EQ(h.FindNoCaseInRange(3, u"ab", 2), -1);

  CHtmlStr t(u"a=1; b=2; a=3");
  EXPECT_EQ(t.FindNoCaseBefore(0, u"B", u";"), -1);   // b lies after the first ';'
  EXPECT_EQ(t.FindNoCaseBefore(4, u"B", u";"), 5);
  EXPECT_EQ(t.FindNoCaseBefore(9, u"A", u";"), 10);  // no further ';': to the end
  EXPECT_EQ(t.FindNoCaseBefore(13, u"A", u";"), -1);

  CHtmlStr c(u"Word word");
  EXPECT_EQ(c.FindCase(u"word", TRUE, 0), 5);
  EXPECT_EQ(c.FindCase(u"word", FALSE, 0), 0);
  EXPECT_EQ(c.FindCase(nullptr, FALSE, 0), -1);
}

// A text is measured to its first zero character wherever it starts in memory and whatever
// its length, a character with a zero byte (U+0100, 'A') ending nothing.
TEST(HtmlStrSearch, MeasureTextStopsAtTheFirstZeroCharacterOnly) {
  EXPECT_EQ(CHtmlStr::MeasureText(nullptr), 0u);
  const std::u16string pieces[] = {u"", u"a", u"\u0100", u"A\u0100A", u"\u65E5\u672C\u8A9E<p>",
                                   u"\r\n\t &amp; \u3042"};
  alignas(16) char16_t buffer[128];
  for (const std::u16string& piece : pieces)
    for (std::size_t repeat : {1, 3, 9})
      for (std::size_t offset = 0; offset < 8; ++offset) {
        std::u16string text;
        for (std::size_t i = 0; i < repeat; ++i) text += piece;
        ASSERT_LT(offset + text.size() + 8, std::size(buffer));
        std::fill(std::begin(buffer), std::end(buffer), u'x');
        std::copy(text.begin(), text.end(), buffer + offset);
        buffer[offset + text.size()] = 0;
        EXPECT_EQ(CHtmlStr::MeasureText(buffer + offset), text.size()) << offset << " " << repeat;
      }
}

// A text whose zero is the last character before memory the process may not read is
// measured without reading past it, whatever its length and however it lies in its block.
TEST(HtmlStrSearch, MeasureTextReadsNothingPastThePageTheTextEndsIn) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* base = static_cast<char*>(mapped);
  ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
  char16_t* const end = reinterpret_cast<char16_t*>(base + page);  // just past the readable page
  for (std::size_t length : {0, 1, 2, 6, 7, 8, 9, 15, 16, 17, 100}) {
    char16_t* text = end - length - 1;
    std::fill(text, end - 1, u'a');
    end[-1] = 0;
    EXPECT_EQ(CHtmlStr::MeasureText(text), length);
  }
  munmap(mapped, 2 * page);
}

TEST(HtmlStrSearch, StartsWithAt) {
  CHtmlStr h(u"<SCRIPT");
  EXPECT_TRUE(h.StartsWithAt(0, u"<script"));
  EXPECT_TRUE(h.StartsWithAt(1, u"script"));  // remaining text exactly as long
  EXPECT_FALSE(h.StartsWithAt(2, u"script"));
  EXPECT_FALSE(h.StartsWithAt(0, u""));
  EXPECT_FALSE(h.StartsWithAt(0, nullptr));
  EXPECT_FALSE(h.StartsWithAt(-1, u"<"));
  EXPECT_FALSE(h.StartsWithAt(7, u"t"));
  EXPECT_FALSE(CHtmlStr().StartsWithAt(0, u"a"));
  // The sought text's case is mapped beyond ASCII too; the text's is not (the Kelvin sign is
  // no 'k').
  CHtmlStr wide(u"\u00C9t\u00C9 \u212Aey");
  EXPECT_TRUE(wide.StartsWithAt(0, u"\u00E9T\u00E9"));
  EXPECT_FALSE(wide.StartsWithAt(4, u"key"));
  EXPECT_TRUE(wide.StartsWithAt(4, u"\u212AEY"));
}

TEST(HtmlStrSearch, AnyOfAndNotAnyOf) {
  CHtmlStr h(u"ab,c;d");
  EXPECT_EQ(h.FindAnyOf(u",;", -4, -1), 2);
  EXPECT_EQ(h.FindAnyOf(u",;", 3, -1), 4);
  EXPECT_EQ(h.FindAnyOf(u",;", 3, 3), -1);
  EXPECT_EQ(h.FindAnyOf(u",;", 6, -1), -1);
  EXPECT_EQ(CHtmlStr().FindAnyOf(u",", 0, -1), -1);
  // Members on both sides of 64 and beyond ASCII; a text character beyond ASCII that is no
  // member, and one whose low bits equal a member's, are passed over.
  CHtmlStr wide(u"a\u0122z~、。\u0040x");
  EXPECT_EQ(wide.FindAnyOf(u"~\"", 0, -1), 3);
  EXPECT_EQ(wide.FindAnyOf(u"。", 0, -1), 5);
  EXPECT_EQ(wide.FindAnyOf(u"\"@", 0, -1), 6);
  EXPECT_EQ(wide.FindAnyOf(u"b", 0, -1), -1);

  CHtmlStr s(u"   x  ");
  EXPECT_EQ(s.FindNotAnyOf(u" ", 0), 3);
  EXPECT_EQ(s.FindNotAnyOf(u" ", 4), -1);
  EXPECT_EQ(s.FindNotAnyOf(u"", 0), -1);
  EXPECT_EQ(s.FindNotAnyOf(u" ", -2), 3);
}

TEST(HtmlStrSearch, FindFirstDifference) {
  struct Case {
    std::u16string text;
    int start;
    const char16_t* other;
    int expected;
  } cases[] = {
      {u"abc", 0, u"abc", -2}, {u"abc", 0, u"abcd", 3}, {u"abcd", 0, u"abc", 3},
      {u"abc", 5, u"abc", -1}, {u"abc", -1, u"abc", -1}, {u"abc", 0, u"abx", 2},
      {u"abc", 3, u"abcd", 3},  // start at or beyond the shorter length: start itself
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    EXPECT_EQ(h.FindFirstDifference(c.start, c.other), c.expected);
  }
  // Long texts that differ on either side of the blocks the search passes at once.
  const std::u16string page(5000, u'a');
  for (int at : {0, 1, 1023, 1024, 1025, 2047, 2048, 4999}) {
    for (int start : {0, 7, 1024}) {
      std::u16string other = page;
      other[static_cast<std::size_t>(at)] = u'b';
      CHtmlStr h(page.c_str());
      EXPECT_EQ(h.FindFirstDifference(start, other.c_str()), at < start ? -2 : at) << at << " from " << start;
    }
  }
  CHtmlStr longer((page + u"tail").c_str());
  EXPECT_EQ(longer.FindFirstDifference(0, page.c_str()), 5000);
}

// ---- Backward searches ---------------------------------------------------------------------------

TEST(HtmlStrSearch, Backward) {
  CHtmlStr h(u"a<b<c");
  EXPECT_EQ(h.ReverseFindChar(99, u'<', 0), 3);
  EXPECT_EQ(h.ReverseFindChar(-1, u'<', 0), 3);
  EXPECT_EQ(h.ReverseFindChar(2, u'<', 0), 1);
  EXPECT_EQ(h.ReverseFindChar(2, u'<', 2), -1);
  EXPECT_EQ(CHtmlStr().ReverseFindChar(0, u'<', 0), -1);

  EXPECT_EQ(h.ReverseFindAnyOf(u"bc", 4, -3), 4);
  EXPECT_EQ(h.ReverseFindAnyOf(u"b", 1, 0), -1);
  EXPECT_EQ(h.ReverseFindAnyOf(u"b", 5, 0), -1);

  CHtmlStr r(u"Ab ab AB");
  EXPECT_EQ(r.ReverseFindNoCase(u"ab", 0), 6);
  EXPECT_EQ(r.ReverseFindExact(u"ab", 0), 3);
  EXPECT_EQ(r.ReverseFindExact(u"ab", 4), -1);
  EXPECT_EQ(r.ReverseFindNoCase(u"ab", 8), -1);
  EXPECT_EQ(r.ReverseFindNoCaseInRange(5, u"AB", 0), 3);
  EXPECT_EQ(r.ReverseFindNoCaseInRange(7, u"AB", 0), -1);  // would run beyond the end
  EXPECT_EQ(r.ReverseFindExactInRange(5, u"Ab", 0), 0);
  EXPECT_EQ(r.ReverseFindExactInRange(5, u"Ab", -1), -1);
  EXPECT_EQ(r.ReverseFindNoCase(u"", 0), -1);
}

// ---- Blanks and control characters ----------------------------------------------------------------

TEST(HtmlStrBlanks, SkipBlanks) {
  CHtmlStr h(u"  \t\u00A0x ");
  EXPECT_EQ(h.SkipBlanks(0), 4);
  EXPECT_EQ(h.SkipBlanks(5), 6);
  EXPECT_EQ(h.SkipBlanks(10), 6);
  EXPECT_EQ(CHtmlStr().SkipBlanks(0), 0);

  // Index 0 is never examined: a blank and a non-blank there answer alike.
  CHtmlStr b(u"a     x");
  EXPECT_EQ(b.SkipBlanksBack(5), 0);
  CHtmlStr c(u"      x");
  EXPECT_EQ(c.SkipBlanksBack(5), 0);
  EXPECT_EQ(b.SkipBlanksBack(6), 6);
  EXPECT_EQ(b.SkipBlanksBack(0), 0);
  EXPECT_EQ(CHtmlStr().SkipBlanksBack(3), 0);
}

TEST(HtmlStrBlanks, SpacesControlsHex) {
  CHtmlStr h(u"ab\tc\u00A0d e");
  EXPECT_EQ(h.FindSpace(0), 4);  // a tab is blank but not a space
  EXPECT_EQ(h.FindSpace(5), 6);
  EXPECT_EQ(h.FindSpace(7), -1);
  EXPECT_EQ(h.FindSpaceBefore(0, 3), 3);
  EXPECT_EQ(h.FindSpaceBefore(0, 5), 4);
  EXPECT_TRUE(h.IsSpaceAt(4));
  EXPECT_FALSE(h.IsSpaceAt(2));
  EXPECT_FALSE(h.IsSpaceAt(99));
  EXPECT_EQ(h.FindControlChar(0), 2);
  EXPECT_EQ(h.FindControlChar(3), -1);
  EXPECT_EQ(h.FindNonControlChar(2), 3);

  CHtmlStr x(u"0aF9g");
  EXPECT_TRUE(x.AreHexDigits(0, 3));
  EXPECT_FALSE(x.AreHexDigits(0, 4));
  EXPECT_TRUE(x.AreHexDigits(3, 2));
  EXPECT_FALSE(x.IsHexDigitAt(5));

  CHtmlStr n(u"x&nbsp;&NBSP;");
  EXPECT_TRUE(n.IsNbspEntityEndAt(6));
  EXPECT_FALSE(n.IsNbspEntityEndAt(12));
  EXPECT_FALSE(n.IsNbspEntityEndAt(3));

  EXPECT_EQ(CHtmlStr(u"a\r\nb\r").LengthWithoutCR(), 3);
}

TEST(HtmlStrBlanks, EmptyTextAnswersNone) {
  CHtmlStr e;
  EXPECT_EQ(e.FindFrom(0, u"a"), -1);
  EXPECT_EQ(e.FindNoCaseInRange(0, u"a", 5), -1);
  EXPECT_EQ(e.FindNoCaseBefore(0, u"a", u";"), -1);
  EXPECT_EQ(e.FindNotAnyOf(u"a", 0), -1);
  EXPECT_EQ(e.ReverseFindNoCase(u"a", 0), -1);
  EXPECT_EQ(e.FindSpace(0), -1);
  EXPECT_EQ(e.FindControlChar(0), -1);
  EXPECT_EQ(e.FindNonControlChar(0), -1);
  EXPECT_EQ(e.FindFirstDifference(0, u""), -1);
}

}  // namespace
