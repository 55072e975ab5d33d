// Every accepted format decodes to the same straight-alpha pixels, from memory and from files.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/wic/WicImage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The context is the Bytes that Written passes through the stb writer. The writer may hand over
// its output in several pieces, so each call adds to the end instead of replacing what came
// before.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A 4 x 2 picture: red, green, blue, white on top; the bottom row half-transparent black.
std::vector<unsigned char> Rgba() {
  // Bytes run red, green, blue, alpha with the top row first. A row is 4 pixels of 4 bytes, which
  // gives the stride of 16 passed to the PNG writer.
  return {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
          0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0, 128, 0, 0, 0, 128};
}

// The writer's result is not looked at: one that produces nothing leaves the vector empty, and the
// test's first assertion stops there.
Bytes Written(const std::function<int(Bytes*, const unsigned char*)>& write) {
  Bytes out;
  const std::vector<unsigned char> pixels = Rgba();
  write(&out, pixels.data());
  return out;
}

// Two 1 x 1 frames over a red and blue palette: red, then blue.
const Bytes kTwoFrameGif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
                            0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
                            0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};

struct FormatCase {
  const char* name;
  // Called in the test body, so a picture is encoded when its case runs, not when the cases are
  // listed.
  std::function<Bytes()> bytes;
  int width, height;
  uint32_t first;   // the top-left pixel, 0xAARRGGBB
  int tolerance;    // per channel, for lossy formats
  bool alpha;
};

class WicFormatTest : public ::testing::TestWithParam<FormatCase> {};

void ExpectPixel(uint32_t expected, uint32_t actual, int tolerance) {
  // Channels are compared one at a time, because a difference of whole words would weigh them
  // unequally: 0xFFFE0000 is one step of red from 0xFFFF0000, yet 0x10000 away as a number.
  for (int shift = 0; shift < 32; shift += 8)
    EXPECT_NEAR(static_cast<int>((expected >> shift) & 0xFF), static_cast<int>((actual >> shift) & 0xFF), tolerance)
        << std::hex << expected << " against " << actual;
}

TEST_P(WicFormatTest, DecodesFromMemoryAndFile) {
  const FormatCase& c = GetParam();
  const Bytes bytes = c.bytes();
  ASSERT_FALSE(bytes.empty());
  WicImage image;
  // Stops the test on failure, since pixels[0] is read below.
  ASSERT_TRUE(WicDecodeMemory(bytes.data(), bytes.size(), image));
  EXPECT_EQ(c.width, image.width);
  EXPECT_EQ(c.height, image.height);
  ExpectPixel(c.first, image.pixels[0], c.tolerance);
  EXPECT_EQ(c.alpha, image.hasAlpha);

  const char* tmp = std::getenv("TMPDIR");
  // The case name keeps the files of different cases apart. It is joined without a dot, as in
  // qv-wic-png, so the path has no extension to tell the format by.
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-wic-" + c.name;
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes the buffered bytes, which must be on disk before the path is decoded.
  std::fclose(f);
  WicImage fromFile;
  EXPECT_TRUE(WicDecodeFile(path, fromFile));
  // Exact even for the JPEG: the same bytes are decoded both times, so the loss is the same.
  EXPECT_EQ(image.pixels, fromFile.pixels);
  int w = 0, h = 0;
  EXPECT_TRUE(WicReadFileSize(path, w, h));
  EXPECT_EQ(c.width, w);
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WicFormatTest,
    ::testing::Values(
        FormatCase{"png", [] { return Written([](Bytes* o, const unsigned char* p) { return stbi_write_png_to_func(Append, o, 4, 2, 4, p, 16); }); },
                   4, 2, 0xFFFF0000, 0, true},
        FormatCase{"bmp32", [] { return Written([](Bytes* o, const unsigned char* p) { return stbi_write_bmp_to_func(Append, o, 4, 2, 4, p); }); },
                   4, 2, 0xFFFF0000, 0, true},
        FormatCase{"jpeg", [] { return Written([](Bytes* o, const unsigned char* p) { return stbi_write_jpg_to_func(Append, o, 4, 2, 4, p, 100); }); },
                   4, 2, 0xFFFF0000, 40, false},
        FormatCase{"gif-first-frame", [] { return kTwoFrameGif; }, 1, 1, 0xFFFF0000, 0, false}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so gif-first-frame
      // becomes gif_first_frame.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

}  // namespace
