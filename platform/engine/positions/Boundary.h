#pragma once
// A boundary point of a tree: (container node, offset). The offset counts children
// of an element or document and UTF-16 units of a text or comment node, as DOM
// ranges count them. Several boundaries can stand for one place of the markup:
// the end of a text node, the gap after it and the start of a following text
// node are one markup position.
//
// The stepping functions below read the markup as a stream of items (start tags,
// end tags, characters, elements without content) and are the one definition of
// what a markup pointer passes when it moves left or right.
#include <cstddef>
#include <string>

#include "platform/engine/positions/MarkupInterfaces.h"

namespace engine {

class Node;
class Element;

struct Boundary {
  Node* node = nullptr;
  size_t offset = 0;

  bool operator==(const Boundary& o) const { return node == o.node && offset == o.offset; }
  bool operator!=(const Boundary& o) const { return !(*this == o); }
};

// Children of an element or document; units of a text, comment or doctype.
size_t BoundaryLength(const Node* node);
// The root of node's tree (the document for nodes in a page).
const Node* TreeRoot(const Node* node);
// Tree order of two nodes: -1 when a precedes b, 0 when the same, 1 when it follows.
// False when they lie in different trees.
bool CompareTreeOrder(const Node* a, const Node* b, int& result);
// The DOM standard's comparison of two boundary points: -1 before, 0 equal, 1 after.
// False when they lie in different trees.
bool CompareBoundaries(const Boundary& a, const Boundary& b, int& result);
// The nearest node holding both nodes (inclusive).
Node* CommonAncestor(Node* a, Node* b);

// The boundary with the edges of text nodes replaced by the gap between siblings:
// (text, 0) becomes (parent, index), (text, length) (parent, index + 1).
Boundary ElementLevel(const Boundary& b);

// What lies next to b, and where a pointer stands after passing it. For text the
// run starts at start (inside a text node) and is not passed.
struct MarkupItem {
  MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
  Element* element = nullptr;  // the element whose tag (or which no-scope element) is passed
  Boundary past;               // after passing a tag or a no-scope element
  Boundary textStart;          // the first (right) or last (left) character's text position
};
MarkupItem PeekRight(const Boundary& b);
MarkupItem PeekLeft(const Boundary& b);

// Passes up to max characters of the text run right (left) of b, across adjacent
// text nodes and never beyond the run; max < 0: the whole run. Answers the count
// passed; text (when given) receives the characters in document order, and end
// the position reached.
size_t TextRight(const Boundary& b, long max, std::u16string* text, Boundary* end);
size_t TextLeft(const Boundary& b, long max, std::u16string* text, Boundary* end);

// One item to the right (left): the item's context, the element passed, and for
// text the whole run passed (or max characters of it).
MarkupItem StepRight(Boundary& b, long maxText = -1, std::u16string* text = nullptr, size_t* passed = nullptr);
MarkupItem StepLeft(Boundary& b, long maxText = -1, std::u16string* text = nullptr, size_t* passed = nullptr);

// Passes tags until one character has been passed; false (b unchanged) when the
// document ends first.
bool StepCharRight(Boundary& b);
bool StepCharLeft(Boundary& b);

// The element whose content holds the boundary; null outside every element.
Element* ScopeOf(const Boundary& b);

}  // namespace engine
