#pragma once
// CTB_Borders (dialog 294): the panel of "境界線の総合設定". A small box with buttons on its
// four sides, its four corners, one for the whole border, one for all corners and one for the
// outline. Resting on a button opens beside it the border slider bound to that side, the whole
// border or the outline, or the radius panel bound to that corner or all corners; both are
// members, and this panel turns their reports into writes on the element the design view acts
// on, each followed by the element's source and the modified mark.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/DlgBn.h"
#include "panels/TB_Base.h"
#include "panels/TB_BorderSlider.h"
#include "panels/TB_Radius.h"
#include "widgets/MyImageList.h"

class CTB_Borders : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Borders)

 public:
  static constexpr UINT IDD = 294;

  explicit CTB_Borders(CWnd* parent = nullptr);
  ~CTB_Borders() override;

  // Opens the sub-panel of the button standing for `value` beside it.
  void ShowChoice(int value);
  // Binds the shown sub-panel to the design view's target element.
  void BindChoice(int value);

  BOOL OwnsWindow(HWND hwnd) override;
  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;
  virtual void OnSubPanelChanging(CTB_Base* child, int detail);
  BOOL OnInitDialog() override;

  int GetCurrentChoice() const { return m_choice; }
  IHTMLElement* GetElement() const { return m_element; }
  CDlgBn* FindButton(int value) const { return m_buttons.FindValue(value); }

  CImgListA m_imageLists;
  CTB_BorderSlider m_slider;
  CTB_Radius m_radius;

 protected:
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(UINT flags, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void HideSubPanels();
  void Refresh();
  int m_choice = -1;
  CElementPtr m_element;
  CBtnA m_buttons;
  CMyImageList m_glyphs;
};
