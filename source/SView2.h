#pragma once
// CSView2: the view of the analysis window that holds the read-only rich edit CRichSView2
// (made, sized and focused as CRichHostView does).
//
// Threads: UI thread only.
#include "source/RichHostView.h"
#include "source/RichSView2.h"

class CSView2 : public CRichHostView {
  DECLARE_DYNCREATE(CSView2)

 public:
  CSView2();
  ~CSView2() override;

  CRichSView2& GetRichSView2() { return m_richSView2; }
  // Shows the source of the node of that index of the source control's element tree.
  BOOL ShowSourceOf(CRichSView& source, int index) { return m_richSView2.ShowNodeSource(source, index); }

  void OnDestroy();

 protected:
  CRichEditCtrl& HostedControl() override { return m_richSView2; }
  DECLARE_MESSAGE_MAP()

 private:
  CRichSView2 m_richSView2;
};
