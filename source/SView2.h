#pragma once
// CSView2: the view of the analysis window that holds the read-only rich edit CRichSView2.
//
// Threads: UI thread only.
#include "platform/mfc/View.h"
#include "source/RichSView2.h"

class CSView2 : public CView {
  DECLARE_DYNCREATE(CSView2)

 public:
  CSView2();
  ~CSView2() override;

  CRichSView2& GetRichSView2() { return m_richSView2; }
  // Shows the source of the node of that index of the source control's element tree.
  BOOL ShowSourceOf(CRichSView& source, int index) { return m_richSView2.ShowNodeSource(source, index); }

  void OnInitialUpdate() override;
  void OnDraw(CDC* dc) override;
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* oldWnd);
  void OnDestroy();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CRichSView2 m_richSView2;
  int m_firstUpdate = 1;
};
