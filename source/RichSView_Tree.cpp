// The element tree's side of the source edit control: every edit made through the control's
// primitives moves the tree's offsets (and, through the tree, the caret history) at the edit
// position, and the node at the caret is analysed again.
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "source/IRichSViewHost.h"

void CRichSView::ShiftTree(int pos, int delta) {
  if (delta == 0) return;
  if (CETreeImpl* tree = Tree()) tree->Shift(pos, delta);
}

// Taken out, then put in: as one change of their difference, the nodes starting at `first`
// would move back over what was there before them.
void CRichSView::ShiftTreeForReplacement(int first, int removed, int inserted) {
  ShiftTree(first, -removed);
  ShiftTree(first, inserted);
}

void CRichSView::ReanalyseNodeAtCaret() {
  if (CETreeImpl* tree = Tree()) tree->ReanalyseNodeAtCaret(CETreeNodeView(this));
}

void CRichSView::ReplaceProlog(LPCWSTR text) {
  CETreeImpl* tree = Tree();
  if (!tree) return;
  ReplaceRange(0, tree->Root().m_start, text);
}

CETreeNode* CRichSView::NodeOfIndex(int index) const {
  CETreeImpl* tree = Tree();
  return tree ? tree->GetNode(index) : nullptr;
}

CString CRichSView::GetNodeSource(int index) {
  CETreeNode* node = NodeOfIndex(index);
  return node ? node->GetSourceText(CETreeNodeView(this)) : CString();
}

int CRichSView::ElementOfIndex(int index, CElementPtr& element) {
  CETreeImpl* tree = Tree();
  return tree ? tree->ElementOfIndex(index, element) : 0;
}
