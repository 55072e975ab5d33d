#pragma once
// CTB_Shadow (dialog 297): the panel of "影の編集". It edits the element's box-shadow list one
// shadow and one part at a time: five buttons on a picture of a shadowed box stand for the
// horizontal and vertical offsets, the blur, the spread and the colour; resting on a length
// button opens the value slider bound to that part of the chosen shadow, resting on the colour
// button opens the colour panel. A list chooses the shadow (its last entry adds one) and a
// second list switches the chosen shadow between inside and outside.
//
// The text-shadow panel (CTB_TextShadow) is this panel on another property, dialog and
// picture, without the inside/outside list.
//
// Threads: UI thread only.
#include "element/ElementPtr.h"
#include "panels/DlgBn.h"
#include "panels/TB_Base.h"
#include "panels/TB_Color.h"
#include "panels/TB_Slider.h"
#include "widgets/MyBitmap.h"
#include "widgets/MyImageList.h"

class CTB_Shadow : public CTB_Base {
  DECLARE_DYNAMIC(CTB_Shadow)

 public:
  static constexpr UINT IDD = 297;
  static constexpr UINT IDR_PICTURE = 302;
  static constexpr int IDC_SHADOWS = 1012;
  static constexpr int IDC_INSET = 1013;
  // The text of a shadow the list's last entry adds.
  static constexpr const char16_t* kNewShadow = u"0px 0px 0px 0px gray";

  explicit CTB_Shadow(CWnd* parent = nullptr);
  ~CTB_Shadow() override;

  BOOL OwnsWindow(HWND hwnd) override;
  void OnChildSliderReleased(CTB_Base* child, int detail) override;
  void OnChildValueEdited(CTB_Base* child, int detail) override;
  // A slider moved (APN_PANEL_DIRTY): it writes the template with its value.
  void OnChildSliderChanging(CTB_Base* child, int detail) override;
  BOOL OnInitDialog() override;

  // The element's shadow list with "~~wild~~" in place of the current part of the current
  // shadow; the list unchanged when that shadow does not exist; empty without an element.
  CString BuildTemplate() const;
  // The value after adding a new shadow to `value`: a list that holds no shadow ("none" or
  // nothing) becomes the new shadow alone.
  static CString AppendShadow(const CString& value);
  // The colour chosen in the colour panel, written into the current part of the current shadow.
  void ApplyColor(COLORREF colour);

  const CString& GetProperty() const { return m_property; }
  int GetCurrentPart() const { return m_currentPart; }
  int GetCurrentShadow() const { return m_currentShadow; }
  IHTMLElement* GetElement() const { return m_element; }
  CDlgBn* FindButton(int value) const { return m_buttons.FindValue(value); }

  CTB_Slider m_slider;
  CTB_Color m_colour;

 protected:
  // For the text-shadow panel: its own dialog, picture and property; no inside/outside list.
  CTB_Shadow(UINT templateId, UINT pictureId, const char16_t* property, CWnd* parent);

  void ShowPartPanel(int value);
  void BindPartPanel();
  void RefillShadows();
  void RefillInset();
  void OnShadowChosen();
  void OnInsetChosen();
  void Refresh();
  CString ReadValue() const;

  LRESULT OnAppNotify(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint point);
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()

  struct PartButton {
    UINT id;
    int value;
  };
  // The buttons in the order they are attached; values 0 to 4 are the parts.
  PartButton m_order[5];

 private:
  CBtnA m_buttons;
  CImgListA m_imageLists;
  CMyImageList m_glyphs;
  MyBitmap m_picture;
  int m_currentPart = -1;
  CElementPtr m_element;
  int m_currentShadow = 0;
  UINT m_pictureId;
  CString m_property;
  bool m_hasInset;
};
