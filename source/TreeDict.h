#pragma once
// The element tree's two dictionaries: node index → node and design element → node
// (CTreeDictA), each key's entries (CTreeDictElem) in a bucket (CTreeDict) in insertion
// order; a lookup finds the first. The element dictionary goes by COM identity, so any
// interface pointer of an element finds its node.
//
// A page of 10 MB has hundreds of thousands of elements: a bucket per key (found by hashing
// the index, or the identity pointer itself) keeps every operation as fast whatever the
// page's size, where a fixed number of buckets scanned entry by entry, each entry compared
// by asking both objects for their identity, made building the tree quadratic.
// Dictionaries never own nodes.
//
// Threads: UI thread only.
#include <unordered_map>
#include <vector>

#include "element/ElementPtr.h"

class CETreeNode;

struct CTreeDictElem {
  int m_idx = -1;
  CElementPtr m_elem;
  CETreeNode* m_node = nullptr;
};

// One key's entries in insertion order. Nearly every key has one entry, held in place: a
// page's tree registers every node under two keys, and a separate allocation for each would
// cost as much as the rest of registering.
class CTreeDict {
 public:
  bool empty() const { return !m_hasFirst; }
  const CTreeDictElem& front() const { return m_first; }
  void push_back(CTreeDictElem entry);
  // Removes the first entry; the next one, if any, becomes the first.
  void pop_front();

 private:
  CTreeDictElem m_first;
  bool m_hasFirst = false;
  std::vector<CTreeDictElem> m_more;
};

class CTreeDictA {
 public:
  CTreeDictA() = default;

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

  void Clear();
  // Sum of the bytes of the element's IUnknown pointer, low 8 bits.
  static int ElementHash(IUnknown* element);
  // Entries over all buckets.
  int GetCount() const { return m_count; }

 private:
  // The element's IUnknown, without a reference (null for null); an entry's element keeps
  // it alive, so it keys the entry.
  static IUnknown* IdentityOf(IUnknown* element);
  void Append(CTreeDict& bucket, CETreeNode* node);
  void EraseFirst(CTreeDict& bucket);

  std::unordered_map<int, CTreeDict> m_byIndex;
  std::unordered_map<IUnknown*, CTreeDict> m_byIdentity;
  int m_count = 0;
};
