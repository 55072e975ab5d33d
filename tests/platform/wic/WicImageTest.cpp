#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "platform/wic/WicImage.h"

namespace {

std::vector<unsigned char> ReadFixture(const char* name) {
  std::ifstream in(std::string(QV_FIXTURES) + "/layout/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(WicImage, DecodesPixelsWithStraightAlpha) {
  std::vector<unsigned char> bytes = ReadFixture("dot.png");
  WicImage img;
  ASSERT_TRUE(WicDecodeMemory(bytes.data(), bytes.size(), img));
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(img.height, 4);
  EXPECT_TRUE(img.hasAlpha);
  EXPECT_EQ(img.pixels[0], 0x80FF0000u);
  int w = 0, h = 0;
  EXPECT_TRUE(WicReadFileSize(std::string(QV_FIXTURES) + "/layout/logo.png", w, h));
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 32);
}

TEST(WicImage, RefusesBrokenTruncatedAndOversizedPictures) {
  std::vector<unsigned char> bytes = ReadFixture("logo.png");
  WicImage img;
  EXPECT_FALSE(WicDecodeMemory(bytes.data(), 40, img));          // cut inside the data
  EXPECT_FALSE(WicDecodeMemory("not a picture", 13, img));
  EXPECT_FALSE(WicDecodeMemory(nullptr, 0, img));
  // a header claiming 100000 x 100000 pixels is refused before decoding
  std::vector<unsigned char> huge = bytes;
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
  EXPECT_FALSE(WicDecodeMemory(huge.data(), huge.size(), img));
  EXPECT_EQ(img.width, 0);
  EXPECT_FALSE(WicDecodeFile("/nonexistent.png", img));
}

namespace {

void Put16(std::vector<unsigned char>& b, size_t at, unsigned v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A 24-bit BMP of width x height (negative: stored top row first) with pixelBytes of data.
std::vector<unsigned char> Bmp(int width, int height, size_t pixelBytes) {
  std::vector<unsigned char> b(54 + pixelBytes, 0);
  b[0] = 'B', b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, 24);
  return b;
}

}  // namespace

TEST(WicImage, ReadsBmpsStoredTopRowFirst) {
  // 2 x 2: red, green over blue, white; rows of 6 bytes padded to 8, blue green red.
  std::vector<unsigned char> b = Bmp(2, -2, 16);
  const unsigned char rows[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
  std::copy(std::begin(rows), std::end(rows), b.begin() + 54);
  WicImage img;
  ASSERT_TRUE(WicDecodeMemory(b.data(), b.size(), img));
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.pixels[0], 0xFFFF0000u);
  EXPECT_EQ(img.pixels[1], 0xFF00FF00u);
  EXPECT_EQ(img.pixels[2], 0xFF0000FFu);
  EXPECT_EQ(img.pixels[3], 0xFFFFFFFFu);
  // Stored bottom row first, the same bytes turn the picture over.
  Put32(b, 22, 2);
  ASSERT_TRUE(WicDecodeMemory(b.data(), b.size(), img));
  EXPECT_EQ(img.pixels[0], 0xFF0000FFu);
}

TEST(WicImage, RefusesHeadersClaimingMoreThanTheDataHolds) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"bmp of 8192 x 8192 in 70 bytes", Bmp(8192, 8192, 16)},
      {"top-down bmp one row short", Bmp(2, -2, 8)},
      {"bmp one byte short", Bmp(2, 2, 15)},
  };
  for (const Case& c : cases) {
    WicImage img;
    EXPECT_FALSE(WicDecodeMemory(c.bytes.data(), c.bytes.size(), img)) << c.what;
    EXPECT_TRUE(img.pixels.empty()) << c.what;
  }
  // A PNG header claiming 16384 x 16384 over a few bytes of data.
  std::vector<unsigned char> png = ReadFixture("logo.png");
  png[16] = 0, png[17] = 0, png[18] = 0x40, png[19] = 0;
  png[20] = 0, png[21] = 0, png[22] = 0x40, png[23] = 0;
  WicImage img;
  EXPECT_FALSE(WicDecodeMemory(png.data(), png.size(), img));
}

TEST(WicImage, AcceptsOnlyTheFormatsTheProgramNames) {
  const std::string pgm = "P5\n2 2\n255\n\x10\x20\x30\x40";
  const std::string hdr = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x81";
  // An uncompressed true-colour TGA of 1 x 1: it has no signature at all.
  const unsigned char tga[] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255};
  WicImage img;
  EXPECT_FALSE(WicDecodeMemory(pgm.data(), pgm.size(), img));
  EXPECT_FALSE(WicDecodeMemory(hdr.data(), hdr.size(), img));
  EXPECT_FALSE(WicDecodeMemory(tga, sizeof tga, img));
  const std::string path = ::testing::TempDir() + "/qv-wic-picture.tga";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga), sizeof tga);
  int w = 0, h = 0;
  EXPECT_FALSE(WicReadFileSize(path, w, h));
  EXPECT_FALSE(WicDecodeFile(path, img));
  std::remove(path.c_str());
}

TEST(WicImage, PicturesAreKeptReducedToTheSizeAsked) {
  // 4 x 2: opaque red and transparent green on top, blue and white below, twice over.
  const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0,
                                0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::vector<unsigned char> png;
  stbi_write_png_to_func([](void* c, void* d, int n) {
    auto* out = static_cast<std::vector<unsigned char>*>(c);
    out->insert(out->end(), static_cast<unsigned char*>(d), static_cast<unsigned char*>(d) + n);
  }, &png, 4, 2, 4, rgba, 16);
  const std::string path = ::testing::TempDir() + "/qv-wic-reduce.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  WicImage img;
  int w = 0, h = 0;
  ASSERT_TRUE(WicDecodeFileFitting(path, 2, img, w, h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 1);
  // Each kept pixel is the mean of the four it stands for; the transparent green adds no colour.
  EXPECT_EQ(img.pixels[0] & 0xFFFFFF, 0xAA55AAu);  // red, blue, white: (255+0+255)/3, (0+0+255)/3, (0+255+255)/3
  EXPECT_EQ(img.pixels[0] >> 24, 191u);             // three opaque of four
  EXPECT_TRUE(img.hasAlpha);
  // Not enlarged, and whole when it fits.
  ASSERT_TRUE(WicDecodeFileFitting(path, 100, img, w, h));
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(img.pixels[0], 0xFFFF0000u);
  std::remove(path.c_str());
}
