// A design edit's pass through the source view: the regeneration and the selection the edit
// road asks of the source for one edit, in one call. The undo step stays the road's.
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"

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

CETreeImpl::CDesignPassDone CETreeImpl::TakeDesignPass(const CDesignPass& pass, CETreeNodeView& view,
                                                       CRichSView& edit, const CPageMutations& heard) {
  HearPageMutations(heard);
  CDesignPassDone done;
  done.regeneration = RegenerateEach(pass.places, view);
  done.textRevision = edit.GetTextRevision();
  // Placing the selection leaves the text as it is: the revision stands.
  if (pass.selectOnlyWhenWhole && !done.regeneration.whole) return done;
  switch (pass.select) {
    case CDesignPass::Select::None:
      break;
    case CDesignPass::Select::ElementSource:
      if (const int index = pass.element ? IndexOfElement(pass.element) : -1; index >= 0)
        SelectNodeInSource(view, index);
      break;
    case CDesignPass::Select::DesignLocations: {
      CElemLoc from, to;
      if (MapDesignLoc(*this, view, pass.start, from) && MapDesignLoc(*this, view, pass.end, to) &&
          edit.SetSelection(from, to) == 1)
        edit.UpdateWindow();
      break;
    }
  }
  return done;
}
