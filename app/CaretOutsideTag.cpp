#include "app/CaretOutsideTag.h"

#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"

int CaretOutsideTag(const CETreeImpl& tree, const CETreeNodeView& view, int caret) {
  int index = -1;
  const CETreeNode* node = tree.FindNodeAtOffset(caret, index);
  if (!node) return caret;
  // The node's stretch before (after) its content holds its start (end) tag and the blanks
  // and line break the writing put beside it: the tag runs from the stretch's first '<' to its
  // last '>', whatever the quoted values between hold.
  int from = 0;
  int to = 0;
  switch (node->PositionCode(caret)) {
    case CETreeNode::kInStartTag:
      from = node->m_start;
      to = node->m_contStart;
      break;
    case CETreeNode::kInEndTag:
      from = node->m_contEnd + 1;
      to = node->m_end + 1;
      break;
    default:
      return caret;
  }
  const CString stretch = view.GetRangeText(from, to);
  const int open = stretch.Find(u'<');
  const int close = stretch.ReverseFind(u'>');
  const int at = caret - from;
  if (open < 0 || close <= open || at <= open || at > close) return caret;
  // A comment is written whole as the tree's start tag: between its "<!--" and its "-->" a '<'
  // or a '>' is the comment's own, and what goes in there stays in the comment.
  if (node->m_tag == u"!" && stretch.Mid(open, 4) == u"<!--" && stretch.Mid(close - 2, 3) == u"-->" &&
      at >= open + 4 && at <= close - 2)
    return caret;
  return from + close + 1;
}
