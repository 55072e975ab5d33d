/*
 * Checks by worked values how colours held as float channels turn into bytes, and how lightness
 * shifts and scaled additions treat them. Channels may leave the range 0 to 1 during arithmetic
 * and are clamped on packing or by Clamp. Packing truncates instead of rounding, so many expected
 * bytes are one lower than a rounded result would be. CColorShift takes its input from a field or
 * a packed argument, and its results are mostly compared in packed form, truncation included.
 */
#include <gtest/gtest.h>

#include "widgets/ColorF.h"
#include "widgets/ColorShift.h"

namespace {

Gdiplus::ARGB Packed(const CColorF& c) {
  Gdiplus::ARGB out = 0;
  return c.ToARGB(out);
}

TEST(ColorFTest, PackingClampsAndTruncatesEachChannel) {
  struct Case {
    CColorF color;
    Gdiplus::ARGB packed;
  } cases[] = {
      {CColorF(-0.2f, 0.5f, 1.0f, 1.5f), 0xFF007FFF},  // 0.5 * 255 = 127.5 truncates
      {CColorF(1.0f, 0.0f, 0.0f, 0.0f), 0x00FF0000},
      {CColorF(0.999f, 0.004f, 0.003f, 1.0f), 0xFFFE0100},
      {CColorF(), 0x00000000},
      {CColorF(2.0f, -1.0f, 1.0f, -3.0f), 0x00FF00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Packed(c.color), c.packed) << std::hex << c.packed;
    EXPECT_EQ(c.color.AlphaByte(), c.packed >> 24);
    EXPECT_EQ(c.color.RedByte(), (c.packed >> 16) & 0xFF);
    EXPECT_EQ(c.color.GreenByte(), (c.packed >> 8) & 0xFF);
    EXPECT_EQ(c.color.BlueByte(), c.packed & 0xFF);
  }
  // Setting does not clamp; Clamp does.
  CColorF wild(1.5f, -0.5f, 0.25f, 3.0f);
  EXPECT_EQ(wild.red, 1.5f);
  wild.Clamp();
  EXPECT_EQ(wild.red, 1.0f);
  EXPECT_EQ(wild.green, 0.0f);
  EXPECT_EQ(wild.blue, 0.25f);
  EXPECT_EQ(wild.alpha, 1.0f);
}

// Because packing truncates, a byte whose float came back slightly too small would drop by one;
// trying all 256 values rules that out. The channels get different values so that a swapped pair
// shows up.
TEST(ColorFTest, EveryByteSurvivesTheRoundTrip) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<BYTE>(v);
    const Gdiplus::ARGB argb = Gdiplus::Color::MakeARGB(b, b, static_cast<BYTE>(255 - v), static_cast<BYTE>(v / 2));
    EXPECT_EQ(Packed(CColorF(argb)), argb) << v;
    const COLORREF rgb = RGB(v, 255 - v, v / 3);
    CColorF c;
    c.SetCOLORREF(rgb);
    EXPECT_EQ(c.ToCOLORREF(), rgb) << v;
    EXPECT_EQ(c.alpha, 1.0f);
  }
}

TEST(ColorFTest, ChannelsFromPackedValues) {
  const CColorF c(Gdiplus::ARGB{0x80FF0000});
  EXPECT_FLOAT_EQ(c.alpha, 128.0f / 255);
  EXPECT_EQ(c.red, 1.0f);
  EXPECT_EQ(c.green, 0.0f);

  CColorF r;
  r.SetCOLORREF(RGB(153, 102, 51));
  EXPECT_FLOAT_EQ(r.red, 153.0f / 255);
  EXPECT_FLOAT_EQ(r.blue, 51.0f / 255);
  // The COLORREF of a transparent colour keeps its red.
  EXPECT_EQ(CColorF(1.0f, 0.0f, 0.0f, 0.0f).ToCOLORREF(), COLORREF{255});
}

// The binary operators + and - give alpha 0, += keeps the alpha of its left side, and * scales
// alpha with the rest. The inputs are exact binary fractions, so exact comparison works.
TEST(ColorFTest, ArithmeticLeavesAlphaAsDocumented) {
  const CColorF a(0.5f, 0.25f, 0.0f, 1.0f);
  const CColorF b(0.25f, 0.5f, 1.0f, 1.0f);
  const CColorF sum = a + b;
  EXPECT_EQ(sum.red, 0.75f);
  EXPECT_EQ(sum.blue, 1.0f);
  EXPECT_EQ(sum.alpha, 0.0f);
  EXPECT_EQ((a - b).green, -0.25f);
  EXPECT_EQ((a - b).alpha, 0.0f);

  CColorF c = a;
  const CColorF copy = (c += b);
  EXPECT_EQ(c.red, 0.75f);
  EXPECT_EQ(c.alpha, 1.0f);
  EXPECT_EQ(copy.red, 0.75f);
  c -= b;
  EXPECT_EQ(c.red, 0.5f);

  const CColorF half = a * 0.5f;
  EXPECT_EQ(half.red, 0.25f);
  EXPECT_EQ(half.alpha, 0.5f);
}

TEST(ColorShiftTest, ShadesKeepHueAndAlpha) {
  struct Case {
    Gdiplus::ARGB in;
    int percent;
    Gdiplus::ARGB out;
  } cases[] = {
      {0xFFFFFFFF, -2, 0xFFF9F9F9},   // 0.98 * 255 = 249.9
      {0xFFFFFFFF, -10, 0xFFE5E5E5},  // 229
      {0x00000000, 50, 0x007F7F7F},   // grey stays grey, alpha kept
      {0xFFFF0000, -50, 0xFF7F0000},
      {0xFFFFFF00, -50, 0xFF7F7F00},  // two equal largest: the middle follows the maximum
      {0xFF336699, 100, 0xFFFFFFFF},
      {0xFF336699, -100, 0xFF000000},
      // min 0.2, mid 0.4, max 0.6 (blue 0x99): ratio 0.5; +20%: 0.4, 0.8 and the middle 0.6
      {0x80336699, 20, 0x806699CC},
  };
  for (const Case& c : cases) {
    CColorShift shift;
    shift.color = CColorF(c.in);
    Gdiplus::ARGB out = 0;
    EXPECT_EQ(shift.Shift(out, c.percent), c.out) << std::hex << c.in << " " << std::dec << c.percent;
  }
}

// Black raised by 50 per cent is 0.5, but the result passes through bytes: 127.5 truncates to 127,
// and 127 / 255 comes back.
TEST(ColorShiftTest, ShiftLightnessIsQuantisedToBytes) {
  CColorF out;
  CColorF().ShiftLightness(out, 50);
  EXPECT_EQ(out.alpha, 0.0f);
  EXPECT_FLOAT_EQ(out.red, 127.0f / 255);
  EXPECT_FLOAT_EQ(out.blue, 127.0f / 255);
}

// Red 0.45 * 255 = 114.75 gives 0x72 and green 0.4 * 255 = 102 gives 0x66. The top byte is 0
// although both colours are opaque.
TEST(ColorShiftTest, AddScaledDropsAlpha) {
  CColorShift shift;
  shift.addend = CColorF(0.5f, 0.0f, 1.0f, 1.0f);
  Gdiplus::ARGB out = 0;
  // red 0.2 + 0.25, green 0.4, blue 0.6 + 0.5 clamps
  EXPECT_EQ(shift.AddScaled(0xFF336699, out, 0.5f), Gdiplus::ARGB{0x007266FF});
}

}  // namespace
