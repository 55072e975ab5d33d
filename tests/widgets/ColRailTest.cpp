// The gradient rail: geometry of the stops, dragging, stop texts, duplicate and remove, and the
// preview strip on pixels.
#include <gtest/gtest.h>

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/OwnerWindow.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyA_ColRail.h"

namespace {

void ColRailExpectRect(const RECT& r, int l, int t, int rr, int b, const char* what) {
  EXPECT_EQ(r.left, l) << what;
  EXPECT_EQ(r.top, t) << what;
  EXPECT_EQ(r.right, rr) << what;
  EXPECT_EQ(r.bottom, b) << what;
}

CString StopsText(const CMyA_ColRail& rail) {
  CString text;
  rail.GetStopsText(text);
  return text;
}

// The rail as the panels set it up: client width 300, 100 high from y 10.
class ColRailTest : public ::testing::Test {
 protected:
  ColRailTest() {
    rail.Create(0, 0, 0, 0, nullptr);
    rail.SetOwnerWnd(owner.hwnd);
    rail.Assign(0, 10, 300, 110);
    rail.InitStops();
  }
  void Mouse(UINT message, int x, int y) {
    rail.DispatchMouse(owner.hwnd, message, 0, MAKELPARAM(x, y), x, y);
  }

  OwnerWindow owner;
  CMyA_ColRail rail;
};

}  // namespace

TEST_F(ColRailTest, InitialStopsAndTheirPlaces) {
  ColRailExpectRect(*rail.railLine, 30, 92, 270, 110, "rail line");
  ASSERT_EQ(rail.StopCount(), 2);
  ColRailExpectRect(*rail.Stop(0), 15, 20, 45, 90, "black handle");
  ColRailExpectRect(*rail.Stop(0)->knob, 15, 44, 45, 90, "knob");
  ColRailExpectRect(*rail.Stop(0)->label, 15, 20, 45, 43, "label");
  ColRailExpectRect(*rail.Stop(1), 255, 20, 285, 90, "white handle");
  EXPECT_EQ(StopsText(rail), CString(u"#000000 0%,#ffffff 100%"));
  RECT bounds{};
  int index = 7;
  EXPECT_TRUE(rail.HitTestStop(POINT{270, 90}, bounds, index));
  EXPECT_EQ(index, 1);
  ColRailExpectRect(bounds, 255, 20, 285, 90, "hit");
  EXPECT_FALSE(rail.HitTestStop(POINT{150, 50}, bounds, index));
  EXPECT_EQ(index, -1);
}

TEST_F(ColRailTest, DraggingAStopAlongTheTrack) {
  Mouse(WM_LBUTTONDOWN, 270, 60);
  EXPECT_TRUE(owner.TakeCodes().empty());  // a press moves nothing
  Mouse(WM_MOUSEMOVE, 150, 300);            // y plays no part; the capture keeps the records coming
  EXPECT_FLOAT_EQ(rail.Stop(1)->GetPosition(), 0.5f);
  EXPECT_EQ(rail.Stop(1)->label->text, CString(u"50"));
  EXPECT_EQ(rail.Stop(1)->GetStopText(), CString(u"#ffffff 50%"));
  Mouse(WM_MOUSEMOVE, 400, 60);
  EXPECT_FLOAT_EQ(rail.Stop(1)->GetPosition(), 1.0f);
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{59, 59}));
  Mouse(WM_LBUTTONUP, 90, 60);
  EXPECT_FLOAT_EQ(rail.Stop(1)->GetPosition(), 0.25f);
  EXPECT_TRUE(owner.TakeCodes().empty());  // the release sets the place without a notification
  EXPECT_FALSE(rail.Stop(1)->dragging);
  EXPECT_FALSE(rail.HasCapture());
}

TEST_F(ColRailTest, StopTextsKeepPositionAndTransparency) {
  const struct {
    Gdiplus::ARGB colour;
    float pos;
    const char16_t* text;
    const char16_t* label;
  } cases[] = {
      {0xFF102030, 0.2466f, u"#102030 25%", u"25"},  // written as the label shows it
      {0xFF000000, 0.24f, u"#000000 24%", u"24"},    // a loaded 24% stays 24%
      {0x80FF0000, 0.3f, u"rgba(255,0,0,0.5) 30%", u"30"},
      {0x00000000, 0.7f, u"rgba(0,0,0,0) 70%", u"70"},
      {0x40FFFFFF, 1.2f, u"rgba(255,255,255,0.25) 100%", u"120"},  // the label shows the value before clamping
  };
  for (const auto& c : cases) {
    rail.ClearStops();
    rail.AddStop(c.colour, c.pos);
    EXPECT_EQ(rail.Stop(0)->GetStopText(), CString(c.text));
    EXPECT_EQ(rail.Stop(0)->label->text, CString(c.label));
  }

  CAnalGradation gradient;
  gradient.SetLinearValue(u"linear-gradient(to right, #102030 24%, rgba(255, 0, 0, 0.5) 70%, white 100%)");
  rail.LoadStops(gradient);
  ASSERT_EQ(rail.StopCount(), 3);
  EXPECT_EQ(StopsText(rail), CString(u"#102030 24%,rgba(255,0,0,0.5) 70%,#ffffff 100%"));
}

TEST_F(ColRailTest, DuplicateAndRemove) {
  rail.Stop(0)->SetPosition(0.97f);
  rail.DuplicateStop(0);
  ASSERT_EQ(rail.StopCount(), 3);
  EXPECT_FLOAT_EQ(rail.Stop(1)->GetPosition(), 1.0f);  // right after it in the list, capped at 1
  EXPECT_EQ(rail.Stop(1)->GetColor().ToCOLORREF(), RGB(0, 0, 0));
  rail.DuplicateStop(2);  // the last stop: appended
  ASSERT_EQ(rail.StopCount(), 4);
  EXPECT_EQ(rail.Stop(3)->GetColor().ToCOLORREF(), RGB(255, 255, 255));
  rail.DuplicateStop(9);
  rail.DuplicateStop(-1);
  EXPECT_EQ(rail.StopCount(), 4);
  EXPECT_EQ(rail.children.GetSize(), 5);  // the rail line and the handles

  rail.RemoveStop(1);
  rail.RemoveStop(1);
  EXPECT_EQ(rail.StopCount(), 2);
  EXPECT_EQ(rail.children.GetSize(), 3);
  rail.RemoveStop(0);  // two stops are the least
  rail.RemoveStop(5);
  EXPECT_EQ(rail.StopCount(), 2);
}

TEST_F(ColRailTest, ChosenColourIsOpaque) {
  rail.ClearStops();
  rail.AddStop(0x80102030, 0.5f);
  CMyAreaMsg msg;
  msg.hwnd = owner.hwnd;
  msg.message = WM_APP_NOTIFY;
  msg.wParam = 30;
  msg.lParam = RGB(0x11, 0x22, 0x33);
  rail.Stop(0)->event->OnMessage(1, 2, &msg);
  Gdiplus::ARGB argb = 0;
  EXPECT_EQ(rail.Stop(0)->GetColor().ToARGB(argb), 0xFF112233u);
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{59}));
}

TEST_F(ColRailTest, RightClickOpensThePanelsColourChoice) {
  static CMyA_ColHandle* asked = nullptr;
  CMyA_ColHandle::SetStopColorEditor([](HWND, CMyA_ColHandle* handle) { asked = handle; });
  Mouse(WM_RBUTTONDOWN, 30, 60);
  EXPECT_EQ(asked, rail.Stop(0));
  CMyA_ColHandle::SetStopColorEditor(nullptr);
}

TEST_F(ColRailTest, PreviewStripOnPixels) {
  WidgetCanvas canvas(300, 120);
  {
    Gdiplus::Graphics g(canvas.dc);
    rail.DrawSelf(&g);
  }
  // Black on the left, white on the right, grey in the middle; a grey frame round the strip.
  EXPECT_LT(GetRValue(canvas.At(35, 100)), 40);
  EXPECT_GT(GetRValue(canvas.At(265, 100)), 215);
  EXPECT_NEAR(GetRValue(canvas.At(150, 100)), 128, 20);
  EXPECT_EQ(canvas.At(150, 92), RGB(128, 128, 128));
  EXPECT_FALSE(canvas.IsWhite(30, 60));   // the black knob's arrow
  EXPECT_GT(canvas.Ink(255, 44, 286, 91), 50);  // the white knob: its grey outline
  EXPECT_TRUE(canvas.WritePng("colour_rail.png"));

  // Unordered stops, 0.8 in red then 0.2 in blue: red up to 0.8, blue after it.
  rail.ClearStops();
  rail.AddStop(0xFFFF0000, 0.8f);
  rail.AddStop(0xFF0000FF, 0.2f);
  WidgetCanvas unordered(300, 120);
  {
    Gdiplus::Graphics g(unordered.dc);
    rail.DrawSelf(&g);
  }
  EXPECT_EQ(unordered.At(100, 100), RGB(255, 0, 0));
  EXPECT_EQ(unordered.At(215, 100), RGB(255, 0, 0));
  EXPECT_EQ(unordered.At(240, 100), RGB(0, 0, 255));

  // One stop paints the whole strip; none leaves only the frame.
  rail.ClearStops();
  rail.AddStop(0xFF00FF00, 0.5f);
  WidgetCanvas one(300, 120);
  {
    Gdiplus::Graphics g(one.dc);
    rail.DrawSelf(&g);
  }
  EXPECT_EQ(one.At(40, 100), RGB(0, 255, 0));
  EXPECT_EQ(one.At(260, 100), RGB(0, 255, 0));
  rail.ClearStops();
  WidgetCanvas none(300, 120);
  {
    Gdiplus::Graphics g(none.dc);
    rail.DrawSelf(&g);
  }
  EXPECT_TRUE(none.IsWhite(150, 100));
  EXPECT_FALSE(none.IsWhite(150, 92));
}
