// Pictures of a page as the view gets them: a large one laid out at once at the size its
// header gives and painted when a worker has decoded it; SVG documents as pictures of <img>
// and of backgrounds.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"

using namespace engine;

namespace {

// The page painted into w x h pixels, read back as 0xRRGGBB.
struct Painted {
  cairo_surface_t* surface;
  Painted(Document* doc, int w, int h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    doc->layout().setViewportSize(w, h);
    HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, w, h});
    PaintPage(doc, dc);
    GdiReleaseSurfaceDC(dc);
    cairo_surface_flush(surface);
  }
  ~Painted() { cairo_surface_destroy(surface); }
  uint32_t at(int x, int y) const {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xFFFFFF;
  }
};

// Files written into the test's folder, removed at the end.
struct Files {
  std::vector<std::string> paths;
  std::string add(const std::string& name) {
    paths.push_back(::testing::TempDir() + name);
    return paths.back();
  }
  ~Files() {
    for (const std::string& p : paths) std::remove(p.c_str());
  }
};

// The view told that what it waited for came, as its window would be, until `arrived` holds.
template <typename Arrived>
bool WaitForPictures(Document* doc, Arrived arrived) {
  for (int i = 0; i < 3000 && !arrived(); ++i) {
    doc->layout().picturesArrived();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return arrived();
}

std::string RedPng(int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;
  std::string bytes;
  stbi_write_png_to_func([](void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); },
                         &bytes, w, h, 3, rgb.data(), w * 3);
  return bytes;
}

}  // namespace

TEST(PagePictures, ALargePictureIsLaidOutByItsHeaderAndPaintedOnceDecodedOffTheThread) {
  Files files;
  const std::string png = RedPng(1024, 600);
  std::ofstream(files.add("pictures_large.png"), std::ios::binary) << png;
  // The same header over data that cannot be decoded.
  std::string broken = png;
  for (size_t i = 60; i + 12 < broken.size(); ++i) broken[i] = static_cast<char>(0xA5);
  std::ofstream(files.add("pictures_broken.png"), std::ios::binary) << broken;
  const std::string page = files.add("pictures_large.html");
  std::ofstream(page) << "<body style='margin:0;background:#0000ff'><img id=large src='pictures_large.png'><br>"
                         "<img id=broken src='pictures_broken.png'></body>";
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(page), S_OK);

  // At once: the size from the header, the place left empty.
  const RECT large = doc->layout().offsetRect(doc->elementById(u"large"));
  EXPECT_EQ(large.right - large.left, 1024);
  EXPECT_EQ(large.bottom - large.top, 600);
  const LayoutView::Image* img = doc->layout().image(u"pictures_large.png");
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(img->pixels.empty());
  EXPECT_EQ(Painted(doc, 200, 100).at(20, 20), 0x0000FFu);

  // Once decoded: the same picture, now with its pixels, painted; the broken one shows as a
  // picture that cannot be read.
  ASSERT_TRUE(WaitForPictures(doc, [&] {
    return !img->pixels.empty() && doc->layout().image(u"pictures_broken.png") == nullptr;
  }));
  EXPECT_EQ(doc->layout().image(u"pictures_large.png"), img);
  EXPECT_EQ(img->pixelWidth, 1024);
  EXPECT_EQ(img->pixels.size(), static_cast<size_t>(img->pixelWidth) * img->pixelHeight);
  EXPECT_EQ(Painted(doc, 200, 100).at(20, 20), 0xFF0000u);
}

TEST(PagePictures, SvgDocumentsArePicturesOfImgAndOfBackgrounds) {
  Files files;
  std::ofstream(files.add("pictures_sized.svg"))
      << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' fill='#ff0000'/></svg>";
  std::ofstream(files.add("pictures_viewbox.svg"))
      << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 10'><rect width='30' height='10' fill='#00ff00'/></svg>";
  const std::string page = files.add("pictures_svg.html");
  std::ofstream(page) << "<body style='margin:0;background:#0000ff'>"
                         "<img id=sized src='pictures_sized.svg' style='position:absolute;left:0;top:0'>"
                         "<img id=viewbox src='pictures_viewbox.svg' style='position:absolute;left:50px;top:0'>"
                         "<div style='position:absolute;left:0;top:30px;width:100px;height:40px;"
                         "background:url(pictures_sized.svg)'></div></body>";
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(page), S_OK);
  const RECT sized = doc->layout().offsetRect(doc->elementById(u"sized"));
  EXPECT_EQ(sized.right - sized.left, 40);
  EXPECT_EQ(sized.bottom - sized.top, 20);
  const RECT viewbox = doc->layout().offsetRect(doc->elementById(u"viewbox"));
  EXPECT_EQ(viewbox.right - viewbox.left, 30);
  EXPECT_EQ(viewbox.bottom - viewbox.top, 10);
  const Painted painted(doc, 120, 80);
  EXPECT_EQ(painted.at(20, 10), 0xFF0000u);
  EXPECT_EQ(painted.at(65, 5), 0x00FF00u);
  EXPECT_EQ(painted.at(65, 15), 0x0000FFu);  // below the 10 pixels of the second
  EXPECT_EQ(painted.at(90, 60), 0xFF0000u);  // the background tiled
}

// The browser's places, read from its picture of the same page: a marker picture ends seven
// pixels before the item's text and stands on its first line's baseline (17 px down a line
// of 24 at 16 px sans-serif); a picture naming only its proportion is fitted into a square
// half the font's ascent (14 px) across; a tall one raises the line. An empty item holds a
// line for its marker.
TEST(PagePictures, ListStyleImagesMarkItemsAtTheirSizeOnTheBaseline) {
  Files files;
  const std::string sized = files.add("marker_sized.svg"), viewBox = files.add("marker_viewbox.svg"),
                    tall = files.add("marker_tall.svg");
  std::ofstream(sized) << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='12'>"
                          "<rect width='20' height='12' fill='#ff0000'/></svg>";
  std::ofstream(viewBox) << "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 10'>"
                            "<rect width='30' height='10' fill='#00ff00'/></svg>";
  std::ofstream(tall) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='48'>"
                         "<rect width='10' height='48' fill='#ff00ff'/></svg>";
  const struct {
    std::string style;
    uint32_t color;         // the picture's colour; 0 for the number that stands for a picture not shown
    int left, top, bottom;  // the ink, its right edge at 33 (the number's at 34), from the list's top
    int height;             // the list's
    const char* item = "Item";
  } cases[] = {
      {"list-style-image:url(" + sized + ")", 0xFF0000, 13, 5, 17, 24},
      {"list-style-image:url(" + viewBox + ")", 0x00FF00, 26, 15, 17, 24},
      {"list-style:none url(data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAA4AAAAJCAIAAACNL4o+AAAAEklEQVR4nGNgYPhPNBp"
       "VSgulAGdGfYOo4kWQAAAAAElFTkSuQmCC)",
       0x0000FF, 19, 8, 17, 24},
      {"list-style-image:url(\"data:image/svg+xml,%3Csvg xmlns=%27http://www.w3.org/2000/svg%27 width=%2716%27 "
       "height=%278%27%3E%3Crect width=%2716%27 height=%278%27 fill=%27%2300ffff%27/%3E%3C/svg%3E\")",
       0x00FFFF, 17, 9, 17, 24},
      {"list-style-image:url(" + tall + ")", 0xFF00FF, 23, 0, 48, 55},
      {"list-style-image:url(" + files.add("marker_missing.svg") + ")", 0, 23, 0, 0, 24},
      // An item without a line holds one for its marker.
      {"list-style-image:url(" + sized + ")", 0xFF0000, 13, 5, 17, 24, ""},
      {"list-style-image:url(" + tall + ")", 0xFF00FF, 23, 0, 48, 55, ""},
  };
  std::string body;
  for (size_t i = 0; i < std::size(cases); ++i)
    body += "<ol id=m" + std::to_string(i) + " style='margin:0;padding-left:40px;" + cases[i].style + "'><li>" + cases[i].item + "</li></ol>";
  const std::string page = files.add("markers.html");
  std::ofstream(page) << "<!DOCTYPE html><body style='margin:0;background:#ffffff;color:#000000;font:16px sans-serif;"
                         "line-height:24px'>" + body + "</body>";
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(page), S_OK);
  const Painted painted(doc, 120, 300);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const std::string what = c.style.substr(0, 50);
    const RECT list = doc->layout().offsetRect(doc->elementById(u"m" + std::u16string(1, static_cast<char16_t>(u'0' + i))));
    EXPECT_EQ(list.bottom - list.top, c.height) << what;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    for (int y = list.top; y < list.bottom; ++y)
      for (int x = 0; x < 40; ++x)
        if (c.color ? painted.at(x, y) == c.color : (painted.at(x, y) & 0xFF) < 0x80) {
          left = std::min(left, x), right = std::max(right, x + 1);
          top = std::min(top, y - list.top), bottom = std::max(bottom, y - list.top + 1);
        }
    EXPECT_EQ(left, c.left) << what;
    EXPECT_EQ(right, c.color ? 33 : 34) << what;
    if (!c.color) continue;  // the number's place is ListBulletPaint's
    EXPECT_EQ(top, c.top) << what;
    EXPECT_EQ(bottom, c.bottom) << what;
  }
}
