// Mapping between design locations and source offsets through the nodes' escape analyses.
#include <algorithm>

#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "text/ElemLoc.h"
#include "text/HtmlEscInfo.h"

CElemLoc* CETreeImpl::MapLocToNodes(const CETreeNodeView& view, const CElemLoc& from, CElemLoc& to) {
  CETreeNode* node = FindNode(from.element);
  if (!node) return nullptr;
  to.node = node->m_idx;
  CETreeNode* child = FindNode(from.element2);
  // A place after a child is found through the child's trailing text alone: the element's own
  // analysis is made only for a place counted from its start. After a child it would analyse
  // all of the element's content (megabytes in a large page's BODY) for nothing.
  if (!child && !node->m_contInfo) ReanalyseNode(view, node->m_idx);
  to.analysis = node->m_contInfo;
  if (!child) return nullptr;
  if (!child->m_nextInfo) ReanalyseTrailingText(view, child, child->m_nextInfo);
  to.node2 = child->m_idx;
  to.analysis2 = child->m_nextInfo;
  return &to;
}

namespace {

// The node's content from its start up to the index, and on to the ';' that closes a reference
// the index stands in. The counts at an index look only at the text before it, but for the
// reference: it runs from '&' to the first ';' after it wherever that is, and a caret inside
// one counts as before it only when that ';' is there. The content as a whole is not read:
// in a large page's BODY it is megabytes, for a caret near its start.
CString ContentUpTo(const CETreeNodeView& view, const CETreeNode& node, int offset) {
  const int end = node.m_contEnd + 1;
  const int at = std::min(node.m_contStart + offset, end);
  CString text = node.GetContentTextUpTo(view, at);
  const int amp = text.ReverseFind(u'&');
  if (amp < 0 || amp < text.ReverseFind(u';')) {
    // No reference left open before the index: nothing after it counts.
    return text;
  }
  for (int from = at, chunk = 256; from < end; from += chunk, chunk *= 2) {
    const CString more = view.GetRangeText(from, std::min(from + chunk, end));
    const int semicolon = more.Find(u';');
    if (semicolon >= 0) return text + more.Left(semicolon + 1);
    text += more;
  }
  return text;
}

}  // namespace

int CETreeImpl::ContentLocOfOffset(int index, int offset, const CETreeNodeView& view, CElemLoc& out) {
  CETreeNode* node = GetNode(index);
  if (!node) return -1;
  out.element = static_cast<IUnknown*>(node->m_elem.m_element.p);
  // Without the content's analysis only the text that decides the counts is analysed, and not
  // kept: the analysis of a whole node is what the other readers expect in its slot.
  const CHtmlEscInfo* analysis = node->m_contInfo;
  CHtmlEscInfo before;
  if (!analysis) {
    before.Analyze(CHtmlStr(ContentUpTo(view, *node, offset)));
    analysis = &before;
  }
  out.visible = analysis->GetCharOffset(offset);
  out.blanks = analysis->CountUnitsBefore(offset);
  return 1;
}

int CETreeImpl::TrailingLocOfOffset(const CETreeNodeView& view, int index, int offset, CETreeNode* child,
                                    CElemLoc& out) {
  if (!GetNode(index) || !child) return -1;
  if (!child->m_nextInfo) ReanalyseTrailingText(view, child, child->m_nextInfo);
  out.element2 = static_cast<IUnknown*>(child->m_elem.m_element.p);
  out.visible2 = child->m_nextInfo->GetCharOffset(offset);
  out.blanks = child->m_nextInfo->CountUnitsBefore(offset);
  return 1;
}
