#include <gtest/gtest.h>

#include <vector>

#include "tests/text/FakePageElements.h"
#include "text/ElemLoc.h"
#include "text/HtmlEscInfo.h"
#include "text/SpaceInfo.h"

namespace {

std::vector<int> VisibleCounts(const CHtmlEscInfo& info, int length) {
  std::vector<int> counts;
  for (int i = 0; i <= length; ++i) counts.push_back(info.GetCharOffset(i));
  return counts;
}

TEST(HtmlEscInfo, VisibleCountsCountReferencesAsOneAndBlanksAsNone) {
  const struct {
    const char16_t* text;
    std::vector<int> visible;
  } cases[] = {
      {u"a&amp;b", {0, 1, 1, 1, 1, 1, 2, 3}},
      {u"a b", {0, 1, 1, 2}},
      {u"&nbsp;x", {0, 0, 0, 0, 0, 0, 0, 1}},
      {u"a\r\nb", {0, 1, 1, 1, 2}},
      // '& Jerry;' is one unit, counted after its ';'.
      {u"Tom & Jerry; x", {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 5}},
      {u"", {0}},
      {u"&lt;&gt;", {0, 0, 0, 0, 1, 1, 1, 1, 2}},
      {u"x&y", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    CHtmlEscInfo info;
    info.Analyze(CHtmlStr(c.text));
    EXPECT_EQ(VisibleCounts(info, CString(c.text).GetLength()), c.visible) << CString(c.text).ToUtf8();
  }
}

TEST(HtmlEscInfo, RunsOfEachKind) {
  CHtmlEscInfo info;
  info.Analyze(CHtmlStr(u"a&amp;&nbsp;\u00a0b\tc"));
  ASSERT_EQ(info.References().GetSize(), 1);
  EXPECT_EQ(info.References()[0], (txt_r{1, 5}));
  ASSERT_EQ(info.NbspReferences().GetSize(), 1);
  EXPECT_EQ(info.NbspReferences()[0], (txt_r{6, 6}));
  ASSERT_EQ(info.Blanks().GetSize(), 1);
  EXPECT_EQ(info.Blanks()[0], (txt_r{12, 1}));
  ASSERT_EQ(info.Controls().GetSize(), 1);
  EXPECT_EQ(info.Controls()[0], (txt_r{14, 1}));
  EXPECT_EQ(info.Controls().TotalLength() + info.Blanks().TotalLength(), 2);

  txt_r run;
  EXPECT_EQ(info.BlankRunAt(8, run), 1);
  EXPECT_EQ(run, (txt_r{6, 6}));
  EXPECT_EQ(info.ControlRunAt(14, run), 1);
  EXPECT_EQ(info.NonCrControlAt(14, run), 1);
  EXPECT_EQ(info.CrAt(14, run), 0);
  EXPECT_EQ(run, (txt_r{-1, -1}));
  EXPECT_EQ(info.BlankRunAt(0, run), 0);
}

TEST(HtmlEscInfo, DesignLocationsMapToSourceIndexesAndBack) {
  CHtmlEscInfo info;
  const CHtmlStr text(u"ab &amp; &nbsp; c");
  info.Analyze(text);
  // Every source index survives the way to a design location and back.
  for (int b = 0; b <= text.GetLength(); ++b) {
    const int visible = info.GetCharOffset(b);
    const int blanks = info.CountUnitsBefore(b);
    int start = 0;
    info.MapIndex(visible, start);
    const int back = start + info.SourceLengthOfUnits(start, blanks);
    const bool insideReference = (b > 3 && b < 8) || (b > 9 && b < 15);
    if (!insideReference) {
      EXPECT_EQ(back, b) << "index " << b;
    }
  }
}

TEST(HtmlEscInfo, BlankUnitWalks) {
  CHtmlEscInfo info;
  info.Analyze(CHtmlStr(u"&nbsp;x"));
  EXPECT_EQ(info.CountUnitsBefore(6), 1);
  EXPECT_EQ(info.GetCharOffset(7), 1);

  info.Analyze(CHtmlStr(u"a\r\n b"));
  EXPECT_EQ(info.SourceLengthOfUnits(1, 1), 2);  // LF counted, CR not, then the blank
  EXPECT_EQ(info.SourceLengthOfUnits(1, 0), 0);
  EXPECT_EQ(info.CountUnitsBefore(4), 1);

  info.Analyze(CHtmlStr(u"a \u00a0&nbsp; b"));
  EXPECT_EQ(info.CountUnitsBefore(10), 4);
  EXPECT_EQ(info.SourceLengthOfUnits(1, 3), 8);
  EXPECT_EQ(info.SourceLengthOfUnits(1, 9), 9);  // stops at 'b'
  EXPECT_EQ(info.SourceLengthOfUnits(5, 1), 4);  // from inside a reference: its rest
}

TEST(HtmlEscInfo, LookupsClampAndTheEmptyTextAnswersZero) {
  CHtmlEscInfo info;
  EXPECT_EQ(info.Table().GetSize(), 1);
  int index = 9;
  EXPECT_EQ(info.MapIndex(3, index), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(info.GetCharOffset(-5), 0);
  EXPECT_EQ(info.GetFlatOffset(5), 0);

  info.Analyze(CHtmlStr(u"ab&lt;c"));
  EXPECT_EQ(info.GetCharOffset(100), 4);
  EXPECT_EQ(info.GetFlatOffset(100), 7);
  EXPECT_EQ(info.MapIndex(3, index), 6);
  EXPECT_EQ(index, 6);
  EXPECT_EQ(info.MapIndex(99, index), 7);
  EXPECT_EQ(index, 7);
  EXPECT_EQ(info.Table().VisibleCountAtFlat(6), 3);
}

TEST(HtmlEscInfo, AnalysingTheSameTextAgainKeepsTheTable) {
  CHtmlEscInfo info;
  info.Analyze(CHtmlStr(u"a&amp;b"));
  const CCharType* before = info.Table().GetData();
  info.Analyze(CHtmlStr(u"a&amp;b"));
  EXPECT_EQ(info.Table().GetData(), before);
  info.Analyze(CHtmlStr(u"a&amp;bc"));
  EXPECT_EQ(info.GetCharOffset(8), 4);
}

TEST(HtmlEscInfo, RunComparisonsOrderByStartThenLength) {
  EXPECT_LT((txt_r{1, 5}), (txt_r{2, 1}));
  EXPECT_LT((txt_r{1, 1}), (txt_r{1, 2}));
  EXPECT_GE((txt_r{1, 2}), (txt_r{1, 2}));
  EXPECT_GT((txt_r{3, 0}), (txt_r{1, 9}));
  r_array runs;
  runs.Add(txt_r{2, 3});
  runs.Add(txt_r{4, 1});
  txt_r run;
  EXPECT_EQ(runs.IndexOfRunAt(4, run), 0);
  EXPECT_EQ(runs.FindStart(4, run), 1);
  EXPECT_EQ(runs.Contains(5), 0);
  EXPECT_EQ(runs.RunAt(1), (txt_r{-1, -1}));
}

TEST(SpaceInfo, MapsBetweenTextsWithAndWithoutSpaces) {
  CSpaceInfo spaces;
  EXPECT_EQ(spaces.SetText(u"a b"), -1);
  EXPECT_EQ(spaces.ToTextIndex(2), 3);
  EXPECT_EQ(spaces.ToTextIndex(1), 1);
  spaces.SetText(u"  a\u00a0\u00a0bc ");
  EXPECT_EQ(spaces.ToTextIndex(0), 0);
  EXPECT_EQ(spaces.ToTextIndex(1), 3);
  EXPECT_EQ(spaces.ToTextIndex(3), 7);
  EXPECT_EQ(spaces.FromTextIndex(5), 1);
  EXPECT_EQ(spaces.FromTextIndex(0), 0);
  EXPECT_EQ(spaces.NonSpaceCount(), 3);
}

TEST(ElemLoc, CopiesCarryBothAnchorsAndHoldTheElements) {
  FakePageElementServices services;
  FakeElement element;
  element.tag = u"P";
  CHtmlEscInfo analysis;
  {
    CElemLoc location;
    EXPECT_EQ(location.node, -1);
    EXPECT_EQ(location.GetTagName(), u"");
    location.element = &element;
    location.visible = 3;
    location.blanks = 1;
    location.analysis = &analysis;
    location.element2 = &element;
    location.analysis2 = &analysis;
    location.node = 4;
    CElemLoc copy(location);
    EXPECT_EQ(copy.GetTagName(), u"P");
    EXPECT_EQ(copy.visible, 3);
    EXPECT_EQ(copy.analysis2, &analysis);
    EXPECT_EQ(copy.node, 4);
    EXPECT_EQ(element.references, 4);
  }
  EXPECT_EQ(element.references, 0);
}

}  // namespace

namespace {

// The run walk: every run in text order with its kind, from the start of the text.
TEST(HtmlEscInfo, TheRunWalkMeetsEveryRunInTextOrderWithItsKind) {
  CHtmlEscInfo info;
  info.Analyze(CHtmlStr(u"a&amp;\r\n b&nbsp;"));
  std::vector<std::pair<int, int>> seen;  // (start, kind)
  txt_r run;
  for (int index = 0, kind = info.NextRun(index, run); kind != 0; kind = info.NextRun(index, run)) {
    seen.emplace_back(run.start, kind);
    index = run.start + run.length;
  }
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {6, 5}, {7, 2}, {8, 3}, {10, 4}}));
  // A run that began before the index is not found again; past the last run nothing is.
  EXPECT_EQ(info.NextRun(2, run), 5);
  EXPECT_EQ(run.start, 6);
  EXPECT_EQ(info.NextRun(11, run), 0);
  EXPECT_EQ(run, (txt_r{-1, -1}));
}

TEST(HtmlEscInfo, TheRunWalkCountsVisibleCharactersLikeTheTable) {
  const struct {
    const char16_t* text;
    int visible;
    int textIndex;  // TextIndexOfVisible
    int runStart;   // the run the walk stopped at, -1 when it ran out
  } walks[] = {
      {u"a&amp;b", 1, 1, 1},   // the reference starts where one character was passed
      {u"a&amp;b", 2, 6, -1},  // the reference is one character
      {u"&nbsp;x", 1, 7, -1},  // "&nbsp;" is no character at all
      {u"a b", 1, 1, 1},
      {u"a b", 2, 3, -1},
      // A CR moves the place in the text but not the count: the walk lands one short of "b".
      {u"a\r\nb", 2, 3, -1},
      {u"", 0, 0, -1},
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(CString(w.text).ToUtf8() + " " + std::to_string(w.visible));
    CHtmlEscInfo info;
    info.Analyze(CHtmlStr(w.text));
    int runStart = 99;
    EXPECT_EQ(info.TextIndexOfVisible(w.visible, runStart), w.textIndex);
    EXPECT_EQ(runStart, w.runStart);
  }
  // The sum over the lists agrees with the table wherever the lists do not overlap, inside
  // references and blanks too.
  for (const char16_t* text : {u"a&amp;b", u"a b", u"&nbsp;x", u"a\r\nb", u"&lt;&gt; x\ty", u""}) {
    CHtmlEscInfo info;
    info.Analyze(CHtmlStr(text));
    const int length = CString(text).GetLength();
    for (int i = 0; i <= length; ++i)
      EXPECT_EQ(info.VisibleCountOf(i), info.GetCharOffset(i)) << CString(text).ToUtf8() << " at " << i;
  }
  // A blank inside a reference is hidden by both lists, so the sum counts one less there.
  CHtmlEscInfo overlapping;
  overlapping.Analyze(CHtmlStr(u"Tom & Jerry; x"));
  EXPECT_EQ(overlapping.VisibleCountOf(12), 3);
  EXPECT_EQ(overlapping.GetCharOffset(12), 4);
}

}  // namespace
