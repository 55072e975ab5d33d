// Text as shown (text-transform), DETAILS closed and open, and elements without a
// box of their own (BR, empty inlines) answering their place in the flow.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/engine/EngineTestUtil.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"

using namespace engine;
using namespace enginetest;

TEST(LayoutTextAndFlow, TextTransformChangesTheShownTextOnly) {
  struct Case {
    const char16_t* html;
    const char* shown;
  };
  const Case cases[] = {
      {u"<p style='text-transform:uppercase'>Hello wörld</p>", "\"HELLO WÖRLD\""},
      {u"<p style='text-transform:lowercase'>MiXeD</p>", "\"mixed\""},
      {u"<p style='text-transform:capitalize'>the quick-brown fox's tail</p>", "\"The Quick-Brown Fox's Tail\""},
      {u"<div style='text-transform:uppercase'><p style='text-transform:none'>keep</p></div>", "\"keep\""},
      {u"<div style='text-transform:uppercase'><span>inherited</span></div>", "\"INHERITED\""},
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<body>") + c.html + u"</body>");
    std::string dump = DumpBoxTree(FixedMetricLayout(doc));
    EXPECT_NE(dump.find(c.shown), std::string::npos) << c.shown << "\n" << dump;
  }
  // The page's text is unchanged.
  auto doc = LoadFixedMetric(u"<body><p id=p style='text-transform:uppercase'>abc</p></body>");
  FixedMetricLayout(doc);
  EXPECT_EQ(Narrow(doc->elementById(u"p")->innerText()), "abc");
}

// A closed DETAILS shows its summary only; the rest is laid out below the summary as
// if the details were open, so that it answers its rectangles, but takes no room and
// is neither painted nor hit.
TEST(LayoutTextAndFlow, ClosedDetailsShowOnlyTheirSummary) {
  auto doc = LoadFixedMetric(
      u"<body style='margin:0'><details id=d><p id=p>hidden text</p><summary id=s>More</summary>tail</details>"
      u"<div id=after>after</div></body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"s")), "0,0,800,16");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"d")), "0,0,800,16");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"after")), "0,16,800,16");
  ASSERT_NE(view.boxOf(doc->elementById(u"p")), nullptr);
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"p")), "0,32,800,16");  // below the summary, with its margin
  EXPECT_EQ(view.elementFromPoint(10, 20), doc->elementById(u"after"));
  EXPECT_NE(view.elementFromPoint(10, 40), doc->elementById(u"p"));
  EXPECT_EQ(view.layers().size(), 1u);
  doc->elementById(u"d")->setAttribute(u"open", u"");
  view.update();
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"after")), "0,80,800,16");  // p with margins, summary, tail
}

TEST(LayoutTextAndFlow, LineBreaksAndEmptyInlinesAnswerTheirPlace) {
  auto doc = LoadFixedMetric(u"<!DOCTYPE html><body style='margin:0'>abc<br id=br>de<span id=empty></span>f</body>");
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"br"))), "24,0,24,16");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"br")), "24,0,0,16");
  EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"empty"))), "16,16,16,32");
  EXPECT_EQ(OffsetRectText(view, doc->elementById(u"empty")), "16,16,0,16");
}

// A line breaks after a hyphen followed by a letter (also one that starts a word, as
// browsers break option lists), and before a digit only inside a word ("1-" / "2"), never in
// a negative number.
TEST(LayoutTextAndFlow, LinesBreakAfterHyphensBeforeLetters) {
  struct Case {
    const char16_t* html;
    const char* span;  // the span's bounding rectangle "left,top,right,bottom"
  };
  const Case cases[] = {
      {u"xx <span id=s>base-passwd</span>", "0,0,64,32"},    // "xx base-" / "passwd"
      {u"abcdef <span id=s>-long</span>", "0,0,64,32"},    // "abcdef -" / "long"
      {u"abcdef <span id=s>a-3456</span>", "0,0,72,32"},   // "abcdef a-" / "3456"
      {u"abcdef <span id=s>-3456</span>", "0,16,40,32"},   // a negative number: no break
      {u"abcdef <span id=s>a--bcde</span>", "0,0,80,32"},  // after the second of two: "abcdef a--" / "bcde"
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><div style='width:80px'>") + c.html +
                               u"</div></body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"s"))), c.span) << Narrow(c.html);
  }
}

// A line breaks before and after an em dash and after an en dash with no space beside them, as
// browsers break "git—read" in running text; never between two em dashes, before an en dash, or
// before the punctuation that follows a dash.
TEST(LayoutTextAndFlow, LinesBreakBesideDashes) {
  struct Case {
    const char16_t* html;
    const char* span;  // the span's bounding rectangle "left,top,right,bottom"
  };
  const Case cases[] = {
      {u"xx <span id=s>abcdef\u2014ghij</span>", "0,0,80,32"},    // "xx abcdef—" / "ghij"
      {u"x <span id=s>abcdefgh\u2014ij</span>", "0,0,80,32"},     // "x abcdefgh" / "—ij"
      {u"xx <span id=s>abcdef\u2013ghij</span>", "0,0,80,32"},    // "xx abcdef–" / "ghij"
      {u"x <span id=s>abcdefgh\u2013i</span>", "0,16,80,32"},     // "x" / "abcdefgh–i"
      {u"xx <span id=s>abcdef\u2014,ij</span>", "0,0,72,32"},     // "xx abcdef" / "—,ij"
      {u"x <span id=s>abcdefg\u2014\u2014ij</span>", "0,0,72,32"}, // "x abcdefg" / "——ij"
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><div style='width:80px'>") + c.html +
                               u"</div></body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"s"))), c.span) << Narrow(c.html);
  }
}

// Half the leading goes above the text, rounded down to a whole pixel, and the leading is
// that of the exact line height: line-height 1.4 of 14 px is 19.6 px, which leaves 5.6 px over
// the 14 px face, 2 px above it (not the 3 px of a line height rounded to 20 first).
TEST(LayoutTextAndFlow, HalfTheExactLeadingStandsAboveTheText) {
  struct Case {
    const char16_t* style;
    const char* span;  // the span's bounding rectangle "left,top,right,bottom"
  };
  const Case cases[] = {
      {u"font-size:14px;line-height:1.4", "0,2,14,16"},
      {u"font-size:16px;line-height:1.6", "0,4,16,20"},
      {u"font-size:16px;line-height:24px", "0,4,16,20"},
      {u"font-size:20px;line-height:1.15", "0,1,20,21"},
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><p style='margin:0;") + c.style +
                               u"'><span id=s>ab</span></p></body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"s"))), c.span) << Narrow(c.style);
  }
}

// What clears a float stands below the float's margin box with its fractions: where the float
// stands, its height and its margins (a heading of 1.17em with a line height of 1.3 and half an
// em below it, floated, is 24.34 + 9.36 px high).
TEST(LayoutTextAndFlow, ClearanceKeepsTheFractionsOfTheFloat) {
  struct Case {
    const char16_t* before;  // what stands in the flow before the float
    const char16_t* floated; // the float's style
    const char* cleared;     // the cleared box's bounding rectangle
  };
  const Case cases[] = {
      {u"", u"height:20.4px;margin-bottom:0.4px", "0,21,100,31"},
      {u"<div style='height:10.4px'></div>", u"height:10.4px", "0,21,100,31"},
      {u"", u"font-size:18.72px;line-height:1.3;margin-bottom:0.5em", "0,34,100,44"},
      {u"<div style='height:0.3px'></div>", u"height:10px;margin-top:0.3px", "0,11,100,21"},
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'>") + c.before +
                               u"<div style='float:left;width:50px;" + c.floated + u"'>x</div>" +
                               u"<div id=c style='clear:left;width:100px;height:10px'></div></body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"c"))), c.cleared) << Narrow(c.floated);
  }
}

// Paddings with fractions add up with them: half an em of 13 px above and below two lines of
// 16.25 px make a box 47.5 px high with its borders, not the 49 px of paddings rounded each;
// a border-box height stays the height given.
TEST(LayoutTextAndFlow, PaddingsKeepTheirFractions) {
  struct Case {
    const char16_t* style;
    const char* next;  // the bounding rectangle of the box that follows
  };
  const Case cases[] = {
      {u"font-size:13px;line-height:1.25;padding:0.5em;border:1px solid", "0,48,100,58"},
      {u"font-size:13px;line-height:1.25;padding:0.5em 0 0", "0,39,100,49"},
      {u"font-size:13px;height:100px;box-sizing:border-box;padding:0.5em", "0,100,100,110"},
      {u"font-size:13px;height:20px;padding:0.5em 0", "0,33,100,43"},
  };
  for (const auto& c : cases) {
    auto doc = LoadFixedMetric(std::u16string(u"<!DOCTYPE html><body style='margin:0'><div style='") + c.style +
                               u"'>a<br>b</div><div id=n style='width:100px;height:10px'></div></body>");
    LayoutView& view = FixedMetricLayout(doc);
    EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"n"))), c.next) << Narrow(c.style);
  }
}

// A line holding a superscript or a subscript is taller by the shift with its fractions (up a
// third of 16 px and a pixel, down a fifth and a pixel): twelve such lines stand 294.19 px high
// in a browser with these faces (tests/fixtures/layout/sup-lines.html), 6 px more than with the
// shifts rounded.
TEST(LayoutTextAndFlow, SuperscriptsRaiseTheirLinesByTheExactShift) {
  std::u16string html = u"<!DOCTYPE html><body style='margin:0;font-size:16px'>";
  for (int i = 1; i <= 12; ++i) html += u"<p style='margin:0'>Footnote<sup>1</sup> and H<sub>2</sub>O.</p>";
  html += u"<div id=end style='width:10px'>x</div></body>";
  auto doc = LoadFixedMetric(html);
  LayoutView& view = FixedMetricLayout(doc);
  EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(u"end"))), "0,294,10,310");
}

// Lengths with fractions are taken in as browsers take them, in 64ths of a pixel, so that a
// long flow of them ends where the browser's ends: a line height of a factor is cut down
// (100 lines of 1.4 at 16 px are 2239.06 px, not 2240), one of a length taken to the nearest
// 64th (100 lines of 22.4px are 2240.63); 100 margins of 0.7 px are 68.75 px, not 70.
TEST(LayoutTextAndFlow, FractionsAddUpInSixtyFourthsOfAPixel) {
  struct Case {
    const char* name;
    std::u16string repeated;  // written 100 times inside the first DIV
    const char16_t* style;
    const char* after;  // the offset rectangle of the DIV after it
  };
  const Case cases[] = {
      {"lines of line-height 1.4 at 16 px", u"x<br>", u"line-height:1.4", "0,2239,800,0"},
      {"lines of line-height 22.4px", u"x<br>", u"line-height:22.4px", "0,2241,800,0"},
      {"lines of line-height 140% at 16 px", u"x<br>", u"line-height:140%", "0,2241,800,0"},
      {"lines of line-height 125% at 12.545 px", u"x<br>", u"font-size:12.545px;line-height:125%", "0,1569,800,0"},
      {"lines of line-height 1.25 at 12.545 px", u"x<br>", u"font-size:12.545px;line-height:1.25", "0,1567,800,0"},
      {"blocks with fractional margins", u"<div style='height:1px;margin-bottom:0.7px'></div>", u"", "0,169,800,0"},
  };
  for (const Case& c : cases) {
    std::u16string html = u"<body style='margin:0'><div style='" + std::u16string(c.style) + u"'>";
    for (int i = 0; i < 100; ++i) html += c.repeated;
    html += u"</div><div id=after></div></body>";
    CComPtr<Document> doc = enginetest::Load(html);
    LayoutView& view = enginetest::FixedMetricLayout(doc);
    EXPECT_EQ(enginetest::OffsetRectText(view, doc->elementById(u"after")), c.after) << c.name;
  }
}

// A box stands where its exact place on the page rounds to, not where the roundings of
// its ancestors' places add up to: ten boxes each 1.39 px below the top of the one they
// stand in put the innermost 13.9 px down, at 14 (each rounded on its own: 10). Its
// rectangles, its lines and what a point hits agree with that place, and laying the page
// out again keeps it.
TEST(LayoutTextAndFlow, DeepBoxesStandWhereTheirExactPlaceRoundsTo) {
  std::u16string html = u"<body style='margin:0'>";
  for (int i = 0; i < 10; ++i) html += u"<div style='border-top:1px solid;margin-top:0.4px'>";
  html += u"<div id=in style='height:20px'>x</div>";
  for (int i = 0; i < 10; ++i) html += u"</div>";
  html += u"</body>";
  CComPtr<Document> doc = Load(html);
  LayoutView& view = FixedMetricLayout(doc);
  Element* in = doc->elementById(u"in");
  EXPECT_EQ(RectText(view.boundingClientRect(in)), "0,14,800,34");
  EXPECT_EQ(view.elementFromPoint(5, 14), in);
  EXPECT_NE(view.elementFromPoint(5, 13), in);
  const LayoutBox* box = view.boxOf(in);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->lines().size(), 1u);
  EXPECT_EQ(view.pagePosition(box).y + box->lines()[0].y, 14);
  // Again after a change that lays the box out again, and after a whole new layout.
  in->setAttribute(u"style", u"height:20px;color:red");
  EXPECT_EQ(RectText(view.boundingClientRect(in)), "0,14,800,34");
  view.recalc(true);
  EXPECT_EQ(RectText(view.boundingClientRect(in)), "0,14,800,34");
}

TEST(LayoutTextAndFlow, AClosedDetailsKeepsItsSummarysBottomMargin) {
  // Chromium's rectangles (scripts/browser-facts): the summary's top margin leaves a closed
  // details as any first child's does, its bottom margin stays inside; an open one lets its
  // last child's margin through.
  CComPtr<Document> doc = Load(
      u"<body style='margin:0;font:16px sans-serif'>"
      u"<div><details id=closed><summary style='margin:8px 0;padding:8px 0'>History</summary><p>hidden</p></details></div>"
      u"<div><details id=bare><summary style='margin:10px 0'>Only a summary</summary></details></div>"
      u"<div><details id=open open><summary style='margin:8px 0'>Open</summary><p style='margin:12px 0'>shown</p></details></div>"
      u"<div id=after>after</div></body>");
  LayoutView& view = doc->layout();
  view.setViewportSize(1000, 800);
  const struct {
    const char16_t* id;
    const char* rect;  // left, top, right, bottom
  } cases[] = {{u"closed", "0,8,1000,50"}, {u"bare", "0,60,1000,88"}, {u"open", "0,96,1000,144"}, {u"after", "0,156,1000,174"}};
  for (const auto& c : cases) EXPECT_EQ(RectText(view.boundingClientRect(doc->elementById(c.id))), c.rect) << Narrow(c.id);
}
