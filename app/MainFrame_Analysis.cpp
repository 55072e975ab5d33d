// The main frame's side of the analysis window: it is made hidden at the first page-ready
// notification, shown by its commands, told of every full update and of every element whose
// source was rendered again, and, while it follows the main window and is visible, it selects
// the element the design view selected.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/mfc/CmdUI.h"
#include "platform/win/Input.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "windows/Anal.h"
#include "windows/ElemTree2.h"

void CMainFrame::CAnalDeleter::operator()(CAnal* anal) const { delete anal; }

void CMainFrame::CreateAnalysisWindowHidden() {
  const HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  if (!m_analOwner) {
    m_analOwner.reset(new CAnal(Roles()));
    m_anal = m_analOwner.get();
  }
  if (!m_anal->GetSafeHwnd() && m_anal->CreateOver(this)) m_anal->ShowWindow(SW_HIDE);
  ::SetCursor(previous);
}

void CMainFrame::OnAnalysisWindow() {
  CreateAnalysisWindowHidden();
  if (m_anal && m_anal->GetSafeHwnd()) m_anal->ShowWindow(SW_SHOW);
}

CElementPtr CMainFrame::ElementAtSourceCaret() const {
  CRichSView* edit = GetSourceEdit();
  CETreeImpl* tree = GetElementTree();
  CElementPtr element;
  if (!edit || !tree) return element;
  LONG start = 0, end = 0;
  edit->GetSel(start, end);
  int index = -1;
  // The caret on a start tag's "<" lies before that element: the character after it counts.
  if (tree->FindNodeAtOffset(static_cast<int>(start) + 1, index)) tree->ElementOfIndex(index, element);
  return element;
}

void CMainFrame::ShowAnalysisForSourceCaret() {
  CElementPtr element = ElementAtSourceCaret();
  if (element.IsEmpty()) return;
  CreateAnalysisWindowHidden();
  if (m_anal) m_anal->ShowAndSelectElement(element);
}

void CMainFrame::ShowAnalysisForDesignSelection() {
  CDesignView* view = GetDesignView();
  if (!view) return;
  CComPtr<IHTMLElement> start;
  view->GetSelectionStartElement(&start);
  if (!start) return;
  CreateAnalysisWindowHidden();
  if (m_anal) m_anal->ShowAndSelectElement(CElementPtr(start));
}

void CMainFrame::OnOpenAnalysisWindow() {
  int row = 0, col = 0;
  GetSourcePaneCell(row, col);
  CWnd* sourcePane = m_wndSplitter.GetSafeHwnd() ? m_wndSplitter.GetPane(row, col) : nullptr;
  CWnd* active = m_wndSplitter.GetSafeHwnd() ? m_wndSplitter.GetActivePane() : nullptr;
  if (sourcePane && active == sourcePane) ShowAnalysisForSourceCaret();
  else ShowAnalysisForDesignSelection();
}

void CMainFrame::OnAnalysisStyleEdit() {
  CElementPtr element = ElementAtSourceCaret();
  if (element.IsEmpty()) return;
  CreateAnalysisWindowHidden();
  if (!m_anal) return;
  m_anal->ShowAndSelectElement(element);
  m_anal->OnEditStyle();
}

void CMainFrame::OnAnalysisAttributeEdit() {
  ShowAnalysisForSourceCaret();
  if (m_anal && m_anal->GetSafeHwnd()) m_anal->OnEditAttributes();
}

void CMainFrame::OnUpdateAnalysisCommand(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CMainFrame::SelectInAnalysisTree(const CElementPtr& element) {
  if (element.IsEmpty()) return;
  SyncAnalysisTreeSelection(element);
}

void CMainFrame::SyncAnalysisTreeSelection(const CElementPtr& element) {
  if (!m_anal || !m_anal->GetSafeHwnd() || !m_anal->m_bLinkFromMain || !m_anal->IsWindowVisible()) return;
  CETreeImpl* tree = GetElementTree();
  const int index = tree && !element.IsEmpty() ? tree->IndexOfElement(static_cast<IHTMLElement*>(element)) : -1;
  if (CElemTree2* pane = m_anal->GetTreePane()) pane->SelectTargetItem(index);
}

void CMainFrame::AnalysisAfterElementUpdate(int newIndex, int oldIndex) {
  if (m_anal && m_anal->GetSafeHwnd()) m_anal->RebuildTreeBranch(newIndex, oldIndex);
}

void CMainFrame::AnalysisAfterFullUpdate() {
  if (m_anal) m_anal->PostRefreshTree();
}
