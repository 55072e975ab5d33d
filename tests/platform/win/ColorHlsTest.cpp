/*
 * Checks the conversions between RGB colours and hue, lightness and saturation on a 0 to 240
 * scale, in both directions. Two tables hold the exact results, one per direction, and a round
 * trip over the corner colours joins the two conversions. Sweeps then check the bounds, first for
 * ordinary colours and then for inputs far off the scale.
 */
#include "platform/win/ColorHls.h"

#include <gtest/gtest.h>

namespace {

struct HlsCase {
  COLORREF rgb;
  WORD hue, lum, sat;
};

// Values of the 0-240 scale, rounding included, as the callers rely on them.
const HlsCase kRgbToHls[] = {
    {RGB(255, 0, 0), 0, 120, 240},     {RGB(0, 255, 0), 80, 120, 240},
    {RGB(0, 0, 255), 160, 120, 240},   {RGB(255, 255, 0), 40, 120, 240},
    {RGB(0, 255, 255), 120, 120, 240}, {RGB(255, 0, 255), 200, 120, 240},
    {RGB(255, 128, 0), 20, 120, 240},  {RGB(128, 128, 128), 160, 120, 0},
    {RGB(255, 255, 255), 160, 240, 0}, {RGB(0, 0, 0), 160, 0, 0},
    {RGB(128, 0, 0), 0, 60, 240},      {RGB(255, 128, 128), 0, 180, 240},
    {RGB(0x8F, 0xBC, 0x8F), 80, 156, 60},
};

TEST(ColorHls, RgbToHlsGivesThe240ScaleWithRounding) {
  for (const HlsCase& c : kRgbToHls) {
    // 999 lies off the scale, so a value the call fails to write shows up as a mismatch.
    WORD h = 999, l = 999, s = 999;
    ColorRGBToHLS(c.rgb, &h, &l, &s);
    EXPECT_EQ(h, c.hue) << std::hex << c.rgb;
    EXPECT_EQ(l, c.lum) << std::hex << c.rgb;
    EXPECT_EQ(s, c.sat) << std::hex << c.rgb;
  }
}

struct RgbCase {
  WORD hue, lum, sat;
  COLORREF rgb;
};

// Not the exact inverse of the table above: grey 128 reads as lum 120, yet lum 120 gives back 127
// and it takes 121 to give 128.
const RgbCase kHlsToRgb[] = {
    {0, 120, 240, RGB(255, 0, 0)},    {160, 120, 240, RGB(0, 0, 255)},
    {80, 120, 240, RGB(0, 255, 0)},   {20, 120, 240, RGB(255, 128, 0)},
    {0, 240, 0, RGB(255, 255, 255)},  {160, 121, 0, RGB(128, 128, 128)},  {160, 120, 0, RGB(127, 127, 127)},
    {0, 0, 240, RGB(0, 0, 0)},        {240, 120, 240, RGB(255, 0, 0)},  // 240 is 0 again
    {0, 60, 240, RGB(128, 0, 0)},     {0, 180, 240, RGB(255, 128, 128)},
    {200, 120, 240, RGB(255, 0, 255)},
};

TEST(ColorHls, HlsToRgbGivesTheExactChannels) {
  for (const RgbCase& c : kHlsToRgb)
    EXPECT_EQ(ColorHLSToRGB(c.hue, c.lum, c.sat), c.rgb)
        << c.hue << "," << c.lum << "," << c.sat;
}

// Only the channel values 0 and 255 are used, eight colours in all, because rounding loses some
// others: grey 128 would come back as 127.
TEST(ColorHls, PrimaryAndSecondaryColoursRoundTrip) {
  for (int r : {0, 255})
    for (int g : {0, 255})
      for (int b : {0, 255}) {
        WORD h, l, s;
        ColorRGBToHLS(RGB(r, g, b), &h, &l, &s);
        EXPECT_EQ(ColorHLSToRGB(h, l, s), RGB(r, g, b));
      }
}

TEST(ColorHls, EveryColourStaysOnTheScale) {
  // Steps of 5 include both 0 and 255, which gives 52 values a channel.
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 5) {
        WORD h, l, s;
        ColorRGBToHLS(RGB(r, g, b), &h, &l, &s);
        ASSERT_LE(h, 240);
        ASSERT_LE(l, 240);
        ASSERT_LE(s, 240);
      }
}

TEST(ColorHls, OutOfRangeInputsGiveAColourWithoutFault) {
  // Values far outside the scale come from page text unclamped; they must only give some
  // colour, every channel within one byte.
  const WORD extremes[] = {0, 1, 239, 240, 241, 480, 65535};
  for (WORD h : extremes)
    for (WORD l : extremes)
      for (WORD s : extremes) EXPECT_EQ(ColorHLSToRGB(h, l, s) & 0xFF000000u, 0u);
}

TEST(ColorHls, NullOutPointersAreSkipped) {
  WORD l = 0;
  ColorRGBToHLS(RGB(255, 0, 0), nullptr, &l, nullptr);
  EXPECT_EQ(l, 120);
}

}  // namespace
