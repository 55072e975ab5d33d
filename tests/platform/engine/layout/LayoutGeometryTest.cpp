// Geometry of laid-out pages, measured with the fixed-metric text measurer: a
// character of a 16-px font is 8 px wide (16 px when wide), a line 16 px high
// with its baseline 13 px down.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;
using enginetest::RectText;

namespace {

struct Page {
  CComPtr<Document> doc;
  LayoutView* view = nullptr;
  explicit Page(std::u16string_view html, int width = 800, int height = 600) {
    doc = enginetest::LoadFixedMetric(html, width, height);
    view = &doc->layout();
  }
  Element* byId(const char16_t* id) { return doc->elementById(id); }
  RECT offset(const char16_t* id) { return view->offsetRect(byId(id)); }
};

}  // namespace

TEST(LayoutGeometry, BlocksStackWithCollapsedMarginsInsideBodyMargin) {
  Page p(u"<body style='margin:8px'><div id=a style='height:20px;margin-bottom:10px'></div>"
         u"<div id=b style='height:30px;margin-top:15px;padding:5px;border:2px solid'></div></body>");
  EXPECT_EQ(RectText(p.offset(u"a")), "8,8,792,28");
  // 20 + max(10, 15) below a; border box 30 + 2*5 + 2*2 high
  EXPECT_EQ(RectText(p.offset(u"b")), "8,43,792,87");
}

TEST(LayoutGeometry, TextBreaksIntoLinesAtSpacesAndBetweenJapaneseCharacters) {
  Page p(u"<body style='margin:0'><div id=a style='width:80px'>aaaa bbbb cccc</div>"
         u"<div id=j style='width:48px'>日本語の文章</div></body>");
  // "aaaa bbbb" is 9 characters = 72 px: fits; "cccc" goes to line 2
  EXPECT_EQ(p.offset(u"a").bottom - p.offset(u"a").top, 32);
  // six wide characters of 16 px in 48 px: two lines of three
  EXPECT_EQ(p.offset(u"j").bottom - p.offset(u"j").top, 32);
}

TEST(LayoutGeometry, InlineElementsMeasureTheirFragments) {
  Page p(u"<body style='margin:0'><p style='margin:0'>ab<span id=s>cd</span>ef</p></body>");
  RECT s = p.offset(u"s");
  EXPECT_EQ(s.left, 16);
  EXPECT_EQ(s.right - s.left, 16);
  EXPECT_EQ(s.bottom - s.top, 16);
}

// Empty elements and line breaks answer where they stand in the flow, also when no
// line holds them (an anchor between two blocks): offsets and client rectangles alike.
TEST(LayoutGeometry, EmptyElementsAndBreaksAnswerTheirPlaceInTheFlow) {
  Page p(u"<!DOCTYPE html><body style='margin:8px'><div style='height:20px;margin-bottom:10px'></div>"
         u"<a id=a name=x></a><span id=s></span><p id=p style='margin:15px 0 0 0;padding-left:30px'>ab<span id=in></span>c<br id=br>d</p>"
         u"<div style='padding-left:4px'><div style='height:5px'></div><a id=deep name=y></a></div></body>");
  struct Case {
    const char16_t* id;
    const char* offset;  // left,top,right,bottom from BODY
  } cases[] = {
      // between the blocks: below the first one's bottom margin, empty
      {u"a", "8,38,8,38"},
      {u"s", "8,38,8,38"},
      // in a line: zero wide where it stands, a line high
      {u"in", "54,43,54,59"},
      {u"br", "62,43,62,59"},
      // at the end of a block after a block, inside the padding
      {u"deep", "12,80,12,80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RectText(p.offset(c.id)), c.offset) << std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id));
    // the client rectangle is the same while the page is not scrolled
    EXPECT_EQ(RectText(p.view->boundingClientRect(p.byId(c.id))), c.offset);
  }
}

// A fieldset's legend stands across its top border with the fieldset's content below
// it; controls showing a line of text stand on the line by that text's baseline; an
// image button is its picture alone.
TEST(LayoutGeometry, LegendsAndFormControlsStandWhereBrowsersPutThem) {
  Page p(u"<body style='margin:0'>"
         u"<fieldset id=f style='margin:0;border:2px solid;padding:0 10px 4px'><legend id=l>Acc</legend>"
         u"<p id=p style='margin:0'>x</p></fieldset>"
         u"<fieldset id=g style='margin:0;border:20px solid;padding:0'><legend id=m>Acc</legend></fieldset>"
         u"<p style='margin:0'><span id=t>ab</span><input id=i size=2></p>"
         u"<p style='margin:0'><input id=im type=image></p></body>");
  struct Case {
    const char16_t* id;
    const char* offset;  // left,top,right,bottom
  } cases[] = {
      // as wide as its text and its 2-px paddings, its middle on the 2-px border: from the top of the fieldset
      {u"l", "12,0,40,16"},
      // the content starts below the legend, not below the border and the legend
      {u"p", "12,16,788,32"},
      {u"f", "0,0,800,38"},
      // a border taller than the legend: the legend in its middle, the content below the border
      {u"m", "20,40,48,56"},
      {u"g", "0,38,800,78"},
      // the field's text (13.33 px, in a 14-px line inside a 2-px border and 1-px padding)
      // on the baseline of "ab": the line 20 high
      {u"i", "16,78,50,98"},
      {u"t", "0,79,16,95"},
      // an image button whose picture cannot be shown: the icon and a submit button's label
      {u"im", "0,98,42,114"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RectText(p.offset(c.id)), c.offset) << std::string(c.id, c.id + std::char_traits<char16_t>::length(c.id));
}

TEST(LayoutGeometry, LayoutIsRedoneOnlyAfterAChange) {
  Page p(u"<body><div id=a>text</div></body>");
  p.offset(u"a");
  uint64_t n = p.view->layoutCount();
  for (int i = 0; i < 5; ++i) p.offset(u"a");
  EXPECT_EQ(p.view->layoutCount(), n);
  Document::ReplaceData(p.byId(u"a")->firstChild(), 0, 1, u"T");
  p.offset(u"a");
  EXPECT_EQ(p.view->layoutCount(), n + 1);
  EXPECT_EQ(p.view->fullLayoutCount(), 1u);  // a text change keeps the boxes
}

TEST(LayoutGeometry, RecalcLaysOutEverythingOnlyWhenForced) {
  Page p(u"<body><div id=a>text</div></body>");
  p.offset(u"a");
  uint64_t n = p.view->layoutCount(), full = p.view->fullLayoutCount();
  // Not forced, with nothing changed: nothing is laid out again.
  ASSERT_EQ(p.doc->recalc(VARIANT_FALSE), S_OK);
  EXPECT_EQ(p.view->layoutCount(), n);
  // Not forced after a text change: only what changed.
  Document::ReplaceData(p.byId(u"a")->firstChild(), 0, 1, u"T");
  ASSERT_EQ(p.doc->recalc(VARIANT_FALSE), S_OK);
  EXPECT_EQ(p.view->layoutCount(), n + 1);
  EXPECT_EQ(p.view->fullLayoutCount(), full);
  // Forced: the whole page again, with the same geometry.
  RECT before = p.offset(u"a");
  ASSERT_EQ(p.doc->recalc(VARIANT_TRUE), S_OK);
  EXPECT_EQ(p.view->fullLayoutCount(), full + 1);
  EXPECT_EQ(p.view->layoutCount(), n + 2);
  EXPECT_EQ(RectText(p.offset(u"a")), RectText(before));
}

TEST(LayoutGeometry, FloatsInALineStandBesideItWhenTheyFit) {
  const enginetest::LayoutCase cases[] = {
      {"a right float after text takes the line's right end",
       u"<div style='width:200px'><span id=t>ab</span><span id=f style='float:right;width:50px;height:10px'></span>cd</div>",
       {{u"f", "150,0,50,10"}, {u"t", "0,0,16,16"}}},
      {"a left float after text moves the line's text right",
       u"<div style='width:200px'><span id=t>ab</span><span id=f style='float:left;width:50px;height:10px'></span>cd</div>",
       {{u"f", "0,0,50,10"}, {u"t", "50,0,16,16"}}},
      {"a float wider than what the line leaves goes below it",
       u"<div style='width:100px'>aaaaaaaaaa<span id=f style='float:left;width:50px;height:10px'></span></div>",
       {{u"f", "0,16,50,10"}}},
      {"a float that would fit still follows an earlier float placed below the line",
       u"<div style='width:100px'>aaaaaaaaaa<span id=a style='float:left;width:50px;height:10px'></span>"
       u"<span id=b style='float:left;width:10px;height:10px'></span></div>",
       {{u"a", "0,16,50,10"}, {u"b", "50,16,10,10"}}},
  };
  for (const auto& c : cases) enginetest::ExpectPlaces(c);
}

TEST(LayoutGeometry, TableColumnsOfAPercentageKeepItWhenTheTableIsWider) {
  const enginetest::LayoutCase cases[] = {
      {"the other columns take the rest",
       u"<table cellspacing=0 style='width:400px'><tr><td id=a style='width:25%;padding:0'>x</td>"
       u"<td id=b style='padding:0'>y</td><td id=c style='padding:0'>yy</td></tr></table>",
       {{u"a", "0,0,100,16"}, {u"b", "100,0,100,16"}, {u"c", "200,0,200,16"}}},
      {"columns that all have one share the rest by their widths",
       u"<table cellspacing=0 style='width:400px'><tr><td id=a style='width:25%;padding:0'>x</td>"
       u"<td id=b style='width:25%;padding:0'>y</td></tr></table>",
       {{u"a", "0,0,200,16"}, {u"b", "200,0,200,16"}}},
  };
  for (const auto& c : cases) enginetest::ExpectPlaces(c);
}

// The place of a text's end is after the last piece of it a line shows, also when what ends
// it shows no piece of its own (a newline ending preformatted text), which once asked itself
// the same question again without end. Places are from the block's left and top.
TEST(LayoutGeometry, TheEndOfATextStandsAfterItsLastPieceShown) {
  struct Case {
    const char* name;
    const char16_t* html;  // the text is the first child of #t
    int line, x;
  };
  const Case cases[] = {
      // Preformatted text is 13 px, the fixed-pitch default: 7-px characters.
      {"a newline ends the page's last text", u"<pre id=t>abc\n</pre>", 0, 21},
      {"two newlines end it", u"<pre id=t>ab\ncdef\n\n</pre>", 2, 0},
      {"a newline in the middle", u"<pre id=t>ab\ncdef</pre>", 1, 28},
      {"collapsed space ends it", u"<p id=t style='margin:0'>abc   </p>", 0, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p(std::u16string(u"<!DOCTYPE html><body style='margin:0'>") + c.html + u"</body>");
    Node* text = p.byId(u"t")->firstChild();
    CaretPlace place;
    ASSERT_TRUE(p.view->placeOf({text, text->data().size()}, place));
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.x, c.x);
  }
}

// A blank the line collapses away (at the start of a text after a block, a line break or
// another blank; a second blank in a row) stands where the text shown after it begins, not
// at the text's end, where the caret once went when put before it. Places are from the
// block's left and top.
TEST(LayoutGeometry, ACollapsedBlankStandsWhereTheTextAfterItBegins) {
  struct Case {
    const char* name;
    const char16_t* html;
    const char16_t* text;  // found in the text node; the offsets are in that node
    size_t blank, shown;   // the offset of the collapsed blank and of what shows after it
    int line, x;
  };
  const Case cases[] = {
      {"after a block", u"<div>x</div> abc", u" abc", 0, 1, 0, 0},
      {"after a block, a newline and an indent", u"<div>x</div>\n   abc", u"   abc", 2, 4, 0, 0},
      {"after a line break", u"<p style='margin:0'>ab<br> cd</p>", u" cd", 0, 1, 1, 0},
      {"after the blank of the text before", u"<p style='margin:0'>ab <b> cd</b></p>", u" cd", 0, 1, 0, 24},
      {"a second blank in a row", u"<p style='margin:0'>ab   cd</p>", u"ab   cd", 4, 5, 0, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p(std::u16string(u"<!DOCTYPE html><body style='margin:0'>") + c.html + u"</body>");
    Node* text = enginetest::FindText(p.doc, c.text);
    ASSERT_TRUE(text);
    CaretPlace blank, shown;
    ASSERT_TRUE(p.view->placeOf({text, c.blank}, blank));
    ASSERT_TRUE(p.view->placeOf({text, c.shown}, shown));
    EXPECT_EQ(blank.line, c.line);
    EXPECT_EQ(blank.x, c.x);
    EXPECT_EQ(shown.line, c.line);
    EXPECT_EQ(shown.x, c.x);
  }
}
