#pragma once
// CSplashWnd: the splash (dialog 100) shown over the main window while the first page loads;
// it hides itself once the design view's page is complete. The main frame creates it with
// itself as parent, sets the design view as target and shows it.
//
// Threads: UI thread only.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObject.h"

class CHtmlView;

class CSplashWnd : public CDialog {
 public:
  enum { IDD = 100 };
  CSplashWnd();
  ~CSplashWnd() override;

  void SetTarget(CHtmlView* designView) { m_target = designView; }
  // Shows the splash and starts polling; nothing without a target.
  void Show();

  BOOL OnInitDialog() override;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnTimer(UINT_PTR id);

 private:
  CFont m_font;
  UINT m_interval = 1000;
  UINT_PTR m_timerId = 1;
  CHtmlView* m_target = nullptr;
};
