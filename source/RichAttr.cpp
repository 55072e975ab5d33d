#include "source/RichAttr.h"

#include <algorithm>

#include "source/RichSView.h"

namespace {

CHARFORMAT2 Format(DWORD mask) {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = mask;
  return cf;
}

void SetCharFormat(CRichSView* control, CHARFORMAT2& cf, int asDefault) {
  if (asDefault)
    control->SetDefaultCharFormat(cf);
  else
    control->SetSelectionCharFormat(cf);
}

// Points as the format's twips: the points' integer part times 20. Lengths converted from
// pixels come back a hair below a whole point (11pt as 10.9999), which must stay 11.
LONG Twips(float points) { return static_cast<LONG>(points + 1e-3f) * 20; }

}  // namespace

template <typename F>
void CRichAttrBase::WithRange(int start, int end, CRichSView* control, int asDefault, F set) {
  CHARRANGE saved{0, 0};
  control->GetSel(saved);
  if (!asDefault) control->SetSel(start, end);
  set();
  control->SetSel(saved);
}

void CRichAttrBase::Apply(int, int, CRichSView*, int) {}

void CRichAttrColor::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_COLOR);
    cf.crTextColor = color;
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrBackColor::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_BACKCOLOR);
    cf.crBackColor = color;
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrFontSize::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_SIZE);
    cf.yHeight = Twips(points);
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrFontWeight::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_BOLD);
    cf.dwEffects = weight >= 500.0f ? CFE_BOLD : 0;
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrFontFamily::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_FACE);
    // The field holds 31 characters and its NUL; a longer name is cut, never overrun.
    const int n = std::min(faceName.GetLength(), static_cast<int>(LF_FACESIZE) - 1);
    for (int i = 0; i < n; ++i) cf.szFaceName[i] = faceName[i];
    cf.szFaceName[n] = 0;
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrFontStyle::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_ITALIC);
    cf.dwEffects = italic ? CFE_ITALIC : 0;
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrULine::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    CHARFORMAT2 cf = Format(CFM_UNDERLINE | CFM_UNDERLINETYPE);
    if (underline) {
      cf.dwEffects = CFE_UNDERLINE;
      cf.bUnderlineType = static_cast<BYTE>(underlineType);
      cf.bUnderlineColor = UnderlineColorIndex(underlineColor);
    }
    SetCharFormat(control, cf, asDefault);
  });
}

void CRichAttrLineSpace::Apply(int start, int end, CRichSView* control, int asDefault) {
  WithRange(start, end, control, asDefault, [&] {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    pf.dwMask = PFM_LINESPACING;
    pf.dyLineSpacing = Twips(points);
    pf.bLineSpacingRule = 4;
    control->SetParaFormat(pf);
  });
}

BYTE UnderlineColorIndex(COLORREF color) {
  const int r = GetRValue(color);
  const int g = GetGValue(color);
  const int b = GetBValue(color);
  const int high = std::max({r, g, b});
  const int low = std::min({r, g, b});
  // Greys, black and white have no hue: the underline takes the text colour.
  if (high - low < 32) return 0;
  float hue;
  const float range = static_cast<float>(high - low);
  if (high == r)
    hue = 60.0f * static_cast<float>(g - b) / range;
  else if (high == g)
    hue = 60.0f * (2.0f + static_cast<float>(b - r) / range);
  else
    hue = 60.0f * (4.0f + static_cast<float>(r - g) / range);
  if (hue < 0) hue += 360.0f;
  // Six sectors of 60 degrees centred on red, yellow, green, cyan, blue and magenta.
  static const BYTE kBySector[6] = {4, 6, 2, 3, 1, 5};
  const int sector = static_cast<int>((hue + 30.0f) / 60.0f) % 6;
  return kBySector[sector];
}

void CRichAttrs::ApplyAll(int start, int end, CRichSView* control, int asDefault) {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (CRichAttrBase* attr = GetAt(i).Get()) attr->Apply(start, end, control, asDefault);
}
