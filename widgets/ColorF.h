#pragma once
// A colour of four float channels in [0, 1]. Arithmetic may leave a channel outside that range;
// it is clamped only when the colour is packed into bytes.
#include "platform/gdi/GdiPlusTypes.h"

class CColorF {
 public:
  CColorF() = default;
  CColorF(const Gdiplus::ARGB& argb) { SetARGBRef(argb); }  // NOLINT: packed colours convert
  CColorF(float r, float g, float b, float a) : alpha(a), red(r), green(g), blue(b) {}
  CColorF(const CColorF&) = default;
  CColorF& operator=(const CColorF&) = default;

  CColorF& Set(float r, float g, float b, float a);
  CColorF& SetARGB(Gdiplus::ARGB argb) { return SetARGBRef(argb); }
  CColorF& SetARGBRef(const Gdiplus::ARGB& argb);
  // Opaque, from the red, green and blue bytes of a COLORREF.
  CColorF& SetCOLORREF(COLORREF rgb);
  void Clamp();

  // Each byte is the clamped channel times 255, truncated.
  Gdiplus::ARGB& ToARGB(Gdiplus::ARGB& out) const;
  // The alpha is dropped.
  COLORREF ToCOLORREF() const;
  BYTE AlphaByte() const { return Byte(alpha); }
  BYTE RedByte() const { return Byte(red); }
  BYTE GreenByte() const { return Byte(green); }
  BYTE BlueByte() const { return Byte(blue); }

  // Sums and differences act on red, green and blue; a new colour from them has alpha 0.
  CColorF operator+(const CColorF& other) const;
  CColorF operator-(const CColorF& other) const;
  CColorF operator+=(const CColorF& other);
  CColorF operator-=(const CColorF& other);
  CColorF operator*(float f) const { return CColorF(red * f, green * f, blue * f, alpha * f); }

  // A lighter (positive percent) or darker shade of the same hue, quantised to bytes.
  CColorF& ShiftLightness(CColorF& out, int percent) const;

  float alpha = 0;
  float red = 0;
  float green = 0;
  float blue = 0;

 private:
  static BYTE Byte(float channel);
};
