// Invariants of the analysis over real pages, and the incremental update after random edits
// compared with a fresh analysis of the edited text.
#include <gtest/gtest.h>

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
  static const char16_t* const kPieces[] = {u"<", u">", u"</div>", u"<div>", u"\"", u"'",
                                            u"<!--", u"-->", u"x", u"<p>", u"</",
                                            u"<script>", u"</script>", u" ", u"\n"};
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

INSTANTIATE_TEST_SUITE_P(Fixtures, RealPages, ::testing::ValuesIn(FixturePages()));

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
