/*
 * Keeps two lookups of tree nodes that share one entry count: an array addressed by node index,
 * and an open-addressed table keyed by an element's IUnknown. The find, insert, set, replace and
 * remove methods first turn their argument into a slot, then work on that slot's first or last
 * node. Element calls go through IdentityOf and a linear probe, and an insertion may rebuild the
 * table first. Inserting under either key can move slots in memory, so a slot pointer or reference
 * must not be kept across it.
 */
#include "source/TreeDict.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "source/ETreeNode.h"

void CTreeDict::push_back(CETreeNode* node) {
  if (!m_first)
    m_first = node;
  else
    m_more.push_back(node);
}

// An empty m_first means m_more is empty too, which is why push_back can test m_first alone.
void CTreeDict::pop_front() {
  if (m_more.empty()) {
    m_first = nullptr;
    return;
  }
  m_first = m_more.front();
  m_more.erase(m_more.begin());
}

// The reference QueryInterface adds is given back at once, so the result is a borrowed pointer:
// whoever stores it must take a reference, as AddSlot does.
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

// The index must not be negative. With 3 slots, index 7 resizes the array to 8 and leaves slots 3
// to 6 empty.
CTreeDict& CTreeDictA::IndexSlot(int index) {
  if (static_cast<size_t>(index) >= m_byIndex.size()) m_byIndex.resize(static_cast<size_t>(index) + 1);
  return m_byIndex[static_cast<size_t>(index)];
}

// The slot must hold a node, since the count drops regardless; callers look first.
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

// The new node is filed under its own m_idx, not under oldIndex, and a null node just leaves the
// old entry removed.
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

// Keeps the top m_identityBits bits of the product: 10 bits shift by 54 and give 0 to 1023. The
// table must exist already, as 0 bits would shift by 64, which C++ leaves undefined.
size_t CTreeDictA::HomeOf(IUnknown* identity) const {
  // Fibonacci hashing: objects of one size lie at even steps, which the high bits spread.
  const auto value = static_cast<std::uint64_t>(reinterpret_cast<uintptr_t>(identity));
  return static_cast<size_t>((value * 0x9E3779B97F4A7C15ull) >> (64 - m_identityBits));
}

CTreeDictA::CElementSlot* CTreeDictA::FindSlot(IUnknown* identity) const {
  if (!identity || m_byIdentity.empty()) return nullptr;
  const size_t mask = m_byIdentity.size() - 1;
  // The walk ends because at least half the slots have neither an identity nor a removed mark.
  for (size_t at = HomeOf(identity);; at = (at + 1) & mask) {
    CElementSlot& slot = m_byIdentity[at];
    if (slot.identity == identity) return &slot;
    if (!slot.identity && !slot.removed) return nullptr;
  }
}

void CTreeDictA::Rehash() {
  const size_t live = static_cast<size_t>(std::count_if(m_byIdentity.begin(), m_byIdentity.end(),
                                                        [](const CElementSlot& slot) { return slot.identity != nullptr; }));
  int bits = std::max(m_identityBits, 10);
  while ((live + 1) * 2 > (size_t{1} << bits)) ++bits;
  // Doubling above a quarter live keeps the next rebuild from following soon. In 1024 slots, 300
  // live entries lead to 2048, while 200 keep the size and just shed the removed marks.
  if (bits == m_identityBits && live * 4 > m_byIdentity.size()) ++bits;
  RehashTo(bits);
}

// For 100000 elements in an empty table, 200002 exceeds 2^17, so 2^18 slots are made.
void CTreeDictA::ReserveElements(size_t elements) {
  int bits = std::max(m_identityBits, 10);
  // The same share of the slots as AddSlot keeps: at most half used.
  while ((m_identitySlotsUsed + elements + 1) * 2 > (size_t{1} << bits)) ++bits;
  if (bits > m_identityBits) RehashTo(bits);
}

void CTreeDictA::RehashTo(int bits) {
  std::vector<CElementSlot> old = std::move(m_byIdentity);
  m_byIdentity.assign(size_t{1} << bits, CElementSlot());
  m_identityBits = bits;
  m_identitySlotsUsed = 0;
  const size_t mask = m_byIdentity.size() - 1;
  for (CElementSlot& from : old) {
    if (!from.identity) continue;
    size_t at = HomeOf(from.identity);
    while (m_byIdentity[at].identity) at = (at + 1) & mask;
    // The slot's reference moves with the identity, so no AddRef or Release is due here.
    m_byIdentity[at] = std::move(from);
    ++m_identitySlotsUsed;
  }
}

// The identity must not be null, and the caller must add a node at once: a slot with an identity
// holds at least one. Searching the whole probe path first keeps a reused slot from giving an
// identity a second entry.
CTreeDictA::CElementSlot& CTreeDictA::AddSlot(IUnknown* identity) {
  if (CElementSlot* found = FindSlot(identity)) return *found;
  if ((m_identitySlotsUsed + 1) * 2 > m_byIdentity.size()) Rehash();
  const size_t mask = m_byIdentity.size() - 1;
  size_t at = HomeOf(identity);
  // The first slot that holds no identity: one emptied by a removal serves again.
  while (m_byIdentity[at].identity) at = (at + 1) & mask;
  CElementSlot& slot = m_byIdentity[at];
  // A slot marked removed was still counted as used.
  if (!slot.removed) ++m_identitySlotsUsed;
  slot.removed = false;
  slot.identity = identity;
  identity->AddRef();
  return slot;
}

void CTreeDictA::EraseFirstByElement(CElementSlot& slot) {
  slot.nodes.pop_front();
  --m_count;
  if (!slot.nodes.empty()) return;
  slot.identity->Release();
  slot.identity = nullptr;
  // If A and B both hash to slot 5, B sits in 6; without the mark, a search for B would stop at
  // the emptied 5.
  slot.removed = true;
}

CETreeNode* CTreeDictA::FindByElement(IUnknown* element) const {
  const CElementSlot* slot = FindSlot(IdentityOf(element));
  return slot ? slot->nodes.front() : nullptr;
}

void CTreeDictA::InsertByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  IUnknown* identity = IdentityOf(node->m_elem.m_element);
  if (!identity) return;
  AddSlot(identity).nodes.push_back(node);
  ++m_count;
}

void CTreeDictA::SetByElement(CETreeNode* node) {
  if (!node || node->m_elem.IsEmpty()) return;
  IUnknown* identity = IdentityOf(node->m_elem.m_element);
  if (!identity) return;
  CElementSlot& slot = AddSlot(identity);
  // The element's first node makes way for this one, which goes after any others.
  if (!slot.nodes.empty()) {
    // Popped directly, because EraseFirstByElement would release the identity and give up the slot
    // about to be refilled.
    slot.nodes.pop_front();
    --m_count;
  }
  slot.nodes.push_back(node);
  ++m_count;
}

CETreeNode* CTreeDictA::ReplaceByElement(CETreeNode* node, IUnknown* oldElement) {
  CElementSlot* slot = FindSlot(IdentityOf(oldElement));
  if (!slot) return nullptr;
  CETreeNode* old = slot->nodes.front();
  // The old entry goes before the insertion, which may rebuild the table and leave this slot
  // pointer dangling.
  EraseFirstByElement(*slot);
  InsertByElement(node);
  return old;
}

void CTreeDictA::RemoveByElement(IUnknown* element) {
  if (CElementSlot* slot = FindSlot(IdentityOf(element))) EraseFirstByElement(*slot);
}

// ---- Both -----------------------------------------------------------------------------------------

CTreeDictA::~CTreeDictA() { Clear(); }

void CTreeDictA::Clear() {
  // The slots stay allocated: the next tree numbers its nodes over the same range, and has as
  // many elements.
  for (CTreeDict& slot : m_byIndex) slot = CTreeDict();
  for (CElementSlot& slot : m_byIdentity) {
    // Slots have no destructor that releases, so the reference must go before the slot is
    // overwritten.
    if (slot.identity) slot.identity->Release();
    slot = CElementSlot();
  }
  m_identitySlotsUsed = 0;
  m_count = 0;
}
