#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestWindow.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ControlLook.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuBar.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Thread.h"

namespace {

// The tests answer their menus with injected input, so they ask for the menu loop; the bound
// turns a menu that nothing ends into a failure rather than a hang.
constexpr DWORD kLoopLimitMs = 15000;

class PopupMenu : public ::testing::Test {
  ScopedMenuLoopLimit m_loop{kLoopLimitMs};
};
class MenuBar : public ::testing::Test {
  ScopedMenuLoopLimit m_loop{kLoopLimitMs};
};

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

TEST_F(PopupMenu, ChoosesByMouseAndKeysAndRefusesWhatCannotBeChosen) {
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

// Enter and Esc belong to the menu they close: the window with the focus, where the user was
// typing before the menu opened, gets no character of them.
TEST_F(PopupMenu, TheKeyThatClosesTheMenuTypesNothingIntoTheFocusWindow) {
  const std::pair<const char*, UINT> keys[] = {{"enter", VK_RETURN}, {"escape", VK_ESCAPE}};
  for (const auto& [name, key] : keys) {
    SCOPED_TRACE(name);
    TestWindows windows;
    HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    SetFocus(owner);
    windows.Pump();
    HMENU menu = SampleMenu();
    Track(windows, menu, TPM_RETURNCMD, POINT{50, 50}, owner, {Keys({VK_DOWN, key})});
    windows.Clear();
    windows.Pump();
    EXPECT_TRUE(windows.Only({WM_CHAR}, owner).empty());
    // A key after the menu is typed as ever.
    Key(VK_RETURN);
    windows.Pump();
    EXPECT_EQ(windows.Only({WM_CHAR}, owner).size(), 1u);
    DestroyMenu(menu);
  }
}

TEST_F(PopupMenu, AMnemonicAfterTheTabChoosesToo) {
  TestWindows windows;
  HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kOpen, u"Open\tCtrl+O(&O)");
  AppendMenuW(menu, MF_STRING, kSave, u"Save\tCtrl+S(&S)");
  UINT chosen = static_cast<UINT>(Track(windows, menu, TPM_RETURNCMD, POINT{50, 50}, owner,
                                        {[](HWND) { Key('S', u's'); }}));
  EXPECT_EQ(chosen, kSave);
  DestroyMenu(menu);
}

TEST_F(PopupMenu, TellsTheOwnerWhatIsHighlightedAndPostsTheChoice) {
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

TEST_F(PopupMenu, NoNotifySendsTheOwnerNothing) {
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

TEST_F(PopupMenu, StaysOnTheScreenAtItsEdges) {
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

TEST_F(PopupMenu, DrawsTheHighlightedItemAndItsNeighboursPlain) {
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

constexpr UINT kNew = 301, kQuit = 302, kMenuPopupCopy = 401;

HMENU SampleBar() {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kNew, u"&New");
  AppendMenuW(file, MF_STRING, kQuit, u"&Quit");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  HMENU edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, kMenuPopupCopy, u"&Copy");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
  return bar;
}

POINT ClientOrigin(HWND hwnd) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  return origin;
}

TEST_F(MenuBar, TakesALineAboveTheClientAreaAndGivesItBack) {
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

TEST_F(MenuBar, OpensByClickF10OrAltLetterAndSendsTheChosenCommand) {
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
      {"right moves to the next menu", [](HWND) { Key(VK_F10); }, {Keys({VK_RIGHT, VK_RETURN})}, {kMenuPopupCopy}},
      {"left wraps to the last menu", clickFirst, {Keys({VK_LEFT, VK_RETURN})}, {kMenuPopupCopy}},
      {"the pointer along the bar opens the next menu", clickFirst,
       {[](HWND p) {
          POINT origin = ClientOrigin(GetWindow(p, GW_OWNER));
          for (int x = origin.x + 10; x < origin.x + 300; x += 4)
            InjectMouseMove(POINT{x, origin.y - GetSystemMetrics(SM_CYMENU) / 2});
        },
        Keys({VK_DOWN, VK_RETURN})},
       {kMenuPopupCopy}},
      {"back on its own item the pointer changes nothing", clickFirst,
       {[](HWND p) { InjectMouseMove(RowCentre(p, 0, 2)); },
        [](HWND p) {
          POINT origin = ClientOrigin(GetWindow(p, GW_OWNER));
          InjectMouseMove(POINT{origin.x + 10, origin.y - GetSystemMetrics(SM_CYMENU) / 2});
        },
        Keys({VK_DOWN, VK_RETURN})},
       {kQuit}},
      {"alt and a letter", [](HWND) {
         InjectKey(VK_MENU, true);
         InjectKey('E', true, u'e');
         InjectKey('E', false, u'e');
         InjectKey(VK_MENU, false);
       }, {Keys({VK_RETURN})}, {kMenuPopupCopy}},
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

// A display that a person looks at; it shows nothing itself.
class PersonDisplay : public IDisplayBackend {
 public:
  SIZE GetScreenSize() override { return SIZE{1920, 1080}; }
  void OnTopLevelShown(HWND, bool) override {}
  void OnTopLevelMoved(HWND, const RECT&) override {}
  void OnTopLevelDestroyed(HWND) override {}
  void OnSurfaceDamaged(HWND, const RECT&) override {}
  void OnCursorChanged(HCURSOR) override {}
  void OnCaretChanged(HWND, const RECT&, bool) override {}
  int RunModal(const ModalRequest&) override { return 0; }
  bool SeenByAPerson() override { return true; }
};

// Posts WM_QUIT to the thread that made it once `ms` have passed, unless it goes first: the
// posted end of a loop that has no time limit of its own.
class QuitLater {
 public:
  explicit QuitLater(DWORD ms)
      : m_thread(GetCurrentThreadId()), m_worker([this, ms] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (!m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; }))
            PostThreadMessageW(m_thread, WM_QUIT, 0, 0);
        }) {}
  ~QuitLater() {
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_worker.join();
  }

 private:
  DWORD m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::thread m_worker;
};

// Takes a WM_QUIT left in the queue; answers its exit code, or -1 when there was none.
int TakeQuit() {
  MSG msg{};
  int code = -1;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) code = static_cast<int>(msg.wParam);
  return code;
}

// How often a menu of the owner waited for input.
int IdleTurns(const TestWindows& windows, HWND owner) {
  int idle = 0;
  for (const Received& r : windows.Log())
    if (r.hwnd == owner && r.message == WM_ENTERIDLE) ++idle;
  return idle;
}

// Where nobody can answer, a menu must not wait: no hook, no display a person sees and no
// loop asked for dismisses pop-up menus and the bar's menus as they open.
TEST(MenuLoopRule, NobodyToAnswerDismissesAtOnce) {
  TestWindows windows;
  HWND owner = windows.Top(0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU menu = SampleMenu();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 50, 50, owner, nullptr), 0);
  EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 50, 50, owner, nullptr));
  HMENU bar = SampleBar();
  SetMenu(owner, bar);
  POINT origin = ClientOrigin(owner);
  Click(POINT{origin.x + 10, origin.y - GetSystemMetrics(SM_CYMENU) / 2});
  Key(VK_F10);
  windows.Pump();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(IdleTurns(windows, owner), 0);
  EXPECT_TRUE(windows.Only({WM_COMMAND}, owner).empty());
  // The owner still hears of each menu, as its commands' states are updated then.
  EXPECT_EQ(windows.Only({WM_INITMENU}, owner).size(), 2u);
  EXPECT_EQ(GetCapture(), nullptr);
  SetMenu(owner, nullptr);
  DestroyMenu(bar);
  DestroyMenu(menu);
}

TEST(MenuLoopRule, EachLoopEndsWithoutAnAnswer) {
  struct EndCase {
    const char* name;
    bool person;    // a display a person sees, else a test's bound
    std::function<void(HWND owner)> whenIdle;
    UINT chosen;
    int quitCode;   // the WM_QUIT left for the caller, -1 for none
  };
  std::vector<EndCase> cases = {
      {"a person's answer", true, [](HWND) { Key(VK_DOWN), Key(VK_RETURN); }, kOpen, -1},
      {"the thread is told to quit", true, [](HWND) { PostQuitMessage(7); }, 0, 7},
      {"the owner is destroyed", true, [](HWND owner) { DestroyWindow(owner); }, 0, -1},
      {"the capture is taken", true, [](HWND) { ReleaseCapture(); }, 0, -1},
      {"a test's bound passes", false, [](HWND) {}, 0, -1},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    PersonDisplay person;
    std::unique_ptr<ScopedServiceOverride<IDisplayBackend*>> display;
    if (c.person) display = std::make_unique<ScopedServiceOverride<IDisplayBackend*>>(g_displayBackend, &person);
    ScopedMenuLoopLimit loop(c.person ? 0 : 300);
    QuitLater safety(20000);  // should the loop not end, the test fails here instead of hanging
    TestWindows windows;
    HWND owner = windows.Top(0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    auto acted = std::make_shared<bool>(false);
    windows.On(WM_ENTERIDLE, [c, owner, acted](HWND, UINT, WPARAM, LPARAM, LRESULT&) {
      if (!*acted) c.whenIdle(owner);
      *acted = true;
      return true;
    });
    HMENU menu = SampleMenu();
    const auto start = std::chrono::steady_clock::now();
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 50, 50, owner, nullptr));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(*acted);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(TakeQuit(), c.quitCode);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyMenu(menu);
  }
}

TEST(MenuLoopRule, AHookAnswersTheBarsMenusToo) {
  TestWindows windows;
  HWND frame = windows.Top(50, 50, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU bar = SampleBar();
  SetMenu(frame, bar);
  std::vector<HMENU> asked;
  SetMenuChoiceHook([&](HMENU menu, UINT, POINT, HWND owner) -> UINT {
    EXPECT_EQ(owner, frame);
    asked.push_back(menu);
    return kQuit;
  });
  POINT origin = ClientOrigin(frame);
  Click(POINT{origin.x + 10, origin.y - GetSystemMetrics(SM_CYMENU) / 2});
  windows.Pump();
  SetMenuChoiceHook(nullptr);
  EXPECT_EQ(asked, std::vector<HMENU>{GetSubMenu(bar, 0)});
  std::vector<WPARAM> commands;
  for (const Received& r : windows.Log())
    if (r.hwnd == frame && r.message == WM_COMMAND) commands.push_back(r.wParam);
  EXPECT_EQ(commands, std::vector<WPARAM>{kQuit});
  SetMenu(frame, nullptr);
  DestroyMenu(bar);
}

}  // namespace
