// The incremental re-parse: after edits, ReparseFrom at the first difference and a
// re-analysis of the root give the regions and tokens of a fresh parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "CssTestUtil.h"
#include "text/IntArray.h"
#include "text/StrArray.h"

using namespace csstest;

namespace {

const char* const kSheet =
    "@charset \"UTF-8\";\n"
    "@import url(\"base.css\") screen;\n"
    "@namespace svg url(http://www.w3.org/2000/svg);\n"
    "/* header */\n"
    "body, html { margin: 0; padding: 0; font-family: 'Noto Sans', sans-serif; }\n"
    "a[title=\"x,y\"]:hover > span.b#c::after { content: \"}\"; color: #fff; }\n"
    "@media screen and (max-width: 600px) {\n"
    "  /* narrow */ .nav { display: none }\n"
    "  @page :left { margin: 1cm }\n"
    "  @keyframes pulse { from { opacity: 0 } 50% { opacity: .5 } to { opacity: 1 } }\n"
    "}\n"
    "@font-face { font-family: X; src: url(x.woff) format('woff'); }\n"
    "div{background:rgb(1,2,3) url( 'a b.png' ) no-repeat, linear-gradient(red, blue)}\n"
    "p:not(.a) ~ q + r { width: calc(100% - (2px * 3)); }\n"
    "@keyframes spin { from { transform: rotate(0deg) } to { transform: rotate(360deg) } }\n";

// Regions, plus the tokens of every region except the @page prelude token, whose
// re-analysis deliberately reads only the first word.
std::string TokensWithoutPage(const CArea& a) {
  std::string out;
  for (const CMyPtr<CArea>& c : a.children) out += TokensWithoutPage(*c) + "|";
  if (a.kind == CArea::kPage) return out;
  for (const Dic::CSubPtr& t : a.tokens) {
    CString text;
    t->GetText(text);
    out += std::to_string(t->code) + ":" + U8(text) + ";";
  }
  return out;
}

std::string Fresh(const CString& text) {
  CMildCss css;
  css.Text().SetText(text.GetString());
  css.Dic().ParseRange(0, text.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  return Regions(css.Dic().Root()) + "\n" + TokensWithoutPage(css.Dic().Root());
}

// Applies the edit to the parser's text and re-parses incrementally.
void Edit(CMildCss& css, int at, int removed, const CString& inserted) {
  CString text = css.Text().GetText();
  const CString old = text;
  text.Delete(at, removed);
  text.Insert(at, inserted.GetString());
  css.Text().SetText(text.GetString());
  int first = css.Text().FindFirstDifference(0, old.GetString());
  if (first == -2) return;  // nothing changed
  if (first < 0) first = 0;
  ASSERT_EQ(css.Dic().ReparseFrom(first), 0);
  ASSERT_EQ(css.Dic().Root().Reanalyse(first), 0);
}

// The listings that scan the whole text again on the parser they are asked of.
using Listing = void (*)(CMildCss&);
const Listing kListings[] = {
    [](CMildCss& css) {
      CStrArray rows;
      css.ListRules(rows);
    },
    [](CMildCss& css) {
      CStrArray rows;
      css.ParseAndListRules(rows);
    },
    [](CMildCss& css) {
      CStrArray texts;
      CIntArray numbers;
      css.CollectComments(texts, numbers);
    },
    [](CMildCss& css) {
      CAnime::FrameA frames;
      css.ExtractKeyframes(frames);
    },
};

TEST(MildCssReparse, RandomEditsOfARealSheetEqualAFreshParse) {
  const char16_t* pieces[] = {u"{", u"}", u"/*", u"*/", u"'", u"\"", u";", u":", u"@media ",
                              u"@page", u"@keyframes k", u" url(", u")", u"(", u",", u"x",
                              u" ", u"\n", u"@import ", u"@font-face", u"#a", u"rgb(", u"&#x1;"};
  std::mt19937 random(20240613);
  for (int round = 0; round < 60; ++round) {
    CMildCss css;
    css.Text().SetText(W(kSheet).GetString());
    css.Dic().ParseRange(0, css.Text().GetLength() - 1);
    css.Dic().Root().AnalyseAndReset();
    for (int step = 0; step < 12; ++step) {
      const int length = css.Text().GetLength();
      const int at = static_cast<int>(random() % (length + 1));
      const int removed = std::min<int>(static_cast<int>(random() % 6), length - at);
      const CString inserted = random() % 4 == 0 ? CString() : CString(pieces[random() % std::size(pieces)]);
      // Now and then a listing scans the text again right before an edit that changes it.
      const Listing listing = random() % 3 == 0 ? kListings[random() % std::size(kListings)] : nullptr;
      CString edited = css.Text().GetText();
      edited.Delete(at, removed);
      edited.Insert(at, inserted.GetString());
      if (listing && !(edited == css.Text().GetText())) listing(css);
      Edit(css, at, removed, inserted);
      ASSERT_EQ(Regions(css.Dic().Root()) + "\n" + TokensWithoutPage(css.Dic().Root()),
                Fresh(css.Text().GetText()))
          << "round " << round << " step " << step << " at " << at << "\n"
          << U8(css.Text().GetText());
    }
  }
}

TEST(MildCssReparse, EditAfterAListingEqualsAFreshParse) {
  // A rule that ends well before the edit is not re-parsed; it has its tokens although the
  // listing scanned it again. The "(-" at the end becomes "rgb(".
  for (const char16_t* text : {u"{;}searchresults li(-", u"{a:b}searchresults li(-"}) {
    for (std::size_t k = 0; k < std::size(kListings); ++k) {
      CMildCss css;
      css.Text().SetText(text);
      css.Dic().ParseRange(0, css.Text().GetLength() - 1);
      css.Dic().Root().AnalyseAndReset();
      kListings[k](css);
      Edit(css, css.Text().GetLength() - 2, 2, u"rgb(");
      EXPECT_EQ(Regions(css.Dic().Root()) + "\n" + TokensWithoutPage(css.Dic().Root()),
                Fresh(css.Text().GetText()))
          << U8(text) << " listing " << k;
    }
  }
}

TEST(MildCssReparse, EditInsideTheSecondOfThreeRulesKeepsTheFirst) {
  CMildCss css;
  css.Text().SetText(u"aaaaaaaaaaaaaaaaaaaa{x:y} bbbbbbbbbbbbbbbbbbbbb{x:y} c{x:y}");
  css.Dic().ParseRange(0, css.Text().GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  const CArea* firstRule = css.Dic().Root().children[1].Get();
  Edit(css, 50, 0, u"zzz;");
  EXPECT_EQ(css.Dic().Root().children[1].Get(), firstRule);  // kept, not rebuilt
  EXPECT_EQ(Regions(css.Dic().Root()) + "\n" + TokensWithoutPage(css.Dic().Root()),
            Fresh(css.Text().GetText()));
}

// Regions, tokens and colour marks (the marks carry the selectors) of the parser's tree,
// without the @page prelude's token and marks.
std::string Everything(CMildCss& css) {
  Dic::ColRangeA all, marks;
  css.Dic().CollectColourRanges(all);
  for (const Dic::c_range& mark : all)
    if (mark.type != kCssPageSelector) marks.Add(mark);
  return Regions(css.Dic().Root()) + "\n" + TokensWithoutPage(css.Dic().Root()) + "\n" + Marks(marks);
}

std::string FreshEverything(const CString& text) {
  CMildCss css;
  css.Text().SetText(text.GetString());
  css.Dic().ParseRange(0, text.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  return Everything(css);
}

// Empty when the dumps are equal; otherwise both around their first difference (the dumps
// of a long sheet are too long to read whole).
std::string Difference(const std::string& got, const std::string& wanted) {
  const auto at = static_cast<std::size_t>(
      std::mismatch(got.begin(), got.begin() + std::min(got.size(), wanted.size()), wanted.begin()).first -
      got.begin());
  if (at == got.size() && at == wanted.size()) return "";
  const std::size_t from = at > 120 ? at - 120 : 0;
  return "at " + std::to_string(at) + "\n got:    " + got.substr(from, 240) + "\n wanted: " + wanted.substr(from, 240);
}

TEST(MildCssReparse, EditsAtTheStartMiddleAndEndEqualAFreshParseAndSoDoTheirUndos) {
  // Long enough that a re-parse takes most of the old regions over behind the edit.
  CString sheet;
  for (int i = 0; i < 24; ++i) sheet += W(kSheet);
  struct Case {
    const char* what;
    int copy;             // which copy of the sheet: 0, 12 or 23
    const char* anchor;   // the edit is at this text's first place in that copy
    int into;             // characters into the anchor
    int removed;
    const char16_t* inserted;
  };
  const Case cases[] = {
      {"a character in a selector", 0, "body, html", 2, 0, u"x"},
      {"a character in a selector", 12, "body, html", 2, 0, u"x"},
      {"a character in a selector", 23, "p:not", 1, 0, u"x"},
      {"a character taken from a value", 12, "padding: 0", 9, 1, u""},
      {"a comment opened", 0, "body, html", 0, 0, u"/*"},
      {"a comment opened", 12, "a[title", 0, 0, u"/*"},
      {"a comment opened", 23, "@keyframes spin", 0, 0, u"/*"},
      {"a comment's end taken away", 0, "*/ .nav", 0, 2, u""},
      {"a comment's end taken away", 12, "*/\nbody", 0, 2, u""},
      {"a comment closed early", 12, "/* narrow", 3, 0, u"*/"},
      {"a string opened", 0, "margin: 0", 8, 0, u"'"},
      {"a string opened", 12, "color: #fff", 7, 0, u"\""},
      {"a string opened", 23, "rotate(0deg)", 7, 0, u"'"},
      {"a string's end taken away", 12, "\"}\"", 2, 1, u""},
      {"a brace opened", 0, "body, html", 4, 0, u"{"},
      {"a brace opened", 12, ".nav { display", 5, 0, u"{"},
      {"a rule's brace taken away", 12, "sans-serif; }", 12, 1, u""},
      {"a rule's brace taken away", 23, "(2px * 3)); }", 12, 1, u""},
      {"a media block's brace taken away", 12, "opacity: 1 } }\n}", 15, 1, u""},
      {"a media block opened", 0, "/* header", 0, 0, u"@media print { "},
      {"a media block opened", 12, "div{background", 0, 0, u"@media print {"},
      {"a media block opened", 23, "p:not", 0, 0, u"@media x {"},
      {"a block closed early", 12, "@font-face { font", 13, 0, u"}"},
      {"an at-rule made from text", 12, "@import", 0, 1, u"x"},
      {"several rules replaced", 12, "body, html", 0, 300, u"q{r:s}"},
      {"text at the very end", 23, "(360deg) } }\n", 13, 0, u"/* x"},
  };
  for (const Case& c : cases) {
    CMildCss css;
    css.Text().SetText(sheet.GetString());
    css.Dic().ParseRange(0, sheet.GetLength() - 1);
    css.Dic().Root().AnalyseAndReset();
    const int copyStart = c.copy * W(kSheet).GetLength();
    const int found = sheet.Find(W(c.anchor).GetString(), copyStart);
    ASSERT_GE(found, copyStart) << c.what << " " << c.anchor;
    const int at = found + c.into;
    const CString removedText = sheet.Mid(at, c.removed);
    Edit(css, at, c.removed, c.inserted);
    EXPECT_EQ(Difference(Everything(css), FreshEverything(css.Text().GetText())), "")
        << c.what << " in copy " << c.copy;
    Edit(css, at, CString(c.inserted).GetLength(), removedText);
    ASSERT_EQ(css.Text().GetText(), sheet);
    EXPECT_EQ(Difference(Everything(css), FreshEverything(sheet)), "") << c.what << " in copy " << c.copy << ", undone";
  }
}

TEST(MildCssReparse, RegionsBehindAnEditAreTakenOverNotRebuilt) {
  CString sheet;
  for (int i = 0; i < 8; ++i) sheet += W(kSheet);
  CMildCss css;
  css.Text().SetText(sheet.GetString());
  css.Dic().ParseRange(0, sheet.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  const CArea* lastRegion = css.Dic().Root().LastChild();
  Edit(css, 40, 0, u"xyz");
  EXPECT_EQ(css.Dic().Root().LastChild(), lastRegion);
  EXPECT_EQ(Difference(Everything(css), FreshEverything(css.Text().GetText())), "");
}

TEST(MildCssReparse, TextTypedRightAfterASelectorJoinsIt) {
  // A fresh scan reads «pq» as one selector; so does the re-parse.
  CMildCss css;
  css.Text().SetText(u"p{}");
  css.Dic().ParseRange(0, 2);
  css.Dic().Root().AnalyseAndReset();
  Edit(css, 1, 0, u"q");
  EXPECT_EQ(Regions(css.Dic().Root()), "10[0,1] 2[2,3]");
}

TEST(MildCssReparse, TextAppendedAtTheEndIsParsed) {
  CMildCss css;
  css.Text().SetText(u"p{}");
  css.Dic().ParseRange(0, 2);
  css.Dic().Root().AnalyseAndReset();
  Edit(css, 3, 0, u" @namespace x; @keyframes k{from{a:b}}");
  EXPECT_EQ(Regions(css.Dic().Root()), Regions(Parsed(U8(css.Text().GetText()).c_str()).Root()));
}

TEST(MildCssReparse, NothingToDoBeyondTheParsedRange) {
  CMildCss css;
  css.Text().SetText(u"p{}                                         q{}");
  css.Dic().ParseRange(0, 2);
  EXPECT_EQ(css.Dic().ReparseFrom(40), 0);
  EXPECT_EQ(Regions(css.Dic().Root()), "10[0,0] 2[1,2]");
}

}  // namespace
