// SVG documents as pictures: the size they ask to be shown at and their shapes drawn into
// pixels; a picture decoded on a worker arrives whole.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/wic/WicBackgroundDecode.h"
#include "platform/wic/WicImage.h"

namespace {

struct SvgSizeCase {
  const char* name;
  const char* text;
  int width, height;
};

class WicSvgSize : public ::testing::TestWithParam<SvgSizeCase> {};

}  // namespace

TEST_P(WicSvgSize, IsTakenFromWidthAndHeightElseTheViewBoxElseTheDefault) {
  const SvgSizeCase& c = GetParam();
  const std::string text = c.text;
  int w = 0, h = 0;
  ASSERT_TRUE(WicReadMemorySize(text.data(), text.size(), w, h));
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
  // From a file the same, and decoded at that size.
  const std::string path = ::testing::TempDir() + "/qv-wic-size.svg";
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_TRUE(WicReadFileSize(path, w, h));
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
  WicImage img;
  ASSERT_TRUE(WicDecodeFile(path, img));
  EXPECT_EQ(img.width, c.width);
  EXPECT_EQ(img.height, c.height);
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, WicSvgSize,
    ::testing::Values(
        SvgSizeCase{"Pixels", "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'/>", 40, 20},
        SvgSizeCase{"Units", "<svg xmlns='http://www.w3.org/2000/svg' width='1in' height='0.5in'/>", 96, 48},
        SvgSizeCase{"ViewBox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 10'/>", 30, 10},
        SvgSizeCase{"PercentsAndAViewBox",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='100%' height='50%' viewBox='5 5 60 25'/>", 60, 25},
        SvgSizeCase{"NoSize", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='10' height='10'/></svg>", 300, 150},
        SvgSizeCase{"AfterDeclarationCommentAndDoctype",
                    "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- a <svg> in a comment -->\n"
                    "<!DOCTYPE svg>\n<svg xmlns='http://www.w3.org/2000/svg' width='7' height='3'></svg>",
                    7, 3}),
    [](const ::testing::TestParamInfo<SvgSizeCase>& info) { return std::string(info.param.name); });

TEST(WicSvg, ShapesAreDrawnWithStraightAlphaAndOtherTextIsNoPicture) {
  // The left half opaque red, the right half half-transparent blue.
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
      "<rect width='10' height='10' fill='#ff0000'/><rect x='10' width='10' height='10' fill='#0000ff' "
      "fill-opacity='0.5'/></svg>";
  WicImage img;
  ASSERT_TRUE(WicDecodeMemory(svg.data(), svg.size(), img));
  ASSERT_EQ(img.pixels.size(), 200u);
  EXPECT_TRUE(img.hasAlpha);
  EXPECT_EQ(img.pixels[5 * 20 + 3], 0xFFFF0000u);
  const uint32_t blue = img.pixels[5 * 20 + 15];
  EXPECT_NEAR(static_cast<int>(blue >> 24), 128, 2);
  EXPECT_EQ(blue & 0x00FFFFFFu, 0x0000FFu);
  // Reduced, it is drawn at the smaller size rather than shrunk from a larger drawing.
  int naturalWidth = 0, naturalHeight = 0;
  ASSERT_TRUE(WicDecodeMemoryFitting(svg.data(), svg.size(), 4, img, naturalWidth, naturalHeight));
  EXPECT_EQ(naturalWidth, 20);
  EXPECT_EQ(naturalHeight, 10);
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(img.height, 2);
  // Text that is not an SVG document, a broken one, one too large and one of no size.
  for (const std::string& text :
       {std::string("<html><svg width='4' height='4'/></html>"), std::string("<svg width='4' height='4'"),
        std::string("<svgx width='4' height='4'/>"),
        std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='4'/>"),
        std::string("<svg xmlns='http://www.w3.org/2000/svg' width='0' height='4'/>")}) {
    int w = 0, h = 0;
    EXPECT_FALSE(WicReadMemorySize(text.data(), text.size(), w, h)) << text;
    EXPECT_FALSE(WicDecodeMemory(text.data(), text.size(), img)) << text;
  }
}

TEST(WicSvg, AFileItRefersToIsNotRead) {
  // A picture of the user's beside the document: the document names it, but is read from its
  // bytes alone and draws nothing of it.
  const std::string red = ::testing::TempDir() + "/qv-wic-referred.svg";
  std::ofstream(red, std::ios::binary)
      << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='red'/></svg>";
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "width='4' height='4'><image width='4' height='4' xlink:href='file://" +
                          red + "'/></svg>";
  WicImage img;
  ASSERT_TRUE(WicDecodeMemory(svg.data(), svg.size(), img));
  for (uint32_t p : img.pixels) EXPECT_EQ(p >> 24, 0u);
  std::remove(red.c_str());
}

TEST(WicBackgroundDecode, APictureDecodedOnAWorkerArrivesWholeAndTellsItSettled) {
  const std::string path = ::testing::TempDir() + "/qv-wic-worker.svg";
  std::ofstream(path, std::ios::binary)
      << "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='1000'><rect width='2000' height='1000' "
         "fill='#00ff00'/></svg>";
  std::atomic<int> settled{0};
  auto file = WicDecodeFileInBackground(path, 100, [&] { ++settled; });
  auto bytes = WicDecodeMemoryInBackground(std::make_shared<const std::string>("no picture"), 100, [&] { ++settled; });
  for (int i = 0; i < 2000 && settled < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(settled, 2);
  ASSERT_TRUE(file->done());
  EXPECT_TRUE(file->decoded);
  EXPECT_EQ(file->naturalWidth, 2000);
  EXPECT_EQ(file->naturalHeight, 1000);
  EXPECT_EQ(file->image.width, 100);
  EXPECT_EQ(file->image.pixels.at(25 * 100 + 50), 0xFF00FF00u);
  ASSERT_TRUE(bytes->done());
  EXPECT_FALSE(bytes->decoded);
  std::remove(path.c_str());
}
