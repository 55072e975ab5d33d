/*
 * Keeps node pointers, singly or in a list, each with a flag for whether its holder deletes the
 * node, and passes pointer and flag on together so that a moved-from holder deletes nothing.
 */
#include "source/ETreePtr.h"

#include <utility>

#include "source/ETreeNode.h"

CETreePtr::CETreePtr(CETreePtr&& other) noexcept : m_node(other.m_node), m_owned(other.m_owned) {
  other.m_node = nullptr;
  other.m_owned = 0;
}

CETreePtr& CETreePtr::operator=(CETreePtr&& other) noexcept {
  if (this != &other) {
    if (m_owned && m_node) delete m_node;
    m_node = std::exchange(other.m_node, nullptr);
    m_owned = std::exchange(other.m_owned, 0);
  }
  return *this;
}

CETreePtr::~CETreePtr() {
  if (m_owned && m_node) delete m_node;
}

void CETreePtrA::Add(CETreeNode* node, int owned) { m_items.emplace_back(node, owned); }

void CETreePtrA::SetParentOfAll(CETreeNode* parent) const {
  // A slot without a node is skipped but still counted, so a node's index is that of its slot.
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].m_node) m_items[i].m_node->SetParent(parent, static_cast<int>(i));
}

int CETreePtrA::Find(const CETreeNode* node) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].m_node == node) return static_cast<int>(i);
  return -1;
}

// The nodes live on even where the owned flag stays set, because the destructor deletes only
// through a pointer that is not null.
void CETreePtrA::Detach() {
  for (CETreePtr& item : m_items) item.m_node = nullptr;
}

void CETreePtrA::TakeFrom(CETreePtrA& source) {
  m_items = std::move(source.m_items);
  source.m_items.clear();
}
