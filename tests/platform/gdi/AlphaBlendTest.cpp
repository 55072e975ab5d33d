/*
 * Checks AlphaBlend by drawing tiny 32-bit pictures onto a SurfaceCanvas and reading single pixels
 * back. AlphaSource turns a list of pixels into a DIB section inside its own memory DC, and Blend
 * supplies the blend settings for the call. Results are compared exactly where no rounding can
 * occur and through ExpectNear where a channel is scaled. Untouched canvas pixels are expected to
 * be white, so the tests also catch drawing outside the asked rectangle.
 */
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "GdiTestSupport.h"

namespace {

// A 32-bit DIB section with the given premultiplied BGRA pixels, top row first, selected
// into a fresh memory DC.
struct AlphaSource {
  // The height follows from the pixel count, so the list must fill whole rows: 4 pixels at width 2
  // make 2 rows.
  AlphaSource(int width, const std::vector<std::uint32_t>& pixels, bool bottomUp = false) {
    const int height = static_cast<int>(pixels.size()) / width;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // In a DIB header a negative height means that the top row comes first in memory, a positive
    // one that the bottom row does.
    info.bmiHeader.biHeight = bottomUp ? height : -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* out = static_cast<std::uint32_t*>(bits);
    // Callers list the top row first in both layouts. With two bottom-up rows, picture row 0 goes
    // to memory row 1 and row 1 to memory row 0.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out[(bottomUp ? height - 1 - y : y) * width + x] = pixels[y * width + x];
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
  }
  // The bitmap must leave the DC before it is deleted, since a selected bitmap cannot be deleted.
  ~AlphaSource() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  HBITMAP bitmap = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
};

// A constant of 255 leaves the source at full strength; format is 0 or AC_SRC_ALPHA, which turns
// on the per-pixel alpha.
BLENDFUNCTION Blend(BYTE constant, BYTE format) { return BLENDFUNCTION{AC_SRC_OVER, 0, constant, format}; }

// Blending rounds; a channel may differ from the exact value by one.
void ExpectNear(COLORREF actual, COLORREF expected) {
  // The channel values widen to int before the subtraction, so a negative difference does not wrap
  // around.
  EXPECT_LE(std::abs(GetRValue(actual) - GetRValue(expected)), 1) << std::hex << actual << " vs " << expected;
  EXPECT_LE(std::abs(GetGValue(actual) - GetGValue(expected)), 1) << std::hex << actual << " vs " << expected;
  EXPECT_LE(std::abs(GetBValue(actual) - GetBValue(expected)), 1) << std::hex << actual << " vs " << expected;
}

// Source pixels are written 0xAARRGGBB, while COLORREF keeps red in its lowest byte; the two
// notations must not be mixed.
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr std::uint32_t kHalfRed = 0x80800000;  // premultiplied: alpha 128, red 128
constexpr std::uint32_t kGreenNoAlpha = 0x0000FF00;

TEST(GdiAlphaBlend, PerPixelAlphaLetsTheDestinationShowThrough) {
  SurfaceCanvas canvas(8, 2);
  AlphaSource source(4, {kClear, kOpaqueBlue, kHalfRed, kGreenNoAlpha});
  ASSERT_TRUE(AlphaBlend(canvas.dc, 0, 0, 4, 1, source.dc, 0, 0, 4, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(canvas.At(0, 0), kWhite);  // fully transparent
  EXPECT_EQ(canvas.At(1, 0), kBlue);   // opaque
  // Over white, red is 128 + 127 = 255, while green and blue are 0 + 127.
  ExpectNear(canvas.At(2, 0), RGB(255, 127, 127));
  // Premultiplied colour with zero alpha adds to the destination, as the blend formula says.
  EXPECT_EQ(canvas.At(3, 0), kWhite);
  EXPECT_EQ(canvas.At(4, 0), kWhite);  // beyond the destination rectangle
}

TEST(GdiAlphaBlend, ConstantAlphaScalesEveryPixel) {
  struct Case {
    BYTE constant;
    BYTE format;
    std::uint32_t pixel;
    COLORREF expected;
  };
  // The constant scales colour and alpha alike. Half-red at 128 has its alpha and red cut from 128
  // to about 64, so green and blue keep 255 - 64 = 191 of the white.
  const Case cases[] = {
      {255, 0, kClear, kBlack},                      // without AC_SRC_ALPHA the fourth byte is ignored
      {128, 0, 0x00FF0000, RGB(255, 127, 127)},      // half of opaque red over white
      {0, 0, 0x00FF0000, kWhite},                    // nothing at all
      {128, AC_SRC_ALPHA, kOpaqueBlue, RGB(127, 127, 255)},
      {128, AC_SRC_ALPHA, kHalfRed, RGB(255, 191, 191)},  // a quarter of red
  };
  for (const Case& c : cases) {
    // A new canvas for each case keeps one blend from becoming the background of the next.
    SurfaceCanvas canvas(2, 2);
    AlphaSource source(1, {c.pixel});
    ASSERT_TRUE(AlphaBlend(canvas.dc, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, Blend(c.constant, c.format)));
    ExpectNear(canvas.At(0, 0), c.expected);
    EXPECT_EQ(canvas.At(1, 1), kWhite);
  }
}

TEST(GdiAlphaBlend, BottomUpSourcesAndStretchingKeepThePictureUpright) {
  SurfaceCanvas canvas(8, 8);
  AlphaSource source(1, {kOpaqueBlue, 0xFFFF0000}, /*bottomUp=*/true);  // blue above red
  // One column of two pixels grows to 4 × 4: canvas rows 2 and 3 come from the blue pixel, rows 4
  // and 5 from the red one.
  ASSERT_TRUE(AlphaBlend(canvas.dc, 2, 2, 4, 4, source.dc, 0, 0, 1, 2, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(canvas.At(2, 2), kBlue);
  EXPECT_EQ(canvas.At(5, 3), kBlue);
  EXPECT_EQ(canvas.At(2, 4), kRed);
  EXPECT_EQ(canvas.At(5, 5), kRed);
  EXPECT_EQ(canvas.At(6, 6), kWhite);
  EXPECT_EQ(canvas.At(1, 1), kWhite);
  // Part of the source, from an offset.
  SurfaceCanvas part(2, 2);
  // Source y counts from the top of the picture, so 1 means red, although red lies first in the
  // bottom-up memory.
  ASSERT_TRUE(AlphaBlend(part.dc, 0, 0, 1, 1, source.dc, 0, 1, 1, 1, Blend(255, 0)));
  EXPECT_EQ(part.At(0, 0), kRed);
}

TEST(GdiAlphaBlend, RefusesWhatItCannotBlend) {
  SurfaceCanvas canvas(4, 4);
  AlphaSource source(2, {kOpaqueBlue, kOpaqueBlue, kOpaqueBlue, kOpaqueBlue});
  struct Case {
    const char* what;
    int x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight;
    BLENDFUNCTION blend;
  };
  // The cases with a negative extent also move the origin to 2, so the mirrored rectangle would
  // still lie inside the bitmap and only the sign can be the reason for refusal.
  const Case cases[] = {
      {"another operation", 0, 0, 2, 2, 0, 0, 2, 2, {1, 0, 255, 0}},
      {"flags", 0, 0, 2, 2, 0, 0, 2, 2, {AC_SRC_OVER, 1, 255, 0}},
      {"alpha format", 0, 0, 2, 2, 0, 0, 2, 2, {AC_SRC_OVER, 0, 255, 2}},
      {"negative width", 2, 0, -2, 2, 0, 0, 2, 2, Blend(255, 0)},
      {"negative source height", 0, 0, 2, 2, 0, 2, 2, -2, Blend(255, 0)},
      {"empty source", 0, 0, 2, 2, 0, 0, 0, 2, Blend(255, 0)},
      {"source beyond the right edge", 0, 0, 2, 2, 1, 0, 2, 2, Blend(255, 0)},
      {"source above the top", 0, 0, 2, 2, 0, -1, 2, 2, Blend(255, 0)},
      {"huge source", 0, 0, 2, 2, 0, 0, 1 << 30, 1 << 30, Blend(255, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(AlphaBlend(canvas.dc, c.x, c.y, c.width, c.height, source.dc, c.sourceX, c.sourceY, c.sourceWidth,
                            c.sourceHeight, c.blend))
        << c.what;
  }
  // A refused call must draw nothing; one look at the whole canvas covers all the cases above.
  EXPECT_EQ(canvas.Ink(0, 0, 4, 4), 0);
  EXPECT_FALSE(AlphaBlend(nullptr, 0, 0, 1, 1, source.dc, 0, 0, 1, 1, Blend(255, 0)));
  EXPECT_FALSE(AlphaBlend(canvas.dc, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, Blend(255, 0)));
  // An empty destination draws nothing and is no failure.
  EXPECT_TRUE(AlphaBlend(canvas.dc, 0, 0, 0, 2, source.dc, 0, 0, 2, 2, Blend(255, 0)));
  EXPECT_EQ(canvas.Ink(0, 0, 4, 4), 0);
}

TEST(GdiAlphaBlend, BlendingWithinOneBitmapReadsTheSourceBeforeDrawing) {
  // The same DC is source and destination. Copying in place from left to right would put red into
  // pixel 1 and then read it again for pixel 2, which has to become green.
  AlphaSource picture(3, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  // Shift the first two pixels right by one, over themselves.
  ASSERT_TRUE(AlphaBlend(picture.dc, 1, 0, 2, 1, picture.dc, 0, 0, 2, 1, Blend(255, AC_SRC_ALPHA)));
  EXPECT_EQ(GetPixel(picture.dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(picture.dc, 1, 0), kRed);
  EXPECT_EQ(GetPixel(picture.dc, 2, 0), RGB(0, 255, 0));
}

}  // namespace
