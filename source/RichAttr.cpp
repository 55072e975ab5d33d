#include "source/RichAttr.h"

#include <algorithm>

#include "source/RichSView.h"

namespace {

CHARFORMAT2 EmptyCharFormat() {
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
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

CRichAttrBase::Kind CRichAttrBase::Format(CHARFORMAT2&, PARAFORMAT2&) const { return Kind::kNone; }

void CRichAttrBase::Apply(int start, int end, CRichSView* control, int asDefault) {
  CHARFORMAT2 cf = EmptyCharFormat();
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  const Kind kind = Format(cf, pf);
  if (kind == Kind::kNone) return;
  CHARRANGE saved{0, 0};
  control->GetSel(saved);
  if (!asDefault) control->SetSel(start, end);
  if (kind == Kind::kPara)
    control->SetParaFormat(pf);
  else
    SetCharFormat(control, cf, asDefault);
  control->SetSel(saved);
}

void CRichAttrBase::AddTo(CRichFormatBatch& batch, int start, int end) const {
  CHARFORMAT2 cf = EmptyCharFormat();
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  switch (Format(cf, pf)) {
    case Kind::kChar:
      batch.AddChar(start, end, cf);
      break;
    case Kind::kPara:
      batch.AddPara(start, end, pf);
      break;
    case Kind::kNone:
      break;
  }
}

CRichAttrBase::Kind CRichAttrColor::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_COLOR;
  cf.crTextColor = color;
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrBackColor::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_BACKCOLOR;
  cf.crBackColor = color;
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrFontSize::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_SIZE;
  cf.yHeight = Twips(points);
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrFontWeight::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_BOLD;
  cf.dwEffects = weight >= 500.0f ? CFE_BOLD : 0;
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrFontFamily::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_FACE;
  // The field holds 31 characters and its NUL; a longer name is cut, never overrun.
  const int n = std::min(faceName.GetLength(), static_cast<int>(LF_FACESIZE) - 1);
  for (int i = 0; i < n; ++i) cf.szFaceName[i] = faceName[i];
  cf.szFaceName[n] = 0;
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrFontStyle::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_ITALIC;
  cf.dwEffects = italic ? CFE_ITALIC : 0;
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrULine::Format(CHARFORMAT2& cf, PARAFORMAT2&) const {
  cf.dwMask = CFM_UNDERLINE | CFM_UNDERLINETYPE;
  if (underline) {
    cf.dwEffects = CFE_UNDERLINE;
    cf.bUnderlineType = static_cast<BYTE>(underlineType);
    cf.bUnderlineColor = UnderlineColorIndex(underlineColor);
  }
  return Kind::kChar;
}

CRichAttrBase::Kind CRichAttrLineSpace::Format(CHARFORMAT2&, PARAFORMAT2& pf) const {
  pf.dwMask = PFM_LINESPACING;
  pf.dyLineSpacing = Twips(points);
  pf.bLineSpacingRule = 4;
  return Kind::kPara;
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

void CRichAttrs::AddAllTo(CRichFormatBatch& batch, int start, int end) const {
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (const CRichAttrBase* attr = GetAt(i).Get()) attr->AddTo(batch, start, end);
}

void CRichFormatBatch::AddChar(int start, int end, const CHARFORMAT2& cf) {
  m_steps.push_back(Step{CHARRANGE{start, end}, false, m_char.size()});
  m_char.push_back(cf);
}

void CRichFormatBatch::AddPara(int start, int end, const PARAFORMAT2& pf) {
  m_steps.push_back(Step{CHARRANGE{start, end}, true, m_para.size()});
  m_para.push_back(pf);
}

void CRichFormatBatch::Send(CRichSView* control) {
  if (m_steps.empty()) return;
  std::vector<RICHFORMATSTEP> steps;
  steps.reserve(m_steps.size());
  for (const Step& step : m_steps)
    steps.push_back(RICHFORMATSTEP{step.range, step.para ? nullptr : &m_char[step.index],
                                   step.para ? &m_para[step.index] : nullptr});
  control->SendMessage(EM_SETRANGEFORMATS, steps.size(), reinterpret_cast<LPARAM>(steps.data()));
  m_steps.clear();
  m_char.clear();
  m_para.clear();
}
