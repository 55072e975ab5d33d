// The image-map behaviour on a shown page with an image: the area drawn over the image, the
// coordinate list written back by edge, rim, vertex and whole-shape drags, vertices inserted and
// deleted, the cursors it chooses, and its answers to the engine.
#include <gtest/gtest.h>

#include <cairo.h>

#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/win/Input.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"
#include "tables/ClickMapArea.h"
#include "tables/MapBehave.h"
#include "tests/platform/engine/HostTestUtil.h"
#include "text/IntArray.h"

using namespace hosttest;

namespace {

// Where the image stands in the window: its (0, 0) is the client point (20, 30).
constexpr int kImageLeft = 20;
// Both offsets repeat the left and top in the style SetUp gives the image; with the body margin at
// 0 they turn image points into client points. Change them together with that style.
constexpr int kImageTop = 30;

std::string MapBehaveU8(const CString& s) { return Utf16ToUtf8(s.str()); }

// A 160 by 120 light grey picture for the page's image.
std::string WriteImage() {
  std::string path = testing::TempDir() + "map-picture.png";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 120);
  cairo_t* cr = cairo_create(surface);
  // The grey must differ from the line colours under test, because the drawing tests tell outline
  // from image by exact colour.
  cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
  cairo_paint(cr);
  // The context holds its own reference to the surface, which is given up here; the surface itself
  // lives on until it has been written to the file.
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

// Drives the behaviour the way a user would: SetUp opens a real page, attaches the behaviour to
// its image and makes `area` its owner. A test then puts a shape and a coordinate list into
// `area`, sends mouse messages to the view's window and reads the list, the cursor or the pixels
// back. Points in the tests are relative to the image, and At and Pixel add the image's offset.
class MapBehave : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMapResources();
    const std::string image = WriteImage();
    // The image is placed absolutely so that its client position is known exactly. The 2000 pixel
    // block makes the page taller than the 300 pixel window, which gives it the vertical scroll
    // bar that one of the tests moves over.
    const std::string html =
        "<body style='margin:0'>"
        "<img id=pic src='file://" + image + "' style='position:absolute;left:20px;top:30px' width=160 height=120>"
        "<div style='height:2000px;width:10px'></div></body>";
    doc = page.Open(FileUrl(WritePage("map.html", html)));
    ASSERT_NE(doc, nullptr);
    behave = CMapBehave::Create();
    behave->SetOwner(&area);
    // The inner cast picks one base interface before going to IUnknown, so the conversion names a
    // single path; the variant then carries the factory to addBehavior.
    CComVariant factory(static_cast<IUnknown*>(static_cast<IElementBehaviorFactory*>(behave.p)));
    CComBSTR url(kMapBehaveName);
    ASSERT_EQ(Image()->addBehavior(url, &factory, &cookie), S_OK);
  }
  void TearDown() override {
    VARIANT_BOOL removed = VARIANT_FALSE;
    // TearDown also runs when the assertion on `doc` has ended SetUp early, so the image may only
    // be looked up when there is a document.
    if (doc) Image()->removeBehavior(cookie, &removed);
  }

  IHTMLElement* Image() { return doc->elementById(u"pic"); }

  // Sets the values only. Tests that look at pixels invalidate the window afterwards.
  void Area(int shape, const char16_t* coords) {
    area.SetShape(shape);
    area.SetCoordsText(coords);
  }
  std::string Coords() { return MapBehaveU8(area.GetCoordsText()); }
  // Reads the inline style alone, so a cursor set through the Windows call SetCursor shows here as
  // an empty string.
  std::string Cursor() {
    CString value;
    CElementPtr(Image()).GetInlineStyleValue(u"cursor", value);
    return MapBehaveU8(value);
  }

  // Mouse messages at points relative to the image, with the keys held as given.
  static WPARAM Keys(bool button, bool shift, bool ctrl) {
    return (button ? MK_LBUTTON : 0) | (shift ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0);
  }
  // The sum stays non-negative for the drags past the image's top-left: the image point (-20, -30)
  // becomes the client point (0, 0), still inside the window.
  static LPARAM At(POINT p) { return MAKELPARAM(p.x + kImageLeft, p.y + kImageTop); }
  void Press(POINT p, bool shift = false, bool ctrl = false) {
    SendMessageW(page.view->window(), WM_LBUTTONDOWN, Keys(true, shift, ctrl), At(p));
  }
  // The button counts as held by default, which makes this a drag step; pass false for plain
  // hovering.
  void Move(POINT p, bool button = true, bool shift = false, bool ctrl = false) {
    SendMessageW(page.view->window(), WM_MOUSEMOVE, Keys(button, shift, ctrl), At(p));
  }
  void Release(POINT p) { SendMessageW(page.view->window(), WM_LBUTTONUP, 0, At(p)); }
  // A press, a move and a release: the coordinate list written at the end.
  std::string Drag(POINT from, POINT to, bool shift = false, bool ctrl = false) {
    // Shift and Ctrl are held for the press and the move but not for the release, whose key state
    // is 0.
    Press(from, shift, ctrl);
    Move(to, true, shift, ctrl);
    Release(to);
    return Coords();
  }

  COLORREF Pixel(POINT image) { return page.Pixel(image.x + kImageLeft, image.y + kImageTop); }
  // Whether the colour is drawn at the point or one pixel beside it (a line's pixels may fall
  // either side of the exact one).
  bool DrawnNear(POINT image, COLORREF colour) {
    // Looks at the 3 by 3 block around the point.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Pixel(POINT{image.x + dx, image.y + dy}) == colour) return true;
    return false;
  }

  // Members are destroyed in reverse order, so `behave` lets go of its pointer before `area`, its
  // owner, is gone, and the page outlives them both.
  ShownPage page{400, 300};
  CComPtr<engine::Document> doc;
  CClickMapAreaValues area;
  CComPtr<CMapBehave> behave;
  LONG cookie = 0;
};

// The line colour an area has before anyone sets one, so the tests need not choose it.
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST_F(MapBehave, DrawsEachShapeOverTheImageInTheLineColour) {
  struct Case {
    const char* what;
    int shape;
    const char16_t* coords;
    std::vector<POINT> on;   // pixels of the outline
    std::vector<POINT> off;  // pixels inside and outside it that stay the image's
  } cases[] = {
      {"rectangle", kMapShapeRect, u"10,10,60,50", {{35, 10}, {60, 30}, {35, 50}, {10, 30}}, {{35, 30}, {70, 30}}},
      {"circle", kMapShapeCircle, u"80,60,30", {{110, 60}, {50, 60}, {80, 30}, {80, 90}}, {{80, 60}, {120, 60}}},
      {"polygon", kMapShapePolygon, u"10,10,110,10,60,90", {{60, 10}, {85, 50}, {35, 50}}, {{60, 40}, {60, 100}}},
      {"polygon with an odd last number", kMapShapePolygon, u"10,10,110,10,60,90,7", {{60, 10}, {35, 50}}, {{60, 40}}},
  };
  // Taken before any coordinates are set, hence the plain colour of the image.
  const COLORREF image = Pixel(POINT{100, 100});
  for (const Case& c : cases) {
    Area(c.shape, c.coords);
    InvalidateRect(page.view->window(), nullptr, FALSE);
    // Outline points allow one pixel of tolerance, while the points off the outline must match
    // exactly; an area that was filled instead of outlined would fail there. The polygon's points
    // are worked out from its corners: (85, 50) is halfway between (110, 10) and (60, 90), and
    // (35, 50) is the middle of the closing side. In the last case the unpaired 7 is dropped and
    // the shape still closes from (60, 90).
    for (POINT p : c.on) EXPECT_TRUE(DrawnNear(p, kBlue)) << c.what << " at " << p.x << "," << p.y;
    for (POINT p : c.off) EXPECT_EQ(Pixel(p), image) << c.what << " at " << p.x << "," << p.y;
  }
  // Another line colour draws in that colour.
  area.SetLineColor(RGB(255, 0, 0));
  Area(kMapShapeRect, u"10,10,60,50");
  InvalidateRect(page.view->window(), nullptr, FALSE);
  EXPECT_TRUE(DrawnNear(POINT{35, 10}, RGB(255, 0, 0)));
}

// The probed point (35, 10) lies on the top edge of the rectangle 10,10,60,50, so a list or shape
// wrongly accepted as that rectangle would show there. A rectangle takes exactly four numbers:
// five are refused just as three are. In the last circle the centre's y minus the radius falls
// below the range of 32 bits.
TEST_F(MapBehave, TooFewNumbersOrAnUnknownShapeDrawNothing) {
  const COLORREF image = Pixel(POINT{35, 10});
  struct Case {
    int shape;
    const char16_t* coords;
  } cases[] = {
      {kMapShapeRect, u"10,10,60"},        {kMapShapeRect, u"10,10,60,50,70"}, {kMapShapeCircle, u"80,60"},
      {kMapShapePolygon, u"35"},           {-1, u"10,10,60,50"},              {3, u"10,10,60,50"},
      {kMapShapeRect, u"not, a, number"},  {kMapShapeCircle, u"2147483647,-2147483648,2147483647"},
  };
  for (const Case& c : cases) {
    Area(c.shape, c.coords);
    InvalidateRect(page.view->window(), nullptr, FALSE);
    EXPECT_EQ(Pixel(POINT{35, 10}), image) << MapBehaveU8(c.coords);
  }
}

// An edge moves by the distance the mouse has travelled, not to the mouse itself: the bottom edge
// at 50, pressed at 51 and dragged to 66, moves by 15 to 65. Near a corner one edge alone is
// taken, top before left and right before bottom. Results are kept in order and within the image:
// the right edge dragged to -10 stops at 0 and becomes the left one, giving 0,10,10,50. A whole
// move that meets the image's corner keeps its size, 40 by 40 here.
TEST_F(MapBehave, RectangleEdgesAndMovesWriteTheList) {
  struct Case {
    const char* what;
    POINT from, to;
    bool shift;
    const char* expected;
  } cases[] = {
      {"top edge", {30, 10}, {30, 4}, false, "10,4,50,50"},
      {"right edge", {50, 30}, {70, 33}, false, "10,10,70,50"},
      {"bottom edge", {30, 51}, {30, 66}, false, "10,10,50,65"},
      {"left edge", {9, 30}, {4, 30}, false, "5,10,50,50"},
      {"near the top-left corner the top edge is grabbed", {11, 11}, {14, 5}, false, "10,4,50,50"},
      {"on the corner itself too", {10, 10}, {12, 3}, false, "10,3,50,50"},
      {"just beyond the bottom-right corner: the right edge", {51, 51}, {61, 55}, false, "10,10,60,50"},
      {"an edge dragged past its opposite turns the rectangle over", {50, 30}, {0, 30}, false, "0,10,10,50"},
      {"an edge stops at the image's left", {50, 30}, {-10, 30}, false, "0,10,10,50"},
      {"Shift moves the whole rectangle", {50, 30}, {55, 37}, true, "15,17,55,57"},
      {"a move stops at the image's top-left", {10, 30}, {-20, -30}, true, "0,0,40,40"},
      {"a press inside the rectangle grabs nothing", {30, 30}, {40, 40}, false, "10,10,50,50"},
      {"a press outside it neither", {100, 100}, {40, 40}, true, "10,10,50,50"},
  };
  for (const Case& c : cases) {
    Area(kMapShapeRect, u"10,10,50,50");
    EXPECT_EQ(Drag(c.from, c.to, c.shift), c.expected) << c.what;
    EXPECT_EQ(behave->IsDragging(), 0) << c.what;
  }
}

// Each move starts again from the list as it was at the press, so switching Shift on and off adds
// nothing up. With Shift, the offset (10, 10) from the press gives 20,20,60,60; added to the
// already widened 10,10,60,50 it would give 20,20,70,60. Without Shift, the edge goes to 50 + 15 =
// 65 and the earlier move leaves no trace.
TEST_F(MapBehave, ShiftDuringAnEdgeDragMovesFromThePress) {
  Area(kMapShapeRect, u"10,10,50,50");
  Press(POINT{50, 30});
  Move(POINT{60, 30});
  EXPECT_EQ(Coords(), "10,10,60,50");
  Move(POINT{60, 40}, true, true);
  EXPECT_EQ(Coords(), "20,20,60,60");
  Move(POINT{65, 40});
  EXPECT_EQ(Coords(), "10,10,65,50");
  Release(POINT{65, 40});
}

// Unlike a rectangle's edge, the rim goes to the mouse: pressed at 28 pixels from the centre,
// within the tolerance of radius 30, and dragged to 40 pixels away, it becomes 40 and not 42.
TEST_F(MapBehave, CircleRimAndMove) {
  struct Case {
    const char* what;
    POINT from, to;
    bool shift;
    const char* expected;
  } cases[] = {
      {"the rim follows the mouse, truncated", {90, 50}, {67, 57}, false, "60,50,9"},  // 9.9 pixels away
      {"within two pixels of the rim", {60, 78}, {60, 90}, false, "60,50,40"},
      {"Shift moves the centre", {90, 50}, {95, 45}, true, "65,45,30"},
      {"a press in the middle grabs nothing", {60, 50}, {90, 90}, false, "60,50,30"},
  };
  for (const Case& c : cases) {
    Area(kMapShapeCircle, u"60,50,30");
    EXPECT_EQ(Drag(c.from, c.to, c.shift), c.expected) << c.what;
  }
}

// A vertex is tried before the sides that meet in it: (100, 0) lies on two sides, yet the press
// drags the vertex. A new vertex takes the press point itself, so (40, 1) keeps its 1 although the
// side runs at 0. It goes between the side's two ends in the list; for the side closing from (50,
// 80) to (0, 0) that means after the last pair. Shift takes precedence over both and moves every
// vertex by the same offset.
TEST_F(MapBehave, PolygonVerticesAreDraggedInsertedAndDeleted) {
  struct Case {
    const char* what;
    POINT from, to;
    bool shift, ctrl;
    const char* expected;
  } cases[] = {
      {"Ctrl on the first vertex deletes it", {0, 0}, {0, 0}, false, true, "100,0,50,80"},
      {"Ctrl on a middle vertex deletes it", {51, 79}, {51, 79}, false, true, "0,0,100,0"},
      {"a press on a side inserts a vertex there", {40, 1}, {40, 1}, false, false, "0,0,40,1,100,0,50,80"},
      {"and drags it", {40, 1}, {40, 20}, false, false, "0,0,40,20,100,0,50,80"},
      {"a press on the closing side inserts at the end", {25, 41}, {20, 50}, false, false, "0,0,100,0,50,80,20,50"},
      {"a vertex follows the mouse", {100, 0}, {110, 5}, false, false, "0,0,110,5,50,80"},
      {"Shift on a vertex moves the whole polygon", {100, 0}, {105, 7}, true, false, "5,7,105,7,55,87"},
      {"Shift on a side moves it too", {40, 1}, {50, 11}, true, false, "10,10,110,10,60,90"},
      {"a press inside changes nothing", {50, 30}, {70, 50}, false, false, "0,0,100,0,50,80"},
  };
  for (const Case& c : cases) {
    Area(kMapShapePolygon, u"0,0,100,0,50,80");
    EXPECT_EQ(Drag(c.from, c.to, c.shift, c.ctrl), c.expected) << c.what;
  }
}

// The press takes hold of the third vertex, and the list then shrinks to two. The move must notice
// that its vertex no longer exists and neither write past the end nor add the vertex again.
TEST_F(MapBehave, AVertexDragOfAListShortenedMeanwhileStops) {
  Area(kMapShapePolygon, u"0,0,100,0,50,80");
  Press(POINT{50, 80});
  area.SetCoordsText(u"0,0,100,0");  // typed into the box while the button is down
  Move(POINT{60, 90});
  EXPECT_EQ(Coords(), "0,0,100,0");
  Release(POINT{60, 90});
}

// Hovers without a button and checks which of two ways the cursor was set: by the image's inline
// style, or by a cursor from the program's resources, in which case the inline value has to be
// empty.
TEST_F(MapBehave, CursorsTellWhatAPressWouldDo) {
  struct Case {
    const char* what;
    int shape;
    POINT at;
    bool shift, ctrl;
    const char* css;  // the image's inline cursor
    UINT resource;    // or the program's cursor (0: none)
  } cases[] = {
      {"rectangle edge", kMapShapeRect, {30, 10}, false, false, "hand", 0},
      {"rectangle edge with Shift", kMapShapeRect, {30, 10}, true, false, "all-scroll", 0},
      {"inside the rectangle", kMapShapeRect, {30, 30}, true, false, "crosshair", 0},
      {"circle rim", kMapShapeCircle, {60, 80}, false, false, "hand", 0},
      {"off the rim", kMapShapeCircle, {60, 60}, false, false, "crosshair", 0},
      {"polygon vertex", kMapShapePolygon, {100, 0}, false, false, "move", 0},
      {"polygon vertex with Shift", kMapShapePolygon, {100, 0}, true, false, "all-scroll", 0},
      {"polygon vertex with Ctrl", kMapShapePolygon, {100, 0}, false, true, "", kCursorMapDeleteVertex},
      {"polygon side", kMapShapePolygon, {40, 1}, false, false, "", kCursorMapInsertVertex},
      {"polygon side with Shift", kMapShapePolygon, {40, 1}, true, false, "all-scroll", 0},
      {"inside the polygon", kMapShapePolygon, {50, 30}, false, false, "crosshair", 0},
      {"no shape", -1, {30, 10}, false, false, "", 0},
  };
  for (const Case& c : cases) {
    area.SetShape(c.shape);
    // The case without a shape gets the rectangle's list, so that the shape alone decides that no
    // cursor is chosen.
    area.SetCoordsText(c.shape == kMapShapeCircle ? u"60,50,30"
                       : c.shape == kMapShapePolygon ? u"0,0,100,0,50,80"
                                                     : u"10,10,50,50");
    // Wipes what the previous case left, which could otherwise pass for this case's answer.
    CElementPtr(Image()).SetStyleValue(u"cursor", u"");
    ::SetCursor(nullptr);
    Move(c.at, false, c.shift, c.ctrl);
    EXPECT_EQ(Cursor(), c.css) << c.what;
    // With LR_SHARED, loading the same resource again gives the same handle, which is why cursors
    // can be compared by handle.
    HCURSOR expected = c.resource ? static_cast<HCURSOR>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(c.resource),
                                                                    IMAGE_CURSOR, 0, 0, LR_SHARED))
                                  : nullptr;
    if (c.resource) {
      // The current cursor was set to null above, so if the load failed, null would equal null and
      // the comparison below would pass without proof.
      ASSERT_NE(expected, nullptr) << c.what;
      EXPECT_EQ(::GetCursor(), expected) << c.what;
    }
    // The position label follows the mouse whatever the shape.
    EXPECT_EQ(MapBehaveU8(area.GetPositionText()), "( " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + " )")
        << c.what;
  }
}

// The move over the bar is passed over but does not end the drag: the next move over the page
// takes the edge on to 70.
TEST_F(MapBehave, AMoveOverTheScrollBarDuringADragChangesNothing) {
  Area(kMapShapeRect, u"10,10,50,50");
  Press(POINT{50, 30});
  Move(POINT{60, 30});
  EXPECT_EQ(Coords(), "10,10,60,50");
  // The middle of the vertical scroll bar at the right of the 400 pixel window; the image's left
  // is taken off because At adds it again.
  const int barX = 400 - GetSystemMetrics(SM_CXVSCROLL) / 2 - kImageLeft;
  Move(POINT{barX, 30});
  EXPECT_EQ(Coords(), "10,10,60,50");
  EXPECT_EQ(Cursor(), "hand");
  Move(POINT{70, 30});
  EXPECT_EQ(Coords(), "10,10,70,50");
  Release(POINT{70, 30});
}

// The move that arrives without the button ends the drag before its position is used, so the edge
// stays at 60 and does not go to 90.
TEST_F(MapBehave, ADragWhoseButtonUpWasLostEndsAtTheNextMove) {
  Area(kMapShapeRect, u"10,10,50,50");
  Press(POINT{50, 30});
  Move(POINT{60, 30});
  EXPECT_EQ(behave->IsDragging(), 1);
  Move(POINT{90, 30}, false);  // no button held: the release went elsewhere
  EXPECT_EQ(behave->IsDragging(), 0);
  EXPECT_EQ(Coords(), "10,10,60,50");
}

// Coordinates at the ends of the 32-bit range must pass through hit testing and moving without
// wrapping round. In the rectangle's move by (30, 30) the bottom is already the largest value and
// stays there, while the other three numbers move as usual.
TEST_F(MapBehave, HugeCoordinatesMoveWithoutOverflow) {
  Area(kMapShapePolygon, u"2147483647,0,2147483600,0,2147483647,40");
  Press(POINT{40, 1}, true);  // nowhere near: nothing grabbed
  Release(POINT{40, 1});
  Area(kMapShapeRect, u"10,10,50,2147483647");
  EXPECT_EQ(Drag(POINT{10, 30}, POINT{40, 60}, true), "40,40,80,2147483647");
  Area(kMapShapeCircle, u"-2147483648,50,2147483647");
  // No result is compared: the step only has to get through a centre and radius whose distance
  // from the press exceeds 32 bits.
  Drag(POINT{50, 50}, POINT{60, 60});
}

// The press is outside the rectangle, so the behaviour grabs nothing and the engine is free to
// begin a drag of the image. That drag must be refused even then.
TEST_F(MapBehave, TheImageIsNeverDraggedAway) {
  Area(kMapShapeRect, u"10,10,50,50");
  VARIANT seen;
  VariantInit(&seen);
  // The document's handler reads the event's return value as it stands by the time the event gets
  // there.
  doc->put_ondragstart(Handler::Of([&] {
    CComPtr<IHTMLWindow2> window;
    doc->get_parentWindow(&window);
    CComPtr<IHTMLEventObj> event;
    if (window) window->get_event(&event);
    if (event) event->get_returnValue(&seen);
  }));
  Press(POINT{100, 100});
  Move(POINT{130, 110});
  Move(POINT{140, 115});
  Release(POINT{140, 115});
  // Still VT_EMPTY if no drag start arrived, so this line also proves that the event took place.
  EXPECT_EQ(seen.vt, VT_BOOL);
  EXPECT_EQ(seen.boolVal, VARIANT_FALSE);
}

// The list is written back in a plain form, with the spaces gone and the sign kept. A COLORREF
// holds blue in its high byte, so 0xFF0000 is blue.
TEST_F(MapBehave, TheAreaEditorShowsTheValuesItWasGiven) {
  CIntArray coords;
  coords.ParseList(u" 3, 4 ,-5");
  CClickMapAreaValues values;
  values.SetCoords(coords);
  EXPECT_EQ(MapBehaveU8(values.GetCoordsText()), "3,4,-5");
  values.SetCoords(CIntArray());
  EXPECT_EQ(MapBehaveU8(values.GetCoordsText()), "");
  EXPECT_EQ(values.GetShape(), kMapShapeRect);
  EXPECT_EQ(values.GetLineColor(), 0xFF0000u);
}

// Needs no page: the object is called directly through its interfaces, and names are compared with
// regard to case.
TEST(MapBehaveObject, AnswersTheEngineAsABehaviourOfOneName) {
  CComPtr<CMapBehave> behave = CMapBehave::Create();
  struct Case {
    const char16_t* url;
    HRESULT expected;
  } cases[] = {{u"Quorvane_ClickMap_Behavior", S_OK},
               {u"quorvane_clickmap_behavior", E_NOINTERFACE},
               {u"Quorvane_Table_Behavior", E_NOINTERFACE}};
  for (const Case& c : cases) {
    CComBSTR url(c.url);
    // Starts as a non-null dummy so that a refusal has to write null itself to pass.
    IElementBehavior* found = reinterpret_cast<IElementBehavior*>(0x1);
    EXPECT_EQ(behave->FindBehavior(nullptr, url, nullptr, &found), c.expected) << MapBehaveU8(c.url);
    // A successful answer hands over a reference, which is given back here.
    if (found && c.expected == S_OK) found->Release();
    if (c.expected != S_OK) EXPECT_EQ(found, nullptr);
  }
  EXPECT_EQ(behave->Invoke(DISPID_EVMETH_ONMOUSEDOWN, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_POINTER);
  DISPID named = 1;
  CComVariant argument(1);
  DISPPARAMS withNamed{&argument, &named, 1, 1};
  EXPECT_EQ(behave->Invoke(DISPID_EVMETH_ONMOUSEUP, IID_NULL, 0, DISPATCH_METHOD, &withNamed, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(behave->Invoke(DISPID_EVMETH_ONCLICK, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // Without a site or an owner every event is quiet.
  for (DISPID id : {DISPID_EVMETH_ONMOUSEDOWN, DISPID_EVMETH_ONMOUSEMOVE, DISPID_EVMETH_ONMOUSEUP, DISPID_EVPROP_ONDRAGSTART})
    EXPECT_EQ(behave->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  // Starts as TRUE so that the answer FALSE must really be written; the null last argument shows
  // that the part may be left out.
  BOOL hit = TRUE;
  EXPECT_EQ(behave->HitTestPoint(POINT{1, 1}, &hit, nullptr), S_OK);
  EXPECT_EQ(hit, FALSE);
  LONG flags = 0;
  EXPECT_EQ(behave->GetEventInfoFlags(&flags), S_OK);
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(behave->SetCursor(0), S_OK);
}

}  // namespace
