// The eyedropper colour dialog run for real: an owner plays the user while it waits, picks a
// pixel of another window and confirms.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "widgets/ColorPick.h"

namespace {

// Steps run one at a time while the modal dialog is idle; each gets the dialog's window and
// leaves a message queued, or the dialog would wait for input for ever.
std::deque<std::function<void(HWND)>> g_steps;

// A modal dialog sends WM_ENTERIDLE to its owner when its message queue runs empty, with the
// dialog's own window in lParam, so each idle moment plays one step of g_steps. Once the steps are
// used up, the message goes to DefWindowProcW like the others.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && !g_steps.empty()) {
    // The step leaves the queue before it runs. If it made the dialog idle again from inside, the
    // next step would follow instead of the same one starting twice.
    auto step = std::move(g_steps.front());
    g_steps.pop_front();
    step(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Paints the whole client area pure red, so whichever pixel of the window is picked, the expected
// colour is RGB(255, 0, 0).
LRESULT RedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcW(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  RECT r{};
  GetClientRect(hwnd, &r);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
  EndPaint(hwnd, &paint);
  return 0;
}

std::u16string TitleOf(HWND hwnd) {
  WCHAR text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

class ColorPickTest : public ::testing::Test {
 protected:
  // Runs before each test, so the two class names are registered again every time; the results of
  // RegisterClassW are deliberately not asserted.
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterResources();
    WNDCLASSW owner{};
    owner.lpfnWndProc = OwnerProc;
    owner.lpszClassName = u"QvPickOwner";
    RegisterClassW(&owner);
    WNDCLASSW target{};
    target.lpfnWndProc = RedProc;
    target.lpszClassName = u"QvPickTarget";
    RegisterClassW(&target);
    m_owner = CreateWindowExW(0, u"QvPickOwner", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    // A pure red window beside where the dialog opens (the middle of the screen).
    m_target = CreateWindowExW(0, u"QvPickTarget", u"", WS_POPUP | WS_VISIBLE, 100, 600, 60, 40, nullptr, nullptr,
                               nullptr, nullptr);
    // Sends WM_PAINT at once instead of leaving it queued, so the red is drawn before a test opens
    // the dialog.
    UpdateWindow(m_target);
    m_owner_wnd.Attach(m_owner);
  }
  // Steps left over from a failed test hold references to locals that are gone, so they are
  // dropped first. The wrapper lets go of the owner's handle before the window is destroyed.
  void TearDown() override {
    g_steps.clear();
    m_owner_wnd.Detach();
    DestroyWindow(m_target);
    DestroyWindow(m_owner);
  }

  HWND m_owner = nullptr;
  HWND m_target = nullptr;
  CWnd m_owner_wnd;
};

}  // namespace

TEST_F(ColorPickTest, FlagsAndTemplateDoNotDependOnTheCaller) {
  CColorPick pick(RGB(1, 2, 3), 0, nullptr);
  EXPECT_EQ(pick.m_cc.lStructSize, sizeof(CHOOSECOLORW));
  EXPECT_EQ(pick.m_cc.Flags, 0x133u);
  EXPECT_EQ(pick.m_cc.rgbResult, RGB(1, 2, 3));
  EXPECT_EQ(pick.m_cc.lpTemplateName, MAKEINTRESOURCEW(147));
  EXPECT_FALSE(pick.picking);
  EXPECT_NE(pick.crossCursor, nullptr);
  // The caller's two flags, 0x4 and 0x80, are not among the bits of 0x133, so equality here shows
  // that they were dropped.
  CColorPick preventing(RGB(1, 2, 3), CC_PREVENTFULLOPEN | CC_SOLIDCOLOR, nullptr);
  EXPECT_EQ(preventing.m_cc.Flags, 0x133u);

  // The scripted user sees a fully open dialog on the caller's colour.
  ColorDialogRequest seen;
  SetColorDialogHook([&](const ColorDialogRequest& request, ColorDialogAnswer* answer) {
    seen = request;
    answer->color = RGB(10, 20, 30);
    return true;
  });
  EXPECT_EQ(preventing.DoModal(), IDOK);
  // The hook refers to the local variable seen and would also answer the dialogs of the later
  // tests, which need the real one, so it is removed straight after use.
  SetColorDialogHook(nullptr);
  EXPECT_TRUE(seen.fullOpen);
  EXPECT_EQ(seen.color, RGB(1, 2, 3));
  EXPECT_EQ(preventing.GetColor(), RGB(10, 20, 30));
}

TEST_F(ColorPickTest, EyedropperTakesAPixelOfAnotherWindowAndOkReturnsIt) {
  CColorPick pick(RGB(0xF5, 0xF5, 0xDC), 0, &m_owner_wnd);
  std::u16string title;
  bool hasPickButton = false;
  g_steps = {
      [&](HWND dialog) {
        title = TitleOf(dialog);
        hasPickButton = GetDlgItem(dialog, 1004) != nullptr;
        EXPECT_TRUE(CaptureWindowToPng(dialog, (std::string(QV_WIDGETS_PICTURES) + "/colour_pick.png").c_str()));
        // "画面より取得"
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1004)));
      },
      [&](HWND dialog) {
        EXPECT_TRUE(pick.picking);
        EXPECT_EQ(GetCapture(), dialog);
        // The target covers x 100 to 160 and y 600 to 640 on the screen, so this point lies inside
        // it. The dialog holds the mouse capture, which is how it receives a press made over
        // another window.
        InjectMouseButton(MouseButton::Left, true, POINT{120, 620});
      },
      [&](HWND dialog) {
        InjectMouseButton(MouseButton::Left, false, POINT{120, 620});
        EXPECT_FALSE(pick.picking);
        EXPECT_NE(GetCapture(), dialog);
        EXPECT_TRUE(CaptureWindowToPng(dialog, (std::string(QV_WIDGETS_PICTURES) + "/colour_pick_red.png").c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      },
  };
  // Blocks until the last step's IDOK is handled. The steps capture locals by reference, which
  // stay alive through this call.
  ASSERT_EQ(pick.DoModal(), IDOK);
  EXPECT_EQ(title, u"Color Pickup");
  EXPECT_TRUE(hasPickButton);
  EXPECT_EQ(pick.GetColor(), RGB(255, 0, 0));
}

TEST_F(ColorPickTest, CaptionTitlesTheDialogAndPlainClicksPickNothing) {
  CColorPick pick(RGB(0, 0, 255), 0, &m_owner_wnd);
  pick.caption = u"背景の色を決めてください：";
  std::u16string title;
  g_steps = {
      [&](HWND dialog) {
        title = TitleOf(dialog);
        // A click on the dialog while not picking changes nothing.
        RECT r{};
        GetWindowRect(dialog, &r);
        // Four pixels in from the bottom right corner of the dialog. The press and release also
        // serve as the input that brings the next idle moment.
        InjectMouseButton(MouseButton::Left, true, POINT{r.right - 4, r.bottom - 4});
        InjectMouseButton(MouseButton::Left, false, POINT{r.right - 4, r.bottom - 4});
      },
      [&](HWND dialog) {
        // Picking off every screen leaves the colour as it was.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1004, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1004)));
        // Posted messages are handled in order, so picking has begun when this press arrives.
        // -30000 still fits the signed 16-bit halves of lParam, whose lowest value is -32768.
        PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-30000, -30000));
      },
      [&](HWND dialog) {
        EXPECT_FALSE(pick.picking);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
      },
  };
  ASSERT_EQ(pick.DoModal(), IDOK);
  EXPECT_EQ(title, u"背景の色を決めてください：");
  EXPECT_EQ(pick.GetColor(), RGB(0, 0, 255));
}
