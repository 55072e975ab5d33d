// The main frame's clipboard commands (Cut, Copy, Paste) for whichever view is active, the
// steps through the source view's caret history, their update handlers, and the update
// handler shared by the commands whose windows and dialogs the editor does not have yet.
#include "foundation/DataObjReader.h"
#include "app/MainFrame.h"
#include "design/DesignView.h"
#include "design/ProcessSelectDrag.h"
#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "source/SLog.h"
#include "sync/ViewSync.h"

namespace {

// The design view's selected element (red frame) with a reference, or null.
CComPtr<IHTMLElement> SelectedElementOf(CDesignView* view) {
  CComPtr<IHTMLElement> element;
  if (view) view->GetSelectedElement(&element);
  return element;
}

// Whether the design view's own selection covers any text.
bool HasDesignTextSelection(CDesignView* view) {
  CComPtr<IHTMLDOMRange> range;
  view->GetSelectionRange(&range);
  if (!range) return false;
  VARIANT_BOOL collapsed = VARIANT_TRUE;
  range->get_collapsed(&collapsed);
  return collapsed == VARIANT_FALSE;
}

// The element around the design view's own selection (both its ends), before an edit changes it.
CElementPtr SelectionAncestorOf(CDesignView* view) {
  CElementPtr element;
  if (CProcessSelectDrag* controller = view->GetSelectDrag()) controller->GetCommonAncestorElement(element);
  return element;
}

// The nearest element that holds both; either alone when the other is missing or no longer
// in the page.
CElementPtr CommonElement(const CElementPtr& a, IHTMLElement* b) {
  if (a.IsEmpty() || !b) return a.IsEmpty() ? CElementPtr(b) : a;
  for (CComPtr<IHTMLElement> x(a.m_element); x;) {
    for (CComPtr<IHTMLElement> y(b); y;) {
      if (CElementPtr(x.p).IsSameObject(y)) return CElementPtr(x.p);
      CComPtr<IHTMLElement> up;
      y->get_parentElement(&up);
      y = up;
    }
    CComPtr<IHTMLElement> up;
    x->get_parentElement(&up);
    x = up;
  }
  return a;
}

bool HasSourceSelection(CRichSView* edit) {
  if (!edit || !edit->GetSafeHwnd()) return false;
  CHARRANGE range{0, 0};
  edit->GetSel(range);
  return range.cpMin < range.cpMax;
}

// Before a cut or paste in the source changes the text, as before a key: an edit still
// waiting for the page to follow keeps the text it wrote as its own step.
void AnnounceSourceEdit(CViewSync& sync) {
  sync.CommitEdit(CEditCommit{false, CEditCommit::Follow::Typing, nullptr, u""});
}

}  // namespace

// After a cut or paste in the source: the node at the caret is analysed again and the caret's
// element waits for the source-to-design update.
void CMainFrame::FollowSourceClipboardEdit(CRichSView* edit) {
  if (CETreeImpl* tree = GetElementTree()) tree->ReanalyseNodeAtCaret(CETreeNodeView(edit));
  m_viewSync->QueueSourceSelection();
}

void CMainFrame::OnEditCut() {
  CDesignView* view = GetDesignView();
  if (!IsDesignViewActive() || !view) {
    CRichSView* edit = GetSourceEdit();
    // Only what reached the clipboard is deleted: without a selection, or when the clipboard
    // refused the text, the source stays as it was.
    if (!HasSourceSelection(edit) || !edit->Copy()) return;
    AnnounceSourceEdit(*m_viewSync);
    edit->DeleteSelection();
    FollowSourceClipboardEdit(edit);
    return;
  }
  CComPtr<IHTMLElement> affected;
  if (CComPtr<IHTMLElement> selected = SelectedElementOf(view)) {
    CWaitCursor wait;
    // Only what reached the clipboard is cut: when it refused the copy the page stays.
    if (!view->CopySelectedElement()) return;
    CElementPtr element(selected.p);
    // The page's BODY (and its root) can be copied but never cut: the page would go with it.
    const CString tag = element.GetTagName();
    if (tag == u"BODY" || tag == u"HTML") return;
    CComPtr<IHTMLElement> neighbour;
    element.GetNeighbours(&neighbour);
    selected->get_parentElement(&affected);
    CComQIPtr<IHTMLDOMNode> node(selected.p);
    CComPtr<IHTMLDOMNode> removed;
    if (!node || FAILED(node->removeNode(VARIANT_TRUE, &removed))) return;
    view->ClearSelectedElement();
    if (neighbour) view->SelectElement(neighbour);
  } else {
    if (!HasDesignTextSelection(view) || !view->CopySelection()) return;
    // The cut may span several elements: their common ancestor holds everything it changed.
    const CElementPtr around = SelectionAncestorOf(view);
    view->CutSelection(&affected);
    const CElementPtr changed = CommonElement(around, affected);
    affected = changed.m_element;
  }
  m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, affected, u"切り取り"});
}

void CMainFrame::OnEditCopy() {
  CDesignView* view = GetDesignView();
  if (!IsDesignViewActive() || !view) {
    if (CRichSView* edit = GetSourceEdit()) edit->Copy();
    return;
  }
  if (SelectedElementOf(view))
    view->CopySelectedElement();
  else
    view->CopySelection();
}

void CMainFrame::OnEditPaste() {
  CDesignView* view = GetDesignView();
  if (!IsDesignViewActive() || !view) {
    CRichSView* edit = GetSourceEdit();
    if (!edit || !edit->GetSafeHwnd()) return;
    AnnounceSourceEdit(*m_viewSync);
    edit->Paste();
    FollowSourceClipboardEdit(edit);
    return;
  }
  CComPtr<IHTMLElement> affected;
  if (CComPtr<IHTMLElement> selected = SelectedElementOf(view)) {
    CWaitCursor wait;
    view->ShowCaretAtSelection();
    view->PasteIntoElement(selected);
    selected->get_parentElement(&affected);
  } else {
    // A paste over a selection across elements changes all of them, and what it put in may
    // stand outside them: the element that holds both is regenerated.
    const CElementPtr around = SelectionAncestorOf(view);
    view->PasteFromClipboard(&affected);
    const CElementPtr changed = CommonElement(around, affected);
    affected = changed.m_element;
  }
  m_viewSync->CommitEdit(CEditCommit{true, CEditCommit::Follow::Element, affected, u"貼り付け"});
}

void CMainFrame::OnUpdateEditCutCopy(CCmdUI* cmdUI) {
  CDesignView* view = GetDesignView();
  if (IsDesignViewActive() && view) {
    cmdUI->Enable(SelectedElementOf(view) || HasDesignTextSelection(view));
    return;
  }
  cmdUI->Enable(HasSourceSelection(GetSourceEdit()));
}

void CMainFrame::OnUpdateEditPaste(CCmdUI* cmdUI) {
  CDataObjReader reader;
  if (!reader.AttachClipboard()) {
    cmdUI->Enable(FALSE);
    return;
  }
  CDesignView* view = GetDesignView();
  if (IsDesignViewActive() && view) {
    // An element takes only HTML; plain text goes in at the own selection.
    if (SelectedElementOf(view))
      cmdUI->Enable(reader.HasHtmlFormat());
    else
      cmdUI->Enable(reader.HasHtmlFormat() || reader.HasUnicodeText() || reader.HasText());
    return;
  }
  CRichSView* edit = GetSourceEdit();
  cmdUI->Enable(edit && edit->GetSafeHwnd() && (reader.HasUnicodeText() || reader.HasText()));
}

CSLog* CMainFrame::GetCaretHistory() {
  CRichSView* edit = GetSourceEdit();
  if (!edit || !edit->GetSafeHwnd()) return nullptr;
  m_caretHistory.SetControl(edit);
  return &m_caretHistory;
}

void CMainFrame::OnEditHistoryBack() {
  if (IsDesignViewActive()) {
    DesignHistoryBack();
    return;
  }
  if (CSLog* history = GetCaretHistory(); history && history->CanGoBack()) {
    history->Back();
    // The design view follows the caret as it does after an arrow key.
    GetSourceEdit()->PostSelectionSync();
  }
}

void CMainFrame::OnEditHistoryForward() {
  if (IsDesignViewActive()) {
    DesignHistoryForward();
    return;
  }
  if (CSLog* history = GetCaretHistory(); history && history->CanGoForward()) {
    history->Forward();
    GetSourceEdit()->PostSelectionSync();
  }
}

void CMainFrame::OnUpdateEditHistoryBack(CCmdUI* cmdUI) {
  if (IsDesignViewActive()) {
    cmdUI->Enable(m_locationHistory.CanGoBack());
    return;
  }
  CSLog* history = GetCaretHistory();
  cmdUI->Enable(history && history->CanGoBack());
}

void CMainFrame::OnUpdateEditHistoryForward(CCmdUI* cmdUI) {
  if (IsDesignViewActive()) {
    cmdUI->Enable(m_locationHistory.CanGoForward());
    return;
  }
  CSLog* history = GetCaretHistory();
  cmdUI->Enable(history && history->CanGoForward());
}
