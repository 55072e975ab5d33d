// The print dialog with page ranges: ranges, copies and printer settings come back, the DC
// prints on the paper the settings name, refused answers are asked for again, and the real
// dialog is driven by keys.
#include <gtest/gtest.h>

#include "PrinterDialogsTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"

using namespace printertest;

namespace {

// Holds one request that the tests hand to PrintDlgExW, sometimes twice, so the flags, handles and
// ranges left by one call are the input of the next. The DC and the memory blocks still in it at
// the end are freed by the fixture.
class PrintDialogExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The step queue is one static shared by the whole process, so steps left by an earlier test
    // would otherwise be played into this test's dialog.
    Steps().clear();
    m_owner = MakeOwner();
    ASSERT_NE(m_owner, nullptr);
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.hwndOwner = m_owner;
    m_pd.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOCURRENTPAGE;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 5;
    m_pd.nCopies = 1;
    // Must not exceed the length of m_ranges, because the dialog writes its accepted ranges there.
    m_pd.nMaxPageRanges = 2;
    m_pd.lpPageRanges = m_ranges;
    m_pd.nStartPage = START_PAGE_GENERAL;
  }
  void TearDown() override {
    // The hooks outlive a test, and some of them capture its locals by reference, so they go
    // before anything else can open a dialog.
    SetPrintExDialogHook(nullptr);
    SetPageSetupDialogHook(nullptr);
    // A test that deletes the DC itself must set hDC to null, or it would be deleted a second time
    // here.
    if (m_pd.hDC) DeleteDC(m_pd.hDC);
    if (m_pd.hDevMode) GlobalFree(m_pd.hDevMode);
    if (m_pd.hDevNames) GlobalFree(m_pd.hDevNames);
    DestroyWindow(m_owner);
  }
  void Answer(DWORD range, const char16_t* pages, DWORD copies) {
    SetPrintExDialogHook([=](const PrintExDialogRequest&, PrintExDialogAnswer* answer) {
      *answer = {range, pages, copies};
      return true;
    });
  }

  HWND m_owner = nullptr;
  PRINTPAGERANGE m_ranges[2] = {};
  PRINTDLGEXW m_pd{};
};

// Empty text succeeds and gives no ranges. Blanks are accepted around numbers and commas but
// cannot separate two numbers, and 99999999999 is more than the 32-bit DWORD of a page number can
// hold.
TEST(PageRanges, PageTextsReadAsRangesOrNotAtAll) {
  struct Case {
    const char16_t* text;
    bool ok;
    std::vector<std::pair<DWORD, DWORD>> ranges;
  };
  const std::vector<Case> cases = {
      {u"", true, {}},
      {u"3", true, {{3, 3}}},
      {u" 1-3 , 5 ", true, {{1, 3}, {5, 5}}},
      {u"2-2,7-9", true, {{2, 2}, {7, 9}}},
      {u"5-3", false, {}},
      {u"1-", false, {}},
      {u"1,,2", false, {}},
      {u"a", false, {}},
      {u"1 2", false, {}},
      {u"99999999999", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<PRINTPAGERANGE> ranges;
    const std::string name = Utf16ToUtf8(c.text);
    EXPECT_EQ(ParsePageRanges(c.text, ranges), c.ok) << name;
    if (!c.ok) continue;
    ASSERT_EQ(ranges.size(), c.ranges.size()) << name;
    for (size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_EQ(ranges[i].nFromPage, c.ranges[i].first) << name;
      EXPECT_EQ(ranges[i].nToPage, c.ranges[i].second) << name;
    }
  }
}

// The page set up as landscape Letter is what the print dialog's DC prints on.
TEST_F(PrintDialogExTest, TheChosenRangesPrintOnThePaperThePageSetupChose) {
  PAGESETUPDLGW psd{};
  psd.lStructSize = sizeof psd;
  SetPageSetupDialogHook([](const PageSetupRequest&, PageSetupAnswer* answer) {
    answer->paper = DMPAPER_LETTER;
    answer->orientation = DMORIENT_LANDSCAPE;
    return true;
  });
  ASSERT_TRUE(PageSetupDlgW(&psd));
  // From here on the fixture owns the two blocks and TearDown frees them; psd keeps the same
  // handles only for the comparison below.
  m_pd.hDevMode = psd.hDevMode;
  m_pd.hDevNames = psd.hDevNames;

  PrintExDialogRequest seen;
  SetPrintExDialogHook([&](const PrintExDialogRequest& request, PrintExDialogAnswer* answer) {
    seen = request;
    *answer = {PD_PAGENUMS, u"1-2, 4", 2};
    return true;
  });
  ASSERT_EQ(PrintDlgExW(&m_pd), S_OK);
  EXPECT_EQ(m_pd.dwResultAction, PD_RESULT_PRINT);
  EXPECT_EQ(seen.maxPage, 5u);
  EXPECT_EQ(seen.maxRanges, 2u);
  EXPECT_EQ(seen.initial.range, PD_ALLPAGES);
  EXPECT_EQ(m_pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_CURRENTPAGE), PD_PAGENUMS);
  ASSERT_EQ(m_pd.nPageRanges, 2u);
  EXPECT_EQ(m_ranges[0].nFromPage, 1u);
  EXPECT_EQ(m_ranges[0].nToPage, 2u);
  EXPECT_EQ(m_ranges[1].nFromPage, 4u);
  EXPECT_EQ(m_ranges[1].nToPage, 4u);
  EXPECT_EQ(m_pd.nCopies, 2u);
  // The settings block is the page setup's, updated with the copies.
  EXPECT_EQ(m_pd.hDevMode, psd.hDevMode);
  const DEVMODEW mode = DevModeOf(m_pd.hDevMode);
  EXPECT_EQ(mode.dmCopies, 2);
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(DeviceOf(m_pd.hDevNames), QV_PDF_PRINTER);

  ASSERT_NE(m_pd.hDC, nullptr);
  const auto path = TempPdf("qv-printdlgex");
  const std::u16string output = Utf8ToUtf16(path.string());
  DOCINFOW doc{sizeof(DOCINFOW), u"範囲", output.c_str(), nullptr, 0};
  ASSERT_GT(StartDocW(m_pd.hDC, &doc), 0);
  // Both ends of a range are included, so 1-2 and 4 print pages 1, 2 and 4. The loop prints each
  // once and leaves the two copies aside, hence three page sizes below and not six.
  for (DWORD r = 0; r < m_pd.nPageRanges; ++r) {
    for (DWORD page = m_ranges[r].nFromPage; page <= m_ranges[r].nToPage; ++page) {
      ASSERT_GT(StartPage(m_pd.hDC), 0);
      TextOutW(m_pd.hDC, 300, 300, u"頁", 1);
      ASSERT_GT(EndPage(m_pd.hDC), 0);
    }
  }
  ASSERT_GT(EndDoc(m_pd.hDC), 0);
  // Letter is 8.5 by 11 inches; on its side, at 72 points an inch, that gives 11 * 72 = 792 by 8.5
  // * 72 = 612.
  EXPECT_EQ(PdfPageSizes(path), (std::vector<std::string>{"792 x 612", "792 x 612", "792 x 612"}));
  std::filesystem::remove(path);
}

TEST_F(PrintDialogExTest, RefusedAnswersAreAskedAgainAndCancelIsAResultNotAnError) {
  const PrintExDialogAnswer answers[] = {
      {PD_PAGENUMS, u"0-2", 1},    // below the first page
      {PD_PAGENUMS, u"3-9", 1},    // beyond the last
      {PD_PAGENUMS, u"4-3", 1},    // backwards
      {PD_PAGENUMS, u"1,3,5", 1},  // more ranges than there is room for
      {PD_PAGENUMS, u"", 1},       // no pages
      {PD_PAGENUMS, u"x", 1},      // not pages at all
      {PD_ALLPAGES, u"", 0},       // no copies
      {PD_PAGENUMS, u"5", 3}};     // taken
  size_t turn = 0;
  SetPrintExDialogHook([&](const PrintExDialogRequest&, PrintExDialogAnswer* answer) {
    *answer = answers[turn++];
    return true;
  });
  ASSERT_EQ(PrintDlgExW(&m_pd), S_OK);
  // One PrintDlgExW call asks eight times: seven answers are refused, each bringing the hook back,
  // and the eighth, page 5 with 3 copies, closes the dialog.
  EXPECT_EQ(turn, std::size(answers));
  EXPECT_EQ(m_pd.dwResultAction, PD_RESULT_PRINT);
  EXPECT_EQ(m_pd.nPageRanges, 1u);
  EXPECT_EQ(m_ranges[0].nFromPage, 5u);
  // Deleted before the next call, so that the null check after the cancelled dialog looks at that
  // call alone.
  DeleteDC(m_pd.hDC);
  m_pd.hDC = nullptr;

  // The next dialog shows the ranges of the last; cancelling it is no error.
  PrintExDialogRequest seen;
  SetPrintExDialogHook([&](const PrintExDialogRequest& request, PrintExDialogAnswer*) {
    seen = request;
    return false;
  });
  EXPECT_EQ(PrintDlgExW(&m_pd), S_OK);
  EXPECT_EQ(m_pd.dwResultAction, PD_RESULT_CANCEL);
  EXPECT_EQ(m_pd.hDC, nullptr);
  EXPECT_EQ(seen.initial.pages, u"5");
  EXPECT_EQ(seen.initial.range, PD_PAGENUMS);
  EXPECT_EQ(seen.initial.copies, 3u);  // from the printer's settings

  struct Case {
    const char* name;
    std::function<void(PRINTDLGEXW&)> spoil;
    HRESULT expected;
  };
  const std::vector<Case> cases = {
      {"wrong size", [](PRINTDLGEXW& pd) { pd.lStructSize = 0; }, E_INVALIDARG},
      {"no owner", [](PRINTDLGEXW& pd) { pd.hwndOwner = nullptr; }, E_HANDLE},
      {"no room for ranges", [](PRINTDLGEXW& pd) { pd.lpPageRanges = nullptr; }, E_INVALIDARG},
      {"no pages", [](PRINTDLGEXW& pd) { pd.nMinPage = 6; }, E_INVALIDARG},
      {"defaults into given settings", [](PRINTDLGEXW& pd) { pd.Flags |= PD_RETURNDEFAULT; }, E_INVALIDARG},
  };
  // Each case spoils a copy of a request that already holds settings from the accepted dialog. The
  // cancelling hook is still installed, so a call that got past the checks would return S_OK and
  // fail the comparison.
  for (const Case& c : cases) {
    PRINTDLGEXW pd = m_pd;
    c.spoil(pd);
    EXPECT_EQ(PrintDlgExW(&pd), c.expected) << c.name;
    EXPECT_EQ(pd.hDC, nullptr) << c.name;
  }
}

// With no hook set, PrintDlgExW opens its own dialog, and each WM_ENTERIDLE that reaches the owner
// plays one step.
TEST_F(PrintDialogExTest, KeysSetPagesAndCopiesInTheRealDialog) {
  // From the range buttons Tab reaches the pages; typing them chooses the page range.
  Steps() = {[](HWND) { Press(VK_TAB); },  [](HWND) { Type(u"2-3,5"); },
             [](HWND) { Press(VK_TAB); },  [](HWND) { Type(u"4"); },
             [](HWND) { Press(VK_RETURN); }};
  ASSERT_EQ(PrintDlgExW(&m_pd), S_OK);
  EXPECT_EQ(m_pd.dwResultAction, PD_RESULT_PRINT);
  EXPECT_EQ(m_pd.Flags & PD_PAGENUMS, PD_PAGENUMS);
  ASSERT_EQ(m_pd.nPageRanges, 2u);
  EXPECT_EQ(m_ranges[0].nFromPage, 2u);
  EXPECT_EQ(m_ranges[0].nToPage, 3u);
  EXPECT_EQ(m_ranges[1].nFromPage, 5u);
  // The typed 4 is the whole count, so it replaced the initial 1 and did not make 14.
  EXPECT_EQ(m_pd.nCopies, 4u);
  EXPECT_NE(m_pd.hDC, nullptr);
  DeleteDC(m_pd.hDC);
  m_pd.hDC = nullptr;

  // A page beyond the document keeps the dialog open; Escape then cancels.
  Steps() = {[](HWND) { Press(VK_TAB); }, [](HWND) { Type(u"9"); }, [](HWND) { Press(VK_RETURN); },
             [](HWND dialog) {
               EXPECT_TRUE(IsWindowVisible(dialog));
               Press(VK_ESCAPE);
             }};
  EXPECT_EQ(PrintDlgExW(&m_pd), S_OK);
  EXPECT_EQ(m_pd.dwResultAction, PD_RESULT_CANCEL);
  EXPECT_EQ(m_pd.hDC, nullptr);
  EXPECT_EQ(m_pd.nPageRanges, 2u);
  // An empty queue shows that the dialog was still there to run the fourth step, the one after
  // Return was pressed on page 9.
  EXPECT_TRUE(Steps().empty());
}

}  // namespace
