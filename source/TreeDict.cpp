#include "source/TreeDict.h"

#include <cstdint>

#include "source/ETreeNode.h"

namespace {

// The node's bucket entry position, or -1.
int FindIndexEntry(const CTreeDict& bucket, int index) {
  for (size_t i = 0; i < bucket.size(); ++i)
    if (bucket[i].m_idx == index) return static_cast<int>(i);
  return -1;
}

int FindElementEntry(const CTreeDict& bucket, IUnknown* element) {
  for (size_t i = 0; i < bucket.size(); ++i)
    if (bucket[i].m_elem.IsSameObject(element)) return static_cast<int>(i);
  return -1;
}

CTreeDictElem EntryOf(CETreeNode* node) { return CTreeDictElem{node->m_idx, node->m_elem, node}; }

}  // namespace

// ---- By index ---------------------------------------------------------------------------------

CETreeNode* CTreeDictA::FindByIndex(int index) const {
  if (index < 0) return nullptr;
  const CTreeDict& bucket = m_buckets[index % kBuckets];
  const int at = FindIndexEntry(bucket, index);
  return at < 0 ? nullptr : bucket[at].m_node;
}

void CTreeDictA::InsertByIndex(CETreeNode* node) {
  if (!node || node->m_idx < 0) return;
  m_buckets[node->m_idx % kBuckets].push_back(EntryOf(node));
}

void CTreeDictA::SetByIndex(CETreeNode* node) {
  if (!node) return;
  if (FindByIndex(node->m_idx)) RemoveByIndex(node->m_idx);
  InsertByIndex(node);
}

CETreeNode* CTreeDictA::ReplaceByIndex(CETreeNode* node, int oldIndex) {
  if (oldIndex < 0) return nullptr;
  CTreeDict& bucket = m_buckets[oldIndex % kBuckets];
  const int at = FindIndexEntry(bucket, oldIndex);
  if (at < 0) return nullptr;
  CETreeNode* old = bucket[at].m_node;
  bucket.erase(bucket.begin() + at);
  InsertByIndex(node);
  return old;
}

void CTreeDictA::RemoveByIndex(int index) {
  if (index < 0) return;
  CTreeDict& bucket = m_buckets[index % kBuckets];
  const int at = FindIndexEntry(bucket, index);
  if (at >= 0) bucket.erase(bucket.begin() + at);
}

// ---- By element ---------------------------------------------------------------------------------

int CTreeDictA::ElementHash(IUnknown* element) {
  if (!element) return 0;
  IUnknown* identity = nullptr;
  element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  const uintptr_t value = reinterpret_cast<uintptr_t>(identity);
  if (identity) identity->Release();
  // The low four bytes of the pointer, added.
  unsigned sum = 0;
  for (int i = 0; i < 4; ++i) sum += static_cast<unsigned>((value >> (8 * i)) & 0xFF);
  return static_cast<int>(sum & 0xFF);
}

CETreeNode* CTreeDictA::FindByElement(IUnknown* element) const {
  if (!element) return nullptr;
  const CTreeDict& bucket = m_buckets[ElementHash(element)];
  const int at = FindElementEntry(bucket, element);
  return at < 0 ? nullptr : bucket[at].m_node;
}

void CTreeDictA::InsertByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  m_buckets[ElementHash(node->m_elem.m_element)].push_back(EntryOf(node));
}

void CTreeDictA::SetByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  if (CETreeNode* found = FindByElement(node->m_elem.m_element)) RemoveByElement(found->m_elem.m_element);
  InsertByElement(node);
}

CETreeNode* CTreeDictA::ReplaceByElement(CETreeNode* node, IUnknown* oldElement) {
  if (!oldElement) return nullptr;
  CTreeDict& bucket = m_buckets[ElementHash(oldElement)];
  const int at = FindElementEntry(bucket, oldElement);
  if (at < 0) return nullptr;
  CETreeNode* old = bucket[at].m_node;
  bucket.erase(bucket.begin() + at);
  InsertByElement(node);
  return old;
}

void CTreeDictA::RemoveByElement(IUnknown* element) {
  if (!element) return;
  CTreeDict& bucket = m_buckets[ElementHash(element)];
  const int at = FindElementEntry(bucket, element);
  if (at >= 0) bucket.erase(bucket.begin() + at);
}

// ---- Both -----------------------------------------------------------------------------------------

void CTreeDictA::Clear() {
  m_buckets.clear();
  m_buckets.resize(kBuckets);
}

int CTreeDictA::GetCount() const {
  int count = 0;
  for (const CTreeDict& bucket : m_buckets) count += static_cast<int>(bucket.size());
  return count;
}
