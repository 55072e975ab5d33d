#pragma once
// The hooks of the mutation core. Later layers (live markup pointers and ranges,
// markup-position caches, style and layout invalidation) register an observer with
// the document; the core calls every observer after (or, for removals, just before)
// each change, in the order of their Stage.
#include <cstddef>
#include <string>

namespace engine {

class Node;
class Element;

class MutationObserver {
 public:
  enum Stage { LivePositions = 0, MarkupPositions = 2, Style = 3, Layout = 4, Collections = 5 };

  virtual ~MutationObserver() = default;
  // child is now parent's child at index.
  virtual void nodeInserted(Node* parent, Node* child, size_t index) {}
  // child, still at index of parent, is about to leave.
  virtual void nodeWillBeRemoved(Node* parent, Node* child, size_t index) {}
  // name (as written in the markup) was set, changed or removed.
  virtual void attributeChanged(Element* element, const std::u16string& name) {}
  // removed units at offset of a text or comment node were replaced by inserted units.
  virtual void dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) {}
};

}  // namespace engine
