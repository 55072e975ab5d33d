// The direction dials: their geometry, the direction texts from tables of angles, turning by
// dragging, loading a parsed direction, and the dials on pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gdi/GdiPlusGraphics.h"
#include "tests/widgets/OwnerWindow.h"
#include "tests/widgets/WidgetCanvas.h"
#include "widgets/MyA_Dials.h"

namespace {

// A pair of dials 300 by 100 with a recording owner. The owner is declared before the pair, so its
// window exists when the constructor passes it on and outlives the pair.
class DialsTest : public ::testing::Test {
 protected:
  DialsTest() {
    pair.Create(0, 0, 300, 100, nullptr);
    pair.SetOwnerWnd(owner.hwnd);
  }
  // Hands the message straight to the pair, with the point both packed in lParam and as plain
  // numbers. No window routing takes part, so points outside the pair arrive too.
  void Mouse(UINT message, int x, int y) { pair.DispatchMouse(owner.hwnd, message, 0, MAKELPARAM(x, y), x, y); }

  OwnerWindow owner;
  CMyA_Dials pair;
};

void DialsExpectRect(const RECT& r, int l, int t, int rr, int b, const char* what) {
  EXPECT_EQ(r.left, l) << what;
  EXPECT_EQ(r.top, t) << what;
  EXPECT_EQ(r.right, rr) << what;
  EXPECT_EQ(r.bottom, b) << what;
}

}  // namespace

TEST_F(DialsTest, GeometryAndFirstTexts) {
  DialsExpectRect(*pair.keywordDial, 1, 1, 99, 99, "keyword dial");
  DialsExpectRect(*pair.degreeDial, 151, 1, 250, 98, "degree dial");
  EXPECT_EQ(pair.children[0].area, pair.keywordDial);
  EXPECT_EQ(pair.GetDirectionText(), CString(u"to right"));
  // This is within a pixel of the degree dial's centre, (200.5, 49.5). The press selects the dial
  // but does not turn it: the text is that of angle 0 and the owner gets no code.
  Mouse(WM_LBUTTONDOWN, 200, 50);
  Mouse(WM_LBUTTONUP, 200, 50);
  EXPECT_TRUE(pair.degreeMode);
  EXPECT_EQ(pair.GetDirectionText(), CString(u"90deg"));
  EXPECT_TRUE(owner.TakeCodes().empty());
  Mouse(WM_LBUTTONDOWN, 50, 50);  // pressing the keyword dial returns to keyword mode
  Mouse(WM_LBUTTONUP, 50, 50);
  EXPECT_FALSE(pair.degreeMode);
}

TEST_F(DialsTest, DirectionTextsFromTheAngles) {
  const struct {
    float angle;
    const char16_t* text;
  } degrees[] = {{-90, u"0deg"}, {269.6f, u"0deg"}, {180, u"270deg"}, {0, u"90deg"}, {-45, u"45deg"}, {89.4f, u"179deg"}};
  pair.degreeMode = TRUE;
  for (const auto& c : degrees) {
    pair.degreeDial->angle = c.angle;
    EXPECT_EQ(pair.GetDirectionText(), CString(c.text)) << c.angle;
  }
  // Each keyword covers 45 degrees round its own direction and includes its lower limit. The top
  // runs from -112.5 up to but not including -67.5, so -67.5 is already top right; 247.5 is -112.5
  // a whole turn on and reads the same.
  const struct {
    float angle;
    const char16_t* text;
  } keywords[] = {{-90, u"to top"},         {-67.5f, u"to top right"},   {-67.6f, u"to top"},
                  {-45, u"to top right"},   {0, u"to right"},            {45, u"to right bottom"},
                  {90, u"to bottom"},       {135, u"to left bottom"},    {180, u"to left"},
                  {225, u"to left top"},    {247.4f, u"to left top"},    {247.5f, u"to top"},
                  {-112.5f, u"to top"}, {-112.6f, u"to left top"}};
  pair.degreeMode = FALSE;
  for (const auto& c : keywords) {
    pair.keywordDial->angle = c.angle;
    EXPECT_EQ(pair.GetDirectionText(), CString(c.text)) << c.angle;
  }
}

TEST_F(DialsTest, TurningBySweepingRoundTheCentre) {
  // Grab the keyword dial at its right edge and sweep to its bottom: a quarter turn clockwise.
  Mouse(WM_LBUTTONDOWN, 98, 50);
  Mouse(WM_MOUSEMOVE, 75, 62);
  Mouse(WM_MOUSEMOVE, 50, 98);
  EXPECT_NEAR(pair.keywordDial->angle, 90, 0.01);
  // Three mouse messages, the press and two moves, leave three reports.
  EXPECT_EQ(owner.TakeCodes(), (std::vector<WPARAM>{60, 60, 60}));
  // Far outside the window the capture still turns it: to the left of the centre is 180.
  Mouse(WM_LBUTTONUP, -300, 50);
  // The release still turns the dial to its own point but sends no report, so an owner sees this
  // last angle only by asking.
  EXPECT_NEAR(pair.keywordDial->angle, 180, 0.01);
  EXPECT_TRUE(owner.TakeCodes().empty());
  EXPECT_EQ(pair.GetDirectionText(), CString(u"to left"));
  // Without a press, moves turn nothing.
  Mouse(WM_MOUSEMOVE, 50, 2);
  EXPECT_NEAR(pair.keywordDial->angle, 180, 0.01);
}

TEST_F(DialsTest, AClickTurnsTheDialToPointWhereItWasMade) {
  struct Case {
    const char* where;
    POINT at;
    bool keyword;
    float angle;
  };
  // Points are read against the centres (50, 50) and (200.5, 49.5). The last one is half a pixel
  // off the vertical, about 0.6 degrees, which the tolerance of 1.5 below allows for.
  const Case cases[] = {
      {"keyword dial, top", {50, 2}, true, -90},      {"keyword dial, left", {2, 50}, true, 180},
      {"keyword dial, bottom", {50, 98}, true, 90},   {"keyword dial, right", {98, 50}, true, 0},
      {"degree dial, bottom", {200, 97}, false, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Mouse(WM_LBUTTONDOWN, c.at.x, c.at.y);
    Mouse(WM_LBUTTONUP, c.at.x, c.at.y);
    CMyA_Dial* dial = c.keyword ? pair.keywordDial : pair.degreeDial;
    // Angles a whole turn apart point the same way.
    EXPECT_NEAR(std::remainder(dial->angle - c.angle, 360.0f), 0, 1.5) << dial->angle;
    EXPECT_EQ(pair.degreeMode, c.keyword ? FALSE : TRUE) << "the clicked dial is the one shown";
    EXPECT_EQ(owner.TakeCodes(), std::vector<WPARAM>{60}) << "reported once";
  }
  // The loop ended on the degree dial, so this click must also bring back keyword mode for the
  // text to read as a keyword.
  Mouse(WM_LBUTTONDOWN, 50, 2);
  Mouse(WM_LBUTTONUP, 50, 2);
  EXPECT_EQ(pair.GetDirectionText(), CString(u"to top"));
  owner.TakeCodes();
}

// The text must come back as it was written in the gradient. Keyword and degree values alternate,
// so SetDirection has to change the mode on every row and a stale one would be noticed.
TEST_F(DialsTest, LoadedDirectionIsTheOneShown) {
  const struct {
    const char16_t* value;
    const char16_t* text;
    BOOL degreeMode;
  } cases[] = {{u"linear-gradient(to bottom, red, blue)", u"to bottom", FALSE},
               {u"linear-gradient(45deg, red, blue)", u"45deg", TRUE},
               {u"linear-gradient(to left top, red, blue)", u"to left top", FALSE},
               {u"linear-gradient(270deg, red, blue)", u"270deg", TRUE}};
  for (const auto& c : cases) {
    CAnalGradation gradient;
    gradient.SetLinearValue(c.value);
    pair.SetDirection(gradient);
    EXPECT_EQ(pair.degreeMode, c.degreeMode);
    EXPECT_EQ(pair.GetDirectionText(), CString(c.text));
  }
}

TEST_F(DialsTest, DialsOnPixels) {
  pair.keywordDial->angle = 90;   // handle at the bottom
  pair.degreeDial->angle = -90;   // handle at the top
  WidgetCanvas canvas(300, 100);
  {
    Gdiplus::Graphics g(canvas.dc);
    pair.Draw(&g);
  }
  // The keyword dial's centre is (50, 50), its handle's track radius 0.35 * 98 = 34.3.
  EXPECT_GT(canvas.Ink(45, 80, 56, 90), 5);
  // At -90 the handle would be here, near y = 50 - 34.3 = 15.7. The blank box tells the two angles
  // apart and shows that the dial's face leaves no ink there.
  EXPECT_EQ(canvas.Ink(45, 10, 56, 20), 0);
  EXPECT_GT(canvas.Ink(195, 10, 206, 20), 5);
  EXPECT_EQ(canvas.Ink(195, 80, 206, 90), 0);
  EXPECT_TRUE(canvas.WritePng("direction_dials.png"));
}
