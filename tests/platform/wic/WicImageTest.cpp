#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
