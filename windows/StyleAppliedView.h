#pragma once
// CStyleAppliedView: the "CSS追跡" page of the analysis window. A tree-list view with the
// columns "スタイル名と値", "セレクタ", "定義" and "定義の場所" that shows the applied-style
// trace (CSApplied) of the element the analysis tree selected.
//
// Threads: UI thread only.
#include "windows/SApplied.h"
#include "windows/TreeListView.h"

class CStyleAppliedView : public CTreeListView {
  DECLARE_DYNAMIC(CStyleAppliedView)

 public:
  BOOL Create(CWnd* parent, const RECT& rect, UINT id) override;
  // Traces the element and shows the rows (repainted only while the page is visible).
  void SetElement(const CElementPtr& element);
  void Refresh();

  CSApplied& GetModel() { return m_model; }

 private:
  CSApplied m_model;
};
