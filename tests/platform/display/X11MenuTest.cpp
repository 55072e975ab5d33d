// Menus on an X server of the test's own (Xvfb): a window's menu bar shows on the X screen, a
// click on it opens its pop-up above the window, and a click or keys there choose the command;
// a pop-up menu opened by the program takes clicks the same way. Each menu loop is bounded in
// time, so a fault fails the test instead of hanging it. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "XvfbSession.h"
#include "tests/support/X11TestDisplay.h"
#include "platform/base/ServiceSlot.h"
#include "platform/display/WindowCapture.h"
#include "platform/display/X11Display.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

constexpr UINT kNew = 301, kQuit = 302, kCopy = 401;
constexpr DWORD kLoopLimitMs = 15000;

// What the owner window saw: the commands it got, and its reaction while a menu waits. The
// test's thread only.
std::vector<WPARAM> g_commands;
std::function<void(HWND popup)> g_whenIdle;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  if (message == WM_ENTERIDLE && wParam == MSGF_MENU && g_whenIdle) {
    // Once: later idle turns wait for the input this one sent.
    auto step = std::move(g_whenIdle);
    g_whenIdle = nullptr;
    step(reinterpret_cast<HWND>(lParam));
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HMENU SampleBar() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kNew, u"新規(&N)");
  AppendMenuW(file, MF_STRING, kQuit, u"終了(&X)");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"ファイル(&F)");
  HMENU edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, kCopy, u"コピー(&C)");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"編集(&E)");
  return bar;
}

class X11MenuTest : public X11TestDisplay {
 protected:
  void SetUp() override {
    SetUpDisplay(true);
    if (!DisplayReady()) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"QvX11MenuOwner";
    RegisterClassExW(&wc);
    g_commands.clear();
    g_whenIdle = nullptr;
    top = CreateWindowExW(0, u"QvX11MenuOwner", u"メニュー", WS_OVERLAPPEDWINDOW, 40, 30, 360, 200, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    bar = SampleBar();
    SetMenu(top, bar);
    ShowWindow(top, SW_SHOW);
    UpdateWindow(top);
    ASSERT_TRUE(PumpUntil([&] { return display->XWindowOf(top) != 0; }));
  }
  void TearDown() override {
    g_whenIdle = nullptr;
    if (top && IsWindow(top)) DestroyWindow(top);
    if (bar) DestroyMenu(bar);
    TearDownDisplay();
  }

  // Whether the X screen shows `hwnd`'s own picture where the window is (a short retry covers
  // a paint still on its way to the server).
  bool ScreenShows(HWND hwnd, const char* picture) {
    cairo_surface_t* own = CaptureWindow(hwnd);
    if (!own) return false;
    RECT place{};
    GetWindowRect(hwnd, &place);
    int differing = -1;
    cairo_surface_t* screen = nullptr;
    for (int attempt = 0; attempt < 40 && differing != 0; ++attempt) {
      if (screen) cairo_surface_destroy(screen);
      if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      screen = driver->Screenshot();
      differing = DifferingPixels(screen, own, POINT{place.left, place.top});
    }
    cairo_surface_write_to_png(screen, (std::string(QV_OUTPUT_DIR "/") + picture).c_str());
    cairo_surface_destroy(screen);
    cairo_surface_destroy(own);
    return differing == 0;
  }

  POINT BarItemPoint(int index) {
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    // The two items are wider than 50 pixels each.
    return POINT{origin.x + 10 + index * 90, origin.y - GetSystemMetrics(SM_CYMENU) / 2};
  }

  HWND top = nullptr;
  HMENU bar = nullptr;
};

TEST_F(X11MenuTest, TheBarOpensItsMenuAboveTheWindowAndAClickChooses) {
  ASSERT_TRUE(ScreenShows(top, "x11-menu-bar.png")) << "the window with its bar is on the screen";
  ScopedMenuLoopLimit loop(kLoopLimitMs);
  bool popupShown = false;
  RECT popupRect{};
  g_whenIdle = [&](HWND popup) {
    GetWindowRect(popup, &popupRect);
    // The pop-up opens over the window (under the bar), so seeing it proves it is on top.
    popupShown = ScreenShows(popup, "x11-menu-open.png");
    const int row = (popupRect.bottom - popupRect.top - 4) / 2;
    driver->MoveTo((popupRect.left + popupRect.right) / 2, popupRect.top + 2 + row + row / 2);
    driver->Click(1);
  };
  const POINT at = BarItemPoint(0);
  driver->MoveTo(at.x, at.y);
  driver->Click(1);
  ASSERT_TRUE(PumpUntil([] { return !g_commands.empty(); }, 20000)) << "no command came";
  EXPECT_TRUE(popupShown) << "see x11-menu-open.png in " QV_OUTPUT_DIR;
  RECT window{};
  GetWindowRect(top, &window);
  EXPECT_TRUE(popupRect.top < window.bottom && popupRect.left < window.right) << "opens over its window";
  EXPECT_EQ(g_commands, std::vector<WPARAM>{kQuit});
}

TEST_F(X11MenuTest, KeysMoveThroughTheBarAndAPopupTakesClicks) {
  ScopedMenuLoopLimit loop(kLoopLimitMs);
  // The window takes the keyboard once the server has it mapped.
  PumpUntil([] { return false; }, 300);
  g_whenIdle = [&](HWND) {
    driver->Press(XK_Right);  // from the first menu to the second
    driver->Press(XK_Return);
  };
  const POINT at = BarItemPoint(0);
  driver->MoveTo(at.x, at.y);
  driver->Click(1);
  ASSERT_TRUE(PumpUntil([] { return !g_commands.empty(); }, 20000)) << "no command came";
  EXPECT_EQ(g_commands, std::vector<WPARAM>{kCopy});

  // A pop-up the program opens itself, as a context menu is.
  g_commands.clear();
  g_whenIdle = [&](HWND popup) {
    RECT r{};
    GetWindowRect(popup, &r);
    const int row = (r.bottom - r.top - 4) / 2;
    driver->MoveTo((r.left + r.right) / 2, r.top + 2 + row / 2);
    driver->Click(1);
  };
  RECT window{};
  GetWindowRect(top, &window);
  UINT chosen = static_cast<UINT>(TrackPopupMenuEx(GetSubMenu(bar, 0), TPM_RETURNCMD, window.left + 60,
                                                   window.top + 80, top, nullptr));
  EXPECT_EQ(chosen, kNew);
}

}  // namespace
