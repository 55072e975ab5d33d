// The colour dialog's result text: the six notations with and without their prefixes, the
// name only on the names page, and no result (rather than a read past the list) when the
// choice belongs to a longer list shown before.
#include <gtest/gtest.h>

#include "panels/ColDlg2.h"
#include "platform/mfc/WinApp.h"
#include "resources/Resources.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

TEST(ColDlg2Format, EachNotationWithAndWithoutItsPrefix) {
  struct Case {
    int format;
    BOOL keep;
    const char16_t* text;
  };
  const COLORREF red = RGB(255, 0, 0);
  const Case cases[] = {
      {CColDlg2::kHex, TRUE, u"#ff0000"},
      {CColDlg2::kHex, FALSE, u"ff0000"},
      {CColDlg2::kRgb, TRUE, u"rgb(255,0,0)"},
      {CColDlg2::kRgb, FALSE, u"255,0,0)"},
      {CColDlg2::kRgba, TRUE, u"rgba(255,0,0,1.0)"},
      {CColDlg2::kRgba, FALSE, u"255,0,0,1.0)"},
      {CColDlg2::kHsl, TRUE, u"hsl(0,100%,50%)"},
      {CColDlg2::kHsl, FALSE, u"0,100%,50%)"},
      {CColDlg2::kHsla, TRUE, u"hsla(0,100%,50%,1.0)"},
      {CColDlg2::kHsla, FALSE, u"0,100%,50%,1.0)"},
      {CColDlg2::kName, TRUE, u"red"},
      {7, TRUE, u""},
      {0, FALSE, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CColDlg2::FormatColor(red, c.format, c.keep, u"red"), CString(c.text)) << c.format << " " << c.keep;
}

class ColDlg2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
  }
  CWinApp m_app{u"Quorvane"};
};

TEST_F(ColDlg2Test, TheResultComesFromTheShownListOnly) {
  CColDlg2 dialog;
  ASSERT_TRUE(dialog.Create(CColDlg2::IDD, nullptr));
  dialog.m_prefixMode = 1;
  dialog.SelectPage(CColDlg2::kPageNames);
  ASSERT_EQ(dialog.Colours().GetSize(), 140);

  struct Case {
    int format;
    int page;
    const char16_t* text;
  };
  // The last named colour is the largest value: white.
  dialog.SetChosenIndex(139);
  dialog.m_format = CColDlg2::kName;
  dialog.BuildResultText();
  EXPECT_EQ(dialog.m_result, CString(u"white"));
  dialog.m_format = CColDlg2::kHex;
  dialog.BuildResultText();
  EXPECT_EQ(dialog.m_result, CString(u"#ffffff"));

  // Another list: the old choice names nothing in it.
  dialog.SelectPage(CColDlg2::kPageExisting);
  dialog.BuildResultText();
  EXPECT_EQ(dialog.m_result, CString());
  dialog.SelectPage(CColDlg2::kPageSafe);
  dialog.SetChosenIndex(215);
  dialog.m_format = CColDlg2::kName;
  dialog.BuildResultText();
  EXPECT_EQ(dialog.m_result, CString()) << "names only on the names page";
  dialog.m_format = CColDlg2::kHex;
  dialog.BuildResultText();
  EXPECT_EQ(dialog.m_result, CString(u"#ffffff"));
  for (int index : {216, 100000, -1}) {
    dialog.SetChosenIndex(index);
    dialog.BuildResultText();
    EXPECT_EQ(dialog.m_result, CString()) << index;
  }

  // Preselection marks the colour's first entry, or nothing.
  dialog.PreselectColor(0x336699);
  EXPECT_GE(dialog.m_surface.m_mark, 0);
  dialog.PreselectColor(0x123457);
  EXPECT_EQ(dialog.m_surface.m_mark, -1);

  // Cancel closes without touching the result.
  dialog.m_result = u"kept";
  dialog.ShowWindow(SW_SHOW);
  dialog.OnCancel();
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.m_resultCode, 2);
  EXPECT_EQ(dialog.m_result, CString(u"kept"));
  dialog.DestroyWindow();
}

}  // namespace
