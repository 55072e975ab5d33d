#pragma once
// CSView: the view in the main window's second splitter pane. It holds the source edit
// control by value (made, sized and focused as CRichHostView does) and turns the control's
// notifications into the control's follow-ups.
// The splitter creates it through its run-time class (RUNTIME_CLASS(CSView)); the main frame
// finds the control with GetRichSView() on the pane (CSplitterWnd::GetPane cast to CSView).
//
// Threads: UI thread only.
#include "source/RichHostView.h"
#include "source/RichSView.h"

class CSView : public CRichHostView {
  DECLARE_DYNCREATE(CSView)

 public:
  CSView();
  ~CSView() override;

  CRichSView& GetRichSView() { return m_richSView; }

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);

 protected:
  CRichEditCtrl& HostedControl() override { return m_richSView; }
  DECLARE_MESSAGE_MAP()

 private:
  CRichSView m_richSView;
};
