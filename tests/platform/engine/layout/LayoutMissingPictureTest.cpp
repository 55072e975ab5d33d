// A picture that cannot be read takes the room browsers give it: the size its width and
// height ask for, its alternative text as a line of text, or the broken-picture icon alone,
// by the page's mode, the sizes it asks for and its alt attribute. The sizes are those a
// browser gave these pictures.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using namespace enginetest;

namespace {

std::string SizeText(LayoutView& view, Element* e) {
  RECT r = view.offsetRect(e);
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

}  // namespace

TEST(LayoutMissingPicture, TakesTheRoomBrowsersGiveItInEachMode) {
  struct Case {
    const char* name;
    const char16_t* img;  // the attributes of an <img src=missing.png>
    const char* standards;
    const char* quirks;
  };
  const Case cases[] = {
      // no alternative text: the box asked for in both modes
      {"empty alt, width and height", u"alt='' width=120 height=40", "120x40", "120x40"},
      {"empty alt, sized by style", u"alt='' style='width:60px;height:30px'", "60x30", "60x30"},
      // an alternative text: a line of it after the 16-px icon, but the box in quirks mode
      {"alt text, width and height", u"alt='abc' width=120 height=40", "40x16", "120x40"},
      // one size alone: in quirks mode a square of it
      {"alt text, height alone", u"alt='abc' height=40", "40x16", "40x40"},
      {"no alt, width alone", u"width=120", "16x16", "120x120"},
      {"no alt, no size", u"", "16x16", "16x16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool quirks : {false, true}) {
      auto doc = LoadFixedMetric(std::u16string(quirks ? u"" : u"<!DOCTYPE html>") +
                                 u"<body style='margin:0'><img id=p src='missing.png' " + c.img + u"></body>");
      LayoutView& view = FixedMetricLayout(doc);
      EXPECT_EQ(SizeText(view, doc->elementById(u"p")), quirks ? c.quirks : c.standards) << (quirks ? "quirks" : "standards");
    }
  }
}

TEST(LayoutMissingPicture, AnImageButtonShowsItsAlternativeTextUnlessItHasASize) {
  // In the control's 13.33-px font: narrow characters 7 px, wide ones 13, a line 14 high
  // beside the 16-px icon.
  struct Case {
    const char* name;
    const char16_t* input;  // the attributes of an <input type=image src=missing.png>
    const char* size;
  };
  const Case cases[] = {
      {"its alt text after the icon", u"alt='abc'", "37x16"},
      {"without alt, the label of a submit button", u"", "42x16"},
      {"an empty alt shows nothing", u"alt=''", "0x0"},
      {"the width and height it asks for", u"alt='abc' width=100 height=50", "100x50"},
      {"the size its style asks for", u"alt='abc' style='width:100px;height:50px'", "100x50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><input id=p type=image src='missing.png' ") +
                               c.input + u"></body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(SizeText(view, doc->elementById(u"p")), c.size);
  }
}

TEST(LayoutMissingPicture, OneOfASizeOfItsOwnStandsOnTheFootOfItsContent) {
  // In a 16-px line (ascent 13, descent 3) a 30-px high picture's content ends on the
  // baseline; its bottom padding, border and margin hang below it.
  struct Case {
    const char* name;
    const char16_t* style;
    const char* line;  // the line's height and the top of the text after the picture
  };
  const Case cases[] = {
      {"nothing below its content", u"", "33 17"},
      {"padding and border below", u"padding:7px 7px 3px;border-bottom:5px solid", "45 24"},
      {"a margin below", u"margin-bottom:6px", "36 17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><div id=d>A<img src='missing.png' width=40 height=30 style='") +
                               c.style + u"'><span id=s>x</span></div></body>");
    LayoutView& view = FixedMetricLayout(doc);
    const RECT line = view.offsetRect(doc->elementById(u"d"));
    const RECT text = view.offsetRect(doc->elementById(u"s"));
    EXPECT_EQ(std::to_string(line.bottom - line.top) + " " + std::to_string(text.top), c.line);
  }
}

TEST(LayoutMissingPicture, AnImageButtonOfItsOwnSizeStandsOnItsAltTextsBaseline) {
  // Its text (13.33 px: ascent 11) in its top left corner stands on the line's baseline (a
  // 16-px line: ascent 13), the box hanging below: the line is 13 + 39 px high.
  auto doc = LoadFixedMetric(u"<!DOCTYPE html><body style='margin:0'><div id=d>A<input id=p type=image src='missing.png' "
                             u"alt='Go' width=100 height=50><span id=s>B</span></div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"p")), "8,2,100,50");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"s")), "108,0,8,16");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"d")), "0,0,800,52");
}
