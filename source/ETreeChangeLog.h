#pragma once
// CETreeChangeLog: the nodes of the design page whose own state changed since the element tree
// last read them (an attribute, a text's characters, a child list), as the design view heard
// them from the page's mutation core and the edits handed them on (Hear). It lets the tree
// tell, without reading an element's whole subtree again, that the only change inside it is the
// text of one of its children, as a key typed in the design view makes. The page's version
// says whether every change so far was handed: while one was not, or past a few, or before the
// first reading of a page, it knows nothing and every element is read anew.
//
// Threads: UI thread only, like the page it reads of and the tree that asks.
#include <cstdint>
#include <vector>

#include "foundation/PageMutations.h"
#include "platform/com/ComPtr.h"

namespace engine {
class Document;
class Node;
}  // namespace engine
struct IHTMLDocument2;
struct IUnknown;

class CETreeChangeLog {
 public:
  CETreeChangeLog() = default;
  CETreeChangeLog(const CETreeChangeLog&) = delete;
  CETreeChangeLog& operator=(const CETreeChangeLog&) = delete;

  // The whole page is read from now on: its changes from now are the ones to learn, none so far.
  void Listen(IHTMLDocument2* document);
  // Changes of the page, handed on in the order they came. Changes before the reading only
  // name nodes the tree read as they are, which costs a reading of their element at most.
  void Hear(const CPageMutations& heard);
  // The text node, a child of the element, that is the only node changed inside the element
  // since its subtree was read; null when there is none, more, or the log cannot tell.
  engine::Node* SoleChangedText(IUnknown* element) const;
  // The element's child elements that changed since its subtree was read, themselves or
  // something inside them, in document order; empty when none did or the log cannot tell. A
  // change of the element itself or of a child that is no element is not told.
  std::vector<engine::Node*> ChangedChildElements(IUnknown* element) const;
  // The element's subtree has been read anew: changes inside it are known to the tree.
  void Forget(IUnknown* element);

 private:
  // The page read while it is alive; null once it has gone.
  engine::Document* LivePage() const;
  // Whether every change of the page inside the node since the reading is known.
  bool KnowsChangesIn(const engine::Node* top) const;

  // The page read, and one of its nodes, held so that the log can tell whether the page still
  // is (its nodes outlive it): the page itself is not held, which would keep it, and the
  // program objects it calls, alive past their owners.
  engine::Document* m_document = nullptr;
  CComPtr<engine::Node> m_anchor;
  // The changes known since the page was read, up to the page's version `to`; `complete` while
  // every one is known.
  CPageMutations m_known{nullptr, 0, 0, false, {}};
};
