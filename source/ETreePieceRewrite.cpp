#include "source/ETreePieceRewrite.h"

#include <algorithm>
#include <utility>

#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeTextSplice.h"
#include "source/ETreeWriter.h"

namespace {

// The same node as the tree builds it from the page, but for its start tag and content: kind,
// name, end tag and as many children.
bool SameShape(const CETreeNode& a, const CETreeNode& b) {
  return a.type == b.type && a.elem_type == b.elem_type && a.m_tag == b.m_tag &&
         a.m_closeAttr.m_text == b.m_closeAttr.m_text && a.GetChildCount() == b.GetChildCount();
}

// A node and everything below it in document order, by a walk that keeps its own stack (a page
// may nest a hundred thousand levels).
template <typename Node, typename Visit>
void WalkDown(Node* top, Visit visit) {
  std::vector<Node*> pending{top};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    visit(node);
    for (int i = node->GetChildCount() - 1; i >= 0; --i) pending.push_back(node->GetChild(i));
  }
}

}  // namespace

CETreePieceRewrite::CETreePieceRewrite(CETreeNode& old, CETreeNode& fresh, CETreeNode& root)
    : m_old(old), m_fresh(fresh), m_root(root) {}

bool CETreePieceRewrite::Take(Kind kind, const CETreeNode* old, CETreeNode* fresh) {
  // A second piece takes the whole rewrite.
  if (m_kind != Kind::kNone) return false;
  m_kind = kind;
  m_oldPiece = old;
  m_freshPiece = fresh;
  return true;
}

bool CETreePieceRewrite::FindThePiece() {
  if (!SameShape(m_old, m_fresh) || m_old.m_contAttr.m_text != m_fresh.m_contAttr.m_text) return false;
  if (m_old.m_openAttr.m_text != m_fresh.m_openAttr.m_text && !Take(Kind::kStartTag, &m_old, &m_fresh)) return false;
  std::vector<std::pair<const CETreeNode*, CETreeNode*>> pending{{&m_old, &m_fresh}};
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    for (int i = 0; i < old->GetChildCount(); ++i) {
      const CETreeNode* a = old->GetChild(i);
      CETreeNode* b = fresh->GetChild(i);
      const bool element = a->type == CETreeNode::kElement;
      if (!SameShape(*a, *b)) {
        // Another kind of node, or other children: an element is written anew alone.
        if (!element || !Take(Kind::kNode, a, b)) return false;
        continue;
      }
      if (a->m_contAttr.m_text != b->m_contAttr.m_text) {
        if (a->type == CETreeNode::kText) {
          if (!Take(Kind::kText, a, b)) return false;
        } else if (!element || !Take(Kind::kNode, a, b)) {
          return false;
        }
        continue;
      }
      if (a->m_openAttr.m_text != b->m_openAttr.m_text && (!element || !Take(Kind::kStartTag, a, b))) return false;
      pending.emplace_back(a, b);
    }
  }
  for (const CETreeNode* node = m_oldPiece; node && node != &m_old; node = node->m_parent) m_holders.push_back(node);
  return true;
}

bool CETreePieceRewrite::Holds(const CETreeNode* node) const {
  return node == &m_old || std::find(m_holders.begin(), m_holders.end(), node) != m_holders.end();
}

void CETreePieceRewrite::TakeOffsets(int to, int change, const std::vector<int>& written) {
  // A node's children are held relative to its content start: each node takes its offsets
  // before its children take theirs.
  std::vector<std::pair<const CETreeNode*, CETreeNode*>> pending{{&m_old, &m_fresh}};
  size_t next = 0;
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    if (m_kind == Kind::kNode && old == m_oldPiece) {
      // The piece written anew: its nodes as written, now that what holds them is placed.
      WalkDown(fresh, [&](CETreeNode* node) {
        node->m_start = written[next++];
        node->m_contStart = written[next++];
        node->m_contEnd = written[next++];
        node->m_end = written[next++];
      });
      continue;
    }
    const int start = old->m_start, contStart = old->m_contStart, contEnd = old->m_contEnd, end = old->m_end;
    if (m_kind == Kind::kStartTag) {
      // Everything after the tag moves; so does an empty content's end just before it.
      fresh->m_start = start >= to ? start + change : start;
      fresh->m_contStart = contStart >= to ? contStart + change : contStart;
      fresh->m_contEnd = contEnd >= to - 1 ? contEnd + change : contEnd;
      fresh->m_end = end >= to - 1 ? end + change : end;
    } else if (m_kind != Kind::kNone && Holds(old)) {
      // What holds the piece keeps where it starts, even when an empty text starts where it
      // does, and ends as much further on as the piece grew.
      fresh->m_start = start;
      fresh->m_contStart = contStart;
      fresh->m_contEnd = contEnd + change;
      fresh->m_end = end + change;
    } else {
      // Before the piece or after it.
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
  if (m_kind == Kind::kNone) Take(Kind::kStartTag, &m_old, &m_fresh);
  const int end = m_old.m_end;
  // The piece's stretch of the view: a start tag, a text's characters, or a whole element.
  int from = m_oldPiece->m_start, to = m_oldPiece->m_end + 1;
  if (m_kind == Kind::kStartTag) {
    to = m_oldPiece->m_contStart;
  } else if (m_kind == Kind::kText) {
    from = m_oldPiece->m_contStart;
    to = m_oldPiece->m_contEnd + 1;
  }
  view.SaveViewState();
  view.FreezeRedraw(1);
  std::vector<int> written;
  int change = 0, selectionAfter = to;
  if (m_kind == Kind::kText) {
    // The user's own runs of blanks in the text stay where the change does not reach.
    const CETreeTextWrite write =
        WriteTextChange(view, from, to, m_oldPiece->m_contAttr, m_freshPiece->m_contAttr, !m_freshPiece->m_inPre);
    change = write.change;
    selectionAfter = write.to;
  } else {
    // An element written anew keeps the indent its first line is shown with.
    const int indent = m_kind == Kind::kNode ? view.GetStartIndent(from) : 0;
    view.SetSel(from, to);
    view.ReplaceSel(u"");
    view.SetWritePos(from);
    view.SetSel(from, from);
    view.BeginBatch();
    if (m_kind == Kind::kNode) {
      CETreeWriter(*m_freshPiece, indent, view).Write();
      WalkDown(m_freshPiece, [&](CETreeNode* node) {
        written.insert(written.end(), {node->m_start, node->m_contStart, node->m_contEnd, node->m_end});
      });
    } else {
      view.InsertStyledText(m_freshPiece->m_openAttr);
    }
    view.EndBatch();
    change = (view.GetWritePos() - from) - (to - from);
  }
  TakeOffsets(to, change, written);
  m_root.ShiftExcept(end + 1, change, &m_fresh);
  // A caret or selection after the piece keeps its text.
  view.ShiftSavedSelection(selectionAfter, change);
  view.RestoreViewState();
  view.FreezeRedraw(0);
  return true;
}
