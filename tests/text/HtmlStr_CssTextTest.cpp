/*
 * Tests the CHtmlStr methods that treat text as CSS declarations, calls and sheets. The line-based
 * methods run without a toolkit, while the CssText fixture puts a FakeCss into g_cssTextServices,
 * through which CHtmlStr obtains bracket ranges, declarations and rule listings. FakeCss computes
 * the first two simply and echoes its input for the listings, so the tests can see which service
 * was reached and with what arguments. A last test sets the service to null and checks the results
 * and the message on stderr.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/CssTextTestUtil.h"
#include "text/ICssTextServices.h"
#include "text/HtmlStr.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

namespace {

std::u16string HtmlStrCssTextS(const CHtmlStr& h) { return h.GetText().str(); }

using csstext_test::V;

// A small stand-in for the CSS toolkit: brackets and quotes paired at the top level, and
// declarations split at every ';' and the first ':'.
class FakeCss : public ICssTextServices {
 public:
  void SplitValueTokens(LPCWSTR, CStrArray&) override {}
  // A piece without ':' is dropped, and further colons stay in the value. Name and value are added
  // together, so equal indexes in the two arrays belong to one declaration.
  void ParseDeclarations(LPCWSTR text, CStrArray& names, CStrArray& values) override {
    CStrArray pieces(text, u';');
    for (const CString& piece : pieces) {
      const int colon = piece.Find(u':');
      if (colon < 0) continue;
      CString name = piece.Left(colon), value = piece.Mid(colon + 1);
      names.AddStr(name.Trim().GetString());
      values.AddStr(value.Trim().GetString());
    }
  }
  // Gives the end of the first top-level range that starts at or after index, or -1 when none
  // closes.
  int ParseBracketsFrom(LPCWSTR text, int index) override {
    CIntArray firsts, lasts;
    ListFrom(text, index, firsts, lasts);
    return lasts.GetSize() ? lasts[0] : -1;
  }
  void ListBracketRanges(LPCWSTR text, CIntArray& firsts, CIntArray& lasts) override {
    ListFrom(text, 0, firsts, lasts);
  }
  // The first row records the flag, which is how a test tells the two listing methods apart.
  void ListRules(LPCWSTR sheet, BOOL again, CStrArray& rows) override {
    rows.AddStr(again ? u"again" : u"tree");
    rows.AddStr(sheet);
  }
  void CollectComments(LPCWSTR sheet, CStrArray& texts, CIntArray& numbers) override {
    texts.AddStr(sheet);
    numbers.Add(7);
  }

 private:
  // Scans once and records a range when it closes at depth 0, so ranges come out in text order and
  // do not overlap. Quoted text is skipped up to the same quote character, hiding brackets inside
  // it. For "rgb(1,(2),3)" the depth goes 1, 2, 1, 0 and one range, 3 to 11, is added. Unclosed
  // ranges are not recorded, and a ')' at depth 0 is ignored.
  static void ListFrom(const std::u16string& text, int from, CIntArray& firsts, CIntArray& lasts) {
    int depth = 0, first = -1;
    char16_t quote = 0;
    for (int i = from; i < static_cast<int>(text.size()); ++i) {
      const char16_t c = text[i];
      if (quote) {
        if (c == quote) {
          quote = 0;
          if (depth == 0) {
            firsts.Add(first);
            lasts.Add(i);
          }
        }
        continue;
      }
      if (c == u'"' || c == u'\'') {
        quote = c;
        if (depth == 0) first = i;
      } else if (c == u'(') {
        if (depth++ == 0) first = i;
      } else if (c == u')' && depth > 0) {
        if (--depth == 0) {
          firsts.Add(first);
          lasts.Add(i);
        }
      }
    }
  }
};

class CssText : public ::testing::Test {
 protected:
  // The order matters: m_registered takes the address of m_css, and as the later member it is
  // destroyed first, while m_css still exists.
  FakeCss m_css;
  ScopedServiceOverride<ICssTextServices*> m_registered{g_cssTextServices, &m_css};
};

TEST(CssTextLines, BreakAfterSemicolons) {
  CHtmlStr text(u"a:b;c:d;");
  text.BreakAfterSemicolons();
  EXPECT_EQ(HtmlStrCssTextS(text), u"a:b;\r\nc:d;\r\n");
}

// Lines are joined with ';', and none follows the last declaration. A blank line in the middle
// still leaves an empty declaration, hence ";;", whereas blank lines alone give empty text.
TEST(CssTextLines, JoinDeclarationLines) {
  struct {
    const char16_t* lines;
    const char16_t* joined;
  } cases[] = {
      {u"color : red\r\nfont-size: 12px\r\n", u"color:red;font-size:12px"},
      {u"font-family: a b", u"font-family:a b"},
      {u"  \u00a0x\r\n", u"x"},  // no ':': leading blanks go
      {u"a:b\r\n   \r\nc:d", u"a:b;;c:d"},
      {u"\u00a0 a \u00a0: \u00a0b", u"a:b"},
      {u"", u""},
      {u" \r\n\t ", u""},
  };
  for (const auto& c : cases) {
    CHtmlStr text(c.lines);
    text.JoinDeclarationLines();
    EXPECT_EQ(HtmlStrCssTextS(text), c.joined) << CString(c.lines).ToUtf8();
  }
}

TEST(CssTextLines, NormalizeDeclaration) {
  // Only the blanks around the first ':' go.
  EXPECT_EQ(CHtmlStr::NormalizeDeclaration(u" a\u00a0 :  b:c ").str(), u" a:b:c ;");
  // Blanks alone still receive the ';'. Control characters are removed instead, and text with
  // nothing left after that stays empty.
  EXPECT_EQ(CHtmlStr::NormalizeDeclaration(u"   ").str(), u";");
  EXPECT_EQ(CHtmlStr::NormalizeDeclaration(u"").str(), u"");
  EXPECT_EQ(CHtmlStr::NormalizeDeclaration(u"\x01\x02").str(), u"");
  EXPECT_EQ(CHtmlStr::NormalizeDeclaration(u"x\ty:z").str(), u"xy:z;");
}

TEST(CssTextLines, DeleteBlanksAroundAnIndex) {
  CHtmlStr text(u"a \u00a0 : \u00a0b");
  // Deleting after the colon first keeps its index 4 valid for the next call; deleting before it
  // moves the colon to 1.
  EXPECT_EQ(text.DeleteBlanksAfter(4), 2);
  EXPECT_EQ(HtmlStrCssTextS(text), u"a \u00a0 :b");
  EXPECT_EQ(text.DeleteBlanksBefore(4), 3);
  EXPECT_EQ(HtmlStrCssTextS(text), u"a:b");
  EXPECT_EQ(text.DeleteBlanksBefore(0), 0);
  EXPECT_EQ(text.DeleteBlanksAfter(2), 0);
  EXPECT_EQ(text.DeleteBlanksAfter(99), 0);
}

TEST(CssTextLines, ColonAndDeclarationEnd) {
  CHtmlStr text(u"a \u00a0: b;c");
  int colon = -1;
  // Blanks and U+00A0 from the index on are skipped, and the colon's own position, 3, is handed
  // back.
  EXPECT_TRUE(text.IsColonAt(1, colon));
  EXPECT_EQ(colon, 3);
  EXPECT_FALSE(text.IsColonAt(0, colon));
  EXPECT_FALSE(text.IsColonAt(text.GetLength(), colon));
  // The end is the last character before the ';', which stands at 6. With no ';' ahead it is the
  // final index, and for empty text that becomes -1.
  EXPECT_EQ(text.FindDeclarationEnd(0), 5);
  EXPECT_EQ(text.FindDeclarationEnd(7), 7);
  CHtmlStr empty;
  EXPECT_EQ(empty.FindDeclarationEnd(0), -1);
}

// The last ';' goes along with empty declarations. A ';' at the very start stays, but one after a
// leading blank is removed with the blank.
TEST(CssTextLines, RemoveEmptyDeclarations) {
  struct {
    const char16_t* text;
    const char16_t* result;
  } cases[] = {
      {u"a:b;;c:d;", u"a:b;c:d"}, {u"a:b; ; c:d", u"a:b; c:d"}, {u"   ", u""},
      {u"a:b", u"a:b"},           {u";a:b", u";a:b"},           {u"x", u"x"},
      {u"", u""},                 {u"a:b;\r\n", u"a:b"},        {u" ;a:b", u"a:b"},
  };
  for (const auto& c : cases) {
    CHtmlStr text(c.text);
    text.RemoveEmptyDeclarations();
    EXPECT_EQ(HtmlStrCssTextS(text), c.result) << CString(c.text).ToUtf8();
  }
}

// Separators inside quotes or brackets do not cut. Outside them a run, even of different
// separators as in the last row, makes one cut, and a run at an edge leaves one empty piece.
TEST_F(CssText, SplitOutsideBrackets) {
  csstext_test::ExpectSplits({
      {u"rgb(1, 2, 3) 4px", u" ", {u"rgb(1, 2, 3)", u"4px"}},
      {u"'a, b', c", u",", {u"'a, b'", u" c"}},
      {u"  a  b", u" ", {u"", u"a", u"b"}},
      {u"a b  ", u" ", {u"a", u"b", u""}},
      {u"", u" ", {u""}},
      {u"url(x y) , red", u" ,", {u"url(x y)", u"red"}},
  });
}

TEST_F(CssText, SplitStyleDeclarationsAddsEachPairOnce) {
  CHtmlStr text(u"color : red; margin:0;color:red;x");
  CStrArray out;
  text.SplitStyleDeclarations(out);
  // The first and third declarations become equal once the blanks around the colon are gone, so
  // one remains. The x has no colon and yields no pair.
  EXPECT_EQ(V(out), (std::vector<std::u16string>{u"color:red", u"margin:0"}));
}

TEST_F(CssText, FindFunctionCallGivesTheNameAndTheClosingBracket) {
  CHtmlStr text(u"(x) 1px rgb(1,(2),3) url(a)");
  int close = -9;
  // The bracket at 0 has no name before it and is passed over. The name rgb starts at 8, and 19
  // closes the outer bracket, not the inner one at 16.
  EXPECT_EQ(text.FindFunctionCall(0, &close), 8);
  EXPECT_EQ(close, 19);
  EXPECT_EQ(text.FindFunctionCall(12, &close), 21);
  EXPECT_EQ(close, 26);
  EXPECT_EQ(text.FindFunctionCall(22), 21);  // the name may begin before the start
  // The last '(' is at 24, before this start, so no call is left to find.
  EXPECT_EQ(text.FindFunctionCall(25), -1);
  CHtmlStr none(u"(a) (b)");
  EXPECT_EQ(none.FindFunctionCall(0, &close), -1);
}

TEST_F(CssText, ListingsGoThroughTheCssToolkit) {
  CHtmlStr sheet(u"p{}");
  CStrArray rows;
  sheet.ListCssStatements(rows);
  sheet.ListCssStatements2(rows);
  // Four rows show that the second listing is appended to the first.
  EXPECT_EQ(V(rows), (std::vector<std::u16string>{u"tree", u"p{}", u"again", u"p{}"}));
  CStrArray comments;
  CIntArray numbers;
  sheet.ListCssRulesAndComments(comments, numbers);
  ASSERT_EQ(numbers.GetSize(), 1);
  EXPECT_EQ(numbers[0], 7);
}

// Without the CSS toolkit nothing is found, no split is cut inside brackets ("c(d," and
// "e)" would be plausible but wrong), and the process says once that start-up was skipped.
TEST(CssTextWithoutToolkit, NothingIsFoundNothingIsCutWrongAndTheGapIsReported) {
  ScopedServiceOverride<ICssTextServices*> none(g_cssTextServices, nullptr);
  testing::internal::CaptureStderr();
  CHtmlStr text(u"a:b; c(d, e)");
  CStrArray out;
  text.SplitStyleDeclarations(out);
  text.ListCssStatements(out);
  EXPECT_EQ(out.GetSize(), 0);
  int close = 5;
  // The 5 is the position of the name c, not the value close was set to. The name is found without
  // the toolkit; the closing bracket is not, so close becomes -1.
  EXPECT_EQ(text.FindFunctionCall(0, &close), 5);
  EXPECT_EQ(close, -1);
  text.SplitOutsideBrackets(u" ", out);
  EXPECT_EQ(out.GetSize(), 0);
  // The complete output is compared, so a second message from one of the four calls would fail
  // here.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Quorvane: no CSS text services registered; start-up has not run in this process\n");
}

}  // namespace
