// Element behaviours: attaching and removing them through addBehavior and
// removeBehavior as the program calls them, and their painters drawn into the page
// at their z-order, asked for hit tests and cursors, and repainting through their site.
#include <gtest/gtest.h>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PaintState.h"
#include "platform/engine/paint/HighlightInterfaces.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/platform/engine/PaintTestUtil.h"

using namespace engine;
using painttest::Picture;
using painttest::TestBehavior;

namespace {

// The painters under test draw in red, while the pages written inline here use blue, green, black
// or no colour, so a red pixel there can only come from a behaviour.
constexpr uint32_t kRed = 0xFF0000;

// Yields the first element in document order with that tag, or a null pointer when the collection
// has no item 0. The same variant serves as name and index because item() takes both.
CComPtr<IHTMLElement2> FirstByTag(Document* doc, const char16_t* tag) {
  CComPtr<IHTMLElementCollection> list;
  doc->getElementsByTagName(CComBSTR(tag), &list);
  CComPtr<IDispatch> item;
  CComVariant index(0);
  list->item(index, index, &item);
  CComPtr<IHTMLElement2> element;
  if (item) item.QueryInterface(&element);
  return element;
}

// Gathers the four sides into a RECT in window coordinates. Right and bottom are exclusive, so the
// last pixel row of a box is at bottom - 1.
RECT ClientRect(IHTMLElement2* element) {
  CComPtr<IHTMLRect> r;
  element->getBoundingClientRect(&r);
  RECT out{};
  r->get_left(&out.left);
  r->get_top(&out.top);
  r->get_right(&out.right);
  r->get_bottom(&out.bottom);
  return out;
}

}  // namespace

// Follows one behaviour through its whole life: attached, drawn once, removed, and then without
// effect on the page.
TEST(ElementBehavior, RedFrameAtWindowTopOverAPageAndGoneWhenRemoved) {
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(QV_FIXTURES "/layout/manual.html"), S_OK);
  doc->layout().setViewportSize(640, 480);
  CComPtr<IHTMLElement2> pre = FirstByTag(doc, u"pre");
  ASSERT_TRUE(pre);
  RECT r = ClientRect(pre);
  ASSERT_GT(r.right - r.left, 100);

  // No z-order or paint mode is set, so the test runs on the helper's defaults, which are a
  // one-pixel frame drawn at the window's top.
  CComPtr<TestBehavior> behavior(new TestBehavior(u"Quorvane_Edit_Behavior"));
  // Starts at a value no successful attachment may leave, so the check for a positive cookie
  // proves that one was written.
  LONG cookie = -1;
  ASSERT_EQ(behavior->attachTo(pre, &cookie), S_OK);
  EXPECT_GT(cookie, 0);
  // The page is already loaded, so the behaviour must have been found, initialised and told of
  // both ready events, in this order, by the time the attachment returns.
  EXPECT_EQ(behavior->calls, (std::vector<std::string>{"FindBehavior", "Init"}));
  EXPECT_EQ(behavior->notified, (std::vector<LONG>{BEHAVIOREVENT_CONTENTREADY, BEHAVIOREVENT_DOCUMENTREADY}));
  CComPtr<IHTMLElement> fromSite;
  ASSERT_EQ(behavior->site->GetElement(&fromSite), S_OK);
  // The two pointers are of different interfaces, so they are compared by COM identity rather than
  // by address.
  EXPECT_TRUE(CComPtr<IHTMLElement>(fromSite).IsEqualObject(pre));

  {
    Picture pic(doc, 640, 480);
    // every edge of the border box is red, inside it the page shows
    for (int x = r.left; x < r.right; x += 17) {
      EXPECT_EQ(pic.at(x, r.top), kRed) << x;
      EXPECT_EQ(pic.at(x, r.bottom - 1), kRed) << x;
    }
    for (int y = r.top; y < r.bottom; y += 5) {
      EXPECT_EQ(pic.at(r.left, y), kRed) << y;
      EXPECT_EQ(pic.at(r.right - 1, y), kRed) << y;
    }
    EXPECT_EQ(pic.at(r.left + 3, r.top + 3), 0xEEEEFFu);  // the PRE's own background
    // The rectangle is inset by one pixel on each side, so a frame thicker than that would be
    // counted here.
    EXPECT_EQ(pic.count({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kRed), 0);
  }
  // One picture means one call to draw. With no expansion set, the bounds handed to the painter
  // are exactly the element's box.
  ASSERT_EQ(behavior->drawn.size(), 1u);
  EXPECT_EQ(enginetest::RectText(behavior->drawn[0]), enginetest::RectText(r));

  // Preset to the opposite of the expected answer, so that a call which leaves it unwritten fails
  // the check.
  VARIANT_BOOL removed = VARIANT_FALSE;
  ASSERT_EQ(pre->removeBehavior(cookie, &removed), S_OK);
  EXPECT_EQ(removed, VARIANT_TRUE);
  EXPECT_EQ(behavior->calls.back(), "Detach");
  // The order matters: the element must still be reachable while Detach runs, and only afterwards
  // does the site stop answering.
  EXPECT_TRUE(behavior->detachSawElement);
  // A CComPtr has to be empty before its address is passed as an out parameter, or the reference
  // it holds would be overwritten.
  fromSite.Release();
  EXPECT_EQ(behavior->site->GetElement(&fromSite), E_UNEXPECTED);  // the kept site is cut off
  {
    Picture pic(doc, 640, 480);
    EXPECT_EQ(pic.count(r, kRed), 0);
  }
  // Still one drawing, so the second picture did not call the removed painter at all.
  EXPECT_EQ(behavior->drawn.size(), 1u);
  // a second removal, or a cookie of another element, finds nothing
  ASSERT_EQ(pre->removeBehavior(cookie, &removed), S_OK);
  EXPECT_EQ(removed, VARIANT_FALSE);
}

// The cases share one document and one element, so anything a failed attachment left behind would
// also show up as red in the cases after it.
TEST(ElementBehavior, FailedAttachmentsLeaveTheCookieAndPaintNothing) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(u"<body style='margin:0'><div id=d style='height:40px'>x</div></body>", 200, 100);
  CComPtr<IHTMLElement2> div = doc->elementById(u"d");
  struct Case {
    const char* name;
    const char16_t* url;  // what the element asks for; the behaviour serves "Served"
    VARTYPE vt;           // how the factory is passed
    // What Init returns. Only the last case sets a failure here, with URL and factory both
    // matching, so that Init alone is to blame.
    HRESULT init;
  };
  const Case cases[] = {
      {"another URL", u"Other", VT_UNKNOWN, S_OK},
      {"URL compared with case", u"served", VT_UNKNOWN, S_OK},
      {"no factory", u"Served", VT_EMPTY, S_OK},
      {"a number for a factory", u"Served", VT_I4, S_OK},
      {"Init fails", u"Served", VT_UNKNOWN, E_FAIL},
  };
  for (const Case& c : cases) {
    CComPtr<TestBehavior> behavior(new TestBehavior(u"Served"));
    behavior->initResult = c.init;
    // Flooding makes a painter that was attached by mistake impossible to miss in the pixel count.
    behavior->paint = TestBehavior::Paint::Flood;
    // Begins as VT_EMPTY, which is what the "no factory" case passes on unchanged.
    CComVariant factory;
    if (c.vt == VT_UNKNOWN) {
      factory.vt = VT_UNKNOWN;
      factory.punkVal = static_cast<IElementBehaviorFactory*>(behavior.p);
      // The variant is filled by hand and its destructor releases what it holds, so it needs a
      // reference of its own. Without it the behaviour would be released once too often.
      factory.punkVal->AddRef();
    } else if (c.vt == VT_I4) {
      factory = CComVariant(5);
    }
    LONG cookie = -1;
    EXPECT_TRUE(FAILED(div->addBehavior(CComBSTR(c.url), &factory, &cookie))) << c.name;
    EXPECT_EQ(cookie, -1) << c.name;
    Picture pic(doc, 200, 100);
    EXPECT_EQ(pic.count({0, 0, 200, 100}, kRed), 0) << c.name;
    EXPECT_TRUE(behavior->drawn.empty()) << c.name;
  }
}

// The box covers (20,20) to (100,70) with its padding, the green child (30,30) to (90,60), and the
// black square (25,25) to (30,30). Each sample point therefore lies in a different layer, and its
// colour tells whether the painter came before or after that layer.
TEST(ElementBehavior, PaintersDrawAtTheirZOrderAndStayInTheirBounds) {
  // A blue box with padding holding a green block; the painter floods red.
  const char16_t* page =
      u"<body style='margin:0'>"
      u"<div id=box style='margin:20px;padding:10px;width:60px;height:30px;background:#0000ff'>"
      u"<div style='height:30px;background:#00ff00'></div></div>"
      u"<div style='position:absolute;left:25px;top:25px;width:5px;height:5px;background:#000000'></div></body>";
  struct Case {
    const char* name;
    LONG zOrder;
    // Widening of the painter's bounds as left, top, right, bottom. A left value of 10 moves the
    // edge from x 20 to x 10, so the sample at x 15 turns red and the one at x 5 stays white.
    RECT expand;
    uint32_t padding, child, positioned, outside, beyondExpand;  // colours at (22,22), (40,40), (27,27), (15,40), (5,40)
  };
  const uint32_t green = 0x00FF00, black = 0, white = 0xFFFFFF;
  const Case cases[] = {
      {"replace background", HTMLPAINT_ZORDER_REPLACE_BACKGROUND, {}, kRed, green, black, white, white},
      {"below content", HTMLPAINT_ZORDER_BELOW_CONTENT, {}, kRed, green, black, white, white},
      {"replace content", HTMLPAINT_ZORDER_REPLACE_CONTENT, {}, kRed, kRed, black, white, white},
      {"above flow", HTMLPAINT_ZORDER_ABOVE_FLOW, {}, kRed, kRed, black, white, white},
      {"above content", HTMLPAINT_ZORDER_ABOVE_CONTENT, {}, kRed, kRed, kRed, white, white},
      {"above content, expanded", HTMLPAINT_ZORDER_ABOVE_CONTENT, {10, 0, 0, 0}, kRed, kRed, kRed, kRed, white},
      {"window top: the whole window", HTMLPAINT_ZORDER_WINDOW_TOP, {}, kRed, kRed, kRed, kRed, kRed},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, since a painter left from the case before would still flood
    // the page.
    CComPtr<Document> doc = enginetest::LoadFixedMetric(page, 200, 120);
    CComPtr<IHTMLElement2> box = doc->elementById(u"box");
    CComPtr<TestBehavior> behavior(new TestBehavior(u"Flood"));
    behavior->paint = TestBehavior::Paint::Flood;
    behavior->zOrder = c.zOrder;
    behavior->expand = c.expand;
    LONG cookie = 0;
    ASSERT_EQ(behavior->attachTo(box, &cookie), S_OK) << c.name;
    Picture pic(doc, 200, 120);
    EXPECT_EQ(pic.at(22, 22), c.padding) << c.name;
    EXPECT_EQ(pic.at(40, 40), c.child) << c.name;
    EXPECT_EQ(pic.at(27, 27), c.positioned) << c.name;
    EXPECT_EQ(pic.at(15, 40), c.outside) << c.name;
    EXPECT_EQ(pic.at(5, 40), c.beyondExpand) << c.name;
  }
}

// The same z-orders on an inline element, whose background and text are drawn as part of a line.
// Replacing the background or drawing below the content must leave the letters readable, and
// drawing above the flow must cover them.
TEST(ElementBehavior, InlineElementsPaintersDrawWithTheirLine) {
  // "bbbb" is the span, 8 px a letter from x 16; y 15 lies below the letters.
  const char16_t* page =
      u"<body style='margin:0'><p style='margin:0'>aa<span id=s style='background:#0000ff'>bbbb</span>cc</p></body>";
  struct Case {
    const char* name;
    LONG zOrder;
    bool textShows;
  };
  const Case cases[] = {
      {"replace background", HTMLPAINT_ZORDER_REPLACE_BACKGROUND, true},
      {"below content", HTMLPAINT_ZORDER_BELOW_CONTENT, true},
      {"above flow", HTMLPAINT_ZORDER_ABOVE_FLOW, false},
  };
  for (const Case& c : cases) {
    CComPtr<Document> doc = enginetest::LoadFixedMetric(page, 200, 40);
    CComPtr<TestBehavior> behavior(new TestBehavior(u"Fill"));
    behavior->paint = TestBehavior::Paint::Fill;
    behavior->zOrder = c.zOrder;
    LONG cookie = 0;
    ASSERT_EQ(behavior->attachTo(CComPtr<IHTMLElement2>(doc->elementById(u"s")), &cookie), S_OK) << c.name;
    Picture pic(doc, 200, 40);
    EXPECT_EQ(pic.at(20, 15), kRed) << c.name;
    EXPECT_EQ(pic.count({16, 0, 48, 16}, 0x0000FF), 0) << c.name;  // no blue of the span left
    int dark = 0;
    // Counts the letters' pixels inside the span, x 16 to 48. The colour is compared as one
    // number, so red (0xFF0000) is far above the limit, and blue has just been shown to be absent.
    // What remains dark is text.
    for (int y = 0; y < 16; ++y)
      for (int x = 16; x < 48; ++x) dark += pic.at(x, y) < 0x404040 && pic.at(x, y) != kRed;
    EXPECT_EQ(dark > 0, c.textShows) << c.name;
    EXPECT_EQ(pic.at(60, 15), 0xFFFFFFu) << c.name;  // "cc" lies outside the painter
  }
}

// The size reported to a painter is that of the element plus its expansion, and it is reported
// again only when it differs from the last one.
TEST(ElementBehavior, PainterIsToldItsSizeBeforeDrawingAndWhenItChanges) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div id=d style='margin-left:10px;width:50px;height:20px'></div></body>", 200, 100);
  CComPtr<IHTMLElement2> div = doc->elementById(u"d");
  CComPtr<TestBehavior> behavior(new TestBehavior(u"B"));
  behavior->expand = {2, 3, 4, 5};
  LONG cookie = 0;
  ASSERT_EQ(behavior->attachTo(div, &cookie), S_OK);
  { Picture pic(doc, 200, 100); }
  { Picture pic(doc, 200, 100); }
  // Two pictures were drawn but the size was told once, because nothing changed between them.
  ASSERT_EQ(behavior->resized.size(), 1u);
  EXPECT_EQ(behavior->resized[0].cx, 50 + 2 + 4);
  EXPECT_EQ(behavior->resized[0].cy, 20 + 3 + 5);
  // The element's box is 10,0 to 60,20. Expanded by 2, 3, 4 and 5 it becomes 10-2, 0-3, 60+4 and
  // 20+5; the top may go negative, outside the window.
  EXPECT_EQ(enginetest::RectText(behavior->drawn[0]), "8,-3,64,25");
  CComPtr<IHTMLElement> element;
  div.QueryInterface(&element);
  CComPtr<IHTMLStyle> style;
  element->get_style(&style);
  style->setAttribute(CComBSTR(u"width"), CComVariant(u"70px"), 0);
  { Picture pic(doc, 200, 100); }
  ASSERT_EQ(behavior->resized.size(), 2u);
  // The new width of 70 plus the expansions of 2 and 4.
  EXPECT_EQ(behavior->resized[1].cx, 76);
}

// Three painters overlap at one point, and the one drawn topmost has to answer, however deep the
// others' elements are nested.
TEST(ElementBehavior, HitTestsAskTheTopmostPainterInItsOwnCoordinates) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div id=a style='margin:10px;width:100px;height:50px'>"
      u"<div id=b style='margin:10px;width:30px;height:20px'></div></div></body>", 300, 200);
  CComPtr<IHTMLElement2> a = doc->elementById(u"a"), b = doc->elementById(u"b");
  CComPtr<TestBehavior> outer(new TestBehavior(u"B")), inner(new TestBehavior(u"B")), blind(new TestBehavior(u"B"));
  outer->partId = 1;
  inner->partId = 2;
  inner->zOrder = HTMLPAINT_ZORDER_ABOVE_CONTENT;  // lower than the outer one's
  blind->flags = HTMLPAINTER_TRANSPARENT;          // asks for no hit tests
  LONG c1 = 0, c2 = 0, c3 = 0;
  ASSERT_EQ(outer->attachTo(a, &c1), S_OK);
  ASSERT_EQ(inner->attachTo(b, &c2), S_OK);
  ASSERT_EQ(blind->attachTo(b, &c3), S_OK);
  ElementBehaviors& behaviors = PaintStateOf(doc).behaviors;
  ElementBehaviors::Hit hit;
  // No picture has been drawn yet, so hit testing has to work out the painters' bounds without
  // relying on an earlier paint.
  ASSERT_TRUE(behaviors.hitTest(POINT{25, 25}, hit));
  EXPECT_EQ(hit.partId, 1);  // window top wins over the inner painter
  ASSERT_EQ(outer->hitPoints.size(), 1u);
  // The point arrives relative to the painter: the outer box starts at (10,10), so 25 becomes 15
  // on both axes.
  EXPECT_EQ(outer->hitPoints[0].x, 15);
  EXPECT_EQ(outer->hitPoints[0].y, 15);
  EXPECT_TRUE(blind->hitPoints.empty());
  EXPECT_TRUE(behaviors.setCursorAt(POINT{25, 25}));
  // The cursor request carries the part id that the painter returned from its own hit test.
  EXPECT_EQ(outer->cursors, std::vector<LONG>{1});

  VARIANT_BOOL removed;
  a->removeBehavior(c1, &removed);
  ASSERT_TRUE(behaviors.hitTest(POINT{25, 25}, hit));
  // With the outer painter gone the inner one is reached. Its box starts at x 20, which turns 25
  // into 5.
  EXPECT_EQ(hit.partId, 2);
  EXPECT_EQ(inner->hitPoints.back().x, 5);
  EXPECT_FALSE(behaviors.hitTest(POINT{150, 150}, hit));  // outside every painter
  EXPECT_FALSE(behaviors.setCursorAt(POINT{150, 150}));
}

TEST(ElementBehavior, PaintSiteInvalidatesThePainterInTheWindow) {
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<body style='margin:0'><div id=d style='margin:10px 0 0 20px;width:50px;height:20px'></div></body>", 200, 100);
  painttest::PlainWindow window(200, 100);
  SetPaintWindow(doc, window.hwnd);
  // Empties the pending region, so that the next reading shows only what the following step
  // invalidated. The same is done between all the steps below.
  window.validate();
  CComPtr<IHTMLElement2> div = doc->elementById(u"d");
  CComPtr<TestBehavior> behavior(new TestBehavior(u"B"));
  // At the default z-order, the window's top, a repaint without a rectangle would cover the whole
  // window and hide the element's own bounds.
  behavior->zOrder = HTMLPAINT_ZORDER_ABOVE_CONTENT;  // a painter of the element's own box
  LONG cookie = 0;
  ASSERT_EQ(behavior->attachTo(div, &cookie), S_OK);
  EXPECT_EQ(enginetest::RectText(window.pending()), "20,10,70,30");  // attaching repaints the element
  window.validate();

  CComPtr<IHTMLPaintSite> paintSite;
  ASSERT_EQ(behavior->site.QueryInterface(&paintSite), S_OK);
  ASSERT_EQ(paintSite->InvalidateRect(nullptr), S_OK);
  EXPECT_EQ(enginetest::RectText(window.pending()), "20,10,70,30");
  window.validate();
  RECT part{5, 5, 10, 8};  // in the painter's own coordinates
  ASSERT_EQ(paintSite->InvalidateRect(&part), S_OK);
  // The part is moved by the element's corner at (20,10): 5+20, 5+10, 10+20 and 8+10.
  EXPECT_EQ(enginetest::RectText(window.pending()), "25,15,30,18");
  window.validate();

  // a changed expansion repaints the old and the new bounds
  behavior->expand = {0, 0, 30, 0};
  ASSERT_EQ(paintSite->InvalidatePainterInfo(), S_OK);
  // The old bounds end at x 70 and the new ones at x 100, so their union is the widened box.
  EXPECT_EQ(enginetest::RectText(window.pending()), "20,10,100,30");
  window.validate();

  VARIANT_BOOL removed;
  div->removeBehavior(cookie, &removed);
  EXPECT_EQ(enginetest::RectText(window.pending()), "20,10,100,30");  // removal clears its drawing
  // The site interface is still held here but has lost its painter, so it reports an error instead
  // of invalidating anything.
  EXPECT_EQ(paintSite->InvalidateRect(nullptr), E_UNEXPECTED);
  // The window is destroyed before the document at the end of the test, so the document has to let
  // go of its handle first.
  SetPaintWindow(doc, nullptr);
}

TEST(ElementBehavior, WindowTopPainterOfABodyWithoutHeightDrawsAndRepaintsTheWholeWindow) {
  // Everything in the body is positioned, so the body's box has no height; an overlay at the
  // window's top still marks the page and repaints all of the window it may mark.
  CComPtr<Document> doc = enginetest::LoadFixedMetric(
      u"<!DOCTYPE html><body style='margin:0'><div style='position:absolute;left:20px;top:40px;width:50px;height:20px'></div></body>",
      200, 100);
  painttest::PlainWindow window(200, 100);
  SetPaintWindow(doc, window.hwnd);
  window.validate();
  CComPtr<IHTMLElement2> body = FirstByTag(doc, u"body");
  RECT bodyBox = ClientRect(body);
  // The premise of the test: if the body had a height, the checks below could pass without the
  // whole window being painted.
  ASSERT_EQ(bodyBox.bottom - bodyBox.top, 0);
  CComPtr<TestBehavior> behavior(new TestBehavior(u"Overlay"));
  behavior->paint = TestBehavior::Paint::Flood;
  LONG cookie = 0;
  ASSERT_EQ(behavior->attachTo(body, &cookie), S_OK);
  {
    Picture pic(doc, 200, 100);
    // Both points lie below the body's empty box, so red there shows that the painter is not
    // clipped to it.
    EXPECT_EQ(pic.at(30, 50), kRed);
    EXPECT_EQ(pic.at(150, 90), kRed);
  }
  window.validate();
  CComPtr<IHTMLPaintSite> paintSite;
  ASSERT_EQ(behavior->site.QueryInterface(&paintSite), S_OK);
  ASSERT_EQ(paintSite->InvalidateRect(nullptr), S_OK);
  EXPECT_EQ(enginetest::RectText(window.pending()), "0,0,200,100");
  window.validate();
  RECT part{5, 0, 10, 8};  // a part is still in the painter's own coordinates
  ASSERT_EQ(paintSite->InvalidateRect(&part), S_OK);
  // The body starts at the window's corner, so painter and window coordinates agree. A given part
  // is not widened to the whole window the way a null rectangle is.
  EXPECT_EQ(enginetest::RectText(window.pending()), "5,0,10,8");
  VARIANT_BOOL removed;
  body->removeBehavior(cookie, &removed);
  SetPaintWindow(doc, nullptr);
}

TEST(ElementBehavior, PictureOfAPageWithAPainterAHighlightAndTheCaret) {
  // Holding the clock keeps the caret's blinking from depending on how long the test takes to run.
  painttest::ManualClock clock;
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(QV_FIXTURES "/layout/manual.html"), S_OK);
  doc->layout().setViewportSize(640, 480);
  CComPtr<TestBehavior> frame(new TestBehavior(u"Frame"));
  LONG cookie = 0;
  ASSERT_EQ(frame->attachTo(FirstByTag(doc, u"pre"), &cookie), S_OK);

  // the program's selection colours over "directory", its caret after "list"
  CComPtr<IDisplayServices> display;
  ASSERT_EQ(doc->QueryInterface(IID_IDisplayServices, reinterpret_cast<void**>(&display)), S_OK);
  // Makes a display pointer k characters into the text: 4 is the end of "list", and 5 to 14 spans
  // "directory". The pointer is returned by value, so a temporary stays alive through the call it
  // is passed to.
  auto at = [&](size_t k) {
    CComPtr<IDisplayPointer> dp;
    display->CreateDisplayPointer(&dp);
    dp->MoveToMarkupPointer(enginetest::PointerAt(doc, u"list directory contents", k), nullptr);
    return dp;
  };
  CComPtr<IHTMLDocument4> doc4;
  doc->QueryInterface(IID_IHTMLDocument4, reinterpret_cast<void**>(&doc4));
  CComPtr<IHTMLRenderStyle> style;
  doc4->createRenderStyle(nullptr, &style);
  // Turned off so that the segment is drawn in the two colours set below rather than in the
  // default selection colours.
  style->put_defaultTextSelection(CComBSTR(u"false"));
  style->put_textColor(CComVariant(u"white"));
  style->put_textBackgroundColor(CComVariant(u"green"));
  CComPtr<IHighlightRenderingServices> highlights;
  ASSERT_EQ(doc->QueryInterface(IID_IHighlightRenderingServices, reinterpret_cast<void**>(&highlights)), S_OK);
  CComPtr<IHighlightSegment> segment;
  ASSERT_EQ(highlights->AddSegment(at(5), at(14), style, &segment), S_OK);
  CComPtr<IHTMLCaret> caret;
  display->GetCaret(&caret);
  // The first flag makes the caret visible, which the check of its pixel column depends on.
  ASSERT_EQ(caret->MoveCaretToPointerEx(at(4), TRUE, FALSE, CARET_DIRECTION_SAME), S_OK);
  POINT caretAt{};
  LONG caretHeight = 0;
  caret->GetLocation(&caretAt, FALSE);
  caret->GetHeight(&caretHeight);

  Picture pic(doc, 640, 480);
  RECT pre = ClientRect(FirstByTag(doc, u"pre"));
  EXPECT_EQ(pic.at(pre.left, pre.top), kRed);
  EXPECT_EQ(pic.at(pre.right - 1, pre.bottom - 1), kRed);
  // The CSS colour green is 0x008000. Letters cover part of the background, so only a lower limit
  // is checked instead of an exact count.
  EXPECT_GT(pic.count({0, caretAt.y, 640, caretAt.y + caretHeight}, 0x008000), 100);  // the segment on the caret's line
  // The caret has to be black over its full height, at the place it reports itself.
  for (int y = caretAt.y; y < caretAt.y + caretHeight; ++y) EXPECT_EQ(pic.at(caretAt.x, y), 0u) << y;
  // The picture is also saved in the temporary directory for viewing by eye; the test checks only
  // that writing it succeeds.
  std::string png = testing::TempDir() + "painter_highlight_caret.png";
  EXPECT_EQ(cairo_surface_write_to_png(pic.surface, png.c_str()), CAIRO_STATUS_SUCCESS);
}
