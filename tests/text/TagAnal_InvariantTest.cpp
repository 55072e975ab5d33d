// Invariants of the analysis over real pages, and the incremental update after random edits
// compared with a fresh analysis of the edited text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/text/TagAnalTestUtil.h"

namespace {

std::vector<std::string> FixturePages() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(QV_FIXTURES "/pages"))
    if (e.path().extension() == ".html") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

CString ReadPage(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return CString::FromUtf8(ss.str());
}

// Every range lies inside the text, start tags start with '<', children lie inside their
// parent after its start tag, in order and without overlap.
void CheckNode(const CTagAnal::CFinder& n, const CString& text, const std::string& where) {
  const int len = text.GetLength();
  if (n.parent) {
    ASSERT_GE(n.elem.first, 0) << where;
    ASSERT_LE(n.elem.last, len - 1) << where;
    ASSERT_LE(n.elem.first, n.elem.last) << where;
    ASSERT_EQ(n.stag.first, n.elem.first) << where;
    ASSERT_EQ(text[n.stag.first], u'<') << where;
    ASSERT_LE(n.stag.last, n.elem.last) << where;
    if (n.etag.first >= 0) {
      ASSERT_LE(n.etag.last, n.elem.last) << where;
    }
  }
  int previousEnd = n.parent ? n.stag.last : n.elem.first - 1;
  for (INT_PTR k = 0; k < n.ChildCount(); ++k) {
    const CTagAnal::CFinder& c = *n.ChildAt(k);
    ASSERT_EQ(c.parent, &n);
    ASSERT_GT(c.elem.first, previousEnd) << where << " child " << k;
    if (n.parent) {
      ASSERT_LE(c.elem.last, n.elem.last) << where << " child " << k;
    }
    previousEnd = c.elem.last;
    CheckNode(c, text, where);
  }
}

// Each node's horizon, the text a later edit must reach to reopen it, in tree order: an
// update that takes nodes over must leave them as a fresh analysis does.
void Horizons(const CTagAnal::CFinder& n, std::string& out) {
  out += std::to_string(n.horizon) + " ";
  for (INT_PTR k = 0; k < n.ChildCount(); ++k) Horizons(*n.ChildAt(k), out);
}

std::string Horizons(const CTagAnal& anal) {
  std::string out;
  for (INT_PTR k = 0; k < anal.root.ChildCount(); ++k) Horizons(*anal.root.ChildAt(k), out);
  return out;
}

// The pieces the random edits insert: tags, end tags, comments, scripts, quotes.
const char16_t* const kPieces[] = {u"<", u">", u"</div>", u"<div>", u"\"", u"'",
                                   u"<!--", u"-->", u"x", u"<p>", u"</",
                                   u"<script>", u"</script>", u" ", u"\n"};

class RealPages : public ::testing::TestWithParam<std::string> {};

TEST_P(RealPages, RangesLieInsideTheTextAndChildrenInsideTheirParents) {
  const CString page = ReadPage(GetParam());
  ASSERT_FALSE(page.IsEmpty());
  CTagAnal2 anal;
  anal.AnalyzeText(page.GetString(), 0);
  EXPECT_GT(anal.root.ChildCount(), 0);
  CheckNode(anal.root, anal.text.GetText(), GetParam());
}

TEST_P(RealPages, IncrementalUpdateAfterEditsEqualsAFreshAnalysis) {
  const CString page = ReadPage(GetParam());
  std::mt19937 random(12345);
  CTagAnal2 incremental;
  incremental.UpdateText(page.GetString());
  std::u16string text = page.str();
  for (int step = 0; step < 60; ++step) {
    const std::size_t at = random() % (text.size() + 1);
    const int action = static_cast<int>(random() % 3);
    if (action == 0 && !text.empty()) {
      text.erase(std::min(at, text.size() - 1), 1 + random() % 8);
    } else {
      text.insert(at, kPieces[random() % std::size(kPieces)]);
    }
    incremental.UpdateText(text.c_str());
    CTagAnal2 fresh;
    fresh.UpdateText(text.c_str());
    ASSERT_EQ(taganal_test::DescribeChildren(incremental.root),
              taganal_test::DescribeChildren(fresh.root))
        << GetParam() << " step " << step << " at " << at;
    CheckNode(incremental.root, incremental.text.GetText(), GetParam());
  }
}

// What the analyser answers in [from, to) and at every 16th index elsewhere: the innermost
// node's name and the context of quotes, URLs and style attributes, which read the
// attribute records and their CSS.
std::vector<std::string> Answers(CTagAnal2& anal, int from, int to) {
  std::vector<std::string> out;
  for (int i = 0; i < anal.text.GetLength(); i += (i >= from && i < to) ? 1 : 16) {
    CTagAnal::CFinder* node = nullptr;
    CString t1, t2, t3;
    const int context = anal.GetContextAt(node, i, t1, t2, t3);
    out.push_back(std::to_string(context) + taganal_test::Utf8(t1 + u"|" + t2 + u"|" + t3) +
                  std::to_string(anal.IsInQuotedValueAt(i)) + std::to_string(anal.IsInUrlAt(i)) +
                  std::to_string(anal.IsInStyleAttrQuoteAt(i)) + std::to_string(anal.IsInStyleAttrUrlAt(i)) +
                  taganal_test::Utf8(anal.GetTagNameAt(i)));
  }
  return out;
}

// An edit early in a real page whose later nodes carry parsed attributes and style
// attributes: the nodes taken over behind the edit answer at their new places as a fresh
// analysis of the edited page does.
TEST_P(RealPages, NodesTakenOverBehindAnEditAnswerAsAFreshAnalysis) {
  const CString page = ReadPage(GetParam());
  const std::u16string styled =
      u"<div style=\"color: red; background: url('a b.png')\" title='x &amp; y' id=q>styled</div>";
  const std::size_t middle = page.str().find(u"<", page.str().size() / 2);
  ASSERT_NE(middle, std::u16string::npos);
  std::u16string original = page.str();
  original.insert(middle, styled);
  static const char16_t* const kEdits[] = {u"x", u"</p>", u"\"", u"<p title='"};
  const std::size_t first = original.find(u"<", original.size() / 10);
  ASSERT_LT(first, middle);
  for (const char16_t* edit : kEdits) {
    CTagAnal2 incremental;
    incremental.AnalyzeText(original.c_str(), 0);  // every record parsed
    std::u16string edited = original;
    edited.insert(first + 2, edit);
    incremental.UpdateText(edited.c_str());
    CTagAnal2 fresh;
    fresh.AnalyzeText(edited.c_str(), 0);
    ASSERT_EQ(taganal_test::DescribeChildren(incremental.root), taganal_test::DescribeChildren(fresh.root))
        << GetParam() << " " << CString(edit).ToUtf8();
    const int from = static_cast<int>(edited.find(styled));
    const int to = from + static_cast<int>(styled.size());
    EXPECT_TRUE(Answers(incremental, from, to) == Answers(fresh, from, to)) << GetParam() << " " << CString(edit).ToUtf8();
  }
}

// Random edits told their place (some of it outside the text, to be clamped), each updating
// a tree whose taken-over nodes may still hold the shifts of earlier edits: the text is the
// edited one and the tree, its horizons and its answers are those of a fresh analysis.
TEST_P(RealPages, EditsToldTheirPlaceEqualAFreshAnalysis) {
  const CString page = ReadPage(GetParam());
  std::mt19937 random(777);
  CTagAnal2 incremental;
  incremental.AnalyzeText(page.GetString(), 0);
  std::u16string text = page.str();
  for (int step = 0; step < 60; ++step) {
    // Mostly inside the text; now and then before it or past its end.
    const int first = static_cast<int>(random() % (text.size() + 21)) - 10;
    const int removed = random() % 3 == 0 ? static_cast<int>(random() % 12) : 0;
    const std::u16string inserted = removed && random() % 2 ? u"" : kPieces[random() % std::size(kPieces)];
    incremental.ReplaceText(first, removed, inserted.c_str(), static_cast<int>(inserted.size()));
    const std::size_t at = static_cast<std::size_t>(std::clamp(first, 0, static_cast<int>(text.size())));
    text.replace(at, std::min<std::size_t>(static_cast<std::size_t>(removed), text.size() - at), inserted);
    ASSERT_TRUE(incremental.GetText().str() == text) << GetParam() << " step " << step;
    if (step % 3) continue;  // the shifts of two edits pile up unread
    CTagAnal2 fresh;
    fresh.UpdateText(text.c_str());
    ASSERT_EQ(taganal_test::DescribeChildren(incremental.root), taganal_test::DescribeChildren(fresh.root))
        << GetParam() << " step " << step << " at " << first;
    ASSERT_EQ(Horizons(incremental), Horizons(fresh)) << GetParam() << " step " << step;
    CheckNode(incremental.root, incremental.text.GetText(), GetParam());
  }
  CTagAnal2 fresh;
  fresh.AnalyzeText(text.c_str(), 0);
  incremental.root.ParseAttributes(nullptr);
  EXPECT_TRUE(Answers(incremental, 0, 0) == Answers(fresh, 0, 0)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, RealPages, ::testing::ValuesIn(FixturePages()));

// A long page of many levels and the edits a typist makes at its start, in its middle and at
// its end, among them edits that make, break or move tags, comments, scripts and end tags:
// the update told the edit's place and the one handed the whole page equal a fresh analysis.
TEST(IncrementalUpdate, EditsAtTheStartMiddleAndEndEqualAFreshAnalysis) {
  std::u16string page = u"<!DOCTYPE html><html><head><title>t</title><script>var a = '</p>';</script></head><body>\n";
  for (int i = 0; i < 40; ++i)
    page += u"<div class=c><p>para <b>bold</b> text<ul><li>one<li>two</ul><!-- note --></div>\n"
            u"<table><tr><td>a<td>b</table><script>x = 1 < 2;</script>\n";
  page += u"</body></html>\n";
  const std::size_t middle = page.find(u"<div", page.size() / 2);
  const std::size_t end = page.rfind(u"</body>");
  const struct {
    const char* what;
    std::size_t at;
    int removed;
    const char16_t* inserted;
  } cases[] = {
      {"a character at the very start", 0, 0, u"x"},
      {"the doctype's '<' removed", 0, 1, u""},
      {"a comment opened at the start", 15, 0, u"<!--"},
      {"a character in the middle", middle + 20, 0, u"y"},
      {"a start tag made in the middle", middle, 0, u"<span>"},
      {"a div's '<' removed", middle, 1, u""},
      {"a comment opened in the middle", middle, 0, u"<!--"},
      {"a comment closed in the middle", middle, 0, u"-->"},
      {"a script opened in the middle", middle, 0, u"<script>"},
      {"a script's end tag broken", page.find(u"</script>", middle) + 2, 1, u"x"},
      {"an end tag typed in the middle", middle + 5, 0, u"</div>"},
      {"a quote opened in a start tag", middle + 11, 0, u"'"},
      {"a tag renamed", middle + 1, 3, u"section"},
      {"a character typed in a bold text", page.find(u"bold", middle) + 2, 0, u"x"},
      {"Japanese typed in a bold text", page.find(u"bold", middle) + 2, 0, u"\u65E5\u672C"},
      {"a bold end tag renamed", page.find(u"</b>", middle) + 2, 1, u"i"},
      {"a bold start tag made a line break", page.find(u"<b>", middle) + 2, 0, u"r"},
      {"a line break typed in a start tag", middle + 4, 0, u"\r\n"},
      {"a paragraph and more replaced", middle, 120, u"<p>new"},
      {"a character before the body's end tag", end, 0, u"z"},
      {"the body's end tag removed", end, 7, u""},
      {"a character at the very end", page.size(), 0, u"w"},
      {"the last character removed", page.size() - 1, 1, u""},
      {"an unclosed comment at the end", page.size(), 0, u"<!-- open"},
  };
  for (const auto& c : cases) {
    std::u16string edited = page;
    edited.replace(c.at, static_cast<std::size_t>(c.removed), c.inserted);
    CTagAnal2 fresh;
    fresh.UpdateText(edited.c_str());
    CTagAnal2 told;
    told.UpdateText(page.c_str());
    told.ReplaceText(static_cast<int>(c.at), c.removed, c.inserted);
    CTagAnal2 whole;
    whole.UpdateText(page.c_str());
    whole.UpdateText(edited.c_str());
    EXPECT_TRUE(told.GetText().str() == edited) << c.what;
    EXPECT_EQ(taganal_test::DescribeChildren(told.root), taganal_test::DescribeChildren(fresh.root)) << c.what;
    EXPECT_EQ(Horizons(told), Horizons(fresh)) << c.what;
    EXPECT_EQ(taganal_test::DescribeChildren(whole.root), taganal_test::DescribeChildren(fresh.root)) << c.what;
    // And back: the edit taken back leaves the first page's analysis.
    told.ReplaceText(static_cast<int>(c.at), static_cast<int>(std::char_traits<char16_t>::length(c.inserted)),
                     std::u16string(page, c.at, static_cast<std::size_t>(c.removed)).c_str());
    CTagAnal2 original;
    original.UpdateText(page.c_str());
    EXPECT_EQ(taganal_test::DescribeChildren(told.root), taganal_test::DescribeChildren(original.root)) << c.what;
  }
}

// Places outside the text are clamped to it; a null insertion inserts nothing; an edit that
// changes nothing leaves the analysis as it is.
TEST(IncrementalUpdate, PlacesOutsideTheTextAreClampedToIt) {
  const std::u16string page = u"<p>one<b>two</b></p><div>three</div>";
  const struct {
    int first;
    int removed;
    const char16_t* inserted;
    int insertedLength;
    const char16_t* expected;
  } cases[] = {
      {-7, 0, u"<i>", -1, u"<i><p>one<b>two</b></p><div>three</div>"},
      {-3, 3, u"", 0, u"one<b>two</b></p><div>three</div>"},
      {100, 0, u"</div>", -1, u"<p>one<b>two</b></p><div>three</div></div>"},
      {30, 100, u"x", -1, u"<p>one<b>two</b></p><div>threex"},
      {6, -4, u"<br>", -1, u"<p>one<br><b>two</b></p><div>three</div>"},
      {6, 3, nullptr, 5, u"<p>onetwo</b></p><div>three</div>"},
      {9, 2, u"<i>xyz", 3, u"<p>one<b><i>o</b></p><div>three</div>"},
      {9, 0, u"", 0, u"<p>one<b>two</b></p><div>three</div>"},
  };
  for (const auto& c : cases) {
    CTagAnal2 anal;
    anal.AnalyzeText(page.c_str(), 0);
    anal.ReplaceText(c.first, c.removed, c.inserted, c.insertedLength);
    CTagAnal2 fresh;
    fresh.AnalyzeText(c.expected, 0);
    EXPECT_TRUE(anal.GetText().str() == c.expected) << c.first << " " << c.removed;
    EXPECT_EQ(taganal_test::DescribeChildren(anal.root), taganal_test::DescribeChildren(fresh.root))
        << c.first << " " << c.removed;
  }
  CTagAnal2 empty;
  empty.ReplaceText(0, 0, u"", 0);
  EXPECT_EQ(empty.root.elem.first, 0);  // the empty page is analysed, as UpdateText does
  empty.ReplaceText(5, 2, u"<p>a");
  CTagAnal2 fresh;
  fresh.AnalyzeText(u"<p>a", 0);
  EXPECT_EQ(taganal_test::DescribeChildren(empty.root), taganal_test::DescribeChildren(fresh.root));
}

// After a character typed near the start of a long page, the nodes behind it are the old
// ones, moved: the update did not parse the rest of the page again.
TEST(IncrementalUpdate, TypingNearTheStartTakesOverTheNodesBehindIt) {
  std::u16string page = u"<html><body><p>first</p>\n";
  for (int i = 0; i < 200; ++i) page += u"<div class=c><p>para <b>bold</b> text</p><ul><li>one<li>two</ul></div>\n";
  page += u"</body></html>";
  CTagAnal2 anal;
  anal.AnalyzeText(page.c_str(), 0);
  const CTagAnal::CFinder* body = anal.root.FindFirst(u"body");
  ASSERT_NE(body, nullptr);
  const CTagAnal::CFinder* last = body->ChildAt(body->ChildCount() - 1);
  const int lastStart = last->elem.first;
  std::u16string edited = page;
  edited.insert(page.find(u"first"), u"x");
  anal.UpdateText(edited.c_str());
  const CTagAnal::CFinder* bodyAfter = anal.root.FindFirst(u"body");
  ASSERT_NE(bodyAfter, nullptr);
  EXPECT_EQ(bodyAfter->ChildAt(bodyAfter->ChildCount() - 1), last);
  EXPECT_EQ(last->elem.first, lastStart + 1);
  EXPECT_EQ(last->parent, bodyAfter);
}

// A tree that is not the plain parse of its text (made up to the head's end, or with its
// names lowered in place) is never taken over: the update equals a fresh analysis.
TEST(IncrementalUpdate, OnlyAPlainFullTreeIsTakenOver) {
  const std::u16string page =
      u"<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P CLASS=a>one<P>two<DIV>three</DIV></BODY></HTML>";
  std::u16string edited = page;
  edited.insert(page.find(u"one"), u"1");
  for (int way = 0; way < 3; ++way) {
    CTagAnal2 anal;
    CString lowered;
    if (way == 0) {
      anal.AnalyzeUpToHeadEnd(page.c_str());
    } else if (way == 1) {
      anal.AnalyzeUpToBodyTag(page.c_str());
    } else {
      anal.AnalyzeText(page.c_str(), 0);
      anal.GetTextWithLowerCaseNames(lowered);
    }
    anal.UpdateText(edited.c_str());
    CTagAnal2 fresh;
    fresh.UpdateText(edited.c_str());
    EXPECT_EQ(taganal_test::DescribeChildren(anal.root), taganal_test::DescribeChildren(fresh.root)) << way;
  }
}

// The same for edits told their place, also after the functions that edit the text in place
// and before the start of the page.
TEST(IncrementalUpdate, EditsToldTheirPlaceTakeOverOnlyAPlainFullTree) {
  const std::u16string page =
      u"<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P CLASS=a>one<P>two<DIV>three</DIV></BODY></HTML>";
  for (const char16_t* anchor : {u"", u"two", u"three"}) {
    for (int way = 0; way < 5; ++way) {
      CTagAnal2 anal;
      CString lowered;
      if (way == 0) {
        anal.AnalyzeUpToHeadEnd(page.c_str());
      } else if (way == 1) {
        anal.AnalyzeUpToBodyTag(page.c_str());
      } else if (way == 2) {
        anal.AnalyzeText(page.c_str(), 0);
        anal.GetTextWithLowerCaseNames(lowered);
      } else if (way == 3) {
        ASSERT_EQ(anal.SetBodyContentEditable(page.c_str(), u"true"), 1);
      } else {
        CTagAnal2 other;
        other.AnalyzeText(page.c_str(), 0);
        anal.TakeTextFrom(other);
      }
      std::u16string edited = anal.GetText().str();
      const std::size_t place = *anchor ? edited.find(anchor) + 2 : 0;  // at the start or in a word
      edited.insert(place, u"<i>1");
      anal.ReplaceText(static_cast<int>(place), 0, u"<i>1");
      CTagAnal2 fresh;
      fresh.UpdateText(edited.c_str());
      const std::string where = std::to_string(way) + " at " + std::to_string(place);
      EXPECT_TRUE(anal.GetText().str() == edited) << where;
      EXPECT_EQ(taganal_test::DescribeChildren(anal.root), taganal_test::DescribeChildren(fresh.root)) << where;
    }
  }
}

// Nodes taken over deep behind an edit take their shift when they are next reached: after
// several edits in front of them, unread in between, the same node objects answer their new
// places.
TEST(IncrementalUpdate, DeepNodesTakenOverTakeTheShiftsOfSeveralEdits) {
  std::u16string page = u"<html><body><p>first</p>\n";
  for (int i = 0; i < 50; ++i)
    page += u"<div><section><ul><li>one <b title='t'>b</b><li>two</ul></section></div>\n";
  page += u"</body></html>";
  CTagAnal2 anal;
  anal.AnalyzeText(page.c_str(), 0);
  const auto deepest = [](CTagAnal& a) {
    CTagAnal::CFinder* body = a.root.FindFirst(u"body");
    return body->ChildAt(body->ChildCount() - 1)->FindLast(u"b");
  };
  const CTagAnal::CFinder* before = deepest(anal);
  ASSERT_NE(before, nullptr);
  const int start = before->elem.first;
  const int at = static_cast<int>(page.find(u"first"));
  anal.ReplaceText(at, 0, u"ab");
  anal.ReplaceText(at + 1, 1, u"");
  anal.ReplaceText(at, 0, u"<i>");
  const CTagAnal::CFinder* after = deepest(anal);
  EXPECT_EQ(after, before);
  EXPECT_EQ(after->elem.first, start + 4);
  const CTagAnal::CAttr* title = after->GetAttrAt(after->elem.first + 4);
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->GetName(anal.GetText()) == CString(u"title"));
  std::u16string edited = page;
  edited.insert(static_cast<std::size_t>(at), u"<i>a");
  EXPECT_TRUE(anal.GetText().str() == edited);
  CTagAnal2 fresh;
  fresh.UpdateText(edited.c_str());
  EXPECT_EQ(taganal_test::DescribeChildren(anal.root), taganal_test::DescribeChildren(fresh.root));
}

// Whether an end tag is hidden may depend on text after the element: a quote's partner
// later on its line, the end of a comment. Typing that text reopens the element.
TEST(StyleAndScriptBodies, TextTypedAfterTheElementThatHidesItsEndTagReopensIt) {
  const struct {
    const char16_t* page;
    const char16_t* edited;
  } cases[] = {
      {u"<style>a{b:'c}</style><p>a line of text</p>", u"<style>a{b:'c}</style><p>a line of text'</p>"},
      {u"<style>/* c </style><p>a line of text</p>", u"<style>/* c </style><p>a line of text*/</p>"},
      {u"<script><!-- x </script><p>a line of text</p>",
       u"<script><!-- x </script><p>a line of text--></p>"},
  };
  for (const auto& c : cases) {
    CTagAnal2 incremental;
    incremental.UpdateText(c.page);
    incremental.UpdateText(c.edited);
    CTagAnal2 fresh;
    fresh.UpdateText(c.edited);
    EXPECT_EQ(taganal_test::DescribeChildren(incremental.root), taganal_test::DescribeChildren(fresh.root))
        << CString(c.edited).ToUtf8();
  }
}

// Random edits of the strings and comments of style and script bodies.
TEST(StyleAndScriptBodies, IncrementalUpdateAfterEditsEqualsAFreshAnalysis) {
  const std::u16string page =
      u"<html><head><style>/* Don't change */ a{color:red}\np{content:\"it's\"}</style>\n"
      u"<script>// don't\nvar s='a\\'b'; /* it's */ x=\"</script>\";</script>\n"
      u"<style><!-- q{} --></style></head><body><p>it's</p><script>y=1</script></body></html>";
  static const char16_t* const kPieces[] = {u"'", u"\"", u"/*", u"*/", u"//", u"\n", u"\\",
                                            u"<!--", u"-->", u"</style>", u"</script>", u"<style>",
                                            u"<script>", u"</p>", u"x"};
  std::mt19937 random(20261212);
  for (int round = 0; round < 20; ++round) {
    CTagAnal2 incremental;
    std::u16string text = page;
    incremental.UpdateText(text.c_str());
    for (int step = 0; step < 25; ++step) {
      const std::size_t at = random() % (text.size() + 1);
      if (random() % 3 == 0 && !text.empty())
        text.erase(std::min(at, text.size() - 1), 1 + random() % 4);
      else
        text.insert(at, kPieces[random() % std::size(kPieces)]);
      incremental.UpdateText(text.c_str());
      CTagAnal2 fresh;
      fresh.UpdateText(text.c_str());
      ASSERT_EQ(taganal_test::DescribeChildren(incremental.root),
                taganal_test::DescribeChildren(fresh.root))
          << "round " << round << " step " << step << "\n" << CString(text.c_str()).ToUtf8();
    }
  }
}

}  // namespace
