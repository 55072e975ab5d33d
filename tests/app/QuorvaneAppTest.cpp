// The application object's loop: the pre-translation tells the main frame of input and ticks
// the timer table, and an exception that escapes the loop ends the program through the crash
// path without the normal exit processing.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "AppTestSupport.h"
#include "tests/foundation/FakeMainFrameHost.h"
#include "foundation/AppNotify.h"
#include "app/MainFrame.h"
#include "foundation/Settings.h"
#include "design/DesignView.h"
#include "platform/mfc/CommandLineInfo.h"
#include "platform/win/Registry.h"
#include "foundation/WaitHandlerBase.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/win/MessageBox.h"

namespace {

class CExitCountingApp : public CQuorvaneApp {
 public:
  // Returns 7 so that the result of Run tells whether the loop ended through here.
  int ExitInstance() override {
    ++exits;
    return 7;
  }
  int exits = 0;
};

class CThrowingTimer : public CWaitHandlerBase {
 public:
  // Throws from within the dispatch of a timer tick, so the exception reaches the application's
  // loop.
  HRESULT OnTimer() override { throw std::runtime_error("broken handler"); }
};

class QuorvaneApp : public AppTest {
 protected:
  // Replaces the fixture's application. The old one is destroyed before the new one is
  // constructed, so the two never coexist; the main window is unhooked first and then attached to
  // the new object. The fixture's app owns the returned pointer.
  CExitCountingApp* UseExitCountingApp() {
    app->m_pMainWnd = nullptr;
    app.reset();
    auto* counting = new CExitCountingApp;
    app.reset(counting);
    app->m_pMainWnd = &main;
    return counting;
  }
};

TEST_F(QuorvaneApp, AnExceptionInTheLoopTellsTheUserAndEndsWithoutExitProcessing) {
  CExitCountingApp* counting = UseExitCountingApp();
  CComPtr<CThrowingTimer> timer(new CThrowingTimer);
  ASSERT_EQ(timer->Start(), S_OK);
  // The thread timer's tick, as the system would queue it.
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_TIMER, timer->GetTimerId(), 0);
  // 0 rather than the 7 of ExitInstance: the crash path does not go through it.
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(counting->exits, 0);
  const auto record = m_display->ModalRecord();
  ASSERT_EQ(record.size(), 1u);
  const std::string text = Utf16ToUtf8(record[0].text);
  EXPECT_NE(text.find("エラーが発生したため、アプリケーションを終了します。"), std::string::npos);
  // Nothing can be backed up yet, so nothing is promised.
  EXPECT_EQ(text.find("セーブされます"), std::string::npos);
  EXPECT_NE(record[0].style & MB_ICONEXCLAMATION, 0u);
  timer->Stop();
}

TEST_F(QuorvaneApp, WmQuitEndsTheLoopThroughExitInstance) {
  CExitCountingApp* counting = UseExitCountingApp();
  ::PostQuitMessage(0);
  EXPECT_EQ(app->Run(), 7);
  EXPECT_EQ(counting->exits, 1);
  EXPECT_TRUE(m_display->ModalRecord().empty());
}

TEST_F(QuorvaneApp, ButtonDownsAndKeyDownsGoToTheAdoptedFramesInputRouteWithTheMessage) {
  // The messages go to a window other than the main one, so the test shows that input is passed on
  // even when it is not addressed to the main window.
  CRecordingWnd other;
  ASSERT_TRUE(other.CreateTop());
  CFakeMainFrameHost frame;
  app->AdoptFrame(&main, &frame);
  for (UINT m : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_NCMBUTTONDOWN, WM_KEYDOWN, WM_KEYUP, WM_MOUSEMOVE})
    ::PostMessageW(other.GetSafeHwnd(), m, 0, 0);
  Pump();
  // Key-up and mouse-move are missing here: only the four presses are handed on, in the order they
  // were posted.
  EXPECT_EQ(frame.inputs.seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_NCMBUTTONDOWN, WM_KEYDOWN}));
  EXPECT_EQ(other.Of(WM_LBUTTONDOWN).size(), 1u) << "the message itself still reaches its window";
  // A main window that is no longer the adopted frame's hands nothing on.
  frame.inputs.seen.clear();
  app->m_pMainWnd = &other;
  ::PostMessageW(other.GetSafeHwnd(), WM_KEYDOWN, 0, 0);
  Pump();
  EXPECT_TRUE(frame.inputs.seen.empty());
  // The fake frame is a local, so the application must let go of it before the test returns.
  app->AdoptFrame(&main, nullptr);
  other.DestroyWindow();
}

TEST_F(QuorvaneApp, WithoutAMainWindowOnlyTheBasePreTranslationRuns) {
  struct CTicks : CWaitHandlerBase {
    HRESULT OnTimer() override {
      ++ticks;
      return S_OK;
    }
    int ticks = 0;
  };
  CComPtr<CTicks> timer(new CTicks);
  ASSERT_EQ(timer->Start(), S_OK);
  app->m_pMainWnd = nullptr;
  // The 600 ms would hold ticks, as the 300 ms below produce one; without a main window none is
  // delivered, and none is made up later.
  Advance(600);
  EXPECT_EQ(timer->ticks, 0);
  app->m_pMainWnd = &main;
  Advance(300);
  EXPECT_EQ(timer->ticks, 1);
  timer->Stop();
}

TEST_F(QuorvaneApp, StartUpMakesLoadsAndShowsTheMainFrameWithTheCommandLinesFile) {
  // A registry of its own, and the built-in settings whatever it holds.
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "qv-app-startup";
  std::filesystem::create_directories(home);
  const char* oldHome = std::getenv("QUORVANE_HOME");
  // Copied because setenv may make the pointer from getenv invalid; from then on oldHome only
  // tells whether the variable was set.
  const std::string savedHome = oldHome ? oldHome : "";
  const bool savedReset = A_settings::IsResetRequested();
  setenv("QUORVANE_HOME", home.c_str(), 1);
  // The registry lies under this home, so it is reloaded after each change of the variable.
  RegistryReload();
  A_settings::SetResetRequested(true);
  AfxSetCommandLineArgs({u"-browse", u"/tmp/見本.htm", u"second.htm"});
  app->m_pMainWnd = nullptr;

  ASSERT_TRUE(app->InitInstance());
  auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(::IsWindowVisible(frame->GetSafeHwnd()));
  EXPECT_NE(frame->GetDesignView(), nullptr);
  // The switch is skipped, and the first of the two file names wins.
  EXPECT_EQ(app->GetCommandLineFile().str(), u"/tmp/見本.htm");

  frame->DestroyWindow();
  // The frame made by InitInstance is gone, so the fixture's window takes its place again before
  // messages are pumped.
  app->m_pMainWnd = &main;
  Pump();
  AfxSetCommandLineArgs({});
  A_settings::SetResetRequested(savedReset);
  if (oldHome)
    setenv("QUORVANE_HOME", savedHome.c_str(), 1);
  else
    unsetenv("QUORVANE_HOME");
  RegistryReload();
  std::filesystem::remove_all(home);
}

TEST_F(QuorvaneApp, TheClassLibrarysRegistryDataLiesUnderItsOwnProfileKey) {
  EXPECT_EQ(std::u16string(app->m_pszRegistryKey), u"Veldrin");
  EXPECT_EQ(std::u16string(app->m_pszProfileName), u"Quorvane\\ProfileToolBars");
  EXPECT_EQ(std::u16string(app->m_pszAppName), u"Quorvane");
}

}  // namespace
