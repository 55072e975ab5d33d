#pragma once
// CTB_BoxModel (dialog 307): the panel of "ボックスモデル操作". A box-model diagram (margin
// around padding around the content) with ten buttons: the four margins, the four paddings,
// the height and the width. Resting on a button opens the value slider beside it, bound to
// that property of the element the design view acts on; the slider's moves and typed numbers
// are written to the element, whose source follows with the modified mark.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/DlgBn.h"
#include "panels/TB_Base.h"
#include "panels/TB_Slider.h"
#include "widgets/MyBitmap.h"
#include "widgets/MyImageList.h"

class CTB_BoxModel : public CTB_Base {
  DECLARE_DYNAMIC(CTB_BoxModel)

 public:
  static constexpr UINT IDD = 307;
  static constexpr UINT IDR_DIAGRAM = 306;

  explicit CTB_BoxModel(CWnd* parent = nullptr);
  ~CTB_BoxModel() override;

  BOOL OwnsWindow(HWND hwnd) override;
  void OnChildSliderChanging(CTB_Base* child, int detail) override;
  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;
  BOOL OnInitDialog() override;

  int GetCurrentButton() const { return m_current; }
  IHTMLElement* GetElement() const { return m_element; }
  CDlgBn* FindButton(int value) const { return m_buttons.FindValue(value); }

  CTB_Slider m_slider;

 protected:
  void ShowSliderFor(int value);
  void BindSlider();
  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

 private:
  void Refresh();
  MyBitmap m_diagram;
  CMyImageList m_glyphs;
  CImgListA m_imageLists;
  CBtnA m_buttons;
  int m_current = -1;
  CElementPtr m_element;
};
