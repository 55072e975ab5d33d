// Printing from the running editor: the File menu's print and page setup reach the printer
// (a PDF taken by a stand-in spooler): the source view's coloured text, or the design view's
// page as shown; the margins chosen in page setup stay for the next print.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "platform/base/ServiceSlot.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/MessageBox.h"
#include "tests/app/EndToEndSharedPageTest.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kPrint = 57607, kPageSetup = 33442;

const char kPrintPage[] =
    "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>印刷の見本</title>\n</head>\n"
    "<body>\n<p id=\"a\">りんごとみかん</p>\n<p>printed paragraph</p>\n</body>\n</html>\n";

class EndToEndPrint : public EndToEndSharedPageTest {
 protected:
  void SetUp() override {
    OpenPage("qv-print-e2e", kPrintPage);
    ASSERT_FALSE(HasFatalFailure());
    m_spooler = (m_home / "spooler").string();
    std::ofstream(m_spooler) << "#!/bin/sh\nn=$(ls \"" << m_home.string() << "\" | grep -c '^job')\ncp \"$1\" \""
                             << m_home.string() << "/job$n.pdf\"\n";
    chmod(m_spooler.c_str(), 0755);
    m_override = std::make_unique<ScopedServiceOverride<PrintSpoolProgram>>(g_printSpoolProgram, m_spooler.c_str());
    SetPrintExDialogHook([](const PrintExDialogRequest&, PrintExDialogAnswer* answer) {
      *answer = {PD_ALLPAGES, u"", 1};
      return true;
    });
  }
  void TearDown() override {
    EndToEndPageTest::TearDown();
    m_override.reset();
  }
  std::string JobText(int n) const {
    const std::string pdf = (m_home / ("job" + std::to_string(n) + ".pdf")).string();
    if (!fs::exists(pdf)) return "(not printed)";
    const std::string out = (m_home / "text.txt").string();
    EXPECT_EQ(std::system(("pdftotext '" + pdf + "' '" + out + "'").c_str()), 0);
    std::ifstream file(out, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    // The reader breaks lines between runs of different colour: only the characters count.
    std::string text;
    for (char c : bytes.str())
      if (c != '\n') text += c;
    return text;
  }

  std::string m_spooler;
  std::unique_ptr<ScopedServiceOverride<PrintSpoolProgram>> m_override;
};

TEST_F(EndToEndPrint, TheSourceViewPrintsItsTextAndTheDesignViewItsPage) {
  driver->Frame()->ActivateSourcePane();
  driver->Command(kPrint);
  const std::string source = JobText(0);
  EXPECT_NE(source.find("<p id=\"a\">りんごとみかん</p>"), std::string::npos) << source;
  EXPECT_NE(source.find("<title>印刷の見本</title>"), std::string::npos) << source;

  // The design view prints the page as it shows it: the text, not the markup, and no dialog.
  SetPrintExDialogHook([](const PrintExDialogRequest&, PrintExDialogAnswer*) -> bool {
    ADD_FAILURE() << "the design view prints without asking";
    return false;
  });
  driver->Frame()->ActivateDesignPane();
  driver->Command(kPrint);
  const std::string page = JobText(1);
  EXPECT_NE(page.find("りんごとみかん"), std::string::npos) << page;
  EXPECT_NE(page.find("printed paragraph"), std::string::npos) << page;
  EXPECT_EQ(page.find("<p"), std::string::npos) << page;
}

// A printer that refuses the job (no spooler, a queue that says no) is told, from either view;
// a print the user cancels in the dialog is not.
TEST_F(EndToEndPrint, AJobThePrinterRefusesIsToldNotTakenForPrinted) {
  driver->Display()->SetModalHook([](const ModalRequest&) { return IDOK; });
  auto boxes = [&] {
    std::vector<std::u16string> texts;
    for (const ModalRequest& r : driver->Display()->ModalRecord()) texts.push_back(r.text);
    driver->Display()->ClearModalRecord();
    return texts;
  };
  driver->Display()->ClearModalRecord();
  driver->Frame()->ActivateSourcePane();
  driver->Command(kPrint);
  EXPECT_TRUE(boxes().empty()) << "a print that was made is not reported";
  const std::string refusing = (m_home / "refusing").string();
  std::ofstream(refusing) << "#!/bin/sh\necho 'lp: Error - no default destination available.' >&2\nexit 1\n";
  chmod(refusing.c_str(), 0755);
  const std::string missing = (m_home / "no-such-spooler").string();
  for (const std::string& spooler : {refusing, missing}) {
    ScopedServiceOverride<PrintSpoolProgram> refused(g_printSpoolProgram, spooler.c_str());
    driver->Frame()->ActivateSourcePane();
    driver->Command(kPrint);
    std::vector<std::u16string> told = boxes();
    ASSERT_EQ(told.size(), 1u) << spooler << ": the source view's print";
    EXPECT_NE(told[0].find(u"印刷できませんでした"), std::u16string::npos);
    driver->Frame()->ActivateDesignPane();
    driver->Command(kPrint);
    told = boxes();
    ASSERT_EQ(told.size(), 1u) << spooler << ": the design view's print";
    EXPECT_NE(told[0].find(u"印刷できませんでした"), std::u16string::npos);
  }
  SetPrintExDialogHook([](const PrintExDialogRequest&, PrintExDialogAnswer*) { return false; });
  driver->Frame()->ActivateSourcePane();
  driver->Command(kPrint);
  EXPECT_TRUE(boxes().empty()) << "a print cancelled in its dialog is not an error";
}

TEST_F(EndToEndPrint, PageSetupMarginsLastForTheNextPrint) {
  int askedLeft = -1;
  SetPageSetupDialogHook([&](const PageSetupRequest& request, PageSetupAnswer* answer) {
    askedLeft = request.initial.margins.left;
    *answer = request.initial;
    answer->margins = {1000, 1000, 1000, 1000};
    return true;
  });
  driver->Command(kPageSetup);
  EXPECT_EQ(askedLeft, 2000);  // 2 cm until the user chooses
  driver->Command(kPageSetup);
  EXPECT_EQ(askedLeft, 1000);
}

}  // namespace
