#pragma once
// The element tree's two dictionaries: node index → node and design element → node
// (CTreeDictA), each key's entries (CTreeDict) in insertion order; a lookup finds the first.
// The element dictionary goes by COM identity, so any interface pointer of an element finds
// its node.
//
// A page of 10 MB has hundreds of thousands of elements, and a full update registers every
// one of them under both keys and drops them all again at the next: indexes are numbered from
// 0 up without gaps, so their entries are slots of one array, and an element's entry holds its
// identity and its nodes, nothing more. Every operation costs the same whatever the page's size.
// Dictionaries never own nodes.
//
// Threads: UI thread only.
#include <vector>

#include "platform/base/Unknown.h"

class CETreeNode;

// One key's nodes in insertion order. Nearly every key has one, held in place: a separate
// allocation for each would cost as much as the rest of registering.
class CTreeDict {
 public:
  bool empty() const { return m_first == nullptr; }
  CETreeNode* front() const { return m_first; }
  // The node must not be null.
  void push_back(CETreeNode* node);
  // Removes the first entry; the next one, if any, becomes the first.
  void pop_front();

 private:
  CETreeNode* m_first = nullptr;
  std::vector<CETreeNode*> m_more;
};

class CTreeDictA {
 public:
  CTreeDictA() = default;
  ~CTreeDictA();
  CTreeDictA(const CTreeDictA&) = delete;
  CTreeDictA& operator=(const CTreeDictA&) = delete;

  // ---- By index ----
  CETreeNode* FindByIndex(int index) const;
  void InsertByIndex(CETreeNode* node);
  void SetByIndex(CETreeNode* node);
  // Null (nothing changed) when no entry holds the old index; else the old entry's node.
  CETreeNode* ReplaceByIndex(CETreeNode* node, int oldIndex);
  void RemoveByIndex(int index);

  // ---- By element ----
  CETreeNode* FindByElement(IUnknown* element) const;
  void InsertByElement(CETreeNode* node);
  void SetByElement(CETreeNode* node);
  // Null (nothing changed) for a null old element or one without an entry; else the old
  // entry's node.
  CETreeNode* ReplaceByElement(CETreeNode* node, IUnknown* oldElement);
  void RemoveByElement(IUnknown* element);

  // Makes room for `elements` elements at once, so that registering a large page's elements
  // one by one does not grow the table step after step, placing every entry anew each time.
  void ReserveElements(size_t elements);
  // Forgets every entry; the room the last tree's entries took is kept for the next tree.
  void Clear();
  // Sum of the bytes of the element's IUnknown pointer, low 8 bits.
  static int ElementHash(IUnknown* element);
  // Entries over all keys.
  int GetCount() const { return m_count; }

 private:
  // An element's entries, under its identity, which the slot holds a reference to: the object,
  // and so the pointer that keys the slot, stays alive while the slot holds it. The slots are
  // one array probed in turn from the identity's hash, so that a page's hundred thousand
  // elements cost no allocation each; a slot emptied by a removal is marked so, and the probe
  // goes on past it.
  struct CElementSlot {
    IUnknown* identity = nullptr;
    bool removed = false;
    CTreeDict nodes;
  };
  // The element's IUnknown, without a reference (null for null).
  static IUnknown* IdentityOf(IUnknown* element);
  const CTreeDict* IndexEntry(int index) const;
  CTreeDict& IndexSlot(int index);
  void EraseFirstByIndex(CTreeDict& slot);
  // The identity's slot; null when it has none.
  CElementSlot* FindSlot(IUnknown* identity) const;
  // The identity's slot, made (with a reference to it) when it has none.
  CElementSlot& AddSlot(IUnknown* identity);
  size_t HomeOf(IUnknown* identity) const;
  // Twice the slots, or as many again without the removed ones, all placed anew.
  void Rehash();
  // 2^bits slots (at least 2^10, and room for the live entries), all placed anew.
  void RehashTo(int bits);
  // The first entry of the slot goes; so does the slot's identity once it holds none.
  void EraseFirstByElement(CElementSlot& slot);

  // Slot i holds index i's entries (empty slots hold none).
  std::vector<CTreeDict> m_byIndex;
  // A power of two slots (none before the first element), at most half of them used.
  mutable std::vector<CElementSlot> m_byIdentity;
  int m_identityBits = 0;
  size_t m_identitySlotsUsed = 0;  // slots holding an identity or marked removed
  int m_count = 0;
};
