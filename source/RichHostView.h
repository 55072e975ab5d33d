#pragma once
// CRichHostView: a view filled by one rich edit control, which the derived view holds by value
// (CSView in the main window's splitter, CSView2 in the analysis window). The control's window
// is made at the first initial update with the derived view's style, follows the view's size
// and takes the view's focus.
//
// Threads: UI thread only.
#include "platform/mfc/RichEditCtrl.h"
#include "platform/mfc/View.h"

class CRichHostView : public CView {
  DECLARE_DYNAMIC(CRichHostView)

 public:
  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);

 protected:
  explicit CRichHostView(DWORD controlStyle) : m_controlStyle(controlStyle) {}
  virtual CRichEditCtrl& HostedControl() = 0;
  DECLARE_MESSAGE_MAP()

 private:
  DWORD m_controlStyle;
  int m_firstUpdate = 1;
};
