// Mapping between design locations and source offsets through the nodes' escape analyses.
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

int CETreeImpl::ContentLocOfOffset(int index, int offset, const CETreeNodeView& view, CElemLoc& out) {
  CETreeNode* node = GetNode(index);
  if (!node) return -1;
  if (!node->m_contInfo) ReanalyseNode(view, index);
  out.element = static_cast<IUnknown*>(node->m_elem.m_element.p);
  out.visible = node->m_contInfo->GetCharOffset(offset);
  out.blanks = node->m_contInfo->CountUnitsBefore(offset);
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
