// Geometry answers of the element wrapper against the engine's own layout, for elements in
// scrolled containers of a scrolled page; hit tests, centring scroll, pointer extents and
// what goes to the design view and the status bar.
#include <gtest/gtest.h>

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/ElementViewServices.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TextMeasurer.h"
#include "tests/element/ToolkitTestUtil.h"

using namespace toolkittest;

namespace {

// The heights of first and spacer put target at 300 in the scroller's content. The tail is larger
// than the scroller both ways, so it scrolls on both axes, and long makes the document itself
// taller than the 600 pixel viewport. Changing these sizes changes the numbers expected below.
constexpr char16_t kGeometryPage[] =
    u"<body style='margin:0'>"
    u"<div id=pad style='height:50px'></div>"
    u"<div id=scroller style='position:relative; width:200px; height:100px; overflow:auto;"
    u" border:3px solid black; margin-left:20px'>"
    u"<div id=first style='height:10px'></div><div id=spacer style='height:290px'></div>"
    u"<p id=target style='margin:0 0 0 10px; height:20px; width:50px'><b id=inner>t</b></p>"
    u"<div id=tail style='height:400px; width:600px'></div><div id=last style='height:10px'></div>"
    u"</div>"
    u"<div id=long style='height:2000px; width:40%'></div>"
    u"</body>";

// The fixed text metrics and the fixed viewport keep the computed rectangles independent of
// installed fonts and of any window.
CComPtr<engine::Document> LoadLaidOut(std::u16string_view html) {
  auto doc = LoadHtml(html);
  doc->layout().setTextMeasurer(engine::CreateFixedMetricMeasurer());
  doc->layout().setViewportSize(800, 600);
  return doc;
}

// The engine's own rectangle of the element in the view, made inclusive.
RECT EngineRect(engine::Document* doc, const CElementPtr& element) {
  // Layout is updated first so that the rectangle reflects the latest scrolling.
  doc->layout().update();
  RECT r = doc->layout().boundingClientRect(static_cast<engine::Element*>(element.m_element.p));
  // The engine's right and bottom lie one past the last pixel, while the wrapper answers the last
  // pixel itself: a box from 0 to 100 becomes 0 to 99.
  r.right -= 1;
  r.bottom -= 1;
  return r;
}

// One text for all four sides lets a single comparison cover the rectangle and print it whole on
// failure.
std::string Show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

TEST(ElementGeometry, RectanglesEqualTheEngineLayoutInScrolledContainers) {
  struct Case {
    int containerX, containerY, documentY;
  } scrolls[] = {{0, 0, 0}, {0, 120, 0}, {30, 250, 0}, {0, 120, 100}, {15, 60, 333}};
  // The page is loaded again for each case, so scroll positions do not carry over. The last two
  // cases scroll the container and the document together, where both offsets have to be taken off.
  for (const auto& s : scrolls) {
    auto doc = LoadLaidOut(kGeometryPage);
    CElementPtr scroller = ById(doc, u"scroller");
    scroller->put_scrollLeft(s.containerX);
    scroller->put_scrollTop(s.containerY);
    doc->layout().scrollDocumentTo(0, s.documentY);
    // pad and long lie outside the scroller and move with the document only; inner is an inline
    // element within the scrolled content.
    for (const char16_t* id : {u"pad", u"scroller", u"first", u"spacer", u"target", u"inner", u"tail", u"long"}) {
      CElementPtr element = ById(doc, id);
      RECT mine;
      element.GetRect(mine);
      EXPECT_EQ(Show(mine), Show(EngineRect(doc, element)))
          << U8(CString(id)) << " at " << s.containerX << "," << s.containerY << "," << s.documentY;
    }
  }
}

TEST(ElementGeometry, OffsetRectanglesAndSizeTexts) {
  auto doc = LoadLaidOut(
      u"<body style='margin:0'><div style='position:relative'><div id=a style='position:absolute; left:5px;"
      u" top:7px; width:10px; height:4px'></div><div id=z style='position:absolute; left:5px; top:7px;"
      u" width:0; height:0'></div></div><div id=h style='height:30px'></div>"
      u"<div style='height:200px'><div id=pc style='height:40%'></div></div></body>");
  RECT r;
  ById(doc, u"a").GetOffsetRect(r);
  // Inclusive sides: 5 + 10 - 1 = 14 and 7 + 4 - 1 = 10.
  EXPECT_EQ(Show(r), "5,7,14,10");
  ById(doc, u"z").GetOffsetRect(r);
  // With zero size the right side is 5 + 0 - 1 = 4, one less than the left. Code that takes a
  // width from such a rectangle has to add 1 to get 0.
  EXPECT_EQ(Show(r), "5,7,4,6");
  CString text;
  EXPECT_EQ(U8(ById(doc, u"h").GetHeightPx(text)), "30px");
  // A percentage comes back as written, not as the 80 pixels it amounts to in the 200 pixel
  // parent.
  EXPECT_EQ(U8(ById(doc, u"pc").GetHeightPx(text)), "40%");
  // No element here has this id, so the wrapper is empty, and the answer is empty text although
  // the variable still held "40%".
  EXPECT_EQ(U8(ById(doc, u"long").GetHeightPx(text)), "");
  // An empty wrapper writes zeros instead of leaving the previous rectangle in place.
  CElementPtr().GetRect(r);
  EXPECT_EQ(Show(r), "0,0,0,0");
}

// The box covers 0 to 99 by 0 to 49. The edge is a band three pixels deep inside it: x from 0 to 2
// and 97 to 99, y from 0 to 2 and 47 to 49. So 2,25 is on the edge and 3,25 is not, and a point
// outside the box is never on the edge.
TEST(ElementGeometry, PointTestsIncludeTheEdges) {
  auto doc = LoadLaidOut(
      u"<body style='margin:0'><div id=box style='width:100px; height:50px'></div></body>");
  CElementPtr box = ById(doc, u"box");
  struct Case {
    int x, y;
    BOOL inside, edge;
  } cases[] = {
      {0, 0, TRUE, TRUE},     {99, 49, TRUE, TRUE},   {2, 25, TRUE, TRUE},    {97, 25, TRUE, TRUE},
      {50, 2, TRUE, TRUE},    {50, 47, TRUE, TRUE},   {3, 25, TRUE, FALSE},   {50, 3, TRUE, FALSE},
      {100, 25, FALSE, FALSE}, {50, 50, FALSE, FALSE}, {-1, 25, FALSE, FALSE}, {50, -1, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.ContainsPoint(POINT{c.x, c.y}), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(box.IsPointOnEdge(POINT{c.x, c.y}), c.edge) << c.x << "," << c.y;
  }
}

TEST(ElementGeometry, ElementUnderAPoint) {
  auto doc = LoadLaidOut(kGeometryPage);
  // Brings target, at 300 in the content, to 50 below the top of the client area, where it is
  // visible and can be hit.
  ById(doc, u"scroller")->put_scrollTop(250);
  CElementPtr body = ByTag(doc, u"body");
  RECT target;
  ById(doc, u"inner").GetRect(target);
  CElementPtr found;
  body.ElementFromPoint(POINT{target.left + 1, target.top + 1}, found);
  EXPECT_EQ(found.GetId().str(), u"inner");
  // Where no descendant lies, BODY itself is never the answer.
  CElementPtr none;
  // The scroller ends at 20 + 3 + 200 + 3 = 226, so at x 700 only BODY is there.
  body.ElementFromPoint(POINT{700, 100}, none);
  EXPECT_TRUE(none.IsEmpty());
  IHTMLElement* table = nullptr;
  EXPECT_FALSE(body.FindDescendantAtPoint(u"table", target.left, target.top, &table));
  IHTMLElement* p = nullptr;
  // The topmost element at this point is the b inside; the search by tag still finds the p around
  // it.
  EXPECT_TRUE(body.FindDescendantAtPoint(u"p", target.left, target.top, &p));
  EXPECT_EQ(CElementPtr(p).GetId().str(), u"target");
  // The raw pointer comes back with a reference that the caller has to release.
  p->Release();
}

TEST(ElementGeometry, ScrollIntoViewCentresInEveryContainer) {
  auto doc = LoadLaidOut(kGeometryPage);
  CElementPtr scroller = ById(doc, u"scroller");
  CElementPtr target = ById(doc, u"target");
  target.ScrollIntoView();
  // Target at 300 in the scroller's content, 20 high; client height 100 (scroll bars aside):
  // the centre 310 goes to the middle of the client area.
  const int clientHeight = [&] {
    LONG h = 0;
    scroller->get_clientHeight(&h);
    return static_cast<int>(h);
  }();
  EXPECT_EQ(scroller.GetScrollTop(), 310 - clientHeight / 2);
  RECT inView, box;
  target.GetRect(inView);
  scroller.GetRect(box);
  LONG top = 0;
  scroller->get_clientTop(&top);
  // box.top is the outer edge of the border, so the border width from get_clientTop is added to
  // reach the client area. The 1 in the sum makes up for the inclusive bottom, and the tolerance
  // covers the halving of odd numbers.
  EXPECT_NEAR((inView.top + inView.bottom + 1) / 2, box.top + top + clientHeight / 2, 1);
  EXPECT_EQ(Show(inView), Show(EngineRect(doc, target)));

  // Near the top: never a negative scroll; near the end: at most scroll size minus client size.
  ById(doc, u"first").ScrollIntoView();
  // The centre of first is at 5, so centring would ask for a negative position, which is held at
  // 0.
  EXPECT_EQ(scroller.GetScrollTop(), 0);
  ById(doc, u"last").ScrollIntoView();
  LONG scrollHeight = 0;
  scroller->get_scrollHeight(&scrollHeight);
  EXPECT_EQ(scroller.GetScrollTop(), scrollHeight - clientHeight);
  const int before = scroller.GetScrollTop();
  scroller.ScrollTopBy(-40);
  EXPECT_EQ(scroller.GetScrollTop(), before - 40);
}

CComPtr<IMarkupPointer> PointerAt(engine::Document* doc, const CElementPtr& element, ELEMENT_ADJACENCY where) {
  CComQIPtr<IMarkupServices> services(Doc(doc));
  CComPtr<IMarkupPointer> pointer;
  services->CreateMarkupPointer(&pointer);
  pointer->MoveAdjacentToElement(element.m_element, where);
  return pointer;
}

TEST(ElementGeometry, PointersAgainstTheExtent) {
  auto doc = LoadHtml(u"<body><p id=p>a<b id=b>x</b>c</p></body>");
  CElementPtr b = ById(doc, u"b");
  // BeforeBegin and AfterEnd stand outside the tags of b, AfterBegin just within them. Being
  // enclosed needs both pointers outside.
  auto begin = PointerAt(doc, b, ELEM_ADJ_BeforeBegin);
  auto inside = PointerAt(doc, b, ELEM_ADJ_AfterBegin);
  auto end = PointerAt(doc, b, ELEM_ADJ_AfterEnd);
  EXPECT_TRUE(b.IsEnclosedByPointers(begin, end));
  EXPECT_FALSE(b.IsEnclosedByPointers(inside, end));
  EXPECT_FALSE(b.ContainsPointer(begin));
  // The inclusive test adds the position right before the element but not the one right after it,
  // so the extent is closed at the start and open at the end.
  EXPECT_TRUE(b.ContainsPointerIncl(begin));
  EXPECT_TRUE(b.ContainsPointer(inside));
  EXPECT_FALSE(b.ContainsPointer(end));
  EXPECT_FALSE(b.ContainsPointerIncl(end));
}

TEST(ElementGeometry, PlaceInTheDocument) {
  auto doc = LoadHtml(u"<body><p id=p>a<b id=b>x</b><i id=i>y</i></p><p id=q>c</p></body>");
  CElementPtr b = ById(doc, u"b");
  // Order goes by where the elements begin, so a parent precedes its child.
  EXPECT_TRUE(b.IsPrecededBy(ById(doc, u"p").m_element));
  EXPECT_FALSE(b.IsPrecededBy(ById(doc, u"i").m_element));
  EXPECT_FALSE(ById(doc, u"i").IsPrecededBy(ById(doc, u"q").m_element));
  EXPECT_TRUE(ById(doc, u"q").IsPrecededBy(ById(doc, u"i").m_element));
  EXPECT_TRUE(ByTag(doc, u"body").IsDocumentActiveElement());
  EXPECT_FALSE(b.IsBodyElement());
  EXPECT_TRUE(ByTag(doc, u"body").IsLoadComplete());

  CElementPtrA ordered;
  ordered.Add(ById(doc, u"p").m_element.p);
  ordered.Add(ById(doc, u"i").m_element.p);
  ordered.Add(ById(doc, u"q").m_element.p);
  // From p, i, q the list becomes p, b, i, q, and BODY then goes to the front. The insertion
  // relies on the list being in document order already.
  ordered.InsertInDocumentOrder(b.m_element);
  ordered.InsertInDocumentOrder(ByTag(doc, u"body").m_element);
  ASSERT_EQ(ordered.GetSize(), 5);
  // BODY precedes everything; B goes between its parent and I, once.
  const char16_t* expected[] = {u"", u"p", u"b", u"i", u"q"};
  // BODY has no id, hence the empty text in the first place.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ordered[k].GetId().str(), expected[k]) << k;
}

struct FakeStatusBar : IMainFrameStatusBar {
  void SetStatusText(int part, LPCWSTR text) override {
    lastPart = part;
    lastText = text;
  }
  int lastPart = -1;
  CString lastText;
};

// Judges the pointers during the call and keeps only the verdict, so nothing depends on how long
// they live. The start has to lie outside the element's tags, not just within its content.
struct FakeSelection : IDesignViewSelection {
  void SelectMarkupRange(IHTMLDocument2*, IMarkupPointer* start, IMarkupPointer* end) override {
    startAtElement = element.IsEnclosedByPointers(start, end) && !element.ContainsPointer(start);
    ++calls;
  }
  CElementPtr element;
  bool startAtElement = false;
  int calls = 0;
};

TEST(ElementGeometry, TagPathAndSelectionGoToTheirOwners) {
  auto doc = LoadHtml(u"<body><p id=p><span id=s>x</span></p></body>");
  FakeStatusBar bar;
  FakeSelection selection;
  selection.element = ById(doc, u"s");
  {
    // The fakes stand in for the program-wide services only up to the closing brace; the calls
    // after it must not reach them.
    ScopedServiceOverride<IMainFrameStatusBar*> shown(g_mainFrameStatusBar, &bar);
    ScopedServiceOverride<IDesignViewSelection*> selected(g_designViewSelection, &selection);
    ById(doc, u"s").ShowTagPath();
    EXPECT_EQ(bar.lastPart, 1);
    // The path runs from the element outwards to HTML. Case is ignored in the comparison.
    EXPECT_EQ(bar.lastText.CompareNoCase(u"<SPAN><P><BODY><HTML>"), 0) << U8(bar.lastText);
    ByTag(doc, u"body").ShowTagPath();
    EXPECT_EQ(bar.lastText.CompareNoCase(u"<BODY><HTML>"), 0);
    ById(doc, u"s").SelectElement();
    EXPECT_EQ(selection.calls, 1);
    EXPECT_TRUE(selection.startAtElement);
  }
  // Without a design view or a main frame nothing happens.
  ById(doc, u"s").SelectElement();
  ById(doc, u"s").ShowTagPath();
  // Still 1: the second SelectElement did not arrive at the fake.
  EXPECT_EQ(selection.calls, 1);
}

}  // namespace
