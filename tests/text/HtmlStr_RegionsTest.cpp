#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/HtmlStr.h"

namespace {

using Kind = CHtmlStr::CParseCom::Kind;

struct Region {
  int start, end, kind;
  bool operator==(const Region&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Region& r) {
  return os << "{" << r.start << "," << r.end << "," << r.kind << "}";
}

// Divides the whole text in full mode and lists the regions.
std::vector<Region> FullDivision(CHtmlStr& h) {
  h.IsInRegion(h.GetLength());
  std::vector<Region> out;
  for (const auto& e : h.Regions()) out.push_back({e.start, e.end, e.kind});
  return out;
}

int HtmlStrRegionsPos(const std::u16string& text, const std::u16string& what, int from = 0) {
  return static_cast<int>(text.find(what, from));
}

TEST(HtmlStrRegions, Classify) {
  struct Case {
    const char16_t* text;
    int index;
    int kind;
  } cases[] = {
      {u"\"x", 0, Kind::kQuote},       {u"'x", 0, Kind::kQuote},
      {u"<SCRIPT>", 0, Kind::kScript}, {u"<scripts>", 0, Kind::kScript},
      {u"<style>", 0, Kind::kStyle},   {u"<styled>", 0, Kind::kStyle},
      {u"<comment>", 0, Kind::kCommentElement},
      {u"<commentary>", 0, Kind::kCommentElement},
      {u"<!-- x", 0, Kind::kComment},  {u"<p>", 0, Kind::kOther},
      {u"abc", 1, Kind::kOther},       {u"abc", 3, Kind::kNone},
      {u"abc", -1, Kind::kNone},
  };
  for (const auto& c : cases) {
    CHtmlStr h(c.text);
    EXPECT_EQ(CHtmlStr::CParseCom::Classify(h, c.index), c.kind) << c.index;
  }
}

TEST(HtmlStrRegions, FullDivisionOfAPage) {
  struct Case {
    std::u16string text;
    std::vector<Region> regions;
  } cases[] = {
      // A quoted attribute value holding '>' is one region.
      {u"<p title='a>b'>", {{0, 8, 10}, {9, 13, 4}, {14, 14, 10}}},
      // An apostrophe in running text opens a quoted region up to the next one, tags and all.
      {u"it's <b>x</b> don't", {{0, 1, 10}, {2, 17, 4}, {18, 18, 10}}},
      // A script closed in capitals; a '<' inside does not end it.
      {u"<script>if(a<b)x();</SCRIPT>z", {{0, 27, 3}, {28, 28, 10}}},
      // "</script>" inside a string literal still ends the script; the literal's closing
      // apostrophe then opens a quote that runs to the end.
      {u"<script>s='</script>';</script>", {{0, 19, 3}, {20, 30, 4}}},
      // A "<!--" without "-->" inside a script: the script runs to the end.
      {u"<script><!-- x </script> y", {{0, 25, 3}}},
      // A "-->" after "<!--" inside a script lets "</script>" end it.
      {u"<script><!-- </script> --></script>!", {{0, 34, 3}, {35, 35, 10}}},
      // A comment without "-->" runs to the end.
      {u"a<!-- open", {{0, 0, 10}, {1, 9, 1}}},
      // "<!-->" and "<!--->" are complete comments.
      {u"<!-->x", {{0, 4, 1}, {5, 5, 10}}},
      {u"<!--->x", {{0, 5, 1}, {6, 6, 10}}},
      // A CSS comment holding "</style>" does not end the style block.
      {u"<style>/* </style> */p{}</style>x", {{0, 31, 5}, {32, 32, 10}}},
      // "/*/" is a whole CSS comment.
      {u"<style>/*/ a</style>", {{0, 19, 5}}},
      // A comment element is closed by "</comment>" in any case.
      {u"<comment>'x</COMMENT>y", {{0, 20, 2}, {21, 21, 10}}},
      // A tag named "scripts" opens a script that runs to the end.
      {u"x <scripts> y", {{0, 1, 10}, {2, 12, 3}}},
      // An unterminated quote runs to the end.
      {u"a=\"open", {{0, 1, 10}, {2, 6, 4}}},
      // Other '<' do not end other text.
      {u"<p><b>t</b>", {{0, 10, 10}}},
      // Characters beyond ASCII whose low byte is a '<', a quote or a '/' open nothing, and
      // Japanese text and line breaks are other text up to a quote.
      {u"\u013C\u0122\u0127 \u65E5\r\n<p>x", {{0, 10, 10}}},
      {u"<style>a\u012F*b</style>x", {{0, 18, 5}, {19, 19, 10}}},
      {u"\u65E5'\u672C'x", {{0, 0, 10}, {1, 3, 4}, {4, 4, 10}}},
  };
  for (auto& c : cases) {
    CHtmlStr h(c.text.c_str());
    EXPECT_EQ(FullDivision(h), c.regions) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(HtmlStrRegions, ExtendsOnlyAsFarAsAsked) {
  CHtmlStr h(u"<!--a-->b'c'<script>x</script>");
  EXPECT_EQ(h.Regions().GetSize(), 0);
  EXPECT_TRUE(h.IsInComment(1));
  EXPECT_EQ(h.Regions().GetSize(), 1);
  EXPECT_TRUE(h.IsInQuote(10));
  EXPECT_EQ(h.Regions().GetSize(), 3);
  EXPECT_EQ(h.Regions().LastEnd(), 11);
}

TEST(HtmlStrRegions, Questions) {
  const std::u16string text = u"<p title='a>b'><!-- c --><script>s</script><style>/* x */ p{}</style>";
  CHtmlStr h(text.c_str());
  EXPECT_TRUE(h.IsInQuote(HtmlStrRegionsPos(text, u">b'")));
  EXPECT_FALSE(h.IsInRegion(0));
  EXPECT_TRUE(h.IsInComment(HtmlStrRegionsPos(text, u" c ")));
  EXPECT_TRUE(h.IsInScript(HtmlStrRegionsPos(text, u"s<")));
  EXPECT_EQ(h.GetScriptEnd(HtmlStrRegionsPos(text, u"s<")), HtmlStrRegionsPos(text, u"</script>") + 8);
  EXPECT_EQ(h.GetScriptEnd(0), -1);
  EXPECT_EQ(h.GetRegionEnd(HtmlStrRegionsPos(text, u"'a")), HtmlStrRegionsPos(text, u"b'") + 1);
  EXPECT_EQ(h.GetRegionEnd(0), -1);        // other text
  EXPECT_EQ(h.GetRegionEnd(9999), -1);     // outside the text
  // The index equal to the length is "in a region" (-1 is not other text).
  EXPECT_TRUE(h.IsInRegion(h.GetLength()));
}

TEST(HtmlStrRegions, CssComment) {
  const std::u16string text = u"<style>a{} /* c */ b{}</style>";
  CHtmlStr h(text.c_str());
  const int open = HtmlStrRegionsPos(text, u"/*");
  const int close = HtmlStrRegionsPos(text, u"*/");
  EXPECT_FALSE(h.IsInCssComment(open - 1));
  EXPECT_TRUE(h.IsInCssComment(open));
  EXPECT_TRUE(h.IsInCssComment(close + 1));   // the '/' of "*/"
  EXPECT_FALSE(h.IsInCssComment(close + 2));  // the character after it
  CHtmlStr outside(u"a /* not css */");
  EXPECT_FALSE(outside.IsInCssComment(4));
  CHtmlStr open2(u"<style>/* never closed");
  EXPECT_TRUE(open2.IsInCssComment(15));

  const std::u16string page = u"<style>/* color */ color: red</style>";
  CHtmlStr s(page.c_str());
  EXPECT_EQ(s.FindOutsideCssComment(0, u"COLOR"), HtmlStrRegionsPos(page, u"color:"));
  EXPECT_EQ(s.FindOutsideCssComment(0, nullptr), -1);
  EXPECT_EQ(s.FindOutsideCssComment(0, u"blue"), -1);
}

TEST(HtmlStrRegions, FindInPlainText) {
  const std::u16string text = u"<!-- <b> --><i>x</i>";
  CHtmlStr h(text.c_str());
  EXPECT_EQ(h.FindInPlainText(0, u"<"), HtmlStrRegionsPos(text, u"<i>"));
  EXPECT_EQ(h.FindInPlainText(0, u"<I>", 12), 12);   // the occurrence may start at the limit
  EXPECT_EQ(h.FindInPlainText(0, u"<i>", 11), -1);   // but not after it
  EXPECT_EQ(h.FindInPlainText(5, u"<", 2), -1);      // a limit below the start
  EXPECT_EQ(h.FindInPlainText(0, nullptr), -1);
  EXPECT_EQ(h.FindInPlainText(99, u"<"), -1);
  EXPECT_EQ(h.FindInPlainText(-3, u"<"), HtmlStrRegionsPos(text, u"<i>"));

  // Resuming at start plus the sought length: from 0 with "ab" the search resumes at 2, 4, 6,
  // ... so an occurrence overlapping the rejected one before the resumed start is not found.
  CHtmlStr step(u"'xab'ab");
  EXPECT_EQ(step.FindInPlainText(0, u"ab"), 5);
  // ">>" is first found at 6, inside the comment; the search resumes at 8, so the plain
  // occurrence at 7, which overlaps the rejected one, is not found.
  CHtmlStr overlap(u"<!---->>>x");
  EXPECT_EQ(overlap.FindInPlainText(0, u">>"), -1);
  EXPECT_EQ(overlap.FindInPlainText(1, u">>"), 7);
}

TEST(HtmlStrRegions, FindInPlainTextWithEmptySoughtMovesOn) {
  CHtmlStr h(u"'abc' d");
  EXPECT_EQ(h.FindInPlainText(0, u""), 5);
  CHtmlStr all(u"'abc'");
  EXPECT_EQ(all.FindInPlainText(0, u""), -1);
}

TEST(HtmlStrRegions, QuoteOnlyMode) {
  CHtmlStr h(u"<a href='x>y' b=\"<!--\">");
  EXPECT_TRUE(h.IsInQuoteOnly(10));
  EXPECT_FALSE(h.IsInQuoteOnly(0));
  EXPECT_TRUE(h.IsInQuoteOnly(17));  // a comment start inside a quote is quoted text
  EXPECT_FALSE(h.IsInQuoteOnly(22));
  int start = -5, end = -5;
  EXPECT_EQ(h.Regions().GetQuoteKindAt(99, &start, &end), -1);
  EXPECT_EQ(start, -5);
  EXPECT_EQ(end, -5);
}

TEST(HtmlStrRegions, BothModesShareOneDictionary) {
  // A comment holding a value in apostrophes: a quote-only question first records the
  // comment's opening part as other text, which later full-mode questions then trust.
  const std::u16string text = u"<!-- a='v' -->";
  CHtmlStr h(text.c_str());
  EXPECT_TRUE(h.IsInQuoteOnly(HtmlStrRegionsPos(text, u"v")));
  EXPECT_FALSE(h.IsInComment(1));
  h.ClearAnalysis();
  EXPECT_TRUE(h.IsInComment(1));

  // A style block without quotes: after a quote-only question the other-text region from 0
  // reaches to just before the next quote of the whole text, and full-mode questions inside
  // answer as for other text.
  const std::u16string page = u"<style>/* c */ p{}</style><p title='t'>";
  CHtmlStr s(page.c_str());
  EXPECT_FALSE(s.IsInQuoteOnly(1));
  EXPECT_EQ(s.Regions().GetSize(), 1);
  EXPECT_EQ(s.Regions()[0].end, HtmlStrRegionsPos(page, u"'t'") - 1);
  EXPECT_FALSE(s.IsInCssComment(HtmlStrRegionsPos(page, u" c ")));
  EXPECT_FALSE(s.IsInRegion(3));
  // Beyond it the full mode extends in its own way.
  EXPECT_TRUE(s.IsInQuote(HtmlStrRegionsPos(page, u"t'")));
  EXPECT_EQ(s.Regions().GetKindAt(s.GetLength() - 1), Kind::kOther);
}

TEST(HtmlStrRegions, LookupAndContiguity) {
  CHtmlStr h(u"abcdef");
  auto& d = h.Regions();
  CHtmlStr::CParseCom::dic_element e;
  EXPECT_EQ(d.Lookup(0, &e), -1);
  EXPECT_EQ(d.LastEnd(), -1);
  EXPECT_FALSE(d.IsContiguous({1, 2, 10}));
  EXPECT_TRUE(d.IsContiguous({0, 2, 10}));
  d.AddIfContiguous({1, 2, 10});
  EXPECT_EQ(d.GetSize(), 0);
  d.AddIfContiguous({0, 2, 4});
  d.AddIfContiguous({2, 4, 10});  // overlaps
  d.AddIfContiguous({4, 5, 10});  // leaves a gap
  d.AddIfContiguous({3, 5, 10});
  ASSERT_EQ(d.GetSize(), 2);
  EXPECT_EQ(d.Lookup(4, &e), 10);
  EXPECT_EQ(e.start, 3);
  EXPECT_EQ(d.KindAt(1), 4);
  EXPECT_EQ(d.KindAt(6), -1);
  EXPECT_EQ(d.FindRegion(2, &e), 4);
  EXPECT_EQ(d.LastEnd(), 5);

  CHtmlStr other(u"zz");
  other.Regions().CopyFrom(d);
  EXPECT_EQ(other.Regions().GetSize(), 2);
  EXPECT_EQ(other.Regions().Owner(), &other);
}

TEST(HtmlStrRegions, FindRegionExtendsWhenNeeded) {
  CHtmlStr h(u"ab'cd'");
  CHtmlStr::CParseCom::dic_element e;
  EXPECT_EQ(h.Regions().FindRegion(3, &e), Kind::kQuote);
  EXPECT_EQ(e.start, 2);
  EXPECT_EQ(e.end, 5);
}

TEST(HtmlStrRegions, MalformedInputNeverEscapesTheText) {
  const char16_t* texts[] = {u"<", u"'", u"\"", u"<!--", u"<script", u"<style>/*", u"<comment",
                             u"<!-", u"<style>/", u"<script><!--", u"''''", u""};
  for (const char16_t* t : texts) {
    CHtmlStr h(t);
    for (int i = -1; i <= h.GetLength() + 1; ++i) {
      h.IsInRegion(i);
      h.IsInCssComment(i);
      h.GetRegionEnd(i);
      h.IsInQuoteOnly(i);
    }
    int last = -1;
    for (const auto& e : h.Regions()) {
      EXPECT_EQ(e.start, last + 1);
      EXPECT_GE(e.end, e.start);
      EXPECT_LT(e.end, h.GetLength());
      last = e.end;
    }
  }
}

}  // namespace
