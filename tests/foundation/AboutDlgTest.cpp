// The Help menu's About command, routed from the main frame to the application, shows the
// version box modally; OK ends it.
#include <string>

#include "tests/app/AppTestSupport.h"
#include "foundation/AboutDlg.h"
#include "foundation/WaitHandlerBase.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr UINT kIdAppAbout = 57664;

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[256] = {};
  ::GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

// Runs inside the dialog's modal loop (thread timers are dispatched by the application's
// pre-translation there too): reads the box and presses OK.
class CPressOk : public CWaitHandlerBase {
 public:
  HRESULT OnTimer() override {
    const HWND dialog = ::GetActiveWindow();
    caption = TextOf(dialog);
    version = TextOf(::GetDlgItem(dialog, 1160));
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    Stop();
    return S_OK;
  }
  std::u16string caption, version;
};

using AboutDlg = AppTest;

TEST_F(AboutDlg, TheAboutCommandShowsTheVersionBoxUntilOk) {
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600}));
  app->m_pMainWnd = frame;
  CComPtr<CPressOk> press(new CPressOk);
  ASSERT_EQ(press->Start(), S_OK);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, press->GetTimerId(), 0);
  frame->SendMessage(WM_COMMAND, kIdAppAbout, 0);
  EXPECT_EQ(press->caption, u"バージョン情報 Quorvane");
  EXPECT_EQ(press->version, u"Quorvane Version 4.0");
  app->m_pMainWnd = &main;
  frame->DestroyWindow();
}

}  // namespace
