#pragma once
// The shell's colour conversions between RGB and hue, luminance and saturation, each on the
// 0-240 scale. The integer arithmetic (rounding included) is part of the contract: callers
// compare the results, so hsl(0,100%,50%) must come back as pure red and red as 0, 120, 240.
#include "platform/base/Types.h"

// Hue, luminance and saturation (0-240 each; a hue above 240 wraps once) to a COLORREF.
// Components outside the range are not clamped: each channel keeps its low 8 bits.
COLORREF ColorHLSToRGB(WORD wHue, WORD wLuminance, WORD wSaturation);

// A COLORREF to hue, luminance and saturation on the 0-240 scale. A grey has saturation 0
// and the hue 160. Null out pointers are skipped.
void ColorRGBToHLS(COLORREF clrRGB, WORD* pwHue, WORD* pwLuminance, WORD* pwSaturation);
