#pragma once
// CView: a child window of a frame that draws (OnDraw) and takes commands before its frame.
#include "platform/mfc/Wnd.h"

class CDC;
class CDocument;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView();
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnInitialUpdate();
  virtual void OnDraw(CDC* dc);
  // The frame made this view active (or another one): the active view takes the focus.
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;

  void OnPaint();
  int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
  void OnDestroy();
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;
  CDocument* m_pDocument = nullptr;
};
