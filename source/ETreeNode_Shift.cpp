// How the offsets follow a change in length of the source text at one point.
#include <algorithm>
#include <utility>
#include <vector>

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"

namespace {

// Where an edit at `offset` falls for a node with these offsets, all taken before the change
// and measured from one base.
enum class Part { kWhole, kStartTag, kContent, kEndTag, kNone };

Part PartOf(int offset, int start, int contStart, int contEnd, int end) {
  if (offset <= start) return Part::kWhole;  // at or before the first character
  if (offset < contStart) return Part::kStartTag;
  if (offset <= contEnd + 1) return Part::kContent;  // inside, or right after its last character
  if (offset <= end) return Part::kEndTag;
  return Part::kNone;
}

// Moves the node's offsets for an edit in that part. Whatever lies below the node moves with
// its content start, so only an edit in the content leaves the children to be looked at.
void MoveFor(Part part, CETreeNode& node, int change) {
  switch (part) {
    case Part::kWhole:
      node.m_start.Move(change);
      [[fallthrough]];
    case Part::kStartTag:
      node.m_contStart.Move(change);
      [[fallthrough]];
    case Part::kContent:
      node.m_contEnd.Move(change);
      [[fallthrough]];
    case Part::kEndTag:
      node.m_end.Move(change);
      break;
    case Part::kNone:
      break;
  }
}

}  // namespace

void CETreeNode::Shift(int offset, int change) { ShiftNode(offset, change, nullptr); }

void CETreeNode::ShiftExcept(int offset, int change, const CETreeNode* skipped) {
  if (!skipped) {
    ShiftNode(offset, change, nullptr);
    return;
  }
  // The walk leaves the skipped node alone, but an ancestor's moving content start would carry
  // it along: it gets its offsets back afterwards, and its subtree follows its content start.
  auto* kept = const_cast<CETreeNode*>(skipped);
  const int start = kept->m_start, contStart = kept->m_contStart, contEnd = kept->m_contEnd, end = kept->m_end;
  ShiftNode(offset, change, skipped);
  kept->m_start = start;
  kept->m_contStart = contStart;
  kept->m_contEnd = contEnd;
  kept->m_end = end;
}

int CETreeNode::FirstChildEndingAtOrAfter(int offset) const {
  int low = 0, high = m_children.GetSize();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (m_children.GetAt(middle)->m_end < offset)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void CETreeNode::ShiftNode(int offset, int change, const CETreeNode* skipped) {
  if (this == skipped) return;
  const Part part = PartOf(offset, m_start, m_contStart, m_contEnd, m_end);
  MoveFor(part, *this, change);
  if (part != Part::kContent) return;
  // Nodes whose content holds the edit, each with the edit's place measured from its content
  // start, which the edit does not move. Usually one node per level down to the edit's place.
  std::vector<std::pair<CETreeNode*, int>> holders{{this, offset - m_contStart}};
  // Children follow each other while the offsets describe the text. A deletion across nodes
  // leaves them out of order until the next full update: each child then moves by its own
  // offsets, however far that goes.
  const bool ordered = m_tree && !m_tree->IsOutOfStep();
  while (!holders.empty()) {
    const auto [node, at] = holders.back();
    holders.pop_back();
    // Children that end two characters or more before the edit stay; the halving reads
    // absolute offsets, the rest compares the children's offsets relative to their run's base.
    const int first = node->FirstChildEndingAtOrAfter(offset - 1);
    for (int i = first; i < node->m_children.GetSize(); ++i) {
      CETreeNode* child = node->m_children.GetAt(i);
      if (child == skipped) continue;
      const int inRun = at - node->RunBase(static_cast<std::size_t>(i / kChildRun)).Relative();
      const Part childPart = PartOf(inRun, child->m_start.Relative(), child->m_contStart.Relative(),
                                    child->m_contEnd.Relative(), child->m_end.Relative());
      // From the first child the edit comes before on, all move whole.
      if (childPart == Part::kWhole && ordered) {
        node->MoveChildrenFrom(i, change);
        break;
      }
      if (childPart == Part::kContent) holders.emplace_back(child, inRun - child->m_contStart.Relative());
      MoveFor(childPart, *child, change);
    }
  }
}

void CETreeNode::MoveChildrenFrom(int index, int change) {
  const int count = m_children.GetSize();
  const int runEnd = std::min(count, (index / kChildRun + 1) * kChildRun);
  for (int i = index; i < runEnd; ++i) MoveFor(Part::kWhole, *m_children.GetAt(i), change);
  for (std::size_t run = static_cast<std::size_t>(index / kChildRun) + 1; run < RunBaseCount(); ++run)
    RunBase(run).Move(change);
}
