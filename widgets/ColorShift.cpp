/*
 * Computes shades and scaled sums of float colours and packs them to ARGB. Shift works on the
 * channels by rank rather than by name, so one formula serves every hue.
 */
#include "widgets/ColorShift.h"

#include "widgets/ChannelOrder.h"

namespace {

float ShiftClamped(float x) { return x > 1 ? 1 : (x < 0 ? 0 : x); }

}  // namespace

Gdiplus::ARGB& CColorShift::Shift(Gdiplus::ARGB& out, int percent) const {
  CChannelOrder channels(color);
  const float min = channels.Min();
  const float mid = channels.Mid();
  const float max = channels.Max();
  // A grey has no spread to divide by; any ratio would do there, since the new spread is 0 too.
  const float ratio = max != min ? (mid - min) / (max - min) : 1;
  const float step = static_cast<float>(percent) / 100;
  const float newMin = ShiftClamped(step + min);
  const float newMax = ShiftClamped(step + max);
  channels.Min() = newMin;
  channels.Max() = newMax;
  // Channels 0.2, 0.4 and 0.6 have ratio 0.5; 60 percent moves the outer two to 0.8 and 1
  // (clamped), and the middle one to 0.9.
  channels.Mid() = (newMax - newMin) * ratio + newMin;
  return channels.ToColor().ToARGB(out);
}

Gdiplus::ARGB& CColorShift::AddScaled(const Gdiplus::ARGB& in, Gdiplus::ARGB& out, float f) const {
  return (CColorF(in) + addend * f).ToARGB(out);
}
