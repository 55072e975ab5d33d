#pragma once
// CComplex: binds a number edit, a unit list, a trackbar, an optional check box and an
// optional spin of a dialog into one editor of a numeric CSS value with a unit for one
// property. It keeps the three controls consistent, converts the number when the unit
// changes, and writes number and unit into an element's inline style. The trackbar is not
// linear: its middle stands for the current value, the next three tenths move 8 times as
// fast and the last fifth 64 times, so one trackbar covers small corrections and large jumps.
// It is not a window: the hosting dialog routes its controls' notifications to it.
//
// CComplex2 re-centres the trackbar after committing and selects "px" for an empty unit.
//
// Threads: UI thread only.
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"

struct IHTMLElement;
class CWnd;

class CComplex : public CObject {
 public:
  CComplex() = default;
  explicit CComplex(CWnd* dialog) : m_dialog(dialog) {}
  CComplex(int trackbarId, int editId, int unitListId, int checkId, CWnd* dialog)
      : m_trackbarId(trackbarId), m_editId(editId), m_unitListId(unitListId), m_checkId(checkId), m_dialog(dialog) {}
  CComplex(const CComplex&) = default;
  CComplex& operator=(const CComplex&) = default;
  ~CComplex() override = default;

  // ---- the editor's own operations, in their order ----
  // Writes the trackbar's value (number trimmed, current unit) to `property` (null: the own).
  virtual void OnSlider(IHTMLElement* element, LPCWSTR property);
  // Writes the typed value (GetValueText) unless a bound check box is unchecked or the edit
  // holds no number for the unit shown: a half-typed or mistyped number writes nothing.
  virtual void CommitValue(IHTMLElement* element, LPCWSTR property);
  // Converts the number to the chosen unit and writes it ("消去" removes the property).
  virtual void WriteValue(IHTMLElement* element);
  // Selects the unit list's entry equal to the trimmed text; nothing for an empty text.
  virtual void SelectUnit(const CString& unit);

  // ---- set-up ----
  void InitSlider();
  void FillUnits();
  void FillUnitsWithPercent();

  // ---- loading ----
  void SetValue(const CString& property, const CString& value, int flags);
  void SetValueAndRange(const CString& property, const CString& value, int flags, double low, double high);
  void ReadFromElement(IHTMLElement* element);
  void SetNumberAndUnit(double number, const CString& unit);
  void ShowUnit(const CString& unit);

  // ---- writing ----
  void ConvertUnitOnly(IHTMLElement* element);
  void WriteTemplate(IHTMLElement* element, const CString& pattern);
  void WriteTemplateConverted(IHTMLElement* element, const CString& pattern);
  void OnEditChanged(IHTMLElement* element, LPCWSTR property);
  void WriteKeyword(const CString& text, IHTMLElement* element);

  // ---- reading without writing ----
  // The trimmed number with the unit when the list shows a known unit, else the list's text.
  CString GetValueText();
  // Whether GetValueText is a value to write to `property` (null: the own): a list entry that
  // is no unit, or a typed number the property takes (no negative size, padding or width).
  BOOL HasValueText(LPCWSTR property = nullptr);
  // The edit's text as it stands followed by the current unit.
  CString ValueText();
  CString SliderValueText(IHTMLElement* element, LPCWSTR property);
  void ShowSliderValue(LPCWSTR property);
  // The unit list's text; a text that is no unit is replaced by "px" in the list.
  CString CurrentUnit();
  double InlineValuePx(IHTMLElement* element);
  static int ScreenPixelsPerInch();
  double SliderValue() const;

  // ---- other ----
  void SyncSliderFromEdit(IHTMLElement* element);
  void RecentreOnText(const CString& property, const CString& text, int flags, IHTMLElement* element);
  void RecentreSlider(const CString& property, double value);
  // One arrow click: the number grows or shrinks by a tenth; from 0 it moves by the unit's own
  // step (1 px, a tenth of an em or cm), downwards only where negative values are allowed (flag 4).
  void SpinStep(BOOL up);
  void SelectPx();
  void RestoreUnit();
  void SetEditNumber(double value);
  void SetSliderRange(double low, double high);
  // Converts the edit's number from the previous unit to the chosen one; the texts written
  // to `number` and `unit` stay empty for a list entry that is no unit, and `number` alone
  // for an edit that holds no number (nothing to convert, nothing to write).
  void ConvertUnit(IHTMLElement* element, CString& number, CString& unit);
  // Units per pixel of `unit` for the element: for the generic, horizontal and vertical axes.
  void UnitFactors(const CString& unit, IHTMLElement* element, double& generic, double& horizontal,
                   double& vertical) const;
  double UnitFactor(const CString& unit, IHTMLElement* element) const;

  static BOOL IsKnownUnit(const CString& unit);
  // A typed number, blanks around it and full-width digits, sign and point allowed, gives its
  // trimmed half-width text; anything else ("abc", "-", "20px", "") is no number.
  static BOOL ReadTypedNumber(const CString& typed, CString& number);
  // Whether CSS refuses a negative value of the property: sizes, paddings, border and column
  // widths, gaps, radii, the font size and the line height. Margins, indents, spacings and
  // offsets take one.
  static bool RefusesNegative(const CString& property);
  // A Japanese keyboard easily types the full-width forms of digits, sign, point and blank:
  // their half-width counterparts; any other character as it is.
  static char16_t HalfWidthNumberChar(char16_t c);
  // "12.500" gives "12.5", "12.000" gives "12"; a text without "." stays.
  static CString TrimNumber(const CString& text);
  static CString FormatNumber(double value);

  const CString& GetProperty() const { return m_property; }
  int GetFlags() const { return m_flags; }
  int GetLastUnitIndex() const { return m_lastUnit; }
  double GetLow() const { return m_low; }
  double GetHigh() const { return m_high; }

  int m_trackbarId = 0;
  int m_editId = 0;
  int m_unitListId = 0;
  int m_checkId = 0;
  int m_spinId = 0;
  CWnd* m_dialog = nullptr;  // holds the controls; not owned
  int m_trackMin = 0;
  int m_trackMax = 100;
  // Bits 0-1: the axis for percentages (1 vertical, 2 horizontal, else none); bit 2 (4):
  // negative values on the slider.
  int m_flags = 0;
  int m_lastUnit = -1;  // the list index the edit's number refers to; -1: "px"
  CString m_property;
  double m_low = 0;
  double m_high = 0;

 protected:
  LRESULT SendTo(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  CString TextOf(int id) const;
  void SetTextOf(int id, const CString& text) const;
  CString ListText() const;
  CString TextOfItem(LRESULT index) const;
  void WriteProperty(IHTMLElement* element, LPCWSTR property, const CString& value) const;
};

class CComplex2 : public CComplex {
 public:
  using CComplex::CComplex;
  void Init(int trackbarId, int editId, int unitListId, int checkId, int spinId, CWnd* dialog);
  void CommitValue(IHTMLElement* element, LPCWSTR property) override;
  void SelectUnit(const CString& unit) override;
};
