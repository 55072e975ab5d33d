// A table's caption stands above the table's border and background, as wide as its border
// box; the table's box holds it, as browsers answer the table's rectangle.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

TEST(TableCaptionPaint, TheCaptionStandsAboveTheTablesBorder) {
  // The fixed metrics: the caption's line is 16 px high and 64 px wide, which the table's
  // border box takes; the cell stretches to the 56 px inside the border. Offsets are from the
  // table's padding edge.
  CComPtr<engine::Document> doc = enginetest::LoadFixedMetric(
      u"<!DOCTYPE html><body style='margin:0;background:#ffffff'>"
      u"<table id=t style='border:4px solid #0000ff;border-spacing:0;background:#ffff00'>"
      u"<caption id=c>abcdefgh</caption><tr><td id=d>x</td></tr></table></body>",
      200, 100);
  engine::LayoutView& view = doc->layout();
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"t")), "0,0,64,42");
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"c")), "-4,-4,64,16");
  EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"d")), "0,16,56,18");
  painttest::Picture picture(doc, 200, 100);
  EXPECT_EQ(picture.at(1, 8), 0xFFFFFFu) << "no border beside the caption";
  EXPECT_EQ(picture.at(60, 8), 0xFFFFFFu) << "nor the table's background under it";
  EXPECT_EQ(picture.at(1, 20), 0x0000FFu) << "the left border below it";
  EXPECT_EQ(picture.at(30, 17), 0x0000FFu) << "the top border below it";
  EXPECT_EQ(picture.at(30, 25), 0xFFFF00u) << "the background inside the border";
}
