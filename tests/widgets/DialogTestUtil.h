#pragma once
// Helpers the dialog tests share: pumping, clicks by client point, a dialog hook that runs
// once its modal loop goes idle, and a scratch home for the whole editor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "foundation/Settings.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Message.h"
#include "platform/win/Window.h"

namespace dialogtest {

inline void PumpPending() {
  MSG msg{};
  for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
    if (!AfxPumpMessage()) break;
}

inline void ClickAt(HWND window, POINT client) {
  ::ClientToScreen(window, &client);
  InjectMouseMove(client);
  InjectMouseButton(MouseButton::Left, true, client);
  PumpPending();
  InjectMouseButton(MouseButton::Left, false, client);
  PumpPending();
}

inline void ClickControl(HWND dialog, int id) { ClickAt(::GetDlgItem(dialog, id), POINT{4, 4}); }

// A dialog class with `onShown`, run once when its modal loop first goes idle.
template <class Dialog>
class Shown : public Dialog {
 public:
  using Dialog::Dialog;
  std::function<void(Shown&)> onShown;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_KICKIDLE && onShown) {
      auto run = std::move(onShown);
      onShown = nullptr;
      run(*this);
    }
    return Dialog::OnWndMsg(message, wParam, lParam, result);
  }
};

// The editor's home and a folder of pages for one test; removed afterwards.
class Scratch {
 public:
  Scratch() {
    m_path = std::filesystem::temp_directory_path() /
             ("qv-dialogs-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path / "home");
    std::filesystem::create_directories(m_path / "pages");
  }
  ~Scratch() { std::filesystem::remove_all(m_path); }
  std::string Home() const { return (m_path / "home").string(); }
  std::filesystem::path Pages() const { return m_path / "pages"; }

 private:
  std::filesystem::path m_path;
};

}  // namespace dialogtest
