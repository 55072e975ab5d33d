// Geometry through the COM surface, as the toolkit asks for it, with the
// fixed-metric measurer (8 px per narrow character of a 16-px font, lines 16 px).
#include <gtest/gtest.h>

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutInterfaces.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/positions/MarkupPointer.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

// Loads small pages and reads their geometry back through COM calls: offsets and offset parents,
// scrolling, hit testing, and the pointers and caret that turn points into text positions. BODY
// has no margin, so the expected numbers can be added up from the markup and the fixed metrics.
// The table test gathers four offsets in a Geo and compares them as one string. The scrolling and
// line-move tests carry scroll and pointer positions from step to step, so the order of their
// steps matters.
struct Geo {
  LONG left, top, width, height;
};

// The fields start at -1, so a missing element comes back as "-1 -1 -1 -1" and fails the
// comparison instead of crashing. The check is an EXPECT because an ASSERT can only stand in a
// void function.
Geo Offsets(Document* doc, const char16_t* id) {
  Element* e = doc->elementById(id);
  EXPECT_NE(e, nullptr) << enginetest::Narrow(id);
  Geo g{-1, -1, -1, -1};
  if (!e) return g;
  IHTMLElement* i = e;
  i->get_offsetLeft(&g.left);
  i->get_offsetTop(&g.top);
  i->get_offsetWidth(&g.width);
  i->get_offsetHeight(&g.height);
  return g;
}

std::string Str(const Geo& g) {
  return std::to_string(g.left) + " " + std::to_string(g.top) + " " + std::to_string(g.width) + " " + std::to_string(g.height);
}

std::string TagOf(IHTMLElement* e) {
  if (!e) return "(null)";
  CComBSTR b;
  e->get_tagName(&b);
  return enginetest::Narrow(CString(b).str());
}

}  // namespace

TEST(GeometryCom, BoxesOfATableFixtureByCase) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'>"
      u"<table id=t cellspacing=2 cellpadding=1 border=0>"
      u"<tr><td id=a>aa</td><td id=b rowspan=2>bbbb</td></tr>"
      u"<tr><td id=c>cccccc</td></tr>"
      u"<tr><td id=d colspan=2>dd</td></tr></table>"
      u"<div id=rel style='position:relative;left:10px;top:5px;width:50px;height:20px'>"
      u"<span id=abs style='position:absolute;left:3px;top:4px;width:7px;height:9px'></span></div>"
      u"<div id=fl style='float:right;width:100px;height:30px'></div>"
      u"<div id=sc style='overflow:auto;height:40px;width:100px'><div id=tall style='height:200px'>x</div></div>"
      u"</body>");
  // Three rows of 16 + 2 px and four spacings of 2 make the table 62 high, so rel stands at 62 + 5
  // = 67. Its relative offset does not move what follows: the flow goes on at 62 + 20 = 82, for
  // the float (800 - 100 = 700) and, since a float takes up no height there, for sc too.
  struct Case {
    const char16_t* id;
    const char* expected;
  } cases[] = {
      // column 0: "cccccc" = 48 + 2 padding = 50; column 1: "bbbb" = 34; spacing 2
      {u"t", "0 0 90 62"},
      {u"a", "2 2 50 18"},
      {u"b", "54 2 34 38"},  // two rows of 18 and the spacing between
      {u"c", "2 22 50 18"},
      {u"d", "2 42 86 18"},
      {u"rel", "10 67 50 20"},
      {u"abs", "3 4 7 9"},     // from the positioned parent's padding edge
      {u"fl", "700 82 100 30"},
      {u"sc", "0 82 100 40"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(Offsets(doc, c.id)), c.expected) << enginetest::Narrow(c.id);

  CComPtr<IHTMLElement> parent;
  static_cast<IHTMLElement*>(doc->elementById(u"abs"))->get_offsetParent(&parent);
  EXPECT_EQ(TagOf(parent), "DIV");
  // Emptied before its address is passed again, so no held reference is overwritten and the next
  // result cannot be the last one left over.
  parent.Release();
  static_cast<IHTMLElement*>(doc->elementById(u"a"))->get_offsetParent(&parent);
  EXPECT_EQ(TagOf(parent), "TABLE");
  parent.Release();
  static_cast<IHTMLElement*>(doc->documentElement())->get_offsetParent(&parent);
  EXPECT_EQ(parent, nullptr);
}

TEST(GeometryCom, ScrollingContainersClampAndMoveTheirContent) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div id=sc style='overflow:auto;height:40px;width:100px'>"
      u"<div id=tall style='height:200px'>x</div></div><div style='height:2000px'></div></body>",
      400, 300);
  IHTMLElement* sc = doc->elementById(u"sc");
  LONG v = 0;
  sc->get_scrollHeight(&v);
  EXPECT_EQ(v, 200);
  sc->get_clientWidth(&v);
  EXPECT_EQ(v, 100 - kScrollbarSize);
  sc->put_scrollTop(1000);
  sc->get_scrollTop(&v);
  EXPECT_EQ(v, 160);  // clamped to 200 - 40
  CComPtr<IHTMLRect> rect;
  // Asked while the page itself is still unscrolled, so the top is just 0 - 160; the document
  // scroll further down would move it as well.
  static_cast<IHTMLElement*>(doc->elementById(u"tall"))->getBoundingClientRect(&rect);
  rect->get_top(&v);
  EXPECT_EQ(v, -160);
  // the document scrolls through BODY or HTML, clamped likewise; only HTML reports it
  IHTMLElement* body = doc->body();
  body->put_scrollTop(100000);
  body->get_scrollTop(&v);
  EXPECT_EQ(v, 0);
  static_cast<IHTMLElement*>(doc->documentElement())->get_scrollTop(&v);
  // The page is 40 + 2000 = 2040 px high in a view of 300, which leaves 1740 to scroll.
  EXPECT_EQ(v, 2040 - 300);
  // offsets do not move with scrolling
  LONG top = 0;
  static_cast<IHTMLElement*>(doc->elementById(u"tall"))->get_offsetTop(&top);
  EXPECT_EQ(top, 0);
}

TEST(GeometryCom, ElementFromPointFindsTheTopmostBox) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div id=under style='height:100px'><span id=word>word</span></div>"
      u"<div id=over style='position:absolute;left:50px;top:50px;width:30px;height:30px'></div></body>");
  CComPtr<IHTMLElement> hit;
  doc->elementFromPoint(60, 60, &hit);
  EXPECT_EQ(hit, static_cast<IHTMLElement*>(doc->elementById(u"over")));
  hit.Release();
  doc->elementFromPoint(4, 4, &hit);
  EXPECT_EQ(hit, static_cast<IHTMLElement*>(doc->elementById(u"word")));
  hit.Release();
  // Right of the 32 px word and below its 16 px line, but still within the 100 px block.
  doc->elementFromPoint(200, 20, &hit);
  EXPECT_EQ(hit, static_cast<IHTMLElement*>(doc->elementById(u"under")));
  hit.Release();
  // A point outside the view is no error: the call succeeds and hands back null.
  EXPECT_EQ(doc->elementFromPoint(-1, 5, &hit), S_OK);
  EXPECT_EQ(hit, nullptr);
}

TEST(GeometryCom, PointAndPositionRoundTripAndLineMoves) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(u"<body style='margin:0'><div id=p style='width:80px'>aaaa bbbb cccc dd</div></body>");
  CComPtr<IDisplayServices> services;
  ASSERT_EQ(doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&services)), S_OK);
  CComPtr<IDisplayPointer> dp;
  ASSERT_EQ(services->CreateDisplayPointer(&dp), S_OK);
  CComPtr<IMarkupServices> markup;
  doc->QueryInterface(IID_IMarkupServices, reinterpret_cast<void**>(&markup));
  CComPtr<IMarkupPointer> mp;
  markup->CreateMarkupPointer(&mp);
  Node* text = doc->elementById(u"p")->firstChild();
  // x 19 lies nearest the gap after two characters of line 1 (16 px)
  DWORD results = 0;
  ASSERT_EQ(dp->MoveToPoint(POINT{19, 5}, COORD_SYSTEM_GLOBAL, nullptr, HT_OPT_AllowAfterEOL, &results), S_OK);
  dp->PositionMarkupPointer(mp);
  MarkupPointer* ours = MarkupPointer::FromUnknown(mp);
  EXPECT_EQ(ours->position().node, text);
  EXPECT_EQ(ours->position().offset, 2u);
  CComPtr<ILineInfo> line;
  dp->GetLineInfo(&line);
  LONG x = 0, baseline = 0;
  line->get_x(&x);
  line->get_baseLine(&baseline);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(baseline, 13);
  // down a line at the same x: offset 10 + 2 in "cccc dd" on line 2
  ASSERT_EQ(dp->MoveUnit(DISPLAY_MOVEUNIT_NextLine, -1), S_OK);
  dp->PositionMarkupPointer(mp);
  EXPECT_EQ(ours->position().offset, 12u);
  ASSERT_EQ(dp->MoveUnit(DISPLAY_MOVEUNIT_NextLine, -1), E_FAIL);  // no line below
  ASSERT_EQ(dp->MoveUnit(DISPLAY_MOVEUNIT_PreviousLine, -1), S_OK);
  dp->PositionMarkupPointer(mp);
  EXPECT_EQ(ours->position().offset, 2u);
  // after the end of a line with after-end-of-line allowed: the line's end
  ASSERT_EQ(dp->MoveToPoint(POINT{300, 20}, COORD_SYSTEM_GLOBAL, nullptr, HT_OPT_AllowAfterEOL, &results), S_OK);
  dp->PositionMarkupPointer(mp);
  EXPECT_EQ(ours->position().offset, 17u);
  // position -> point -> position for every offset of the text
  for (size_t off = 0; off <= 17; ++off) {
    if (off == 4 || off == 9 || off == 14) continue;  // a space at a line's end shows at the end of that line
    ours->boundary().set({text, off});
    dp->MoveToMarkupPointer(mp, nullptr);
    CComPtr<IHTMLCaret> caret;
    services->GetCaret(&caret);
    caret->MoveCaretToPointerEx(dp, TRUE, FALSE, CARET_DIRECTION_SAME);
    POINT at{};
    ASSERT_EQ(caret->GetLocation(&at, FALSE), S_OK);
    // A fresh pointer, so the offset found comes from the point and not from where dp already
    // stands.
    CComPtr<IDisplayPointer> back;
    services->CreateDisplayPointer(&back);
    ASSERT_EQ(back->MoveToPoint(POINT{at.x, at.y + 2}, COORD_SYSTEM_GLOBAL, nullptr, HT_OPT_AllowAfterEOL, &results), S_OK);
    back->PositionMarkupPointer(mp);
    EXPECT_EQ(ours->position().offset, off);
  }
  CComPtr<IHTMLElement> flow;
  // dp still stands in the text after the last round, so its flow element is the block that holds
  // the lines.
  dp->GetFlowElement(&flow);
  EXPECT_EQ(flow, static_cast<IHTMLElement*>(doc->elementById(u"p")));
}
