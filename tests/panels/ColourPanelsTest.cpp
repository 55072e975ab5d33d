// The colour panel, its palette and the colour button: the palette's grid (hit test, content
// height, scrolling limits), a click choosing the framed cell, a list choice keeping its text
// while the swatch shows its parsed colour, the swatch's text colour by brightness, who hears
// of a chosen colour, and the colour button taking a colour and passing it on.
#include <gtest/gtest.h>

#include "panels/TB_ColPick.h"
#include "panels/TB_Color.h"
#include "panels/WColButton.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Controls.h"
#include "platform/win/Paint.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

class ColourPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    ASSERT_TRUE(m_owner.CreateTopLevel());
  }
  void TearDown() override { m_owner.DestroyWindow(); }
  static std::u16string Parameter(CTB_Base& panel) {
    CString out;
    return panel.GetParameter(out).GetString();
  }

  CWinApp m_app{u"Quorvane"};
  CNotifyRecorder m_owner;
};

TEST_F(ColourPanelsTest, ThePaletteGridHitsCellsAndItsGapsAndStopsRightOfTheLastColumn) {
  CMyDC grid;  // 20 x 10 cells, gap 5, 10 columns
  struct Case {
    POINT point;
    int scroll;
    int index;
  };
  const Case cases[] = {
      {{0, 0}, 0, 0},    {{19, 9}, 0, 0},   {{22, 12}, 0, 0},  // a gap counts for the cell left of and above it
      {{25, 0}, 0, 1},   {{249, 0}, 0, 9},  {{250, 0}, 0, -1}, // right of the tenth column
      {{0, 15}, 0, 10},  {{30, 20}, 0, 11}, {{0, 0}, 15, 10},  // scrolled down one row
      {{0, 44}, 0, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.HitTest(c.point, c.scroll), c.index) << c.point.x << "," << c.point.y;
  EXPECT_EQ(grid.GetContentHeight(0), 0);
  EXPECT_EQ(grid.GetContentHeight(1), 15);
  EXPECT_EQ(grid.GetContentHeight(10), 15);
  EXPECT_EQ(grid.GetContentHeight(11), 30);
  EXPECT_EQ(grid.GetContentHeight(216), 330);
  const RECT frame = grid.FrameRect(11, 0);
  EXPECT_EQ(frame.left, 20);
  EXPECT_EQ(frame.top, 10);
  EXPECT_EQ(frame.right - frame.left, 29);
  EXPECT_EQ(frame.bottom - frame.top, 19);
}

TEST_F(ColourPanelsTest, ScrollingStopsAtTheContentHeightAndAtTheTop) {
  CTB_ColPick picker;
  ASSERT_TRUE(picker.Create(CTB_ColPick::IDD, &m_owner));
  picker.FillSafeColors();
  const int total = picker.m_surface.GetContentHeight(static_cast<int>(picker.Colours().GetSize()));
  ASSERT_EQ(picker.Colours().GetSize(), 216);
  struct Step {
    UINT code;
    int expected;  // -1: the content height
  };
  const Step steps[] = {{SB_LINEUP, 0}, {SB_LINEDOWN, 15}, {SB_BOTTOM, -1}, {SB_LINEDOWN, -1}, {SB_PAGEDOWN, -1},
                        {SB_TOP, 0},    {SB_PAGEUP, 0}};
  for (const Step& s : steps) {
    picker.SendMessage(WM_VSCROLL, MAKEWPARAM(s.code, 0), 0);
    EXPECT_EQ(picker.m_palette.m_scroll, s.expected < 0 ? total : s.expected) << s.code;
  }
  picker.DestroyWindow();
}

TEST_F(ColourPanelsTest, AClickChoosesTheFramedCellWhereverItFallsAndNothingWithoutOne) {
  CTB_ColPick picker;
  ASSERT_TRUE(picker.Create(CTB_ColPick::IDD, &m_owner));
  picker.FillNamedColors();
  HWND palette = picker.m_palette.GetSafeHwnd();
  ASSERT_NE(palette, nullptr);
  // No cell framed yet: a click chooses nothing and posts nothing.
  ::SendMessageW(palette, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PumpPending();
  EXPECT_EQ(m_owner.Count(APN_COLOR_PICKED), 0);
  // The mouse over cell 12, then a click in the black margin right of the cells.
  ::SendMessageW(palette, WM_MOUSEMOVE, 0, MAKELPARAM(2 * 25 + 3, 15 + 3));
  EXPECT_EQ(picker.m_surface.m_hover, 12);
  ::SendMessageW(palette, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(255, 70));
  PumpPending();
  EXPECT_EQ(m_owner.Count(APN_COLOR_PICKED), 1);
  EXPECT_EQ(picker.GetChosenIndex(), 12);
  EXPECT_EQ(picker.GetChosenName(), picker.Colours()[12].name);
  EXPECT_EQ(picker.GetChosenColor(), picker.Colours()[12].value);
  // A new list forgets the old choice rather than naming an entry of another list.
  picker.FillSafeColors();
  EXPECT_EQ(picker.GetChosenIndex(), 0);
  EXPECT_EQ(picker.m_surface.m_hover, -1);
  picker.DestroyWindow();
}

TEST_F(ColourPanelsTest, AChosenColourKeepsItsTextAndGoesToButtonOwnerOrMainFrame) {
  CTB_Color panel;
  ASSERT_TRUE(panel.Create(CTB_Color::IDD, nullptr));
  EXPECT_EQ(Parameter(panel), u"#000");
  // The page's own notation stays as the text while the swatch shows its value.
  panel.SetOwnerAndText(&m_owner, u"rgb(255, 0, 0)");
  EXPECT_EQ(panel.GetColorRef(), RGB(255, 0, 0));
  EXPECT_EQ(Parameter(panel), u"rgb(255, 0, 0)");
  panel.ReportColor();
  PumpPending();
  ASSERT_EQ(m_owner.Count(APN_COLOR_CHOSEN), 1);
  ASSERT_EQ(m_owner.Count(APN_PANEL_DIRTY), 1);
  EXPECT_EQ(m_owner.received[0].code, APN_COLOR_CHOSEN);
  EXPECT_EQ(m_owner.received[0].lParam, static_cast<LPARAM>(RGB(255, 0, 0)));
  EXPECT_EQ(m_owner.received[1].lParam, reinterpret_cast<LPARAM>(&panel));
  EXPECT_TRUE(panel.IsDirty());

  // A colour picked in the palette: its name is the text.
  panel.m_picker.FillNamedColors();
  panel.m_picker.SetChosenIndex(3);
  panel.SendMessage(WM_APP_NOTIFY, MakeAppNotify(APN_COLOR_PICKED), 0);
  EXPECT_EQ(Parameter(panel), std::u16string(panel.m_picker.Colours()[3].name.GetString()));
  EXPECT_EQ(panel.GetColorRef(), panel.m_picker.Colours()[3].value);
  panel.DestroyWindow();
}

TEST_F(ColourPanelsTest, TheSwatchTextIsWhiteOnDarkAndBlackOnLightColours) {
  CTB_Color panel;
  ASSERT_TRUE(panel.Create(CTB_Color::IDD, nullptr));
  HWND swatch = ::GetDlgItem(panel.GetSafeHwnd(), CTB_Color::IDC_TEXT);
  struct Case {
    COLORREF colour;
    COLORREF text;
  };
  const Case cases[] = {{RGB(127, 127, 127), RGB(255, 255, 255)}, {RGB(128, 128, 128), RGB(0, 0, 0)},
                        {RGB(0, 0, 255), RGB(255, 255, 255)},    {RGB(255, 255, 0), RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    panel.SetColor(c.colour, u"x");
    HDC dc = ::GetDC(swatch);
    const LRESULT brush = ::SendMessageW(panel.GetSafeHwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(swatch));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(::GetTextColor(dc), c.text) << std::hex << c.colour;
    ::ReleaseDC(swatch, dc);
  }
  panel.DestroyWindow();
}

TEST_F(ColourPanelsTest, TheColourButtonOpensItsPanelTakesTheChosenColourAndPassesItOn) {
  HWND host = ::CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 20,
                                m_owner.GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(1004)), nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  m_owner.ShowWindow(SW_SHOW);
  CWColButton button;
  ASSERT_TRUE(button.Attach(1004, &m_owner));
  button.SetColor(RGB(0x12, 0xAB, 0xEF));
  // A click opens the colour panel beside the button, preset to the button's colour.
  ::SendMessageW(m_owner.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED), reinterpret_cast<LPARAM>(host));
  EXPECT_TRUE(button.m_panel.IsWindowVisible());
  EXPECT_EQ(Parameter(button.m_panel), u"#12abef");
  // A colour chosen there: the button shows it and the containing window hears of it.
  button.m_panel.SetColor(RGB(1, 2, 3), u"#010203");
  button.m_panel.ReportColor();
  PumpPending();
  EXPECT_EQ(button.GetColor(), RGB(1, 2, 3));
  EXPECT_EQ(m_owner.Count(APN_COLOR_CHOSEN), 1);
  // The containing panel hid: so does the colour panel.
  ::SendMessageW(host, WM_APP_NOTIFY, MakeAppNotify(APN_PANEL_HIDDEN), 0);
  EXPECT_FALSE(button.m_panel.IsWindowVisible());
  button.DestroyWindow();
}

}  // namespace
