// Pictures of pages whose colours and sizes come from custom properties, rem and
// calc(): what lost its colours before shows them.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;

// The documentation fixture: header, notes and their borders take their colours
// from custom properties, the warning note overriding them for itself.
TEST(PaintValues, DocumentationPageShowsItsCustomPropertyColours) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(std::string(QV_LAYOUT_FIXTURES) + "/docs.html")));
  painttest::Picture picture(doc, 1000, 700);
  const RECT all{0, 0, 1000, 700};
  EXPECT_EQ(picture.at(5, 5), 0x1f2328u);                 // the header
  EXPECT_GT(picture.count(all, 0xddf4ff), 1000);          // the note
  EXPECT_GT(picture.count(all, 0x0969da), 40);            // its border and the current link's
  EXPECT_GT(picture.count(all, 0xfff8c5), 1000);          // the warning, its own colours
  EXPECT_GT(picture.count(all, 0x9a6700), 40);
  EXPECT_GT(picture.count(all, 0xf6f8fa), 1000);          // the code block
}

TEST(PaintValues, SizesFromRemCalcAndViewportUnits) {
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(
      u"<html style='font-size:10px'><body style='margin:0'>"
      u"<div style='--fill:#00ff00;width:calc(50% - 2rem);height:5rem;background-color:var(--fill)'></div>"
      u"<div style='width:25vw;height:10vh;background-color:var(--none, #0000ff)'></div></body></html>");
  painttest::Picture picture(doc, 400, 300);
  EXPECT_EQ(picture.count(RECT{0, 0, 400, 50}, 0x00ff00), 180 * 50);
  EXPECT_EQ(picture.count(RECT{0, 50, 400, 80}, 0x0000ff), 100 * 30);
}

// The 1990s fixture: BODY's link colour on the links, the rule drawn solid grey, the
// table centred by CENTER (its white background as much right of the middle as left).
TEST(PaintValues, OldPageShowsItsAttributes) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_TRUE(SUCCEEDED(doc->loadFromFile(std::string(QV_LAYOUT_FIXTURES) + "/retro.html")));
  painttest::Picture picture(doc, 800, 600);
  const RECT all{0, 0, 800, 600};
  EXPECT_GT(picture.count(all, 0xcc0000), 20);  // link text
  EXPECT_EQ(picture.count(all, 0x0000ee), 0);   // no link in the built-in blue
  EXPECT_GT(picture.count(all, 0x808080), 400); // the unshaded rule
  // The table's white spans the middle of the page on a row through it.
  int y = 200, first = -1, last = -1;
  for (int x = 0; x < 800; ++x)
    if (picture.at(x, y) == 0xffffff) {
      if (first < 0) first = x;
      last = x;
    }
  ASSERT_GE(first, 0);
  EXPECT_GT(last - first, 400);
  EXPECT_NEAR((first + last) / 2, 400, 8);
}

// Corner radii and gradient stops given by calc() with percentages are worked out
// against the box when it is painted.
TEST(PaintValues, RadiiAndStopsFromCalc) {
  CComPtr<Document> doc = Document::Create();
  doc->loadFromString(
      u"<body style='margin:0'><div style='--r:calc(50% - 0px);width:100px;height:100px;"
      u"background-color:#ff0000;border-radius:var(--r)'></div>"
      u"<div style='width:100px;height:10px;background-image:linear-gradient(to right, #0000ff calc(50% + 0px), "
      u"#00ff00 calc(50% + 0px))'></div></body>");
  painttest::Picture picture(doc, 200, 200);
  EXPECT_EQ(picture.at(50, 50), 0xff0000u);
  EXPECT_NE(picture.at(3, 3), 0xff0000u);  // outside the round corner
  EXPECT_NE(picture.at(96, 96), 0xff0000u);
  EXPECT_EQ(picture.at(25, 105), 0x0000ffu);
  EXPECT_EQ(picture.at(75, 105), 0x00ff00u);
}
