#include "platform/engine/positions/MarkupPosition.h"

#include <algorithm>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/MarkupState.h"

namespace engine {

namespace {

// Items of a node counted afresh; for nodes outside a document's tree, which no cache holds.
size_t CountUncached(const Node* node) {
  switch (node->kind()) {
    case NodeKind::Text: return node->data().size();
    case NodeKind::Doctype: return 0;
    case NodeKind::Comment: return 2;
    case NodeKind::Element:
      if (static_cast<const Element*>(node)->isNoScope()) return 2;
      [[fallthrough]];
    case NodeKind::Document:
    case NodeKind::Fragment: {
      size_t sum = node->kind() == NodeKind::Element ? 2 : 0;
      for (const auto& c : node->children()) sum += CountUncached(c);
      return sum;
    }
  }
  return 0;
}

// The state of the document whose tree holds node, with node's place in it; null when node
// lies in no document's tree. The owner's tree is asked first: it holds the node but for a
// node taken out of the page, and only then is the root looked for.
MarkupState* StateOf(const Node* node, MarkupState::NodePlace& place) {
  Document* owner = node->kind() == NodeKind::Document ? const_cast<Document*>(static_cast<const Document*>(node))
                                                       : node->ownerDocument();
  if (owner && owner->markupState().placeOf(node, place)) return &owner->markupState();
  const Node* root = TreeRoot(node);
  if (root == owner || root->kind() != NodeKind::Document) return nullptr;
  MarkupState& state = const_cast<Document*>(static_cast<const Document*>(root))->markupState();
  return state.placeOf(node, place) ? &state : nullptr;
}

}  // namespace

size_t MarkupItemCount(const Node* node) {
  if (!node) return 0;
  // Only the nodes of a document's tree are cached: a node that leaves it is forgotten at
  // once, and one that never entered it could be freed unheard.
  MarkupState::NodePlace place;
  if (MarkupState* state = StateOf(node, place)) return state->itemCount(node);
  return CountUncached(node);
}

bool InDocumentTree(const Node* node) {
  MarkupState::NodePlace place;
  return node && StateOf(node, place);
}

long MarkupPositionOf(const Boundary& b) {
  if (!b.node) return -1;
  MarkupState::NodePlace place;
  MarkupState* found = StateOf(b.node, place);
  if (!found) return -1;
  MarkupState& state = *found;
  // Positions inside content the stream does not show go to the end of its owner.
  if (place.hiddenBy) {
    MarkupState::NodePlace owner;
    state.placeOf(place.hiddenBy, owner);
    return static_cast<long>(owner.before + 2);
  }
  const Node* n = b.node;
  size_t pos = place.before;
  if (n->kind() == NodeKind::Text) return static_cast<long>(pos + std::min(b.offset, n->data().size()));
  if (n->isElementLike()) {
    if (n->asElement()->isNoScope()) return static_cast<long>(pos + (b.offset > 0 ? 2 : 0));
    pos += 1;
  }
  if (n->kind() == NodeKind::Doctype) return static_cast<long>(pos);
  return static_cast<long>(pos + state.itemsBefore(n, std::min(b.offset, n->childCount())));
}

bool BoundaryAtMarkupPosition(Document* doc, long position, Boundary& b) {
  if (!doc || position < 0) return false;
  size_t left = static_cast<size_t>(position);
  MarkupState& state = doc->markupState();
  Node* x = doc;
  for (;;) {
    // The first gap with `left` items of x's children before it, or else the child whose
    // items hold the place (children without items are passed: the earliest gap wins).
    const std::vector<size_t>& sums = state.prefixSums(x);
    const size_t i = static_cast<size_t>(std::lower_bound(sums.begin(), sums.end(), left) - sums.begin());
    if (i < sums.size() && sums[i] == left) {
      b = {x, i};
      return true;
    }
    if (i == sums.size()) return false;  // beyond the end of the document
    Node* c = x->child(i - 1);
    left -= sums[i - 1];
    if (c->kind() == NodeKind::Text) {
      b = {c, left};
      return true;
    }
    const Element* e = c->asElement();
    if (!e || e->isNoScope()) {
      // Between the two items of an element without content: no pointer can stand there;
      // the place after the element is the nearest.
      b = {x, i};
      return true;
    }
    x = c;  // inside the element, after its start item
    left -= 1;
  }
}

}  // namespace engine
