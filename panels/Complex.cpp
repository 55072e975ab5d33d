/*
 * Moves one CSS value between an element's inline style and a number edit, a unit list and a
 * trackbar. Loading splits the value into number and unit and recentres the trackbar on the
 * number. Typed input passes HasValueText before GetValueText builds the text that WriteProperty
 * stores. A change of unit runs through ConvertUnit, which goes by way of pixels and needs
 * m_lastUnit to name the old unit until it is done. RecentreSlider sets m_low and m_high, from
 * which SliderValue later computes, and CurrentUnit may change the list while reading it.
 */
#include "panels/Complex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "element/ElementPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "text/CssLengthConv.h"
#include "text/HtmlStr.h"

namespace {

// The placeholder in the patterns of WriteTemplate and WriteTemplateConverted: with 5 and px in
// the controls, "~~wild~~ solid" is written as "5px solid".
constexpr char16_t kWild[] = u"~~wild~~";
constexpr char16_t kComplexClear[] = u"消去";
constexpr const char16_t* kUnits[] = {u"in", u"cm", u"mm", u"px", u"pt", u"pc", u"em", u"ex",
                                      u"rem", u"vw", u"vh", u"vm", u"ch", u"fr", kComplexClear};
// Decides whether a list text is joined to a number. The clearing entry of kUnits is absent, so it
// takes the keyword path, while "%" is present although only FillUnitsWithPercent puts it in the
// list.
constexpr const char16_t* kKnownUnits[] = {u"in", u"cm", u"mm", u"px", u"%",  u"pc", u"pt", u"em",
                                           u"ex", u"rem", u"vw", u"vh", u"vm", u"ch", u"fr"};

// A text that does not start with a number gives 0, so callers that must tell "abc" from "0" ask
// ReadTypedNumber first.
double ToNumber(const CString& text) { return std::atof(text.ToUtf8().c_str()); }

// The step of one arrow click from 0, where scaling would stay at 0: a whole pixel, point,
// millimetre, percent or viewport unit, a tenth of the larger units.
struct UnitStep {
  const char16_t* unit;
  double step;
};
constexpr UnitStep kStepsFromZero[] = {{u"in", 0.1}, {u"cm", 0.1}, {u"pc", 0.1}, {u"em", 0.1},
                                       {u"ex", 0.1}, {u"rem", 0.1}, {u"ch", 0.1}};

double StepFromZero(const CString& unit) {
  for (const UnitStep& entry : kStepsFromZero)
    if (unit == entry.unit) return entry.step;
  return 1;
}


}  // namespace

// ---- helpers ----

LRESULT CComplex::SendTo(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  // Id 0 means that the control is not bound. The result is then 0, which a list search could also
  // return as a valid index; ShowUnit therefore compares the entry's text as well.
  if (!m_dialog || !m_dialog->GetSafeHwnd() || !id) return 0;
  HWND control = ::GetDlgItem(m_dialog->GetSafeHwnd(), id);
  return control ? ::SendMessageW(control, message, wParam, lParam) : 0;
}

CString CComplex::TextOf(int id) const {
  CString text;
  if (m_dialog && m_dialog->GetSafeHwnd() && id) m_dialog->GetDlgItemText(id, text);
  return text;
}

void CComplex::SetTextOf(int id, const CString& text) const {
  if (m_dialog && m_dialog->GetSafeHwnd() && id) m_dialog->SetDlgItemText(id, text);
}

CString CComplex::ListText() const { return TextOf(m_unitListId); }

CString CComplex::TextOfItem(LRESULT index) const {
  const LRESULT length = SendTo(m_unitListId, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return CString();
  // CB_GETLBTEXTLEN does not count the terminating null that CB_GETLBTEXT writes, hence the extra
  // character.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendTo(m_unitListId, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  return CString(text.c_str());
}

void CComplex::WriteProperty(IHTMLElement* element, LPCWSTR property, const CString& value) const {
  if (!element) return;
  CElementPtr(element).SetStyleValueChecked(property ? property : static_cast<LPCWSTR>(m_property), value);
}

// The comparison is exact, case included: "px" is a unit, "PX" is handled as a keyword.
BOOL CComplex::IsKnownUnit(const CString& unit) {
  for (const char16_t* known : kKnownUnits)
    if (unit == known) return TRUE;
  return FALSE;
}

char16_t CComplex::HalfWidthNumberChar(char16_t c) {
  if (c >= u'０' && c <= u'９') return static_cast<char16_t>(u'0' + (c - u'０'));
  if (c == u'．') return u'.';
  if (c == u'－' || c == u'−') return u'-';
  if (c == u'＋') return u'+';
  if (c == u'\u3000') return u' ';
  return c;
}

// Scans between the outer blanks, accepting one point and a sign in first place only. Full-width
// "１２．５０" gives "12.5"; "1.2.3" fails at its second point, "1-2" at its sign. `number` is set only
// on success.
BOOL CComplex::ReadTypedNumber(const CString& typed, CString& number) {
  const std::u16string text(typed.GetString(), static_cast<size_t>(typed.GetLength()));
  size_t begin = 0;
  size_t end = text.size();
  auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  std::u16string plain;
  int digits = 0;
  bool point = false;
  for (size_t i = begin; i < end; ++i) {
    const char16_t c = HalfWidthNumberChar(text[i]);
    if (c >= u'0' && c <= u'9') ++digits;
    else if (c == u'.' && !point) point = true;
    else if ((c != u'-' && c != u'+') || i != begin) return FALSE;
    plain += c;
  }
  // A lone sign or point passes the scan but has no digit, so it is refused here.
  if (!digits) return FALSE;
  number = TrimNumber(CString(plain.c_str()));
  return TRUE;
}

CString CComplex::TrimNumber(const CString& text) {
  CHtmlStr number(text);
  number.TrimTrailingZeros();
  return number.GetText();
}

CString CComplex::FormatNumber(double value) {
  CString text;
  text.Format(u"%.3f", value);
  return text;
}

// ---- set-up ----

void CComplex::InitSlider() {
  // The position runs from 0 to 100, so a page step of 10 is a tenth of the track. The thumb
  // starts at 50, the point that stands for the current value after a recentring.
  SendTo(m_trackbarId, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendTo(m_trackbarId, TBM_SETLINESIZE, 0, 1);
  SendTo(m_trackbarId, TBM_SETPAGESIZE, 0, 10);
  SendTo(m_trackbarId, TBM_SETPOS, TRUE, 50);
}

void CComplex::FillUnits() {
  for (const char16_t* unit : kUnits) SendTo(m_unitListId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit));
  SendTo(m_unitListId, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"px"));
}

void CComplex::FillUnitsWithPercent() {
  FillUnits();
  // Index 6 lies between "pc" and "em" in the order of kUnits. "px" at index 3 comes before it and
  // keeps its index.
  SendTo(m_unitListId, CB_INSERTSTRING, 6, reinterpret_cast<LPARAM>(u"%"));
}

void CComplex2::Init(int trackbarId, int editId, int unitListId, int checkId, int spinId, CWnd* dialog) {
  m_trackbarId = trackbarId;
  m_editId = editId;
  m_unitListId = unitListId;
  m_checkId = checkId;
  m_spinId = spinId;
  m_dialog = dialog;
  // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, so 100 means
  // 0 to 100.
  SendTo(m_spinId, UDM_SETRANGE, 0, 100);
  FillUnitsWithPercent();
}

// ---- loading ----

void CComplex::SetValue(const CString& property, const CString& value, int flags) {
  // Property and flags must be in place before SetNumberAndUnit, because recentring the slider
  // reads the flags to decide whether the range extends below 0.
  m_property = property;
  m_flags = flags;
  if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->SetFocus();
  CHtmlStr text(value);
  SetNumberAndUnit(text.GetNumberValue(), text.GetUnitPart());
}

void CComplex::SetValueAndRange(const CString& property, const CString& value, int flags, double low, double high) {
  // SetValue recentres the slider and thereby overwrites both limits, so the caller's range has to
  // be stored after it.
  SetValue(property, value, flags);
  m_low = low;
  m_high = high;
}

void CComplex::SetNumberAndUnit(double number, const CString& unit) {
  RecentreSlider(m_property, number);
  SetEditNumber(number);
  ShowUnit(unit);
}

void CComplex::ShowUnit(const CString& unit) {
  const LRESULT index = SendTo(m_unitListId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(unit)));
  // CB_FINDSTRINGEXACT ignores case, so "PX" would find "px". Comparing the entry's own text sends
  // such a unit to the other branch, which shows it as spelled and leaves m_lastUnit alone.
  if (!unit.IsEmpty() && index != CB_ERR && TextOfItem(index) == unit) {
    SendTo(m_unitListId, CB_SETCURSEL, static_cast<WPARAM>(index));
    m_lastUnit = static_cast<int>(index);
  } else {
    SetTextOf(m_unitListId, unit);
  }
}

void CComplex::ReadFromElement(IHTMLElement* element) {
  CString value;
  if (element) CElementPtr(element).GetStyleValue0(m_property, value);
  CHtmlStr text(value);
  // The unit is selected before the slider is synchronised, since that step reads the list through
  // CurrentUnit. The call is virtual: for an empty unit CComplex keeps the list's selection,
  // CComplex2 selects "px".
  SelectUnit(text.GetUnitPart());
  SetTextOf(m_editId, text.GetNumberPart());
  SyncSliderFromEdit(element);
}

// ---- writing ----

void CComplex::OnSlider(IHTMLElement* element, LPCWSTR property) {
  // The range is not recentred here, so a trackbar position keeps its meaning throughout a drag.
  // CurrentUnit turns a keyword in the list into "px", which gives the number a unit to be written
  // with.
  const CString number = TrimNumber(FormatNumber(SliderValue()));
  const CString unit = CurrentUnit();
  WriteProperty(element, property, number + unit);
  SetTextOf(m_editId, number);
}

void CComplex::CommitValue(IHTMLElement* element, LPCWSTR property) {
  if (m_checkId && SendTo(m_checkId, BM_GETCHECK) != BST_CHECKED) return;
  if (!HasValueText(property)) return;
  WriteProperty(element, property, GetValueText());
}

void CComplex2::CommitValue(IHTMLElement* element, LPCWSTR property) {
  // The commit has to come first. Synchronising goes through CurrentUnit, which replaces a keyword
  // in the list by "px", and the keyword would be lost before it was written.
  CComplex::CommitValue(element, property);
  SyncSliderFromEdit(element);
}

void CComplex::WriteValue(IHTMLElement* element) {
  CString number, unit;
  ConvertUnit(element, number, unit);
  // A unit without a number is ConvertUnit's sign that the edit held nothing to convert, so the
  // property keeps its value.
  if (number.IsEmpty() && !unit.IsEmpty()) return;
  WriteProperty(element, nullptr, number + unit);
}

// Leaves a converted number in the edit without writing it. A list entry that is no unit still
// reaches the element, because ConvertUnit passes it to WriteKeyword itself.
void CComplex::ConvertUnitOnly(IHTMLElement* element) {
  CString number, unit;
  ConvertUnit(element, number, unit);
}

void CComplex::WriteTemplate(IHTMLElement* element, const CString& pattern) {
  if (!HasValueText()) return;
  CHtmlStr value(pattern);
  value.ReplaceAllNoCase(kWild, GetValueText());
  WriteProperty(element, nullptr, value.GetText());
  SyncSliderFromEdit(element);
}

void CComplex::WriteTemplateConverted(IHTMLElement* element, const CString& pattern) {
  CString number, unit;
  ConvertUnit(element, number, unit);
  if (number.IsEmpty() && !unit.IsEmpty()) return;
  CHtmlStr value(pattern);
  value.ReplaceAllNoCase(kWild, number + unit);
  WriteProperty(element, nullptr, value.GetText());
}

void CComplex::OnEditChanged(IHTMLElement* element, LPCWSTR property) {
  CommitValue(element, property);
  SyncSliderFromEdit(element);
}

void CComplex::WriteKeyword(const CString& text, IHTMLElement* element) {
  if (element) {
    // The clearing entry is a command and not a CSS value, so it removes the property instead of
    // being written.
    if (text == kComplexClear) CElementPtr(element).RemoveStyleProperty(m_property);
    else WriteProperty(element, nullptr, text);
  }
  // Puts the list back on the unit the number refers to, even without an element.
  RestoreUnit();
}

// ---- reading ----

CString CComplex::GetValueText() {
  const CString typed = TextOf(m_editId);
  CString number;
  if (!ReadTypedNumber(typed, number)) number = TrimNumber(typed);
  const CString list = ListText();
  // A keyword stands alone: any number left in the edit is dropped from the result.
  return IsKnownUnit(list) ? number + list : list;
}

BOOL CComplex::HasValueText(LPCWSTR property) {
  if (!IsKnownUnit(ListText())) return TRUE;
  CString number;
  if (!ReadTypedNumber(TextOf(m_editId), number)) return FALSE;
  // A negative size would go into the page as a declaration the page cannot use.
  return number.Left(1) != u"-" || ToNumber(number) == 0 || !RefusesNegative(property ? CString(property) : m_property);
}

// Matching by ending covers whole families: "border-left-width" and "max-width" by "width",
// "line-height" by "height", "column-gap" by "gap". Radii are matched anywhere in the name,
// paddings by their start.
bool CComplex::RefusesNegative(const CString& property) {
  CString name = property;
  name.Trim();
  name.MakeLower();
  const auto endsWith = [&name](const char16_t* tail) {
    const int length = CString(tail).GetLength();
    return name.GetLength() >= length && name.Right(length) == tail;
  };
  return name.Left(7) == u"padding" || name == u"font-size" || name.Find(u"radius") >= 0 || endsWith(u"width") ||
         endsWith(u"height") || endsWith(u"gap");
}

CString CComplex::ValueText() { return TextOf(m_editId) + CurrentUnit(); }

CString CComplex::SliderValueText(IHTMLElement*, LPCWSTR) {
  const CString number = TrimNumber(FormatNumber(SliderValue()));
  const CString unit = CurrentUnit();
  SetTextOf(m_editId, number);
  return number + unit;
}

void CComplex::ShowSliderValue(LPCWSTR) { SetTextOf(m_editId, TrimNumber(FormatNumber(SliderValue()))); }

// Not a plain read: a list text that is no unit is replaced by "px" in the control too. Callers
// that still need the keyword must read ListText first.
CString CComplex::CurrentUnit() {
  const CString list = ListText();
  if (IsKnownUnit(list)) return list;
  SelectPx();
  return u"px";
}

double CComplex::InlineValuePx(IHTMLElement* element) {
  if (!element) return 0;
  CString value;
  CElementPtr(element).GetStyleValue0(m_property, value);
  CHtmlStr text(value);
  // UnitFactor gives units per pixel, so dividing yields pixels: if an inch measures 96 pixels,
  // 2in gives 2 / (1/96) = 192.
  return text.GetNumberValue() / UnitFactor(text.GetUnitPart(), element);
}

int CComplex::ScreenPixelsPerInch() { return GetScreenDpiX(); }

// Maps the position to a value in three straight pieces that meet at 0.5 and 0.8, so the value
// never jumps. With limits 0 and 20, position 50 gives 10, position 80 gives 10 + 0.3 * 8 * 20 =
// 58, and position 100 gives 58 + 0.2 * 64 * 20 = 314. The top thus lies far above m_high.
double CComplex::SliderValue() const {
  const int position = static_cast<int>(SendTo(m_trackbarId, TBM_GETPOS));
  const int span = m_trackMax - m_trackMin;
  // An empty track would divide by zero; it counts as the left end and gives m_low.
  const double t = span ? static_cast<double>(position - m_trackMin) / span : 0;
  const double r = m_high - m_low;
  const double half = m_low + 0.5 * r;
  if (t <= 0.5) return m_low + t * r;
  if (t <= 0.8) return half + (t - 0.5) * 8 * r;
  return half + 0.3 * 8 * r + (t - 0.8) * 64 * r;
}

// ---- other ----

void CComplex::SyncSliderFromEdit(IHTMLElement* element) {
  RecentreOnText(m_property, TextOf(m_editId) + CurrentUnit(), m_flags, element);
}

void CComplex::RecentreOnText(const CString& property, const CString& text, int flags, IHTMLElement*) {
  m_flags = flags;
  RecentreSlider(property, CHtmlStr(text).GetNumberValue());
}

void CComplex::RecentreSlider(const CString& property, double value) {
  m_property = property;
  // The limits are chosen so that their midpoint is the value when it is 1 or more: 10 gives 0 to
  // 20, or with flag 4 -2 to 22. The bounds of -1 and 1 keep the range at least 2 wide, so the
  // slider still moves for a value of 0.
  m_low = (m_flags & 4) ? 2 * std::min(value, -1.0) : 0;
  m_high = 2 * std::max(value, 1.0) - m_low;
  m_trackMin = 0;
  m_trackMax = 100;
  SendTo(m_trackbarId, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendTo(m_trackbarId, TBM_SETPOS, TRUE, 50);
}

void CComplex::SpinStep(BOOL up) {
  const double number = ToNumber(TextOf(m_editId));
  double value = number * (up ? 1.1 : 0.9);
  // Only a step of its own moves a value off 0 (an unset margin, a letter spacing of normal);
  // down from 0 only where the slider takes negative values.
  if (number == 0) {
    const double step = StepFromZero(ListText());
    value = up ? step : (m_flags & 4) ? -step : 0;
  }
  SetEditNumber(value);
  // Recentres on the new value, so that a later drag starts from what the edit shows.
  RecentreSlider(m_property, value);
}

void CComplex::SelectUnit(const CString& unit) {
  CString text = unit;
  text.Trim();
  if (text.IsEmpty()) return;
  const LRESULT index = SendTo(m_unitListId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
  // A unit missing from the list clears the selection, as index -1 does.
  SendTo(m_unitListId, CB_SETCURSEL, static_cast<WPARAM>(index == CB_ERR ? -1 : index));
}

void CComplex2::SelectUnit(const CString& unit) {
  CString text = unit;
  text.Trim();
  CComplex::SelectUnit(text.IsEmpty() ? CString(u"px") : text);
}

void CComplex::SelectPx() {
  const LRESULT index = SendTo(m_unitListId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(u"px"));
  if (index != CB_ERR) SendTo(m_unitListId, CB_SETCURSEL, static_cast<WPARAM>(index));
}

// While m_lastUnit is still -1 this clears the list's selection.
void CComplex::RestoreUnit() { SendTo(m_unitListId, CB_SETCURSEL, static_cast<WPARAM>(m_lastUnit)); }

void CComplex::SetEditNumber(double value) { SetTextOf(m_editId, FormatNumber(value)); }

void CComplex::SetSliderRange(double low, double high) {
  m_low = low;
  m_high = high;
}

void CComplex::ConvertUnit(IHTMLElement* element, CString& number, CString& unit) {
  const CString text = ListText();
  if (!IsKnownUnit(text)) {
    // The number means nothing beside a keyword. `number` and `unit` stay empty on this path.
    SetTextOf(m_editId, u"");
    WriteKeyword(text, element);
    return;
  }
  const int index = static_cast<int>(SendTo(m_unitListId, CB_GETCURSEL));
  // The number still refers to the unit selected before this change, and the list already shows
  // the new one. Without a recorded index the number counts as pixels.
  CString previous = u"px";
  if (m_lastUnit >= 0) previous = TextOfItem(m_lastUnit);
  CString typed;
  if (!ReadTypedNumber(TextOf(m_editId), typed) || !HasValueText()) {
    // A text that is no number, or a number the property refuses, has nothing to convert: the
    // unit changes and nothing is written.
    m_lastUnit = index;
    unit = text;
    return;
  }
  // Converts by way of pixels: if an inch measures 96 pixels, 2in is 192 pixels, and 192 * (1/96)
  // leads back to 2.
  const double pixels = ToNumber(typed) / UnitFactor(previous, element);
  const double converted = pixels * UnitFactor(text, element);
  number = FormatNumber(converted);
  SetTextOf(m_editId, number);
  SyncSliderFromEdit(element);
  SetTextOf(m_editId, number);
  // Recorded only after the conversion, which needed the old index; the next change of unit starts
  // from here.
  m_lastUnit = index;
  unit = text;
}

void CComplex::UnitFactors(const CString& unit, IHTMLElement* element, double& generic, double& horizontal,
                           double& vertical) const {
  CString u = unit;
  u.Trim();
  generic = horizontal = vertical = 1;
  if (u.IsEmpty()) return;
  CCssLengthConv conv;
  conv.SetElement(element);
  // A length the converter cannot measure (no element, no layout) keeps the number as it is
  // rather than dividing by zero.
  auto per = [&conv, &u](int kind) {
    // Measures one unit in pixels and inverts it: if 1% is 4 pixels, the factor is 0.25 and 200
    // pixels become 50%.
    const double pixels = conv.CssLengthToPixels(1, u, kind);
    return pixels > 0 && std::isfinite(pixels) ? 1 / pixels : 1.0;
  };
  if (u == u"%") {
    // A percentage of the font size has no axis, so all three factors agree. For other properties
    // the two axes are measured separately and `generic` stays 1, which leaves the number
    // unchanged when no axis flag is set.
    if (m_property.CompareNoCase(u"font-size") == 0) {
      generic = horizontal = vertical = per(5);
    } else {
      horizontal = per(6);
      vertical = per(7);
    }
    return;
  }
  generic = horizontal = vertical = per(1);
}

double CComplex::UnitFactor(const CString& unit, IHTMLElement* element) const {
  double generic = 1, horizontal = 1, vertical = 1;
  // An unknown or empty unit is measured as "px". The axis bits matter for "%" alone, since the
  // other units get the same factor on all axes.
  UnitFactors(IsKnownUnit(unit) ? unit : CString(u"px"), element, generic, horizontal, vertical);
  switch (m_flags & 3) {
    case 1: return vertical;
    case 2: return horizontal;
    default: return generic;
  }
}
