// The frame's services over the design view's selection: the element the selection stands in
// and the selection as markup pointers.
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/mfc/WinApp.h"
#include "source/ETreeImpl.h"
#include "source/RichSView.h"
#include "text/ElemLoc.h"

// Which pane is active decides the road: the design page is asked through its document, the source
// through the tree node at the selection's start offset. The element is emptied first, so every
// early return leaves it null.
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
  // The index starts at -1, so a lookup that names no node ends here too.
  if (!tree->FindNodeAtOffset(static_cast<int>(start), index) || index < 0) return;
  tree->ElementOfIndex(index, element);
}

// Reads the design view whichever pane is active; an element selected as a whole wins over the one
// where the selection starts.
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
  // Null when the location's object does not offer IHTMLElement.
  CComQIPtr<IHTMLElement> at(start.element.p);
  element = at.p;
}

// Pointers the caller already made are used as they are; without a view or document both stay
// untouched, and nothing is reported.
void CMainFrame::SelectDesignRange(CMarkupPtr& start, CMarkupPtr& end) {
  CDesignView* view = GetDesignView();
  CComPtr<IHTMLDocument2> document;
  if (!view || GetDesignDocument(&document) != 0 || !document) return;
  if (start.IsEmpty()) start.Create(document);
  if (end.IsEmpty()) end.Create(document);
  if (start.IsEmpty() || end.IsEmpty()) return;
  view->GetSelectionPointers(start, end);
}
