// Invariants of the analysis over real pages, and the incremental update after random edits
// compared with a fresh analysis of the edited text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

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

INSTANTIATE_TEST_SUITE_P(Fixtures, RealPages, ::testing::ValuesIn(FixturePages()));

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
