// The frame's services over the design view's selection: the element the selection stands in,
// the selection as markup pointers, and the design selection carried to the source view.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/mfc/WinApp.h"
#include "app/Delayer_UpdateDToS_R.h"
#include "app/Delayer_UpdateSToD.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "text/ElemLoc.h"

namespace {

// One design location mapped to the element tree: the node of its element, and of the child
// it follows when it lies after one. False when a named element is unknown to the tree.
bool MapDesignLoc(CETreeImpl& tree, const CETreeNodeView& view, const CElemLoc& from, CElemLoc& to) {
  if (from.element2) {
    if (!tree.MapLocToNodes(view, from, to)) return false;
  } else {
    // Before the element's first child: only the element's own node counts.
    CETreeNode* node = tree.FindNode(from.element);
    if (!node) return false;
    to.node = node->m_idx;
    to.node2 = -1;
  }
  to.element = from.element;
  to.element2 = from.element2;
  to.visible = from.visible;
  to.visible2 = from.visible2;
  to.blanks = from.blanks;
  return to.node >= 0;
}

}  // namespace

void CMainFrame::CDesignSyncDelayerDeleter::operator()(CDelayer* delayer) const { delete delayer; }

void CMainFrame::GetSelectedElement(CElementPtr& element) {
  element = static_cast<IHTMLElement*>(nullptr);
  if (IsDesignViewActive()) {
    CComPtr<IHTMLDocument2> document;
    if (GetDesignDocument(&document) != 0 || !document) return;
    CDocHelper helper;
    helper.m_document = document;
    helper.GetElementAtSelectionStart(element);
    return;
  }
  CRichSView* edit = GetSourceEdit();
  CETreeImpl* tree = GetElementTree();
  if (!edit || !tree) return;
  LONG start = 0, end = 0;
  edit->GetSel(start, end);
  int index = -1;
  if (!tree->FindNodeAtOffset(static_cast<int>(start), index) || index < 0) return;
  tree->ElementOfIndex(index, element);
}

void CMainFrame::GetElementOrCaretElement(CElementPtr& element) {
  element = static_cast<IHTMLElement*>(nullptr);
  CDesignView* view = GetDesignView();
  if (!view) return;
  CComPtr<IHTMLElement> selected;
  if (view->GetSelectedElement(&selected)) {
    element = selected.p;
    return;
  }
  CElemLoc start, end;
  if (view->GetSelection(start, end) != 0 || !start.element) return;
  CComQIPtr<IHTMLElement> at(start.element.p);
  element = at.p;
}

void CMainFrame::SelectDesignRange(CMarkupPtr& start, CMarkupPtr& end) {
  CDesignView* view = GetDesignView();
  CComPtr<IHTMLDocument2> document;
  if (!view || GetDesignDocument(&document) != 0 || !document) return;
  if (start.IsEmpty()) start.Create(document);
  if (end.IsEmpty()) end.Create(document);
  if (start.IsEmpty() || end.IsEmpty()) return;
  view->GetSelectionPointers(start, end);
}

void CMainFrame::OnDesignElementSelected(const CElementPtr& element) {
  if (element.IsEmpty()) return;
  SelectElementInSource(element.m_element);
  UpdateCssWindowForElement(element.m_element);
  SyncAnalysisTreeSelection(element);
}

void CMainFrame::OnDelayedDesignToSource() {
  if (!m_delayerDToS) m_delayerDToS.reset(new CDelayer_UpdateDToS_R(this));
  m_delayerDToS->Request();
}

void CMainFrame::OnDelayedSourceToDesign() { RunSourceToDesignDelayer(); }

void CMainFrame::RunSourceToDesignDelayer() {
  if (!m_delayerSToD) m_delayerSToD.reset(new CDelayer_UpdateSToD(this));
  m_delayerSToD->Request();
}

void CMainFrame::SyncDesignToSourcePartial() {
  try {
    CWaitCursor wait;
    CDesignView* view = GetDesignView();
    CRichSView* edit = GetSourceEdit();
    CETreeImpl* tree = GetElementTree();
    if (!view || !edit || !tree) return;
    // A carry-over the delayer held back must not land after the person went on typing in
    // the source view: the design selection then came from there, and the caret they placed
    // would become a selection their next character replaces.
    if (::GetFocus() == edit->GetSafeHwnd()) return;
    CElemLoc start, end;
    if (view->GetSelection(start, end) != 0) return;
    if (!start.element || !end.element) return;
    const CETreeNodeView source(edit->GetSafeHwnd());
    CElemLoc from, to;
    if (!MapDesignLoc(*tree, source, start, from) || !MapDesignLoc(*tree, source, end, to)) return;
    if (edit->SetSelection(from, to) == 1) edit->UpdateWindow();
  } catch (...) {
    // A selection that cannot be carried over leaves the source as it was; the views stay
    // in step either way.
  }
}
