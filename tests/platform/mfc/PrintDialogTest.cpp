// The print dialog: the answer's range and copies come back in the structure with a printer
// DC that prints a PDF, answers the dialog would refuse are asked for again, and the real
// dialog is driven by keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommonDialogsTestSupport.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/CommonDialogs.h"
#include "tests/support/TestRegex.h"

namespace {

int PdfPageCount(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::string pdf = bytes.str();
  if (pdf.compare(0, 5, "%PDF-") != 0) return -1;
  return static_cast<int>(testregex::FindAll(pdf, R"(/Type\s*/Page(?![s\w]))").size());
}

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessDisplay();
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = PD_RETURNDC | PD_NOSELECTION;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 5;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 5;
    m_pd.nCopies = 1;
  }
  void TearDown() override {
    SetPrintDialogHook(nullptr);
    if (m_pd.hDC) DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode) GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames) GlobalFree(m_pd.hDevNames);
  }

  CWinApp m_app{u"Quorvane"};
  PRINTDLGW m_pd{};
};

TEST_F(PrintDialogTest, TheChosenPagesPrintOnTheReturnedPrinter) {
  PrintDialogRequest seen;
  SetPrintDialogHook([&](const PrintDialogRequest& request, PrintDialogAnswer* answer) {
    seen = request;
    *answer = {PD_PAGENUMS, 2, 3, 2};
    return true;
  });
  ASSERT_TRUE(PrintDlgW(&m_pd));
  EXPECT_EQ(seen.maxPage, 5);
  EXPECT_EQ(seen.initial.range, PD_ALLPAGES);
  EXPECT_EQ(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION), PD_PAGENUMS);
  EXPECT_EQ(m_pd.nFromPage, 2);
  EXPECT_EQ(m_pd.nToPage, 3);
  EXPECT_EQ(m_pd.nCopies, 2);
  ASSERT_NE(m_pd.hDC, nullptr);
  EXPECT_EQ(GetDeviceCaps(m_pd.hDC, TECHNOLOGY), DT_RASPRINTER);

  const auto path = std::filesystem::temp_directory_path() / ("qv-printdlg-" + std::to_string(::getpid()) + ".pdf");
  const std::u16string output = Utf8ToUtf16(path.string());
  DOCINFOW doc{sizeof(DOCINFOW), u"印刷テスト", output.c_str(), nullptr, 0};
  ASSERT_GT(StartDocW(m_pd.hDC, &doc), 0);
  for (int page = m_pd.nFromPage; page <= m_pd.nToPage; ++page) {
    ASSERT_GT(StartPage(m_pd.hDC), 0);
    TextOutW(m_pd.hDC, 300, 300, u"本文", 2);
    ASSERT_GT(EndPage(m_pd.hDC), 0);
  }
  ASSERT_GT(EndDoc(m_pd.hDC), 0);
  EXPECT_EQ(PdfPageCount(path), 2);
  std::filesystem::remove(path);
}

TEST_F(PrintDialogTest, RefusedAnswersAreAskedAgainAndCancelGivesNoPrinter) {
  const PrintDialogAnswer answers[] = {
      {PD_PAGENUMS, 0, 2, 1}, {PD_PAGENUMS, 4, 9, 1}, {PD_PAGENUMS, 3, 2, 1}, {PD_ALLPAGES, 1, 5, 0},
      {PD_PAGENUMS, 5, 5, 1}};
  size_t turn = 0;
  SetPrintDialogHook([&](const PrintDialogRequest&, PrintDialogAnswer* answer) {
    *answer = answers[turn++];
    return true;
  });
  ASSERT_TRUE(PrintDlgW(&m_pd));
  EXPECT_EQ(turn, std::size(answers));
  EXPECT_EQ(m_pd.nFromPage, 5);
  DeleteDC(m_pd.hDC);
  m_pd.hDC = nullptr;

  SetPrintDialogHook([](const PrintDialogRequest&, PrintDialogAnswer*) { return false; });
  EXPECT_FALSE(PrintDlgW(&m_pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_pd.hDC, nullptr);

  // The default printer is given without asking.
  m_pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlgW(&m_pd));
  EXPECT_NE(m_pd.hDC, nullptr);

  m_pd.lStructSize = 0;
  EXPECT_FALSE(PrintDlgW(&m_pd));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(PrintDialogTest, KeysSetPagesAndCopiesInTheRealDialog) {
  CScriptedOwner owner;
  ASSERT_TRUE(owner.Make());
  m_pd.hwndOwner = owner.m_hWnd;
  // Keys go to the window focused when they are pressed, so a key that moves the focus ends
  // its step.
  owner.m_steps = {[](HWND) { Press(VK_TAB); },  // from the range buttons to the first page
                   [](HWND) { Type(u"2"); },     // typing a page chooses the page range
                   [](HWND) { Press(VK_TAB); },  [](HWND) { Type(u"4"); },
                   [](HWND) { Press(VK_TAB); },  [](HWND) { Type(u"3"); },
                   [](HWND) { Press(VK_RETURN); }};
  ASSERT_TRUE(PrintDlgW(&m_pd));
  EXPECT_EQ(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION), PD_PAGENUMS);
  EXPECT_EQ(m_pd.nFromPage, 2);
  EXPECT_EQ(m_pd.nToPage, 4);
  EXPECT_EQ(m_pd.nCopies, 3);
  EXPECT_NE(m_pd.hDC, nullptr);
  DeleteDC(m_pd.hDC);
  m_pd.hDC = nullptr;

  // A last page beyond the document keeps the dialog open; Escape then cancels.
  owner.m_steps = {[](HWND) { Press(VK_TAB); }, [](HWND) { Press(VK_TAB); }, [](HWND) { Type(u"9"); },
                   [](HWND) { Press(VK_RETURN); },
                   [](HWND dialog) {
                     EXPECT_TRUE(IsWindowVisible(dialog));
                     Press(VK_ESCAPE);
                   }};
  EXPECT_FALSE(PrintDlgW(&m_pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_pd.hDC, nullptr);
  EXPECT_EQ(m_pd.nToPage, 4);
  owner.DestroyWindow();
}

}  // namespace
