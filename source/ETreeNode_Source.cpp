// The node's queries on its recorded offsets and on the source view's text.
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "text/StrArray.h"

// m_contEnd and m_end are the offsets of last characters. With start 0, content 3 to 4 and end 8,
// offsets 3 and 5 (right after the last content character) are content, 6 to 8 the end tag, and 0
// and 9 lie outside.
int CETreeNode::PositionCode(int offset) const {
  // A caret offset lies between characters offset - 1 and offset.
  if (offset <= m_start || offset > m_end) return kOutside;
  if (offset < m_contStart) return kInStartTag;
  if (offset > m_contEnd + 1) return kInEndTag;
  return kInContent;
}

// Clamps to the node: an offset past it gives the distance to its last character, not its length.
// A node from 10 to 14 answers 4 for offset 20.
int CETreeNode::OffsetInNode(int offset) const {
  if (offset < m_start) return 0;
  if (offset > m_end) return m_end - m_start;
  return offset - m_start;
}

// Ranges stop before their second offset while m_end is the last character, hence the + 1.
CString CETreeNode::GetSourceText(const CETreeNodeView& view) const { return view.GetRangeText(m_start, m_end + 1); }

CString CETreeNode::GetOpenTagSource(const CETreeNodeView& view) const { return view.GetRangeText(m_start, m_contStart); }

CString CETreeNode::GetCloseTagSource(const CETreeNodeView& view) const {
  return view.GetRangeText(m_contEnd + 1, m_end + 1);
}

CString CETreeNode::GetContentText(const CETreeNodeView& view) const {
  return view.GetRangeText(m_contStart, m_contEnd + 1);
}

CString CETreeNode::GetContentTextUpTo(const CETreeNodeView& view, int offset) const {
  return offset > m_contStart ? view.GetRangeText(m_contStart, offset) : CString();
}

// Without a next element the text runs to the end of the parent's content; without a parent
// either, `text` keeps what the caller had in it.
void CETreeNode::GetTrailingText(const CETreeNodeView& view, CString& text) const {
  if (const CETreeNode* next = NextElementSibling()) {
    text = view.GetRangeText(m_end + 1, next->m_start);
    return;
  }
  if (!m_parent) return;
  text = view.GetRangeText(m_end + 1, m_parent->m_contEnd + 1);
}

// Index -1 asks for the stretch before the first element child, or the whole content when there is
// none.
void CETreeNode::GetChildRangeSource(int childIndex, const CETreeNodeView& view, CString& text) const {
  if (childIndex == -1) {
    const CETreeNode* first = FirstElementChild();
    text = first ? view.GetRangeText(m_contStart, first->m_start) : GetContentText(view);
    return;
  }
  const CETreeNode* child = NodeOfIndex(childIndex);
  if (!child) return;
  const CETreeNode* next = child->NextElementSibling();
  text = view.GetRangeText(child->m_end + 1, next ? next->m_start : m_contEnd + 1);
}

void CETreeNode::SelectInSource(const CETreeNodeView& view) const { view.SetSel(m_start, m_end + 1); }

// The start tag is added before the children's tags and the end tag after them, so the list keeps
// source order: a P around a B gives P, B, end of B, end of P.
void CETreeNode::CollectTagTexts(const CETreeNodeView& view, CStrArray& list) const {
  if (type != kElement) return;
  list.Add(GetOpenTagSource(view));
  if (m_tag.Compare(u"STYLE") != 0 && elem_type != kTitle) {
    for (int i = 0; i < m_children.GetSize(); ++i) {
      const CETreeNode* child = m_children.GetAt(i);
      if (child->type == kElement) child->CollectTagTexts(view, list);
    }
  }
  list.Add(GetCloseTagSource(view));
}

CString CETreeNode::GetTagOutline(const CETreeNodeView& view) const {
  CStrArray list;
  CollectTagTexts(view, list);
  CString joined;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) joined += list[i];
  return joined;
}
