/*
 * Paints the box in three layers, background, text and frame, building its GDI+ objects anew from
 * the members on each call, so a changed setting shows at the next paint.
 */
#include "widgets/MyA_Edit.h"

namespace {

// 1 near, 2 centre, 3 far; anything else keeps the format's default (near).
void Align(int code, Gdiplus::StringAlignment& out) {
  // Other codes leave `out` as it was, so the caller must initialise it.
  if (code == 1) out = Gdiplus::StringAlignmentNear;
  if (code == 2) out = Gdiplus::StringAlignmentCenter;
  if (code == 3) out = Gdiplus::StringAlignmentFar;
}

Gdiplus::Color ArgbOf(const CColorF& c) {
  Gdiplus::ARGB argb = 0;
  return Gdiplus::Color(c.ToARGB(argb));
}

}  // namespace

void CMyA_Edit::DrawSelf(Gdiplus::Graphics* g) {
  g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  const Gdiplus::RectF box = ToRectF();
  // The default background and frame colours have alpha 0, so neither shows until an owner sets
  // one.
  const Gdiplus::SolidBrush back(ArgbOf(backColor));
  g->FillRectangle(&back, box);

  const Gdiplus::SolidBrush ink(ArgbOf(textColor));
  const Gdiplus::FontFamily family(u"Meiryo UI");
  const Gdiplus::Font font(&family, fontSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint);
  Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip);
  Gdiplus::StringAlignment line = Gdiplus::StringAlignmentNear, along = Gdiplus::StringAlignmentNear;
  // Line alignment places the text vertically, plain alignment along the line.
  Align(vAlign, line);
  Align(hAlign, along);
  format.SetLineAlignment(line);
  format.SetAlignment(along);
  if (font.IsAvailable()) g->DrawString(text.GetString(), -1, &font, box, &format, &ink);

  const Gdiplus::Pen frame(ArgbOf(frameColor), 1);
  g->DrawRectangle(&frame, box);
}
