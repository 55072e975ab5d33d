/*
 * Converts colours between RGB and hue, luminance and saturation on a 0-240 scale, using integers
 * only. Towards RGB, luminance and saturation give two levels, and HueToChannel places each
 * channel between them from the hue shifted by a third of the circle. The way back works from the
 * highest and lowest channel.
 */
#include "platform/win/ColorHls.h"

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
// The hue reported for a grey, where no hue is defined.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// One channel from the two magic numbers and the channel's hue offset; every division
// rounds half up by adding half the divisor first.
// 64-bit arithmetic: unclamped inputs up to 65535 overflow 32 bits in the products.
long long HueToChannel(long long n1, long long n2, long long hue) {
  // One wrap is enough for a shifted hue in range: for hue 0, blue asks for -80 and gets 160.
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  // The rising sixth of the circle: levels 0 and 240 at hue 20 give (4800 + 20) / 40 = 120.
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3)
    return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

}  // namespace

COLORREF ColorHLSToRGB(WORD wHue, WORD wLuminance, WORD wSaturation) {
  const long long hue = wHue;
  const long long lum = wLuminance;
  const long long sat = wSaturation;
  if (sat == 0) {
    // Rounds down, unlike the coloured path: luminance 120 gives 127.
    const long long grey = lum * kRgbMax / kHlsMax;
    return RGB(grey, grey, grey);
  }
  // The higher level. Luminance 120 with saturation 240 gives 57720 / 240 = 240, so the lower
  // level is 0 and hue 0 comes out as pure red.
  const long long magic2 = lum <= kHlsMax / 2 ? (lum * (kHlsMax + sat) + kHlsMax / 2) / kHlsMax
                                        : lum + sat - (lum * sat + kHlsMax / 2) / kHlsMax;
  const long long magic1 = 2 * lum - magic2;
  const long long r = (HueToChannel(magic1, magic2, hue + kHlsMax / 3) * kRgbMax + kHlsMax / 2) / kHlsMax;
  const long long g = (HueToChannel(magic1, magic2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax;
  const long long b = (HueToChannel(magic1, magic2, hue - kHlsMax / 3) * kRgbMax + kHlsMax / 2) / kHlsMax;
  return RGB(r, g, b);
}

void ColorRGBToHLS(COLORREF clrRGB, WORD* pwHue, WORD* pwLuminance, WORD* pwSaturation) {
  const int r = GetRValue(clrRGB);
  const int g = GetGValue(clrRGB);
  const int b = GetBValue(clrRGB);
  const int high = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const int low = r < g ? (r < b ? r : b) : (g < b ? g : b);
  const int lum = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  int hue = kUndefinedHue;
  int sat = 0;
  if (high != low) {
    const int spread = high - low;
    // Neither divisor can be zero: the channels differ here, so their sum is neither 0 nor 510.
    if (lum <= kHlsMax / 2)
      sat = (spread * kHlsMax + (high + low) / 2) / (high + low);
    else
      sat = (spread * kHlsMax + (2 * kRgbMax - high - low) / 2) / (2 * kRgbMax - high - low);
    // Each delta is how far a channel lies below the highest, from 0 for the highest itself to 40
    // for the lowest.
    const int rDelta = ((high - r) * (kHlsMax / 6) + spread / 2) / spread;
    const int gDelta = ((high - g) * (kHlsMax / 6) + spread / 2) / spread;
    const int bDelta = ((high - b) * (kHlsMax / 6) + spread / 2) / spread;
    if (r == high)
      hue = bDelta - gDelta;
    else if (g == high)
      hue = kHlsMax / 3 + rDelta - bDelta;
    else
      hue = kHlsMax * 2 / 3 + gDelta - rDelta;
    // Only the red branch goes negative: magenta gives 0 - 40, which becomes 200.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
  }
  if (pwHue) *pwHue = static_cast<WORD>(hue);
  if (pwLuminance) *pwLuminance = static_cast<WORD>(lum);
  if (pwSaturation) *pwSaturation = static_cast<WORD>(sat);
}
