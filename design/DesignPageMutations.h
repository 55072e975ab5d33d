#pragma once
// CDesignPageMutations: the design view's ear on its page's mutation core. It gathers the nodes
// each change of the page touched and hands them, with the page's versions they span, to the
// edits the view commits (CPageMutations), from the moment it listens to the page on.
//
// Threads: UI thread only, like the page.
#include "foundation/PageMutations.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/MutationObserver.h"

namespace engine {
class Document;
class Node;
}  // namespace engine

class CDesignPageMutations : public engine::MutationObserver {
 public:
  CDesignPageMutations() = default;
  ~CDesignPageMutations() override;
  CDesignPageMutations(const CDesignPageMutations&) = delete;
  CDesignPageMutations& operator=(const CDesignPageMutations&) = delete;

  // The changes gathered since the last Take (or since listening began), the page's versions
  // they span; listening moves to `page` first when it is another one (whose changes before
  // now are then not known, and none are handed).
  CPageMutations Take(engine::Document* page);

  void nodeInserted(engine::Node* parent, engine::Node* child, size_t index) override;
  void nodeWillBeRemoved(engine::Node* parent, engine::Node* child, size_t index) override;
  void attributeChanged(engine::Element* element, const std::u16string& name) override;
  void dataReplaced(engine::Node* node, size_t offset, size_t removed, size_t inserted) override;

 private:
  void Listen(engine::Document* page);
  void StopListening();
  // The page heard from while it is alive; null once it has gone.
  engine::Document* LivePage() const;

  // One of the page's nodes, held so that the page's life can be told (its nodes outlive
  // it): the page itself is not held, which would keep it, and the program objects it calls,
  // alive past their owners.
  CComPtr<engine::Node> m_anchor;
  CPageMutations m_gathered;
};
