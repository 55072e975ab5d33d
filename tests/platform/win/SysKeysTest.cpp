// The keys the window system answers by itself when nobody handles them: Alt+F4 closes the
// top-level window the focus stands in. The focus is usually deep inside a view, and a child
// torn out of its frame while the frame lives on would be used after it is gone.
#include <gtest/gtest.h>

#include <vector>

#include "TestWindow.h"
#include "platform/win/Keys.h"

namespace {

TEST(SysKeys, AltF4ClosesTheTopLevelWindowWhereverTheKeyLands) {
  TestWindows windows;
  HWND top = windows.Top();
  HWND view = windows.Child(top, 1, 0, 0, 200, 100);
  HWND inner = windows.Child(view, 2, 0, 0, 100, 50);
  std::vector<HWND> closed;
  // Recorded and left standing, so that each case starts from the same windows.
  windows.On(WM_CLOSE, [&closed](HWND hwnd, UINT, WPARAM, LPARAM, LRESULT& result) {
    closed.push_back(hwnd);
    result = 0;
    return true;
  });
  constexpr LPARAM kAltDown = 1 << 29;
  struct Case {
    const char* where;
    HWND focus;
    WPARAM key;
    LPARAM flags;
    std::vector<HWND> closes;
  } cases[] = {
      {"Alt+F4 in a child's child", inner, VK_F4, kAltDown, {top}},
      {"Alt+F4 in a child", view, VK_F4, kAltDown, {top}},
      {"Alt+F4 in the window itself", top, VK_F4, kAltDown, {top}},
      {"F4 without Alt", inner, VK_F4, 0, {}},
      {"Alt with another key", inner, VK_F5, kAltDown, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    closed.clear();
    DefWindowProcW(c.focus, WM_SYSKEYDOWN, c.key, c.flags);
    windows.Pump();
    EXPECT_EQ(closed, c.closes);
    EXPECT_TRUE(IsWindow(view) && IsWindow(inner)) << "no child goes on its own";
  }
}

}  // namespace
