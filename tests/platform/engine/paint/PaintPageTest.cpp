// Painting a laid-out page into a DC over an image surface, read back by pixel.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"
#include "tests/platform/engine/EngineTestUtil.h"

using namespace engine;

namespace {

struct PaintPagePicture {
  cairo_surface_t* surface;
  explicit PaintPagePicture(Document* doc, int w, int h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    doc->layout().setViewportSize(w, h);
    HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, w, h});
    PaintPage(doc, dc);
    GdiReleaseSurfaceDC(dc);
    cairo_surface_flush(surface);
  }
  ~PaintPagePicture() { cairo_surface_destroy(surface); }
  uint32_t at(int x, int y) const {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xFFFFFF;
  }
};

}  // namespace

TEST(PaintPage, BackgroundsBordersAndScrollClipping) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#00ff00'>"
      u"<div style='margin:10px;width:50px;height:20px;background:#ff0000;border:5px solid #0000ff'></div>"
      u"<div style='overflow:hidden;width:40px;height:10px'><div style='height:100px;background:#ffff00'></div></div>"
      u"<div style='position:absolute;left:100px;top:0;width:10px;height:10px;background:#000080;z-index:2'></div>"
      u"<div style='position:absolute;left:105px;top:5px;width:10px;height:10px;background:#800000;z-index:1'></div>"
      u"</body>");
  PaintPagePicture pic(doc, 200, 100);
  EXPECT_EQ(pic.at(1, 1), 0x00FF00u);    // the canvas takes BODY's background
  EXPECT_EQ(pic.at(12, 12), 0x0000FFu);  // border
  EXPECT_EQ(pic.at(30, 20), 0xFF0000u);  // background inside the border
  EXPECT_EQ(pic.at(5, 55), 0xFFFF00u);   // inside the clipping box (50 to 60)
  EXPECT_EQ(pic.at(5, 70), 0x00FF00u);   // cut off below it
  EXPECT_EQ(pic.at(107, 7), 0x000080u);  // the higher z-index paints on top
  EXPECT_EQ(pic.at(112, 12), 0x800000u);
}

// A positioned box with a z-index holds the positioned boxes inside it: they paint over its
// background, and no higher than it beside the boxes outside it.
TEST(PaintPage, PositionedBoxesPaintWithinTheStackingContextAroundThem) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#ffffff'>"
      // A fixed bar of a high z-index; its item of z-index auto paints on the bar.
      u"<div style='position:fixed;z-index:1030;left:0;top:0;width:100px;height:20px;background:#0000ff'>"
      u"<div style='position:relative;left:10px;width:20px;height:10px;background:#ff0000'></div></div>"
      // A context of z-index 1 holding a box of z-index 5, under a sibling context of z-index 2.
      u"<div style='position:absolute;z-index:1;left:0;top:40px;width:50px;height:50px;background:#00ff00'>"
      u"<div style='position:absolute;z-index:5;left:20px;top:20px;width:30px;height:30px;background:#ff00ff'></div></div>"
      u"<div style='position:absolute;z-index:2;left:40px;top:80px;width:30px;height:30px;background:#000080'></div>"
      // A negative context paints under the flow, its inner box of z-index 9 with it.
      u"<div style='height:200px'></div><p style='margin:0;height:20px;background:#808080'></p>"
      u"<div style='position:absolute;z-index:-1;left:0;top:190px;width:40px;height:40px;background:#00ffff'>"
      u"<div style='position:absolute;z-index:9;left:0;top:0;width:20px;height:20px;background:#ffff00'></div></div>"
      u"</body>");
  PaintPagePicture pic(doc, 200, 240);
  EXPECT_EQ(pic.at(15, 5), 0xFF0000u) << "the bar's item over the bar";
  EXPECT_EQ(pic.at(50, 5), 0x0000FFu);
  EXPECT_EQ(pic.at(25, 65), 0xFF00FFu) << "the inner box over its context";
  EXPECT_EQ(pic.at(45, 85), 0x000080u) << "the higher sibling context over the inner box of z-index 5";
  EXPECT_EQ(pic.at(5, 205), 0x808080u) << "the flow over the negative context's inner box";
  EXPECT_EQ(pic.at(5, 195), 0xFFFF00u);
  EXPECT_EQ(pic.at(30, 225), 0x00FFFFu);
}

// border-color: inherit takes the parent's border colour, through rows to a table's cells; a
// parent's own currentColor stands for the element's colour.
TEST(PaintPage, InheritedBorderColoursAreTheParents) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#ffffff;color:#000000'>"
      u"<table style='border-collapse:collapse;border-color:#00ff00;width:100px'>"
      u"<tbody style='border-color:inherit'><tr style='border-color:inherit'>"
      u"<td style='border:0 solid;border-color:inherit;border-bottom-width:4px;height:10px;padding:0'></td>"
      u"</tr></tbody></table>"
      u"<div style='border-color:#ff0000'><div style='border:4px solid;border-color:inherit;height:10px'></div></div>"
      u"<div><div style='color:#0000ff;border:4px solid;border-color:inherit;height:10px'></div></div>"
      u"</body>");
  PaintPagePicture pic(doc, 120, 60);
  EXPECT_EQ(pic.at(50, 11), 0x00FF00u) << "the table's colour under its cell";
  EXPECT_EQ(pic.at(1, 20), 0xFF0000u) << "the parent's colour";
  EXPECT_EQ(pic.at(1, 40), 0x0000FFu) << "the element's own colour for the parent's currentColor";
}

TEST(PaintPage, ImagesDrawAndBrokenOnesKeepTheirPlace) {
  std::string dir = QV_FIXTURES "/layout/";
  std::string path = testing::TempDir() + "paint_image.html";
  {
    std::ofstream out(path);
    out << "<body style='margin:0'><img id=i src='" << dir << "logo.png'><img id=b src='missing.png'></body>";
  }
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(path), S_OK);
  RECT r = doc->layout().offsetRect(doc->elementById(u"i"));
  EXPECT_EQ(r.right - r.left, 48);
  EXPECT_EQ(r.bottom - r.top, 32);
  RECT broken = doc->layout().offsetRect(doc->elementById(u"b"));
  EXPECT_EQ(broken.right - broken.left, 16);  // the broken-picture icon
  PaintPagePicture pic(doc, 100, 50);
  EXPECT_EQ(pic.at(2, 2), 0xF0B428u);   // the first tile of the checker picture
  EXPECT_EQ(pic.at(10, 2), 0x285AC8u);
  std::remove(path.c_str());
}

TEST(PaintPage, RenderToPngRefusesUnreadablePagesAndWritesReadableOnes) {
  std::string png = testing::TempDir() + "render.png";
  EXPECT_FALSE(RenderHtmlFileToPng("/nonexistent/page.html", 100, 100, png));
  EXPECT_FALSE(RenderHtmlFileToPng(QV_FIXTURES "/layout/manual.html", -5, 100, png));
  ASSERT_TRUE(RenderHtmlFileToPng(QV_FIXTURES "/layout/manual.html", 640, 0, png));
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(s), 640);
  EXPECT_GT(cairo_image_surface_get_height(s), 400);  // the whole page
  cairo_surface_destroy(s);
  std::remove(png.c_str());
}

TEST(PaintPage, TransparentPicturesLetWhatIsBehindThemShow) {
  // A picture with a see-through left half and a half-transparent green right half,
  // on a box whose parent is blue: the blue shows through, not a colour of the box.
  std::string png = testing::TempDir() + "paint_alpha.png";
  {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    auto* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < 4; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(s));
      for (int x = 0; x < 4; ++x) row[x] = x < 2 ? 0u : 0x80008000u;  // premultiplied
    }
    cairo_surface_mark_dirty(s);
    ASSERT_EQ(cairo_surface_write_to_png(s, png.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
  }
  std::string path = testing::TempDir() + "paint_alpha.html";
  {
    std::ofstream out(path);
    out << "<body style='margin:0'><div style='background:#0000ff'>"
           "<img style='display:block' width=40 height=40 src='" << png << "'></div></body>";
  }
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(path), S_OK);
  PaintPagePicture pic(doc, 100, 60);
  EXPECT_EQ(pic.at(5, 20), 0x0000FFu);  // wholly transparent: the parent's blue
  uint32_t mixed = pic.at(35, 20);
  EXPECT_EQ(mixed >> 16, 0u);
  EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 128, 3);  // half green over blue
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 3);
  std::remove(png.c_str());
  std::remove(path.c_str());
}

TEST(PaintPage, AHugePictureShownSmallKeepsOnlyASmallCopy) {
  // 3000 x 20: the left half red, the right half blue.
  const int w = 3000, h = 20;
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb[(static_cast<size_t>(y) * w + x) * 3 + (x < w / 2 ? 0 : 2)] = 255;
  const std::string picture = testing::TempDir() + "paint_wide.png";
  ASSERT_NE(stbi_write_png(picture.c_str(), w, h, 3, rgb.data(), w * 3), 0);
  const std::string path = testing::TempDir() + "paint_wide.html";
  std::ofstream(path) << "<body style='margin:0'><img id=n src='paint_wide.png'><br>"
                         "<img id=s src='paint_wide.png' width=100 height=10></body>";
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(path), S_OK);
  // Layout sees the picture's own size.
  RECT natural = doc->layout().offsetRect(doc->elementById(u"n"));
  EXPECT_EQ(natural.right - natural.left, w);
  const LayoutView::Image* img = doc->layout().image(u"paint_wide.png");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->width, w);
  EXPECT_LE(img->pixelWidth, 1024);
  EXPECT_EQ(img->pixels.size(), static_cast<size_t>(img->pixelWidth) * img->pixelHeight);
  // Drawn small, each half keeps its colour.
  RECT small = doc->layout().offsetRect(doc->elementById(u"s"));
  PaintPagePicture pic(doc, 200, 60);
  EXPECT_EQ(pic.at(small.left + 10, small.top + 5), 0xFF0000u);
  EXPECT_EQ(pic.at(small.left + 90, small.top + 5), 0x0000FFu);
  std::remove(path.c_str());
  std::remove(picture.c_str());
}

TEST(PaintPage, MissingPictureShowsTheBrokenIconAndItsAltTextCutToItsBox) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#ffffff;color:#000000;font-size:16px'>"
      u"<img src='missing.png' alt='MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM' width=120 height=40"
      u" style='position:absolute;left:10px;top:10px'>"
      u"<img src='missing.png' width=12 height=12 style='position:absolute;left:10px;top:70px'></body>");
  PaintPagePicture pic(doc, 300, 100);
  auto dark = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        uint32_t c = pic.at(x, y);
        n += ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
      }
    return n;
  };
  // The thin frame along the box, the icon's sky in its top left corner.
  EXPECT_EQ(pic.at(60, 10), 0xC0C0C0u);
  EXPECT_EQ(pic.at(10, 30), 0xC0C0C0u);
  EXPECT_EQ(pic.at(129, 30), 0xC0C0C0u);
  EXPECT_EQ(pic.at(16, 16), 0x78B4E6u);
  // The alternative text beside the icon, inside the box and nowhere past its right edge.
  EXPECT_GT(dark(31, 11, 129, 49), 100);
  EXPECT_EQ(dark(130, 0, 300, 60), 0);
  // A box too small for the icon within the frame shows nothing, frame and icon alike.
  for (int y = 70; y < 82; ++y)
    for (int x = 10; x < 22; ++x) EXPECT_EQ(pic.at(x, y), 0xFFFFFFu) << x << ", " << y;
}

TEST(PaintPage, MissingPictureOfNoSizeOfItsOwnShowsTheIconWithoutAFrame) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0;background:#ffffff'>"
      u"<img id=p src='missing.png' style='position:absolute;left:10px;top:10px'></body>");
  PaintPagePicture pic(doc, 60, 40);
  const RECT box = doc->layout().offsetRect(doc->elementById(u"p"));
  ASSERT_GT(box.right - box.left, 0);
  int framed = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) framed += pic.at(x, y) == 0xC0C0C0u;
  EXPECT_EQ(framed, 0) << "no frame round the icon";
  EXPECT_EQ(pic.at(box.left + 4, box.top + 4), 0x78B4E6u) << "the icon's sky";
}

TEST(PaintPage, BodyAndRootPicturesCoverTheCanvas) {
  std::string logo = QV_FIXTURES "/layout/logo.png";  // 48 x 32, its first tile 0xF0B428
  std::string path = testing::TempDir() + "paint_canvas.html";
  struct Case {
    const char* name;
    std::string html;
    POINT tileAt;   // where a copy of the picture's top left corner lies
    POINT blankAt;  // a point the picture does not reach (-1: everywhere covered)
  } cases[] = {
      {"body attribute, tiled below the body", "<body background='" + logo + "'><p>text</p></body>", {0, 0}, {-1, -1}},
      {"body style, tiled", "<body style=\"background-image:url('" + logo + "')\"></body>", {48, 64}, {-1, -1}},
      {"root picture placed for the root, painted outside its box",
       "<html style='background:#ddeeff url(" + logo + ") no-repeat 50px 100px'><body style='height:20px;"
       "margin:0;background:#ffff00'></body></html>",
       {50, 100}, {120, 150}},
      {"body picture placed for the root", "<html><body style='margin:30px;height:10px;background:url(" + logo +
       ") no-repeat 0 120px'></body></html>", {0, 120}, {60, 60}},
  };
  for (const auto& c : cases) {
    {
      std::ofstream out(path);
      out << c.html;
    }
    CComPtr<Document> doc = Document::Create();
    ASSERT_EQ(doc->loadFromFile(path), S_OK) << c.name;
    PaintPagePicture pic(doc, 200, 200);
    EXPECT_EQ(pic.at(c.tileAt.x + 2, c.tileAt.y + 2), 0xF0B428u) << c.name;
    EXPECT_EQ(pic.at(c.tileAt.x + 10, c.tileAt.y + 2), 0x285AC8u) << c.name;
    if (c.blankAt.x < 0) EXPECT_EQ(pic.at(48 * 3 + 2, 32 * 5 + 2), 0xF0B428u) << c.name << ": tiled far below the body";
    else EXPECT_NE(pic.at(c.blankAt.x, c.blankAt.y), 0xF0B428u) << c.name;
  }
  std::remove(path.c_str());
}

TEST(PaintPage, PictureLayersTakeTheirSizesPositionsAndRepeats) {
  std::string logo = QV_FIXTURES "/layout/logo.png";  // 48 x 32, tiles of 8 px, the first 0xF0B428
  std::string path = testing::TempDir() + "paint_layers.html";
  {
    std::ofstream out(path);
    out << "<body style='margin:0;background:#ffffff'>"
           "<div style='width:200px;height:60px;background:url(" << logo << ") no-repeat 0 0 / 24px auto,"
           " linear-gradient(#00ff00, #00ff00)'></div>"
           "<div style='width:200px;height:64px;background-image:url(" << logo << "), url(" << logo << ");"
           "background-position:100px 0, 0 0;background-repeat:no-repeat, repeat-y'></div></body>";
  }
  CComPtr<Document> doc = Document::Create();
  ASSERT_EQ(doc->loadFromFile(path), S_OK);
  PaintPagePicture pic(doc, 220, 140);
  // The picture at half its size over the gradient, the gradient beside it.
  EXPECT_EQ(pic.at(1, 1), 0xF0B428u);
  EXPECT_EQ(pic.at(5, 1), 0x285AC8u);
  EXPECT_EQ(pic.at(30, 20), 0x00FF00u);
  EXPECT_EQ(pic.at(10, 40), 0x00FF00u);
  // Two pictures: one placed at 100 px, one repeated down the left side only.
  EXPECT_EQ(pic.at(102, 62), 0xF0B428u);
  EXPECT_EQ(pic.at(2, 62), 0xF0B428u);
  EXPECT_EQ(pic.at(2, 62 + 32), 0xF0B428u);
  EXPECT_EQ(pic.at(60, 100), 0xFFFFFFu);
  std::remove(path.c_str());
}

// Inset and groove borders are shadowed at the top and left, outset and ridge ones at the
// bottom and right, in the colour's darker shade (each channel scaled by (v - 1/3) / v, v the
// brightest), the lit sides in the colour itself; a groove is an inset outer half round an
// outset inner half, a ridge the other way.
TEST(PaintPage, ThreeDimensionalBordersShadeTheirSides) {
  CComPtr<Document> doc = enginetest::Load(
      u"<body style='margin:0'><style>div{position:absolute;top:0;width:20px;height:20px;border:4px #808080}</style>"
      u"<div style='left:0;border-style:inset'></div><div style='left:40px;border-style:outset'></div>"
      u"<div style='left:80px;border-style:groove'></div><div style='left:120px;border-style:ridge'></div></body>");
  PaintPagePicture pic(doc, 160, 40);
  constexpr uint32_t dark = 0x2B2B2B, lit = 0x808080;
  const struct {
    const char* what;
    int x, y;
    uint32_t color;
  } cases[] = {
      {"inset top", 14, 1, dark},       {"inset left", 1, 14, dark},        {"inset bottom", 14, 26, lit},
      {"inset right", 26, 14, lit},     {"outset top", 54, 1, lit},         {"outset bottom", 54, 26, dark},
      {"groove top, outer", 94, 0, dark}, {"groove top, inner", 94, 3, lit}, {"groove bottom, outer", 94, 27, lit},
      {"groove bottom, inner", 94, 24, dark}, {"ridge top, outer", 134, 0, lit}, {"ridge top, inner", 134, 3, dark},
  };
  for (const auto& c : cases) EXPECT_EQ(pic.at(c.x, c.y), c.color) << c.what;
}
