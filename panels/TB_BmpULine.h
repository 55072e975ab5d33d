#pragma once
// CTB_BmpULine: the image decoration line panel. It composes a CSS background value from an
// image picked in the pop-up image list of its image button, repeated along the bottom, middle
// or top of the element, and previews it. The main frame reads the value (GetParameter) and
// applies it; every change marks the panel dirty so that it applies at once.
//
// Threads: UI thread only.
#include "panels/ImgButton.h"
#include "panels/TB_Base.h"
#include "dialogs/ImgBox.h"

class CTB_BmpULine : public CTB_Base {
 public:
  static constexpr UINT IDD = 257;
  static constexpr int IDC_IMAGE = 1124;
  static constexpr int IDC_PREVIEW_FRAME = 1125;
  static constexpr int IDC_POSITION = 1012;

  CTB_BmpULine() : CTB_BmpULine(IDD) {}

  // "url('path') repeat-x <position> left".
  CString& GetParameter(CString& out) override;
  // The pop-up image list's windows are the panel's too.
  BOOL OwnsWindow(HWND hwnd) override;
  // "bottom", "center" or "top" by the position list (anything else: "bottom").
  virtual CString GetPositionText();
  // Shows the current choice in the preview box.
  virtual void UpdatePreview();

  BOOL OnInitDialog() override;

  // url('path') with blanks, quotes, brackets, backslashes, per cents and control characters
  // percent-encoded.
  static CString QuoteUrl(const CString& path);

  // The path of the image last clicked in the image list; empty before any.
  CString ChosenImage() const { return m_imageButton.m_panel.m_box.m_chosen; }

  CImgButton m_imageButton;
  CImgBox2 m_preview;

 protected:
  explicit CTB_BmpULine(UINT templateId) : CTB_Base(templateId, nullptr) {}
  // Sends APN_REFRESH_CHILDREN to every descendant window (the image button closes its list).
  void RefreshDescendants();
  void OnChoiceChanged();

  DECLARE_MESSAGE_MAP()
  LRESULT OnImageNotify(WPARAM wParam, LPARAM lParam);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnSize(UINT type, int cx, int cy);
};
