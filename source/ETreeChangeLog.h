#pragma once
// CETreeChangeLog: the nodes of the design page whose own state changed since the element tree
// last read them (an attribute, a text's characters, a child list), heard from the page's
// mutation core. It lets the tree tell, without reading an element's whole subtree again, that
// the only change inside it is the text of one of its children, as a key typed in the design
// view makes. Only a few changes are kept: past that, or before the first reading of a page, it
// knows nothing and every element is read anew.
//
// Threads: UI thread only, like the page it listens to and the tree that asks.
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/dom/MutationObserver.h"

namespace engine {
class Document;
class Node;
}  // namespace engine
struct IHTMLDocument2;
struct IUnknown;

class CETreeChangeLog : public engine::MutationObserver {
 public:
  CETreeChangeLog() = default;
  ~CETreeChangeLog() override;
  CETreeChangeLog(const CETreeChangeLog&) = delete;
  CETreeChangeLog& operator=(const CETreeChangeLog&) = delete;

  // The whole page is read from now on: changes are heard from that document, none so far.
  void Listen(IHTMLDocument2* document);
  // The text node, a child of the element, that is the only node changed inside the element
  // since its subtree was read; null when there is none, more, or the log cannot tell.
  engine::Node* SoleChangedText(IUnknown* element) const;
  // The element's subtree has been read anew: changes inside it are known to the tree.
  void Forget(IUnknown* element);

  void nodeInserted(engine::Node* parent, engine::Node* child, size_t index) override;
  void nodeWillBeRemoved(engine::Node* parent, engine::Node* child, size_t index) override;
  void attributeChanged(engine::Element* element, const std::u16string& name) override;
  void dataReplaced(engine::Node* node, size_t offset, size_t removed, size_t inserted) override;

 private:
  // More changes than this between two readings of the places they are in: the log gives up
  // until the next whole reading, rather than walk up from each of them at every key.
  static constexpr size_t kMostKept = 256;

  void Add(engine::Node* node);
  void StopListening();
  // The page heard from while it is alive; null once it has gone.
  engine::Document* LivePage() const;

  // The page heard from, and one of its nodes, held so that the log can tell whether the page
  // still is (its nodes outlive it): the page itself is not held, which would keep it, and the
  // program objects it calls, alive past their owners.
  engine::Document* m_document = nullptr;
  CComPtr<engine::Node> m_anchor;
  std::vector<CComPtr<engine::Node>> m_changed;
  // True while the log knows every change since the page was read.
  bool m_complete = false;
};
