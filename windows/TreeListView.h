#pragma once
// CTreeListView: a child view with a column header above a tree list (CTreeList). Dragging a
// header divider resizes the column under it; the header follows the list's horizontal
// scrolling so that its columns stay above the list's. Like every view it lives on the heap
// and goes with its window.
//
// Threads: UI thread only.
#include "platform/mfc/GdiObject.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/View.h"
#include "text/IntArray.h"
#include "text/StrArray.h"
#include "windows/TreeList.h"

class CTreeListView : public CView {
  DECLARE_DYNAMIC(CTreeListView)

 public:
  CTreeListView();
  ~CTreeListView() override;

  // Creates the (hidden) view with its header (id 1) and list (id 2); the host shows it.
  virtual BOOL Create(CWnd* parent, const RECT& rect, UINT id);
  // One header item per name with its width (one per name), then the list's widths.
  void SetColumns(const CStrArray& names, const CIntArray& widths);
  // widths[0] is the tree column's, the others the list columns'.
  void SetColumnWidths(const CIntArray& widths);

  CTreeList& GetTreeList() { return m_treeList; }
  CHeaderCtrl& GetHeader() { return m_header; }
  int GetHeaderLeft() const { return m_headerLeft; }

  void OnDraw(CDC*) override {}
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()

  CTreeList m_treeList;
  CHeaderCtrl m_header;
  CFont m_headerFont;
  int m_headerLeft = 0;
};
