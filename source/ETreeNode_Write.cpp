// A node's layout (its line-break kind and indent) and the pieces of its writing that the
// writer (CETreeWriter) asks of it.
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/ETreeWriter.h"

int CETreeNode::IndentStep() const {
  // A text without a parent takes no step; an element without one takes a step.
  if (!m_parent) return type == kElement ? 1 : 0;
  return IndentStep(type == kElement, m_break, m_parent->m_break);
}

// An element of a kind other than 2 takes a step wherever it stands. Kind 2 and texts follow the
// parent: one step under kind 1, none otherwise.
int CETreeNode::IndentStep(bool element, int breakKind, int parentBreak) {
  if (element && breakKind != 2) return 1;
  return parentBreak == 1 ? 1 : 0;
}

// IndentStep reads m_break, and the children read this node's m_break and m_indent, so both are
// set before going down. A step is 10: under a parent at 20, a child that takes one gets 30.
void CETreeNode::ComputeLayout(CBreakKindMemo& kinds) {
  m_break = kinds.Of(m_tag);
  m_indent = m_parent ? m_parent->m_indent + 10 * IndentStep() : 0;
  for (int i = 0; i < m_children.GetSize(); ++i) m_children.GetAt(i)->ComputeLayout(kinds);
}

bool CETreeNode::IsEmptyNode() const { return type != kElement && m_strHtml.IsEmpty(); }

bool CETreeNode::AllChildrenEmpty() const {
  for (int i = 0; i < m_children.GetSize(); ++i)
    if (!m_children.GetAt(i)->IsEmptyNode()) return false;
  return true;
}

// The end lies one before the start, so the range from start to end + 1 has no characters: write
// position 12 gives start 12 and end 11.
void CETreeNode::SetEmptyAt(const CETreeNodeView& view) {
  m_start = m_contStart = view.GetWritePos();
  m_end = m_contEnd = view.GetWritePos() - 1;
}

void CETreeNode::SetEmptyChildrenAt(const CETreeNodeView& view) {
  for (int i = 0; i < m_children.GetSize(); ++i)
    if (m_children.GetAt(i)->IsEmptyNode()) m_children.GetAt(i)->SetEmptyAt(view);
}

void CETreeNode::ApplyIndent(CETreeNodeView& view) const { view.SetStartIndent(m_indent); }

void CETreeNode::ApplyContentIndent(CETreeNodeView& view) const { view.SetStartIndent(m_indent + 10); }

bool CETreeNode::SameOwnTags(const CETreeNode& other) const {
  return type == other.type && elem_type == other.elem_type && m_tag == other.m_tag &&
         m_openAttr.m_text == other.m_openAttr.m_text && m_closeAttr.m_text == other.m_closeAttr.m_text &&
         m_contAttr.m_text == other.m_contAttr.m_text;
}

bool CETreeNode::DropsLineFeedAfterStartTag() const {
  // HTML parsers drop a line feed that comes right after one of these start tags.
  for (const char16_t* name : {u"pre", u"listing", u"textarea"})
    if (m_tag.CompareNoCase(name) == 0) return true;
  return false;
}

// More than one child can answer true, since an empty text shares its start with what follows it.
bool CETreeNode::StartsAfterLineFeedDroppingTag() const {
  return m_parent && m_parent->DropsLineFeedAfterStartTag() && m_contStart == m_parent->m_contStart;
}

bool CETreeNode::BeginsWithLineFeed() const {
  const CString& text = m_contAttr.m_text;
  return type != kElement && !text.IsEmpty() && (text[0] == u'\n' || text[0] == u'\r');
}

// Looks at [begin, end); -1 means that the range is empty or holds empty nodes only.
int CETreeNode::FirstNotEmptyChild(int begin, int end) const {
  for (int i = begin; i < end; ++i)
    if (!m_children.GetAt(i)->IsEmptyNode()) return i;
  return -1;
}
