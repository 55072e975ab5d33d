#pragma once
// Operations on the content between two boundaries, shared by DOM ranges, text
// ranges and the markup services. Every change goes through the mutation core, so
// live boundaries follow; where an operation moves text between nodes, it places
// the live boundaries in that text by hand, as the DOM standard's splitText does.
#include <string>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/positions/Boundary.h"

namespace engine {

class LiveBoundary;

// Splits the text node when b lies strictly inside one; answers b as a gap between
// two children (ElementLevel). Live boundaries after the split point go with the
// second half.
Boundary SplitTextAt(const Boundary& b);

// Inserts nodes at b as the markup services insert: markup pointers standing at
// that markup position stay before the nodes (or go behind them with right
// gravity). after receives the gap after the last node.
HRESULT InsertNodesAt(const Boundary& b, const std::vector<CComPtr<Node>>& nodes, Boundary* after);

// Takes node out of its parent and puts its children in its place, in order. Markup
// pointers between its children keep their place among them, and those before it
// stay before the content whatever their gravity: the content is not new.
HRESULT RemoveTagsKeepContent(Node* node);

// Splits the text cut by the two live boundaries and moves what lies between them
// into wrapper, which takes its place; the boundaries end around wrapper. Answers
// E_UNEXPECTED (with only the text split) when the content is not the children of
// one parent.
HRESULT WrapBetween(LiveBoundary& start, LiveBoundary& end, Node* wrapper);

// True when node lies wholly between start and end.
bool IsContained(const Node* node, const Boundary& start, const Boundary& end);

// The DOM standard's deletion of a range's contents: wholly contained nodes go, the
// cut ends of text stay; answers where the range is left collapsed.
Boundary DeleteContents(const Boundary& start, const Boundary& end);

// A copy of the content: a shallow copy of the innermost element holding both ends
// (a DIV for the document itself) that holds copies of what lies between them;
// elements cut by an end are copied with their part of the content, so that the
// result stands on its own.
CComPtr<Node> CloneContents(const Boundary& start, const Boundary& end);

// The DOM standard's cloning of a range's contents: copies of what lies between
// the boundaries are appended to target; an element cut by a boundary is copied
// with its part of the content.
void CloneContentsInto(Node* target, const Boundary& start, const Boundary& end);

// The DOM standard's extraction: what lies between the boundaries moves to target
// (wholly contained nodes themselves, copies of cut elements holding their part,
// the cut pieces of text), and the page keeps the rest. Answers where a range
// over the content is left collapsed.
Boundary ExtractContents(const Boundary& start, const Boundary& end, Node* target);

// The text data between the boundaries, as a DOM range's toString gives it.
std::u16string RangeText(const Boundary& start, const Boundary& end);

}  // namespace engine
