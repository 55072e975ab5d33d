#pragma once
// CDOMNodeA: an array of node wrappers, each entry holding its own reference. The fillers
// put entries in document order as a rule; readers stay within the count they read first.
#include "document/DOMNode.h"
#include "platform/mfc/Array.h"

class CElementPtrA;
class DRangeA;

class CDOMNodeA : public CArray<CDOMNode> {
 public:
  CDOMNodeA() = default;
  CDOMNodeA(const CDOMNodeA& other) : CArray<CDOMNode>() { Copy(other); }
  CDOMNodeA& operator=(const CDOMNodeA& other) {
    Copy(other);
    return *this;
  }

  // Appends a wrapper of the node (an empty entry for null).
  INT_PTR AddNode(IHTMLDOMNode* node) { return Add(CDOMNode(static_cast<IUnknown*>(node))); }
  void Copy(const CDOMNodeA& other);
  // One entry per node, in order: a node that is not an element adds an empty wrapper.
  void AddElementsTo(CElementPtrA& elements) const;
  // The inner texts of the entries, joined with nothing between them.
  CString GetJoinedText() const;
  // The joined text followed by the text after the last entry up to its next marked sibling.
  CString GetTextWithFollowing() const;
  // The node's direct element children whose tag is the name (ignoring case).
  void AddChildrenWithTag(LPCWSTR tag, IHTMLDOMNode* node);
  void Reverse();
  // The start node and its next siblings, up to the first marked node.
  void AddSiblingsUntilMarked(IHTMLDOMNode* start);
  // The run after the reference child, or without one the run that opens the container's
  // "cont" child.
  void CollectRunAfter(IHTMLDOMNode* container, IHTMLDOMNode* reference);

  // ---- Cutting a range at element boundaries ---------------------------------------------
  // The cut is made with the design view's range type, so these are defined with it
  // (design/DOMNodeA_Ranges.cpp) and only the design side and later folders call them.
  // Every piece lies inside one element; the pieces and spans come in document order.
  // A new SPAN surrounds the range's contents and is appended.
  void SurroundWithSpan(IUnknown* range);
  // The first piece as a new range; null when the range or an element it needs is missing.
  void GetFirstPiece(IUnknown* range, IHTMLDOMRange** out);
  void WrapRangeInSpans(IUnknown* range);
  void SplitRangeIntoPieces(IUnknown* range, DRangeA& out);
  void WrapRangeAsElements(CElementPtrA& out, IUnknown* range);
  void CollectRangeElements(IUnknown* range, CElementPtrA& out);
};
