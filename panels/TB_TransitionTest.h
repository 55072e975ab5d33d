#pragma once
// CTB_TransitionTest (dialog 316): the trial panel of the transition panel. Bound to one
// property of the element, it lets the user change that property's value with an embedded
// border slider (its kind list hidden) so that the page plays the transition; when it hides,
// the element's inline style is put back exactly as it was when the panel was bound.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "panels/TB_BorderSlider.h"

class CTB_TransitionTest : public CTB_Base {
  DECLARE_DYNAMIC(CTB_TransitionTest)

 public:
  static constexpr UINT IDD = 316;
  static constexpr int IDC_TEST = 1004;

  explicit CTB_TransitionTest(CWnd* parent = nullptr);
  ~CTB_TransitionTest() override;

  BOOL OnInitDialog() override;
  BOOL OwnsWindow(HWND hwnd) override;
  // Keeps the element and the property and saves the element's inline style text.
  void BindToElement(const CString& property, IHTMLElement* element) override;
  // Writes the trial value: the colour for a colour property, else the number and unit.
  void OnTest();
  // Puts the inline style saved at binding back.
  void RestoreStyle();

  const CString& GetProperty() const { return m_property; }
  const CString& GetSavedStyle() const { return m_savedStyle; }

  CTB_BorderSlider m_slider;

 protected:
  void EmbedSlider();
  void LoadSlider();
  void WriteTrial(const CString& value);
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_property;
  CElementPtr m_element;
  CString m_savedStyle;
};
