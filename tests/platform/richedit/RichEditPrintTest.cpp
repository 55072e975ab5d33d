// Printing ranges of the text page by page onto a PDF surface.
#include <cairo-pdf.h>
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "RichEditFixture.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace {

TEST_F(RichEditTest, FormatRangeFillsPagesWithWholeLinesAndAnswersWhereTheNextBegins) {
  ASSERT_TRUE(Make(WS_POPUP | WS_BORDER | WS_VSCROLL | ES_READONLY | ES_MULTILINE, 300, 200));
  std::u16string text;
  for (int i = 0; i < 23; ++i) text += u"<p>段落 " + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"</p>\r\n";
  text += u"last";
  SetText(text);
  Select(0, -1);
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_LINESPACING;
  pf.bLineSpacingRule = 4;
  pf.dyLineSpacing = 15 * 20 * 2;  // 30 points: 40 pixels at 96 an inch
  Send(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  const LONG length = static_cast<LONG>(Send(WM_GETTEXTLENGTH)) - 23;  // breaks as one

  std::string path = (std::filesystem::temp_directory_path() / "qv-richedit-print.pdf").string();
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), 816, 1056);
  HDC dc = GdiCreateSurfaceDC(pdf, POINT{0, 0}, RECT{0, 0, 816, 1056});
  ASSERT_NE(dc, nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ASSERT_GT(dpi, 0);
  FORMATRANGE fr{};
  fr.hdc = fr.hdcTarget = dc;
  fr.rcPage = RECT{0, 0, 816 * 1440 / dpi, 1056 * 1440 / dpi};
  // A band of 200 pixels takes 5 lines of 40.
  fr.rc = RECT{1440, 1440, 1440 * 7, 1440 + 200 * 1440 / dpi};
  fr.chrg = CHARRANGE{0, -1};
  std::vector<LRESULT> breaks;
  // Measuring alone gives the page breaks that printing gives.
  while (fr.chrg.cpMin < length) {
    LRESULT next = Send(EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&fr));
    ASSERT_GT(next, fr.chrg.cpMin);
    breaks.push_back(next);
    fr.chrg.cpMin = static_cast<LONG>(next);
  }
  ASSERT_EQ(breaks.size(), 5u);  // 24 paragraphs, 5 a page
  fr.chrg = CHARRANGE{0, -1};
  int pages = 0;
  for (LRESULT expected : breaks) {
    LRESULT next = Send(EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr));
    EXPECT_EQ(next, expected);
    // Each page begins at a paragraph: 5 paragraphs of "<p>段落 x</p>" and a break.
    EXPECT_EQ(next % 12, expected == length ? length % 12 : 0);
    fr.chrg.cpMin = static_cast<LONG>(next);
    cairo_surface_show_page(pdf);
    ++pages;
  }
  EXPECT_EQ(Send(EM_FORMATRANGE, FALSE, 0), 0);  // frees the cache
  GdiReleaseSurfaceDC(dc);
  cairo_surface_finish(pdf);
  EXPECT_EQ(cairo_surface_status(pdf), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(pdf);
  EXPECT_EQ(pages, 5);
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  std::filesystem::remove(path);

  // A range that ends early stops there.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 816, 400);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  HDC imageDc = GdiCreateSurfaceDC(image, POINT{0, 0}, RECT{0, 0, 816, 400});
  fr.hdc = fr.hdcTarget = imageDc;
  fr.chrg = CHARRANGE{12, 30};
  EXPECT_EQ(Send(EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr)), 30);
  GdiReleaseSurfaceDC(imageDc);
  // The band's first line holds ink; nothing is drawn outside the band.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  int inkInside = 0, inkOutside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 816; ++x) {
      bool ink = data[y * stride + x * 4] < 0x80;  // dark on the white page
      bool inBand = y >= 96 && y < 96 + 200 && x >= 96 && x < 96 * 7;
      (inBand ? inkInside : inkOutside) += ink ? 1 : 0;
    }
  EXPECT_GT(inkInside, 100);
  EXPECT_EQ(inkOutside, 0);
  cairo_surface_destroy(image);
}

}  // namespace
