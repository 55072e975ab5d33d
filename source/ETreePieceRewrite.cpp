#include "source/ETreePieceRewrite.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeTextSources.h"
#include "source/ETreeTextSplice.h"
#include "source/ETreeWriter.h"
#include "source/StartTagSplice.h"

namespace {

// The same kind of node, name and end tag.
bool SameKind(const CETreeNode& a, const CETreeNode& b) {
  return a.type == b.type && a.elem_type == b.elem_type && a.m_tag == b.m_tag &&
         a.m_closeAttr.m_text == b.m_closeAttr.m_text;
}

// The same node as the tree builds it from the page, but for its start tag and content: kind,
// name, end tag and as many children.
bool SameShape(const CETreeNode& a, const CETreeNode& b) {
  return SameKind(a, b) && a.GetChildCount() == b.GetChildCount();
}

// The same kind of node with the same tags and content text; its children may differ.
bool SameTags(const CETreeNode& a, const CETreeNode& b) {
  return SameKind(a, b) && a.m_openAttr.m_text == b.m_openAttr.m_text && a.m_contAttr.m_text == b.m_contAttr.m_text;
}

// Whether the two nodes and everything below them read the same, by a walk that keeps its
// own stack.
bool SameSubtree(const CETreeNode& a, const CETreeNode& b) {
  std::vector<std::pair<const CETreeNode*, const CETreeNode*>> pending{{&a, &b}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (!SameTags(*x, *y) || x->GetChildCount() != y->GetChildCount()) return false;
    for (int i = 0; i < x->GetChildCount(); ++i) pending.emplace_back(x->GetChild(i), y->GetChild(i));
  }
  return true;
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

bool CETreePieceRewrite::TakeChildren(const CETreeNode* old, CETreeNode* fresh) {
  // Raw text and a title write their content from the element, not from children; the
  // others need the element's own tags unchanged to keep them.
  if (old->type != CETreeNode::kElement || old->elem_type != CETreeNode::kWithChildren || !SameTags(*old, *fresh))
    return false;
  const int oldCount = old->GetChildCount(), freshCount = fresh->GetChildCount();
  int begin = 0, kept = 0;
  while (begin < oldCount && begin < freshCount && SameSubtree(*old->GetChild(begin), *fresh->GetChild(begin))) ++begin;
  while (kept < oldCount - begin && kept < freshCount - begin &&
         SameSubtree(*old->GetChild(oldCount - 1 - kept), *fresh->GetChild(freshCount - 1 - kept)))
    ++kept;
  // Right after such a start tag every reading drops a line feed. A run that replaces the
  // first children with something of its own is written after the one the source may have
  // there, or with one when it begins with a line feed (Apply); anything else there (a run put
  // in before a text that holds that line feed, a text that comes first once the run is taken
  // out) the whole element takes care of.
  if (begin == 0 && old->DropsLineFeedAfterStartTag() &&
      (begin == oldCount - kept || fresh->FirstNotEmptyChild(begin, freshCount - kept) < 0))
    return false;
  if (!Take(Kind::kChildren, old, fresh)) return false;
  m_oldBegin = m_freshBegin = begin;
  m_oldEnd = oldCount - kept;
  m_freshEnd = freshCount - kept;
  return true;
}

bool CETreePieceRewrite::Widen(const CETreeNode* old, CETreeNode* fresh) {
  if (m_kind == Kind::kChildren && m_oldPiece == old) return true;
  if (m_kind != Kind::kNone && (!m_oldPiece || m_oldPiece->m_parent != old)) return false;
  const Kind kind = m_kind;
  const CETreeNode* oldPiece = m_oldPiece;
  CETreeNode* freshPiece = m_freshPiece;
  m_kind = Kind::kNone;
  if (TakeChildren(old, fresh)) return true;
  m_kind = kind;
  m_oldPiece = oldPiece;
  m_freshPiece = freshPiece;
  return false;
}

bool CETreePieceRewrite::FindThePiece() {
  if (!SameTags(m_old, m_fresh)) {
    // Its own start tag changed: that piece alone, when nothing below it did.
    if (!SameShape(m_old, m_fresh) || m_old.m_contAttr.m_text != m_fresh.m_contAttr.m_text ||
        !Take(Kind::kStartTag, &m_old, &m_fresh))
      return false;
  } else if (!SameShape(m_old, m_fresh)) {
    // Its own children changed in number: the run of them that did.
    if (!TakeChildren(&m_old, &m_fresh)) return false;
  }
  std::vector<std::pair<const CETreeNode*, CETreeNode*>> pending{{&m_old, &m_fresh}};
  while (!pending.empty()) {
    const auto [old, fresh] = pending.back();
    pending.pop_back();
    // The children of an element whose changed run is written anew: those outside the run
    // read as before, down to their last node.
    if (m_kind == Kind::kChildren && (old == m_oldPiece || old->m_parent == m_oldPiece)) continue;
    for (int i = 0; i < old->GetChildCount(); ++i) {
      const CETreeNode* a = old->GetChild(i);
      CETreeNode* b = fresh->GetChild(i);
      const bool element = a->type == CETreeNode::kElement;
      if (!SameShape(*a, *b)) {
        // The same element with other children: the run of them that changed. Another kind of
        // node or another element: a run of the children here, or the element written anew.
        const bool taken = SameTags(*a, *b) ? TakeChildren(a, b) : false;
        if (!taken && !Widen(old, fresh) && !(element && Take(Kind::kNode, a, b))) return false;
        continue;
      }
      if (a->m_contAttr.m_text != b->m_contAttr.m_text) {
        const Kind kind = a->type == CETreeNode::kText ? Kind::kText : Kind::kNode;
        if (!((a->type == CETreeNode::kText || element) && Take(kind, a, b)) && !Widen(old, fresh)) return false;
        continue;
      }
      if (a->m_openAttr.m_text != b->m_openAttr.m_text && !(element && Take(Kind::kStartTag, a, b)) &&
          !Widen(old, fresh))
        return false;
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
  // before its children take theirs. Below an element whose run of children changed, the
  // children before the run keep their offsets and those after it move by the change, whole.
  constexpr int kByPlace = INT_MIN;  // moved as its place before or after `to` says
  struct Pair {
    const CETreeNode* old;
    CETreeNode* fresh;
    int shift;
  };
  std::vector<Pair> pending{{&m_old, &m_fresh, kByPlace}};
  size_t next = 0;
  const auto takeWritten = [&](CETreeNode* top) {
    WalkDown(top, [&](CETreeNode* node) {
      node->m_start = written[next++];
      node->m_contStart = written[next++];
      node->m_contEnd = written[next++];
      node->m_end = written[next++];
    });
  };
  while (!pending.empty()) {
    const auto [old, fresh, shift] = pending.back();
    pending.pop_back();
    if (m_kind == Kind::kNode && old == m_oldPiece) {
      // The piece written anew: its nodes as written, now that what holds them is placed.
      takeWritten(fresh);
      continue;
    }
    const int start = old->m_start, contStart = old->m_contStart, contEnd = old->m_contEnd, end = old->m_end;
    if (shift != kByPlace) {
      fresh->m_start = start + shift;
      fresh->m_contStart = contStart + shift;
      fresh->m_contEnd = contEnd + shift;
      fresh->m_end = end + shift;
    } else if (m_kind == Kind::kStartTag) {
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
    if (m_kind == Kind::kChildren && old == m_oldPiece) {
      for (int i = 0; i < m_oldBegin; ++i) pending.push_back({old->GetChild(i), fresh->GetChild(i), 0});
      for (int i = m_freshBegin; i < m_freshEnd; ++i) takeWritten(fresh->GetChild(i));
      for (int i = m_oldEnd; i < old->GetChildCount(); ++i)
        pending.push_back({old->GetChild(i), fresh->GetChild(i - m_oldEnd + m_freshEnd), change});
      continue;
    }
    for (int i = 0; i < old->GetChildCount(); ++i) pending.push_back({old->GetChild(i), fresh->GetChild(i), shift});
  }
}

void CETreePieceRewrite::WriteRun(CETreeNodeView& view, bool replacing, bool atLineStart, int indent,
                                  const std::function<void(CETreeNode*, int)>& write) const {
  // Laid out as a writing of the element lays out its children: in a block, a block child on a
  // line of its own, indented a step further. The first of the run takes the place of the
  // first it replaces, on its line; put in between two, it starts a line when it is a block.
  // (The view is not asked: while a batch is open it does not hold what was written yet.)
  const CETreeNode& holder = *m_oldPiece;
  const bool lines = holder.m_break == 1 && !holder.m_inPre;
  // A child that goes on the line where the writing stands keeps that line's indent (the
  // user's, which a child's own would change for the whole line).
  CBreakKindMemo kinds;
  int lineIndent = indent;
  for (int i = m_freshBegin; i < m_freshEnd; ++i) {
    CETreeNode* child = m_freshPiece->GetChild(i);
    const int kind = child->type == CETreeNode::kElement ? kinds.Of(child->m_tag) : 0;
    const bool block = lines && !child->IsEmptyNode() && (kind == 1 || kind == 3);
    const bool onItsLine = block && (i > m_freshBegin || !(replacing || atLineStart));
    if (onItsLine) {
      view.AppendText(u"\r");
      lineIndent = holder.m_indent + 10 * CETreeNode::IndentStep(true, kind, holder.m_break);
    }
    write(child, lineIndent);
  }
}

bool CETreePieceRewrite::Apply(CETreeNodeView& view) {
  if (m_old.type != CETreeNode::kElement || !FindThePiece()) return false;
  if (m_kind == Kind::kNone) {
    // Nothing reads otherwise: the text stays the user's, tags as the file spells them too.
    TakeOffsets(0, 0, {});
    return true;
  }
  const int end = m_old.m_end;
  // The piece's stretch of the view: a start tag, a text's characters, a run of children (or
  // the place between two where the run is put), or a whole element.
  int from = m_oldPiece->m_start, to = m_oldPiece->m_end + 1;
  if (m_kind == Kind::kStartTag) {
    to = m_oldPiece->m_contStart;
  } else if (m_kind == Kind::kText) {
    from = m_oldPiece->m_contStart;
    to = m_oldPiece->m_contEnd + 1;
  } else if (m_kind == Kind::kChildren && m_oldBegin < m_oldEnd) {
    from = m_oldPiece->GetChild(m_oldBegin)->m_start;
    to = m_oldPiece->GetChild(m_oldEnd - 1)->m_end + 1;
  } else if (m_kind == Kind::kChildren) {
    from = to = m_oldBegin > 0 ? m_oldPiece->GetChild(m_oldBegin - 1)->m_end + 1 : static_cast<int>(m_oldPiece->m_contStart);
  }
  // A run that replaces the first children of PRE leaves the line break every reading drops
  // after its start tag where it stands, and writes one when it begins with a line feed.
  bool lineBreakFirst = false;
  if (m_kind == Kind::kChildren && m_oldBegin == 0 && m_oldPiece->DropsLineFeedAfterStartTag()) {
    const int contStart = m_oldPiece->m_contStart;
    if (from == contStart && from < to && view.GetRangeText(from, from + 1) == u"\r") ++from;
    const int first = m_freshPiece->FirstNotEmptyChild(m_freshBegin, m_freshEnd);
    lineBreakFirst = from == contStart && first >= 0 && m_freshPiece->GetChild(first)->BeginsWithLineFeed();
  }
  // Children taken out take the line break the writing put before them (one between the
  // nodes, not a character of the text before: inside PRE every line break is the page's).
  if (m_kind == Kind::kChildren && m_oldBegin < m_oldEnd && m_freshBegin == m_freshEnd && !m_oldPiece->m_inPre) {
    const int before = m_oldBegin > 0 ? m_oldPiece->GetChild(m_oldBegin - 1)->m_end : m_oldPiece->m_contStart - 1;
    if (from - 1 > before && view.GetRangeText(from - 1, from) == u"\r") --from;
  }
  view.SaveViewState();
  view.FreezeRedraw(1);
  std::vector<int> written;
  int change = 0, selectionAfter = to;
  if (m_kind == Kind::kText) {
    // The user's own runs of blanks in the text stay where the change does not reach.
    const CETreeTextWrite write =
        WriteTextChange(view, from, to, m_oldPiece->m_contAttr, m_freshPiece->m_contAttr, !m_freshPiece->m_inPre,
                        m_oldPiece->StartsAfterLineFeedDroppingTag());
    change = write.change;
    selectionAfter = write.to;
  } else {
    // What is written anew keeps the indent its first line is shown with.
    const int indent = m_kind == Kind::kStartTag ? 0 : view.GetStartIndent(from);
    const bool atLineStart = from > 0 && view.GetRangeText(from - 1, from) == u"\r";
    const CString shown = m_kind == Kind::kStartTag ? view.GetRangeText(from, to) : CString();
    // The texts it takes over keep their source.
    std::vector<const CETreeNode*> replaced;
    if (m_kind == Kind::kNode) replaced.push_back(m_oldPiece);
    if (m_kind == Kind::kChildren)
      for (int i = m_oldBegin; i < m_oldEnd; ++i) replaced.push_back(m_oldPiece->GetChild(i));
    CETreeTextSources sources(replaced, view, from, to);
    view.SetSel(from, to);
    view.ReplaceSel(u"");
    view.SetWritePos(from);
    view.SetSel(from, from);
    view.BeginBatch();
    const auto write = [&](CETreeNode* top, int at) {
      CETreeWriter writer(*top, at, view);
      writer.TakeTextSources(&sources);
      writer.Write();
      WalkDown(top, [&](CETreeNode* node) {
        written.insert(written.end(), {node->m_start, node->m_contStart, node->m_contEnd, node->m_end});
      });
    };
    if (m_kind == Kind::kNode) {
      write(m_freshPiece, indent);
    } else if (m_kind == Kind::kChildren) {
      if (lineBreakFirst) view.AppendText(u"\r");
      WriteRun(view, from < to, atLineStart, indent, write);
    } else if (const std::optional<std::u16string> spliced = SpliceStartTag(
                   shown.str(), m_oldPiece->m_openAttr.m_text.str(), m_freshPiece->m_openAttr.m_text.str())) {
      // The tag keeps the file's spelling where the change does not reach.
      CETreeNodeText styled;
      CETreeImpl::ColourStartTag(styled, CString(*spliced), m_freshPiece->m_tag);
      view.InsertStyledText(styled);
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
