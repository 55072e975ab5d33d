#pragma once
// The program's modal colour chooser: the system colour dialog, always fully open, with an
// eyedropper. After "画面より取得" the next left click anywhere on the screen takes the
// colour of the pixel under the mouse as the current colour.
#include "platform/mfc/ColorDialog.h"
#include "platform/mfc/String.h"
#include "platform/win/Input.h"

class CColorPick : public CColorDialog {
 public:
  static constexpr UINT kTemplateId = 147;
  static constexpr UINT kPickButton = 1004;

  explicit CColorPick(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The colour of the screen pixel at `point`, given in the dialog's client coordinates;
  // CLR_INVALID when there is no pixel there.
  COLORREF GetScreenPixel(POINT point);

  CString caption;
  BOOL picking = FALSE;
  HCURSOR crossCursor = nullptr;
  HCURSOR savedCursor = nullptr;

 protected:
  void OnPickFromScreen();
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
