// A <button>'s label lays out as its content: its lines break at <br> and wrap between
// words within the width set or the room it has. With the fixed metrics a control's
// 13.33-px font has characters 7 px wide and lines 14 px high; a button adds 6-px paddings
// and 2-px borders across, 6 px down.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

namespace {

const enginetest::LayoutCase kButtonLabelCases[] = {
    {"a line break starts a line; the button is as wide as its widest line",
     u"<button id=a style='position:absolute;left:0;top:0'>aliceblue<br>#F0F8FF</button>"
     u"<button id=b style='position:absolute;left:0;top:50px'>Go<br></button>",
     {{u"a", "0,0,79,34"}, {u"b", "0,50,30,20"}}},
    // The width set is the border box's: 34 px are left for the label.
    {"the label wraps between words within the width set, Japanese text between characters",
     u"<button id=a style='position:absolute;left:0;top:0;width:50px'>aa bb cc</button>"
     u"<button id=b style='position:absolute;left:0;top:100px;width:56px'>キャンセル</button>",
     {{u"a", "0,0,50,48"}, {u"b", "0,100,56,34"}}},
    {"and within the room the line leaves it; a word wider than the room stands alone",
     u"<div style='position:absolute;left:0;top:0;width:40px'><button id=a>aaa bbb ccc</button></div>"
     u"<div style='position:absolute;left:0;top:100px;width:20px'><button id=b>abcdef</button></div>",
     {{u"a", "0,0,37,48"}, {u"b", "0,0,58,20"}}},
};

TEST(ButtonLabelLayout, LinesBreakAndWrapAsContent) {
  for (const enginetest::LayoutCase& c : kButtonLabelCases) enginetest::ExpectPlaces(c);
}

// Each line is painted on its own: the first at the top of the button, not one line of
// both in its middle.
TEST(ButtonLabelLayout, EachLineIsPainted) {
  CComPtr<engine::Document> doc = enginetest::Load(
      u"<body style='margin:0'><button id=b style='position:absolute;left:0;top:0;width:60px;padding:0;border:0;"
      u"font-size:20px;color:#ff0000;background:#ffffff'>\u2588<br>\u2588</button>"
      u"<button id=one style='position:absolute;left:0;top:150px;padding:0;border:0;font-size:20px'>x</button>");
  painttest::Picture picture(doc, 100, 200);
  auto heightOf = [&](const char16_t* id) {
    const std::string rect = enginetest::OffsetRectText(doc->layout(), doc->elementById(id));
    return std::stoi(rect.substr(rect.rfind(',') + 1));
  };
  const int height = heightOf(u"b");
  ASSERT_EQ(height, 2 * heightOf(u"one"));
  const std::string rect = enginetest::OffsetRectText(doc->layout(), doc->elementById(u"b"));
  EXPECT_GT(picture.count(RECT{0, 0, 60, height / 4}, 0xFF0000), 0) << rect;
  EXPECT_GT(picture.count(RECT{0, height * 3 / 4, 60, height}, 0xFF0000), 0) << rect;
}

// A button of many lines stands on the line by its first line's baseline, as one of one line
// does, not by its middle: the text beside it lines up with its first line.
TEST(ButtonLabelLayout, ALineStandsOnTheFirstLineOfAButton) {
  CComPtr<engine::Document> doc = enginetest::LoadFixedMetric(
      u"<!DOCTYPE html><body style='margin:0'>"
      u"<p style='margin:0'><span id=t1>ab</span><button id=b1>one</button></p>"
      u"<p style='margin:0'><span id=t2>ab</span><button id=b2>one<br>two</button></p>"
      u"<p style='margin:0'><span id=t3>ab</span><button id=b3 style='width:40px'>one two three</button></p>");
  engine::LayoutView& view = doc->layout();
  auto top = [&](const char16_t* id) { return view.offsetRect(doc->elementById(id)).top; };
  const int oneLine = top(u"t1") - top(u"b1");
  EXPECT_EQ(top(u"t2") - top(u"b2"), oneLine) << "broken at <br>";
  EXPECT_EQ(top(u"t3") - top(u"b3"), oneLine) << "wrapped in its width";
}

}  // namespace
