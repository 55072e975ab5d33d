#pragma once
// The element tree's two dictionaries: node index → node and design element → node, each
// 256 buckets scanned linearly (CTreeDictA), a bucket (CTreeDict) holding entries
// (CTreeDictElem) in insertion order. The element dictionary hashes and compares by COM
// identity, so any interface pointer of an element finds its node. Dictionaries never own
// nodes.
//
// Threads: UI thread only.
#include <vector>

#include "element/ElementPtr.h"

class CETreeNode;

struct CTreeDictElem {
  int m_idx = -1;
  CElementPtr m_elem;
  CETreeNode* m_node = nullptr;
};

using CTreeDict = std::vector<CTreeDictElem>;

class CTreeDictA {
 public:
  static constexpr int kBuckets = 256;

  CTreeDictA() { Clear(); }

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
  int GetCount() const;

 private:
  std::vector<CTreeDict> m_buckets;
};
