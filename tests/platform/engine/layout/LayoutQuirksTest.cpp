// Pages without a DOCTYPE (quirks mode) or with an old one (limited quirks) are laid
// out as browsers lay them out: lines as high as what they hold, images alone in
// table cells without the line's descent, tables starting their text afresh, cell
// heights counting paddings, and the root and body filling the view; pages with a
// DOCTYPE keep the standard layout.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using namespace enginetest;

namespace {

constexpr const char16_t* kQuirks = u"";
constexpr const char16_t* kLimited =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
constexpr const char16_t* kStandards = u"<!DOCTYPE html>";

}  // namespace

TEST(LayoutQuirks, EachModeLaysOutAsBrowsersDo) {
  struct Case {
    const char* name;
    const char16_t* body;  // inside <body style='margin:0'>
    const char16_t* id;
    const char* quirks;     // offset rectangle "left,top,width,height" in each mode
    const char* limited;
    const char* standards;
  };
  const Case cases[] = {
      // the block's strut does not count, nor an inline box without text: only the 13-px text
      {"small text", u"<div id=d><span style='font-size:13px'><b>small</b></span></div>", u"d", "0,0,800,13",
       "0,0,800,13", "0,0,800,16"},
      // an image alone in a cell: no descent below it
      {"image in cell", u"<table cellspacing=0 cellpadding=0><tr><td id=c><img src=x width=20 height=30></td></tr></table>",
       u"c", "0,0,20,30", "0,0,20,30", "0,0,20,33"},
      // a line break beside text stands on the baseline without height
      {"break", u"<div>abc<br id=br>d</div>", u"br", "24,13,0,0", "24,13,0,0", "24,0,0,16"},
      // a line of nothing but a break is still a line
      {"blank line", u"<div id=d>a<br><br>b</div>", u"d", "0,0,800,48", "0,0,800,48", "0,0,800,48"},
      // a table does not take the size and alignment of the text around it
      {"table text", u"<center style='font-size:20px'><table width=200><tr><td><span id=s>ab</span></td></tr></table></center>",
       u"s", "1,1,16,16", "88,1,20,20", "88,1,20,20"},
      // a cell's height counts its paddings and borders
      {"cell height", u"<table cellspacing=0><tr><td id=c height=40 style='padding:6px'>x</td></tr></table>", u"c",
       "0,0,20,40", "0,0,20,52", "0,0,20,52"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::pair<const char16_t*, const char*> modes[] = {{kQuirks, c.quirks}, {kLimited, c.limited}, {kStandards, c.standards}};
    for (const auto& [doctype, expected] : modes) {
      auto doc = LoadFixedMetric(std::u16string(doctype) + u"<body style='margin:0'>" + c.body + u"</body>");
      LayoutView& view = FixedMetricLayout(doc);
      EXPECT_EQ(OffsetRectText(view, doc->elementById(c.id)), expected) << Narrow(doctype);
    }
  }
}

TEST(LayoutQuirks, RootAndBodyFillTheViewInQuirksModeOnly) {
  for (bool quirks : {true, false}) {
    SCOPED_TRACE(quirks ? "quirks" : "standards");
    auto doc = LoadFixedMetric(std::u16string(quirks ? u"" : u"<!DOCTYPE html>") + u"<body style='margin:8px'>x</body>",
                               800, 600);
    LayoutView& view = FixedMetricLayout(doc, 800, 600);
    Element* body = doc->body();
    // left, top, right, bottom
    EXPECT_EQ(RectText(view.boundingClientRect(body)), quirks ? "8,8,792,592" : "8,8,792,24");
    // a smaller view: the body follows it
    view.setViewportSize(800, 300);
    view.update();
    EXPECT_EQ(RectText(view.boundingClientRect(body)), quirks ? "8,8,792,292" : "8,8,792,24");
    // a body of its own height keeps it
    body->setAttribute(u"style", u"margin:8px;height:50px");
    view.update();
    EXPECT_EQ(RectText(view.boundingClientRect(body)), "8,8,792,58");
  }
}
