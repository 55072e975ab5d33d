// The incremental re-parse: after edits, ReparseFrom at the first difference and a
// re-analysis of the root give the regions and tokens of a fresh parse.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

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
  ASSERT_EQ(css.Dic().ReanalyseFrom(first), 0);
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

// The offsets the answers are compared at: every 29th, and every one near the places
// given, leaving out the @page preludes (their re-analysis reads only the first word).
std::vector<int> SampleOffsets(const CString& text, std::initializer_list<int> near) {
  CMildCss fresh;
  fresh.Text().SetText(text.GetString());
  fresh.Dic().ParseRange(0, text.GetLength() - 1);
  std::vector<int> offsets;
  for (int offset = 0; offset < text.GetLength(); ++offset) {
    bool wanted = offset % 29 == 0;
    for (int place : near) wanted = wanted || (offset >= place - 24 && offset <= place + 24);
    if (wanted && !fresh.Dic().FindKindOnPath(offset, CArea::kPage)) offsets.push_back(offset);
  }
  return offsets;
}

// What the parser answers at the offsets through the questions that read only the regions
// on their way down: the description with the token found and its extent, the text of the
// token before, and the position tests. Asked of a parser right after a re-parse, they read
// regions that were moved behind the edit and not yet settled.
std::string Answers(CMildCss& css, const std::vector<int>& offsets) {
  std::string out;
  for (int offset : offsets) {
    CString text, preceding, before;
    Dic::CSub* token = nullptr;
    const int code = css.Dic().DescribeAt(offset, text, &token);
    css.GetPrecedingTokenText(preceding, offset);
    css.Dic().GetPrecedingTokenTextAt(before, offset);
    out += std::to_string(offset) + ": " + std::to_string(code) + " " + U8(text);
    if (token) out += " [" + std::to_string(token->start) + "," + std::to_string(token->end) + "]";
    out += " |" + U8(preceding) + "|" + U8(before) + "| " + std::to_string(css.IsInRule(offset)) +
           std::to_string(css.IsInSelectorText(offset)) + std::to_string(css.IsInQuote(offset)) +
           std::to_string(css.IsInUrl(offset)) + std::to_string(css.IsInComment(offset)) + "\n";
  }
  return out;
}

std::string FreshAnswers(const CString& text, const std::vector<int>& offsets) {
  CMildCss css;
  css.Text().SetText(text.GetString());
  css.Dic().ParseRange(0, text.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  return Answers(css, offsets);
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
      // Mostly only questions are asked between edits, so that regions moved by several
      // re-parses in a row are read; now and then the whole tree is compared.
      const CString text = css.Text().GetText();
      const std::vector<int> offsets = SampleOffsets(text, {at});
      ASSERT_EQ(Difference(Answers(css, offsets), FreshAnswers(text, offsets)), "")
          << "round " << round << " step " << step << " at " << at << "\n"
          << U8(text);
      if (step % 4 != 3 && step != 11) continue;
      ASSERT_EQ(Regions(css.Dic().Root()) + "\n" + TokensWithoutPage(css.Dic().Root()), Fresh(text))
          << "round " << round << " step " << step << " at " << at << "\n"
          << U8(text);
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

// Edits at the start, middle and end of a long sheet, each followed by its undo; a case each,
// so that they run side by side.
struct ReparseEdit {
  const char* what;
  int copy;             // which copy of the sheet: 0, 12 or 23
  const char* anchor;   // the edit is at this text's first place in that copy
  int into;             // characters into the anchor
  int removed;
  const char16_t* inserted;
};
constexpr ReparseEdit kReparseEdits[] = {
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
    // Before, inside and after the regions nested in a media block.
    {"a character before a nested rule", 12, "  /* narrow", 0, 0, u"x"},
    {"a character in a nested rule", 12, ".nav { display", 8, 0, u"x"},
    {"a character in a nested keyframe", 12, "50% { opacity", 7, 0, u"y"},
    {"a character after the nested regions", 12, "opacity: 1 } }\n}", 14, 0, u" "},
    {"a nested comment taken away", 12, "/* narrow */", 0, 12, u""},
    // Regions merged and split.
    {"two rules merged", 12, "; }\na[title", 2, 2, u""},
    {"a rule split in two", 12, "padding: 0;", 11, 0, u" } p {"},
    {"a media block split", 12, "  @page :left", 0, 0, u"}\n"},
    {"a media block merged with the next rule", 12, "opacity: 1 } }\n}\n@font", 14, 3, u""},
    {"a comment joins two rules", 12, "; }\na[title", 1, 0, u"/*"},
    // Deletions across regions.
    {"deleted from a rule into the next", 12, "sans-serif; }", 4, 40, u""},
    {"deleted from a comment into a rule", 12, "header */", 2, 30, u""},
    {"deleted from a nested rule out of the media block", 12, "opacity: .5 }", 3, 60, u""},
    {"deleted from a string across a block's end", 12, "\"}\"; color", 1, 20, u""},
    {"deleted across a whole copy", 5, "@media screen", 0, 900, u""},
};

class MildCssReparseEdit : public ::testing::TestWithParam<ReparseEdit> {
 protected:
  // Long enough that a re-parse takes most of the old regions over behind the edit. Every
  // case edits the same sheet and undoes to it, so its fresh parse is listed once for all.
  static void SetUpTestSuite() {
    CString sheet;
    for (int i = 0; i < 24; ++i) sheet += W(kSheet);
    sheet_ = new CString(sheet);
    freshSheet_ = new std::string(FreshEverything(*sheet_));
  }
  static void TearDownTestSuite() {
    delete sheet_;
    delete freshSheet_;
    sheet_ = nullptr;
    freshSheet_ = nullptr;
  }
  // Set and cleared by the main thread alone, around the suite's cases.
  static const CString* sheet_;
  static const std::string* freshSheet_;
};
const CString* MildCssReparseEdit::sheet_ = nullptr;
const std::string* MildCssReparseEdit::freshSheet_ = nullptr;

TEST_P(MildCssReparseEdit, EqualsAFreshParseAndSoDoesItsUndo) {
  const CString& sheet = *sheet_;
  const ReparseEdit& c = GetParam();
  const int copyStart = c.copy * W(kSheet).GetLength();
  const int found = sheet.Find(W(c.anchor).GetString(), copyStart);
  ASSERT_GE(found, copyStart) << c.what << " " << c.anchor;
  const int at = found + c.into;
  const CString removedText = sheet.Mid(at, c.removed);
  CString edited = sheet;
  edited.Delete(at, c.removed);
  edited.Insert(at, c.inserted);
  const std::vector<int> editedOffsets = SampleOffsets(edited, {at, edited.GetLength() / 2});
  const std::vector<int> sheetOffsets = SampleOffsets(sheet, {at, sheet.GetLength() / 2});
  // A second edit inside a nested rule two copies on (in the last copy, the one before):
  // it cuts a region that the first edit's re-parse moved and nobody read yet.
  const int secondCopy = c.copy <= 21 ? c.copy + 2 : 22;
  const int second = edited.Find(u"display: none", secondCopy * W(kSheet).GetLength() +
                                                       (edited.GetLength() - sheet.GetLength())) + 8;
  ASSERT_GT(second, 8);
  CString twice = edited;
  twice.Insert(second, u"q");
  const std::vector<int> twiceOffsets = SampleOffsets(twice, {at, second});
  // What a fresh parse answers does not depend on the mode: asked once, compared in each.
  const std::string freshEditedAnswers = FreshAnswers(edited, editedOffsets);
  const std::string freshSheetAnswers = FreshAnswers(sheet, sheetOffsets);
  // Between the edit and its undo: the whole tree is read; or only the questions are
  // asked, so that the undo re-parses regions still lagging behind the first edit; or
  // nothing is read before the second edit.
  enum Between { kWholeTree, kQuestions, kSecondEdit };
  for (const Between between : {kWholeTree, kQuestions, kSecondEdit}) {
    SCOPED_TRACE(std::string(c.what) + " in copy " + std::to_string(c.copy) + ", mode " + std::to_string(between));
    CMildCss css;
    css.Text().SetText(sheet.GetString());
    css.Dic().ParseRange(0, sheet.GetLength() - 1);
    css.Dic().Root().AnalyseAndReset();
    Edit(css, at, c.removed, c.inserted);
    ASSERT_EQ(css.Text().GetText(), edited);
    if (between == kSecondEdit) {
      Edit(css, second, 0, u"q");
      ASSERT_EQ(css.Text().GetText(), twice);
      EXPECT_EQ(Difference(Answers(css, twiceOffsets), FreshAnswers(twice, twiceOffsets)), "");
      EXPECT_EQ(Difference(Everything(css), FreshEverything(twice)), "");
      Edit(css, second, 1, u"");
    } else {
      EXPECT_EQ(Difference(Answers(css, editedOffsets), freshEditedAnswers), "");
      if (between == kWholeTree) EXPECT_EQ(Difference(Everything(css), FreshEverything(edited)), "");
    }
    Edit(css, at, CString(c.inserted).GetLength(), removedText);
    ASSERT_EQ(css.Text().GetText(), sheet);
    EXPECT_EQ(Difference(Answers(css, sheetOffsets), freshSheetAnswers), "") << "undone";
    EXPECT_EQ(Difference(Everything(css), *freshSheet_), "") << "undone";
  }
}

INSTANTIATE_TEST_SUITE_P(AtTheStartMiddleAndEnd, MildCssReparseEdit, ::testing::ValuesIn(kReparseEdits));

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

// Whether every token's extent is a range or empty (its end right before its start).
bool TokensAreRanges(const CArea& a) {
  for (const Dic::CSubPtr& t : a.tokens)
    if (t->end < t->start - 1) return false;
  for (const CMyPtr<CArea>& c : a.children)
    if (!TokensAreRanges(*c)) return false;
  return true;
}

TEST(MildCssReparse, ABlankRunBeforeAUrlInKeyframesMovesWithAnEditBeforeIt) {
  // The run of one blank after the first block is followed by a url region that begins
  // with a blank: its selector is empty, not a token reaching past the run, which an edit
  // before the keyframes would move wrongly.
  const char16_t* sheet = u"p{}\n@keyframes k { from {a:b}  url(x) to {c:d} }";
  Parsed fresh(U8(CString(sheet)).c_str());
  EXPECT_TRUE(TokensAreRanges(fresh.Root()));
  CMildCss css;
  css.Text().SetText(sheet);
  css.Dic().ParseRange(0, css.Text().GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  const CArea* keyframes = css.Dic().Root().LastChild();
  Edit(css, 1, 0, u"qq");
  EXPECT_EQ(css.Dic().Root().LastChild(), keyframes);  // taken over and moved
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

// Applies the edit to the parser's text and re-parses, telling the parser the edit.
void EditGiven(CMildCss& css, int at, int removed, const CString& inserted) {
  CString text = css.Text().GetText();
  text.Delete(at, removed);
  text.Insert(at, inserted.GetString());
  css.Text().SetText(text.GetString());
  ASSERT_EQ(css.Dic().ReparseEdit(at, removed, inserted.GetLength()), 0);
  ASSERT_EQ(css.Dic().ReanalyseFrom(at), 0);
}

TEST(MildCssReparse, EditsAllOverALongSheetEqualAFreshParseWhetherGivenOrFound) {
  // Each re-parse leaves the regions behind its edit standing before their places until
  // they are read; the next edit, before or behind the last one, moves them on. The edits
  // jump about a long sheet, told to the parser or found by comparing, and the questions
  // in between read only the regions on their way down.
  CString sheet;
  for (int i = 0; i < 16; ++i) sheet += W(kSheet);
  const char16_t* pieces[] = {u"{", u"}", u"/*", u"*/", u"'", u";", u":", u"@media ", u" url(", u")",
                              u"x", u" ", u"\n", u"@font-face", u"#a", u"rgb("};
  std::mt19937 random(20261213);
  for (int round = 0; round < 6; ++round) {
    CMildCss css;
    css.Text().SetText(sheet.GetString());
    css.Dic().ParseRange(0, sheet.GetLength() - 1);
    css.Dic().Root().AnalyseAndReset();
    for (int step = 0; step < 16; ++step) {
      const int length = css.Text().GetLength();
      const int at = static_cast<int>(random() % (length + 1));
      const int removed = std::min<int>(static_cast<int>(random() % 4), length - at);
      const CString inserted = random() % 3 == 0 ? CString() : CString(pieces[random() % std::size(pieces)]);
      const bool given = random() % 4 != 0;
      if (given)
        EditGiven(css, at, removed, inserted);
      else
        Edit(css, at, removed, inserted);
      const CString text = css.Text().GetText();
      if (step % 3 == 0) {
        const std::vector<int> offsets = SampleOffsets(text, {at});
        ASSERT_EQ(Difference(Answers(css, offsets), FreshAnswers(text, offsets)), "")
            << "round " << round << " step " << step << " at " << at << (given ? " given" : " found");
      }
      if (step % 5 != 4 && step != 15) continue;
      ASSERT_EQ(Difference(Everything(css), FreshEverything(text)), "")
          << "round " << round << " step " << step << " at " << at << (given ? " given" : " found");
    }
  }
}

TEST(MildCssReparse, AnEditThatDoesNotFitTheTextIsReparsedToTheEnd) {
  // Lengths that cannot describe the change (too much removed, a new length that does not
  // add up, a negative count) are not trusted: everything from the
  // offset on is scanned again, which still gives a fresh parse's tree.
  struct Case {
    int at, removed, inserted;
  };
  const Case cases[] = {{30, 5000, 1}, {30, 0, 7}, {30, -1, 1}, {30, 1, -1}, {-5, 0, 1}};
  for (const Case& c : cases) {
    CMildCss css;
    css.Text().SetText(W(kSheet).GetString());
    css.Dic().ParseRange(0, css.Text().GetLength() - 1);
    css.Dic().Root().AnalyseAndReset();
    CString text = css.Text().GetText();
    text.Insert(30, u"}");
    css.Text().SetText(text.GetString());
    EXPECT_EQ(css.Dic().ReparseEdit(c.at, c.removed, c.inserted), 0);
    css.Dic().ReanalyseFrom(0);
    EXPECT_EQ(Difference(Everything(css), FreshEverything(text)), "") << c.at << " " << c.removed << " " << c.inserted;
  }
}

TEST(MildCssReparse, AFoundEditAfterAGivenOneEqualsAFreshParse) {
  // A given edit does not keep a copy of the text, so the next found one has nothing to
  // compare with and scans from its offset on.
  CString sheet;
  for (int i = 0; i < 4; ++i) sheet += W(kSheet);
  CMildCss css;
  css.Text().SetText(sheet.GetString());
  css.Dic().ParseRange(0, sheet.GetLength() - 1);
  css.Dic().Root().AnalyseAndReset();
  EditGiven(css, 700, 0, u"{");
  Edit(css, 200, 1, u"/*");
  EditGiven(css, 1500, 2, u"");
  EXPECT_EQ(Difference(Everything(css), FreshEverything(css.Text().GetText())), "");
}

TEST(MildCssReparse, NothingToDoBeyondTheParsedRange) {
  CMildCss css;
  css.Text().SetText(u"p{}                                         q{}");
  css.Dic().ParseRange(0, 2);
  EXPECT_EQ(css.Dic().ReparseFrom(40), 0);
  EXPECT_EQ(Regions(css.Dic().Root()), "10[0,0] 2[1,2]");
}

}  // namespace
