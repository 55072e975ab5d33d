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
