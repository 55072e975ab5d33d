#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuHandle.h"

namespace {

constexpr UINT kOpen = 101, kSave = 102, kGrey = 103, kInner = 201, kInnerTwo = 202;

// One user action, taken when the menu waits for input; `deepest` is the innermost open
// pop-up window.
using Step = std::function<void(HWND deepest)>;

RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// The centre of row `row` of a pop-up whose rows are all plain items of one height.
POINT RowCentre(HWND popup, int row, int rows) {
  RECT r = WindowRectOf(popup);
  int height = (r.bottom - r.top - 4) / rows;
  return POINT{(r.left + r.right) / 2, r.top + 2 + row * height + height / 2};
}

void Click(POINT at) {
  InjectMouseMove(at);
  InjectMouseButton(MouseButton::Left, true, at);
  InjectMouseButton(MouseButton::Left, false, at);
}

void Key(UINT key, WCHAR character = 0) {
  InjectKey(key, true, character);
  InjectKey(key, false, character);
}

Step Keys(std::vector<UINT> keys) {
  return [keys](HWND) {
    for (UINT key : keys) Key(key);
  };
}

// "&Open\tCtrl+O", "&Save", "Sub" (→ "&Inner", "Inner&Two"), "Grey" (greyed). No separator, so
// rows are of one height and the tests can point at them.
HMENU SampleMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kOpen, u"&Open\tCtrl+O");
  AppendMenuW(menu, MF_STRING, kSave, u"&Save");
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, kInner, u"&Inner");
  AppendMenuW(sub, MF_STRING, kInnerTwo, u"Inner&Two");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, kGrey, u"Grey");
  return menu;
}
constexpr int kRows = 4;

// Takes one step each time a menu waits for input; once the steps run out, Esc is pressed
// and, should the menu still be open, its capture taken away, so a fault fails the test
// rather than hanging it.
void ActWhenIdle(TestWindows& windows, std::vector<Step> steps) {
  auto next = std::make_shared<size_t>(0);
  auto spare = std::make_shared<int>(0);
  windows.On(WM_ENTERIDLE, [=](HWND, UINT, WPARAM wParam, LPARAM lParam, LRESULT&) {
    EXPECT_EQ(wParam, MSGF_MENU);
    MSG queued{};
    // A step that only looks gives the turn to the next one at once.
    do {
      if (*next < steps.size()) steps[(*next)++](reinterpret_cast<HWND>(lParam));
      else if ((*spare)++ < 3) Key(VK_ESCAPE);
      else ReleaseCapture();
    } while (GetCapture() && !PeekMessageW(&queued, nullptr, 0, 0, PM_NOREMOVE));
    return true;
  });
}

BOOL Track(TestWindows& windows, HMENU menu, UINT flags, POINT at, HWND owner, std::vector<Step> steps) {
  ActWhenIdle(windows, std::move(steps));
  return TrackPopupMenuEx(menu, flags, at.x, at.y, owner, nullptr);
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  UINT expected;
};

TEST(PopupMenu, ChoosesByMouseAndKeysAndRefusesWhatCannotBeChosen) {
  std::vector<Case> cases = {
      {"click on an item", {[](HWND p) { Click(RowCentre(p, 1, kRows)); }}, kSave},
      {"hover then click", {[](HWND p) { InjectMouseMove(RowCentre(p, 0, kRows)); },
                            [](HWND p) { Click(RowCentre(p, 0, kRows)); }}, kOpen},
      {"down down enter", {Keys({VK_DOWN, VK_DOWN, VK_RETURN})}, kSave},
      {"up wraps to the last item, then up again", {Keys({VK_UP, VK_UP, VK_UP, VK_RETURN})}, kSave},
      {"home and end", {Keys({VK_END, VK_HOME, VK_RETURN})}, kOpen},
      {"mnemonic letter", {[](HWND) { Key('S', u's'); }}, kSave},
      {"enter on a greyed item chooses nothing", {Keys({VK_END, VK_RETURN})}, 0},
      {"click on a greyed item chooses nothing", {[](HWND p) { Click(RowCentre(p, 3, kRows)); }}, 0},
      {"escape", {Keys({VK_ESCAPE})}, 0},
      {"click outside", {[](HWND p) {
         RECT r = WindowRectOf(p);
         Click(POINT{r.right + 30, r.bottom + 30});
       }}, 0},
      {"into the sub-menu by keys", {Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})}, kInnerTwo},
      {"sub-menu mnemonic", {[](HWND) { Key('T', u't'); }}, 0},  // not in the first level
      {"left closes only the sub-menu", {Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN})}, kSave},
      {"escape closes only the sub-menu", {Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE, VK_UP, VK_RETURN})}, kSave},
      {"into the sub-menu by mouse", {[](HWND p) { InjectMouseMove(RowCentre(p, 2, kRows)); },
                                      [](HWND p) { Click(RowCentre(p, 0, 2)); }}, kInner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindows windows;
    HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    HMENU menu = SampleMenu();
    UINT chosen = static_cast<UINT>(Track(windows, menu, TPM_RETURNCMD, POINT{50, 50}, owner, c.steps));
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(GetCapture(), nullptr);
    windows.Pump();
    EXPECT_TRUE(windows.Only({WM_COMMAND}, owner).empty());  // TPM_RETURNCMD posts nothing
    DestroyMenu(menu);
  }
}

TEST(PopupMenu, TellsTheOwnerWhatIsHighlightedAndPostsTheChoice) {
  TestWindows windows;
  HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HMENU menu = SampleMenu();
  HMENU sub = GetSubMenu(menu, 2);
  BOOL answer = Track(windows, menu, 0, POINT{50, 50}, owner,
                      {Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN})});
  EXPECT_TRUE(answer);
  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const Received& r : windows.Log()) {
    if (r.hwnd != owner) continue;
    if (r.message == WM_MENUSELECT) seen.emplace_back(r.message, LOWORD(r.wParam));
    if (r.message == WM_INITMENUPOPUP) seen.emplace_back(r.message, r.wParam);
  }
  std::vector<std::pair<UINT, WPARAM>> expected = {
      {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu)},
      {WM_MENUSELECT, kOpen},
      {WM_MENUSELECT, kSave},
      {WM_MENUSELECT, 2},  // a pop-up item is named by its position
      {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub)},
      {WM_MENUSELECT, kInner},
      {WM_MENUSELECT, 0},  // the menu closed
  };
  EXPECT_EQ(seen, expected);
  windows.Clear();
  windows.Pump();
  std::vector<WPARAM> commands;
  for (const Received& r : windows.Log())
    if (r.hwnd == owner && r.message == WM_COMMAND) commands.push_back(r.wParam);
  EXPECT_EQ(commands, std::vector<WPARAM>{kInner});
  DestroyMenu(menu);
}

TEST(PopupMenu, NoNotifySendsTheOwnerNothing) {
  TestWindows windows;
  HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HMENU menu = SampleMenu();
  // Without WM_ENTERIDLE the test cannot act while the menu waits, so the input is queued
  // once the pop-up is up: it appears under the point asked for.
  InjectMouseMove(POINT{0, 0});
  windows.Clear();
  // The menu reads the queued keys as soon as it starts.
  Key(VK_DOWN);
  Key(VK_RETURN);
  UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY, 50, 50, owner, nullptr));
  EXPECT_EQ(chosen, kOpen);
  EXPECT_TRUE(windows.Only({WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE, WM_ENTERMENULOOP}, owner).empty());
  DestroyMenu(menu);
}

TEST(PopupMenu, StaysOnTheScreenAtItsEdges) {
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  for (POINT at : {POINT{screenW - 5, screenH - 5}, POINT{screenW + 100, 10}, POINT{-50, -50},
                   POINT{10, screenH - 3}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    TestWindows windows;
    HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    HMENU menu = SampleMenu();
    RECT first{}, second{};
    Track(windows, menu, TPM_RETURNCMD, at, owner,
          {[&](HWND p) {
             first = WindowRectOf(p);
             Key(VK_UP), Key(VK_UP), Key(VK_RIGHT);  // open the sub-menu from the last pop-up item
           },
           [&](HWND p) { second = WindowRectOf(p); }});
    for (RECT r : {first, second}) {
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, screenW);
      EXPECT_LE(r.bottom, screenH);
      EXPECT_GT(r.right - r.left, 0);
    }
    // Beside its parent, not on top of it.
    EXPECT_TRUE(second.left >= first.right || second.right <= first.left);
    DestroyMenu(menu);
  }
}

COLORREF Pixel(HWND top, int x, int y) {
  cairo_surface_t* surface = GetWindowSurface(top);
  if (!surface) return CLR_INVALID;
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const uint32_t px = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

TEST(PopupMenu, DrawsTheHighlightedItemAndItsNeighboursPlain) {
  TestWindows windows;
  HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HMENU menu = SampleMenu();
  CheckMenuItem(menu, kSave, MF_CHECKED);
  COLORREF hot = CLR_INVALID, plain = CLR_INVALID;
  Track(windows, menu, TPM_RETURNCMD, POINT{40, 40}, owner,
        {Keys({VK_DOWN, VK_DOWN}), [&](HWND p) {
           RECT r = WindowRectOf(p);
           POINT inHot = RowCentre(p, 1, kRows), inPlain = RowCentre(p, 3, kRows);
           // Near the right edge, clear of text and arrows.
           hot = Pixel(p, r.right - r.left - 5, inHot.y - r.top);
           plain = Pixel(p, r.right - r.left - 5, inPlain.y - r.top);
           if (const char* path = std::getenv("QV_MENU_PICTURE"))
             cairo_surface_write_to_png(GetWindowSurface(p), path);
         }});
  EXPECT_EQ(hot, look::Color(look::Role::Selection));
  EXPECT_EQ(plain, look::Color(look::Role::Field));
  DestroyMenu(menu);
}

constexpr UINT kNew = 301, kQuit = 302, kCopy = 401;

HMENU SampleBar() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kNew, u"&New");
  AppendMenuW(file, MF_STRING, kQuit, u"&Quit");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  HMENU edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, kCopy, u"&Copy");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
  return bar;
}

POINT ClientOrigin(HWND hwnd) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return origin;
}

TEST(MenuBar, TakesALineAboveTheClientAreaAndGivesItBack) {
  TestWindows windows;
  HWND frame = windows.Top(50, 50, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT before{};
  GetClientRect(frame, &before);
  POINT originBefore = ClientOrigin(frame);
  HMENU bar = SampleBar();
  ASSERT_TRUE(SetMenu(frame, bar));
  RECT with{};
  GetClientRect(frame, &with);
  EXPECT_EQ(with.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(ClientOrigin(frame).y, originBefore.y + GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(originBefore.x + 5, originBefore.y + 5)), HTMENU);
  // Sizing a window for a client area counts the bar when asked to.
  RECT wanted{0, 0, with.right, with.bottom};
  AdjustWindowRectEx(&wanted, WS_OVERLAPPEDWINDOW, TRUE, 0);
  RECT window{};
  GetWindowRect(frame, &window);
  EXPECT_EQ(wanted.bottom - wanted.top, window.bottom - window.top);
  SetMenu(frame, nullptr);
  RECT after{};
  GetClientRect(frame, &after);
  EXPECT_EQ(after.bottom, before.bottom);
  DestroyMenu(bar);
}

TEST(MenuBar, OpensByClickF10OrAltLetterAndSendsTheChosenCommand) {
  struct BarCase {
    const char* name;
    std::function<void(HWND frame)> open;
    std::vector<Step> steps;
    std::vector<WPARAM> commands;
  };
  auto clickFirst = [](HWND frame) {
    POINT origin = ClientOrigin(frame);
    Click(POINT{origin.x + 10, origin.y - GetSystemMetrics(SM_CYMENU) / 2});
  };
  std::vector<BarCase> cases = {
      {"click then choose", clickFirst, {[](HWND p) { Click(RowCentre(p, 1, 2)); }}, {kQuit}},
      {"click then escape", clickFirst, {Keys({VK_ESCAPE})}, {}},
      {"click then keys", clickFirst, {Keys({VK_DOWN, VK_RETURN})}, {kNew}},
      {"F10 starts on the first item", [](HWND) { Key(VK_F10); }, {Keys({VK_DOWN, VK_RETURN})}, {kQuit}},
      {"right moves to the next menu", [](HWND) { Key(VK_F10); }, {Keys({VK_RIGHT, VK_RETURN})}, {kCopy}},
      {"left wraps to the last menu", clickFirst, {Keys({VK_LEFT, VK_RETURN})}, {kCopy}},
      {"alt and a letter", [](HWND) {
         InjectKey(VK_MENU, true);
         InjectKey('E', true, u'e');
         InjectKey('E', false, u'e');
         InjectKey(VK_MENU, false);
       }, {Keys({VK_RETURN})}, {kCopy}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWindows windows;
    HWND frame = windows.Top(50, 50, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU bar = SampleBar();
    SetMenu(frame, bar);
    windows.Pump();
    windows.Clear();
    ActWhenIdle(windows, c.steps);
    c.open(frame);
    windows.Pump();
    windows.Pump();
    std::vector<WPARAM> commands;
    bool initMenu = false;
    for (const Received& r : windows.Log()) {
      if (r.hwnd == frame && r.message == WM_COMMAND) commands.push_back(r.wParam);
      if (r.hwnd == frame && r.message == WM_INITMENU) initMenu = r.wParam == reinterpret_cast<WPARAM>(bar);
    }
    EXPECT_EQ(commands, c.commands);
    EXPECT_TRUE(initMenu);
    EXPECT_EQ(GetCapture(), nullptr);
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
  }
}

}  // namespace
