// Printing the source text: the dialogs scripted, the document taken by a stand-in spooler,
// and the PDF's pages counted.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>

#include "RichSViewFixture.h"
#include "platform/base/ServiceSlot.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"
#include "platform/win/CommonDialogs.h"
#include "source/RichSPrint.h"
#include "tests/support/TestRegex.h"

namespace fs = std::filesystem;

namespace {

int PageCount(const std::string& pdf) {
  return static_cast<int>(testregex::FindAll(pdf, R"(/Type\s*/Page(?![s\w]))").size());
}

class RichSViewPrintTest : public RichSViewTest {
 protected:
  void SetUp() override {
    RichSViewTest::SetUp();
    char pattern[] = "/tmp/qv-srcprint-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_spooler = m_dir + "/spooler";
    // Each job is kept under the next number, so a test sees every document printed.
    std::ofstream(m_spooler) << "#!/bin/sh\nn=$(ls \"" << m_dir << "\" | grep -c '^job')\ncp \"$1\" \"" << m_dir
                             << "/job$n.pdf\"\n";
    chmod(m_spooler.c_str(), 0755);
    m_override = std::make_unique<ScopedServiceOverride<PrintSpoolProgram>>(g_printSpoolProgram, m_spooler.c_str());
    // 160 short lines: several pages at 2 cm margins.
    std::u16string text;
    for (int i = 0; i < 160; ++i) text += u"<p>line " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u"</p>\r";
    SetText(text);
  }
  void TearDown() override {
    SetPrintExDialogHook(nullptr);
    SetPageSetupDialogHook(nullptr);
    m_override.reset();
    fs::remove_all(m_dir);
    RichSViewTest::TearDown();
  }
  void AnswerPrint(DWORD range) {
    SetPrintExDialogHook([=](const PrintExDialogRequest&, PrintExDialogAnswer* answer) {
      *answer = {range, u"", 1};
      return true;
    });
  }
  // The text of a printed document, as a PDF reader extracts it.
  std::string JobText(int n) const {
    const std::string out = m_dir + "/text.txt";
    const std::string command = "pdftotext -layout '" + m_dir + "/job" + std::to_string(n) + ".pdf' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(out, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  // Pages of each document printed so far, in order.
  std::vector<int> Jobs() const {
    std::vector<int> pages;
    for (int n = 0; fs::exists(m_dir + "/job" + std::to_string(n) + ".pdf"); ++n) {
      std::ifstream file(m_dir + "/job" + std::to_string(n) + ".pdf", std::ios::binary);
      std::stringstream bytes;
      bytes << file.rdbuf();
      pages.push_back(PageCount(bytes.str()));
    }
    return pages;
  }

  std::string m_dir, m_spooler;
  std::unique_ptr<ScopedServiceOverride<PrintSpoolProgram>> m_override;
};

TEST_F(RichSViewPrintTest, TheWholeTextOrTheSelectionPrintsAndTheViewIsLeftAlone) {
  const std::u16string before = Text();
  Select(14, 40);
  const LONG firstLine = view.GetFirstVisibleLine();

  AnswerPrint(PD_ALLPAGES);
  view.Print();
  AnswerPrint(PD_SELECTION);
  view.Print();

  const std::vector<int> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_GT(jobs[0], 1);   // the whole text needs several pages
  EXPECT_EQ(jobs[1], 1);   // two lines fit on one
  const std::string whole = JobText(0), part = JobText(1);
  EXPECT_NE(whole.find("<p>line 0</p>"), std::string::npos);
  EXPECT_NE(whole.find("<p>line 9</p>"), std::string::npos);
  // Characters 14 to 40: the end of the second line, the third and the start of the fourth.
  EXPECT_EQ(part.find("<p>line 0"), std::string::npos);
  EXPECT_NE(part.find("line 2</p>"), std::string::npos);
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Sel().cpMin, 14);
  EXPECT_EQ(Sel().cpMax, 40);
  EXPECT_EQ(view.GetFirstVisibleLine(), firstLine);
}

TEST_F(RichSViewPrintTest, NarrowerMarginsOfPageSetupHoldMoreLinesOnAPage) {
  // Enough lines that the 8 % more room of each page saves at least one page.
  std::u16string text;
  for (int i = 0; i < 1500; ++i) text += u"<li>item</li>\r";
  SetText(text);
  AnswerPrint(PD_ALLPAGES);
  view.Print();
  // 1 cm instead of 2 cm on every side.
  SetPageSetupDialogHook([](const PageSetupRequest& request, PageSetupAnswer* answer) {
    *answer = request.initial;
    EXPECT_EQ(request.initial.margins.left, 2000);
    answer->margins = {1000, 1000, 1000, 1000};
    return true;
  });
  view.PageSetup();
  view.Print();

  const std::vector<int> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_LT(jobs[1], jobs[0]);
}

TEST_F(RichSViewPrintTest, ACancelledDialogOrARefusedJobPrintsNothing) {
  SetPrintExDialogHook([](const PrintExDialogRequest&, PrintExDialogAnswer*) { return false; });
  view.Print();
  SetPageSetupDialogHook([](const PageSetupRequest&, PageSetupAnswer*) { return false; });
  view.PageSetup();
  EXPECT_TRUE(Jobs().empty());

  // No spooler: the document cannot begin, and printing says so instead of succeeding.
  ScopedServiceOverride<PrintSpoolProgram> missing(g_printSpoolProgram, "/nonexistent/lp");
  HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
  ASSERT_TRUE(view.CreatePrintCopy());
  ASSERT_TRUE(view.CopyToPrintCopy());
  CRichSPrint probe;
  EXPECT_EQ(view.PrintToDC(probe, dc, FALSE), 0);
  view.DestroyPrintCopy();
  DeleteDC(dc);
}

}  // namespace
