// Printing a page as shown: the sheets hold its text in order and the large pictures it
// draws (decoded on workers, which a print waits for), the view gets its size and scroll
// position back, and a printer that cannot take the job is a failure.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

// A w x h picture of one colour (0xRRGGBB) as PNG.
void WritePng(const std::string& path, int w, int h, uint32_t colour) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = static_cast<unsigned char>(colour >> 16);
    rgb[i + 1] = static_cast<unsigned char>(colour >> 8);
    rgb[i + 2] = static_cast<unsigned char>(colour);
  }
  stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
}

// The colour (0xRRGGBB) at a pixel of a binary PPM file as pdftoppm writes it.
uint32_t PpmAt(const std::string& ppm, int x, int y) {
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0, depth = 0;
  in >> magic >> w >> h >> depth;
  in.get();
  if (magic != "P6" || x >= w || y >= h) return 0xFFFFFFFFu;
  const size_t at = static_cast<size_t>(in.tellg()) + (static_cast<size_t>(y) * w + x) * 3;
  if (at + 2 >= ppm.size()) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(static_cast<unsigned char>(ppm[at])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(ppm[at + 1])) << 8 |
         static_cast<unsigned char>(ppm[at + 2]);
}

// Whether two colours differ by at most a few steps in each channel (the PDF's renderer may
// round a channel by one).
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -3 || d > 3) return false;
  }
  return a >> 24 == b >> 24;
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

TEST_F(PagePrinter, LargePicturesArePrintedNotTheirPlaceholders) {
  // Pictures of over 512 x 512 pixels are decoded on workers; one drawn by <img>, which layout
  // asks for, one as a background, which only a painting asks for.
  WritePng(m_dir + "/red.png", 800, 700, 0xFF0000);
  WritePng(m_dir + "/green.png", 900, 600, 0x00FF00);
  const std::string page = m_dir + "/page.html";
  std::ofstream(page) << "<body style='margin:0;background:#0000ff'>"
                         "<img src='red.png' style='display:block;width:200px;height:100px'>"
                         "<div style='width:200px;height:100px;background:url(green.png)'></div></body>";
  CComPtr<engine::Document> doc = engine::Document::Create();
  ASSERT_EQ(doc->loadFromFile(page), S_OK);
  doc->layout().setViewportSize(500, 300);

  ScopedServiceOverride<PrintSpoolProgram> program(g_printSpoolProgram, m_spooler.c_str());
  ASSERT_EQ(engine::PrintDocument(doc), S_OK);
  EXPECT_FALSE(doc->layout().picturesPending());

  // At the screen's resolution a sheet's pixel is the page's, 76 from the sheet's corner.
  const std::string ppm = m_dir + "/sheet";
  ASSERT_EQ(std::system(("pdftoppm -r 96 -f 1 -l 1 -singlefile '" + m_dir + "/printed.pdf' '" + ppm + "'").c_str()),
            0);
  const std::string sheet = ReadFile(ppm + ".ppm");
  EXPECT_PRED2(Near, PpmAt(sheet, 76 + 100, 76 + 50), 0xFF0000u);   // the picture
  EXPECT_PRED2(Near, PpmAt(sheet, 76 + 100, 76 + 150), 0x00FF00u);  // the background
  EXPECT_PRED2(Near, PpmAt(sheet, 76 + 300, 76 + 50), 0x0000FFu);   // the page beside them
}

TEST_F(PagePrinter, APrinterThatCannotTakeTheJobIsAFailure) {
  CComPtr<engine::Document> doc = enginetest::Load(u"<p>x</p>");
  doc->layout().setViewportSize(400, 300);
  ScopedServiceOverride<PrintSpoolProgram> missing(g_printSpoolProgram, "/nonexistent/lp");
  EXPECT_EQ(engine::PrintDocument(doc), E_FAIL);
  EXPECT_EQ(doc->layout().viewportSize().cx, 400);
}

}  // namespace
