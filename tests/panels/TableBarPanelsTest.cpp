// The table bar's option panels and its cell style panel: what the bar reads from them by
// default and after the user's choices, typed numbers out of the arrows' range, the border
// entries assigned on the preview (no line, no style, a line, an entry switched off), and the
// font button whose panel fills the font name.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "panels/DlgCombo.h"
#include "panels/FontButton.h"
#include "panels/PanelCodes.h"
#include "panels/TL_CellSpDn.h"
#include "panels/TL_CellSpUp.h"
#include "panels/TL_CellStyle.h"
#include "panels/TL_Cut.h"
#include "panels/TL_EnlargeTable.h"
#include "panels/TL_Paste.h"
#include "platform/display/WindowCapture.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/InputInjection.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

class TableBarPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
  }
  template <class Panel>
  void Make(Panel& panel) {
    ASSERT_TRUE(panel.Create(Panel::IDD, nullptr));
  }
  static void Choose(CTB_Base& panel, int off, int on) {
    panel.CheckDlgButton(off, BST_UNCHECKED);
    panel.CheckDlgButton(on, BST_CHECKED);
  }
  static void Select(CWnd& panel, int combo, int item) {
    ::SendMessageW(::GetDlgItem(panel.GetSafeHwnd(), combo), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  }
  static void Click(CWnd& panel, int id) {
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(panel.GetSafeHwnd(), id)));
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(TableBarPanelsTest, CutAndPasteModesFollowTheirRadioButtons) {
  CTL_Cut cut;
  CTL_Paste paste;
  // Never shown, never made: the bar still cuts with shift left and pastes everything.
  EXPECT_EQ(cut.GetShiftMode(), 1);
  EXPECT_EQ(paste.GetPasteMode(), 1);
  Make(cut);
  Make(paste);
  EXPECT_EQ(cut.GetShiftMode(), 1);
  EXPECT_EQ(paste.GetPasteMode(), 1);
  Choose(cut, CTL_Cut::IDC_SHIFT_LEFT, CTL_Cut::IDC_SHIFT_UP);
  EXPECT_EQ(cut.GetShiftMode(), 2);
  Choose(paste, CTL_Paste::IDC_ALL, CTL_Paste::IDC_CONTENT);
  EXPECT_EQ(paste.GetPasteMode(), 2);
  Choose(paste, CTL_Paste::IDC_CONTENT, CTL_Paste::IDC_STYLE);
  EXPECT_EQ(paste.GetPasteMode(), 3);
}

TEST_F(TableBarPanelsTest, NumbersAreReadAsTypedAndTheTableGrowsByAtMostAThousand) {
  CTL_EnlargeTable enlarge;
  CTL_CellSpDn down;
  CTL_CellSpUp up;
  EXPECT_EQ(enlarge.GetRowCount(), 1);
  EXPECT_EQ(down.GetStep(), -1);
  EXPECT_EQ(up.GetStep(), 1);
  Make(enlarge);
  Make(down);
  Make(up);
  EXPECT_EQ(enlarge.GetRowCount(), 1);
  EXPECT_EQ(enlarge.GetColumnCount(), 1);
  EXPECT_EQ(down.GetStep(), -1);
  EXPECT_EQ(up.GetStep(), 1);

  struct Case {
    const char16_t* typed;
    int count;  // what the enlarge panel hands over
    int step;   // what the spacing panels hand over
  };
  const Case cases[] = {
      {u"3", 3, 3},        {u"-2", -2, -2},           {u"", 0, 0},
      {u"150", 150, 150},  {u"999999", 1000, 999999}, {u"12abc", 12, 12},
  };
  for (const Case& c : cases) {
    enlarge.SetDlgItemText(CTL_EnlargeTable::IDC_ROWS, c.typed);
    enlarge.SetDlgItemText(CTL_EnlargeTable::IDC_COLUMNS, c.typed);
    down.SetDlgItemText(CTL_CellSpDn::IDC_AMOUNT, c.typed);
    up.SetDlgItemText(CTL_CellSpUp::IDC_AMOUNT, c.typed);
    EXPECT_EQ(enlarge.GetRowCount(), c.count) << CString(c.typed).ToUtf8();
    EXPECT_EQ(enlarge.GetColumnCount(), c.count);
    EXPECT_EQ(down.GetStep(), c.step);
    EXPECT_EQ(up.GetStep(), c.step);
  }
}

class CellStylePanelTest : public TableBarPanelsTest {
 protected:
  void SetUp() override {
    TableBarPanelsTest::SetUp();
    Make(panel);
  }
  // A point on the line of the entry, in the preview's coordinates.
  POINT On(int entry) const {
    const RECT& p = panel.GetPreviewRect();
    const LONG mx = (p.left + p.right) / 2, my = (p.top + p.bottom) / 2;
    switch (entry) {
      case 1: return POINT{p.left, p.top + 5};
      case 2: return POINT{p.left + 5, p.top};
      case 3: return POINT{p.right, p.bottom - 5};
      case 4: return POINT{p.right - 5, p.bottom};
      case 5: return POINT{p.left + 7, my + 2};
      default: return POINT{mx - 3, p.bottom - 7};
    }
  }
  struct Border {
    CString style, colour, width;
  };
  Border BorderOf(int entry) const {
    Border s;
    panel.GetBorderSpec(entry, s.style, s.colour, s.width);
    return s;
  }
  // The line settings: the style list's item and the width's text.
  void Line(int styleItem, const char16_t* width) {
    Select(panel, CTL_CellStyle::IDC_LINE_STYLE, styleItem);
    panel.SetDlgItemText(CTL_CellStyle::IDC_LINE_WIDTH, width);
  }
  CTL_CellStyle panel;
};

TEST_F(CellStylePanelTest, ClicksOnThePreviewFindTheirLineAndNothingElse) {
  const RECT& p = panel.GetPreviewRect();
  ASSERT_GT(p.right - p.left, 40);
  ASSERT_GT(p.bottom - p.top, 40);
  for (int entry = 1; entry <= 6; ++entry) EXPECT_EQ(panel.HitEntry(On(entry)), entry) << entry;
  // Inside a cell, away from every line, and outside the reach of the frame.
  EXPECT_EQ(panel.HitEntry(POINT{p.left + 12, p.top + 12}), 0);
  EXPECT_EQ(panel.HitEntry(POINT{p.left - 8, p.top + 12}), 0);
  EXPECT_FALSE(panel.AssignEntry(POINT{p.left + 12, p.top + 12}));
  for (int entry = 1; entry <= 6; ++entry) EXPECT_EQ(BorderOf(entry).style, CString()) << "nothing assigned";
}

TEST_F(CellStylePanelTest, EachEntryGivesTheBarWhatWasAssignedWhileItsMarkerIsOn) {
  struct Case {
    const char* name;
    int styleItem;
    const char16_t* width;
    const char16_t* style;   // what the bar reads
    const char16_t* colour;
    const char16_t* widthOut;
    const char16_t* tip;
  };
  const Case cases[] = {
      {"solid", 4, u"3", u"solid", u"#7d7d7d", u"3", u"選択領域境界線：実線 (幅 3px)(色 #7d7d7d)"},
      {"none", 1, u"5", u"none", u"", u"", u"選択領域境界線：線なし"},
      {"no style", 0, u"2", u"", u"#7d7d7d", u"2", u"選択領域境界線：線種指定なし (幅 2px)(色 #7d7d7d)"},
      {"dotted, width 0", 2, u"0", u"dotted", u"#7d7d7d", u"1", u"選択領域境界線：点線 (幅 1px)(色 #7d7d7d)"},
      {"double, negative width", 5, u"-4", u"double", u"#7d7d7d", u"1", u"選択領域境界線：二重線 (幅 1px)(色 #7d7d7d)"},
  };
  for (const Case& c : cases) {
    Line(c.styleItem, c.width);
    ASSERT_TRUE(panel.AssignEntry(On(2))) << c.name;
    const Border s = BorderOf(2);
    EXPECT_EQ(s.style, CString(c.style)) << c.name;
    EXPECT_EQ(s.colour, CString(c.colour)) << c.name;
    EXPECT_EQ(s.width, CString(c.widthOut)) << c.name;
    EXPECT_EQ(panel.EntryTip(2), CString(c.tip)) << c.name;
  }
  EXPECT_EQ(panel.Entry(2).width, 1);
  // A line between the cells is described as such; the others stay unassigned.
  Line(3, u"4");
  ASSERT_TRUE(panel.AssignEntry(On(6)));
  EXPECT_EQ(panel.EntryTip(6), CString(u"セル境界線：破線 (幅 4px)(色 #7d7d7d)"));
  EXPECT_EQ(BorderOf(6).style, CString(u"dashed"));
  EXPECT_EQ(BorderOf(1).style, CString());
  EXPECT_EQ(panel.IsDlgButtonChecked(CTL_CellStyle::kEntryMarkers[6]), BST_CHECKED);
  // Switching the marker off keeps the entry but leaves it out of what the bar reads.
  Click(panel, CTL_CellStyle::kEntryMarkers[6]);
  EXPECT_EQ(panel.IsDlgButtonChecked(CTL_CellStyle::kEntryMarkers[6]), BST_UNCHECKED);
  EXPECT_EQ(BorderOf(6).style, CString());
  EXPECT_EQ(panel.Entry(6).style, 1);
  Click(panel, CTL_CellStyle::kEntryMarkers[6]);
  EXPECT_EQ(BorderOf(6).width, CString(u"4"));
}

TEST_F(CellStylePanelTest, TextValuesAreReadOnlyWhenChosen) {
  CString out;
  EXPECT_EQ(panel.GetTextColor(out), CString());
  EXPECT_EQ(panel.GetFontSize(out), CString());
  EXPECT_EQ(panel.GetFontName(out), CString());
  EXPECT_EQ(panel.GetHorizontalAlign(out), CString());
  EXPECT_EQ(panel.GetVerticalAlign(out), CString());
  out = u"";
  EXPECT_EQ(panel.GetBackgroundColor(out), CString());

  // The colour buttons check their markers; the background marker can be switched off again.
  Click(panel, CTL_CellStyle::IDC_TEXT_COLOUR);
  panel.m_textColor.m_panel.HidePanel();
  EXPECT_EQ(panel.GetTextColor(out), CString(u"#000000"));
  Click(panel, CTL_CellStyle::IDC_BACK_COLOUR);
  panel.m_backColor.m_panel.HidePanel();
  out = u"";
  EXPECT_EQ(panel.GetBackgroundColor(out), CString(u"#ffffff"));
  Click(panel, CTL_CellStyle::IDC_BACK_MARKER);
  out = u"";
  EXPECT_EQ(panel.GetBackgroundColor(out), CString());

  // Item 5 of the size list is "12" (after the empty item and 8 to 11); a size only typed is
  // not read.
  Select(panel, CTL_CellStyle::IDC_FONT_SIZE, 5);
  EXPECT_EQ(panel.GetFontSize(out), CString(u"12"));
  Select(panel, CTL_CellStyle::IDC_FONT_SIZE, -1);
  panel.SetDlgItemText(CTL_CellStyle::IDC_FONT_SIZE, u"14");
  EXPECT_EQ(panel.GetFontSize(out), CString());

  const std::pair<int, const char16_t*> horizontal[] = {{1, u"left"}, {2, u"center"}, {3, u"right"}, {0, u""}};
  for (const auto& [item, word] : horizontal) {
    Select(panel, CTL_CellStyle::IDC_HALIGN, item);
    EXPECT_EQ(panel.GetHorizontalAlign(out), CString(word));
  }
  const std::pair<int, const char16_t*> vertical[] = {{1, u"top"}, {2, u"middle"}, {3, u"bottom"}, {0, u""}};
  for (const auto& [item, word] : vertical) {
    Select(panel, CTL_CellStyle::IDC_VALIGN, item);
    EXPECT_EQ(panel.GetVerticalAlign(out), CString(word));
  }
}

TEST_F(CellStylePanelTest, TheFontButtonsPanelFillsTheNameAndTheEmptyButtonClearsIt) {
  CTB_Fontname& fonts = panel.m_fontButton.m_panel;
  ASSERT_TRUE(fonts.GetSafeHwnd());
  EXPECT_EQ(fonts.GetParent(), &panel) << "the font panel reports to the cell style panel";
  EXPECT_EQ(fonts.GetOwnerWnd(), &panel) << "its dirty report never reaches the main frame";
  ASSERT_GT(fonts.GetFontNames().GetSize(), 0);

  panel.ShowWindow(SW_SHOWNA);
  // Clicked with the mouse: nothing of the panel (its frame of the text part) may lie over it.
  RECT r{};
  panel.GetDlgItem(CTL_CellStyle::IDC_FONT)->GetWindowRect(&r);
  const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  EXPECT_EQ(::WindowFromPoint(at), panel.GetDlgItem(CTL_CellStyle::IDC_FONT)->GetSafeHwnd());
  InjectMouseMove(at);
  InjectMouseButton(MouseButton::Left, true, at);
  InjectMouseButton(MouseButton::Left, false, at);
  PumpPending();
  EXPECT_TRUE(fonts.IsWindowVisible()) << "the button pops its panel up";
  EXPECT_TRUE(panel.IsWindowVisible());
  {
    CDlgCombo list(fonts, CTB_Fontname::IDC_FONTS);
    ASSERT_TRUE(list);
    list->SetCurSel(0);
    fonts.SendMessage(WM_COMMAND, MAKEWPARAM(CTB_Fontname::IDC_FONTS, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
  }
  CString name;
  EXPECT_EQ(panel.GetFontName(name), fonts.GetFontNames()[0]);
  // A command relayed by the cell style panel closes the font panel.
  panel.SendMessage(WM_COMMAND, MAKEWPARAM(CTL_CellStyle::IDC_HALIGN, CBN_SELCHANGE), 0);
  EXPECT_FALSE(fonts.IsWindowVisible());
  Click(panel, CTL_CellStyle::IDC_FONT_CLEAR);
  EXPECT_EQ(panel.GetFontName(name), CString());
}

// The preview shows what was assigned: nothing before, the line colour on the four edges of
// the block once they are given a solid line (drawn as one frame), and a dashed line between
// the cells that leaves gaps. Pictures of the bar's panels are written into the build tree.
TEST_F(CellStylePanelTest, ThePreviewDrawsTheAssignedLines) {
  panel.ShowWindow(SW_SHOWNA);
  CWnd* preview = panel.GetDlgItem(CTL_CellStyle::IDC_PREVIEW);
  ASSERT_NE(preview, nullptr);
  auto pixels = [&](std::string name) {
    panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    cairo_surface_t* picture = CaptureWindow(panel.GetSafeHwnd());
    EXPECT_NE(picture, nullptr);
    cairo_surface_write_to_png(picture, (std::string(QV_PANELS_PICTURES) + "/table-cell-style-" + name + ".png").c_str());
    return picture;
  };
  RECT window{};
  panel.GetWindowRect(&window);
  POINT origin{0, 0};  // the preview's client corner in the picture of the panel's window
  ::ClientToScreen(preview->GetSafeHwnd(), &origin);
  origin.x -= window.left;
  origin.y -= window.top;
  auto at = [&](cairo_surface_t* picture, LONG x, LONG y) {
    cairo_surface_flush(picture);
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(picture) +
                                                        (origin.y + y) * cairo_image_surface_get_stride(picture));
    return row[origin.x + x] & 0xFFFFFF;
  };
  const RECT& p = panel.GetPreviewRect();
  const LONG my = (p.top + p.bottom) / 2;
  cairo_surface_t* before = pixels("empty");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(at(before, p.left, p.top + 12), 0xFFFFFFu) << "no line before one is assigned";
  cairo_surface_destroy(before);

  Line(4, u"3");
  for (int entry = 1; entry <= 4; ++entry) ASSERT_TRUE(panel.AssignEntry(On(entry)));
  Line(3, u"1");
  ASSERT_TRUE(panel.AssignEntry(On(5)));
  cairo_surface_t* after = pixels("lines");
  ASSERT_NE(after, nullptr);
  for (const POINT edge : {POINT{p.left, p.top + 12}, POINT{p.left + 12, p.top}, POINT{p.right, p.bottom - 12},
                           POINT{p.right - 12, p.bottom}})
    EXPECT_EQ(at(after, edge.x, edge.y), CTL_CellStyle::kLineColour) << edge.x << "," << edge.y;
  int drawn = 0, gaps = 0;
  for (LONG x = p.left + 4; x < p.right - 4; ++x) (at(after, x, my) == CTL_CellStyle::kLineColour ? drawn : gaps)++;
  EXPECT_GT(drawn, 10) << "the dashes";
  EXPECT_GT(gaps, 5) << "and the gaps between them";
  cairo_surface_destroy(after);
}

TEST_F(TableBarPanelsTest, PicturesOfTheBarsPanels) {
  CTL_Cut cut;
  CTL_Paste paste;
  CTL_EnlargeTable enlarge;
  CTL_CellSpDn down;
  CTL_CellSpUp up;
  const std::pair<const char*, CTB_Base*> panels[] = {
      {"cut", &cut}, {"paste", &paste}, {"enlarge", &enlarge}, {"spacing-down", &down}, {"spacing-up", &up}};
  const UINT templates[] = {CTL_Cut::IDD, CTL_Paste::IDD, CTL_EnlargeTable::IDD, CTL_CellSpDn::IDD, CTL_CellSpUp::IDD};
  for (int i = 0; i < 5; ++i) {
    const auto& [name, panel] = panels[i];
    ASSERT_TRUE(panel->Create(templates[i], nullptr)) << name;
    const RECT anchor{40, 40, 64, 62};
    panel->ShowAt(&anchor);
    PumpPending();
    cairo_surface_t* picture = CaptureWindow(panel->GetSafeHwnd());
    ASSERT_NE(picture, nullptr) << name;
    cairo_surface_write_to_png(picture, (std::string(QV_PANELS_PICTURES) + "/table-" + name + ".png").c_str());
    cairo_surface_destroy(picture);
  }
}

}  // namespace
