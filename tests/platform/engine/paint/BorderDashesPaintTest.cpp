// Dashed and dotted square borders: a dash (or dot) closes each corner and the gaps between are
// stretched or squeezed to fit the side; dashes of thin sides are three widths long with gaps of
// two, of thick sides two widths with gaps of one; thick dots are round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

namespace {

struct DashRun {
  int start, length;
};

// The runs of dark pixels (a round dot's pixels half covered or more) along the row `at` (or the
// column when `vertical`) from `from` to `to`.
std::vector<DashRun> Runs(const painttest::Picture& picture, bool vertical, int at, int from, int to) {
  std::vector<DashRun> runs;
  for (int i = from; i < to; ++i) {
    const uint32_t pixel = vertical ? picture.at(at, i) : picture.at(i, at);
    if ((pixel & 0xFF) >= 0x80) continue;
    if (!runs.empty() && runs.back().start + runs.back().length == i) ++runs.back().length;
    else runs.push_back({i, 1});
  }
  return runs;
}

}  // namespace

TEST(BorderDashesPaint, DashesCloseTheCornersAndShareTheSideEvenly) {
  const struct {
    const char* border;
    int width;   // of the border; the box's content is 100 × 50
    int dashes;  // along the top, then along the left side
    int downward;
    int length;  // of each dash
  } cases[] = {
      {"1px dashed", 1, 21, 11, 3},
      {"2px dashed", 2, 11, 6, 6},
      {"3px dashed", 3, 12, 7, 6},
      {"4px dashed", 4, 9, 5, 8},
      {"5px dashed", 5, 8, 4, 10},
      {"2px dotted", 2, 27, 14, 2},
      {"4px dotted", 4, 14, 8, 4},
  };
  for (const auto& c : cases) {
    CComPtr<engine::Document> doc = enginetest::Load(
        u"<!DOCTYPE html><body style='margin:0;background:#ffffff'><div style='margin:10px;width:100px;height:50px;"
        u"border:" + Utf8ToUtf16(c.border) + u" #000000'></div></body>");
    painttest::Picture picture(doc, 140, 90);
    const int across = 100 + 2 * c.width, down = 50 + 2 * c.width;
    const int middle = 10 + c.width / 2;
    const std::vector<DashRun> top = Runs(picture, false, middle, 10, 10 + across);
    const std::vector<DashRun> left = Runs(picture, true, middle, 10, 10 + down);
    ASSERT_EQ(top.size(), static_cast<size_t>(c.dashes)) << c.border;
    ASSERT_EQ(left.size(), static_cast<size_t>(c.downward)) << c.border;
    EXPECT_EQ(top.front().start, 10) << c.border << ": a dash in the corner";
    EXPECT_EQ(top.back().start + top.back().length, 10 + across) << c.border << ": and in the other";
    EXPECT_EQ(left.back().start + left.back().length, 10 + down) << c.border;
    // Square dots are as long as the side is thick; every dash has its length.
    for (const DashRun& run : top) EXPECT_EQ(run.length, c.length) << c.border << " at " << run.start;
  }
}

TEST(BorderDashesPaint, ThickDotsAreRoundButForTheCorners) {
  CComPtr<engine::Document> doc = enginetest::Load(
      u"<!DOCTYPE html><body style='margin:0;background:#ffffff'><div style='margin:10px;width:100px;height:50px;"
      u"border:6px dotted #000000'></div></body>");
  painttest::Picture picture(doc, 140, 90);
  // The top side is 112 px long: ten dots, the first and the last in the corners.
  const std::vector<DashRun> middle = Runs(picture, false, 13, 10, 122);
  ASSERT_EQ(middle.size(), 10u);
  EXPECT_EQ(middle.front().start, 10);
  EXPECT_EQ(middle.back().start + middle.back().length, 122);
  // A corner dot is a full square; one between is round, so the corners of its square are at
  // most partly covered. The fifth dot's square starts 47 px along the side (4 × 11.78).
  const int dot = 10 + 47;
  EXPECT_EQ(picture.at(10, 10), 0u) << "the corner's square";
  EXPECT_NE(picture.at(dot, 10), 0u) << "the top left of a round dot's square";
  EXPECT_NE(picture.at(dot + 5, 15), 0u) << "its bottom right";
  EXPECT_EQ(picture.at(dot + 3, 13), 0u) << "its middle";
}
