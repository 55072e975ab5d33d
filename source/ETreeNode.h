#pragma once
// CETreeNode: one node of the element tree, tied to one DOM node of the design page and to
// the stretch of source text the source view shows for it: its start tag, content and end
// tag as built from the DOM, and, once written, the offsets of each part in the view.
//
// Offsets are character indexes of the source view (see CETreeNodeView). Once written:
// m_start <= m_contStart, m_contEnd <= m_end; a node without content has
// m_contEnd == m_contStart - 1, a node that occupies no text m_end == m_start - 1; for text
// and other nodes m_contStart == m_start and m_contEnd == m_end. The four are held relative to
// a base the parent keeps for each run of kChildRun children, which is relative to the
// parent's content start (CNodeOffset), so an edit moves only the nodes on the way down to it,
// their later siblings in the same run and the bases of the later runs: a key costs the same
// before a page's first block as before its last. A node takes its parent through SetParent,
// which keeps them.
//
// Threads: UI thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "element/ElementPtr.h"
#include "source/ETreeNodeText.h"
#include "source/NodeOffset.h"
#include "source/ETreePtr.h"

class CBreakKindMemo;
class CETreeImpl;
class CETreeNodeView;
class CHtmlEscInfo;
class CStrArray;

class CETreeNode {
 public:
  // Node kinds (type).
  enum { kElement = 1, kText = 2, kOther = 3 };
  // Element kinds (elem_type).
  enum { kWithChildren = 1, kEmptyElement = 2, kRawText = 3, kTitle = 4 };
  // Where an offset lies (PositionCode).
  enum { kInStartTag = 1, kInContent = 2, kInEndTag = 3, kOutside = 4 };

  CETreeNode();
  CETreeNode(const CETreeNode&) = delete;
  // Nodes come from a pool of their own: a page's tree is a hundred thousand nodes built at
  // once, each too large for the allocator's quick bins, and after the last tree's nodes were
  // freed the allocator sorted its free lists over again for almost every one of them.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;
  CETreeNode& operator=(const CETreeNode&) = delete;
  ~CETreeNode();

  // ---- Building (ETreeNode.cpp) ----
  // Clears what the DOM gave; keeps m_idx, m_parent, m_tree, the offsets and the styled texts.
  void Reset();
  // Takes over the source's content and children (whose parent becomes this node); keeps
  // the index, parent, tree, offsets, analyses and layout.
  void CopyFrom(CETreeNode& source);
  CETreeNode* AddChild(CETreeNode* child);
  CETreeNode* GetChild(int index) const;
  int GetChildCount() const { return m_children.GetSize(); }
  int IndexOfChild(const CETreeNode* node) const;
  // Null when the old node is not a child; else the new node takes its slot.
  CETreeNode* ReplaceChild(CETreeNode* oldNode, CETreeNode* newNode);
  // The node's parent from now on, where it is the child of that index; its offsets keep
  // their values.
  void SetParent(CETreeNode* parent, int index);
  void DetachChildren();
  // Takes the child of that index out of the tree's children and deletes it; the later
  // children keep their offsets.
  void RemoveChild(int index);
  // The node becomes this node's child of that index (and the tree's to delete); the later
  // children keep their offsets.
  void InsertChild(int index, CETreeNode* child);

  // ---- Relations and lookups ----
  CETreeNode* NodeOfIndex(int index) const;
  CETreeNode* NodeOfElement(IUnknown* element) const;
  bool IsTag(LPCWSTR name) const;
  bool IsAncestorOf(const CETreeNode* node) const;
  CETreeNode* NextSibling() const;
  CETreeNode* NextElementSibling() const;
  CETreeNode* FollowingElementSibling() const { return NextElementSibling(); }
  CETreeNode* FirstElementChild() const;
  CETreeNode* LastElementChildBefore(int offset) const;
  bool IsInHead() const;

  // ---- Offsets and source text (ETreeNode_Source.cpp) ----
  int PositionCode(int offset) const;
  int OffsetInNode(int offset) const;
  CString GetSourceText(const CETreeNodeView& view) const;
  CString GetOpenTagSource(const CETreeNodeView& view) const;
  CString GetCloseTagSource(const CETreeNodeView& view) const;
  CString GetContentText(const CETreeNodeView& view) const;
  CString GetContentTextUpTo(const CETreeNodeView& view, int offset) const;
  // The text after the node up to its next element sibling or its parent's content end;
  // for the root the output is left as it was.
  void GetTrailingText(const CETreeNodeView& view, CString& text) const;
  // The gap of this node's content before its first element child (-1) or after the child
  // of that index; the output is left as it was for an index without a node.
  void GetChildRangeSource(int childIndex, const CETreeNodeView& view, CString& text) const;
  void SelectInSource(const CETreeNodeView& view) const;
  void CollectTagTexts(const CETreeNodeView& view, CStrArray& list) const;
  CString GetTagOutline(const CETreeNodeView& view) const;

  // ---- Layout and the pieces of writing (ETreeNode_Write.cpp; CETreeWriter writes) ----
  int IndentStep() const;
  // The same for a node of the kind (an element or not) and break kind under a parent of the
  // break kind given (1 without a parent), before the node takes its own.
  static int IndentStep(bool element, int breakKind, int parentBreak);
  void SetEmptyAt(const CETreeNodeView& view);
  void SetEmptyChildrenAt(const CETreeNodeView& view);
  bool IsEmptyNode() const;
  bool HasNoChildren() const { return m_children.GetSize() == 0; }
  bool AllChildrenEmpty() const;
  void ApplyIndent(CETreeNodeView& view) const;
  void ApplyContentIndent(CETreeNodeView& view) const;
  // PRE, LISTING and TEXTAREA: the parser drops a line feed right after their start tag, so a
  // text beginning with one needs another written before it.
  bool DropsLineFeedAfterStartTag() const;
  // Whether the other node is this one as the tree builds it alone from the page, without its
  // children: kind, tag, and the texts of its tags (a comment's or a text's content too).
  bool SameOwnTags(const CETreeNode& other) const;
  // Whether the node's text begins right after such a start tag, nothing between.
  bool StartsAfterLineFeedDroppingTag() const;
  // Whether the node is a text that begins with a line feed.
  bool BeginsWithLineFeed() const;
  // The first of the children in [begin, end) that is not empty; -1 when none is.
  int FirstNotEmptyChild(int begin, int end) const;

  // ---- Offset bookkeeping (ETreeNode_Shift.cpp) ----
  // The text changed in length by `change` at `offset`: the node and the nodes below it that
  // the edit concerns move. The work is the depth of the edit's place plus the later
  // siblings of the nodes on the way; nothing recurses.
  void Shift(int offset, int change);
  // The same, leaving the skipped node and its subtree where they are.
  void ShiftExcept(int offset, int change, const CETreeNode* skipped);
  // The first child whose m_end is at or after `offset`; the child count when none is. The
  // children's offsets follow each other in document order, so halving finds it.
  int FirstChildEndingAtOrAfter(int offset) const;

  // The fields, in this order.
  int m_idx = -1;
  CElementPtr m_elem;
  int type = -1;
  int elem_type = -1;
  CETreePtrA m_children;
  CETreeNode* m_parent = nullptr;
  CString m_strOpenTag;
  CString m_strCloseTag;
  CString m_strHtml;
  CETreeNodeText m_contAttr;
  CETreeNodeText m_openAttr;
  CETreeNodeText m_closeAttr;
  CString m_tag;
  CHtmlEscInfo* m_contInfo = nullptr;
  CString m_className;
  CString m_id;
  CHtmlEscInfo* m_nextInfo = nullptr;
  CETreeImpl* m_tree = nullptr;
  // Not yet written: the node occupies no text at 0.
  CNodeOffset m_start{0};
  CNodeOffset m_end{-1};
  CNodeOffset m_contStart{0};
  CNodeOffset m_contEnd{-1};
  int m_indent = 0;
  int m_break = 1;
  // 1 for an element of preformatted or raw text (PRE, TEXTAREA, XMP, IFRAME...) and every node
  // in one: its text is written as it stands and the layout adds no line breaks to it.
  int m_inPre = 0;

  // Children per base of their offsets: an edit moves up to this many later siblings one by
  // one, and the bases of the runs after theirs.
  static constexpr int kChildRun = 64;

 private:
  friend class CETreeWriter;
  // The node's and its descendants' line-break kinds and indents, from its parent's.
  void ComputeLayout(CBreakKindMemo& kinds);
  void ShiftNode(int offset, int change, const CETreeNode* skipped);
  // The base of the offsets of the child of that index, made when first asked.
  const CNodeOffset* ChildBase(int index);
  // The base of the run of that number; the run must have one.
  CNodeOffset& RunBase(std::size_t run) { return run == 0 ? m_firstRunBase : *m_laterRunBases[run - 1]; }
  std::size_t RunBaseCount() const { return 1 + m_laterRunBases.size(); }
  // Moves the children from that index to the end of its run one by one, and the bases of
  // the later runs.
  void MoveChildrenFrom(int index, int change);

  // One base per run of kChildRun children, each relative to m_contStart; kept for the node's
  // life, as the offsets of a node that was its child are read through them until that node
  // takes another parent. Nearly every node's children are one run: its base is held in place,
  // so that a page's tree of a hundred thousand nodes allocates and frees none for them.
  CNodeOffset m_firstRunBase{0, &m_contStart};
  std::vector<std::unique_ptr<CNodeOffset>> m_laterRunBases;
};
