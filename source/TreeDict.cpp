#include "source/TreeDict.h"

#include <cstdint>
#include <utility>

#include "source/ETreeNode.h"

IUnknown* CTreeDictA::IdentityOf(IUnknown* element) {
  if (!element) return nullptr;
  IUnknown* identity = nullptr;
  element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  // The entry's element keeps the object, and so its identity, alive.
  if (identity) identity->Release();
  return identity;
}

void CTreeDictA::Append(CTreeDict& bucket, CETreeNode* node) {
  bucket.push_back(CTreeDictElem{node->m_idx, node->m_elem, node});
  ++m_count;
}

void CTreeDictA::EraseFirst(CTreeDict& bucket) {
  bucket.pop_front();
  --m_count;
}

void CTreeDict::push_back(CTreeDictElem entry) {
  if (!m_hasFirst) {
    m_first = std::move(entry);
    m_hasFirst = true;
  } else {
    m_more.push_back(std::move(entry));
  }
}

void CTreeDict::pop_front() {
  if (m_more.empty()) {
    m_first = CTreeDictElem();
    m_hasFirst = false;
    return;
  }
  m_first = std::move(m_more.front());
  m_more.erase(m_more.begin());
}

// ---- By index ---------------------------------------------------------------------------------

CETreeNode* CTreeDictA::FindByIndex(int index) const {
  if (index < 0) return nullptr;
  const auto found = m_byIndex.find(index);
  return found == m_byIndex.end() || found->second.empty() ? nullptr : found->second.front().m_node;
}

void CTreeDictA::InsertByIndex(CETreeNode* node) {
  if (!node || node->m_idx < 0) return;
  Append(m_byIndex[node->m_idx], node);
}

void CTreeDictA::SetByIndex(CETreeNode* node) {
  if (!node) return;
  if (FindByIndex(node->m_idx)) RemoveByIndex(node->m_idx);
  InsertByIndex(node);
}

CETreeNode* CTreeDictA::ReplaceByIndex(CETreeNode* node, int oldIndex) {
  if (oldIndex < 0) return nullptr;
  const auto found = m_byIndex.find(oldIndex);
  if (found == m_byIndex.end() || found->second.empty()) return nullptr;
  CETreeNode* old = found->second.front().m_node;
  EraseFirst(found->second);
  if (found->second.empty()) m_byIndex.erase(found);
  InsertByIndex(node);
  return old;
}

void CTreeDictA::RemoveByIndex(int index) {
  if (index < 0) return;
  const auto found = m_byIndex.find(index);
  if (found == m_byIndex.end() || found->second.empty()) return;
  EraseFirst(found->second);
  if (found->second.empty()) m_byIndex.erase(found);
}

// ---- By element ---------------------------------------------------------------------------------

int CTreeDictA::ElementHash(IUnknown* element) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(IdentityOf(element));
  // The low four bytes of the pointer, added.
  unsigned sum = 0;
  for (int i = 0; i < 4; ++i) sum += static_cast<unsigned>((value >> (8 * i)) & 0xFF);
  return static_cast<int>(sum & 0xFF);
}

CETreeNode* CTreeDictA::FindByElement(IUnknown* element) const {
  if (!element) return nullptr;
  const auto found = m_byIdentity.find(IdentityOf(element));
  return found == m_byIdentity.end() || found->second.empty() ? nullptr : found->second.front().m_node;
}

void CTreeDictA::InsertByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  Append(m_byIdentity[IdentityOf(node->m_elem.m_element)], node);
}

void CTreeDictA::SetByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  if (CETreeNode* found = FindByElement(node->m_elem.m_element)) RemoveByElement(found->m_elem.m_element);
  InsertByElement(node);
}

CETreeNode* CTreeDictA::ReplaceByElement(CETreeNode* node, IUnknown* oldElement) {
  if (!oldElement) return nullptr;
  const auto found = m_byIdentity.find(IdentityOf(oldElement));
  if (found == m_byIdentity.end() || found->second.empty()) return nullptr;
  CETreeNode* old = found->second.front().m_node;
  EraseFirst(found->second);
  if (found->second.empty()) m_byIdentity.erase(found);
  InsertByElement(node);
  return old;
}

void CTreeDictA::RemoveByElement(IUnknown* element) {
  if (!element) return;
  const auto found = m_byIdentity.find(IdentityOf(element));
  if (found == m_byIdentity.end() || found->second.empty()) return;
  EraseFirst(found->second);
  if (found->second.empty()) m_byIdentity.erase(found);
}

// ---- Both -----------------------------------------------------------------------------------------

void CTreeDictA::Clear() {
  m_byIndex.clear();
  m_byIdentity.clear();
  m_count = 0;
}
