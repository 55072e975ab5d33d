// The modeless dialog bases and their caption-button strip, driven through window messages.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/display/WindowCapture.h"
#include "platform/win/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "resources/Resources.h"
#include "widgets/BitDialog.h"

namespace {

// Handles everything queued, including messages posted along the way, and returns once the queue
// is empty. Tests call it after each action so that posted work is done before they check.
void BitDialogPump() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

RECT WindowRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

class CountingDialog : public CBitDialog {
 public:
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

class BitDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterResources();
    // The offsets are static and shared by all strips, and the drag test changes them. They are
    // set before Create so that the strip starts from known values, and TearDown restores them for
    // later tests.
    CPseudoSys::offsetX = -75;
    CPseudoSys::offsetY = 0;
    ASSERT_TRUE(dialog.Create(108, nullptr));
    SetWindowPos(dialog.GetSafeHwnd(), nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BitDialogPump();
  }
  void TearDown() override {
    dialog.DestroyWindow();
    CPseudoSys::offsetX = -75;
    CPseudoSys::offsetY = 0;
  }
  // Imitates a button press: WM_COMMAND with the id in the low word, BN_CLICKED in the high word
  // and the control's handle in lParam. The window may be the dialog or its strip, but it must
  // contain a control with that id.
  void Click(CWnd& window, int id) {
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(window.GetDlgItem(id)->GetSafeHwnd()));
    BitDialogPump();
  }
  HWND Strip() { return dialog.strip.GetSafeHwnd(); }

  CountingDialog dialog;
};

}  // namespace

TEST_F(BitDialogTest, StripSitsAtTheTopRightAndFollowsTheDialog) {
  ASSERT_NE(Strip(), nullptr);
  EXPECT_FALSE(IsWindowVisible(Strip()));
  dialog.ShowWindow(SW_SHOW);
  BitDialogPump();
  // Showing the dialog triggers one Refresh, and the strip, hidden until now, appears with it.
  EXPECT_EQ(dialog.refreshes, 1);
  EXPECT_TRUE(IsWindowVisible(Strip()));
  RECT d = WindowRect(dialog.GetSafeHwnd()), s = WindowRect(Strip());
  EXPECT_EQ(s.left, d.right - 75);
  EXPECT_EQ(s.top, d.top);
  // The buttons show their icons: the green reload arrow and the red pin.
  cairo_surface_t* picture = CaptureWindow(Strip());
  ASSERT_NE(picture, nullptr);
  int green = 0, red = 0;
  const unsigned char* data = cairo_image_surface_get_data(picture);
  for (int y = 0; y < cairo_image_surface_get_height(picture); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(picture); ++x) {
      // Each pixel is one 32-bit value with red in bits 16 to 23 and green in bits 8 to 15. Rows
      // are found through the stride, which may exceed width * 4.
      const auto p = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(picture) + x * 4);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
      // The margins leave out grey button faces, where red and green are equal, so only clearly
      // coloured icon pixels count.
      if (g > r + 40) ++green;
      if (r > g + 80) ++red;
    }
  cairo_surface_destroy(picture);
  EXPECT_GT(green, 5);
  EXPECT_GT(red, 5);
  EXPECT_TRUE(CaptureWindowToPng(Strip(), (std::string(QV_WIDGETS_PICTURES) + "/caption_strip.png").c_str()));
  EXPECT_TRUE(CaptureWindowToPng(dialog.GetSafeHwnd(), (std::string(QV_WIDGETS_PICTURES) + "/bit_dialog.png").c_str()));

  SetWindowPos(dialog.GetSafeHwnd(), nullptr, 260, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT moved = WindowRect(dialog.GetSafeHwnd());
  // WM_MOVING belongs to a drag by the user, so the test sends it by hand after SetWindowPos to
  // make the strip catch up.
  dialog.SendMessage(WM_MOVING, WMSZ_LEFT, reinterpret_cast<LPARAM>(&moved));
  d = WindowRect(dialog.GetSafeHwnd());
  s = WindowRect(Strip());
  EXPECT_EQ(s.left, d.right - 75);
  EXPECT_EQ(s.top, d.top);
}

TEST_F(BitDialogTest, OkHidesUnlessKeptVisible) {
  dialog.ShowWindow(SW_SHOW);
  BitDialogPump();
  Click(dialog, IDOK);
  EXPECT_FALSE(IsWindowVisible(dialog.GetSafeHwnd()));
  EXPECT_FALSE(IsWindowVisible(Strip()));
  EXPECT_NE(dialog.GetSafeHwnd(), nullptr);  // hidden, not destroyed

  dialog.ShowWindow(SW_SHOW);
  BitDialogPump();
  // One refresh for each time the dialog is shown; hiding it adds none.
  EXPECT_EQ(dialog.refreshes, 2);
  // The button is a toggle that sets pinned on the strip and keepVisible on the dialog. While it
  // is on, neither OK nor Cancel hides the window.
  Click(dialog.strip, 1006);  // keep visible on
  EXPECT_TRUE(dialog.strip.pinned);
  EXPECT_TRUE(dialog.keepVisible);
  Click(dialog, IDOK);
  Click(dialog, IDCANCEL);
  EXPECT_TRUE(IsWindowVisible(dialog.GetSafeHwnd()));
  Click(dialog.strip, 1006);  // and off again
  EXPECT_FALSE(dialog.keepVisible);
  Click(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindowVisible(dialog.GetSafeHwnd()));
}

TEST_F(BitDialogTest, ReloadButtonRefreshesOnly) {
  dialog.ShowWindow(SW_SHOW);
  BitDialogPump();
  // Showing the dialog has already refreshed it, so the click is measured against this count and
  // not against zero.
  const int before = dialog.refreshes;
  Click(dialog.strip, 1005);
  EXPECT_EQ(dialog.refreshes, before + 1);
  EXPECT_TRUE(IsWindowVisible(dialog.GetSafeHwnd()));
  EXPECT_FALSE(dialog.keepVisible);
}

TEST_F(BitDialogTest, SizeAllCursorOverTheDragZoneOnly) {
  dialog.ShowWindow(SW_SHOW);
  BitDialogPump();
  POINT grip{2, 5};
  ClientToScreen(Strip(), &grip);
  // WM_SETCURSOR carries no coordinates, so the real cursor has to be over the grip before the
  // message is sent.
  SetCursorPos(grip.x, grip.y);
  EXPECT_TRUE(dialog.strip.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(Strip()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEALL));
  CRect pin;
  dialog.strip.GetDlgItem(1006)->GetWindowRect(&pin);
  SetCursorPos(pin.left + 3, pin.top + 3);
  // FALSE over the button means the strip did not choose a cursor there.
  EXPECT_FALSE(dialog.strip.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(Strip()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

TEST_F(BitDialogTest, DraggingTheGripMovesEveryStrip) {
  dialog.ShowWindow(SW_SHOW);
  BitDialogPump();
  // A press on a button starts no drag; one on the grip does.
  const CRect pinRect = [&] {
    CRect r;
    dialog.strip.GetDlgItem(1006)->GetWindowRect(&r);
    // Mouse messages carry client coordinates, while GetWindowRect answers in screen coordinates.
    dialog.strip.ScreenToClient(&r);
    return r;
  }();
  dialog.strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pinRect.left + 2, pinRect.top + 2));
  EXPECT_FALSE(dialog.strip.dragging);
  dialog.strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 5));
  EXPECT_TRUE(dialog.strip.dragging);
  // From (2, 5) to (-18, 10) is a step of (-20, 5), which takes the offsets from (-75, 0) to (-95,
  // 5). The release repeats the same point, and the step must still count only once.
  dialog.strip.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-18, 10));
  dialog.strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-18, 10));
  EXPECT_FALSE(dialog.strip.dragging);
  EXPECT_EQ(CPseudoSys::offsetX, -95);
  EXPECT_EQ(CPseudoSys::offsetY, 5);

  // A dialog created after the drag picks up the shared offsets, so its strip sits 95 pixels left
  // of the right edge and 5 below the top.
  CountingDialog second;
  ASSERT_TRUE(second.Create(108, nullptr));
  second.ShowWindow(SW_SHOW);
  BitDialogPump();
  const RECT d = WindowRect(second.GetSafeHwnd()), s = WindowRect(second.strip.GetSafeHwnd());
  EXPECT_EQ(s.left, d.right - 95);
  EXPECT_EQ(s.top, d.top + 5);
  second.DestroyWindow();
}

namespace {

// Ends itself with OK as soon as it runs, noting whether its keep-visible button was usable.
class SelfClosingDialog : public CBitDialog {
 public:
  BOOL OnInitDialog() override {
    CBitDialog::OnInitDialog();
    // Posted, not sent, so that OK is handled by the running modal loop after initialisation has
    // finished.
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  void OnOK() override {
    // Read before the base class ends the dialog. pinEnabled starts as TRUE, so a missing button
    // also fails the test.
    if (CWnd* pin = strip.GetDlgItem(1006)) pinEnabled = pin->IsWindowEnabled();
    CBitDialog::OnOK();
  }
  BOOL pinEnabled = TRUE;
};

}  // namespace

TEST(BitDialogModalTest, ModalRunEndsWithOkAndDisablesTheToggle) {
  RegisterResources();
  SelfClosingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.modal);
  EXPECT_FALSE(dialog.pinEnabled);
  CBitDHtmlDialog page;
  // S_OK tells the browser control that the host has dealt with the menu, so it shows none of its
  // own. The page needs no window for this answer.
  EXPECT_EQ(page.ShowContextMenu(0, nullptr, nullptr, nullptr), S_OK);
}

namespace {

class CountingPage : public CBitDHtmlDialog {
 public:
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

}  // namespace

TEST(BitDHtmlDialogTest, PageDialogHidesAndRefreshesLikeThePlainOne) {
  RegisterResources();
  CountingPage page;
  ASSERT_TRUE(page.Create(109, nullptr));
  BitDialogPump();
  ASSERT_NE(page.strip.GetSafeHwnd(), nullptr);
  page.ShowWindow(SW_SHOW);
  BitDialogPump();
  EXPECT_EQ(page.refreshes, 1);
  EXPECT_TRUE(IsWindowVisible(page.strip.GetSafeHwnd()));
  // Disables the reload button alone; the keep-visible toggle stays usable.
  page.DisableStripAction();
  EXPECT_FALSE(page.strip.GetDlgItem(1005)->IsWindowEnabled());
  EXPECT_TRUE(page.strip.GetDlgItem(1006)->IsWindowEnabled());
  // With wParam 3, lParam 0 keeps the page visible through OnOK, and lParam 1 lets it hide again,
  // so the value runs opposite to keepVisible.
  page.SendMessage(WM_PSEUDOSYS, 3, 0);
  page.OnOK();
  EXPECT_TRUE(IsWindowVisible(page.GetSafeHwnd()));
  page.SendMessage(WM_PSEUDOSYS, 3, 1);
  page.OnCancel();
  EXPECT_FALSE(IsWindowVisible(page.GetSafeHwnd()));
  EXPECT_FALSE(IsWindowVisible(page.strip.GetSafeHwnd()));
  page.DestroyWindow();
}
