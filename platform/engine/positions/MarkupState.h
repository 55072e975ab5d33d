#pragma once
// The markup layer's state of one document: its live boundaries (markup pointers
// and DOM range ends), kept valid through every change of the page; the caches of
// markup positions; the document's selection; and the chain of edit designers.
//
// Live boundaries follow the DOM standard's live-range rules: a boundary at the
// exact point of an insertion stays before what is inserted (left gravity), one
// set to right gravity goes behind it; a boundary inside removed content goes to
// the place where the content was. Two additions keep markup pointers where the
// markup keeps them: a node that is moved (taken out and put straight back in
// elsewhere) carries the pointers inside it along, and text merged into the text
// node before it (normalising) carries the boundaries in it along, as the
// standard's normalize does.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/engine/dom/MutationObserver.h"
#include "platform/engine/dom/NodeTable.h"

namespace engine {

class Document;
class MarkupState;
class Element;
class TxtRange;

class LiveBoundary {
 public:
  enum class Kind { Pointer, RangeEnd };

  explicit LiveBoundary(Kind kind) : m_kind(kind) {}
  ~LiveBoundary();
  LiveBoundary(const LiveBoundary&) = delete;
  LiveBoundary& operator=(const LiveBoundary&) = delete;

  Kind kind() const { return m_kind; }
  // The document the boundary belongs to; null once that document is gone.
  Document* document() const;
  bool positioned() const { return m_node != nullptr && m_state != nullptr; }
  Node* node() const { return m_node; }
  size_t offset() const { return m_offset; }
  Boundary get() const { return {m_node, m_offset}; }

  // Belongs to doc without a position.
  void setDocument(Document* doc);
  // Places the boundary; it joins the document that owns node.
  void set(const Boundary& b);
  void unposition() {
    hold(nullptr);
    m_offset = 0;
  }

  bool rightGravity = false;

 private:
  friend class MarkupState;
  // Moves the boundary into node. The node is held, but for the document itself: a document
  // keeps boundaries of its own (its caret, its selection), and one of them standing at the
  // document's level would otherwise keep the document, and everything in it, alive for good.
  // Such a boundary belongs to that document, which forgets it as it goes.
  void hold(Node* node);

  Kind m_kind;
  MarkupState* m_state = nullptr;
  Node* m_node = nullptr;
  bool m_holdsNode = false;
  size_t m_offset = 0;
};

class MarkupState final : public MutationObserver {
 public:
  explicit MarkupState(Document* doc);
  ~MarkupState() override;

  Document* document() const { return m_doc; }

  void add(LiveBoundary* b);
  void remove(LiveBoundary* b);
  // Every live boundary of the page (for operations that place them by hand, such
  // as splitting a text node).
  const std::vector<LiveBoundary*>& boundaries() const { return m_boundaries; }

  // Items of the node in the markup stream (see MarkupPosition.h). Cached for nodes of
  // the document's tree: a change of the page forgets only what it touched (the changed
  // node and its ancestors), so a position after a keystroke costs the depth of the tree
  // and the children of its ancestors, not the whole page.
  size_t itemCount(const Node* node);
  // Items of the children of parent before index.
  size_t itemsBefore(const Node* parent, size_t index);
  // The items before each child of parent and, last, those of all its children: entry i
  // counts the children before child i. Valid until the caches are next asked.
  const std::vector<size_t>& prefixSums(const Node* parent);
  // Counts the items of every node of the page ahead of the first position asked, a piece at
  // a time (each node once its children are counted), so that the first question about a
  // very large page does not count it all in one step. False when timeUp (asked after each
  // node) said to stop first: call again to go on. True once all are counted, or when the
  // page changed since the last piece (the rest is then counted as positions are asked).
  bool countAhead(const std::function<bool()>& timeUp);

  // Where a node of the page stands in the markup stream: the items before its own first
  // item, and the nearest element without content above it (whose content the stream does
  // not show), or null.
  struct NodePlace {
    size_t before = 0;
    const Node* hiddenBy = nullptr;
  };
  // The place of node; false when node lies outside this document's tree. Places are kept
  // until the page next changes: a walk that compares positions step by step through a
  // deeply nested page climbs the tree once, not at every step.
  bool placeOf(const Node* node, NodePlace& place);

  // The document's selection: a text range or one element. Each change of it fires
  // onselectionchange at the document.
  SELECTION_TYPE selectionType() const { return m_selectionType; }
  TxtRange* selectionRange() const { return m_selectionRange; }
  Element* selectionElement() const { return m_selectionElement; }
  void setSelection(SELECTION_TYPE type, TxtRange* range, Element* element);

  // The edit designers, the latest added first.
  std::vector<CComPtr<IHTMLEditDesigner>>& designers() { return m_designers; }

  // MutationObserver
  void nodeInserted(Node* parent, Node* child, size_t index) override;
  void nodeWillBeRemoved(Node* parent, Node* child, size_t index) override;
  void attributeChanged(Element* element, const std::u16string& name) override;
  void dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) override;

 private:
  // Brings the caches up to the document's version: the changes heard since the last
  // look are forgotten where they happened; a change the document made without telling
  // (its parser, copies built for ranges) empties them.
  void validateCaches();
  // A heard change of the page whose version bump came (or, for a removal, comes next);
  // `grown` the units a text node gained (or lost) when its data was replaced.
  void noteChange(Node* node, Node* subtree, std::uint64_t versionAfter, long grown = 0);
  // Forgets (or, for a text that grew, moves along) what a change made stale in the caches.
  void applyChange(const Node* node, const Node* subtree, bool data, long grown);
  // The counts above a text node that grew by `grown` units, moved along with it: a keystroke
  // in a long list of siblings moves the sums after it instead of counting them again.
  void growAncestors(const Node* text, long grown);
  // The cached counts of node and its ancestors.
  void forgetAncestors(const Node* node);
  // The cached counts of root and everything under it.
  void forgetSubtree(const Node* root);

  struct MovedPointer {
    LiveBoundary* boundary;
    CComPtr<Node> node;
    size_t offset;
  };
  struct PendingMove {
    Node* child = nullptr;
    std::vector<MovedPointer> pointers;
  };
  struct PendingAppend {
    Node* node = nullptr;
    size_t oldLength = 0;
    size_t inserted = 0;
  };

  Document* m_doc;
  std::vector<LiveBoundary*> m_boundaries;
  PendingMove m_pendingMove;
  PendingAppend m_pendingAppend;

  // The version the caches answer for. The changes heard since then wait in m_changes,
  // each with the version its bump gave the document, and are applied at the next look:
  // a removal is heard before it happens, and a count asked meanwhile is still right.
  // The nodes are held (the document itself excepted: it holds this state) so that a
  // node's address is not taken by a new node before its counts are forgotten.
  struct Change {
    Node* node = nullptr;     // where items came or went: its and its ancestors' counts change
    CComPtr<Node> keepNode;   // node, held unless it is the document
    CComPtr<Node> subtree;    // a node taken out: its counts and those below it go
    std::uint64_t versionAfter = 0;
    long grown = 0;           // a text node's data replaced: the units it gained (or lost)
    bool data = false;
  };
  std::uint64_t m_cacheVersion = static_cast<std::uint64_t>(-1);
  std::vector<Change> m_changes;
  // A large page's first count fills these with an entry per node: tables of one array each
  // cost no allocation per entry.
  NodeTable<Node, size_t> m_counts;
  // The items before each child of a parent (see prefixSums), and the texts among its
  // children that grew since: `grown` units from entry `from` on, added to an entry when it
  // is asked for and to the whole list only when that is, or when many wait. A keystroke in
  // one of thousands of siblings then costs no pass over the sums after it.
  struct PrefixSums {
    std::vector<size_t> sums;
    std::vector<std::pair<size_t, long>> growths;  // (from, grown)
  };
  // The sums of parent's children, made when not cached; their growths not yet added.
  PrefixSums& prefixOf(const Node* parent);
  NodeTable<Node, PrefixSums> m_prefix;
  // The places found (see placeOf), for the page's version m_placesVersion: any change of the
  // page may move every place after it, so they are all forgotten at the next look.
  std::unordered_map<const Node*, NodePlace> m_places;
  std::uint64_t m_placesVersion = static_cast<std::uint64_t>(-1);
  // The node the counting ahead goes on from, and the page's version it was left at (while
  // the version stands, the node is in the page); null when no counting is under way.
  Node* m_countNext = nullptr;
  std::uint64_t m_countVersion = 0;

  SELECTION_TYPE m_selectionType = SELECTION_TYPE_None;
  CComPtr<TxtRange> m_selectionRange;
  CComPtr<Element> m_selectionElement;
  std::vector<CComPtr<IHTMLEditDesigner>> m_designers;
};

}  // namespace engine
