#pragma once
// Shades of a colour: its lightness moved while its hue and the place of the middle channel
// between the smallest and the largest stay.
#include "widgets/ColorF.h"

class CColorShift {
 public:
  // Adds percent / 100 to the smallest and the largest channel (each clamped), puts the middle
  // one at its old relative place between them, and packs the result with the old alpha.
  Gdiplus::ARGB& Shift(Gdiplus::ARGB& out, int percent) const;
  // The packed sum of `in` and the second colour times f; the sum's alpha is 0.
  Gdiplus::ARGB& AddScaled(const Gdiplus::ARGB& in, Gdiplus::ARGB& out, float f) const;

  CColorF color;   // the colour to shift
  CColorF addend;  // the second colour of AddScaled
};
