// The synchronisation state of the running editor and the check that refuses the CSS window
// while the views are out of step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/MessageBox.h"

namespace {

std::string Home(const char* name) {
  return (std::filesystem::temp_directory_path() / ("qv-sync-" + std::to_string(::getpid()) + "-" + name)).string();
}

TEST(EndToEndSyncState, TheInSyncCheckNamesTheButtonToPressWhileTheViewsDiffer) {
  const std::string home = Home("css");
  {
    CHeadlessDriver driver(home);
    ASSERT_TRUE(driver.Start({}, true));
    CMainFrame* frame = driver.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSyncState(), -1) << "no update has run yet";
    struct Case {
      void (CMainFrame::*set)();
      int state;
      const char16_t* button;  // null: no refusal
      const char16_t* colour;  // of the state's icon, which the refusal names
    } cases[] = {
        {&CMainFrame::SetSyncStateDesignChanged, 1, u"[↓]", u"オレンジ"},
        {&CMainFrame::SetSyncStateSourceChanged, 2, u"[↑]", u"青"},
        {&CMainFrame::SetSyncStateUndone, 3, u"[↑]あるいは[↓]", u"ピンク"},
        {&CMainFrame::SetSyncStateInSync, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.state);
      (frame->*c.set)();
      EXPECT_EQ(frame->GetSyncState(), c.state);
      driver.Display()->ClearModalRecord();
      EXPECT_EQ(frame->CheckInSync(), c.button == nullptr);
      // The CSS window's command refuses with the same message while the views are out of step.
      driver.Display()->ClearModalRecord();
      driver.Command(32879);
      auto record = driver.Display()->ModalRecord();
      if (!c.button) {
        EXPECT_TRUE(record.empty());
        continue;
      }
      ASSERT_EQ(record.size(), 1u);
      const std::u16string expected = std::u16string(u"ウィンドウ間の同期が取れていません(信号が") + c.colour +
                                      u")！！\r\n\u3000ツールバーの" + c.button + u"ボタンを押してください！";
      EXPECT_EQ(record[0].text, expected);
      EXPECT_EQ(record[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
    // The yellow signal changes no state.
    frame->SetSyncSignalYellow();
    EXPECT_EQ(frame->GetSyncState(), 0);
  }
  std::filesystem::remove_all(home);
}

TEST(EndToEndSyncState, ABlankPrologGivesTheDefaultDoctypeAndAnyOtherStaysAsItWas) {
  const std::string home = Home("doctype");
  {
    CHeadlessDriver driver(home);
    ASSERT_TRUE(driver.Start({}, true));
    const CString doctype = CMainFrame::UseDefaultDoctypeIfBlank(u"");
    EXPECT_FALSE(doctype.IsEmpty()) << "the built-in DefaultDoctype";
    EXPECT_EQ(CMainFrame::UseDefaultDoctypeIfBlank(u" \t\r\n"), doctype);
    // Kept untrimmed when there is text.
    EXPECT_EQ(CMainFrame::UseDefaultDoctypeIfBlank(u" <!DOCTYPE html>\n"), CString(u" <!DOCTYPE html>\n"));
  }
  std::filesystem::remove_all(home);
}

}  // namespace
