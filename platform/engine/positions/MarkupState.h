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
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/engine/positions/Boundary.h"
#include "platform/engine/dom/MutationObserver.h"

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
  Boundary get() const { return {m_node.p, m_offset}; }

  // Belongs to doc without a position.
  void setDocument(Document* doc);
  // Places the boundary; it joins the document that owns node.
  void set(const Boundary& b);
  void unposition() { m_node.Release(); m_offset = 0; }

  bool rightGravity = false;

 private:
  friend class MarkupState;
  Kind m_kind;
  MarkupState* m_state = nullptr;
  CComPtr<Node> m_node;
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

  // Items of the node in the markup stream (see MarkupPosition.h), cached until
  // the page changes.
  size_t itemCount(const Node* node);
  // Items of the children of parent before index.
  size_t itemsBefore(const Node* parent, size_t index);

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
  void validateCaches();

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

  std::uint64_t m_cacheVersion = static_cast<std::uint64_t>(-1);
  std::unordered_map<const Node*, size_t> m_counts;
  std::unordered_map<const Node*, std::vector<size_t>> m_prefix;

  SELECTION_TYPE m_selectionType = SELECTION_TYPE_None;
  CComPtr<TxtRange> m_selectionRange;
  CComPtr<Element> m_selectionElement;
  std::vector<CComPtr<IHTMLEditDesigner>> m_designers;
};

}  // namespace engine
