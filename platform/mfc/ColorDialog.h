#pragma once
// CColorDialog: the common colour dialog as a dialog object. While it runs, the object is
// attached to the dialog's window, so a derived class's message map sees the dialog's
// messages (its own template controls included) and OnInitDialog runs once it is set up.
#include "platform/mfc/Dialog.h"
#include "platform/win/CommonDialogs.h"

class CColorDialog : public CDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

  // IDOK with the colour chosen, IDCANCEL when cancelled or the dialog could not be made.
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // Shows `color` as the current colour of the running dialog; before it runs, the colour it
  // opens on.
  void SetCurrentColor(COLORREF color);
  // The custom colours every colour dialog of the program shares (UI thread only).
  static COLORREF* GetSavedCustomColors();

  CHOOSECOLORW m_cc{};

 protected:
  // The system dialog answers its own OK and Cancel buttons.
  void OnOK() override;
  void OnCancel() override;

 private:
  static UINT_PTR HookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};
