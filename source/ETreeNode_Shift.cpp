// How a node's offsets follow a change in length of the source text at one point.
#include "source/ETreeNode.h"

void CETreeNode::Shift(int offset, int change) { ShiftNode(offset, change, nullptr); }

void CETreeNode::ShiftExcept(int offset, int change, const CETreeNode* skipped) {
  ShiftNode(offset, change, skipped);
}

void CETreeNode::ShiftNode(int offset, int change, const CETreeNode* skipped) {
  if (this == skipped) return;
  // The cases are decided on the offsets before the change, in this order.
  const int start = m_start, contStart = m_contStart, contEnd = m_contEnd, end = m_end;
  if (offset <= start) {
    // At or before the first character: the whole node moves.
    m_start += change;
    m_contStart += change;
  } else if (offset < contStart) {
    // Inside the start tag.
    m_contStart += change;
  } else if (offset <= contEnd + 1) {
    // Inside the content, or right after its last character.
  } else {
    // Inside the end tag; after the node nothing moves.
    if (offset <= end) m_end += change;
    return;
  }
  for (int i = 0; i < m_children.GetSize(); ++i) m_children.GetAt(i)->ShiftNode(offset, change, skipped);
  m_contEnd += change;
  m_end += change;
}
