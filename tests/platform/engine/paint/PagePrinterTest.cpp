// Printing a page as shown: the sheets hold its text in order, the view gets its size and
// scroll position back, and a printer that cannot take the job is a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/ServiceSlot.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePrinter.h"
#include "platform/gdi/PrinterDC.h"
#include "tests/platform/engine/EngineTestUtil.h"
#include "tests/support/TestRegex.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class PagePrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-pageprint-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_spooler = m_dir + "/spooler";
    std::ofstream(m_spooler) << "#!/bin/sh\ncp \"$1\" \"" << m_dir << "/printed.pdf\"\n";
    chmod(m_spooler.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string m_dir, m_spooler;
};

TEST_F(PagePrinter, ATallPageFillsSheetsInOrderAndTheViewIsGivenBack) {
  std::u16string html = u"<body style='font-size:16px'>";
  for (int i = 0; i < 120; ++i) html += u"<p>paragraph " + Utf8ToUtf16(std::to_string(i)) + u"</p>";
  CComPtr<engine::Document> doc = enginetest::Load(html);
  engine::LayoutView& view = doc->layout();
  view.setViewportSize(500, 300);
  view.scrollDocumentTo(0, 400);
  const POINT scrolled = view.documentScroll();

  ScopedServiceOverride<PrintSpoolProgram> program(g_printSpoolProgram, m_spooler.c_str());
  ASSERT_EQ(engine::PrintDocument(doc), S_OK);

  const std::string pdf = ReadFile(m_dir + "/printed.pdf");
  const auto sheets = static_cast<std::ptrdiff_t>(testregex::FindAll(pdf, R"(/Type\s*/Page(?![s\w]))").size());
  EXPECT_GT(sheets, 2);  // 120 paragraphs of about 37 pixels on sheets of about 970
  const std::string text = m_dir + "/printed.txt";
  ASSERT_EQ(std::system(("pdftotext '" + m_dir + "/printed.pdf' '" + text + "'").c_str()), 0);
  const std::string printed = ReadFile(text);
  size_t at = 0;
  for (int i = 0; i < 120; ++i) {
    at = printed.find("paragraph " + std::to_string(i) + "\n", at);
    ASSERT_NE(at, std::string::npos) << "paragraph " << i << " missing or out of order";
  }
  EXPECT_EQ(view.viewportSize().cx, 500);
  EXPECT_EQ(view.viewportSize().cy, 300);
  EXPECT_EQ(view.documentScroll().y, scrolled.y);
}

TEST_F(PagePrinter, APrinterThatCannotTakeTheJobIsAFailure) {
  CComPtr<engine::Document> doc = enginetest::Load(u"<p>x</p>");
  doc->layout().setViewportSize(400, 300);
  ScopedServiceOverride<PrintSpoolProgram> missing(g_printSpoolProgram, "/nonexistent/lp");
  EXPECT_EQ(engine::PrintDocument(doc), E_FAIL);
  EXPECT_EQ(doc->layout().viewportSize().cx, 400);
}

}  // namespace
