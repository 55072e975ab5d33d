// The source edit control's link to the element tree: character indexes as design
// locations and back.
#include "element/ElementPtr.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "text/ElemLoc.h"
#include "text/HtmlEscInfo.h"

namespace {

constexpr int kInStartTag = -2;
constexpr int kInEndTag = -3;

}  // namespace

CETreeNode* CRichSView::NodeAtOffset(int pos, int& code, int& index) const {
  code = 0;
  index = -1;
  CETreeImpl* tree = Tree();
  CETreeNode* node = tree ? tree->FindNodeAtOffset(pos, index) : nullptr;
  if (!node) {
    index = -1;
    return nullptr;
  }
  code = node->PositionCode(pos);
  return node;
}

CETreeNode* CRichSView::NodeAtCaret(int& code, int& index) const {
  return NodeAtOffset(GetSelectionStart(), code, index);
}

int CRichSView::NodeContextAt(int pos, CElemLoc& loc) const {
  int code = 0, index = -1;
  CETreeNode* node = NodeAtOffset(pos, code, index);
  if (!node || code == CETreeNode::kOutside) return -1;
  loc.visible = node->OffsetInNode(pos);
  return index;
}

int CRichSView::NodeContextAtCaret(CElemLoc& loc) const { return NodeContextAt(GetSelectionStart(), loc); }

int CRichSView::GetSelectionElements(CElementPtr& first, CElementPtr& last) const {
  first = CElementPtr();
  last = CElementPtr();
  CETreeImpl* tree = Tree();
  if (!tree) return -1;
  LONG a = 0, b = 0;
  GetSel(a, b);
  int code = 0, startIndex = -1, endIndex = -1;
  CETreeNode* startNode = NodeAtOffset(a, code, startIndex);
  CETreeNode* endNode = NodeAtOffset(b, code, endIndex);
  if (startNode) tree->ElementOfIndex(startIndex, first);
  if (endNode) tree->ElementOfIndex(endIndex, last);
  return startNode && endNode ? 1 : -1;
}

int CRichSView::LocOfOffset(int pos, CElemLoc& loc) const {
  loc = CElemLoc();
  int code = 0, index = -1;
  CETreeNode* node = NodeAtOffset(pos, code, index);
  if (!node) return 0;
  CETreeImpl* tree = Tree();
  const CETreeNodeView view(GetSafeHwnd());
  loc.node = index;
  if (code == CETreeNode::kInContent) {
    if (node->IsTag(u"head")) return 0;
    CETreeNode* child = node->IsTag(u"style") ? nullptr : node->LastElementChildBefore(pos);
    if (!child) {
      const int offset = pos > node->m_contStart ? pos - node->m_contStart : 0;
      return tree->ContentLocOfOffset(index, offset, view, loc) == 1 ? 1 : 0;
    }
    // After a child only the text from that child's end is analysed and counted: the count
    // from the element's start would analyse all of its content (megabytes in a large page's
    // BODY) on every key.
    loc.element = static_cast<IUnknown*>(node->m_elem.m_element.p);
    loc.node2 = child->m_idx;
    const CString after = GetRangeText(child->m_end + 1, pos);
    return tree->TrailingLocOfOffset(view, child->m_idx, after.GetLength(), child, loc) == 1 ? 1 : 0;
  }
  if (code == CETreeNode::kInStartTag) loc.visible = kInStartTag;
  if (code == CETreeNode::kInEndTag) loc.visible = kInEndTag;
  CElementPtr element;
  if (tree->ElementOfIndex(index, element) != 1) return 0;
  loc.element = static_cast<IUnknown*>(element.m_element.p);
  return 1;
}

int CRichSView::GetSelectionLoc(CElemLoc& loc, int first) const {
  LONG a = 0, b = 0;
  GetSel(a, b);
  return LocOfOffset(first ? a : b, loc) == 1 ? 1 : -1;
}

int CRichSView::GetSelectionLocs(CElemLoc& start, CElemLoc& end) const {
  if (GetSelectionLoc(start, 1) != 1 || GetSelectionLoc(end, 0) != 1) return -1;
  // The design view shows nothing of HEAD: such an end stands at its element's start.
  CETreeImpl* tree = Tree();
  for (CElemLoc* loc : {&start, &end})
    if (tree->IsNodeInHead(loc->node)) loc->visible = 0;
  return 1;
}

int CRichSView::OffsetOfLoc(const CElemLoc& loc, int& pos) const {
  CETreeImpl* tree = Tree();
  if (!tree) return 0;
  const CETreeNodeView view(GetSafeHwnd());
  // The analyses are taken from the nodes the location names, never through its own
  // pointers: a regenerated node has freed the analysis a location may still point at.
  const bool afterChild = loc.analysis2 != nullptr || (loc.node2 >= 0 && loc.element2);
  CETreeNode* node = tree->GetNode(afterChild ? loc.node2 : loc.node);
  if (!node) return 0;
  if (!afterChild && (loc.visible == kInStartTag || loc.visible == kInEndTag)) {
    // Inside a tag: its first character.
    pos = loc.visible == kInStartTag ? node->m_start : node->m_contEnd + 1;
    return 1;
  }
  CHtmlEscInfo* analysis = nullptr;
  int base = 0, offset = 0;
  if (afterChild) {
    if (!node->m_nextInfo) tree->ReanalyseTrailingText(view, node, node->m_nextInfo);
    analysis = node->m_nextInfo;
    base = node->m_end + 1;
    offset = loc.visible2;
  } else {
    if (!node->m_contInfo) tree->ReanalyseNode(view, node->m_idx);
    analysis = node->m_contInfo;
    base = node->m_contStart;
    offset = loc.visible;
  }
  if (!analysis) return 0;
  int mapped = 0;
  analysis->MapIndex(offset, mapped);
  pos = base + mapped + analysis->SourceLengthOfUnits(mapped, loc.blanks);
  return 1;
}

int CRichSView::SetSelection(const CElemLoc& start, const CElemLoc& end) {
  int a = 0, b = 0;
  if (OffsetOfLoc(start, a) != 1 || OffsetOfLoc(end, b) != 1) return 0;
  SetSel(a, b);
  return 1;
}
