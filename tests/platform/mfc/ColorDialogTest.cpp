// The colour chooser: a scripted answer fills the caller's structure (custom colours
// included), and the real dialog is driven by keys through its fields and swatches.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "CommonDialogsTestSupport.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"

namespace {

class ColorDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    for (DWORD i = 0; i < std::size(m_custom); ++i) m_custom[i] = RGB(i, 2 * i, 3 * i);
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = m_custom;
    m_cc.rgbResult = RGB(10, 20, 30);
    m_cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  }
  void TearDown() override { SetColorDialogHook(nullptr); }

  CWinApp m_app{u"Quorvane"};
  COLORREF m_custom[16] = {};
  CHOOSECOLORW m_cc{};
};

TEST_F(ColorDialogTest, ScriptedAnswerFillsTheColourAndTheCustomColours) {
  ColorDialogRequest seen;
  SetColorDialogHook([&](const ColorDialogRequest& request, ColorDialogAnswer* answer) {
    seen = request;
    answer->color = RGB(200, 100, 50);
    answer->custom[3] = RGB(1, 1, 1);
    return true;
  });
  ASSERT_TRUE(ChooseColorW(&m_cc));
  EXPECT_EQ(seen.color, RGB(10, 20, 30));
  EXPECT_TRUE(seen.fullOpen);
  EXPECT_EQ(seen.custom[5], RGB(5, 10, 15));
  EXPECT_EQ(m_cc.rgbResult, RGB(200, 100, 50));
  EXPECT_EQ(m_custom[3], RGB(1, 1, 1));
  EXPECT_EQ(m_custom[4], RGB(4, 8, 12));

  // Without CC_RGBINIT the dialog starts from black whatever rgbResult held.
  m_cc.Flags = 0;
  ASSERT_TRUE(ChooseColorW(&m_cc));
  EXPECT_EQ(seen.color, RGB(0, 0, 0));
  EXPECT_FALSE(seen.fullOpen);
}

TEST_F(ColorDialogTest, CancelAndBadStructuresAreToldApart) {
  SetColorDialogHook([](const ColorDialogRequest&, ColorDialogAnswer* answer) {
    answer->color = RGB(9, 9, 9);
    answer->custom[0] = RGB(9, 9, 9);
    return false;
  });
  EXPECT_FALSE(ChooseColorW(&m_cc));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(m_custom[0], RGB(0, 0, 0));  // a cancelled script's changes are not the user's

  m_cc.lStructSize = sizeof(m_cc) - 1;
  EXPECT_FALSE(ChooseColorW(&m_cc));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  m_cc.lStructSize = sizeof(m_cc);
  m_cc.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorW(&m_cc));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

TEST_F(ColorDialogTest, KeysTypeAColourIntoTheRealDialog) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_cc.hwndOwner = owner.m_hWnd;
  // Keys go to the window focused when they are pressed, so a key that moves the focus ends
  // its step.
  owner.m_steps = {[](HWND) { Type(u"12"); },  // the red field starts focused with its text selected
                   [](HWND) { Press(VK_TAB); },
                   [](HWND) { Type(u"34"); },
                   [](HWND) { Press(VK_TAB); },
                   [](HWND) { Type(u"999"); },  // held to 255
                   [](HWND) { Press(VK_RETURN); }};
  ASSERT_TRUE(ChooseColorW(&m_cc));
  EXPECT_EQ(m_cc.rgbResult, RGB(12, 34, 255));
  EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));  // given back when the dialog closes

  // The swatch before the red field is the last custom colour: Space picks it, Tab returns
  // to the fields and Enter answers it.
  owner.m_steps = {[](HWND) {
                     InjectKey(VK_SHIFT, true);
                     Press(VK_TAB);
                     InjectKey(VK_SHIFT, false);
                   },
                   [](HWND) { Press(VK_SPACE); },
                   [](HWND) { Press(VK_TAB); },
                   [](HWND) { Press(VK_RETURN); }};
  ASSERT_TRUE(ChooseColorW(&m_cc));
  EXPECT_EQ(m_cc.rgbResult, RGB(15, 30, 45));
  owner.DestroyWindow();
}

TEST_F(ColorDialogTest, AColourAddedToTheCustomOnesOutlivesACancel) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_cc.hwndOwner = owner.m_hWnd;
  owner.m_steps = {[](HWND) { Type(u"200"); },       [](HWND) { Press(VK_TAB); },
                   [](HWND) { Type(u"10"); },        [](HWND) { Press(VK_TAB); },
                   [](HWND) { Type(u"20"); },        [](HWND) { Press(VK_TAB); },  // to "色の追加"
                   [](HWND) { Press(VK_SPACE); },    // into the first custom slot
                   [](HWND) { Press(VK_ESCAPE); }};
  EXPECT_FALSE(ChooseColorW(&m_cc));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_cc.rgbResult, RGB(10, 20, 30));
  EXPECT_EQ(m_custom[0], RGB(200, 10, 20));
  EXPECT_EQ(m_custom[1], RGB(1, 2, 3));
  owner.DestroyWindow();
}

}  // namespace
