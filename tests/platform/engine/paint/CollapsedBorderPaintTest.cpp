// Collapsed table borders are drawn in the border that won each edge: the table and the cells
// on both sides of an edge each draw their share of it, all in one colour. The table draws its
// share of a side cell by cell, in the border that won each cell's edge.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

TEST(CollapsedBorderPaint, EachEdgeIsDrawnInTheBorderThatWonIt) {
  // Cells of 20 × 20 without padding. Above: a table of no border, cells of 2-px red and blue
  // borders; each 2-px edge is shared 1 px and 1 px. Below: a table of a 3-px green border
  // round cells of 1-px red ones; its outer edges are shared 2 px (the table) and 1 px.
  CComPtr<engine::Document> doc = enginetest::Load(
      u"<!DOCTYPE html><body style='margin:0'><style>td{padding:0;width:20px;height:20px}</style>"
      u"<table style='border-collapse:collapse'><tr><td style='border:2px solid #ff0000'></td>"
      u"<td style='border:2px solid #0000ff'></td></tr></table>"
      u"<table style='position:absolute;left:0;top:60px;border-collapse:collapse;border:3px solid #00ff00'><tr>"
      u"<td style='border:1px solid #ff0000'></td></tr></table></body>");
  painttest::Picture picture(doc, 100, 100);
  const struct {
    const char* what;
    int x, y;
    uint32_t color;
  } cases[] = {
      {"the table's share of a cell's outer left edge", 0, 10, 0xFF0000u},
      {"the cell's share of it", 1, 10, 0xFF0000u},
      {"the table's share of the top edge over the first cell", 10, 0, 0xFF0000u},
      {"the second cell's share of its top edge", 35, 1, 0x0000FFu},
      {"equal borders between two cells: the left one's, on its side", 22, 10, 0xFF0000u},
      {"and on the right cell's side", 23, 10, 0xFF0000u},
      {"a wider table border: the table's share", 0, 70, 0x00FF00u},
      {"and the cell's share of that edge", 2, 70, 0x00FF00u},
  };
  for (const auto& c : cases) EXPECT_EQ(picture.at(c.x, c.y), c.color) << c.what;
}

TEST(CollapsedBorderPaint, TheTablesShareOfASideChangesWithTheCellsAlongIt) {
  // Two rows of two 20 × 20 cells of 4-px borders of four colours: each outer edge is shared
  // 2 px (the table, outside) and 2 px (the cell).
  CComPtr<engine::Document> doc = enginetest::Load(
      u"<!DOCTYPE html><body style='margin:0'><style>td{padding:0;width:20px;height:20px}</style>"
      u"<table style='border-collapse:collapse'>"
      u"<tr><td style='border:4px solid #ff0000'></td><td style='border:4px solid #0000ff'></td></tr>"
      u"<tr><td style='border:4px solid #00ff00'></td><td style='border:4px solid #ff00ff'></td></tr>"
      u"</table></body>");
  painttest::Picture picture(doc, 100, 100);
  // The table's border box: 2 + 2 + 20 + 4 + 20 + 2 + 2 = 52 px square.
  const struct {
    const char* what;
    int x, y;
    uint32_t color;
  } cases[] = {
      {"top, over the first cell", 12, 0, 0xFF0000u},
      {"top, over the second cell", 36, 0, 0x0000FFu},
      {"bottom, under the first cell", 12, 51, 0x00FF00u},
      {"bottom, under the second cell", 36, 51, 0xFF00FFu},
      {"left, beside the first row", 0, 12, 0xFF0000u},
      {"left, beside the second row", 0, 36, 0x00FF00u},
      {"right, beside the first row", 51, 12, 0x0000FFu},
      {"right, beside the second row", 51, 36, 0xFF00FFu},
  };
  for (const auto& c : cases) EXPECT_EQ(picture.at(c.x, c.y), c.color) << c.what;
}

TEST(CollapsedBorderPaint, TheSharesOfADashedEdgeMeetDashToDash) {
  // One 40 × 20 cell of a 2-px dashed border: the table draws the outer pixel row of the top
  // edge and the cell the inner one, each dashed as the whole 2-px edge is (dashes of 6 px).
  CComPtr<engine::Document> doc = enginetest::Load(
      u"<!DOCTYPE html><body style='margin:0;background:#ffffff'><style>td{padding:0;width:40px;height:20px}</style>"
      u"<table style='border-collapse:collapse'><tr><td style='border:2px dashed #000000'></td></tr></table></body>");
  painttest::Picture picture(doc, 100, 60);
  // The edge runs 44 px along the top (1 + 1 + 40 + 1 + 1).
  auto dashes = [&](int y) {
    std::string row;
    for (int x = 0; x < 44; ++x) row += picture.at(x, y) == 0 ? '#' : '.';
    return row;
  };
  EXPECT_EQ(dashes(0), dashes(1)) << "the table's row and the cell's";
  const std::string row = dashes(1);
  EXPECT_EQ(row.substr(0, 6), "######") << row;
  EXPECT_EQ(row.substr(38), "######") << row;
}
