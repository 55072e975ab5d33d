// The page-setup dialog: paper, orientation and margins come back in the structure and as the
// printer's DEVMODE, in either unit; answers the dialog would refuse are asked for again; the
// real dialog is driven by keys; and a page set up as landscape Letter prints as one.
#include <gtest/gtest.h>

#include "PrinterDialogsTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"

using namespace printertest;

namespace {

class PageSetupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_psd.lStructSize = sizeof(m_psd);
    Steps().clear();
  }
  void TearDown() override {
    SetPageSetupDialogHook(nullptr);
    if (m_psd.hDevMode) GlobalFree(m_psd.hDevMode);
    if (m_psd.hDevNames) GlobalFree(m_psd.hDevNames);
    if (m_owner) DestroyWindow(m_owner);
  }
  void Answer(short paper, short orientation, RECT margins) {
    SetPageSetupDialogHook([=](const PageSetupRequest&, PageSetupAnswer* answer) {
      *answer = {paper, orientation, margins};
      return true;
    });
  }

  PAGESETUPDLGW m_psd{};
  HWND m_owner = nullptr;
};

TEST_F(PageSetupDialogTest, ALandscapeLetterPageComesBackAndPrintsAsOne) {
  m_psd.Flags = PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
  m_psd.rtMargin = {500, 500, 500, 500};
  PageSetupRequest seen;
  SetPageSetupDialogHook([&](const PageSetupRequest& request, PageSetupAnswer* answer) {
    seen = request;
    *answer = {DMPAPER_LETTER, DMORIENT_LANDSCAPE, {750, 1000, 750, 1000}};
    return true;
  });
  ASSERT_TRUE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(seen.initial.paper, DMPAPER_A4);
  EXPECT_EQ(seen.initial.orientation, DMORIENT_PORTRAIT);
  EXPECT_EQ(seen.initial.margins.left, 500);
  // 11 by 8.5 inches, in thousandths.
  EXPECT_EQ(m_psd.ptPaperSize.x, 11000);
  EXPECT_EQ(m_psd.ptPaperSize.y, 8500);
  EXPECT_EQ(m_psd.rtMargin.top, 1000);
  EXPECT_EQ(m_psd.rtMargin.right, 750);
  const DEVMODEW mode = DevModeOf(m_psd.hDevMode);
  EXPECT_EQ(mode.dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_TRUE(mode.dmFields & DM_PAPERSIZE);
  EXPECT_TRUE(mode.dmFields & DM_ORIENTATION);
  EXPECT_EQ(DeviceOf(m_psd.hDevNames), QV_PDF_PRINTER);

  // The printer DC made with that DEVMODE has Letter's landscape page, and so has the PDF.
  HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, &mode);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3300);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2550);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 279);
  EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 216);
  const auto path = TempPdf("qv-pagesetup");
  const std::u16string output = Utf8ToUtf16(path.string());
  DOCINFOW doc{sizeof(DOCINFOW), u"横置き", output.c_str(), nullptr, 0};
  ASSERT_GT(StartDocW(dc, &doc), 0);
  ASSERT_GT(StartPage(dc), 0);
  TextOutW(dc, 300, 300, u"横向きのレター", 7);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  EXPECT_EQ(PdfPageSizes(path), (std::vector<std::string>{"792 x 612"}));
  std::filesystem::remove(path);
}

TEST_F(PageSetupDialogTest, SizesComeInTheUnitTheFlagsAskForAndMillimetresByDefault) {
  struct Case {
    const char* name;
    DWORD flags;
    short paper, orientation;
    POINT size;
    LONG defaultMargin;
    DWORD unitOut;
  };
  const std::vector<Case> cases = {
      {"no unit: millimetres, A4", 0, DMPAPER_A4, DMORIENT_PORTRAIT, {21000, 29700}, 2540,
       PSD_INHUNDREDTHSOFMILLIMETERS},
      {"inches, A4", PSD_INTHOUSANDTHSOFINCHES, DMPAPER_A4, DMORIENT_PORTRAIT, {8268, 11693}, 1000,
       PSD_INTHOUSANDTHSOFINCHES},
      {"millimetres, landscape Letter", PSD_INHUNDREDTHSOFMILLIMETERS, DMPAPER_LETTER, DMORIENT_LANDSCAPE,
       {27940, 21590}, 2540, PSD_INHUNDREDTHSOFMILLIMETERS},
  };
  for (const Case& c : cases) {
    PAGESETUPDLGW psd{};
    psd.lStructSize = sizeof psd;
    psd.Flags = c.flags;
    RECT initial{};
    SetPageSetupDialogHook([&](const PageSetupRequest& request, PageSetupAnswer* answer) {
      initial = request.initial.margins;
      EXPECT_EQ(request.flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS), c.unitOut) << c.name;
      answer->paper = c.paper;
      answer->orientation = c.orientation;
      return true;
    });
    ASSERT_TRUE(PageSetupDlgW(&psd)) << c.name;
    EXPECT_EQ(initial.left, c.defaultMargin) << c.name;
    EXPECT_EQ(psd.rtMargin.bottom, c.defaultMargin) << c.name;
    EXPECT_EQ(psd.ptPaperSize.x, c.size.x) << c.name;
    EXPECT_EQ(psd.ptPaperSize.y, c.size.y) << c.name;
    EXPECT_EQ(psd.Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_INHUNDREDTHSOFMILLIMETERS), c.unitOut) << c.name;
    GlobalFree(psd.hDevMode);
    GlobalFree(psd.hDevNames);
  }
}

TEST_F(PageSetupDialogTest, RefusedAnswersAreAskedAgainAndTheSettingsCarryOver) {
  m_psd.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MINMARGINS;
  m_psd.rtMinMargin = {500, 500, 500, 500};
  const PageSetupAnswer answers[] = {
      {DMPAPER_A4, DMORIENT_PORTRAIT, {-1, 1000, 1000, 1000}},          // negative
      {DMPAPER_A4, DMORIENT_PORTRAIT, {400, 1000, 1000, 1000}},         // below the minimum
      {DMPAPER_A4, DMORIENT_PORTRAIT, {10000, 1000, 11000, 1000}},      // no width left
      {DMPAPER_A4, DMORIENT_LANDSCAPE, {1000, 10000, 1000, 11000}},     // no height left (landscape)
      {5, DMORIENT_PORTRAIT, {1000, 1000, 1000, 1000}},                 // a paper we do not have
      {DMPAPER_A4, 3, {1000, 1000, 1000, 1000}},                        // no such orientation
      {DMPAPER_LETTER, DMORIENT_LANDSCAPE, {1000, 1200, 1000, 1200}}};  // taken
  size_t turn = 0;
  SetPageSetupDialogHook([&](const PageSetupRequest& request, PageSetupAnswer* answer) {
    EXPECT_EQ(request.minMargins.left, 500);
    *answer = answers[turn++];
    return true;
  });
  ASSERT_TRUE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(turn, std::size(answers));
  EXPECT_EQ(m_psd.rtMargin.top, 1200);
  const HGLOBAL mode = m_psd.hDevMode;

  // The next dialog starts from the settings handed back, and updates the same block.
  PageSetupRequest seen;
  SetPageSetupDialogHook([&](const PageSetupRequest& request, PageSetupAnswer* answer) {
    seen = request;
    answer->orientation = DMORIENT_PORTRAIT;
    return true;
  });
  ASSERT_TRUE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(seen.initial.paper, DMPAPER_LETTER);
  EXPECT_EQ(seen.initial.orientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(m_psd.hDevMode, mode);
  EXPECT_EQ(DevModeOf(mode).dmOrientation, DMORIENT_PORTRAIT);

  // Cancel leaves everything as it was.
  SetPageSetupDialogHook([](const PageSetupRequest&, PageSetupAnswer* answer) {
    answer->paper = DMPAPER_A4;
    return false;
  });
  const RECT before = m_psd.rtMargin;
  EXPECT_FALSE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_psd.rtMargin.left, before.left);
  EXPECT_EQ(DevModeOf(mode).dmPaperSize, DMPAPER_LETTER);

  // Defaults are given without a dialog, but only into empty handles; a wrong size is refused.
  m_psd.Flags = PSD_RETURNDEFAULT;
  EXPECT_FALSE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
  PAGESETUPDLGW fresh{};
  fresh.lStructSize = sizeof fresh;
  fresh.Flags = PSD_RETURNDEFAULT | PSD_INTHOUSANDTHSOFINCHES;
  ASSERT_TRUE(PageSetupDlgW(&fresh));
  EXPECT_EQ(fresh.ptPaperSize.x, 8268);
  EXPECT_EQ(DevModeOf(fresh.hDevMode).dmPaperSize, DMPAPER_A4);
  GlobalFree(fresh.hDevMode);
  GlobalFree(fresh.hDevNames);
  fresh = {};
  EXPECT_FALSE(PageSetupDlgW(&fresh));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(PageSetupDialogTest, KeysChoosePaperOrientationAndMarginsInTheRealDialog) {
  m_owner = MakeOwner();
  ASSERT_NE(m_owner, nullptr);
  m_psd.hwndOwner = m_owner;
  m_psd.Flags = PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS;
  m_psd.rtMargin = {2000, 2000, 2000, 2000};
  // The focus starts on the paper buttons; an arrow moves to the next button of the group and
  // presses it, Tab goes on to the next group.
  Steps() = {[](HWND) { Press(VK_RIGHT); },           // Letter
             [](HWND) { Press(VK_TAB); },             // to the orientation
             [](HWND) { Press(VK_RIGHT); },           // landscape
             [](HWND) { Press(VK_TAB); },             // to the left margin
             [](HWND) { Type(u"10"); },               // millimetres
             [](HWND) { Press(VK_TAB); },             // the right margin
             [](HWND) { Type(u"12.5"); },
             [](HWND) { Press(VK_TAB); },             // the top margin stays
             [](HWND) { Press(VK_TAB); },             // the bottom margin
             [](HWND) { Type(u"0"); },
             [](HWND) { Press(VK_RETURN); }};
  ASSERT_TRUE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(m_psd.rtMargin.left, 1000);
  EXPECT_EQ(m_psd.rtMargin.right, 1250);
  EXPECT_EQ(m_psd.rtMargin.top, 2000);
  EXPECT_EQ(m_psd.rtMargin.bottom, 0);
  EXPECT_EQ(m_psd.ptPaperSize.x, 27940);
  EXPECT_EQ(DevModeOf(m_psd.hDevMode).dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(DevModeOf(m_psd.hDevMode).dmOrientation, DMORIENT_LANDSCAPE);

  // A margin that is no number keeps the dialog open; Escape then cancels and nothing changes.
  Steps() = {[](HWND) { Press(VK_TAB); }, [](HWND) { Press(VK_TAB); }, [](HWND) { Type(u"x"); },
             [](HWND) { Press(VK_RETURN); },
             [](HWND dialog) {
               EXPECT_TRUE(IsWindowVisible(dialog));
               Press(VK_ESCAPE);
             }};
  EXPECT_FALSE(PageSetupDlgW(&m_psd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(m_psd.rtMargin.left, 1000);
  EXPECT_TRUE(Steps().empty());
}

}  // namespace
