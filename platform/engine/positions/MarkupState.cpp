#include "platform/engine/positions/MarkupState.h"

#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"
#include "platform/engine/positions/TxtRange.h"

namespace engine {

// LiveBoundary

LiveBoundary::~LiveBoundary() {
  if (m_state) m_state->remove(this);
  hold(nullptr);
}

void LiveBoundary::hold(Node* node) {
  if (node == m_node) return;
  Node* was = m_node;
  const bool held = m_holdsNode;
  m_node = node;
  m_holdsNode = node && node->kind() != NodeKind::Document;
  if (m_holdsNode) node->AddRef();
  if (held) was->Release();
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
  hold(n);
  m_offset = std::min(b.offset, BoundaryLength(n));
}

// MarkupState

MarkupState::MarkupState(Document* doc) : m_doc(doc) { doc->addObserver(this, MutationObserver::LivePositions); }

MarkupState::~MarkupState() {
  m_doc->removeObserver(this);
  // The page is going: its boundaries stay where they are, belonging to nothing; one at the
  // page's own level has nowhere left to stand.
  for (LiveBoundary* b : m_boundaries) {
    b->m_state = nullptr;
    if (b->m_node == m_doc) b->unposition();
  }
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

namespace {

// Changes heard while the caches were not looked at: beyond this many, emptying them is
// cheaper than walking each change, and the removed nodes held for them are let go.
constexpr size_t kMaxHeldChanges = 64;

// Growths of texts waiting to be added to their parent's sums: beyond this many, each entry
// asked for would cost more than adding them to the whole list once.
constexpr size_t kMaxWaitingGrowths = 32;

// The waiting growths added to the sums, in one pass over them however many there are.
void AddGrowths(std::vector<size_t>& sums, std::vector<std::pair<size_t, long>>& growths) {
  if (growths.empty()) return;
  std::sort(growths.begin(), growths.end());
  size_t next = 0, added = 0;
  for (size_t i = 0; i < sums.size(); ++i) {
    for (; next < growths.size() && growths[next].first <= i; ++next) added += static_cast<size_t>(growths[next].second);
    sums[i] += added;
  }
  growths.clear();
}

}  // namespace

void MarkupState::noteChange(Node* node, Node* subtree, std::uint64_t versionAfter, long grown) {
  if (m_counts.size() == 0 && m_prefix.size() == 0) {
    // Nothing cached to forget: the caches simply start at the new version.
    m_changes.clear();
    m_cacheVersion = static_cast<std::uint64_t>(-1);
    return;
  }
  // A change made right after the caches were brought up to date (as a page's pieces and the
  // scratch nodes its builders fill change it one at a time) is applied at once: held, a run of
  // them would soon pass the limit below and empty the counts of the whole page.
  const bool removalUnderWay = versionAfter > m_doc->version();
  if (m_changes.empty() && !removalUnderWay && m_cacheVersion != static_cast<std::uint64_t>(-1) &&
      versionAfter == m_cacheVersion + 1) {
    applyChange(node, subtree, node && node->kind() == NodeKind::Text, grown);
    m_cacheVersion = versionAfter;
    return;
  }
  if (m_changes.size() >= kMaxHeldChanges) {
    m_changes.clear();
    m_counts.clear();
    m_prefix.clear();
    m_cacheVersion = static_cast<std::uint64_t>(-1);
    return;
  }
  Change change;
  change.node = node;
  if (node != m_doc) change.keepNode = node;
  change.subtree = subtree;
  change.versionAfter = versionAfter;
  change.grown = grown;
  change.data = node && node->kind() == NodeKind::Text;
  m_changes.push_back(std::move(change));
}

void MarkupState::forgetAncestors(const Node* node) {
  for (const Node* n = node; n; n = n->parent()) {
    m_counts.erase(n);
    m_prefix.erase(n);
  }
}

void MarkupState::growAncestors(const Node* text, long grown) {
  if (grown == 0) return;
  for (const Node* n = text; n; n = n->parent()) {
    if (size_t* count = m_counts.find(n)) *count += static_cast<size_t>(grown);
    const Node* parent = n->parent();
    // An element without content counts its two items whatever lies inside it.
    if (!parent || (parent->asElement() && parent->asElement()->isNoScope())) break;
    PrefixSums* sums = m_prefix.find(parent);
    if (!sums) continue;
    std::vector<std::pair<size_t, long>>& growths = sums->growths;
    growths.emplace_back(n->indexInParent() + 1, grown);
    // Many waiting would make each entry asked for slow: they are added to the sums then.
    if (growths.size() >= kMaxWaitingGrowths) AddGrowths(sums->sums, growths);
  }
}

void MarkupState::forgetSubtree(const Node* root) {
  for (const Node* n = root; n; n = n->nextInTree(root)) {
    m_counts.erase(n);
    m_prefix.erase(n);
  }
}

void MarkupState::validateCaches() {
  const std::uint64_t now = m_doc->version();
  if (m_placesVersion != now) {
    m_places.clear();
    m_placesVersion = now;
  }
  // Each heard change moved the version by one, in the order heard; a removal heard but
  // not yet made waits for its bump.
  std::uint64_t at = m_cacheVersion;
  size_t applied = 0;
  for (; applied < m_changes.size(); ++applied) {
    const Change& change = m_changes[applied];
    if (change.versionAfter != at + 1 || change.versionAfter > now) break;
    applyChange(change.node, change.subtree, change.data, change.grown);
    at = change.versionAfter;
  }
  m_changes.erase(m_changes.begin(), m_changes.begin() + static_cast<std::ptrdiff_t>(applied));
  // What is left may only be a removal under way (counts asked by the document's other
  // listeners before the node goes): the caches answer for the tree as it stands.
  const bool onlyPendingRemoval = m_changes.empty() || (m_changes.size() == 1 && m_changes[0].subtree &&
                                                         m_changes[0].versionAfter == now + 1);
  if (at == now && onlyPendingRemoval) {
    m_cacheVersion = now;
    return;
  }
  // A change nobody heard of (or heard out of step): nothing cached can be trusted.
  m_changes.clear();
  m_counts.clear();
  m_prefix.clear();
  m_cacheVersion = now;
}

void MarkupState::applyChange(const Node* node, const Node* subtree, bool data, long grown) {
  if (subtree) forgetSubtree(subtree);
  // The counts above a text node are cached only with its own (a parent's sums are made
  // from every child's count): where its count is known, those above it are moved along;
  // a later change that moved the node elsewhere forgets both its old and new ancestors.
  if (data && m_counts.contains(node))
    growAncestors(node, grown);
  else if (node)
    forgetAncestors(node);
}

size_t MarkupState::itemCount(const Node* node) {
  validateCaches();
  if (const size_t* known = m_counts.find(node)) return *known;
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
  m_counts[node] = count;
  return count;
}

size_t MarkupState::itemsBefore(const Node* parent, size_t index) {
  validateCaches();
  const PrefixSums& prefix = prefixOf(parent);
  const size_t at = std::min(index, prefix.sums.size() - 1);
  size_t items = prefix.sums[at];
  for (const auto& [from, grown] : prefix.growths)
    if (at >= from) items += static_cast<size_t>(grown);
  return items;
}

const std::vector<size_t>& MarkupState::prefixSums(const Node* parent) {
  validateCaches();
  PrefixSums& prefix = prefixOf(parent);
  AddGrowths(prefix.sums, prefix.growths);
  return prefix.sums;
}

MarkupState::PrefixSums& MarkupState::prefixOf(const Node* parent) {
  PrefixSums* known = m_prefix.find(parent);
  if (!known) {
    std::vector<size_t> sums;
    sums.reserve(parent->childCount() + 1);
    size_t sum = 0;
    sums.push_back(0);
    for (const auto& c : parent->children()) {
      sum += itemCount(c);
      sums.push_back(sum);
    }
    known = &m_prefix[parent];
    *known = PrefixSums{std::move(sums), {}};
  }
  return *known;
}

bool MarkupState::placeOf(const Node* node, NodePlace& place) {
  validateCaches();
  // Up to the nearest node whose place is known, or to the top of node's tree.
  std::vector<const Node*> path;
  NodePlace at;
  const Node* n = node;
  for (; n; n = n->parent()) {
    if (auto it = m_places.find(n); it != m_places.end()) {
      at = it->second;
      break;
    }
    path.push_back(n);
  }
  if (!n) {
    if (path.back() != m_doc) return false;
    path.pop_back();
    m_places.emplace(m_doc, at);
  }
  // Down again, each child placed after its parent's start and its siblings before it.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    const Node* child = *it;
    const Node* parent = child->parent();
    NodePlace next;
    next.before = at.before + (parent->isElementLike() ? 1 : 0) + itemsBefore(parent, child->indexInParent());
    const Element* e = parent->asElement();
    next.hiddenBy = e && e->isNoScope() ? parent : at.hiddenBy;
    m_places.emplace(child, next);
    at = next;
  }
  place = at;
  return true;
}

namespace {

// The first node of a subtree in post order: its deepest first descendant.
Node* FirstAfterChildren(Node* node) {
  while (Node* first = node->firstChild()) node = first;
  return node;
}

// The node after node in the post order of root's subtree; null after root.
Node* NextAfterChildren(Node* node, const Node* root) {
  if (node == root) return nullptr;
  if (Node* next = node->nextSibling()) return FirstAfterChildren(next);
  return node->parent();
}

}  // namespace

bool MarkupState::countAhead(const std::function<bool()>& timeUp) {
  if (m_countNext && m_doc->version() != m_countVersion) {
    m_countNext = nullptr;  // a change may have taken the node to go on from
    return true;
  }
  if (!m_countNext) m_countNext = FirstAfterChildren(m_doc);
  for (;;) {
    Node* node = m_countNext;
    itemCount(node);  // its children's counts are known: it adds them up
    m_countNext = NextAfterChildren(node, m_doc);
    if (!m_countNext) return true;
    if (timeUp && timeUp()) {
      m_countVersion = m_doc->version();
      return false;
    }
  }
}

// Live positions

void MarkupState::nodeInserted(Node* parent, Node* child, size_t index) {
  // Only nodes of the tree are cached, and the inserted one comes from outside it.
  noteChange(parent, nullptr, m_doc->version());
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
      m.boundary->hold(m.node);
      m.boundary->m_offset = m.offset;
    }
}

void MarkupState::nodeWillBeRemoved(Node* parent, Node* child, size_t index) {
  noteChange(parent, child, m_doc->version() + 1);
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
        b->hold(appended.node);
      } else if (b->m_node == parent && b->m_offset == index) {
        b->hold(appended.node);
        b->m_offset = appended.oldLength;
      }
    }
  }
  m_pendingMove.child = child;
  for (LiveBoundary* b : m_boundaries) {
    if (b->m_node && child->contains(b->m_node)) {
      if (b->m_kind == LiveBoundary::Kind::Pointer) m_pendingMove.pointers.push_back({b, b->m_node, b->m_offset});
      b->hold(parent);
      b->m_offset = index;
    } else if (b->m_node == parent && b->m_offset > index) {
      --b->m_offset;
    }
  }
}

void MarkupState::attributeChanged(Element*, const std::u16string&) {
  // Attributes are no items: only the version moved.
  noteChange(nullptr, nullptr, m_doc->version());
  m_pendingMove = {};
  m_pendingAppend = {};
}

void MarkupState::dataReplaced(Node* node, size_t offset, size_t removed, size_t inserted) {
  noteChange(node, nullptr, m_doc->version(), static_cast<long>(inserted) - static_cast<long>(removed));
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
