// Justified lines, breaks that clear floats and relatively positioned inline boxes, with the
// fixed-metric text measurer (8 px a character, 16 px a line): each case is a page and the
// offset rectangles (left, top, width, height) its inline elements get.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

const enginetest::LayoutCase kLayoutInlineCases[] = {
    // 80 px: "aa bb cc dd" breaks before "dd" (64 px shown), 16 px left for two spaces.
    {"a justified line spreads its spaces; the last line keeps its own",
     u"<p style='width:80px;text-align:justify;margin:0'>aa <b id=b>bb</b> <i id=c>cc</i> <u id=d>dd</u> ee</p>",
     {{u"b", "32,0,16,16"}, {u"c", "64,0,16,16"}, {u"d", "0,16,16,16"}}},
    {"a line ended by a break is not spread; text-align-last spreads the last line",
     u"<p style='width:100px;text-align:justify;margin:0'>aa <b id=b>bb</b><br>"
     u"<span style='display:block;text-align-last:justify'>x <i id=c>y</i></span></p>",
     {{u"b", "24,0,16,16"}, {u"c", "92,16,8,16"}}},
    {"preserved spaces are not spread",
     u"<p style='width:100px;text-align:justify;margin:0;white-space:pre-wrap'>aa <b id=b>bb</b> cc dd ee</p>",
     {{u"b", "24,0,16,16"}}},
    {"an inline-block stands on the baseline of its last line, also one inside a block it holds",
     u"<div id=p>ab<span id=a style='display:inline-block'><div>x</div><div>y</div></span>"
     u"<span id=b style='display:inline-block'><div><div>z</div></div><div style='float:left'>f</div></span></div>"
     u"<div id=q>ab<span id=e style='display:inline-block'><div></div></span></div>",
     // the last lines' baselines on the line's: a stands 16 px higher, b by z's (its float, no
     // line in flow, makes it taller below); an empty one by its bottom
     {{u"p", "0,0,800,48"}, {u"a", "16,0,8,32"}, {u"b", "24,16,8,32"}, {u"q", "0,48,800,16"}}},
    {"a break that clears floats starts the next line below those on its side, and its block holds them",
     u"<div id=a><div style='float:left;width:50px;height:40px'></div><div style='float:right;width:50px;height:70px'></div>"
     u"ab<br clear=left><span id=l>cd</span><br clear=all><span id=b>ef</span></div>"
     u"<div id=c><div style='float:left;width:50px;height:80px'></div>gh<br clear=none><span id=n>ij</span>"
     u"<br clear=right><span id=r>kl</span><br clear=ALL></div><p id=after style='margin:0'>mn</p>",
     {{u"a", "0,0,800,86"}, {u"l", "0,40,16,16"}, {u"b", "0,70,16,16"}, {u"c", "0,86,800,80"}, {u"n", "50,102,16,16"},
      {u"r", "50,118,16,16"}, {u"after", "0,166,800,16"}}},
    {"a relatively positioned inline moves, the rest of the line stays",
     u"<p style='margin:0'>ab <span id=s style='position:relative;left:10px;top:-5px'>cd e</span>"
     u" <b id=b>f</b></p>",
     {{u"s", "34,-5,32,16"}, {u"b", "64,0,8,16"}}},
};

// Client rectangles "left,top,right,bottom" of the elements of a page (inside <body style='margin:0'>).
struct RectCase {
  const char* name;
  const char16_t* html;
  std::vector<std::pair<const char16_t*, const char*>> expected;
};

const RectCase kNested[] = {
    {"what an inline holds moves with it",
     u"ab <span style='position:relative;left:10px;top:-5px'>cd <i id=i>e</i></span>",
     {{u"i", "58,-5,66,11"}}},
    {"right and bottom move the other way; offsets of nested inlines add up, and the outer box "
     "does not grow by its inner box's move",
     u"<span id=o style='position:relative;right:4px;bottom:2px'>a"
     u"<span id=n style='position:relative;left:10px;top:10px'>b</span></span>",
     {{u"o", "-4,-2,12,14"}, {u"n", "14,8,22,24"}}},
};

TEST(LayoutInline, JustifiedAndRelativelyPlacedInlines) {
  for (const enginetest::LayoutCase& c : kLayoutInlineCases) enginetest::ExpectPlaces(c);
}

TEST(LayoutInline, NestedRelativeInlinesAddTheirOffsets) {
  for (const RectCase& c : kNested) {
    SCOPED_TRACE(c.name);
    CComPtr<Document> doc = enginetest::LoadFixedMetric(std::u16string(u"<body style='margin:0'>") + c.html);
    LayoutView& view = doc->layout();
    for (const auto& [id, rect] : c.expected)
      EXPECT_EQ(enginetest::RectText(view.boundingClientRect(doc->elementById(id))), rect) << enginetest::Narrow(id);
  }
}

TEST(LayoutInline, AnInlineBlockInsideARelativeInlineMovesWithIt) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><span style='position:relative;left:20px;top:3px'>a"
      u"<span id=ib style='display:inline-block;width:10px;height:10px'></span></span></body>");
  LayoutView& view = doc->layout();
  RECT r = view.boundingClientRect(doc->elementById(u"ib"));
  EXPECT_EQ(enginetest::RectText(r), "28,6,38,16");
}

}  // namespace

// A picture's align attribute places it on the line as browsers place it: "middle" its middle
// on the baseline, "bottom" its bottom on the baseline, "absmiddle" its middle at the middle of
// the text's small letters, "absbottom" its bottom at the line's, "texttop" its top at the
// text's. The browser puts the text 6, 26, 10.2, 24 and 0 px down; its face's baseline stands
// a pixel lower than the fixed-metric one.
TEST(LayoutInline, APicturesAlignAttributePlacesItOnTheLine) {
  struct Case {
    const char16_t* align;
    const char* text;  // the offset rectangle of the text after the picture
  };
  const Case cases[] = {{u"middle", "36,7,16,16"},
                        {u"bottom", "36,27,16,16"},
                        {u"absmiddle", "36,11,16,16"},
                        {u"absbottom", "36,24,16,16"},
                        {u"texttop", "36,0,16,16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(enginetest::Narrow(c.align));
    auto doc = enginetest::LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><div>ab<img src=missing.png "
                                                          u"width=20 height=40 align=") +
                                           c.align + u"><span id=s>cd</span></div></body>");
    LayoutView& view = enginetest::FixedMetricLayout(doc);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"s")), c.text);
  }
}

// Japanese text breaks between any two characters but before closing brackets, iteration marks
// and most punctuation; small kana and the prolonged sound mark may begin a line, as browsers
// break it (a help page's "デザインビュー" broke before "ー" in the browser). In a 48-px line
// of 16-px characters the fourth character either begins the second line or takes the one
// before it along.
TEST(LayoutInline, JapaneseLinesBreakBeforeSmallKanaButNotBeforePunctuation) {
  struct Case {
    const char16_t* fourth;
    const char* place;  // the offset rectangle of the fourth character
  };
  const Case cases[] = {{u"ー", "0,16,16,16"}, {u"ュ", "0,16,16,16"}, {u"っ", "0,16,16,16"},
                        {u"。", "16,16,16,16"}, {u"」", "16,16,16,16"}, {u"々", "16,16,16,16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(enginetest::Narrow(c.fourth));
    auto doc = enginetest::LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><div style='width:48px'>"
                                                          u"デザイ<span id=s>") +
                                           c.fourth + u"</span></div></body>");
    LayoutView& view = enginetest::FixedMetricLayout(doc);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"s")), c.place);
  }
}
