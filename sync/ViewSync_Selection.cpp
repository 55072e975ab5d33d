// The delayers' steps: a selection carried from one view to the other.
#include "design/DesignView.h"
#include "element/ElementPtr.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Window.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"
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

void CViewSync::SyncDesignToSourcePartial() {
  try {
    CWaitCursor wait;
    CDesignView* view = GetDesignView();
    CRichSView* edit = GetSourceEdit();
    if (!view || !edit) return;
    // A carry-over the delayer held back must not land after the person went on typing in
    // the source view: the design selection then came from there, and the caret they placed
    // would become a selection their next character replaces.
    if (::GetFocus() == edit->GetSafeHwnd()) return;
    CElemLoc start, end;
    if (view->GetSelection(start, end) != 0) return;
    if (!start.element || !end.element) return;
    // The page shows only what BODY holds: a design caret outside it (one a reload leaves at
    // the document's start, in the TITLE's text) is no place the user chose, and carried over
    // it would send what is inserted next into the head.
    if (!CElementPtr(start.element.p).IsBodyOrInBody() || !CElementPtr(end.element.p).IsBodyOrInBody()) return;
    CETreeNodeView* source = SourceTreeView();
    if (!source) return;
    CElemLoc from, to;
    CETreeImpl& tree = m_links.tree;
    if (!MapDesignLoc(tree, *source, start, from) || !MapDesignLoc(tree, *source, end, to)) return;
    if (edit->SetSelection(from, to) == 1) edit->UpdateWindow();
  } catch (...) {
    // A selection that cannot be carried over leaves the source as it was; the views stay
    // in step either way.
  }
}

void CViewSync::SyncSourceToDesignPartial() {
  try {
    if (CRichSView* edit = GetSourceEdit()) edit->sel_design_view();
  } catch (...) {
    // A selection that cannot be carried over leaves the design view as it was.
  }
}
