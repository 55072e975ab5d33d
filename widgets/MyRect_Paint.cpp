// The ready-made painters of the custom drawing: text, measurement, glossy faces and shadows.
#include <memory>

#include "platform/gdi/GdiPlusGraphics.h"
#include "widgets/ClipContainer.h"
#include "widgets/ColorF.h"
#include "widgets/MyPath.h"
#include "widgets/MyRect.h"

namespace {

// The three colours of the faces: base, light (below) and dark.
struct FaceColours {
  Gdiplus::ARGB base, light, dark;
};

// A null colour selects a fixed blue set in which base and dark are equal. Otherwise light and
// dark come from shifting the lightness of the caller's colour by 50 up and 50 down. The result
// holds plain ARGB values, so the painters need the colour object no longer.
FaceColours FaceColoursOf(const CColorF* colour) {
  FaceColours f{};
  if (!colour) {
    CColorF(0, 0, 1, 1).ToARGB(f.base);
    CColorF(0.5f, 0.5f, 1, 1).ToARGB(f.light);
    CColorF(0, 0, 1, 1).ToARGB(f.dark);
    return f;
  }
  CColorF shifted;
  colour->ToARGB(f.base);
  colour->ShiftLightness(shifted, 50).ToARGB(f.light);
  colour->ShiftLightness(shifted, -50).ToARGB(f.dark);
  return f;
}

// The brush runs from c0 at the first point to c1 at the second. It is returned by unique_ptr
// because GDI+ brushes cannot be copied; the caller's local must outlive the fill that uses it.
std::unique_ptr<Gdiplus::LinearGradientBrush> Gradient(float x0, float y0, Gdiplus::ARGB c0, float x1, float y1,
                                                       Gdiplus::ARGB c1) {
  auto brush = std::make_unique<Gdiplus::LinearGradientBrush>(Gdiplus::PointF(x0, y0), Gdiplus::PointF(x1, y1),
                                                              Gdiplus::Color(c0), Gdiplus::Color(c1));
  brush->SetWrapMode(Gdiplus::WrapModeTile);
  return brush;
}

// The face gradient over the whole rectangle and the gloss over its upper half.
void FillFace(Gdiplus::Graphics* g, const CMyRect& r, const FaceColours& c) {
  const auto face = Gradient(static_cast<float>(r.left), static_cast<float>(r.top), c.base,
                             static_cast<float>(r.left), static_cast<float>(r.bottom), c.light);
  g->FillRectangle(face.get(), r.ToRect());
  // Integer halving: top 10 and bottom 31 give 20. The gloss gradient and its rectangle both end
  // there, so the fade from alpha 0.8 to 0.2 runs exactly once.
  const int middle = (r.top + r.bottom) / 2;
  Gdiplus::ARGB glossTop = 0, glossBottom = 0;
  CColorF(1, 1, 1, 0.8f).ToARGB(glossTop);
  CColorF(1, 1, 1, 0.2f).ToARGB(glossBottom);
  const auto gloss = Gradient(static_cast<float>(r.left), static_cast<float>(r.top), glossTop,
                              static_cast<float>(r.left), static_cast<float>(middle), glossBottom);
  g->FillRectangle(gloss.get(), CMyRect(r.left, r.top, r.right, middle).ToRect());
}

// The text's measured box from `origin`; (0, 0, 0, 0) when the font is not there.
Gdiplus::RectF Measure(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size,
                       const Gdiplus::PointF& origin) {
  Gdiplus::RectF box;
  const Gdiplus::FontFamily fontFamily(family);
  const Gdiplus::Font font(&fontFamily, static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
  if (!font.IsAvailable()) return box;
  // A layout size of 0 by 0 sets no limit, so the text is not wrapped or cut to a width; -1 means
  // that the text ends at its null character.
  g->MeasureString(text, -1, &font, Gdiplus::RectF(origin.X, origin.Y, 0, 0), nullptr, &box);
  return box;
}

}  // namespace

// The text starts at the top-left corner, with the size in pixels. `clipped` has to be a named
// local: it then lives until the function returns, past the DrawString call.
void CMyRect::DrawText(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size, BYTE alpha, BYTE red,
                       BYTE green, BYTE blue) const {
  const CClipContainer clipped(*this, g);
  const Gdiplus::FontFamily fontFamily(family);
  const Gdiplus::Font font(&fontFamily, static_cast<Gdiplus::REAL>(size), Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPixel);
  const Gdiplus::SolidBrush brush(Gdiplus::Color(alpha, red, green, blue));
  g->DrawString(text, -1, &font, Gdiplus::PointF(static_cast<float>(left), static_cast<float>(top)), &brush);
}

void CMyRect::DrawTextColorF(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size,
                             const CColorF& colour) const {
  DrawText(g, text, family, size, colour.AlphaByte(), colour.RedByte(), colour.GreenByte(), colour.BlueByte());
}

// Only right and bottom move; left and top anchor the text. Adding 0.5 before the cast rounds to
// the nearest pixel, so a width of 41.6 gives 42 and 41.4 gives 41. Without a usable font the box
// is empty and the rectangle shrinks to zero size.
void CMyRect::FitToText(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size) {
  const Gdiplus::RectF box =
      Measure(g, text, family, size, Gdiplus::PointF(static_cast<float>(left), static_cast<float>(top)));
  right = left + static_cast<int>(box.Width + 0.5f);
  bottom = top + static_cast<int>(box.Height + 0.5f);
}

// Leaves this rectangle as it is and returns the box instead. MyRectF's constructor takes edges,
// hence the sums for right and bottom. Without a usable font the result is built from zeros, not
// from left and top.
CMyRect CMyRect::MeasureText(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size) const {
  const Gdiplus::RectF box =
      Measure(g, text, family, size, Gdiplus::PointF(static_cast<float>(left), static_cast<float>(top)));
  return CMyRect(MyRectF(box.X, box.Y, box.X + box.Width, box.Y + box.Height));
}

int CMyRect::TextHeight(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size) const {
  return MeasureText(g, text, family, size).Height();
}

void CMyRect::PaintGlossyFace(Gdiplus::Graphics* g, const CColorF* colour) const {
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  const FaceColours c = FaceColoursOf(colour);
  const CClipContainer clipped(*this, g);
  CMyPath circle;
  // A circle of diameter min(0.8 width, 0.8 height) at the top-left corner.
  circle.AddArc(static_cast<float>(left), static_cast<float>(top), static_cast<float>((int)(Width() * 0.8)),
                static_cast<float>((int)(Height() * 0.8)));
  // The circle becomes the clip before FillFace runs, because FillFace itself fills whole
  // rectangles.
  g->SetClip(&circle, Gdiplus::CombineModeReplace);
  FillFace(g, *this, c);
}

// Fills through a rounded clip and then strokes the same path in black, so face and frame share
// one outline. The smoothing mode stays changed on g, and no clip is left set, so a caller that
// needs its own clip has to set it again.
void CMyRect::PaintGlossyFaceFramed(Gdiplus::Graphics* g, const CColorF* colour) const {
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  const FaceColours c = FaceColoursOf(colour);
  CMyPath rounded;
  rounded.AddRoundRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(Width()),
                       static_cast<float>(Height()), 30);
  g->SetClip(&rounded, Gdiplus::CombineModeReplace);
  FillFace(g, *this, c);
  // The pen is centred on the path, so with the clip still in place the outer half of the frame
  // would be cut off.
  g->ResetClip();
  const Gdiplus::Pen black(Gdiplus::Color(0xFF000000), 1);
  g->DrawPath(&black, &rounded);
}

void CMyRect::PaintCheckFace(Gdiplus::Graphics* g, const CColorF* colour) const {
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  const FaceColours c = FaceColoursOf(colour);
  CMyRect inner = *this;
  // A negative inflation moves every edge inwards by a fifth, rounded: at width 20 that is 4 on
  // each side, leaving 12.
  inner.InflateRect(-(int)(Width() * 0.2 + 0.5), -(int)(Height() * 0.2 + 0.5));
  CMyPath circle;
  circle.AddArc(static_cast<float>(inner.left), static_cast<float>(inner.top), static_cast<float>(inner.Width()),
                static_cast<float>(inner.Height()));
  // The gradient spans the full rectangle rather than the smaller circle, so the circle shows only
  // the middle part of the way from light to dark.
  const auto face = Gradient(static_cast<float>(left), static_cast<float>(top), c.light, static_cast<float>(left),
                             static_cast<float>(bottom), c.dark);
  g->FillPath(face.get(), &circle);
}

// The shape has this rectangle's size and is moved by (dx, dy). It paints over whatever is already
// there, so it has to be drawn before the face that casts it.
void CMyRect::PaintRoundShadow(Gdiplus::Graphics* g, int dx, int dy, CColorF colour) const {
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  CMyPath rounded;
  rounded.AddRoundRect(static_cast<float>(left + dx), static_cast<float>(top + dy), static_cast<float>(Width()),
                       static_cast<float>(Height()), 30);
  Gdiplus::ARGB argb = 0;
  const Gdiplus::SolidBrush brush(Gdiplus::Color(colour.ToARGB(argb)));
  g->FillPath(&brush, &rounded);
}

// Fitting comes first because the face takes its size from the rectangle, and the text comes last
// because the face would cover it. The new right and bottom remain in the object after the call.
void CMyRect::PaintLabel(Gdiplus::Graphics* g, const WCHAR* text, const WCHAR* family, int size, CColorF textColour,
                         CColorF faceColour) {
  FitToText(g, text, family, size);
  PaintGlossyFaceFramed(g, &faceColour);
  DrawTextColorF(g, text, family, size, textColour);
}
