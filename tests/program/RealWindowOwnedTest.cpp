// The editor's own windows on a real X server with no window manager, as a person meets them:
// every window the editor owns lies above the window that owns it whatever was shown last, as
// the X server itself stacks them (the splash over the main window while the page comes, the
// CSS window's finder and its caption-button strip after a search, a panel's pop-up under the
// mouse), the gradient panel's plus/minus pop-up answers a click, and the analysis window
// follows two elements clicked one after the other. Each case leaves a picture of the screen
// beside the test binary for a person to look at. Skipped only where no X server can run.
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RealWindow.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/SplashWnd.h"
#include "app/ToolBars.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "foundation/Settings.h"
#include "panels/Assists.h"
#include "panels/TB_Gradation.h"
#include "platform/base/Utf.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/display/X11Display.h"
#include "platform/mfc/ControlWnds.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/win/Window.h"
#include "resources/CommandIds.h"
#include "windows/Anal.h"
#include "windows/Css.h"
#include "windows/CssFind.h"
#include "windows/CssListText.h"
#include "windows/CssListView1.h"
#include "windows/ElemList.h"

// Last: Xlib's macros would rename the window system's own names.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

// A page with rules of its own for the CSS window and two paragraphs to click.
const char* const kPage =
    "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>owned</title>\n"
    "<style>\nbody { font-family: sans-serif; font-size: 20px; margin: 20px; }\np { margin: 0 0 20px; }\n"
    ".lead { color: navy }\n.note {\n\tcolor: green;\n\tfont-weight: bold\n}\n</style>\n"
    "</head><body>\n<p id=\"one\" class=\"lead\">abcdef</p>\n<p id=\"two\" class=\"note\" title=\"second\" style=\"letter-spacing: 1px\">ghijkl</p>\n"
    "<p id=\"three\"><img id=\"pic\" src=\"pic.png\" width=\"60\" height=\"40\" alt=\"絵\"></p>\n"
    "</body></html>\n";

// The registry of a person who has run the editor before (the splash shows only then): the
// built-in settings saved as an ending run saves them, in a home of the test's own.
class UsedBeforeHome {
 public:
  UsedBeforeHome() {
    if (const char* home = std::getenv("QUORVANE_HOME")) m_saved = home;
    m_folder = fs::temp_directory_path() / ("qv-realowned-" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    setenv("QUORVANE_HOME", m_folder.c_str(), 1);
    RegistryReload();
    GetSettings().InitDefaults();
    GetSettings().Save();
  }
  ~UsedBeforeHome() {
    if (m_saved.empty()) unsetenv("QUORVANE_HOME");
    else setenv("QUORVANE_HOME", m_saved.c_str(), 1);
    RegistryReload();
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

 private:
  std::string m_saved;
  fs::path m_folder;
};

class RealWindowOwned : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    RealDesktop* desktop = RealDesktop::Get(&reason);
    if (!desktop) GTEST_SKIP() << "no X server can run here: " << reason;
    display = desktop->DisplayName();
    watcher = XOpenDisplay(display.c_str());
    ASSERT_NE(watcher, nullptr);
  }
  void TearDown() override {
    if (HasFailure() && !display.empty())
      SaveScreen(display, std::string("failed-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The editor saves its settings as it closes: into the home it started with.
    editor.Close();
    usedBefore.reset();
    if (watcher) XCloseDisplay(watcher);
  }
  void Start(const RealStart& how = {}) {
    std::string reason;
    ASSERT_TRUE(editor.Start(kPage, &reason, how)) << reason;
  }

  // The X window the editor's display made for a top-level window (0 while it has none).
  static unsigned long XOf(HWND hwnd) {
    auto* x = dynamic_cast<CX11Display*>(g_displayBackend.Get());
    return x && hwnd ? x->XWindowOf(hwnd) : 0;
  }
  // The windows named, in the order the X server stacks them, the bottom first.
  std::vector<HWND> XOrder(const std::vector<HWND>& named) {
    XSync(watcher, False);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<HWND> order;
    if (!XQueryTree(watcher, DefaultRootWindow(watcher), &root, &parent, &children, &count)) return order;
    for (unsigned int i = 0; i < count; ++i)
      for (HWND hwnd : named)
        if (XOf(hwnd) == children[i]) order.push_back(hwnd);
    if (children) XFree(children);
    return order;
  }
  bool Viewable(HWND hwnd) {
    XWindowAttributes attributes{};
    return XOf(hwnd) && XGetWindowAttributes(watcher, XOf(hwnd), &attributes) && attributes.map_state == IsViewable;
  }
  HWND Main() { return editor.Frame() ? editor.Frame()->GetSafeHwnd() : nullptr; }
  void Command(UINT id) {
    editor.Frame()->SendMessage(WM_COMMAND, id);
    editor.Pump(200);
  }
  // Pointer moves through the X server, as the mouse makes them.
  void MoveMouse(POINT at) {
    XTestDriver hand(display);
    hand.MoveTo(at.x, at.y);
    editor.Pump(150);
  }

  std::unique_ptr<UsedBeforeHome> usedBefore;  // set by a case that starts as a later run
  RealEditor editor;
  std::string display;
  Display* watcher = nullptr;
};

// Looks at the X server from a thread and a connection of its own while the editor starts (the
// start runs the editor's own message loop until the first page shows): at each look the
// viewable top-level windows in their stacking order, and a picture of the screen while two or
// more of them show. Keeps the last such look.
class StartWatcher {
 public:
  explicit StartWatcher(const std::string& display) : m_thread([this, display] { Run(display); }) {}
  ~StartWatcher() {
    Stop();
    if (m_picture) cairo_surface_destroy(m_picture);
  }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  // After Stop(): the last look at two or more windows, bottom first, and its picture.
  const std::vector<unsigned long>& Order() const { return m_order; }
  void SavePicture(const std::string& name) const {
    if (m_picture) cairo_surface_write_to_png(m_picture, (PictureFolder() + "/" + name + ".png").c_str());
  }

 private:
  void Run(const std::string& display) {
    XTestDriver camera(display);
    if (!camera.Ok()) return;
    Display* x = camera.Connection();
    while (!m_stop) {
      std::vector<unsigned long> viewable;
      ::Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
          XWindowAttributes attributes{};
          if (XGetWindowAttributes(x, children[i], &attributes) && attributes.map_state == IsViewable)
            viewable.push_back(children[i]);
        }
        if (children) XFree(children);
      }
      if (viewable.size() >= 2) {
        if (m_picture) cairo_surface_destroy(m_picture);
        m_picture = camera.Screenshot();
        m_order = viewable;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::atomic<bool> m_stop{false};
  std::vector<unsigned long> m_order;     // the watcher's thread writes them until Stop()
  cairo_surface_t* m_picture = nullptr;
  std::thread m_thread;
};

// The splash is shown before its main window; the X server must still stack it above.
TEST_F(RealWindowOwned, TheSplashLiesOverTheMainWindowWhileThePageComes) {
  usedBefore = std::make_unique<UsedBeforeHome>();
  RealStart how;
  how.usedBefore = true;
  StartWatcher watcher(display);
  Start(how);
  watcher.Stop();
  HWND splash = nullptr;
  ::EnumWindows(
      [](HWND hwnd, LPARAM found) {
        if (dynamic_cast<CSplashWnd*>(CWnd::FromHandlePermanent(hwnd))) *reinterpret_cast<HWND*>(found) = hwnd;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&splash));
  ASSERT_NE(splash, nullptr) << "a run on saved settings shows the splash";
  watcher.SavePicture("splash-over-main");
  std::vector<unsigned long> both;
  for (unsigned long window : watcher.Order())
    if (window == XOf(Main()) || window == XOf(splash)) both.push_back(window);
  EXPECT_EQ(both, (std::vector<unsigned long>{XOf(Main()), XOf(splash)})) << "the main window below the splash";
  // Over the main window's middle.
  RECT splashRect{}, mainRect{};
  ::GetWindowRect(splash, &splashRect);
  ::GetWindowRect(Main(), &mainRect);
  EXPECT_LE(std::abs((splashRect.left + splashRect.right) - (mainRect.left + mainRect.right)), 2);
  EXPECT_LE(std::abs((splashRect.top + splashRect.bottom) - (mainRect.top + mainRect.bottom)), 2);
  // Gone once the page is complete.
  EXPECT_TRUE(editor.PumpUntil([&] { return !::IsWindowVisible(splash); }, 5000));
}

// The CSS window opens wide enough for its seven columns; its finder, and the finder's caption
// strip, stay above it and the main window after 検索 is clicked, with the rows found selected.
TEST_F(RealWindowOwned, TheCssWindowShowsItsColumnsAndItsFinderStaysOnTopAfterASearch) {
  Start();
  Command(command::kCssWindow);
  CCss* css = editor.Frame()->GetCssWindow();
  ASSERT_TRUE(css && css->GetSafeHwnd());
  ASSERT_TRUE(editor.PumpUntil([&] { return Viewable(css->GetSafeHwnd()); }));
  CCssListView1* upper = css->GetUpperList();
  CListCtrl& rows = upper->GetListCtrl();
  ASSERT_TRUE(editor.PumpUntil([&] { return rows.GetItemCount() >= 4; }));
  editor.Pump(300);
  SaveScreen(display, "css-window-first-size");
  RECT client{};
  rows.GetClientRect(&client);
  int columns = 0;
  for (int c = 0; c < upper->ColumnCount(); ++c) columns += rows.GetColumnWidth(c);
  EXPECT_EQ(upper->ColumnCount(), 7);
  EXPECT_LE(columns, client.right) << "every column shows at the window's first size";
  EXPECT_EQ(XOrder({Main(), css->GetSafeHwnd()}), (std::vector<HWND>{Main(), css->GetSafeHwnd()}));

  css->SendMessage(WM_COMMAND, command::kCssFind);
  CCssFind* find = upper->GetFindDlg();
  ASSERT_TRUE(find && find->GetSafeHwnd());
  ASSERT_TRUE(editor.PumpUntil([&] { return Viewable(find->GetSafeHwnd()); }));
  // Opened over the CSS window, not at the screen's corner.
  RECT cssRect{}, findRect{};
  css->GetWindowRect(&cssRect);
  find->GetWindowRect(&findRect);
  EXPECT_GE(findRect.left, cssRect.left);
  EXPECT_GE(findRect.top, cssRect.top);
  EXPECT_LE(findRect.right, cssRect.right);
  EXPECT_LE(findRect.bottom, cssRect.bottom);
  find->SetDlgItemText(1013, u"color");
  RECT button{};
  find->GetDlgItem(IDOK)->GetWindowRect(&button);
  editor.Click(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  ASSERT_TRUE(editor.PumpUntil([&] { return rows.GetSelectedCount() >= 2; })) << "検索 selects the rows found";
  editor.Pump(300);
  SaveScreen(display, "css-window-after-search");
  std::vector<HWND> named{Main(), css->GetSafeHwnd()};
  const bool findShown = ::IsWindowVisible(find->GetSafeHwnd()) != FALSE;
  if (findShown) named.push_back(find->GetSafeHwnd());
  if (findShown && Viewable(find->strip.GetSafeHwnd())) named.push_back(find->strip.GetSafeHwnd());
  EXPECT_EQ(XOrder(named), named) << "each owned window above its owner";
  // The rule's tip, over a rule written on several lines with tabs, shows it as lines.
  int note = -1;
  for (int r = 0; r < rows.GetItemCount(); ++r)
    if (rows.GetItemText(r, kColSel).Find(u".note") >= 0) note = r;
  ASSERT_GE(note, 0);
  RECT cell{};
  rows.GetSubItemRect(note, kColSel, LVIR_LABEL, cell);  // the row's tip comes over its label
  POINT over{cell.left + 20, (cell.top + cell.bottom) / 2};
  rows.ClientToScreen(&over);
  MoveMouse(POINT{over.x + 3, over.y});
  MoveMouse(over);
  HWND tip = nullptr;
  editor.PumpUntil(
      [&] {
        ::EnumWindows(
            [](HWND hwnd, LPARAM found) {
              char16_t name[64] = {};
              ::GetClassNameW(hwnd, name, 64);
              if (::IsWindowVisible(hwnd) && std::u16string(name) == TOOLTIPS_CLASSW) *reinterpret_cast<HWND*>(found) = hwnd;
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&tip));
        return tip != nullptr;
      },
      10000);
  editor.Pump(300);
  SaveScreen(display, "css-window-rule-tip");
  ASSERT_NE(tip, nullptr) << "the rule's tip shows under the mouse";
  EXPECT_TRUE(Viewable(tip));
  // Whether 検索 keeps the finder open or hides it, the main window never comes over the CSS
  // window; shown again, the finder comes back on top with its strip.
  find->Show();
  ASSERT_TRUE(editor.PumpUntil([&] { return Viewable(find->GetSafeHwnd()); }));
  editor.Pump(200);
  named = {Main(), css->GetSafeHwnd(), find->GetSafeHwnd()};
  if (Viewable(find->strip.GetSafeHwnd())) named.push_back(find->strip.GetSafeHwnd());
  EXPECT_EQ(XOrder(named), named);
  EXPECT_TRUE(Viewable(find->strip.GetSafeHwnd())) << "the finder's caption strip shows at its corner";
  // The rows found are drawn selected: the list's selection is what a person sees.
  for (int r = 0; r < rows.GetItemCount(); ++r) {
    const bool hit = rows.GetItemText(r, kColRule).Find(u"color") >= 0 || rows.GetItemText(r, kColSel).Find(u"color") >= 0;
    EXPECT_EQ((rows.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) != 0, hit) << r;
  }
}

// A real click on the plus of the gradient panel's pop-up copies the stop under the mouse.
TEST_F(RealWindowOwned, ThePlusOfTheGradientPopUpAnswersARealClick) {
  Start();
  editor.Click(editor.DesignPoint(u"one", 2));
  const RECT anchor{300, 200, 324, 222};
  editor.Frame()->GetToolBars()->GetAssists()->ShowPanelFor(command::kGradient, &anchor);
  auto* panel = dynamic_cast<CTB_Gradation*>(editor.Frame()->GetAssistPanel(command::kGradient));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(editor.PumpUntil([&] { return Viewable(panel->GetSafeHwnd()); }));
  ASSERT_EQ(panel->m_rail.StopCount(), 2);
  const CMyA_ColHandle* first = panel->m_rail.Stop(0);
  POINT stop{(first->left + first->right) / 2, (first->top + first->bottom) / 2};
  panel->ClientToScreen(&stop);
  MoveMouse(stop);
  HWND pop = panel->m_pop.GetSafeHwnd();
  ASSERT_TRUE(editor.PumpUntil([&] { return ::IsWindowVisible(pop) && Viewable(pop); }, 10000))
      << "the pop-up shows over the stop under the mouse";
  EXPECT_EQ(XOrder({Main(), panel->GetSafeHwnd(), pop}), (std::vector<HWND>{Main(), panel->GetSafeHwnd(), pop}));
  RECT place{};
  ::GetWindowRect(pop, &place);
  const POINT plus{place.left + (place.right - place.left) / 4, (place.top + place.bottom) / 2};
  editor.Pump(200);
  SaveScreen(display, "gradient-plus-minus");
  MoveMouse(plus);
  editor.Click(plus);
  EXPECT_TRUE(editor.PumpUntil([&] { return panel->m_rail.StopCount() == 3; }, 10000))
      << "the click on the plus copies the stop";
}

// Two elements clicked one after the other in the design view: the analysis window shows the
// second one's rows alone, none left over from the first. (Showing the window follows nothing
// by itself: the caret's first element counts once the caret moves to another.)
TEST_F(RealWindowOwned, TheAnalysisWindowFollowsTwoElementsClickedOneAfterTheOther) {
  Start();
  Command(command::kAnalysisWindow);
  CAnal* anal = editor.Frame()->GetAnal();
  ASSERT_TRUE(anal && anal->GetSafeHwnd());
  ASSERT_TRUE(editor.PumpUntil([&] { return Viewable(anal->GetSafeHwnd()); }));
  // Beside the paragraphs, where a person would drag it to click them.
  anal->MoveWindow(520, 300, 740, 560, TRUE);
  editor.Pump(300);
  EXPECT_EQ(XOrder({Main(), anal->GetSafeHwnd()}), (std::vector<HWND>{Main(), anal->GetSafeHwnd()}));
  CListCtrl& list = anal->GetElemList()->GetListCtrl();
  auto row = [&list](const char16_t* label) {
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == label) return i;
    return -1;
  };
  auto cell = [&](const char16_t* label) {
    const int at = row(label);
    return at < 0 ? CString(u"(no row)") : CString(list.GetItemText(at, 1));
  };
  editor.Click(editor.DesignPoint(u"two", 2));
  EXPECT_TRUE(editor.PumpUntil([&] { return cell(u"id") == u"two"; }, 20000)) << Utf16ToUtf8(cell(u"id").GetString());
  EXPECT_EQ(cell(u"title"), CString(u"second"));
  EXPECT_GE(row(u"(S) letter-spacing"), 0) << "the inline style's row";
  editor.Click(editor.DesignPoint(u"one", 2));
  EXPECT_TRUE(editor.PumpUntil([&] { return cell(u"id") == u"one"; }, 20000)) << Utf16ToUtf8(cell(u"id").GetString());
  editor.Pump(300);
  SaveScreen(display, "analysis-two-elements");
  EXPECT_EQ(cell(u"className"), CString(u"lead"));
  EXPECT_NE(cell(u"title"), CString(u"second")) << "the attribute the first element gave is not carried over";
  EXPECT_EQ(row(u"(S) letter-spacing"), -1) << "nor the inline style of the element before";
}

// The status bar as the mouse and a click make it: the pointer's place over the page in the
// page's own coordinates, and the tag path of an element chosen by a click on it (an image).
TEST_F(RealWindowOwned, TheStatusBarShowsTheMousePositionAndTheTagPathOfAClickedImage) {
  Start();
  HWND page = editor.Design()->GetDocumentView()->window();
  CMyStatusBar* bar = editor.Frame()->GetStatusBar();
  ASSERT_TRUE(page && bar);
  auto part = [bar](int index) {
    std::u16string text(static_cast<size_t>(LOWORD(bar->SendMessage(SB_GETTEXTLENGTHW, index, 0))) + 1, u'\0');
    bar->SendMessage(SB_GETTEXTW, index, reinterpret_cast<LPARAM>(text.data()));
    return std::u16string(text.c_str());
  };
  const POINT places[] = {{300, 150}, {123, 7}};
  for (POINT client : places) {
    POINT screen = client;
    ::ClientToScreen(page, &screen);
    MoveMouse(screen);
    char expected[32];
    std::snprintf(expected, sizeof expected, "(%5d,%5d)", static_cast<int>(client.x), static_cast<int>(client.y));
    EXPECT_TRUE(editor.PumpUntil([&] { return part(2) == Utf8ToUtf16(expected); }, 10000))
        << Utf16ToUtf8(part(2)) << " for " << expected;
  }
  CComPtr<IHTMLDocument2> document;
  editor.Design()->GetDocument2(&document);
  CComQIPtr<IHTMLDocument3> document3(document.p);
  CComPtr<IHTMLElement> picture;
  ASSERT_TRUE(document3 && document3->getElementById(CComBSTR(u"pic"), &picture) == S_OK && picture);
  RECT box{};
  CElementPtr(picture).GetBoundingClientRect(box);
  POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  ::ClientToScreen(page, &middle);
  editor.Click(middle);
  EXPECT_TRUE(editor.PumpUntil([&] { return part(1) == u"<IMG><P><BODY><HTML>"; }, 10000)) << Utf16ToUtf8(part(1));
  editor.Pump(200);
  SaveScreen(display, "status-bar-tag-path");
}

}  // namespace
