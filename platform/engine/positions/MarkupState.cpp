#include "platform/engine/positions/MarkupState.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"
#include "platform/engine/positions/TxtRange.h"

namespace engine {

// LiveBoundary

LiveBoundary::~LiveBoundary() {
  if (m_state) m_state->remove(this);
}

Document* LiveBoundary::document() const { return m_state ? m_state->document() : nullptr; }

void LiveBoundary::setDocument(Document* doc) {
  MarkupState* state = doc ? &doc->markupState() : nullptr;
  if (state == m_state) return;
  if (m_state) m_state->remove(this);
  if (state) state->add(this);
}

void LiveBoundary::set(const Boundary& b) {
  if (!b.node) {
    unposition();
    return;
  }
  Node* n = b.node;
  Document* doc = n->kind() == NodeKind::Document ? static_cast<Document*>(n) : n->ownerDocument();
  setDocument(doc);
  m_node = n;
  m_offset = std::min(b.offset, BoundaryLength(n));
}

// MarkupState

MarkupState::MarkupState(Document* doc) : m_doc(doc) { doc->addObserver(this, MutationObserver::LivePositions); }

MarkupState::~MarkupState() {
  m_doc->removeObserver(this);
  // The page is going: its boundaries stay where they are, belonging to nothing.
  for (LiveBoundary* b : m_boundaries) b->m_state = nullptr;
  m_boundaries.clear();
  m_pendingMove = {};
  m_selectionRange.Release();
  m_selectionElement.Release();
  m_designers.clear();
}

void MarkupState::add(LiveBoundary* b) {
  b->m_state = this;
  m_boundaries.push_back(b);
}

void MarkupState::remove(LiveBoundary* b) {
  m_boundaries.erase(std::remove(m_boundaries.begin(), m_boundaries.end(), b), m_boundaries.end());
  auto& moved = m_pendingMove.pointers;
  moved.erase(std::remove_if(moved.begin(), moved.end(), [&](const MovedPointer& m) { return m.boundary == b; }),
              moved.end());
  b->m_state = nullptr;
}

void MarkupState::setSelection(SELECTION_TYPE type, TxtRange* range, Element* element) {
  auto same = [](TxtRange* a, TxtRange* b) {
    return a == b || (a && b && a->start() == b->start() && a->end() == b->end());
  };
  bool changed = type != m_selectionType || element != m_selectionElement || !same(range, m_selectionRange);
  m_selectionType = type;
  m_selectionRange = range;
  m_selectionElement = element;
  if (changed) m_doc->services()->selectionChanged(*m_doc);
}

// Caches of markup positions

void MarkupState::validateCaches() {
  if (m_cacheVersion == m_doc->version()) return;
  m_counts.clear();
  m_prefix.clear();
  m_cacheVersion = m_doc->version();
}

size_t MarkupState::itemCount(const Node* node) {
  validateCaches();
  auto it = m_counts.find(node);
  if (it != m_counts.end()) return it->second;
  size_t count = 0;
  switch (node->kind()) {
    case NodeKind::Text: count = node->data().size(); break;
    case NodeKind::Doctype: count = 0; break;
    case NodeKind::Comment: count = 2; break;
    case NodeKind::Element:
      if (static_cast<const Element*>(node)->isNoScope()) {
        count = 2;
        break;
      }
      count = 2 + itemsBefore(node, node->childCount());
      break;
    case NodeKind::Document:
    case NodeKind::Fragment: count = itemsBefore(node, node->childCount()); break;
  }
  m_counts.emplace(node, count);
  return count;
}

size_t MarkupState::itemsBefore(const Node* parent, size_t index) {
  validateCaches();
  auto it = m_prefix.find(parent);
  if (it == m_prefix.end()) {
    std::vector<size_t> sums;
    sums.reserve(parent->childCount() + 1);
    size_t sum = 0;
    sums.push_back(0);
    for (const auto& c : parent->children()) {
      sum += itemCount(c);
      sums.push_back(sum);
    }
    it = m_prefix.emplace(parent, std::move(sums)).first;
  }
  const auto& sums = it->second;
  return sums[std::min(index, sums.size() - 1)];
}

// Live positions

void MarkupState::nodeInserted(Node* parent, Node* child, size_t index) {
  PendingMove moved = std::move(m_pendingMove);
  m_pendingMove = {};
  m_pendingAppend = {};
  // Right gravity is about new content: a node only moved here does not push.
  bool isMove = moved.child == child;
  for (LiveBoundary* b : m_boundaries) {
    if (b->m_node != parent) continue;
    if (b->m_offset > index || (b->rightGravity && !isMove && b->m_offset == index)) ++b->m_offset;
  }
  // A node moved in one step carries the markup pointers that were inside it.
  if (isMove)
    for (auto& m : moved.pointers) {
      m.boundary->m_node = m.node;
      m.boundary->m_offset = m.offset;
    }
}

void MarkupState::nodeWillBeRemoved(Node* parent, Node* child, size_t index) {
  PendingAppend appended = m_pendingAppend;
  m_pendingAppend = {};
  m_pendingMove = {};
  // Text appended to the node before, then this node taken out: the text was
  // merged, and the boundaries in it follow it into the node before.
  if (appended.node && child->kind() == NodeKind::Text && child->previousSibling() == appended.node &&
      child->data().size() == appended.inserted) {
    for (LiveBoundary* b : m_boundaries) {
      if (b->m_node == child) {
        b->m_offset = appended.oldLength + b->m_offset;
        b->m_node = appended.node;
      } else if (b->m_node == parent && b->m_offset == index) {
        b->m_node = appended.node;
        b->m_offset = appended.oldLength;
      }
    }
  }
  m_pendingMove.child = child;
  for (LiveBoundary* b : m_boundaries) {
    if (b->m_node && child->contains(b->m_node)) {
      if (b->m_kind == LiveBoundary::Kind::Pointer) m_pendingMove.pointers.push_back({b, b->m_node, b->m_offset});
      b->m_node = parent;
      b->m_offset = index;
    } else if (b->m_node == parent && b->m_offset > index) {
      --b->m_offset;
    }
  }
}

void MarkupState::attributeChanged(Element*, const std::u16string&) {
  m_pendingMove = {};
  m_pendingAppend = {};
}

void MarkupState::dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) {
  m_pendingMove = {};
  m_pendingAppend = {};
  for (LiveBoundary* b : m_boundaries) {
    if (b->m_node != node) continue;
    size_t& o = b->m_offset;
    if (b->rightGravity && o >= offset && o <= offset + removed)
      o = offset + inserted;
    else if (o > offset && o <= offset + removed)
      o = offset;
    else if (o > offset + removed)
      o = o + inserted - removed;
  }
  if (removed == 0 && inserted > 0 && node->kind() == NodeKind::Text && offset + inserted == node->data().size())
    m_pendingAppend = {node, offset, inserted};
}

}  // namespace engine
