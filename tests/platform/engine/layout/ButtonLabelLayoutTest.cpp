// A <button>'s label lays out as its content: its lines break at <br> and wrap between
// words within the width set or the room it has. With the fixed metrics a control's
// 13.33-px font has characters 7 px wide and lines 14 px high; a button adds 6-px paddings
// and 2-px borders across, 6 px down.
#include <gtest/gtest.h>

#include <string>
#include <utility>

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

// A button of several lines stands on the line by its last line, as an inline block does and
// as browsers place it; a button of one line by that line.
TEST(ButtonLabelLayout, ALineStandsOnTheLastLineOfAButton) {
  CComPtr<engine::Document> doc = enginetest::LoadFixedMetric(
      u"<!DOCTYPE html><body style='margin:0'>"
      u"<p style='margin:0'><span id=t1>ab</span><button id=b1>one</button></p>"
      u"<p style='margin:0'><span id=t2>ab</span><button id=b2>one<br>two</button></p>"
      u"<p style='margin:0'><span id=t3>ab</span><button id=b3 style='width:40px'>one two three</button></p>");
  engine::LayoutView& view = doc->layout();
  auto rect = [&](const char16_t* id) { return view.offsetRect(doc->elementById(id)); };
  const int oneLine = rect(u"t1").top - rect(u"b1").top;
  const int oneHeight = rect(u"b1").bottom - rect(u"b1").top;
  // The lines above the last one stand above the text beside the button.
  for (const auto& [text, button] : {std::pair{u"t2", u"b2"}, std::pair{u"t3", u"b3"}}) {
    const RECT b = rect(button);
    EXPECT_GT(b.bottom - b.top, oneHeight) << "the button " << (text[1] == '2' ? "broken at <br>" : "wrapped") << " has several lines";
    EXPECT_EQ(rect(text).top - b.top, oneLine + (b.bottom - b.top - oneHeight))
        << (text[1] == '2' ? "broken at <br>" : "wrapped in its width");
  }
}

}  // namespace
