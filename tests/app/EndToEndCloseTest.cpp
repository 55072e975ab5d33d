// Closing the running editor as the user does (File > Exit) while the page's tables carry their
// behaviours and the colouring thread still has the source's last keys to colour: the window
// goes, the colouring thread has ended, the working copies are gone, and nothing is left for
// the sanitizers to find.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"
#include "source/RichSView.h"
#include "tests/app/EndToEndPage.h"

namespace {

const char kClosePage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>閉じる見本</title>\n</head>\n"
    "<body>\n<p id=\"p\">りんご</p>\n<table id=\"t\"><tr><td>一</td><td>二</td></tr></table>\n</body>\n</html>\n";

class EndToEndClose : public EndToEndPageTest {
 protected:
  void SetUp() override { OpenPage("qv-close-e2e", kClosePage); }
};

TEST_F(EndToEndClose, ExitWithBehavioursAttachedAndTheColouringThreadBusyEndsCleanly) {
  // A working copy written for the update from the source, deleted at the close.
  Frame()->ActivateSourcePane();
  CRichSView* edit = driver->SourceEdit();
  const LONG at = static_cast<LONG>(Source().find(u"りんご"));
  edit->SetSel(at, at);
  driver->TypeText(driver->SourceWindow(), u"<b>abc</b>def");
  driver->Advance(1500);
  driver->Command(32799);
  ASSERT_TRUE(driver->WaitReady());
  const std::filesystem::path copy = Frame()->GetDesignWorkingPath().ToUtf8();
  ASSERT_TRUE(std::filesystem::exists(copy));
  driver->Command(129);  // the table bar: every table of the page gets its behaviour
  // Keys typed into the source give the colouring thread work it has not finished.
  Frame()->ActivateSourcePane();
  driver->TypeText(driver->SourceWindow(), u"ghi");
  ASSERT_TRUE(edit->IsColourThreadRunning());
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
  const HWND main = Frame()->GetSafeHwnd();
  driver->Command(57665);
  driver->Advance(500);
  EXPECT_FALSE(::IsWindow(main));
  EXPECT_FALSE(std::filesystem::exists(copy));
  driver->Close();
}

}  // namespace
