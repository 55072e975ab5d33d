/*
 * Checks that a DC for the PDF printer turns drawing into an A4 document, written to a named file
 * or handed to a spooler program. Tests go through StartDocW, StartPage, EndPage and EndDoc,
 * mostly by way of the fixture's Print, and then judge the outcome by the bytes of the PDF or by
 * the absence of a file. The patterns search the raw bytes, so page objects and MediaBox must
 * stand uncompressed in the file. Files are kept in a temporary folder made afresh for each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/Utf.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/DevMode.h"
#include "platform/gdi/PrinterDC.h"
#include "tests/support/TestRegex.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Page objects of a PDF ("/Type /Page", not the "/Type /Pages" tree above them).
int PageCount(const std::string& pdf) {
  // The lookahead refuses an "s" or another word character after "/Page", so "/Type /Pages" is not
  // counted.
  return static_cast<int>(testregex::FindAll(pdf, R"(/Type\s*/Page(?![s\w]))").size());
}

class PrinterDC : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-print-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable array and is
    // copied to m_dir only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Prints `pages` pages of text and boxes; `endLast` false leaves the last page to EndDoc.
  int Print(HDC dc, const char16_t* output, int pages, bool endLast = true) {
    DOCINFOW info{sizeof(DOCINFOW), u"テスト文書", output, nullptr, 0};
    // A document that cannot start gives the same SP_ERROR as one that fails in EndDoc, so callers
    // need a single check.
    if (StartDocW(dc, &info) <= 0) return SP_ERROR;
    for (int page = 1; page <= pages; ++page) {
      // EXPECT, not ASSERT: a fatal assertion returns without a value and cannot stand in a
      // function returning int.
      EXPECT_GT(StartPage(dc), 0);
      const std::u16string text = u"ページ " + Utf8ToUtf16(std::to_string(page));
      TextOutW(dc, 300, 300, text.c_str(), static_cast<int>(text.size()));
      Rectangle(dc, 300, 600, QV_PRINTER_PAGE_WIDTH - 300, QV_PRINTER_PAGE_HEIGHT - 300);
      if (page < pages || endLast) {
        EXPECT_GT(EndPage(dc), 0);
      }
    }
    return EndDoc(dc);
  }

  std::string m_dir;
};

// The case {2, false} must still give two pages, the second one finished by EndDoc.
TEST_F(PrinterDC, PagesBecomeAPdfFileOfA4PagesAndTheDcReportsThePage) {
  const struct {
    int pages;
    bool endLast;
  } cases[] = {{1, true}, {3, true}, {2, false}};
  for (const auto& c : cases) {
    HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), QV_PRINTER_DPI);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), QV_PRINTER_PAGE_WIDTH);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), QV_PRINTER_PAGE_HEIGHT);
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
    const std::string path = m_dir + "/out" + std::to_string(c.pages) + ".pdf";
    // The converted path is a temporary that lives to the end of this full expression, thus
    // through the whole of Print.
    EXPECT_GT(Print(dc, Utf8ToUtf16(path).c_str(), c.pages, c.endLast), 0);
    EXPECT_TRUE(DeleteDC(dc));
    const std::string pdf = ReadFile(path);
    ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0) << c.pages;
    EXPECT_EQ(PageCount(pdf), c.pages);
    // A4 in points: 210 mm x 297 mm.
    EXPECT_TRUE(testregex::Search(pdf, R"(/MediaBox\s*\[\s*0 0 595\.2\d* 841\.8\d*\s*\])")) << c.pages;
  }
}

TEST_F(PrinterDC, AModeMayAskForTheResolutionOfTheDeviceUnits) {
  // Positive resolutions such as 96 and 600 are taken as given; zero, a negative value and the
  // excessive 30000 fall back to the default.
  const struct {
    short quality;
    int dpi;
  } cases[] = {{96, 96}, {600, 600}, {0, QV_PRINTER_DPI}, {-3, QV_PRINTER_DPI}, {30000, QV_PRINTER_DPI}};
  for (const auto& c : cases) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PRINTQUALITY;
    mode.dmPrintQuality = c.quality;
    HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi) << c.quality;
    // The A4 width of 210 mm in dots, rounded to nearest: at 96 dpi 2100 * 96 / 254 = 793.7 gives
    // 794, at 600 dpi 4961.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), static_cast<int>(2100 * c.dpi / 254.0 + 0.5)) << c.quality;
    // The paper stays A4 whatever the resolution.
    const std::string path = m_dir + "/dpi.pdf";
    EXPECT_GT(Print(dc, Utf8ToUtf16(path).c_str(), 1), 0);
    DeleteDC(dc);
    // 210 mm are 210 / 25.4 * 72 = 595.28 points, so a page scaled by the wrong resolution would
    // miss this pattern.
    EXPECT_TRUE(testregex::Search(ReadFile(path), R"(/MediaBox\s*\[\s*0 0 595\.2\d* 841\.8\d*\s*\])"))
        << c.quality;
  }
}

TEST_F(PrinterDC, OnlyTheOneDeviceAndOneDocumentPerDc) {
  EXPECT_EQ(CreateDCW(nullptr, u"Some Printer", nullptr, nullptr), nullptr);
  HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
  const std::u16string first = Utf8ToUtf16(m_dir + "/first.pdf");
  EXPECT_GT(Print(dc, first.c_str(), 1), 0);
  // The DC has already printed its one document, so StartDocW refuses and not even an empty file
  // appears.
  EXPECT_EQ(Print(dc, Utf8ToUtf16(m_dir + "/second.pdf").c_str(), 1), SP_ERROR);
  EXPECT_FALSE(fs::exists(m_dir + "/second.pdf"));
  EXPECT_TRUE(DeleteDC(dc));
  // The handle is dead now: a second deletion fails and a capability query answers 0.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 0);

  // An aborted document and one dropped with its DC write nothing.
  for (bool abort : {true, false}) {
    dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
    // Kept in a named variable because info holds only a pointer to its characters.
    const std::u16string path = Utf8ToUtf16(m_dir + "/dropped.pdf");
    DOCINFOW info{sizeof(DOCINFOW), u"x", path.c_str(), nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    StartPage(dc);
    Rectangle(dc, 0, 0, 100, 100);
    if (abort) {
      EXPECT_GT(AbortDoc(dc), 0);
      // After AbortDoc there is no document left to end.
      EXPECT_EQ(EndDoc(dc), SP_ERROR);
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(fs::exists(m_dir + "/dropped.pdf")) << abort;
  }

  // A file that cannot be written is a failure, not a printed document.
  dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
  // The parent folders do not exist. Print returns SP_ERROR whether StartDocW or EndDoc is the one
  // to notice.
  EXPECT_EQ(Print(dc, Utf8ToUtf16(m_dir + "/no/such/folder.pdf").c_str(), 1), SP_ERROR);
  DeleteDC(dc);
}

// A spooler that keeps a copy of what it is given, and fails when told to.
std::string FakeSpooler(const std::string& dir) {
  const std::string script = dir + "/spooler";
  // The script takes the document's path as its first argument and exits with 1 while a file named
  // "refuse" lies in the folder. The unnamed stream closes at the end of the statement, so the
  // script is complete before it is run.
  std::ofstream(script) << "#!/bin/sh\n[ -e \"" << dir << "/refuse\" ] && exit 1\ncp \"$1\" \"" << dir
                        << "/spooled.pdf\"\n";
  chmod(script.c_str(), 0755);
  return script;
}

TEST_F(PrinterDC, WithoutAFileTheDocumentGoesToTheSpooler) {
  const std::string spooler = FakeSpooler(m_dir);
  {
    ScopedServiceOverride<PrintSpoolProgram> program(g_printSpoolProgram, spooler.c_str());
    HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
    EXPECT_GT(Print(dc, nullptr, 2), 0);
    DeleteDC(dc);
    // Read right after Print, so EndDoc may return only once the spooler has done its copy.
    EXPECT_EQ(PageCount(ReadFile(m_dir + "/spooled.pdf")), 2);

    // Creating this file makes the same script fail from now on.
    std::ofstream(m_dir + "/refuse") << "";
    dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
    EXPECT_EQ(Print(dc, nullptr, 1), SP_ERROR);  // the spooler's refusal is told
    DeleteDC(dc);
  }
  ScopedServiceOverride<PrintSpoolProgram> missing(g_printSpoolProgram, "/nonexistent/lp");
  HDC dc = CreateDCW(nullptr, QV_PDF_PRINTER, nullptr, nullptr);
  DOCINFOW info{sizeof(DOCINFOW), u"x", nullptr, nullptr, 0};
  EXPECT_EQ(StartDocW(dc, &info), SP_ERROR);  // no spooler: printing cannot begin
  DeleteDC(dc);
}

}  // namespace
