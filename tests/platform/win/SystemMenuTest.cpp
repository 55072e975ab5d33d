// A top-level window's system menu: its own copy of the standard commands, which the window may
// add to; Alt+Space opens it at the window's client corner and the command chosen reaches the
// window as WM_SYSCOMMAND (a standard one carried out by the default handling).
#include <gtest/gtest.h>

#include <vector>

#include "TestWindow.h"
#include "platform/win/InputInjection.h"
#include "platform/win/Keys.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/SystemMenu.h"

namespace {

constexpr UINT kOwnCommand = 33250;

// What Alt+Space offered: the menu, where, and for whom; the hook answers with `answer`.
struct Offered {
  HMENU menu = nullptr;
  POINT at{-1, -1};
  HWND owner = nullptr;
  int times = 0;
};

class SystemMenu : public ::testing::Test {
 protected:
  void Answer(UINT answer) {
    SetMenuChoiceHook([this, answer](HMENU menu, UINT, POINT at, HWND owner) -> UINT {
      m_offered = Offered{menu, at, owner, m_offered.times + 1};
      return answer;
    });
  }
  void TearDown() override { SetMenuChoiceHook(nullptr); }
  void AltSpace(HWND focus) {
    SetFocus(focus);
    InjectKey(VK_MENU, true);
    InjectKey(VK_SPACE, true, u' ');
    InjectKey(VK_SPACE, false, u' ');
    InjectKey(VK_MENU, false);
    m_windows.Pump();
  }
  std::vector<WPARAM> SysCommands(HWND hwnd) {
    std::vector<WPARAM> commands;
    for (const Received& r : m_windows.Log())
      if (r.hwnd == hwnd && r.message == WM_SYSCOMMAND) commands.push_back(r.wParam);
    return commands;
  }

  TestWindows m_windows;
  Offered m_offered;
};

TEST_F(SystemMenu, AWindowKeepsItsOwnMenuOfTheStandardCommandsItCanCarryOut) {
  HWND frame = m_windows.Top(40, 40, 300, 200, WS_OVERLAPPEDWINDOW);
  HWND other = m_windows.Top(40, 40, 300, 200, WS_OVERLAPPEDWINDOW);
  HWND closeOnly = m_windows.Top(40, 40, 300, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  HWND bare = m_windows.Top(40, 40, 300, 200, WS_POPUP);
  HMENU menu = GetSystemMenu(frame, FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetSystemMenu(frame, FALSE), menu);
  EXPECT_NE(GetSystemMenu(other, FALSE), menu);
  std::vector<UINT> commands;
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (!(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)) commands.push_back(GetMenuItemID(menu, i));
  EXPECT_EQ(commands, (std::vector<UINT>{SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}));
  HMENU small = GetSystemMenu(closeOnly, FALSE);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(GetMenuItemCount(small), 1);
  EXPECT_EQ(GetMenuItemID(small, 0), SC_CLOSE);
  EXPECT_EQ(GetSystemMenu(bare, FALSE), nullptr);

  // What the window added goes with a revert; the next ask makes the standard menu afresh.
  InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, kOwnCommand, u"←戻る");
  EXPECT_EQ(GetSystemMenu(frame, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  HMENU fresh = GetSystemMenu(frame, FALSE);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetMenuItemID(fresh, 0), SC_RESTORE);
  // A destroyed window's menu is freed.
  DestroyWindow(frame);
  GetSystemMenu(other, FALSE);
  EXPECT_FALSE(IsMenu(fresh));
}

TEST_F(SystemMenu, AltSpaceOffersItAtTheClientCornerAndTheChoiceComesAsASystemCommand) {
  HWND frame = m_windows.Top(60, 70, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = m_windows.Child(frame, 7, 10, 10, 100, 50);
  HMENU menu = GetSystemMenu(frame, FALSE);
  ASSERT_NE(menu, nullptr);
  InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, kOwnCommand, u"←戻る");
  m_windows.Pump();
  m_windows.Clear();

  // From the focused child: the top-level window's menu, at its client's top-left corner.
  Answer(kOwnCommand);
  AltSpace(child);
  EXPECT_EQ(m_offered.times, 1);
  EXPECT_EQ(m_offered.menu, menu);
  EXPECT_EQ(m_offered.owner, frame);
  POINT corner{0, 0};
  ClientToScreen(frame, &corner);
  EXPECT_EQ(m_offered.at.x, corner.x);
  EXPECT_EQ(m_offered.at.y, corner.y);
  EXPECT_EQ(SysCommands(frame), std::vector<WPARAM>{kOwnCommand});
  EXPECT_TRUE(SysCommands(child).empty());

  // Dismissed: no command. Then a standard one, carried out: the window closes.
  m_windows.Clear();
  Answer(0);
  AltSpace(child);
  EXPECT_EQ(m_offered.times, 2);
  EXPECT_TRUE(SysCommands(frame).empty());
  Answer(SC_CLOSE);
  AltSpace(frame);
  EXPECT_EQ(SysCommands(frame), std::vector<WPARAM>{SC_CLOSE});
  EXPECT_FALSE(IsWindow(frame));
}

}  // namespace
