/*
 * Orders boundary points within a tree and reads the markup around them as items: text runs, tags
 * entered or left, and elements without content. Comparison rests on ancestor chains, first for
 * nodes and then for offsets inside them. For movement, the Peek functions classify what is next
 * without moving, the Text functions measure a run from the position Peek reports, and Step joins
 * the two and moves the caller's boundary. The character steps repeat Step until text is passed.
 * No state is kept between calls, so a boundary is only as good as the tree it was taken from.
 */
#include "platform/engine/positions/Boundary.h"

#include <vector>

#include "platform/engine/dom/Element.h"

namespace engine {

namespace {

// Accepts null, so sibling walks can test the result of nextSibling() or previousSibling()
// directly.
bool IsText(const Node* n) { return n && n->kind() == NodeKind::Text; }

// Elements that hold content a pointer can enter.
bool IsScoped(const Node* n) {
  const Element* e = n ? n->asElement() : nullptr;
  return e && !e->isNoScope();
}

std::vector<const Node*> AncestorChain(const Node* n) {
  std::vector<const Node*> chain;
  for (; n; n = n->parent()) chain.push_back(n);
  return chain;  // n first, root last
}

}  // namespace

size_t BoundaryLength(const Node* node) {
  if (!node) return 0;
  if (!node->isCharacterData() && node->kind() != NodeKind::Doctype) return node->childCount();
  return node->data().size();
}

const Node* TreeRoot(const Node* node) {
  while (node && node->parent()) node = node->parent();
  return node;
}

// A false return also leaves result at 0, the value for equal nodes, so callers must check the
// return value before they use result.
bool CompareTreeOrder(const Node* a, const Node* b, int& result) {
  result = 0;
  if (!a || !b) return false;
  if (a == b) return true;
  auto ca = AncestorChain(a);
  auto cb = AncestorChain(b);
  if (ca.back() != cb.back()) return false;
  // Walk down from the root while the chains agree.
  size_t i = ca.size(), j = cb.size();
  // i and j count the nodes not yet matched, root side first. With chains {t, p, body} and {q,
  // body} they go from 3 and 2 to 2 and 1, which leaves p and q to compare. Both cannot reach 0,
  // because a == b was answered earlier.
  while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) {
    --i;
    --j;
  }
  if (i == 0) {  // a is an ancestor of b: it comes first
    result = -1;
    return true;
  }
  if (j == 0) {
    result = 1;
    return true;
  }
  // The last matched node is the parent of both entries, so their child indexes are comparable.
  result = ca[i - 1]->indexInParent() < cb[j - 1]->indexInParent() ? -1 : 1;
  return true;
}

bool CompareBoundaries(const Boundary& a, const Boundary& b, int& result) {
  result = 0;
  if (!a.node || !b.node) return false;
  if (a.node == b.node) {
    result = a.offset < b.offset ? -1 : a.offset > b.offset ? 1 : 0;
    return true;
  }
  int order = 0;
  if (!CompareTreeOrder(a.node, b.node, order)) return false;
  // Swapping makes the order negative, so this recursion goes one level deep at most. The sign is
  // turned back afterwards.
  if (order > 0) {
    if (!CompareBoundaries(b, a, result)) return false;
    result = -result;
    return true;
  }
  // a's node precedes b's node.
  if (a.node->contains(b.node)) {
    // Finds the child of a's node that holds b. An offset is a gap between children: with b inside
    // child 1, a at offset 2 lies after it (1 < 2 gives 1), while a at offset 1 lies before it
    // (-1).
    const Node* child = b.node;
    while (child->parent() != a.node) child = child->parent();
    result = child->indexInParent() < a.offset ? 1 : -1;
    return true;
  }
  result = -1;
  return true;
}

Node* CommonAncestor(Node* a, Node* b) {
  for (Node* n = a; n; n = n->parent())
    if (n->contains(b)) return n;
  return nullptr;
}

Boundary ElementLevel(const Boundary& b) {
  if (!b.node || !b.node->isCharacterData() || !b.node->parent()) return b;
  // Tested before the length, so an empty text node maps to the gap before it, not the one after.
  // Offsets strictly inside the data are returned unchanged.
  if (b.offset == 0) return {b.node->parent(), b.node->indexInParent()};
  if (b.offset >= b.node->data().size()) return {b.node->parent(), b.node->indexInParent() + 1};
  return b;
}

// Loops only over what is no item: the end of a text node, empty text and doctypes. Every other
// case returns, with context None where nothing can be passed.
MarkupItem PeekRight(const Boundary& start) {
  MarkupItem item;
  Boundary b = start;
  while (b.node) {
    if (IsText(b.node)) {
      if (b.offset < b.node->data().size()) {
        item.context = CONTEXT_TYPE_Text;
        item.textStart = b;
        return item;
      }
      if (!b.node->parent()) return item;
      b = {b.node->parent(), b.node->indexInParent() + 1};
      continue;
    }
    Node* x = b.node;
    if (x->isCharacterData() || x->kind() == NodeKind::Doctype) return item;  // no pointer stands there
    if (b.offset < x->childCount()) {
      Node* c = x->child(b.offset);
      if (IsText(c) || c->kind() == NodeKind::Doctype) {
        if (IsText(c) && !c->data().empty()) {
          item.context = CONTEXT_TYPE_Text;
          item.textStart = {c, 0};
          return item;
        }
        b = {x, b.offset + 1};  // empty text and doctypes are no items
        continue;
      }
      // A comment child has no element, so it is reported as NoScope with a null element and is
      // passed whole.
      item.element = c->asElement();
      if (IsScoped(c)) {
        item.context = CONTEXT_TYPE_EnterScope;
        item.past = {c, 0};
      } else {
        item.context = CONTEXT_TYPE_NoScope;
        item.past = {x, b.offset + 1};
      }
      return item;
    }
    // The root has no parent to hold a position after it, so its end yields None and stops the
    // walk.
    if (x->kind() == NodeKind::Element && x->parent()) {
      item.context = CONTEXT_TYPE_ExitScope;
      item.element = x->asElement();
      item.past = {x->parent(), x->indexInParent() + 1};
    }
    return item;
  }
  return item;
}

// Mirror of PeekRight: the item is the child before the offset, and offsets beyond the end are
// clamped first.
MarkupItem PeekLeft(const Boundary& start) {
  MarkupItem item;
  Boundary b = start;
  while (b.node) {
    if (IsText(b.node)) {
      if (b.offset > 0) {
        item.context = CONTEXT_TYPE_Text;
        item.textStart = {b.node, std::min(b.offset, b.node->data().size())};
        return item;
      }
      if (!b.node->parent()) return item;
      b = {b.node->parent(), b.node->indexInParent()};
      continue;
    }
    Node* x = b.node;
    if (x->isCharacterData() || x->kind() == NodeKind::Doctype) return item;
    size_t i = std::min(b.offset, x->childCount());
    if (i > 0) {
      Node* c = x->child(i - 1);
      if (IsText(c) || c->kind() == NodeKind::Doctype) {
        if (IsText(c) && !c->data().empty()) {
          item.context = CONTEXT_TYPE_Text;
          item.textStart = {c, c->data().size()};
          return item;
        }
        b = {x, i - 1};
        continue;
      }
      item.element = c->asElement();
      if (IsScoped(c)) {
        item.context = CONTEXT_TYPE_EnterScope;
        // Entering from the right lands at the end of the element's content, where PeekRight uses
        // offset 0.
        item.past = {c, c->childCount()};
      } else {
        item.context = CONTEXT_TYPE_NoScope;
        item.past = {x, i - 1};
      }
      return item;
    }
    if (x->kind() == NodeKind::Element && x->parent()) {
      item.context = CONTEXT_TYPE_ExitScope;
      item.element = x->asElement();
      item.past = {x->parent(), x->indexInParent()};
    }
    return item;
  }
  return item;
}

size_t TextRight(const Boundary& b, long max, std::u16string* text, Boundary* end) {
  MarkupItem item = PeekRight(b);
  if (end) *end = b;
  if (item.context != CONTEXT_TYPE_Text) return 0;
  // A negative max becomes the largest size_t, so only the end of the run stops the loop. With max
  // 0 nothing is passed and end stays at b.
  size_t limit = max < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(max);
  size_t passed = 0;
  Node* node = item.textStart.node;
  size_t offset = item.textStart.offset;
  while (node && passed < limit) {
    const std::u16string& data = node->data();
    // Cannot underflow: Peek reports text only when offset is below the data size, and later nodes
    // start at 0. For "ab", "", "cd" and max 3 it takes 2, skips the empty node, takes 1 and ends
    // at offset 1 of "cd".
    size_t take = std::min(limit - passed, data.size() - offset);
    if (text) text->append(data, offset, take);
    passed += take;
    offset += take;
    if (end && take > 0) *end = {node, offset};
    if (passed >= limit) break;
    // On to the next text node of the run; empty ones are passed over.
    Node* next = node->nextSibling();
    while (next && IsText(next) && next->data().empty()) next = next->nextSibling();
    if (!IsText(next)) break;
    node = next;
    offset = 0;
  }
  return passed;
}

size_t TextLeft(const Boundary& b, long max, std::u16string* text, Boundary* end) {
  MarkupItem item = PeekLeft(b);
  if (end) *end = b;
  if (item.context != CONTEXT_TYPE_Text) return 0;
  size_t limit = max < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(max);
  size_t passed = 0;
  Node* node = item.textStart.node;
  size_t offset = item.textStart.offset;
  // Pieces are found last to first, so they are collected here and appended in reverse: "cd" then
  // "ab" comes out as "abcd". Text already in the string is kept.
  std::vector<std::u16string> pieces;
  while (node && passed < limit) {
    const std::u16string& data = node->data();
    size_t take = std::min(limit - passed, offset);
    if (text) pieces.emplace_back(data.substr(offset - take, take));
    passed += take;
    offset -= take;
    if (end && take > 0) *end = {node, offset};
    if (passed >= limit) break;
    Node* prev = node->previousSibling();
    while (prev && IsText(prev) && prev->data().empty()) prev = prev->previousSibling();
    if (!IsText(prev)) break;
    node = prev;
    offset = prev->data().size();
  }
  if (text)
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) text->append(*it);
  return passed;
}

namespace {

// One item in the direction asked; the definitions of StepRight and StepLeft.
MarkupItem Step(bool right, Boundary& b, long maxText, std::u16string* text, size_t* passed) {
  MarkupItem item = right ? PeekRight(b) : PeekLeft(b);
  if (passed) *passed = 0;
  if (item.context == CONTEXT_TYPE_Text) {
    Boundary end;
    size_t n = right ? TextRight(b, maxText, text, &end) : TextLeft(b, maxText, text, &end);
    if (passed) *passed = n;
    // Text has no past position in its item; the end of the measured run takes its place. For
    // None, b stays put.
    b = end;
  } else if (item.context != CONTEXT_TYPE_None) {
    b = item.past;
  }
  return item;
}

bool StepChar(bool right, Boundary& b) {
  // Works on a copy, so tags passed before the tree runs out do not move the caller's boundary.
  Boundary at = b;
  for (;;) {
    MarkupItem item = Step(right, at, 1, nullptr, nullptr);
    if (item.context == CONTEXT_TYPE_None) return false;
    if (item.context == CONTEXT_TYPE_Text) break;
  }
  b = at;
  return true;
}

}  // namespace

MarkupItem StepRight(Boundary& b, long maxText, std::u16string* text, size_t* passed) {
  return Step(true, b, maxText, text, passed);
}

MarkupItem StepLeft(Boundary& b, long maxText, std::u16string* text, size_t* passed) {
  return Step(false, b, maxText, text, passed);
}

bool StepCharRight(Boundary& b) { return StepChar(true, b); }
bool StepCharLeft(Boundary& b) { return StepChar(false, b); }

// Text and comments defer to their parent; a boundary directly in the document gives null.
Element* ScopeOf(const Boundary& b) {
  Node* n = b.node;
  if (n && n->isCharacterData()) n = n->parent();
  return n && n->kind() == NodeKind::Element ? static_cast<Element*>(n) : nullptr;
}

}  // namespace engine
