// The mutation core: every change of a tree of nodes passes here, so that caches
// are invalidated and observers (live positions, later style and layout) hear of
// it in one fixed order.
#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/DocumentServiceInterfaces.h"

namespace engine {

template <class F>
void Document::notify(F&& call) {
  if (m_observers.empty()) return;
  // An observer may unregister itself (or another) while being told.
  std::vector<ObserverEntry> observers = m_observers;
  for (const auto& entry : observers) {
    bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                  [&](const ObserverEntry& e) { return e.observer == entry.observer; });
    if (stillThere) call(entry.observer);
  }
}

void Document::addObserver(MutationObserver* observer, MutationObserver::Stage stage) {
  if (!observer) return;
  removeObserver(observer);
  auto pos = std::upper_bound(m_observers.begin(), m_observers.end(), stage,
                              [](MutationObserver::Stage s, const ObserverEntry& e) { return s < e.stage; });
  m_observers.insert(pos, {observer, stage});
}

void Document::removeObserver(MutationObserver* observer) {
  m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                   [&](const ObserverEntry& e) { return e.observer == observer; }),
                    m_observers.end());
}

// A change at node invalidates the serialised lengths of node and its ancestors.
// A cached length implies cached lengths below, so the walk stops at the first
// ancestor without one.
void Document::Changed(Node* node) {
  for (Node* n = node; n; n = n->m_parent) {
    if (n->m_serialisedLength == Node::kUnknownLength && n != node) break;
    n->m_serialisedLength = Node::kUnknownLength;
  }
  if (Document* doc = node->kind() == NodeKind::Document ? static_cast<Document*>(node) : node->ownerDocument())
    ++doc->m_version;
}

static Document* OwnerOf(Node* node) {
  if (node->kind() == NodeKind::Document) return static_cast<Document*>(node);
  return node->ownerDocument();
}

// Whether parent can hold child, leaving aside cycles and the reference node.
static bool CanHold(const Node* parent, const Node* child) {
  bool parentTakesChildren = parent->kind() == NodeKind::Document || parent->kind() == NodeKind::Fragment ||
                             (parent->kind() == NodeKind::Element && !static_cast<const Element*>(parent)->isNoScope());
  if (!parentTakesChildren) return false;
  if (child->kind() == NodeKind::Document) return false;
  if (parent->kind() == NodeKind::Document && child->kind() == NodeKind::Text) return false;
  if (child->kind() == NodeKind::Doctype && parent->kind() != NodeKind::Document) return false;
  if (child->kind() == NodeKind::Fragment)
    for (const auto& c : child->children())
      if (!CanHold(parent, c)) return false;
  return true;
}

HRESULT Document::InsertNode(Node* parent, Node* child, Node* before) {
  if (!parent || !child) return E_INVALIDARG;
  if (child->contains(parent)) return E_INVALIDARG;  // would make a cycle
  if (!CanHold(parent, child)) return E_INVALIDARG;
  if (before && before->m_parent != parent) return E_INVALIDARG;
  if (before == child) before = child->nextSibling();
  if (child->kind() == NodeKind::Fragment) {
    // The fragment's children go in its place, in order; the fragment stays empty.
    CComPtr<Node> keepBefore(before);
    while (Node* first = child->firstChild()) {
      HRESULT hr = InsertNode(parent, first, before);
      if (FAILED(hr)) return hr;
    }
    return S_OK;
  }

  CComPtr<Node> keep(child);
  if (child->m_parent) RemoveNode(child);

  Document* doc = OwnerOf(parent);
  if (doc && child->ownerDocument() != doc) doc->adopt(child);

  // CanHold let only a node that keeps children through.
  ChildList& siblings = *parent->childList();
  size_t index = before ? before->indexInParent() : siblings.size();
  siblings.insert(index, child);
  child->m_parent = parent;
  // The siblings after it learn their positions when asked (Node::indexInParent).
  child->m_index = static_cast<std::uint32_t>(index);
  Changed(parent);
  if (doc) doc->notify([&](MutationObserver* o) { o->nodeInserted(parent, child, index); });
  return S_OK;
}

HRESULT Document::RemoveNode(Node* child) {
  if (!child) return E_INVALIDARG;
  Node* parent = child->m_parent;
  if (!parent) return E_UNEXPECTED;
  CComPtr<Node> keep(child);
  size_t index = child->indexInParent();
  Document* doc = OwnerOf(parent);
  if (doc) doc->notify([&](MutationObserver* o) { o->nodeWillBeRemoved(parent, child, index); });
  // An observer may have moved the node already; remove it from wherever it is now.
  parent = child->m_parent;
  if (!parent) return S_OK;
  index = child->indexInParent();
  parent->childList()->erase(index);
  child->m_parent = nullptr;
  child->m_index = 0;
  Changed(parent);
  return S_OK;
}

void Document::SetAttribute(Element* element, std::u16string name, std::u16string value) {
  if (!element || name.empty()) return;
  auto& attrs = element->m_attributes;
  auto it = std::find_if(attrs.begin(), attrs.end(), [&](const Attribute& a) { return a.name == name; });
  if (it != attrs.end()) {
    if (it->value == value) return;
    it->value = std::move(value);
  } else {
    attrs.push_back({name, std::move(value)});
  }
  Changed(element);
  if (Document* doc = element->ownerDocument())
    doc->notify([&](MutationObserver* o) { o->attributeChanged(element, name); });
}

void Document::RemoveAttributeAt(Element* element, size_t index) {
  if (!element || index >= element->m_attributes.size()) return;
  std::u16string name = element->m_attributes[index].name;
  element->m_attributes.erase(index);
  Changed(element);
  if (Document* doc = element->ownerDocument())
    doc->notify([&](MutationObserver* o) { o->attributeChanged(element, name); });
}

void Document::ReplaceData(Node* node, size_t offset, size_t count, std::u16string_view text) {
  if (!node || !node->isCharacterData()) return;
  std::u16string& data = *node->characterData();
  offset = std::min(offset, data.size());
  count = std::min(count, data.size() - offset);
  if (count == 0 && text.empty()) return;
  data.replace(offset, count, text);
  Changed(node);
  if (Document* doc = node->ownerDocument())
    doc->notify([&](MutationObserver* o) { o->dataReplaced(node, offset, count, text.size()); });
}

void Document::AppendNew(Node* parent, Node* child) {
  child->m_parent = parent;
  ChildList& siblings = *parent->childList();
  child->m_index = static_cast<std::uint32_t>(siblings.size());
  siblings.push_back(child);
  parent->m_serialisedLength = Node::kUnknownLength;
  // Caches of child lists (collections, sibling positions) hold while the version stands.
  if (Document* doc = OwnerOf(parent)) ++doc->m_version;
}

void Document::ReserveNewChildren(Node* parent, size_t count) {
  ChildList& siblings = *parent->childList();
  siblings.reserve(siblings.size() + count);
}

void Document::SetNewAttributes(Element* element, std::vector<Attribute> attributes) {
  element->m_attributes.assign(std::move(attributes));
  Changed(element);
}

// Nodes moved between documents change owner with their subtree.
void Document::adopt(Node* node) {
  for (Node* n = node; n; n = n->nextInTree(node)) {
    if (n->ownerDocument() == this) continue;
    LeaveOwner(n);
    registerNode(n);
  }
}

void Document::registerNode(Node* node) {
  node->m_owner = m_link;
  ++m_link->holders;
}

void Document::LeaveOwner(Node* node) {
  DocumentLink* link = node->m_owner;
  if (!link) return;
  if (link->document && link->document->m_host) link->services->nodeLeaving(*link->document, node);
  node->m_owner = nullptr;
  if (--link->holders == 0) delete link;
}

Document::~Document() {
  // Nodes held elsewhere outlive their document: from now on they have none.
  m_link->document = nullptr;
  if (--m_link->holders == 0) delete m_link;
}

}  // namespace engine
