#pragma once
// CTB_Radius (dialog 295): the rounding of one corner of an element's border, or of all four:
// one embedded value slider for the horizontal and one for the vertical radius, both writing
// the whole "border-radius" with only that corner's radius changed. The borders panel owns it,
// sets the corner and binds it when it is shown.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/TB_Base.h"
#include "panels/TB_Slider.h"

class CTB_Radius : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Radius)

 public:
  static constexpr UINT IDD = 295;
  static constexpr int IDC_CAPTION = 1147;

  explicit CTB_Radius(CWnd* parent = nullptr) : CTB_Base(IDD, parent) {}
  ~CTB_Radius() override;

  // Stores the element, shows the caption (when given) and loads both sliders with the
  // radii of the corner the owner set (the corner argument is not used).
  void Bind(int corner, IHTMLElement* element, const CString& caption);
  // The element's border-radius in its four-and-four form, "~~wild~~" in place of the edited
  // radii; empty without an element.
  CString BuildTemplate(BOOL horizontal) const;
  void SetCorner(int corner) { m_corner = corner; }
  int GetCorner() const { return m_corner; }
  IHTMLElement* GetElement() const { return m_element; }

  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;
  // A slider moved (APN_PANEL_DIRTY): it writes the template with its value.
  void OnChildSliderChanging(CTB_Base* child, int detail) override;
  BOOL OnInitDialog() override;

  CTB_Slider m_horizontal;
  CTB_Slider m_vertical;

 protected:
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CElementPtr m_element;
  int m_corner = 1;
};
