// Owned windows on an X server of the test's own (Xvfb), with no window manager to keep
// transients up: whichever window of an owner chain is shown last, the X server stacks every
// owned window above the windows it belongs to. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "XvfbSession.h"
#include "tests/support/X11TestDisplay.h"
#include "platform/base/ServiceSlot.h"
#include "platform/display/X11Display.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

void RegisterStackingClass() {
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"QvX11StackingTest";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

class X11Stacking : public X11TestDisplay {
 protected:
  void SetUp() override {
    SetUpDisplay(false);
    if (!DisplayReady()) return;
    watcher = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(watcher, nullptr);
    RegisterStackingClass();
  }
  void TearDown() override {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    TearDownDisplay();
    if (watcher) XCloseDisplay(watcher);
  }

  // A captioned pop-up window (the kind a window manager would take on), hidden.
  HWND Make(const char16_t* title, HWND owner, int x) {
    HWND hwnd = CreateWindowExW(0, u"QvX11StackingTest", title, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, 40, 200, 150,
                                owner, nullptr, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    windows.push_back(hwnd);
    return hwnd;
  }
  void Show(HWND hwnd) {
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return display->XWindowOf(hwnd) != 0; }));
  }
  // The windows named, as the X server stacks them from the bottom up (XQueryTree's order).
  std::vector<HWND> XOrder(const std::vector<HWND>& named) {
    XSync(watcher, False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<HWND> order;
    if (!XQueryTree(watcher, DefaultRootWindow(watcher), &root, &parent, &children, &count)) return order;
    for (unsigned int i = 0; i < count; ++i)
      for (HWND hwnd : named)
        if (display->XWindowOf(hwnd) == children[i]) order.push_back(hwnd);
    if (children) XFree(children);
    return order;
  }
  ::Window TransientFor(HWND hwnd) {
    ::Window owner = 0;
    XGetTransientForHint(watcher, display->XWindowOf(hwnd), &owner);
    return owner;
  }

  Display* watcher = nullptr;
  std::vector<HWND> windows;
};

TEST_F(X11Stacking, OwnedWindowsStayAboveTheirOwnersWhateverIsShownLast) {
  // Each case shows the chain main → dialog → strip in its own order, then shows one of them
  // again (as a window brought back to the front is).
  struct Case {
    const char* name;
    std::vector<int> shows;  // 0 main, 1 the dialog it owns, 2 the strip the dialog owns
  };
  const Case cases[] = {
      {"in order", {0, 1, 2}},
      {"the splash before its main window", {1, 0, 2}},
      {"the strip before its dialog", {0, 2, 1}},
      {"the owned ones first, backwards", {2, 1, 0}},
      {"the main window shown again", {0, 1, 2, 0}},
      {"the dialog shown again", {0, 1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND main = Make(u"主", nullptr, 20);
    HWND dialog = Make(u"対話", main, 60);
    HWND strip = Make(u"帯", dialog, 100);
    const HWND chain[] = {main, dialog, strip};
    for (int index : c.shows) Show(chain[index]);
    EXPECT_EQ(XOrder({main, dialog, strip}), (std::vector<HWND>{main, dialog, strip}));
    // A window manager, where there is one, is told the owner as well.
    EXPECT_EQ(TransientFor(dialog), display->XWindowOf(main));
    EXPECT_EQ(TransientFor(strip), display->XWindowOf(dialog));
    for (HWND hwnd : {strip, dialog, main}) DestroyWindow(hwnd);
    windows.clear();
  }

  // Showing one main window again raises its own windows, not those of another.
  HWND first = Make(u"一", nullptr, 20);
  HWND firstTool = Make(u"一の道具", first, 60);
  HWND second = Make(u"二", nullptr, 100);
  for (HWND hwnd : {first, firstTool, second}) Show(hwnd);
  Show(second);
  EXPECT_EQ(XOrder({first, firstTool, second}), (std::vector<HWND>{first, firstTool, second}));
}

}  // namespace
