// The page's scroll offset and size, the element at a point and the document behind a
// range, on a page laid out by the engine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "tests/document/MarkupPtrTestUtil.h"

using namespace toolkittest;

namespace {

CComPtr<engine::Document> LaidOut(std::u16string_view html) {
  CComPtr<engine::Document> doc = LoadHtml(html);
  doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
  doc->layout().setViewportSize(800, 600);
  return doc;
}

constexpr char16_t kTall[] =
    u"<body style='margin: 0'><div id=top style='height: 50px'>top</div>"
    u"<div id=tall style='height: 2000px; width: 1500px'>tall</div><table id=t1><tr><td>x</table>"
    u"<table id=t2><tr><td>y</table></body>";

TEST(DocumentScrolling, ScrollOffsetAndSizeFollowThePage) {
  CComPtr<engine::Document> doc = LaidOut(kTall);
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  SIZE size{-1, -1};
  helper.GetScrollSize(size);
  EXPECT_GE(size.cy, 2050);
  EXPECT_GE(size.cx, 1500);
  helper.SetScrollPos(30, 120);
  int x = -1, y = -1;
  helper.GetScrollPos(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 120);

  // A point of the client area is a point of the page moved by the scroll offset.
  CComPtr<IHTMLElement> hit;
  EXPECT_EQ(helper.ElementFromPoint(&hit, POINT{10, 10}), S_OK);
  EXPECT_EQ(U8(CElementPtr(hit).GetId()), "tall");

  CDocHelper none;
  int untouchedX = 7, untouchedY = 8;
  none.GetScrollPos(untouchedX, untouchedY);
  EXPECT_EQ(untouchedX, 7);
  EXPECT_EQ(untouchedY, 8);
}

TEST(DocumentScrolling, RangesTablesAndEditServices) {
  CComPtr<engine::Document> doc = LaidOut(kTall);
  CDocHelper helper;
  Doc(doc)->AddRef();
  helper.Attach(static_cast<IUnknown*>(Doc(doc)));
  CElementPtrA tables;
  tables.Add(ById(doc, u"top").m_element.p);
  helper.CollectTables(u"table", tables);
  ASSERT_EQ(tables.GetSize(), 3);
  EXPECT_EQ(U8(tables[1].GetId()), "t1");
  EXPECT_EQ(U8(tables[2].GetId()), "t2");

  CComPtr<IHTMLDOMRange> range;
  helper.CreateRange(&range);
  CDocHelper fromRange;
  fromRange.AttachFromRange(range);
  EXPECT_EQ(fromRange.m_document.p, helper.m_document.p);
  fromRange.AttachFromRange(nullptr);
  EXPECT_EQ(fromRange.m_document.p, helper.m_document.p);

  CComPtr<IHTMLEditServices> services;
  helper.GetEditServices(&services);
  EXPECT_TRUE(services);
  CComPtr<IHTMLEditServices> missing;
  CDocHelper().GetEditServices(&missing);
  EXPECT_FALSE(missing);
}

}  // namespace

namespace {

// A rectangle given through a node inside a scrolling box: the box scrolls so that the
// rectangle, taken relative to the node's element, sits in its middle.
TEST(DocumentScrolling, ARectangleOfANodeIsScrolledIntoItsBox) {
  CComPtr<engine::Document> doc = LaidOut(
      u"<body style='margin: 0'><div id=box style='position: relative; overflow: auto; height: 100px; width: 200px'>"
      u"<div style='height: 600px'></div><p id=p style='margin: 0; height: 20px'>deep</p>"
      u"<div style='height: 600px'></div></div></body>");
  CElementPtr box(static_cast<IHTMLElement*>(doc->elementById(u"box")));
  CElementPtr p(static_cast<IHTMLElement*>(doc->elementById(u"p")));
  LONG top = -1;
  box.m_element->get_scrollTop(&top);
  ASSERT_EQ(top, 0);
  RECT rect{};
  p.GetRect(rect);  // the paragraph's own place: its whole box is to be shown
  CDOMNode().ScrollRectIntoView(rect);  // an empty node scrolls nothing
  box.m_element->get_scrollTop(&top);
  EXPECT_EQ(top, 0);
  CComPtr<IHTMLDOMNode> text;
  CDOMNode(static_cast<IUnknown*>(p.m_element.p)).GetChildAt(0, &text);
  CDOMNode(text.p).ScrollRectIntoView(rect);
  box.m_element->get_scrollTop(&top);
  EXPECT_GT(top, 500);
  RECT inBox{}, boxRect{};
  p.GetRect(inBox);
  box.GetRect(boxRect);
  const LONG middle = (inBox.top + inBox.bottom) / 2 - (boxRect.top + boxRect.bottom) / 2;
  EXPECT_LE(std::abs(middle), 2) << "the paragraph centred in the box";
}

}  // namespace
