// The main frame's notification handler: the edit-pane confirmation starts its wait, every
// other code (including those whose receivers do not exist yet) is ignored with 0.
#include "AppTestSupport.h"
#include "foundation/AppNotify.h"
#include "app/MainFrame.h"

namespace {

class MainFrameAppMessage : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    frame = new CMainFrame;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600}));
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    AppTest::TearDown();
  }
  LRESULT Send(UINT code, UINT high = 0, LPARAM lParam = 0) {
    return frame->SendMessage(WM_APP_NOTIFY, MakeAppNotify(code, high), lParam);
  }
  CMainFrame* frame = nullptr;
};

TEST_F(MainFrameAppMessage, ConfirmEditPaneStartsOneWaitInTheTimerTable) {
  EXPECT_EQ(Send(APN_CONFIRM_EDIT_PANE), 0);
  EXPECT_EQ(app->GetAppTimerCount(), 1);
  frame->PostConfirmEditPane();
  EXPECT_EQ(app->GetAppTimerCount(), 1) << "posted, not sent";
  Pump();
  EXPECT_EQ(app->GetAppTimerCount(), 2);
}

TEST_F(MainFrameAppMessage, TheConfirmationWaitsForTheFramesDesignPageAndEndsAfterTwoReadyTicks) {
  ASSERT_NE(frame->GetDesignView(), nullptr);
  Send(APN_CONFIRM_EDIT_PANE);
  Pump();  // the design view's blank page completes
  Advance(300);
  EXPECT_EQ(app->GetAppTimerCount(), 1) << "the first stage ran and the wait started again";
  Advance(300);
  EXPECT_EQ(app->GetAppTimerCount(), 0) << "the second stage ended it";
}

TEST_F(MainFrameAppMessage, AConfirmationWaitLeftRunningAtCloseIgnoresTheGoneFrame) {
  Send(APN_CONFIRM_EDIT_PANE);
  frame->DestroyWindow();  // the frame deletes itself with its window
  frame = nullptr;
  Advance(900);
  EXPECT_EQ(app->GetAppTimerCount(), 1) << "still polling, harmlessly, until the application ends";
}

TEST_F(MainFrameAppMessage, CodesWithoutAReceiverHereAreIgnored) {
  const struct {
    UINT code;
    UINT high;
    LPARAM lParam;
  } cases[] = {
      {APN_DESIGN_PAGE_READY, 0, 0},
      {APN_PANEL_DIRTY, 3, 0},        {APN_PANEL_SHOWN, 0, 0},
      {APN_COLOR_DONE, 0, 0},         {APN_KEY_NAMED_CHARS, 0, 5},
      {5, 0, 0},                      {0xFFFF, 0xFFFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Send(c.code, c.high, c.lParam), 0);
  }
  EXPECT_EQ(app->GetAppTimerCount(), 0);
}

}  // namespace
