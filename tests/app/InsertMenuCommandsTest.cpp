// Which commands belong to the Insert menu (the third of the frame's menu bar): a plain string
// item with the command anywhere below it, whatever other items share the id, and the answer
// follows every change of the menu. In the running editor the tool bars show it: a button of
// an Insert-menu command is offered while its item is there and follows the item's leaving.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/DuvraToolBar.h"
#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "app/MyMenu.h"
#include "app/ToolBars.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/ToolBar.h"
#include "platform/win/MenuHandle.h"

namespace {

namespace fs = std::filesystem;

class InsertMenuCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"Quorvane", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}));
    menu.SetFrame(frame);
  }
  void TearDown() override { frame->DestroyWindow(); }

  // A menu bar whose third menu is the Insert menu below, with commands 1 to 3 elsewhere.
  HMENU MakeBar() {
    HMENU bar = ::CreateMenu();
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, 33150, u"ファイルにだけ");
    HMENU edit = ::CreatePopupMenu();
    ::AppendMenuW(edit, MF_STRING, 2, u"編集");
    insert = ::CreatePopupMenu();
    ::AppendMenuW(insert, MF_STRING, 33101, u"<p>");
    HMENU deep = ::CreatePopupMenu();
    HMENU deeper = ::CreatePopupMenu();
    ::AppendMenuW(deeper, MF_STRING, 33102, u"<h6>");
    ::AppendMenuW(deep, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), u"見出し");
    // A radio item first and a plain item of the same command later.
    ::AppendMenuW(deep, MF_STRING, 33103, u"ラジオ");
    ::CheckMenuRadioItem(deep, 33103, 33103, 33103, MF_BYCOMMAND);
    ::AppendMenuW(insert, MF_POPUP, reinterpret_cast<UINT_PTR>(deep), u"段落");
    ::AppendMenuW(insert, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(insert, MF_STRING, 33103, u"同じ番号の普通の項目");
    // Only a radio item: not a plain item.
    ::AppendMenuW(insert, MF_STRING, 33104, u"ラジオだけ");
    ::CheckMenuRadioItem(insert, 33104, 33104, 33104, MF_BYCOMMAND);
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"ファイル");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"編集");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(insert), u"挿入");
    return bar;
  }

  // The answers for the commands, each checked against the walk over the whole menu.
  std::string Answers(const std::vector<UINT>& commands) {
    std::string answers;
    for (UINT id : commands) {
      const BOOL fast = menu.IsInInsertMenu(id);
      HMENU holder = nullptr;
      EXPECT_EQ(fast, CMyMenu::FindMenuContaining(menu.GetInsertMenu(), holder, id)) << id;
      answers += fast ? '1' : '0';
    }
    return answers;
  }

  CFrameWnd* frame = nullptr;
  CMyMenu menu;
  HMENU insert = nullptr;
};

TEST_F(InsertMenuCommands, APlainItemAnywhereBelowTheInsertMenuAndTheAnswerFollowsEveryChange) {
  const std::vector<UINT> ids{33101, 33102, 33103, 33104, 33150, 2, 33199};
  EXPECT_EQ(Answers(ids), "0000000") << "a frame without a menu";
  ::SetMenu(frame->GetSafeHwnd(), MakeBar());
  EXPECT_EQ(Answers(ids), "1110000");

  struct Step {
    const char* what;
    void (*change)(HMENU insert);
    const char* answers;
  } steps[] = {
      {"an item removed", [](HMENU m) { ::RemoveMenu(m, 33101, MF_BYCOMMAND); }, "0110000"},
      {"an item given another command",
       [](HMENU m) { ::ModifyMenuW(m, 33102, MF_BYCOMMAND | MF_STRING, 33101, u"<p>"); }, "1010000"},
      {"the plain twin of a radio item removed", [](HMENU m) { ::RemoveMenu(m, 2, MF_BYPOSITION); }, "1000000"},
      {"a radio item made plain",
       [](HMENU m) {
         MENUITEMINFOW info{};
         info.cbSize = sizeof info;
         info.fMask = MIIM_FTYPE;
         info.fType = MFT_STRING;
         ::SetMenuItemInfoW(m, 33104, FALSE, &info);
       },
       "1001000"},
      {"an item added", [](HMENU m) { ::AppendMenuW(m, MF_STRING, 33199, u"新しい"); }, "1001001"},
  };
  for (const Step& s : steps) {
    s.change(insert);
    EXPECT_EQ(Answers(ids), s.answers) << s.what;
  }
  // Another menu bar: its Insert menu answers.
  HMENU old = ::GetMenu(frame->GetSafeHwnd());
  ::SetMenu(frame->GetSafeHwnd(), MakeBar());
  ::DestroyMenu(old);
  EXPECT_EQ(Answers(ids), "1110000");
}

// The editor's own tool bars: a greyed button is offered once an item of its command joins the
// Insert menu (whose items are handled by their text), and greyed again when the item leaves.
// The bars' own buttons are all handled, so the test gives one a button of its own.
TEST(InsertMenuCommandsInTheEditor, TheToolBarShowsAnItemJoiningAndLeavingTheInsertMenu) {
  const fs::path home = fs::temp_directory_path() / ("qv-insert-menu-" + std::to_string(::getpid()));
  fs::create_directories(home);
  {
    CHeadlessDriver driver(home.string());
    ASSERT_TRUE(driver.Start({}, true));
    ASSERT_TRUE(driver.WaitReady());
    CMainFrame* frame = driver.Frame();
    CMyMenu probe;
    probe.SetFrame(frame);
    HMENU insertMenu = probe.GetInsertMenu();
    ASSERT_NE(insertMenu, nullptr);
    driver.Advance(100);
    // A command in the Insert menu's range that the menu lacks and nothing handles, given a
    // button at the end of the first shown bar: it shows greyed.
    CDuvraToolBar* bar = nullptr;
    for (int b = 0; b < frame->GetToolBars()->GetBarCount() && !bar; ++b) {
      CDuvraToolBar* candidate = frame->GetToolBars()->GetBar(b);
      if (candidate && candidate->GetSafeHwnd() && candidate->IsWindowVisible()) bar = candidate;
    }
    ASSERT_NE(bar, nullptr);
    UINT id = 0;
    for (UINT command = 33100; command < 33500 && !id; ++command) {
      CTestCmdUI ui;
      ui.m_nID = command;
      ui.DoUpdate(frame, TRUE);
      if (!frame->IsInsertMenuCommand(command) && !ui.m_bEnabled) id = command;
    }
    ASSERT_NE(id, 0u) << "a command in the range without a handler";
    TBBUTTON button{};
    button.idCommand = static_cast<int>(id);
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    // The bars show a command's state after the idle work that follows input (Pump); the menu
    // and the bar are changed here directly, which no message follows.
    ASSERT_TRUE(::SendMessageW(bar->GetSafeHwnd(), TB_INSERTBUTTONW,
                               static_cast<WPARAM>(bar->GetToolBarCtrl().GetButtonCount()),
                               reinterpret_cast<LPARAM>(&button)));
    driver.Pump();
    ASSERT_FALSE(bar->GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id))) << id;

    ASSERT_TRUE(::AppendMenuW(insertMenu, MF_STRING, id, u"<p>試しの項目</p>"));
    driver.Pump();
    EXPECT_TRUE(frame->IsInsertMenuCommand(id));
    EXPECT_TRUE(bar->GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id))) << id;

    ASSERT_TRUE(::RemoveMenu(insertMenu, id, MF_BYCOMMAND));
    driver.Pump();
    EXPECT_FALSE(frame->IsInsertMenuCommand(id));
    EXPECT_FALSE(bar->GetToolBarCtrl().IsButtonEnabled(static_cast<int>(id))) << id;
    driver.Close();
  }
  fs::remove_all(home);
}

}  // namespace
