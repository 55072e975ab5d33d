// The design view's page-ready wait tells the parent frame once, on the first tick that finds
// the page complete; the application finds the design view above any of its windows and tells
// it of input-method messages.
#include <vector>

#include "AppTestSupport.h"
#include "foundation/AppNotify.h"
#include "app/MainFrame.h"
#include "foundation/QuorvaneAppWindows.h"
#include "design/WaitHandlerForDesignView.h"
#include "design/DesignView.h"
#include "platform/com/ComPtr.h"

namespace {

// A main frame that records the notifications it gets.
class CNotifiedFrame : public CMainFrame {
 public:
  std::vector<UINT> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP_NOTIFY) codes.push_back(AppNotifyCode(wParam));
    return CMainFrame::WindowProc(message, wParam, lParam);
  }
};

// A design view that records the notifications it gets.
class CNotifiedDesignView : public CDesignView {
 public:
  std::vector<UINT> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP_NOTIFY) codes.push_back(AppNotifyCode(wParam));
    return CDesignView::WindowProc(message, wParam, lParam);
  }
};

class DesignViewWait : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    frame = new CNotifiedFrame;  // both delete themselves with their windows
    ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 600}));
    view = new CNotifiedDesignView;
    ASSERT_TRUE(view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, frame, 1));
  }
  void TearDown() override {
    frame->DestroyWindow();
    AppTest::TearDown();
  }
  CNotifiedFrame* frame = nullptr;
  CNotifiedDesignView* view = nullptr;
};

TEST_F(DesignViewWait, TellsTheFrameOnceWhenThePageIsComplete) {
  CComPtr<CWaitHandlerForDesignView> wait(new CWaitHandlerForDesignView);
  wait->SetTarget(static_cast<CWnd*>(view));
  ASSERT_EQ(wait->Start(), S_OK);
  wait.Release();  // as the view leaves it: the table keeps the wait
  Advance(600);
  EXPECT_TRUE(frame->codes.empty());
  view->OnInitialUpdate();
  Pump();
  Advance(300);
  EXPECT_EQ(frame->codes, (std::vector<UINT>{APN_DESIGN_PAGE_READY}));
  EXPECT_EQ(app->GetAppTimerCount(), 0);
  Advance(900);
  EXPECT_EQ(frame->codes.size(), 1u);
}

TEST_F(DesignViewWait, APageCompleteWhenTheWaitStartsIsToldAtTheFirstPoll) {
  view->OnInitialUpdate();
  Pump();
  CComPtr<CWaitHandlerForDesignView> wait(new CWaitHandlerForDesignView);
  wait->SetTarget(static_cast<CWnd*>(view));
  ASSERT_EQ(wait->Start(), S_OK);
  wait.Release();
  Advance(10);
  Pump();  // the posted notification
  EXPECT_EQ(frame->codes, (std::vector<UINT>{APN_DESIGN_PAGE_READY}));
  EXPECT_EQ(app->GetAppTimerCount(), 0);
}

TEST_F(DesignViewWait, TheDesignViewIsFoundAboveItsOwnWindowsAndNowhereElse) {
  EXPECT_EQ(FindDesignViewParent(view->GetSafeHwnd()), view);
  const HWND engine = ::GetWindow(view->GetSafeHwnd(), GW_CHILD);
  ASSERT_NE(engine, nullptr) << "the engine's window inside the view";
  EXPECT_EQ(FindDesignViewParent(engine), view);
  EXPECT_EQ(FindDesignViewParent(frame->GetSafeHwnd()), nullptr);
  EXPECT_EQ(FindDesignViewParent(main.GetSafeHwnd()), nullptr);
  EXPECT_EQ(FindDesignViewParent(nullptr), nullptr);
}

TEST_F(DesignViewWait, InputMethodMessagesAreReportedToTheDesignViewAboveTheirWindow) {
  const HWND engine = ::GetWindow(view->GetSafeHwnd(), GW_CHILD);
  for (UINT m : {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_SETCONTEXT, WM_IME_KEYUP, WM_KEYUP})
    ::PostMessageW(engine, m, 0, 0);
  ::PostMessageW(main.GetSafeHwnd(), WM_IME_COMPOSITION, 0, 0);  // no design view above it
  Pump();
  EXPECT_EQ(view->codes, (std::vector<UINT>(4, APN_IME_SEEN)));
}

}  // namespace
