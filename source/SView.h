#pragma once
// CSView: the view in the main window's second splitter pane. It holds the source edit
// control by value, creates its window at the first initial update, gives it the pane's
// size and the focus, and turns the control's notifications into the control's follow-ups.
// The splitter creates it through its run-time class (RUNTIME_CLASS(CSView)); the main frame
// finds the control with GetRichSView() on the pane (CSplitterWnd::GetPane cast to CSView).
//
// Threads: UI thread only.
#include "platform/mfc/View.h"
#include "source/RichSView.h"

class CSView : public CView {
  DECLARE_DYNCREATE(CSView)

 public:
  CSView();
  ~CSView() override;

  CRichSView& GetRichSView() { return m_richSView; }

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CRichSView m_richSView;
  int m_firstUpdate = 1;
};
