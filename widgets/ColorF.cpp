/*
 * Converts colours between packed bytes and float channels, and adds, subtracts and shades them.
 * Unpacking divides each byte by 255 and packing goes through Byte, so sums outside the range
 * survive until they are packed.
 */
#include "widgets/ColorF.h"

#include "widgets/ColorShift.h"

namespace {

float Clamped(float x) { return x > 1 ? 1 : (x < 0 ? 0 : x); }

}  // namespace

CColorF& CColorF::Set(float r, float g, float b, float a) {
  red = r;
  green = g;
  blue = b;
  alpha = a;
  return *this;
}

// Alpha sits in the top byte and blue in the lowest: 0xFF804000 gives alpha 1, red 128/255, green
// 64/255 and blue 0.
CColorF& CColorF::SetARGBRef(const Gdiplus::ARGB& argb) {
  alpha = static_cast<float>((argb >> 24) & 0xFF) / 255;
  red = static_cast<float>((argb >> 16) & 0xFF) / 255;
  green = static_cast<float>((argb >> 8) & 0xFF) / 255;
  blue = static_cast<float>(argb & 0xFF) / 255;
  return *this;
}

// The byte order is the reverse of ARGB, with red lowest, so 0x0000FF is pure red.
CColorF& CColorF::SetCOLORREF(COLORREF rgb) {
  red = static_cast<float>(rgb & 0xFF) / 255;
  green = static_cast<float>((rgb >> 8) & 0xFF) / 255;
  blue = static_cast<float>((rgb >> 16) & 0xFF) / 255;
  alpha = 1;
  return *this;
}

void CColorF::Clamp() {
  alpha = Clamped(alpha);
  red = Clamped(red);
  green = Clamped(green);
  blue = Clamped(blue);
}

// Clamping first keeps the cast within 0 to 255: 1.7 gives 255, and 0.5 gives 127 because 127.5 is
// truncated.
BYTE CColorF::Byte(float channel) { return static_cast<BYTE>(static_cast<int>(Clamped(channel) * 255)); }

Gdiplus::ARGB& CColorF::ToARGB(Gdiplus::ARGB& out) const {
  out = Gdiplus::Color::MakeARGB(AlphaByte(), RedByte(), GreenByte(), BlueByte());
  return out;
}

COLORREF CColorF::ToCOLORREF() const {
  Gdiplus::ARGB argb;
  return Gdiplus::Color(ToARGB(argb)).ToCOLORREF();
}

CColorF CColorF::operator+(const CColorF& other) const {
  return CColorF(red + other.red, green + other.green, blue + other.blue, 0);
}

CColorF CColorF::operator-(const CColorF& other) const {
  return CColorF(red - other.red, green - other.green, blue - other.blue, 0);
}

// Unlike operator+, this keeps the left operand's alpha. The return value is a copy, so chained
// changes to it do not reach this object.
CColorF CColorF::operator+=(const CColorF& other) {
  red += other.red;
  green += other.green;
  blue += other.blue;
  return *this;
}

CColorF CColorF::operator-=(const CColorF& other) {
  red -= other.red;
  green -= other.green;
  blue -= other.blue;
  return *this;
}

// The shift works on a copy and `out` is written last, so `out` may be this same colour.
CColorF& CColorF::ShiftLightness(CColorF& out, int percent) const {
  CColorShift shift;
  shift.color = *this;
  Gdiplus::ARGB argb;
  shift.Shift(argb, percent);
  return out.SetARGBRef(argb);
}
