#pragma once
// Markup positions: the one numbering of places in a page's markup.
//
// The markup of a document is read as a stream of items in document order: every
// element (void elements, comments and COMMENT elements too) gives one item for its
// start and one for its end, every UTF-16 unit of text one item; doctypes and empty
// text nodes give none, and the content of an element without scope is not part of
// the stream. The markup position of a boundary is the number of items before it:
// 0 is the start of the document (before the root element), positions ascend in
// document order, and boundaries that stand for one place (the end of a text node
// and the gap after it) have one number.
#include "platform/engine/positions/Boundary.h"

namespace engine {

class Document;

// Items of a node and its content.
size_t MarkupItemCount(const Node* node);
// Whether node lies in a document's tree; answered from the places kept for positions, so
// that asking again about nodes of a deep page costs no climb to its root.
bool InDocumentTree(const Node* node);
// -1 when the boundary does not lie in a document's tree.
long MarkupPositionOf(const Boundary& b);
// The boundary with that number: inside text when the position falls between two
// characters of one text node, else the gap between two nodes. False for a
// negative position or one beyond the end of the document.
bool BoundaryAtMarkupPosition(Document* doc, long position, Boundary& b);

}  // namespace engine
