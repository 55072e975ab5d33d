// The main frame's status bar: its four parts follow the bar's width, the synchronisation
// icons come from bitmap 277, and texts go to the part they are meant for.
#include <gtest/gtest.h>

#include "app/MyStatusBar.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/ControlsCommon.h"
#include "platform/win/Icon.h"
#include "platform/win/Resource.h"
#include "resources/Resources.h"

namespace {

// Holds the frame and a bar that SetUp leaves uncreated: each test that needs the bar calls
// CreateForFrame itself. m_app plays the running application, with the frame as its main window.
class MyStatusBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    RegisterSettingsResources();
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 900, 600}));
    m_app.m_pMainWnd = m_frame;
  }
  void TearDown() override {
    // Cleared first, so the application never points at a frame that has deleted itself.
    m_app.m_pMainWnd = nullptr;
    if (IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();  // deletes the frame
  }
  // SB_GETPARTS returns the number of parts and fills in their right edges, at most eight here; -1
  // as an edge stands for the bar's right end.
  std::vector<int> Parts() {
    int edges[8] = {};
    const int count = static_cast<int>(m_bar.SendMessage(SB_GETPARTS, 8, reinterpret_cast<LPARAM>(edges)));
    return std::vector<int>(edges, edges + count);
  }
  HICON ShownIcon() { return reinterpret_cast<HICON>(m_bar.SendMessage(SB_GETICON, 3)); }

  CWinApp m_app{u"Quorvane"};
  CFrameWnd* m_frame = nullptr;
  CMyStatusBar m_bar;
};

TEST_F(MyStatusBarTest, SignalBitmapIsAStripOfTenSixteenPixelImages) {
  auto bitmap = static_cast<HBITMAP>(
      LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_SIGNAL_ICONS), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  // 160 pixels are ten images of 16, the count the bar's icon list must reach in the next test.
  EXPECT_EQ(info.bmWidth, 160);
  EXPECT_EQ(info.bmHeight, 15);
  DeleteObject(bitmap);
}

TEST_F(MyStatusBarTest, CreatedBarHasFourPartsForTheFrameWidthAndShowsTheInStepIcon) {
  ASSERT_TRUE(m_bar.CreateForFrame(m_frame));
  EXPECT_EQ(m_bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
  RECT client{};
  m_frame->GetClientRect(&client);
  const int w = client.right;
  EXPECT_EQ(Parts(), (std::vector<int>{w - 500, w - 120, w - 40, -1}));
  ASSERT_EQ(m_bar.m_icons.GetSize(), 10);
  EXPECT_EQ(ShownIcon(), m_bar.m_icons[0]);

  // The parts' right edges follow the bar's own width.
  m_bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1200, 22));
  // The width comes from the message: 1200 - 500 = 700, 1200 - 120 = 1080 and 1200 - 40 = 1160,
  // while the window itself was not resized.
  EXPECT_EQ(Parts(), (std::vector<int>{700, 1080, 1160, -1}));
}

TEST_F(MyStatusBarTest, EachSynchronisationStateShowsItsOwnIcon) {
  ASSERT_TRUE(m_bar.CreateForFrame(m_frame));
  struct Step {
    void (CMyStatusBar::*show)();
    int icon;
  };
  // Signal 0 comes last because a new bar already shows icon 0: first in the list, it would pass
  // without any change.
  const Step steps[] = {{&CMyStatusBar::ShowSignal1, 1}, {&CMyStatusBar::ShowSignal2, 2},
                        {&CMyStatusBar::ShowSignal4, 4}, {&CMyStatusBar::ShowSignal3, 3},
                        {&CMyStatusBar::ShowSignal0, 0}};
  for (const Step& step : steps) {
    (m_bar.*step.show)();
    EXPECT_EQ(ShownIcon(), m_bar.m_icons[step.icon]) << step.icon;
  }
  // Equal handles would let the loop above pass with one picture for several states, so the five
  // must differ pairwise.
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) EXPECT_NE(m_bar.m_icons[i], m_bar.m_icons[j]);
}

TEST_F(MyStatusBarTest, ASignalWhoseIconIsNotLoadedChangesNothing) {
  ASSERT_TRUE(m_bar.CreateForFrame(m_frame));
  m_bar.ShowSignal2();
  // Icons go from the end, so the lower indexes stay valid: the ten shrink to indexes 0 to 3, and
  // index 4, which ShowSignal4 needs, is gone. RemoveAt only drops the handle, hence DestroyIcon
  // first.
  while (m_bar.m_icons.GetSize() > 4) {
    DestroyIcon(m_bar.m_icons[m_bar.m_icons.GetUpperBound()]);
    m_bar.m_icons.RemoveAt(m_bar.m_icons.GetUpperBound());
  }
  m_bar.ShowSignal4();
  EXPECT_EQ(ShownIcon(), m_bar.m_icons[2]);
}

TEST_F(MyStatusBarTest, TextsGoToTheirParts) {
  ASSERT_TRUE(m_bar.CreateForFrame(m_frame));
  m_bar.SetText(u"<html><body><p>", 1);
  m_bar.SetText(u"(  120,   33)", 2);
  WCHAR text[64] = {};
  m_bar.SendMessage(SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(CString(text), CString(u"<html><body><p>"));
  m_bar.SendMessage(SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(CString(text), CString(u"(  120,   33)"));
}

}  // namespace
