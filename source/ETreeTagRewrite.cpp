#include "source/ETreeTagRewrite.h"

#include <utility>
#include <vector>

#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"

namespace {

// The same node as the tree builds it from the page: kind, name and every piece of text but
// the start tag, and as many children.
bool SameNodeButStartTag(const CETreeNode& a, const CETreeNode& b) {
  return a.type == b.type && a.elem_type == b.elem_type && a.m_tag == b.m_tag &&
         a.m_contAttr.m_text == b.m_contAttr.m_text && a.m_closeAttr.m_text == b.m_closeAttr.m_text &&
         a.GetChildCount() == b.GetChildCount();
}

}  // namespace

CETreeTagRewrite::CETreeTagRewrite(CETreeNode& old, CETreeNode& fresh, CETreeNode& root)
    : m_old(old), m_fresh(fresh), m_root(root) {}

bool CETreeTagRewrite::SameContent() const {
  if (!SameNodeButStartTag(m_old, m_fresh)) return false;
  // A page may nest a hundred thousand levels: the walk keeps its own stack.
  std::vector<std::pair<const CETreeNode*, const CETreeNode*>> pending{{&m_old, &m_fresh}};
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    for (int i = 0; i < old->GetChildCount(); ++i) {
      const CETreeNode* a = old->GetChild(i);
      const CETreeNode* b = fresh->GetChild(i);
      if (!SameNodeButStartTag(*a, *b) || a->m_openAttr.m_text != b->m_openAttr.m_text) return false;
      pending.emplace_back(a, b);
    }
  }
  return true;
}

void CETreeTagRewrite::TakeOffsets(int change) {
  // A node's children are held relative to its content start: each node takes its offsets
  // before its children take theirs.
  std::vector<std::pair<const CETreeNode*, CETreeNode*>> pending{{&m_old, &m_fresh}};
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    const int start = old->m_start, contStart = old->m_contStart, contEnd = old->m_contEnd, end = old->m_end;
    // The start tag itself begins where it did.
    fresh->m_start = fresh == &m_fresh ? start : start + change;
    fresh->m_contStart = contStart + change;
    fresh->m_contEnd = contEnd + change;
    fresh->m_end = end + change;
    fresh->m_indent = old->m_indent;
    fresh->m_break = old->m_break;
    for (int i = 0; i < old->GetChildCount(); ++i) pending.emplace_back(old->GetChild(i), fresh->GetChild(i));
  }
}

bool CETreeTagRewrite::Apply(CETreeNodeView& view) {
  if (m_old.type != CETreeNode::kElement || !SameContent()) return false;
  const int start = m_old.m_start, contStart = m_old.m_contStart, end = m_old.m_end;
  view.SaveViewState();
  view.FreezeRedraw(1);
  view.SetSel(start, contStart);
  view.ReplaceSel(u"");
  view.SetWritePos(start);
  view.BeginBatch();
  view.InsertStyledText(m_fresh.m_openAttr);
  view.EndBatch();
  const int change = (view.GetWritePos() - start) - (contStart - start);
  TakeOffsets(change);
  m_root.ShiftExcept(end + 1, change, &m_fresh);
  // A caret or selection in the element's content, or after it, keeps its text.
  view.ShiftSavedSelection(contStart, change);
  view.RestoreViewState();
  view.FreezeRedraw(0);
  return true;
}
