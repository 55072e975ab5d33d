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

// Items before node's own first item; node lies in the tree of the document whose state
// this is.
size_t ItemsBeforeNode(MarkupState& state, const Node* node) {
  size_t sum = 0;
  for (const Node* n = node; n->parent(); n = n->parent()) {
    const Node* p = n->parent();
    sum += state.itemsBefore(p, n->indexInParent()) + (p->isElementLike() ? 1 : 0);
  }
  return sum;
}

}  // namespace

size_t MarkupItemCount(const Node* node) {
  if (!node) return 0;
  // Only the nodes of a document's tree are cached: a node that leaves it is forgotten at
  // once, and one that never entered it could be freed unheard.
  const Node* root = TreeRoot(node);
  if (root->kind() == NodeKind::Document)
    return const_cast<Document*>(static_cast<const Document*>(root))->markupState().itemCount(node);
  return CountUncached(node);
}

long MarkupPositionOf(const Boundary& b) {
  if (!b.node) return -1;
  const Node* root = TreeRoot(b.node);
  if (root->kind() != NodeKind::Document) return -1;
  MarkupState& state = const_cast<Document*>(static_cast<const Document*>(root))->markupState();
  // Positions inside content the stream does not show go to the end of its owner.
  for (const Node* n = b.node->parent(); n; n = n->parent()) {
    const Element* e = n->asElement();
    if (e && e->isNoScope()) return static_cast<long>(ItemsBeforeNode(state, n) + 2);
  }
  const Node* n = b.node;
  size_t pos = ItemsBeforeNode(state, n);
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
