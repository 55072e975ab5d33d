#include "app/DesignPageChanges.h"

#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/dom/Serializer.h"

namespace {

// Past this many changes between two looks the root stands for all of them.
constexpr size_t kChangesNoted = 4096;

size_t Depth(const engine::Node* node) {
  size_t depth = 0;
  for (const engine::Node* n = node->parent(); n; n = n->parent()) ++depth;
  return depth;
}

// The nearest node holding both (the two in one tree).
engine::Node* CommonAncestor(engine::Node* one, engine::Node* other) {
  size_t oneDepth = Depth(one), otherDepth = Depth(other);
  for (; oneDepth > otherDepth; --oneDepth) one = one->parent();
  for (; otherDepth > oneDepth; --otherDepth) other = other->parent();
  while (one != other) {
    one = one->parent();
    other = other->parent();
  }
  return one;
}

}  // namespace

CDesignPageChanges::~CDesignPageChanges() { Stop(); }

engine::Node* CDesignPageChanges::WrittenRoot(engine::Document* page) {
  if (!page) return nullptr;
  for (const auto& child : page->children())
    if (child->kind() == engine::NodeKind::Element) return child.p;
  return nullptr;
}

void CDesignPageChanges::Watch(engine::Document* page, engine::Node* root, size_t length) {
  if (page != m_page.p) {
    Stop();
    m_page = page;
    if (page) page->addObserver(this, MutationObserver::Collections);
  }
  m_root = root;
  m_length = length;
  m_changed.Release();
  m_changes = 0;
  m_outside = false;
}

void CDesignPageChanges::Stop() {
  if (m_page) m_page->removeObserver(this);
  m_page.Release();
  m_root.Release();
  m_changed.Release();
  m_changes = 0;
  m_outside = false;
}

CDesignPageChanges::Found CDesignPageChanges::Take(engine::Document* page, Change& change) {
  if (!page || page != m_page.p || !m_root || m_root->parent() != page || m_outside) return Found::Whole;
  if (!m_changed) return Found::Nothing;
  if (!m_root->contains(m_changed)) return Found::Whole;
  const size_t total = m_root->serialisedLength();
  const size_t length = m_changed->serialisedLength();
  const size_t offset = engine::OuterHtmlOffset(m_changed, m_root);
  // Everything outside the changed node is as it was: the whole text changed by what it did.
  if (offset == std::u16string::npos || length + m_length < total || offset + length > total) return Found::Whole;
  change.from = offset;
  change.to = offset + (length + m_length - total);
  change.text = engine::OuterHtml(m_changed);
  if (change.text.size() != length) return Found::Whole;
  m_length = total;
  m_changed.Release();
  m_changes = 0;
  return Found::Stretch;
}

void CDesignPageChanges::Changed(engine::Node* node) {
  if (m_outside || !m_root || !node) return;
  if (m_changed.p == m_root.p || ++m_changes > kChangesNoted) {
    // Only whether the change is in the page outside the root still matters.
    if (node == m_page.p || (node->parent() == m_page.p && node != m_root.p)) m_outside = true;
    m_changed = m_root;
    return;
  }
  // A node outside the page (being built before it goes in) changes nothing written yet.
  engine::Node* top = node;
  bool inRoot = node == m_root.p;
  while (top->parent()) {
    top = top->parent();
    if (top == m_root.p) inRoot = true;
  }
  if (top != m_page.p) return;
  if (!inRoot) {
    m_outside = true;
    return;
  }
  m_changed = m_changed ? CommonAncestor(m_changed, node) : node;
}

void CDesignPageChanges::nodeInserted(engine::Node* parent, engine::Node*, size_t) { Changed(parent); }

void CDesignPageChanges::nodeWillBeRemoved(engine::Node* parent, engine::Node*, size_t) { Changed(parent); }

void CDesignPageChanges::attributeChanged(engine::Element* element, const std::u16string&) {
  Changed(element);
}

void CDesignPageChanges::dataReplaced(engine::Node* node, size_t, size_t, size_t) { Changed(node); }
