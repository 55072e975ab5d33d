// Pictures of the page-setup dialog and of the print dialog with page ranges, written beside
// the test binary, to look at their layout.
#include <gtest/gtest.h>

#include "CommonDialogsTestSupport.h"
#include "platform/display/WindowCapture.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"

namespace {

TEST(PrinterDialogPictures, PageSetupAndPrintWithRanges) {
  InstallHeadlessDisplay();
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());

  PAGESETUPDLGW psd{};
  psd.lStructSize = sizeof psd;
  psd.hwndOwner = owner.m_hWnd;
  const std::string setupPath = std::string(QV_OUTPUT_DIR) + "/page-setup-dialog.png";
  BOOL setupCaptured = FALSE;
  // The step runs while PageSetupDlgW is still waiting, so it may capture locals by reference.
  // Escape ends the dialog and lets the call return. The flag is checked only afterwards, so a
  // step that never ran fails the test as well.
  owner.m_steps = {[&](HWND dialog) {
    setupCaptured = CaptureWindowToPng(dialog, setupPath.c_str());
    Press(VK_ESCAPE);
  }};
  EXPECT_FALSE(PageSetupDlgW(&psd));
  EXPECT_TRUE(setupCaptured);

  // Two of the four entries are filled: nPageRanges gives the number in use, nMaxPageRanges the
  // room in the array. Both ranges lie within pages 1 to 9.
  PRINTPAGERANGE ranges[4] = {{1, 2}, {4, 4}};
  PRINTDLGEXW pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = owner.m_hWnd;
  pd.Flags = PD_PAGENUMS | PD_NOSELECTION;
  pd.nMinPage = 1;
  pd.nMaxPage = 9;
  pd.nCopies = 1;
  pd.nPageRanges = 2;
  pd.nMaxPageRanges = 4;
  pd.lpPageRanges = ranges;
  pd.nStartPage = START_PAGE_GENERAL;
  const std::string printPath = std::string(QV_OUTPUT_DIR) + "/print-ranges-dialog.png";
  BOOL printCaptured = FALSE;
  owner.m_steps = {[&](HWND dialog) {
    printCaptured = CaptureWindowToPng(dialog, printPath.c_str());
    Press(VK_ESCAPE);
  }};
  // Cancelling is a success for PrintDlgExW and shows only in dwResultAction, whereas
  // PageSetupDlgW answers FALSE.
  EXPECT_EQ(PrintDlgExW(&pd), S_OK);
  EXPECT_EQ(pd.dwResultAction, PD_RESULT_CANCEL);
  EXPECT_TRUE(printCaptured);
  owner.DestroyWindow();
}

}  // namespace
