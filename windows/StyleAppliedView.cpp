/*
 * Shows the applied-style trace of one element as tree-list rows. SetElement hands the element to
 * the model, and Refresh empties the list and has the model fill it again.
 */
#include "windows/StyleAppliedView.h"

IMPLEMENT_DYNAMIC(CStyleAppliedView, CTreeListView)

BOOL CStyleAppliedView::Create(CWnd* parent, const RECT& rect, UINT id) {
  if (!CTreeListView::Create(parent, rect, id)) return FALSE;
  m_treeList.m_indent = 10;
  m_treeList.m_defaultRowHeight = 20;
  CStrArray names;
  names.SplitCommas(u"スタイル名と値,セレクタ,定義,定義の場所");
  CIntArray widths;
  widths.ParseList(u"100,100,100,100");
  SetColumns(names, widths);
  return TRUE;
}

void CStyleAppliedView::SetElement(const CElementPtr& element) {
  m_model.SetElement(element);
  Refresh();
}

void CStyleAppliedView::Refresh() {
  m_treeList.DeleteFirstRow();
  m_model.Fill(m_treeList);
  // The rows are refilled even without a window; only the repaint needs one.
  if (GetSafeHwnd() && IsWindowVisible())
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
}
