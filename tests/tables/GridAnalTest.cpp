// The analysis of a grid container in the prefixed grid syntax: track lists read into tracks
// (empty pieces included), the fixed and fr sums against the laid-out container, the track
// template the overlay's slider writes, and no infinite or undefined size when there is no
// fr track or no room left for one.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tables/GridAnal.h"
#include "tests/element/ToolkitTestUtil.h"

namespace {

using toolkittest::ById;
using toolkittest::LoadHtml;

// Checks CGridAnal first on plain strings and then on laid-out elements. The string tests cover
// reading a list into numbers with units and writing it back with one track replaced. The page
// tests assign an element, call Analyze and then read the sums, in that order. They rest on one
// calculation: the container's size less its fixed tracks is the free room, and that divided by
// the sum of the fr numbers gives the pixels of one fr, which must be zero when either part is
// missing.
TEST(GridAnal, TrackListsSplitAtEveryBlankIntoNumbersAndUnits) {
  struct Case {
    const char16_t* list;
    std::vector<std::pair<float, const char16_t*>> tracks;
  };
  // Two blanks in a row enclose an empty piece, which counts as a track with value 0 and no unit;
  // a blank at the end adds one too. Pieces that do not start with a number, such as auto or
  // minmax(10px,1fr), also give 0 without a unit. The unit keeps its case.
  const Case cases[] = {
      {u"", {{0, u""}}},
      {u"100px 1fr 2fr", {{100, u"px"}, {1, u"fr"}, {2, u"fr"}}},
      {u"100px  1fr", {{100, u"px"}, {0, u""}, {1, u"fr"}}},
      {u"20px ", {{20, u"px"}, {0, u""}}},
      {u"auto 1.5FR minmax(10px,1fr) 30%", {{0, u""}, {1.5f, u"FR"}, {0, u""}, {30, u"%"}}},
      {u"12\t3em", {{12, u"\t3em"}}},  // only U+0020 separates tracks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.list).ToUtf8());
    CGridAnal::NumUnitA tracks;
    CGridAnal::ParseTrackList(c.list, tracks);
    // An assertion, because the loop below uses the same index on both lists.
    ASSERT_EQ(tracks.GetSize(), static_cast<int>(c.tracks.size()));
    for (int i = 0; i < tracks.GetSize(); ++i) {
      EXPECT_FLOAT_EQ(tracks[i].value, c.tracks[i].first) << i;
      EXPECT_EQ(tracks[i].unit, CString(c.tracks[i].second)) << i;
    }
  }
  EXPECT_TRUE(CGridAnal::IsFr(u"FR"));
  EXPECT_FALSE(CGridAnal::IsFr(u"px"));
}

TEST(GridAnal, TheTemplatePutsThePlaceholderAtTheTrackAndEndsWithABlank) {
  struct Case {
    const char16_t* list;
    int index;
    const char16_t* result;
  };
  // The other tracks are written anew with two decimals, so 1fr becomes 1.00fr. The indexes 3 and
  // -1 lie outside a list of three tracks, and then no track is replaced.
  const Case cases[] = {
      {u"100px 1fr 2fr", 1, u"100.00px ~~wild~~ 2.00fr "},
      {u"100px 1fr 2fr", 0, u"~~wild~~ 1.00fr 2.00fr "},
      {u"100px 1fr 2fr", 3, u"100.00px 1.00fr 2.00fr "},
      {u"100px 1fr 2fr", -1, u"100.00px 1.00fr 2.00fr "},
      {u"auto", 0, u"~~wild~~ "},
  };
  for (const Case& c : cases) {
    CGridAnal grid;
    CString result;
    grid.BuildTrackTemplate(c.list, c.index, result);
    EXPECT_EQ(result, CString(c.result)) << CString(c.list).ToUtf8() << " " << c.index;
  }
}

class GridAnalOnPage : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = LoadHtml(
        u"<body style='margin:0'>"
        u"<div id=grid style='display:-ms-grid;width:401px;height:201px;"
        u"-ms-grid-columns:100px 1fr 2fr;-ms-grid-rows:50px 1FR'><div>a</div></div>"
        u"<div id=full style='display:-ms-grid;width:101px;height:51px;"
        u"-ms-grid-columns:60px 60px 1fr;-ms-grid-rows:50px 20px'></div>"
        u"<div id=none style='width:100px;height:40px'></div>"
        u"</body>");
    doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
    // The containers have explicit pixel sizes, so the viewport does not enter the expected
    // numbers.
    doc->layout().setViewportSize(800, 600);
  }
  CComPtr<engine::Document> doc;
};

TEST_F(GridAnalOnPage, FixedAndFrSumsGiveThePixelsOfOneFr) {
  CGridAnal grid;
  grid = ById(doc, u"grid");
  grid.Analyze();
  EXPECT_EQ(grid.GetColumnCount(), 3);
  EXPECT_EQ(grid.GetRowCount(), 2);
  // The style says 401 and the analysis counts one pixel less. From 400 the fixed 100 go off, and
  // the 300 left over 1fr + 2fr make 100 pixels per fr.
  EXPECT_FLOAT_EQ(grid.GetWidth(), 400);
  EXPECT_FLOAT_EQ(grid.GetFixedWidth(), 100);
  EXPECT_FLOAT_EQ(grid.GetColumnFr(), 3);
  EXPECT_FLOAT_EQ(grid.GetFreeWidth(), 300);
  EXPECT_FLOAT_EQ(grid.GetPixelsPerColumnFr(), 100);
  EXPECT_FLOAT_EQ(grid.GetHeight(), 200);
  EXPECT_FLOAT_EQ(grid.GetRowFr(), 1) << "1FR counts as fr";
  // Rows work alike: 200 less the fixed 50 leaves 150 for the single fr.
  EXPECT_FLOAT_EQ(grid.GetPixelsPerRowFr(), 150);
  // The share of a fixed track is its pixels over the free width, while an fr track gives its own
  // number.
  EXPECT_FLOAT_EQ(grid.GetTrackShare(0, TRUE), 100.0f / 300.0f);
  EXPECT_FLOAT_EQ(grid.GetTrackShare(2, TRUE), 2);

  // Both start with values that no track has, which shows that an index out of range still resets
  // them.
  float value = -1;
  CString unit = u"x";
  for (int index : {-1, 3}) {
    grid.GetTrack(index, value, unit, TRUE);
    EXPECT_FLOAT_EQ(value, 0) << index;
    EXPECT_EQ(unit, CString()) << index;
  }
  // FALSE asks for the rows, where track 1 is the 1FR.
  grid.GetTrack(1, value, unit, FALSE);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(unit, CString(u"FR"));
}

TEST_F(GridAnalOnPage, NoFrTrackOrNoFreeRoomGivesZeroNotInfinity) {
  struct Case {
    const char16_t* id;
    int columns, rows;
  };
  // In "full" the columns have an fr track, but 60 + 60 is more than the width of 101; its rows
  // have room but no fr track. The element "none" has no track lists and counts as one column and
  // one row.
  const Case cases[] = {{u"full", 3, 2}, {u"none", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.id).ToUtf8());
    CGridAnal grid;
    grid = ById(doc, c.id);
    grid.Analyze();
    EXPECT_EQ(grid.GetColumnCount(), c.columns);
    EXPECT_EQ(grid.GetRowCount(), c.rows);
    for (float f : {grid.GetPixelsPerColumnFr(), grid.GetPixelsPerRowFr()}) {
      EXPECT_TRUE(std::isfinite(f));
      EXPECT_FLOAT_EQ(f, 0);
    }
    // The shares are checked just for being finite, since their divisor may be zero here.
    for (int i = 0; i < c.columns; ++i) EXPECT_TRUE(std::isfinite(grid.GetTrackShare(i, TRUE))) << i;
    for (int i = 0; i < c.rows; ++i) EXPECT_TRUE(std::isfinite(grid.GetTrackShare(i, FALSE))) << i;
  }
  // An empty analysis (no element) has no tracks to size.
  CGridAnal empty;
  empty.Analyze();
  EXPECT_FLOAT_EQ(empty.GetWidth(), 0);
  EXPECT_FLOAT_EQ(empty.GetPixelsPerColumnFr(), 0);
}

}  // namespace
