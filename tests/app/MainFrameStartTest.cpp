// The main frame's start on the application's timer table: the design view loads its blank page
// at both initial updates, one page-ready wait tells the frame once the page is complete, and
// the table is empty again after it.
#include <vector>

#include "AppTestSupport.h"
#include "foundation/AppNotify.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"

namespace {

class CPageReadyFrame : public CMainFrame {
 public:
  std::vector<UINT> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP_NOTIFY) codes.push_back(AppNotifyCode(wParam));
    return CMainFrame::WindowProc(message, wParam, lParam);
  }
};

// The built-in settings; AppTest puts the request back when the case ends.
class MainFrameStart : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    A_settings::SetResetRequested(true);
  }
};

TEST_F(MainFrameStart, TheFirstBlankPageIsReportedOnce) {
  auto* frame = new CPageReadyFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->LoadFrame(128));
  EXPECT_EQ(1, app->GetAppTimerCount());
  EXPECT_TRUE(frame->codes.empty());
  Advance(900);
  EXPECT_EQ(frame->codes, (std::vector<UINT>{APN_DESIGN_PAGE_READY}));
  EXPECT_EQ(1, frame->GetDesignView()->IsBodyComplete());
  EXPECT_EQ(0, app->GetAppTimerCount());
  frame->DestroyWindow();
  Pump();
}

}  // namespace
