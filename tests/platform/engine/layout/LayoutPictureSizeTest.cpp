// A picture's size within min-width, max-width and max-height keeps its proportions (CSS 2.1
// §10.4), and a picture that may shrink with its container (a percentage max-width) asks a
// table cell for its own width at most and for none at least.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using namespace enginetest;

TEST(LayoutPictureSize, LimitsKeepThePicturesProportions) {
  // logo.png is 48 × 32.
  const std::u16string logo = u"src='file://" + std::u16string(u"" QV_LAYOUT_FIXTURES) + u"/logo.png' ";
  const std::u16string fluid = logo + u"style='display:block;max-width:100%;height:auto'";
  const std::vector<std::u16string> pages = {
      u"<div style='width:24px'><img id=a " + fluid + u"></div>",
      u"<img id=a " + logo + u"style='display:block;max-height:16px'>",
      u"<div style='width:24px'><img id=a " + logo + u"style='display:block;width:96px;max-width:100%'></div>",
      u"<img id=a " + logo + u"style='display:block;min-width:96px'>",
      u"<img id=a " + logo + u"style='display:block;height:16px;min-height:32px'>",
      u"<table id=t cellspacing=0 cellpadding=0><tr><td><img id=a " + fluid + u"></td></tr></table>",
      u"<div style='width:30px'><table id=t cellspacing=0 cellpadding=0><tr><td><img id=a " + fluid +
          u"></td></tr></table></div>",
  };
  const LayoutCase cases[] = {
      {"max-width narrows the picture and its height follows", pages[0].c_str(), {{u"a", "0,0,24,16"}}},
      {"max-height lowers the picture and its width follows", pages[1].c_str(), {{u"a", "0,0,24,16"}}},
      {"a width cut by max-width gives the height", pages[2].c_str(), {{u"a", "0,0,24,16"}}},
      {"min-width widens the picture and its height follows", pages[3].c_str(), {{u"a", "0,0,96,64"}}},
      {"min-height over a height set widens it", pages[4].c_str(), {{u"a", "0,0,48,32"}}},
      {"an auto-width table is as wide as its fluid picture", pages[5].c_str(),
       {{u"a", "0,0,48,32"}, {u"t", "0,0,48,32"}}},
      {"a narrower container shrinks the table and its picture", pages[6].c_str(),
       {{u"a", "0,0,30,20"}, {u"t", "0,0,30,20"}}},
  };
  for (const LayoutCase& c : cases) ExpectPlaces(c);
}

TEST(LayoutPictureSize, APercentageHeightInALineResolvesAgainstTheBlocksHeight) {
  // As Chromium lays them out: a picture of height:100% in an inline-block of a definite
  // height takes that height and its width follows (logo.png is 48 x 32), max-width:100% of
  // the shrinking inline-block leaving it so; in a block of a definite height the same.
  const std::u16string logo = u"src='file://" + std::u16string(u"" QV_LAYOUT_FIXTURES) + u"/logo.png' ";
  auto doc = LoadFixedMetric(
      u"<style>a{display:inline-block;height:60px;padding:8px 0} img{max-width:100%;height:100%;width:auto}</style>"
      u"<body style='margin:0'><div><a id=a><img id=i " + logo + u"></a></div>"
      u"<div style='height:40px'><img id=j style='height:50%' " + logo + u"></div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"i")), "0,8,90,60");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"a")), "0,0,90,76");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"j")), "0,76,30,20");
}
