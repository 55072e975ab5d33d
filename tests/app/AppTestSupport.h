#pragma once
// What the application-shell tests share: the headless display, the editor's resources, a
// manual clock, an application object with a recording main window, and a pump that runs the
// queue through the application's pre-translation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/QuorvaneApp.h"
#include "foundation/Settings.h"
#include "platform/base/Time.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/Message.h"
#include "platform/win/Registry.h"
#include "resources/Resources.h"

// A window that records every message its object sees. Test thread only.
class CRecordingWnd : public CWnd {
 public:
  struct Entry {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  BOOL CreateTop(int x = 100, int y = 100, int cx = 600, int cy = 400) {
    return CreateEx(0, AfxRegisterWndClass(0), u"recording", WS_POPUP | WS_VISIBLE, x, y, cx, cy,
                    nullptr, nullptr);
  }
  std::vector<Entry> Of(UINT message) const {
    std::vector<Entry> out;
    for (const Entry& e : log)
      if (e.message == message) out.push_back(e);
    return out;
  }
  std::vector<Entry> log;
  // Called for each recorded message; the test's own reaction (freeing a copy, say).
  std::function<void(UINT, WPARAM, LPARAM)> onMessage;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    log.push_back(Entry{message, wParam, lParam});
    if (onMessage) onMessage(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("QUORVANE_HOME")) m_savedHome = home;
    m_savedResetRequested = A_settings::IsResetRequested();
    m_display = InstallHeadlessDisplay();
    m_display->ClearModalRecord();
    m_display->SetModalHook(nullptr);
    RegisterResources();
    s_now = 1000;
    app = std::make_unique<CQuorvaneApp>();
    ASSERT_TRUE(main.CreateTop());
    app->m_pMainWnd = &main;
  }
  void TearDown() override {
    if (app) app->m_pMainWnd = nullptr;
    if (main.GetSafeHwnd()) main.DestroyWindow();
    Pump();
    app.reset();
    m_display->SetModalHook(nullptr);
    // A case that points the registry at a home of its own, or asks for the built-in
    // settings, leaves both as it found them, however it ends.
    const char* home = std::getenv("QUORVANE_HOME");
    if (home ? !m_savedHome || *m_savedHome != home : m_savedHome.has_value()) {
      if (m_savedHome)
        setenv("QUORVANE_HOME", m_savedHome->c_str(), 1);
      else
        unsetenv("QUORVANE_HOME");
      RegistryReload();
    }
    A_settings::SetResetRequested(m_savedResetRequested);
  }

  // Runs what the queue holds now through the application (pre-translation, then dispatch).
  int Pump(int limit = 1000) {
    int count = 0;
    MSG msg{};
    while (count < limit && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      if (!app || !app->PreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ++count;
    }
    return count;
  }
  // Moves the manual clock on in steps of `step` and pumps after each.
  void Advance(DWORD ms, DWORD step = 10) {
    for (DWORD done = 0; done < ms; done += step) {
      s_now += step;
      Pump();
    }
  }

  static inline DWORD s_now = 0;  // the manual clock, read on the test's thread only
  ScopedServiceOverride<TimeSource> m_clock{g_timeSource, [] { return s_now; }};
  CHeadlessDisplay* m_display = nullptr;
  std::unique_ptr<CQuorvaneApp> app;
  CRecordingWnd main;

 private:
  std::optional<std::string> m_savedHome;  // QUORVANE_HOME when the case began
  bool m_savedResetRequested = false;
};
