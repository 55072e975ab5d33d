// The value dialog's colour button: it runs the frame's colour dialog over itself, and only a
// colour chosen there replaces the value box's text; a cancelled run, or no frame to lend the
// dialog, leaves the text the user typed.
#include <gtest/gtest.h>

#include "foundation/IMainFrameHost.h"
#include "panels/ColDlg2.h"
#include "panels/Dialog_ApplyStyle.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "resources/Resources.h"
#include "tests/foundation/FakeMainFrameHost.h"
#include "tests/panels/PanelTestSupport.h"

namespace {

// A frame that lends one colour dialog, as the real frame does.
class ColourLendingHost : public CFakeMainFrameHost {
 public:
  CColDlg2* GetColorDialog() override { return lent; }
  CColDlg2* lent = nullptr;
};

int IndexOfName(const CColDlg2& dialog, const char16_t* name) {
  const CHtmlStr::CColAr& colours = dialog.Colours();
  for (int i = 0; i < colours.GetSize(); ++i)
    if (colours[i].name == name) return i;
  return -1;
}

class Dialog_ApplyStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    InitCommonControls();
    ASSERT_TRUE(m_colours.Create(CColDlg2::IDD, nullptr));
    m_colours.SelectPage(CColDlg2::kPageNames);
    // Whatever a caller left in the dialog before, the button asks for "#rrggbb" alone.
    m_colours.m_format = CColDlg2::kRgb;
    m_colours.m_prefixMode = 2;
    m_colours.m_insertMode = 1;
    m_host.lent = &m_colours;
    ASSERT_TRUE(m_value.Create(CDialog_ApplyStyle::IDD, nullptr));
  }
  void TearDown() override {
    m_value.DestroyWindow();
    m_colours.DestroyWindow();
  }
  // A click on the colour button; the colour dialog gets `answer` once it runs.
  void ClickColour(const char16_t* name, UINT answer) {
    if (name) m_colours.SetChosenIndex(IndexOfName(m_colours, name));
    m_colours.PostMessage(WM_COMMAND, answer, 0);
    m_value.SendMessage(WM_COMMAND, MAKEWPARAM(CDialog_ApplyStyle::IDC_COLOUR, BN_CLICKED),
                        reinterpret_cast<LPARAM>(m_value.GetDlgItem(CDialog_ApplyStyle::IDC_COLOUR)->GetSafeHwnd()));
    PumpPending();
  }
  CString Value() {
    CString text;
    m_value.GetDlgItemText(CDialog_ApplyStyle::IDC_VALUE, text);
    return text;
  }
  CWinApp m_app{u"Quorvane"};
  ColourLendingHost m_host;
  CColDlg2 m_colours;
  CDialog_ApplyStyle m_value{&m_host};
};

TEST_F(Dialog_ApplyStyleTest, TheChosenColourReplacesTheValueAndCancelKeepsIt) {
  struct Case {
    const char16_t* colour;
    UINT answer;
    const char16_t* value;
  };
  const Case cases[] = {
      {u"tomato", IDOK, u"#ff6347"},
      {u"navy", IDCANCEL, u"#ff6347"},
      {u"white", IDOK, u"#ffffff"},
  };
  m_value.SetDlgItemText(CDialog_ApplyStyle::IDC_VALUE, u"typed");
  for (const Case& c : cases) {
    ClickColour(c.colour, c.answer);
    EXPECT_EQ(Value(), CString(c.value)) << static_cast<int>(&c - cases);
    EXPECT_FALSE(m_colours.IsWindowVisible());
    EXPECT_FALSE(m_colours.IsModal());
    EXPECT_TRUE(m_value.IsWindowEnabled()) << "the value dialog works again after the colour dialog";
  }
  EXPECT_EQ(m_colours.m_insertMode, 2) << "the colour goes to the value box, not into the source";

  // OK pressed afterwards hands the chosen text back as the value.
  m_value.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(m_value.m_value, CString(u"#ffffff"));
}

TEST_F(Dialog_ApplyStyleTest, WithoutAFrameToLendTheDialogTheTypedValueStays) {
  ColourLendingHost bare;
  CString text = u"before";
  EXPECT_FALSE(ChooseColourText(&bare, &m_value, text));
  EXPECT_FALSE(ChooseColourText(nullptr, &m_value, text));
  EXPECT_EQ(text, CString(u"before"));

  CDialog_ApplyStyle alone(nullptr);
  ASSERT_TRUE(alone.Create(CDialog_ApplyStyle::IDD, nullptr));
  alone.SetDlgItemText(CDialog_ApplyStyle::IDC_VALUE, u"12px");
  alone.SendMessage(WM_COMMAND, MAKEWPARAM(CDialog_ApplyStyle::IDC_COLOUR, BN_CLICKED), 0);
  CString value;
  alone.GetDlgItemText(CDialog_ApplyStyle::IDC_VALUE, value);
  EXPECT_EQ(value, CString(u"12px"));
  alone.DestroyWindow();
}

}  // namespace
