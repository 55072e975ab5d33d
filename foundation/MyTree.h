#pragma once
// CMyTree: a tree-view control whose items carry stable integer keys. Every keyed insertion
// hands out the next key (0, 1, 2, ...) and records (item, key), so the element tree of the
// analysis window finds the item of a node and the node of an item after other items came
// and went. Keys are never reused until Reset.
//
// Threads: the thread that owns the control.
#include "platform/mfc/Array.h"
#include "platform/mfc/TreeCtrl.h"
#include "platform/win/CommCtrl.h"

class CMyTree : public CTreeCtrl {
  DECLARE_DYNAMIC(CMyTree)

 public:
  struct CTreeInfo {
    HTREEITEM item = nullptr;
    int key = -1;
  };

  CMyTree() = default;
  ~CMyTree() override;

  // A text-only item.
  HTREEITEM InsertItemWithKey(int* outKey, LPCWSTR text, HTREEITEM parent, HTREEITEM insertAfter);
  // A copy of the description with the key as its lParam.
  HTREEITEM InsertItemStructWithKey(int* outKey, const TVITEMEXW* item, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM AppendItemStruct(int* outKey, const TVITEMEXW* item, HTREEITEM parent);
  // Under the item of parentKey; under the root when the key has none.
  HTREEITEM AppendItemStructUnderKey(int* outKey, const TVITEMEXW* item, int parentKey);
  static void SetKeyParam(TVITEMEXW* item, int key);

  HTREEITEM ItemFromKey(int key) const;
  int KeyFromItem(HTREEITEM item) const;
  INT_PTR IndexOfItem(HTREEITEM item) const;
  INT_PTR IndexOfKey(int key) const;
  BOOL GetItemByKey(int key, TVITEMW* item) const;
  BOOL SetItemByKey(int key, TVITEMW* item);

  // Deletes the item with its subtree and forgets all their keys.
  void DeleteItemAndSubtree(HTREEITEM item);
  void DeleteItemByKey(int key);
  // Deletes every item; the next key goes on counting.
  void DeleteAllItems();
  // Deletes every item and starts the keys at 0 again.
  void Reset();
  // Every descendant, depth first, a child before its own children before its next sibling.
  void CollectDescendants(CArray<HTREEITEM>& out, HTREEITEM item) const;
  // Forgets the items; an item the table does not hold is passed over.
  void RemoveEntries(const CArray<HTREEITEM>& items);

  INT_PTR GetEntryCount() const { return m_table.GetSize(); }
  int GetNextKey() const { return m_nextKey; }

 private:
  HTREEITEM Record(int* outKey, HTREEITEM item, int key);

  CArray<CTreeInfo> m_table;
  int m_nextKey = 0;
};
