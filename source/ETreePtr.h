#pragma once
// CETreePtr: a child pointer of the element tree with an owned flag; an owned entry
// destroys its node (and, through the node's own children, the whole subtree) when it goes.
// CETreePtrA: a node's children in document order.
//
// Threads: UI thread only.
#include <vector>

class CETreeNode;

class CETreePtr {
 public:
  CETreePtr() = default;
  CETreePtr(CETreeNode* node, int owned) : m_node(node), m_owned(owned) {}
  CETreePtr(const CETreePtr&) = delete;
  CETreePtr& operator=(const CETreePtr&) = delete;
  CETreePtr(CETreePtr&& other) noexcept;
  CETreePtr& operator=(CETreePtr&& other) noexcept;
  ~CETreePtr();

  CETreeNode* m_node = nullptr;
  int m_owned = 0;
};

class CETreePtrA {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  CETreeNode* GetAt(int index) const { return m_items[index].m_node; }
  // Appends an entry; the array owns the node when owned is 1.
  void Add(CETreeNode* node, int owned);
  // Room for `count` entries in all, so that adding that many moves nothing.
  void Reserve(int count) { m_items.reserve(static_cast<size_t>(count)); }
  // Deletes the owned nodes and empties the array.
  void RemoveAll() { m_items.clear(); }
  // The new node takes the slot at the index; the owned flag stays.
  void SetAt(int index, CETreeNode* node) { m_items[index].m_node = node; }
  // Takes the entry at the index out, deleting an owned node; the later entries move up.
  void RemoveAt(int index) { m_items.erase(m_items.begin() + index); }
  // An entry put in at the index (owned when owned is 1); the later entries move down.
  void InsertAt(int index, CETreeNode* node, int owned) { m_items.emplace(m_items.begin() + index, node, owned); }

  void SetParentOfAll(CETreeNode* parent) const;
  // Position of the node pointer; -1 when absent.
  int Find(const CETreeNode* node) const;
  // Nulls every pointer without deleting.
  void Detach();
  // The entries move here (flags included); the source is left empty.
  void TakeFrom(CETreePtrA& source);

 private:
  std::vector<CETreePtr> m_items;
};
