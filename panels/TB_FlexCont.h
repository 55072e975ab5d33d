#pragma once
// CTB_FlexCont (dialog 320): the panel of "フレックスボックス". It makes the element the design
// view acts on a flex container and sets its direction, alignments and wrapping from plain
// choices (the items are pieces on a skewer, the main axis the skewer); the growth, shrink and
// basis chosen here go to every child element. A value slider beside the basis button edits
// the basis.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/DlgBn.h"
#include "panels/TB_Base.h"
#include "panels/TB_Slider.h"

class CTB_FlexCont : public CTB_Base {
  DECLARE_DYNAMIC(CTB_FlexCont)

 public:
  static constexpr UINT IDD = 320;
  static constexpr int IDC_DIRECTION = 1012;
  static constexpr int IDC_ALIGN_ITEMS = 1013;
  static constexpr int IDC_JUSTIFY = 1014;
  static constexpr int IDC_WRAP = 1015;
  static constexpr int IDC_ALIGN_CONTENT = 1016;
  static constexpr int IDC_GROW = 1017;
  static constexpr int IDC_SHRINK = 1018;
  static constexpr int IDC_BASIS = 1004;

  explicit CTB_FlexCont(CWnd* parent = nullptr);
  ~CTB_FlexCont() override;

  BOOL OwnsWindow(HWND hwnd) override;
  void OnChildSliderChanging(CTB_Base* child, int detail) override;
  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;
  BOOL OnInitDialog() override;

  // A block becomes "flex", anything whose display names "inline" "inline-flex".
  static void EnsureFlexDisplay(const CElementPtr& container);
  // Writes the value to the property of every child element of the container.
  static void SetOnChildren(const CElementPtr& container, LPCWSTR property, const CString& value);
  // The value an entry of the grow or the shrink list stands for ("3倍" 3, "1/4倍" 4).
  static CString GrowValue(const CString& entry);
  static CString ShrinkValue(const CString& entry);

  IHTMLElement* GetElement() const { return m_element; }
  CDlgBn& GetBasisButton() { return m_basisButton; }

  CTB_Slider m_slider;

 protected:
  void FillLists();
  void Refresh();
  void BindBasisSlider();
  void WriteBasis(const CString& value);
  void OnKeywordSelect(UINT id);
  void OnGrowSelect();
  void OnShrinkSelect();
  bool ListHasFocus(int id) const;
  void Written();

  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnMouseMove(UINT flags, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  CElementPtr m_element;
  CDlgBn m_basisButton;
};
