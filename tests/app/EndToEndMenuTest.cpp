// The running editor's menus answered as a person answers them, with injected clicks and keys:
// the menu bar above the main window opens by a click, by Alt and a letter or by F10, moves
// from menu to menu, and the chosen item's command does its work; a right click in the source
// view opens its context menu there and its Cut cuts. The menu loop is asked for and bounded
// in time, so a menu that nothing ends fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyStatusBar.h"
#include "app/ToolBars.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndSharedPageTest.h"
#include "tests/app/EndToEndScreen.h"
#include "tests/app/MenuWatch.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kToolBar = 59392, kStatusBar = 59393, kMenuCut = 57635;
constexpr DWORD kLoopLimitMs = 20000;

const char kMenuPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>メニューの見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n</body>\n</html>\n";

void Click(POINT p, MouseButton button = MouseButton::Left) {
  InjectMouseMove(p);
  InjectMouseButton(button, true, p);
  InjectMouseButton(button, false, p);
}

void Key(UINT vk, WCHAR character = 0) {
  InjectKey(vk, true, character);
  InjectKey(vk, false, character);
}

// A point inside the first row of a pop-up (every menu here starts with a plain item).
POINT FirstRow(HWND popup) {
  RECT r{};
  GetWindowRect(popup, &r);
  return POINT{(r.left + r.right) / 2, r.top + 10};
}

class EndToEndMenu : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-menu-e2e", kMenuPage);
    if (HasFatalFailure()) return;
    frame = driver->Frame()->GetSafeHwnd();
    menus = std::make_unique<CMenuWatch>(frame);
  }
  void TearDown() override {
    menus.reset();
    EndToEndPageTest::TearDown();
  }

  POINT BarItem(int index) const { return MenuBarItemCentre(frame, index); }
  HMENU BarMenu(int index) const { return ::GetSubMenu(::GetMenu(frame), index); }
  void SavePicture(HWND popup, const char* name) {
    const char* folder = std::getenv("QV_PICTURE_DIR");
    if (!folder) return;
    RECT part{}, menu{};
    ::GetWindowRect(frame, &part);
    ::GetWindowRect(popup, &menu);
    part.right = std::max(part.right, menu.right);
    part.bottom = std::max(part.bottom, menu.bottom);
    EXPECT_TRUE(SaveScreenPart(driver->Display(), part, (fs::path(folder) / name).string()));
  }

  ScopedMenuLoopLimit loop{kLoopLimitMs};
  HWND frame = nullptr;
  std::unique_ptr<CMenuWatch> menus;
};

TEST_F(EndToEndMenu, AClickOnTheBarsFirstItemOpensItsMenuAndAChoiceInTheNextOneDoesItsWork) {
  ASSERT_EQ(::GetMenuItemCount(::GetMenu(frame)), 7);
  CToolBars* bars = driver->Frame()->GetToolBars();
  ASSERT_TRUE(bars->GetBar(0)->IsVisible());
  const POINT view = BarItem(4);  // "表示(&V)"
  ASSERT_GT(view.x, BarItem(0).x);
  HWND fileMenu = nullptr;
  menus->steps = {
      [&](HWND popup) {
        fileMenu = popup;
        // The pointer moving along the bar to another item opens that item's menu.
        InjectMouseMove(view);
      },
      [&](HWND popup) { Click(FirstRow(popup)); },  // "ツール バー(&T)"
  };
  Click(BarItem(0));
  driver->Pump();
  EXPECT_NE(fileMenu, nullptr) << "the first menu did not open";
  EXPECT_EQ(menus->popups, (std::vector<HMENU>{BarMenu(0), BarMenu(4)}));
  EXPECT_EQ(menus->commands, std::vector<UINT>{kToolBar});
  for (int i = 0; i < bars->GetBarCount(); ++i) EXPECT_FALSE(bars->GetBar(i)->IsVisible()) << i;
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(::IsWindow(fileMenu)) << "the pop-up window went with its menu";
}

TEST_F(EndToEndMenu, AltAndALetterOrF10OpenTheBarFromTheKeyboard) {
  CMyStatusBar* status = driver->Frame()->GetStatusBar();
  ASSERT_TRUE(status->IsWindowVisible());
  ::SetFocus(driver->SourceWindow());
  // Alt+V opens "表示(&V)"; S is "ステータス バー(&S)".
  menus->steps = {[](HWND) { Key('S', u's'); }};
  InjectKey(VK_MENU, true);
  Key('V', u'v');
  InjectKey(VK_MENU, false);
  driver->Pump();
  EXPECT_EQ(menus->commands, std::vector<UINT>{kStatusBar});
  EXPECT_FALSE(status->IsWindowVisible());

  // F10 opens the first menu; Left wraps to the last one ("ヘルプ(&H)"), Right comes back to
  // the first, and three to the left reach "表示(&V)", where Down Enter chooses its second
  // item. (Right on a menu whose first item opens a sub-menu, as "挿入(&I)" has, opens that.)
  menus->commands.clear();
  menus->popups.clear();
  menus->steps = {[](HWND) {
    Key(VK_LEFT), Key(VK_RIGHT);
    for (int i = 0; i < 3; ++i) Key(VK_LEFT);
    Key(VK_DOWN), Key(VK_RETURN);
  }};
  Key(VK_F10);
  driver->Pump();
  EXPECT_EQ(menus->commands, std::vector<UINT>{kStatusBar});
  EXPECT_TRUE(status->IsWindowVisible());
  ASSERT_FALSE(menus->popups.empty());
  EXPECT_EQ(menus->popups.front(), BarMenu(0));
  EXPECT_EQ(menus->popups.back(), BarMenu(4));
}

TEST_F(EndToEndMenu, ARightClickInTheSourceViewOpensItsMenuThereAndCutCuts) {
  driver->Frame()->ActivateSourcePane();
  const std::u16string source = driver->SourceText().GetString();
  const size_t at = source.find(u"りんご");
  ASSERT_NE(at, std::u16string::npos);
  driver->SourceEdit()->SetSel(static_cast<LONG>(at), static_cast<LONG>(at + 3));
  RECT view{};
  ::GetWindowRect(driver->SourceWindow(), &view);
  const POINT press{view.left + 80, view.top + 60};
  RECT shown{};
  menus->steps = {[&](HWND popup) {
    ::GetWindowRect(popup, &shown);
    SavePicture(popup, "source-context-menu.png");
    Click(FirstRow(popup));  // "カット"
  }};
  Click(press, MouseButton::Right);
  driver->Pump();
  // The menu opened with a corner at the pointer.
  EXPECT_TRUE(shown.left == press.x || shown.right == press.x) << shown.left << " " << shown.right;
  EXPECT_TRUE(shown.top == press.y || shown.bottom == press.y) << shown.top << " " << shown.bottom;
  EXPECT_EQ(menus->commands, std::vector<UINT>{kMenuCut});
  const std::u16string after = driver->SourceText().GetString();
  EXPECT_EQ(after.find(u"りんご"), std::u16string::npos) << Utf16ToUtf8(after);
  EXPECT_NE(after.find(u"とみかん"), std::u16string::npos) << Utf16ToUtf8(after);
}

}  // namespace
