// ::before and ::after: boxes the rules make inside an element, first and last, showing the
// text of their content, laid out and painted as any box but belonging to no node of the
// page. With the fixed-metric measurer (8 px a character of a 16-px font, 16 px a line).
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/TextNode.h"
#include "platform/engine/layout/BoxTreeDump.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/base/Utf.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;

namespace {

const enginetest::LayoutCase kGeneratedCases[] = {
    {"a string before the element's content moves it along the line",
     u"<style>p::before{content:'ab'}</style><p style='margin:0'><span id=s>cd</span></p>",
     {{u"s", "16,0,16,16"}}},
    {"the old one-colon form, and ::after inside an inline element widens it",
     u"<style>p:before{content:'a'} span::after{content:\"xyz\"}</style>"
     u"<p style='margin:0'><span id=s>cd</span><b id=b>e</b></p>",
     {{u"s", "8,0,40,16"}, {u"b", "48,0,8,16"}}},
    {"attr(), escapes, quotes and several parts run together",
     u"<style>p::before{content:open-quote attr(data-x) '\\41 B' \"\\\"\" close-quote}</style>"
     u"<p data-x=abc style='margin:0'><span id=s>cd</span></p>",
     {{u"s", "64,0,16,16"}}},  // "abcAB"" between two quotes: 8 characters
    {"a missing attribute gives nothing, the rest of the value still shows",
     u"<style>p::before{content:attr(title) 'ab'}</style><p style='margin:0'><span id=s>cd</span></p>",
     {{u"s", "16,0,16,16"}}},
    {"url() is left out, a counter no element sets shows 0; a value of nothing else makes no box",
     u"<style>p::before{content:counter(item) 'ab' url(x.png)} p.u::before{content:url(x.png)}"
     u" p.u::after{content:url(y.png);display:block;height:40px}</style>"
     u"<p style='margin:0'><span id=s>cd</span></p><p class=u style='margin:0'><span id=u>cd</span></p><i id=i>z</i>",
     {{u"s", "24,0,16,16"}, {u"u", "0,16,16,16"}, {u"i", "0,32,8,16"}}},
    {"content none or normal, and a later or more specific rule, decide",
     u"<style>p::before{content:'abcd'} p.n::before{content:none} p.m::before{content:normal}"
     u" #q::before{content:'a'} p.z::before{content:'abc'}</style>"
     u"<p class=n style='margin:0'><span id=n>x</span></p><p class=m style='margin:0'><span id=m>x</span></p>"
     u"<p id=q class=z style='margin:0'><span id=q1>x</span></p>",
     {{u"n", "0,0,8,16"}, {u"m", "0,16,8,16"}, {u"q1", "8,32,8,16"}}},
    {"rules found by attribute and by nothing but a pseudo-class",
     u"<style>[data-k]::before{content:'a'} p > :first-child::before{content:'z'}</style>"
     u"<p data-k style='margin:0'><span id=s>cd</span><span id=t>e</span></p>",
     {{u"s", "8,0,24,16"}, {u"t", "32,0,8,16"}}},
    {"the pseudo-element inherits the element's font",
     u"<style>p{font-size:32px;margin:0} p::before{content:'a'}</style><p><span id=s>c</span></p>",
     {{u"s", "16,0,16,32"}}},
    {"a block ::before with its own sizes stands above the content; a float beside it",
     u"<style>p{margin:0} p.b::before{content:'';display:block;height:20px;border-top:4px solid}"
     u" p.f::before{content:'x';float:left;width:30px;height:10px}</style>"
     u"<p class=b><span id=b>x</span></p><p class=f><span id=f>y</span></p>",
     {{u"b", "0,24,8,16"}, {u"f", "30,40,8,16"}}},
    {"the clearfix: a table ::after clearing both makes the container hold its floats",
     u"<style>.c::after{content:\"\";display:table;clear:both}</style>"
     u"<div id=c class=c><div style='float:left;width:10px;height:50px'></div></div><div id=n>x</div>",
     {{u"c", "0,0,800,50"}, {u"n", "0,50,800,16"}}},
    {"an element of display none makes none; its hidden content neither",
     u"<style>div::before{content:'x';display:block}</style>"
     u"<div style='display:none'><div></div></div><div id=d></div><span id=s>y</span>",
     {{u"d", "0,0,800,16"}, {u"s", "0,16,8,16"}}},
    {"replaced elements and form controls get none",
     u"<style>img::before,input::before,br::after{content:'xxxxxxxxxx'}</style>"
     u"<img id=i style='width:10px;height:10px'><br><span id=s>a</span>",
     {{u"i", "0,0,10,10"}, {u"s", "0,10,8,16"}}},
};

// counter() shows the counters the elements before it, and their ::before and ::after, reset
// and increment: the width of its digits tells the value.
const enginetest::LayoutCase kCounterCases[] = {
    {"each element's increment counts, in the page's order",
     u"<style>p{margin:0;counter-increment:c} p::before{content:counter(c)}</style>"
     u"<p>a</p><p>a</p><p>a</p><p>a</p><p>a</p><p>a</p><p>a</p><p>a</p><p><span id=a>x</span></p>"
     u"<p><span id=b>x</span></p>",
     {{u"a", "8,128,8,16"}, {u"b", "16,144,8,16"}}},
    {"a reset starts a counter for what follows in its parent; outside that parent it is gone",
     u"<style>p{margin:0;counter-increment:c} p::before{content:counter(c) '.'}</style>"
     u"<section><div style='counter-reset:c 98'><p><span id=a>x</span></p><p><span id=b>x</span></p></div>"
     u"<p><span id=c>x</span></p></section><p><span id=d>x</span></p>",
     {{u"a", "24,0,8,16"}, {u"b", "32,16,8,16"}, {u"c", "32,32,8,16"}, {u"d", "16,48,8,16"}}},
    {"a ::before's own increment adds to the counter in scope, or starts one of its own",
     u"<style>p{margin:0} p::before{counter-increment:n 5;content:counter(n)}</style>"
     u"<section><div style='counter-reset:n'><p><span id=a>x</span></p><p><span id=b>x</span></p></div></section>"
     u"<p><span id=c>x</span></p><p><span id=d>x</span></p>",
     {{u"a", "8,0,8,16"}, {u"b", "16,16,8,16"}, {u"c", "8,32,8,16"}, {u"d", "8,48,8,16"}}},
    {"an ::after counts what the element holds; the decimal and none styles",
     u"<style>b{counter-increment:c 10} .p::before{content:counter(c, decimal)} .p::after{content:counter(c)}"
     u" .q::before{content:counter(c, none) 'z'}</style>"
     u"<div><span id=p class=p>x<b id=b>y</b></span></div><div><span id=q class=q>x</span></div>",
     {{u"p", "0,0,40,16"}, {u"b", "16,0,8,16"}, {u"q", "0,16,16,16"}}},
};

TEST(GeneratedContent, CountersShowTheirValues) {
  for (const enginetest::LayoutCase& c : kCounterCases) enginetest::ExpectPlaces(c);
}

// Numbered headings renumber as headings come and go before them.
TEST(GeneratedContent, CountersFollowChangesBeforeThem) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><style>h2{margin:0;font-size:16px;counter-increment:h}"
      u" h2::before{content:counter(h) '. '}</style>"
      u"<h2>a</h2><h2>b</h2><h2>c</h2><h2>d</h2><h2>e</h2><h2>f</h2><h2>g</h2><h2>h</h2>"
      u"<h2 id=last><span id=s>i</span></h2>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  Element* s = doc->elementById(u"s");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "24,128,8,16");  // "9. "
  CComPtr<Element> h2 = doc->createElement(u"h2");
  ASSERT_EQ(Document::InsertNode(doc->body(), h2, doc->elementById(u"last")), S_OK);
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "32,144,8,16");  // "10. "
  Document::SetAttribute(h2, u"style", u"counter-increment:none");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "24,144,8,16");
}

TEST(GeneratedContent, BoxesTakeTheirPlaces) {
  for (const enginetest::LayoutCase& c : kGeneratedCases) enginetest::ExpectPlaces(c);
}

// The page's markup and text are untouched: the content shows, but no node holds it.
TEST(GeneratedContent, NoNodeOfThePageHoldsIt) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><style>p::before{content:'XXXX'} p::after{content:'YY'}</style><p id=p style='margin:0'>ab</p>"
      u"<p id=q style='margin:0'>cd</p>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  Element* p = doc->elementById(u"p");
  Node* ab = p->firstChild();
  EXPECT_EQ(enginetest::OffsetRectText(view, p), "0,0,800,16");
  EXPECT_EQ(enginetest::Narrow(p->innerText()), "ab");
  EXPECT_EQ(enginetest::Narrow(p->innerHtml()), "ab");
  EXPECT_EQ(p->childCount(), 1u);
  // The caret before the text stands after the ::before.
  CaretPlace place;
  ASSERT_TRUE(view.placeOf({ab, 0}, place));
  EXPECT_EQ(place.x, 32);
  ASSERT_TRUE(view.placeOf({ab, 2}, place));
  EXPECT_EQ(place.x, 48);
  // A click on the generated text selects its element and places the caret in the page's text.
  EXPECT_EQ(view.elementFromPoint(4, 8), p);
  EXPECT_EQ(view.elementFromPoint(52, 8), p);
  Boundary at;
  ASSERT_TRUE(view.positionFromPoint(4, 8, at));
  EXPECT_EQ(at.node, ab);
  EXPECT_EQ(at.offset, 0u);
  ASSERT_TRUE(view.positionFromPoint(60, 8, at));
  EXPECT_EQ(at.node, ab);
  EXPECT_EQ(at.offset, 2u);
  // A step down from the first line lands in the second one's text, past its ::before.
  ASSERT_TRUE(view.placeOf({ab, 1}, place));
  CaretPlace below;
  ASSERT_TRUE(view.positionOnAdjacentLine(place, true, -1, at, &below));
  EXPECT_EQ(at.node, doc->elementById(u"q")->firstChild());
  EXPECT_EQ(at.offset, 1u);
}

// A block ::before of its own lines gives the caret no place there either.
TEST(GeneratedContent, ABlockBeforeTakesNoCaret) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><style>p::before{content:'XXXX';display:block}</style><p id=p style='margin:0'>ab</p>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  Element* p = doc->elementById(u"p");
  EXPECT_EQ(enginetest::OffsetRectText(view, p), "0,0,800,32");
  EXPECT_EQ(view.elementFromPoint(4, 4), p);
  Boundary at;
  ASSERT_TRUE(view.positionFromPoint(4, 4, at));
  EXPECT_EQ(at.node, p->firstChild());
}

// Edits, class changes and sheet changes lay the page out again with the content rebuilt.
TEST(GeneratedContent, RelayoutRebuildsIt) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><style id=sheet>span::after{content:'!!'} .on::before{content:'>'}</style>"
      u"<p style='margin:0'><span id=s>ab</span></p>");
  LayoutView& view = enginetest::FixedMetricLayout(doc);
  Element* s = doc->elementById(u"s");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "0,0,32,16");
  // Typing into the element: the text is what was typed, the content stays after it.
  Document::ReplaceData(s->firstChild(), 2, 0, u"c");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "0,0,40,16");
  EXPECT_EQ(enginetest::Narrow(s->innerText()), "abc");
  EXPECT_EQ(enginetest::Narrow(s->parentElement()->innerHtml()), "<span id=\"s\">abc</span>");
  // A class that brings a ::before.
  Document::SetAttribute(s, u"class", u"on");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "0,0,48,16");
  // A new element typed inside keeps the content around it.
  CComPtr<Element> b = doc->createElement(u"b");
  ASSERT_EQ(Document::InsertNode(b, doc->createTextNode(u"d"), nullptr), S_OK);
  ASSERT_EQ(Document::InsertNode(s, b, nullptr), S_OK);
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "0,0,56,16");
  // The sheet changed: the ::after goes.
  Element* sheet = doc->elementById(u"sheet");
  Document::ReplaceData(sheet->firstChild(), 0, sheet->firstChild()->data().size(),
                        u".on::before{content:'>' attr(data-x)}");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "0,0,40,16");
  // The attribute it shows changed.
  Document::SetAttribute(s, u"data-x", u"yy");
  EXPECT_EQ(enginetest::OffsetRectText(view, s), "0,0,56,16");
}

// A first layout prepared in pieces, whose body's children are made a few at a time, gives
// the body and its children their ::before and ::after as a layout at once does.
TEST(GeneratedContent, AFirstLayoutInPiecesMakesThemToo) {
  const std::u16string page =
      u"<style>body::before{content:'first';display:block} body::after{content:'last'}"
      u" p::before{content:'>'} .c::after{content:'';display:table;clear:both}</style>"
      u"<p>one</p><div class=c><div style='float:left;height:40px'>f</div></div><p>two</p>";
  CComPtr<Document> atOnce = enginetest::Load(page);
  atOnce->layout().setViewportSize(400, 300);
  atOnce->layout().update();
  const std::string dump = DumpBoxTree(atOnce->layout());
  EXPECT_NE(dump.find("\"first\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"last\""), std::string::npos) << dump;

  CComPtr<Document> pieces = enginetest::Load(page);
  LayoutView& view = pieces->layout();
  view.setViewportSize(400, 300);
  int calls = 0;
  while (!view.prepareFirstLayout([] { return true; })) ASSERT_LT(++calls, 10000);
  view.update();
  EXPECT_EQ(DumpBoxTree(view), dump);
}

// The generated text is painted as any text, in its own colour.
TEST(GeneratedContent, ItsTextIsPainted) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><style>p::before{content:'\\2588\\2588\\2588';color:#ff0000;font-size:40px}"
      u"</style><p style='margin:0'>x</p>");
  painttest::Picture picture(doc, 200, 60);
  EXPECT_GT(picture.count(RECT{0, 0, 200, 60}, 0xFF0000), 100);
}

// An inline ::before, as a label in front of a paragraph, paints its background and border
// around its text, as an inline element does.
TEST(GeneratedContent, AnInlineOnePaintsItsBackgroundAndBorder) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><style>p::before{content:'NEW';background:#0000ff;color:#ffffff;"
      u"border:3px solid #00ff00}</style><p style='margin:8px'>x</p>");
  painttest::Picture picture(doc, 200, 60);
  EXPECT_GT(picture.count(RECT{0, 0, 200, 60}, 0x0000FF), 50);
  EXPECT_GT(picture.count(RECT{0, 0, 200, 60}, 0x00FF00), 50);
}

// A list whose bullets are ::before boxes of no text, sized, rounded and filled, as the
// red-circle template writes them: each item shows its circle.
TEST(GeneratedContent, EmptyBoxesPaintTheirBackground) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><style>ul.red-circle li:before{content:' ';width:5pt;height:5pt;"
      u"display:inline-block;border-radius:100%;background:red;position:relative;left:-10px;top:-2px;}</style>"
      u"<ul class='red-circle' style='list-style-type:none'><li>one</li><li>two</li><li>three</li></ul>");
  painttest::Picture picture(doc, 200, 100);
  // The runs of rows that hold red: one a circle.
  int circles = 0;
  bool inCircle = false;
  for (int y = 0; y < 100; ++y) {
    const bool red = picture.count(RECT{0, y, 200, y + 1}, 0xFF0000) > 0;
    circles += red && !inCircle;
    inCircle = red;
  }
  EXPECT_EQ(circles, 3);
  EXPECT_GT(picture.count(RECT{0, 0, 200, 100}, 0xFF0000), 3 * 10);
  // Round, not square: the corners of the first circle's bounding square are not red.
  int top = -1, bottom = -1, left = 200, right = -1;
  for (int y = 0; y < 100 && (top < 0 || bottom < 0); ++y) {
    const bool red = picture.count(RECT{0, y, 200, y + 1}, 0xFF0000) > 0;
    if (red && top < 0) top = y;
    if (!red && top >= 0) bottom = y - 1;
  }
  ASSERT_GE(top, 0);
  for (int x = 0; x < 200; ++x)
    if (picture.count(RECT{x, top, x + 1, bottom + 1}, 0xFF0000) > 0) left = std::min(left, x), right = x;
  ASSERT_GT(right, left + 2);
  for (POINT corner : {POINT{left, top}, POINT{right, top}, POINT{left, bottom}, POINT{right, bottom}})
    EXPECT_EQ(picture.count(RECT{corner.x, corner.y, corner.x + 1, corner.y + 1}, 0xFF0000), 0)
        << corner.x << "," << corner.y;
}

}  // namespace
