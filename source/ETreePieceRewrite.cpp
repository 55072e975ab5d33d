#include "source/ETreePieceRewrite.h"

#include <utility>
#include <vector>

#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"

namespace {

// The same node as the tree builds it from the page: kind, name and every piece of text but
// the start tag and the content, and as many children.
bool SameShape(const CETreeNode& a, const CETreeNode& b) {
  return a.type == b.type && a.elem_type == b.elem_type && a.m_tag == b.m_tag &&
         a.m_closeAttr.m_text == b.m_closeAttr.m_text && a.GetChildCount() == b.GetChildCount();
}

}  // namespace

CETreePieceRewrite::CETreePieceRewrite(CETreeNode& old, CETreeNode& fresh, CETreeNode& root)
    : m_old(old), m_fresh(fresh), m_root(root) {}

bool CETreePieceRewrite::FindThePiece() {
  if (!SameShape(m_old, m_fresh) || m_old.m_contAttr.m_text != m_fresh.m_contAttr.m_text) return false;
  const bool tagChanged = m_old.m_openAttr.m_text != m_fresh.m_openAttr.m_text;
  // A page may nest a hundred thousand levels: the walk keeps its own stack.
  std::vector<std::pair<const CETreeNode*, const CETreeNode*>> pending{{&m_old, &m_fresh}};
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    for (int i = 0; i < old->GetChildCount(); ++i) {
      const CETreeNode* a = old->GetChild(i);
      const CETreeNode* b = fresh->GetChild(i);
      if (!SameShape(*a, *b) || a->m_openAttr.m_text != b->m_openAttr.m_text) return false;
      if (a->m_contAttr.m_text != b->m_contAttr.m_text) {
        // Only a text node's own text is a piece of its own; a second one, or one beside a
        // changed start tag, takes the whole rewrite.
        if (a->type != CETreeNode::kText || a->GetChildCount() != 0 || tagChanged || m_oldText) return false;
        m_oldText = a;
        m_freshText = b;
      }
      pending.emplace_back(a, b);
    }
  }
  return true;
}

void CETreePieceRewrite::TakeOffsets(int to, int change) {
  // A node's children are held relative to its content start: each node takes its offsets
  // before its children take theirs.
  // What holds the changed text keeps where it starts, even when that text was empty and
  // starts where they do, and ends as much further on as the text grew.
  std::vector<const CETreeNode*> holders;
  for (const CETreeNode* node = m_oldText; node && node != &m_old; node = node->m_parent) holders.push_back(node);
  const auto holds = [&](const CETreeNode* node) {
    if (node == &m_old) return true;
    for (const CETreeNode* holder : holders)
      if (holder == node) return true;
    return false;
  };
  std::vector<std::pair<const CETreeNode*, CETreeNode*>> pending{{&m_old, &m_fresh}};
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    const int start = old->m_start, contStart = old->m_contStart, contEnd = old->m_contEnd, end = old->m_end;
    if (!m_oldText) {
      // The start tag changed: everything after where the element starts moves.
      fresh->m_start = old == &m_old ? start : start + change;
      fresh->m_contStart = contStart + change;
      fresh->m_contEnd = contEnd + change;
      fresh->m_end = end + change;
    } else if (holds(old)) {
      fresh->m_start = start;
      fresh->m_contStart = contStart;
      fresh->m_contEnd = contEnd + change;
      fresh->m_end = end + change;
    } else {
      // Before the text or after it.
      fresh->m_start = start >= to ? start + change : start;
      fresh->m_contStart = contStart >= to ? contStart + change : contStart;
      fresh->m_contEnd = contEnd >= to ? contEnd + change : contEnd;
      fresh->m_end = end >= to ? end + change : end;
    }
    fresh->m_indent = old->m_indent;
    fresh->m_break = old->m_break;
    for (int i = 0; i < old->GetChildCount(); ++i) pending.emplace_back(old->GetChild(i), fresh->GetChild(i));
  }
}

bool CETreePieceRewrite::Apply(CETreeNodeView& view) {
  if (m_old.type != CETreeNode::kElement || !FindThePiece()) return false;
  const int end = m_old.m_end;
  // The piece: the start tag, or the changed text's content.
  const int from = m_oldText ? static_cast<int>(m_oldText->m_contStart) : static_cast<int>(m_old.m_start);
  const int to = m_oldText ? static_cast<int>(m_oldText->m_contEnd) + 1 : static_cast<int>(m_old.m_contStart);
  view.SaveViewState();
  view.FreezeRedraw(1);
  view.SetSel(from, to);
  view.ReplaceSel(u"");
  view.SetWritePos(from);
  view.BeginBatch();
  view.InsertStyledText(m_oldText ? m_freshText->m_contAttr : m_fresh.m_openAttr);
  view.EndBatch();
  const int change = (view.GetWritePos() - from) - (to - from);
  TakeOffsets(to, change);
  m_root.ShiftExcept(end + 1, change, &m_fresh);
  // A caret or selection after the piece keeps its text.
  view.ShiftSavedSelection(to, change);
  view.RestoreViewState();
  view.FreezeRedraw(0);
  return true;
}
