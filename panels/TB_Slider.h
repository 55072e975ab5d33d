#pragma once
// CTB_Slider: the value slider panel (dialog 283): a caption, a trackbar, a number edit with
// spin arrows and a unit list editing one numeric CSS property through one value-with-unit
// editor. A slider of the main tool bars, given its property (SetStyleProperty), edits the
// design view's target itself and hands each value to the style sink as a typed style change.
// A slider hosted in another panel only reports what the user does (APN_PANEL_DIRTY,
// APN_PANEL_SLIDER_RELEASED, APN_PANEL_VALUE_SET to its host); the host decides when to write,
// with the apply operations below.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/Complex.h"
#include "panels/TB_Base.h"

class CTB_Slider : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Slider)

 public:
  static constexpr UINT IDD = 283;
  static constexpr int IDC_CAPTION = 1136;
  static constexpr int IDC_TRACKBAR = 1027;
  static constexpr int IDC_NUMBER = 1016;
  static constexpr int IDC_SPIN = 1102;
  static constexpr int IDC_UNITS = 1013;

  explicit CTB_Slider(CWnd* parent = nullptr);
  ~CTB_Slider() override;

  // ---- overrides of the panel base ----
  // The edit's text followed by the current unit ("px" for a list entry that is no unit).
  CString& GetParameter(CString& out) override;
  // Marked dirty; detail 1 writes the trackbar's value, detail 2 the converted value.
  void Exchange(IHTMLElement* element, int detail) override;
  // Stores property and target and loads the element's value of the property, the value in
  // force where the style names no length (ValueInForce).
  void BindToElement(const CString& property, IHTMLElement* element) override;
  // A main bar's slider shows the value of the design view's target before it is shown.
  void RefreshBeforeShow() override;

  // ---- the slider's own operations, in their order ----
  // Writes the typed value to the element and re-centres the trackbar (code 47 at the owner).
  virtual void CommitValue(IHTMLElement* element, int detail);
  // Re-centres the trackbar on the typed value and releases the target (code 46).
  virtual void OnSliderReleased(IHTMLElement* element, int detail);

  // ---- binding ----
  void BindToElementWithCaption(const CString& property, IHTMLElement* element, const CString& caption);
  void Bind(const CString& property, const CString& value, const CString& caption, int flags);
  void SetCaption(const CString& text);
  void BindToCornerRadius(int corner, IHTMLElement* element);
  void BindToCornerRadiusV(int corner, IHTMLElement* element);

  // ---- reading ----
  BOOL IsEditFocused() const;
  BOOL IsUnitListFocused() const;
  static int MaxOffsetSize(IHTMLElement* element);
  // What a panel starts from for the element's value of the property: the value itself when it
  // is a length; for a font size or line height that names none ("medium", "normal", nothing,
  // a line height's bare factor), the pixels the element's text is drawn with, so that a step
  // moves from what the user sees rather than from 0.
  static CString ValueInForce(const CString& property, const CString& value, IHTMLElement* element);

  // ---- writing (detail 1: the trackbar moved, 2: the unit changed; others write nothing) ----
  void ApplyToSelection(int detail);
  void ApplyToTarget(int detail);
  void ApplyTemplateTo(int detail, const CString& pattern, IHTMLElement* element);
  // The same write, left to the caller to commit; false when nothing was written.
  bool WriteTemplateTo(int detail, const CString& pattern, IHTMLElement* element);
  void ApplyTemplate(IHTMLElement* element, int detail, const CString& pattern);

  CComplex2& GetEditor() { return m_editor; }
  const CString& GetProperty() const { return m_property; }
  IHTMLElement* GetTarget() const { return m_target; }

  BOOL OnInitDialog() override;

 protected:
  DECLARE_MESSAGE_MAP()
  // WM_HSCROLL of the trackbar (a trackbar is no scroll bar, so the raw message).
  LRESULT OnTrackbarScroll(WPARAM wParam, LPARAM lParam);
  void OnNumberChanged();
  void OnUnitChanged();
  void OnSpin(NMHDR* header, LRESULT* result);
  // A main bar's slider: given its property and a sink, it writes its changes itself.
  bool HandsOwnChanges() const { return !m_styleProperty.IsEmpty() && m_roles.styleSink; }
  // The typed number goes on the design view's target as one undo step, and the trackbar is
  // centred on it.
  void CommitTypedValue();

  CComplex2 m_editor;
  CString m_property;
  CElementPtr m_target;

 private:
  void BindToCorner(int corner, IHTMLElement* element, bool vertical);
};
