#include "source/RichAttr.h"

#include <algorithm>
#include <iterator>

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
  // The prepared formats serve while the array holds the very attributes they came from.
  const bool prepared = m_prepared && m_prepared->attrs.size() == static_cast<size_t>(GetSize()) &&
                        std::equal(m_prepared->attrs.begin(), m_prepared->attrs.end(), GetData(),
                                   [](const CRichAttrBase* a, const CMyPtr<CRichAttrBase>& b) { return a == b.Get(); });
  if (prepared) {
    batch.AddFormatsOf(m_prepared->formats, start, end);
    return;
  }
  for (INT_PTR i = 0; i < GetSize(); ++i)
    if (const CRichAttrBase* attr = GetAt(i).Get()) attr->AddTo(batch, start, end);
}

void CRichAttrs::PrepareFormats() {
  auto prepared = std::make_shared<Prepared>();
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CRichAttrBase* attr = GetAt(i).Get();
    prepared->attrs.push_back(attr);
    if (attr) attr->AddTo(prepared->formats, 0, 0);
  }
  m_prepared = std::move(prepared);
}

void CRichAttrs::BorrowFrom(const CRichAttrs& other) {
  const INT_PTR at = GetSize();
  SetSize(at + other.GetSize());
  for (INT_PTR k = 0; k < other.GetSize(); ++k) (*this)[at + k].Set(other[k].Get(), 0);
  // Prepared formats are for the whole array: they serve only an array that held nothing else.
  if (at == 0) m_prepared = other.m_prepared;
}

namespace {

// The attribute groups a character format step sets: each mask bit with the fields it reads.
constexpr DWORD kUnderlineGroup = CFM_UNDERLINE | CFM_UNDERLINETYPE;
constexpr DWORD kGroupedMask = CFM_COLOR | CFM_BACKCOLOR | CFM_BOLD | CFM_ITALIC | kUnderlineGroup | CFM_FACE | CFM_SIZE;

bool Combinable(const CHARFORMAT2& cf) {
  // A plain underline switch alone depends on the kind already there, so it is left a step
  // of its own, as is a format the control would refuse.
  const DWORD underline = cf.dwMask & kUnderlineGroup;
  return cf.cbSize == sizeof(CHARFORMAT2) && (cf.dwMask & ~kGroupedMask) == 0 &&
         (underline == 0 || underline == kUnderlineGroup);
}

// Lays `later` over `into`: the groups `later` sets take its fields, the others keep theirs.
// Setting the result once leaves every character as setting the two in turn would.
void Combine(CHARFORMAT2& into, const CHARFORMAT2& later) {
  auto effect = [&](DWORD bits) { into.dwEffects = (into.dwEffects & ~bits) | (later.dwEffects & bits); };
  const DWORD mask = later.dwMask;
  if (mask & CFM_COLOR) {
    into.crTextColor = later.crTextColor;
    effect(CFE_AUTOCOLOR);
  }
  if (mask & CFM_BACKCOLOR) {
    into.crBackColor = later.crBackColor;
    effect(CFE_AUTOBACKCOLOR);
  }
  if (mask & CFM_BOLD) effect(CFE_BOLD);
  if (mask & CFM_ITALIC) effect(CFE_ITALIC);
  if (mask & kUnderlineGroup) {
    effect(CFE_UNDERLINE);
    into.bUnderlineType = later.bUnderlineType;
    into.bUnderlineColor = later.bUnderlineColor;
  }
  if (mask & CFM_FACE) std::copy(std::begin(later.szFaceName), std::end(later.szFaceName), std::begin(into.szFaceName));
  if (mask & CFM_SIZE) into.yHeight = later.yHeight;
  into.dwMask |= mask;
}

}  // namespace

void CRichFormatBatch::AddChar(int start, int end, const CHARFORMAT2& cf) {
  // A range's attributes arrive one after another: they become one step, so the control
  // splits and formats the range's runs once rather than once per attribute.
  if (!m_steps.empty()) {
    const Step& last = m_steps.back();
    if (last.kind == Kind::kRangeChar && last.range.cpMin == start && last.range.cpMax == end &&
        Combinable(m_char[last.index]) && Combinable(cf)) {
      Combine(m_char[last.index], cf);
      return;
    }
  }
  Add(Kind::kRangeChar, CHARRANGE{start, end}, m_char.size());
  m_char.push_back(cf);
}

void CRichFormatBatch::AddFormatsOf(const CRichFormatBatch& prepared, int start, int end) {
  // Formats collected for one range were combined as far as they may be; added again for
  // another range they combine with what is there as each of theirs would have.
  for (const Step& step : prepared.m_steps) {
    if (step.kind == Kind::kRangeChar)
      AddChar(start, end, prepared.m_char[step.index]);
    else if (step.kind == Kind::kRangePara)
      AddPara(start, end, prepared.m_para[step.index]);
  }
}

void CRichFormatBatch::Reserve(size_t steps) {
  m_steps.reserve(steps);
  m_char.reserve(steps);
}

void CRichFormatBatch::AddPara(int start, int end, const PARAFORMAT2& pf) {
  Add(Kind::kRangePara, CHARRANGE{start, end}, m_para.size());
  m_para.push_back(pf);
}

void CRichFormatBatch::AddSelect(int first, int end) { Add(Kind::kSelect, CHARRANGE{first, end}, 0); }

void CRichFormatBatch::AddReplace(const char16_t* text, int length) {
  Add(Kind::kReplace, CHARRANGE{static_cast<LONG>(m_text.size()), length}, 0);
  m_text.append(text, static_cast<size_t>(length));
}

void CRichFormatBatch::AddSelectionChar(const CHARFORMAT2& cf) {
  Add(Kind::kSelChar, CHARRANGE{0, 0}, m_char.size());
  m_char.push_back(cf);
}

void CRichFormatBatch::AddSelectionPara(const PARAFORMAT2& pf) {
  Add(Kind::kSelPara, CHARRANGE{0, 0}, m_para.size());
  m_para.push_back(pf);
}

std::vector<RICHFORMATSTEP> CRichFormatBatch::FormatSteps() const {
  std::vector<RICHFORMATSTEP> steps;
  steps.reserve(m_steps.size());
  for (const Step& step : m_steps) {
    const bool para = step.kind == Kind::kRangePara;
    steps.push_back(RICHFORMATSTEP{step.range, para ? nullptr : &m_char[step.index], para ? &m_para[step.index] : nullptr});
  }
  return steps;
}

void CRichFormatBatch::Clear() {
  m_steps.clear();
  m_char.clear();
  m_para.clear();
  m_text.clear();
}

void CRichFormatBatch::Send(CRichSView* control) {
  if (m_steps.empty()) return;
  const std::vector<RICHFORMATSTEP> steps = FormatSteps();
  control->SendMessage(EM_SETRANGEFORMATS, steps.size(), reinterpret_cast<LPARAM>(steps.data()));
  Clear();
}

bool CRichFormatBatch::SendAtCaret(CRichSView* control, int caret, std::u16string_view text) {
  const std::vector<RICHFORMATSTEP> steps = FormatSteps();
  RICHFORMATSATCARET at{caret, steps.size(), steps.data(), text.empty() ? nullptr : text.data(),
                        static_cast<LONG>(text.size())};
  const LRESULT applied = control->SendMessage(EM_SETRANGEFORMATSATCARET, 0, reinterpret_cast<LPARAM>(&at));
  Clear();
  return applied >= 0;
}

void CRichFormatBatch::SendWrites(HWND control) {
  if (m_steps.empty()) return;
  std::vector<RICHWRITESTEP> steps;
  steps.reserve(m_steps.size());
  for (const Step& step : m_steps) {
    RICHWRITESTEP out{0, step.range, nullptr, 0, nullptr, nullptr};
    switch (step.kind) {
      case Kind::kRangeChar: out.kind = RWS_RANGEFORMAT; out.cf = &m_char[step.index]; break;
      case Kind::kRangePara: out.kind = RWS_RANGEFORMAT; out.pf = &m_para[step.index]; break;
      case Kind::kSelect: out.kind = RWS_SELECT; break;
      case Kind::kReplace:
        out.kind = RWS_REPLACESEL;
        out.text = m_text.data() + step.range.cpMin;
        out.length = step.range.cpMax;
        out.chrg = CHARRANGE{0, 0};
        break;
      case Kind::kSelChar: out.kind = RWS_SELFORMAT; out.cf = &m_char[step.index]; break;
      case Kind::kSelPara: out.kind = RWS_SELFORMAT; out.pf = &m_para[step.index]; break;
    }
    steps.push_back(out);
  }
  if (control) SendMessageW(control, EM_WRITESTEPS, steps.size(), reinterpret_cast<LPARAM>(steps.data()));
  m_steps.clear();
  m_char.clear();
  m_para.clear();
  m_text.clear();
}
