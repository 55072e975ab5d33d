#pragma once
// CDOMNodeA: an array of node wrappers, each entry holding its own reference. The fillers
// put entries in document order as a rule; readers stay within the count they read first.
#include "document/DOMNode.h"
#include "platform/mfc/Array.h"

class CElementPtrA;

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
};
