/*
 * Cuts, moves, copies and reads the content between two boundaries of a node tree. Splitting a
 * text turns a place inside it into a gap between children of its parent, and inserting and
 * wrapping build on that. Deleting, copying and extracting tell nodes wholly between the
 * boundaries from those a boundary cuts through, which stay in place and are trimmed or copied in
 * part. Plain boundaries do not follow changes, so places and node lists needed later are worked
 * out before the tree is touched, and live boundaries that the general rules would misplace are
 * set by hand.
 */
#include "platform/engine/positions/RangeContent.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/positions/MarkupPosition.h"
#include "platform/engine/positions/MarkupState.h"

namespace engine {

namespace {

Document* OwnerOf(Node* n) {
  return n->kind() == NodeKind::Document ? static_cast<Document*>(n) : n->ownerDocument();
}

// The next node after n's subtree within root.
Node* NextSkippingChildren(const Node* n, const Node* root) {
  // Climbs until an ancestor has a next sibling; stopping at root keeps the walk from leaving its
  // subtree.
  for (const Node* m = n; m && m != root; m = m->parent())
    if (Node* next = m->nextSibling()) return next;
  return nullptr;
}

// The child of ancestor that holds node.
Node* ChildHolding(Node* ancestor, Node* node) {
  while (node && node->parent() != ancestor) node = node->parent();
  // A direct child of ancestor comes back as itself; null means node does not lie below ancestor.
  return node;
}

CComPtr<Node> CopyOfData(Node* n, std::u16string data) {
  Document* doc = n->ownerDocument();
  if (n->kind() == NodeKind::Comment) return CComPtr<Node>(CommentNode::Create(doc, std::move(data)));
  return CComPtr<Node>(TextNode::Create(doc, std::move(data)));
}

// The children of the common ancestor that an extraction or a copy handles: the
// one holding the start (unless the start's node holds the end), those wholly
// between the boundaries, and the one holding the end.
struct RangeParts {
  Node* common = nullptr;
  Node* firstPartial = nullptr;
  std::vector<CComPtr<Node>> contained;
  Node* lastPartial = nullptr;
};

RangeParts PartsOf(const Boundary& s, const Boundary& e) {
  RangeParts parts;
  parts.common = CommonAncestor(s.node, e.node);
  // A start node that holds the end is the common ancestor itself, so no child of it holds the
  // start. The same goes for the end below.
  if (!s.node->contains(e.node)) parts.firstPartial = ChildHolding(parts.common, s.node);
  if (!e.node->contains(s.node)) parts.lastPartial = ChildHolding(parts.common, e.node);
  for (const auto& c : parts.common->children())
    if (IsContained(c, s, e)) parts.contained.push_back(c);
  return parts;
}

// Where a range is left once its content is gone: the start, unless the start's
// node does not hold the end; then just after the start's ancestor that stands
// below the common ancestor.
Boundary CollapsePoint(const Boundary& start, const Boundary& end) {
  if (start.node->contains(end.node)) return start;
  Node* reference = start.node;
  while (reference->parent() && !reference->parent()->contains(end.node)) reference = reference->parent();
  // With the start in the first paragraph of a div and the end in the third, reference climbs to
  // the first paragraph and the result is {div, 1}. Removing what follows that paragraph does not
  // shift this index.
  return {reference->parent(), reference->indexInParent() + 1};
}

}  // namespace

// Returns the gap between children that stands for b, splitting a text only when b is strictly
// inside it, so no empty text is made. "hello" at index 2, split at 2, becomes "he" and "llo", and
// the gap is {parent, 3}.
Boundary SplitTextAt(const Boundary& b) {
  Node* t = b.node;
  if (!t || t->kind() != NodeKind::Text || !t->parent() || b.offset == 0 || b.offset >= t->data().size())
    return ElementLevel(b);
  Node* parent = t->parent();
  size_t k = b.offset, index = t->indexInParent();
  std::vector<std::pair<LiveBoundary*, size_t>> inTail;
  std::vector<LiveBoundary*> afterNode;
  Document* doc = t->ownerDocument();
  if (doc)
    for (LiveBoundary* lb : doc->markupState().boundaries()) {
      // Noted before the cut, which would pull each of these back to k and lose its distance into
      // the tail. A boundary exactly at k stays at the end of t.
      if (lb->node() == t && lb->offset() > k) inTail.emplace_back(lb, lb->offset() - k);
      // A boundary just after t must end up behind the tail too; with left gravity the insertion
      // would leave it between the halves.
      if (lb->node() == parent && lb->offset() == index + 1) afterNode.push_back(lb);
    }
  CComPtr<Node> keep(t);
  CComPtr<TextNode> tail = TextNode::Create(doc, t->data().substr(k));
  Document::InsertNode(parent, tail, t->nextSibling());
  Document::ReplaceData(t, k, t->data().size() - k, {});
  for (auto& [lb, offset] : inTail) lb->set({tail, offset});
  for (LiveBoundary* lb : afterNode) lb->set({parent, index + 2});
  return {parent, index + 1};
}

// Puts the nodes in at b in list order and reports the gap behind them in after. A failure partway
// leaves the nodes already inserted where they are.
HRESULT InsertNodesAt(const Boundary& b, const std::vector<CComPtr<Node>>& nodes, Boundary* after) {
  if (!b.node) return E_INVALIDARG;
  Boundary at = SplitTextAt(b);
  Node* parent = at.node;
  if (parent->isCharacterData() || parent->kind() == NodeKind::Doctype) return E_UNEXPECTED;
  // A page keeps one root element at most, and no text beside it.
  if (parent->kind() == NodeKind::Document) {
    size_t elements = 0;
    for (const auto& c : parent->children()) elements += c->kind() == NodeKind::Element ? 1 : 0;
    for (const auto& n : nodes) {
      if (n->kind() == NodeKind::Text || n->kind() == NodeKind::Fragment) return E_INVALIDARG;
      elements += n->kind() == NodeKind::Element ? 1 : 0;
    }
    if (elements > 1) return E_INVALIDARG;
  }
  // Pointers at this place, in whichever node they stand, meet at the gap so that
  // the insertion leaves them before (or with right gravity behind) the nodes.
  if (Document* doc = OwnerOf(parent)) {
    long here = MarkupPositionOf(at);
    if (here >= 0) {
      std::vector<LiveBoundary*> same;
      for (LiveBoundary* lb : doc->markupState().boundaries())
        if (lb->kind() == LiveBoundary::Kind::Pointer && lb->positioned() && lb->node() != parent &&
            MarkupPositionOf(lb->get()) == here) same.push_back(lb);
      for (LiveBoundary* lb : same) lb->set(at);
    }
  }
  // The gap is marked by the node behind it, not by an index, because each insertion shifts the
  // indexes. Null means the end of parent.
  CComPtr<Node> before(parent->child(at.offset));
  for (const auto& n : nodes) {
    HRESULT hr = Document::InsertNode(parent, n, before);
    if (FAILED(hr)) return hr;
  }
  // Looked up afresh: a node moved here from earlier in the same parent shifts the count, so
  // at.offset plus the number of nodes could be wrong.
  if (after) *after = {parent, before && before->parent() == parent ? before->indexInParent() : parent->childCount()};
  return S_OK;
}

HRESULT RemoveTagsKeepContent(Node* node) {
  if (!node) return E_INVALIDARG;
  Node* parent = node->parent();
  if (!parent) return E_UNEXPECTED;
  CComPtr<Node> keep(node);
  size_t first = node->indexInParent();
  std::vector<std::pair<LiveBoundary*, size_t>> between;
  if (Document* doc = node->ownerDocument())
    for (LiveBoundary* lb : doc->markupState().boundaries()) {
      if (lb->kind() != LiveBoundary::Kind::Pointer) continue;
      // Emptying the node pulls every boundary standing directly in it to offset 0, so the old
      // offset is saved. With the node at index 3, a pointer at offset 1 inside it ends at
      // {parent, 4}.
      if (lb->node() == node) between.emplace_back(lb, lb->offset());
      if (lb->node() == parent && lb->offset() == first) between.emplace_back(lb, 0);
    }
  // Each child goes directly before the node and so leaves it, which keeps the order and ends the
  // loop.
  while (Node* c = node->firstChild()) {
    HRESULT hr = Document::InsertNode(parent, c, node);
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = Document::RemoveNode(node);
  if (FAILED(hr)) return hr;
  for (auto& [lb, offset] : between) lb->set({parent, first + offset});
  return S_OK;
}

// Needs live boundaries because splitting at the start may move the end into the new tail. For
// "abcdef" with ends at 2 and 4, the end becomes offset 2 of "cdef", the second split leaves "cd"
// alone, and only that is wrapped.
HRESULT WrapBetween(LiveBoundary& start, LiveBoundary& end, Node* wrapper) {
  SplitTextAt(start.get());
  SplitTextAt(end.get());
  Boundary a = ElementLevel(start.get()), b = ElementLevel(end.get());
  // Both ends must come out under one parent and in order. The texts are already split when this
  // fails.
  if (!a.node || a.node != b.node || a.node->isCharacterData() || b.offset < a.offset) return E_UNEXPECTED;
  Node* parent = a.node;
  size_t count = b.offset - a.offset;
  for (size_t i = 0; i < count; ++i) {
    // The index stays the same because each child moved out brings the next one to a.offset.
    HRESULT hr = Document::InsertNode(wrapper, parent->child(a.offset), nullptr);
    if (FAILED(hr)) return hr;
  }
  HRESULT hr = Document::InsertNode(parent, wrapper, parent->child(a.offset));
  if (FAILED(hr)) return hr;
  // Moving the children out drew both ends together, so they are set again to stand around the
  // wrapper.
  start.set({parent, wrapper->indexInParent()});
  end.set({parent, wrapper->indexInParent() + 1});
  return S_OK;
}

// Both comparisons are strict: a text whose offset 0 is the start itself is not contained, even if
// the range covers all of it. Callers handle the texts at the two ends separately for this reason.
bool IsContained(const Node* node, const Boundary& start, const Boundary& end) {
  int a = 0, b = 0;
  Node* n = const_cast<Node*>(node);
  return CompareBoundaries({n, 0}, start, a) && a > 0 && CompareBoundaries({n, BoundaryLength(n)}, end, b) && b < 0;
}

// Returns the place where the range collapses. Boundaries that cannot be compared, or are equal or
// reversed, change nothing.
Boundary DeleteContents(const Boundary& start, const Boundary& end) {
  int order = 0;
  if (!CompareBoundaries(start, end, order) || order >= 0) return start;
  CComPtr<Node> keepStart(start.node), keepEnd(end.node);
  if (start.node == end.node && start.node->isCharacterData()) {
    Document::ReplaceData(start.node, start.offset, end.offset - start.offset, {});
    return start;
  }
  Node* common = CommonAncestor(start.node, end.node);
  std::vector<CComPtr<Node>> doomed;
  for (Node* n = common->firstChild(); n;) {
    if (IsContained(n, start, end)) {
      doomed.emplace_back(n);
      // A contained node takes its subtree with it, so only the topmost ones are listed.
      n = NextSkippingChildren(n, common);
    } else {
      n = n->nextInTree(common);
    }
  }
  // Must come before the removals, while both boundaries still describe the tree.
  Boundary collapsed = CollapsePoint(start, end);
  if (start.node->isCharacterData())
    Document::ReplaceData(start.node, start.offset, start.node->data().size() - std::min(start.offset, start.node->data().size()), {});
  for (auto& n : doomed)
    if (n->parent()) Document::RemoveNode(n);
  if (end.node->isCharacterData()) Document::ReplaceData(end.node, 0, end.offset, {});
  return collapsed;
}

// Recurses into the partly covered child at each end, copying its element without children and
// then filling the copy. From "ab|cd" through "ef" to "g|h" in three paragraphs, target gets three
// paragraphs holding "cd", "ef" and "g".
void CloneContentsInto(Node* target, const Boundary& s, const Boundary& e) {
  int order = 0;
  if (!target || !CompareBoundaries(s, e, order) || order >= 0) return;
  if (s.node == e.node && s.node->isCharacterData()) {
    Document::AppendNew(target, CopyOfData(s.node, s.node->data().substr(s.offset, e.offset - s.offset)));
    return;
  }
  RangeParts parts = PartsOf(s, e);
  if (Node* first = parts.firstPartial) {
    if (first->isCharacterData()) {
      Document::AppendNew(target, CopyOfData(first, first->data().substr(std::min(s.offset, first->data().size()))));
    } else {
      CComPtr<Node> copy = first->clone(false);
      Document::AppendNew(target, copy);
      CloneContentsInto(copy, s, {first, BoundaryLength(first)});
    }
  }
  for (const auto& c : parts.contained) Document::AppendNew(target, c->clone(true));
  if (Node* last = parts.lastPartial) {
    if (last->isCharacterData()) {
      Document::AppendNew(target, CopyOfData(last, last->data().substr(0, e.offset)));
    } else {
      CComPtr<Node> copy = last->clone(false);
      Document::AppendNew(target, copy);
      CloneContentsInto(copy, {last, 0}, e);
    }
  }
}

// Works like CloneContentsInto, but moves the contained nodes themselves and cuts the copied text
// out of the source. Partly covered elements stay in the tree, and target receives shallow copies
// of them.
Boundary ExtractContents(const Boundary& s, const Boundary& e, Node* target) {
  int order = 0;
  if (!target || !CompareBoundaries(s, e, order) || order >= 0) return s;
  CComPtr<Node> keepStart(s.node), keepEnd(e.node);
  if (s.node == e.node && s.node->isCharacterData()) {
    size_t count = e.offset - s.offset;
    Document::AppendNew(target, CopyOfData(s.node, s.node->data().substr(s.offset, count)));
    Document::ReplaceData(s.node, s.offset, count, {});
    return s;
  }
  RangeParts parts = PartsOf(s, e);
  Boundary collapsed = CollapsePoint(s, e);
  CComPtr<Node> keepCommon(parts.common);
  if (Node* first = parts.firstPartial) {
    if (first->isCharacterData()) {
      size_t from = std::min(s.offset, first->data().size());
      Document::AppendNew(target, CopyOfData(first, first->data().substr(from)));
      Document::ReplaceData(first, from, first->data().size() - from, {});
    } else {
      CComPtr<Node> copy = first->clone(false);
      Document::AppendNew(target, copy);
      ExtractContents(s, {first, BoundaryLength(first)}, copy);
    }
  }
  // Taken out through the core, so that live boundaries in them go to where they
  // stood; the fragment is nobody's to observe.
  for (const auto& c : parts.contained) {
    // A child that has left the common ancestor since the list was made is not taken.
    if (c->parent() != parts.common) continue;
    Document::RemoveNode(c);
    Document::AppendNew(target, c);
  }
  // The removals above cannot have made e stale: lastPartial is set only when e stands in or below
  // that child, not in the common ancestor whose children went.
  if (Node* last = parts.lastPartial) {
    if (last->isCharacterData()) {
      size_t to = std::min(e.offset, last->data().size());
      Document::AppendNew(target, CopyOfData(last, last->data().substr(0, to)));
      Document::ReplaceData(last, 0, to, {});
    } else {
      CComPtr<Node> copy = last->clone(false);
      Document::AppendNew(target, copy);
      ExtractContents({last, 0}, e, copy);
    }
  }
  return collapsed;
}

// Returns a holder element with the copied content as its children: a shallow copy of the common
// ancestor, or a div when that is not an element. An empty or reversed range gives an empty
// holder.
CComPtr<Node> CloneContents(const Boundary& start, const Boundary& end) {
  if (!start.node || !end.node) return nullptr;
  Node* common = CommonAncestor(start.node, end.node);
  if (!common) return nullptr;
  // A range within one text takes the text's parent as its holder, since a text cannot have
  // children.
  if (common->isCharacterData() && common->parent()) common = common->parent();
  CComPtr<Node> root;
  if (common->kind() == NodeKind::Element)
    root = common->clone(false);
  else if (Document* doc = OwnerOf(common))
    root = CComPtr<Node>(doc->createElement(u"div"));
  if (!root) return nullptr;
  CloneContentsInto(root, start, end);
  return root;
}

// Joins the texts in tree order with nothing between them; comments add nothing.
std::u16string RangeText(const Boundary& start, const Boundary& end) {
  std::u16string text;
  int order = 0;
  if (!CompareBoundaries(start, end, order) || order >= 0) return text;
  if (start.node == end.node && start.node->isCharacterData()) {
    if (start.node->kind() == NodeKind::Text) text = start.node->data().substr(start.offset, end.offset - start.offset);
    return text;
  }
  if (start.node->kind() == NodeKind::Text) text = start.node->data().substr(std::min(start.offset, start.node->data().size()));
  Node* common = CommonAncestor(start.node, end.node);
  // The texts at the two ends are never contained, so the parts added before and after this loop
  // are not counted twice.
  for (Node* n = common->firstChild(); n; n = n->nextInTree(common))
    if (n->kind() == NodeKind::Text && IsContained(n, start, end)) text += n->data();
  if (end.node->kind() == NodeKind::Text) text += end.node->data().substr(0, end.offset);
  return text;
}

}  // namespace engine
