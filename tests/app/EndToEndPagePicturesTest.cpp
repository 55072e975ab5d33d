// The whole editor through the headless driver: a page opened from its folder shows the
// pictures and style sheets it names by relative paths, as a browser opening the page would,
// though the design view shows the page through its working copy.
#include <gtest/gtest.h>
#include <cairo.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/HeadlessDriver.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "platform/base/Utf.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/WindowCapture.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/win/MessageBox.h"

namespace {

namespace fs = std::filesystem;

// A picture of one colour, written as PNG.
void WritePng(const fs::path& path, int width, int height, double r, double g, double b) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(surface, path.string().c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
}

// How many of the window's pixels have exactly this colour (0xRRGGBB).
int CountPixels(HWND window, uint32_t rgb) {
  cairo_surface_t* surface = CaptureWindow(window);
  if (!surface) return -1;
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int count = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x)
      if ((row[x] & 0xFFFFFFu) == rgb) ++count;
  }
  cairo_surface_destroy(surface);
  return count;
}

LONG OffsetWidth(engine::Document* page, const char16_t* id) {
  LONG value = -1;
  if (engine::Element* element = page->elementById(id)) static_cast<IHTMLElement*>(element)->get_offsetWidth(&value);
  return value;
}

LONG OffsetHeight(engine::Document* page, const char16_t* id) {
  LONG value = -1;
  if (engine::Element* element = page->elementById(id)) static_cast<IHTMLElement*>(element)->get_offsetHeight(&value);
  return value;
}

class EndToEndPagePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() / ("qv-e2e-pictures-" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "home");
    fs::create_directories(m_folder / "site" / "img");
  }
  void TearDown() override {
    if (driver) {
      driver->Display()->SetModalHook([](const ModalRequest&) { return IDNO; });
      driver->Close();
      driver.reset();
    }
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  fs::path m_folder;
  std::unique_ptr<CHeadlessDriver> driver;
};

// The page, its picture beside it, a second picture and a style sheet in folders under it:
// each shows at its own size and colour, not as the broken picture's icon.
TEST_F(EndToEndPagePicturesTest, RelativePicturesAndSheetsShowInTheDesignView) {
  const fs::path site = m_folder / "site";
  WritePng(site / "red.png", 64, 48, 1, 0, 0);
  WritePng(site / "img" / "green.png", 30, 20, 0, 1, 0);
  std::ofstream(site / "img" / "look.css", std::ios::binary)
      << "#sheet { width: 70px; height: 25px; background: #0000ff; }\n";
  const fs::path page = site / "page.html";
  std::ofstream(page, std::ios::binary)
      << "<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"img/look.css\"></head>"
         "<body><p><img id=\"red\" src=\"red.png\" alt=\"赤\"> <img id=\"green\" src=\"./img/green.png\" alt=\"緑\"></p>"
         "<div id=\"sheet\"></div></body></html>";

  driver = std::make_unique<CHeadlessDriver>((m_folder / "home").string());
  ASSERT_TRUE(driver->Start({Utf8ToUtf16(page.string())}, true));
  ASSERT_TRUE(driver->WaitReady());
  driver->Advance(500);
  engine::Document* shown = driver->DesignDocument();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->elementById(u"red"), nullptr);

  EXPECT_EQ(OffsetWidth(shown, u"red"), 64);
  EXPECT_EQ(OffsetHeight(shown, u"red"), 48);
  EXPECT_EQ(OffsetWidth(shown, u"green"), 30);
  EXPECT_EQ(OffsetHeight(shown, u"green"), 20);
  EXPECT_EQ(OffsetWidth(shown, u"sheet"), 70);
  EXPECT_EQ(OffsetHeight(shown, u"sheet"), 25);

  const HWND view = driver->Frame()->GetDesignView()->GetSafeHwnd();
  EXPECT_GE(CountPixels(view, 0xFF0000), 64 * 48 * 9 / 10);
  EXPECT_GE(CountPixels(view, 0x00FF00), 30 * 20 * 9 / 10);
  EXPECT_GE(CountPixels(view, 0x0000FF), 70 * 25 * 9 / 10);
}

}  // namespace
