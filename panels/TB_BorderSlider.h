#pragma once
// CTB_BorderSlider (dialog 284): edits one border of an element, or its outline: the width
// with a slider, a number edit, spin arrows and a unit list, the kind with a list of Japanese
// names, and the colour with a colour button. Bound to a prefix ("border-left", "border",
// "outline", "column-rule"), it writes prefix + "-width", "-style" and "-color". It reports
// every change to its owner; the owner decides when it writes, by calling its operations with
// the element:
//   trackbar moved          APN_PANEL_DIRTY 1 (release: also APN_PANEL_SLIDER_RELEASED 1)
//   unit chosen             APN_PANEL_DIRTY 2
//   colour chosen           APN_PANEL_DIRTY 3
//   kind chosen             APN_PANEL_DIRTY 4
//   width typed             APN_PANEL_VALUE_SET 5 (only while the edit has the focus)
//
// Threads: UI thread only.
#include "panels/Complex.h"
#include "panels/TB_Base.h"
#include "panels/WColButton.h"

class CTB_BorderSlider : public CTB_Base {
  DECLARE_DYNAMIC(CTB_BorderSlider)

 public:
  static constexpr UINT IDD = 284;
  static constexpr int IDC_CAPTION = 1136;
  static constexpr int IDC_COLOUR = 1004;
  static constexpr int IDC_KINDS = 1012;
  static constexpr int IDC_SPIN = 1102;
  static constexpr int IDC_NUMBER = 1016;
  static constexpr int IDC_TRACKBAR = 1027;
  static constexpr int IDC_UNITS = 1013;

  explicit CTB_BorderSlider(CWnd* parent = nullptr);
  ~CTB_BorderSlider() override;

  // Binds to the prefix and shows the element's width, kind and colour of that border.
  void BindSide(const CString& prefix, IHTMLElement* element, const CString& caption);
  void BindWithValue(const CString& prefix, const CString& value, double minimum, double maximum);
  void SetCaption(const CString& text);
  void ShowStyleList(BOOL show);
  CString GetColorText() const { return m_colour.GetColorText(); }
  CString GetValueText() { return m_editor.GetValueText(); }
  void TakeSliderValue(IHTMLElement* element, LPCWSTR property) { m_editor.SliderValueText(element, property); }
  void ConvertUnit(IHTMLElement* element) { m_editor.ConvertUnitOnly(element); }
  void SyncSlider(IHTMLElement* element) { m_editor.SyncSliderFromEdit(element); }

  // Placed and shown by the anchor, its controls painted at once.
  void ShowAt(const RECT* anchor) override;
  BOOL OwnsWindow(HWND hwnd) override;
  // Writes what the detail names: 1 the trackbar's width, 2 the width in the chosen unit,
  // 3 the colour, 4 the kind. Marks the panel dirty when it wrote.
  void Exchange(IHTMLElement* element, int detail) override;
  virtual void OnSliderReleased(IHTMLElement* element);
  // Writes the typed width and re-centres the trackbar on it.
  virtual void OnEditChanged(IHTMLElement* element);
  BOOL OnInitDialog() override;

  const CString& GetPrefix() const { return m_prefix; }
  CComplex2& GetEditor() { return m_editor; }
  CWColButton m_colour;

 protected:
  LRESULT OnTrackbarScroll(WPARAM wParam, LPARAM lParam);
  void OnUnitChanged();
  void OnKindChanged();
  void OnNumberChanged();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void SendToDescendants(UINT code);
  CComplex2 m_editor;
  CString m_prefix;
};
