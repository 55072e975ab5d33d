#pragma once
// CCtrlView, CListView, CTreeView: views whose window is a common control itself (a list or a
// tree filling the pane), so a splitter or a frame can hold a control as one of its views.
// Messages the view does not handle fall through to the control's own procedure; the control's
// notifications come back to the view reflected from its parent.
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/mfc/View.h"

// The style every view of a frame starts with.
constexpr DWORD AFX_WS_DEFAULT_VIEW = WS_CHILD | WS_VISIBLE | WS_BORDER;

class CCtrlView : public CView {
  DECLARE_DYNAMIC(CCtrlView)

 public:
  CCtrlView(LPCWSTR className, DWORD style);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The control draws itself: no OnDraw of an empty view over it.
  void OnPaint();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;
  CString m_strClass;
  DWORD m_dwDefaultStyle;
};

class CListView : public CCtrlView {
  DECLARE_DYNAMIC(CListView)

 public:
  CListView();
  // The list control this view's window is: a wrapper over the same window, not a second one.
  CListCtrl& GetListCtrl() const;

 private:
  mutable CListCtrl m_control;
};

class CTreeView : public CCtrlView {
  DECLARE_DYNAMIC(CTreeView)

 public:
  CTreeView();
  CTreeCtrl& GetTreeCtrl() const;

 private:
  mutable CTreeCtrl m_control;
};
