#include "source/TreeDict.h"

#include <cstdint>
#include <utility>

#include "source/ETreeNode.h"

void CTreeDict::push_back(CETreeNode* node) {
  if (!m_first)
    m_first = node;
  else
    m_more.push_back(node);
}

void CTreeDict::pop_front() {
  if (m_more.empty()) {
    m_first = nullptr;
    return;
  }
  m_first = m_more.front();
  m_more.erase(m_more.begin());
}

IUnknown* CTreeDictA::IdentityOf(IUnknown* element) {
  if (!element) return nullptr;
  IUnknown* identity = nullptr;
  element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  if (identity) identity->Release();
  return identity;
}

// ---- By index ---------------------------------------------------------------------------------

const CTreeDict* CTreeDictA::IndexEntry(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_byIndex.size()) return nullptr;
  return &m_byIndex[static_cast<size_t>(index)];
}

CTreeDict& CTreeDictA::IndexSlot(int index) {
  if (static_cast<size_t>(index) >= m_byIndex.size()) m_byIndex.resize(static_cast<size_t>(index) + 1);
  return m_byIndex[static_cast<size_t>(index)];
}

void CTreeDictA::EraseFirstByIndex(CTreeDict& slot) {
  slot.pop_front();
  --m_count;
}

CETreeNode* CTreeDictA::FindByIndex(int index) const {
  const CTreeDict* entry = IndexEntry(index);
  return entry ? entry->front() : nullptr;
}

void CTreeDictA::InsertByIndex(CETreeNode* node) {
  if (!node || node->m_idx < 0) return;
  IndexSlot(node->m_idx).push_back(node);
  ++m_count;
}

void CTreeDictA::SetByIndex(CETreeNode* node) {
  if (!node) return;
  RemoveByIndex(node->m_idx);
  InsertByIndex(node);
}

CETreeNode* CTreeDictA::ReplaceByIndex(CETreeNode* node, int oldIndex) {
  CETreeNode* old = FindByIndex(oldIndex);
  if (!old) return nullptr;
  EraseFirstByIndex(m_byIndex[static_cast<size_t>(oldIndex)]);
  InsertByIndex(node);
  return old;
}

void CTreeDictA::RemoveByIndex(int index) {
  if (FindByIndex(index)) EraseFirstByIndex(m_byIndex[static_cast<size_t>(index)]);
}

// ---- By element ---------------------------------------------------------------------------------

int CTreeDictA::ElementHash(IUnknown* element) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(IdentityOf(element));
  // The low four bytes of the pointer, added.
  unsigned sum = 0;
  for (int i = 0; i < 4; ++i) sum += static_cast<unsigned>((value >> (8 * i)) & 0xFF);
  return static_cast<int>(sum & 0xFF);
}

void CTreeDictA::EraseFirstByElement(std::unordered_map<IUnknown*, CElementEntry>::iterator found) {
  found->second.nodes.pop_front();
  --m_count;
  if (found->second.nodes.empty()) m_byIdentity.erase(found);
}

CETreeNode* CTreeDictA::FindByElement(IUnknown* element) const {
  if (!element) return nullptr;
  const auto found = m_byIdentity.find(IdentityOf(element));
  return found == m_byIdentity.end() ? nullptr : found->second.nodes.front();
}

void CTreeDictA::InsertByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  IUnknown* identity = IdentityOf(node->m_elem.m_element);
  CElementEntry& entry = m_byIdentity[identity];
  if (!entry.identity) entry.identity = identity;
  entry.nodes.push_back(node);
  ++m_count;
}

void CTreeDictA::SetByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  IUnknown* identity = IdentityOf(node->m_elem.m_element);
  auto [found, added] = m_byIdentity.try_emplace(identity);
  CElementEntry& entry = found->second;
  if (added) {
    entry.identity = identity;
  } else {
    // The element's first node makes way for this one, which goes after any others.
    entry.nodes.pop_front();
    --m_count;
  }
  entry.nodes.push_back(node);
  ++m_count;
}

CETreeNode* CTreeDictA::ReplaceByElement(CETreeNode* node, IUnknown* oldElement) {
  if (!oldElement) return nullptr;
  const auto found = m_byIdentity.find(IdentityOf(oldElement));
  if (found == m_byIdentity.end()) return nullptr;
  CETreeNode* old = found->second.nodes.front();
  EraseFirstByElement(found);
  InsertByElement(node);
  return old;
}

void CTreeDictA::RemoveByElement(IUnknown* element) {
  if (!element) return;
  const auto found = m_byIdentity.find(IdentityOf(element));
  if (found != m_byIdentity.end()) EraseFirstByElement(found);
}

// ---- Both -----------------------------------------------------------------------------------------

void CTreeDictA::Clear() {
  // The slots stay allocated: the next tree numbers its nodes over the same range.
  for (CTreeDict& slot : m_byIndex) slot = CTreeDict();
  m_byIdentity.clear();
  m_count = 0;
}
