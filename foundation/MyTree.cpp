/*
 * Keeps a table of (item, key) pairs in step with the tree control. Keyed insertions take a key
 * from m_nextKey, insert into the control and pass the result to Record; lookups in either
 * direction search the table linearly. Deletions have to go through this class's methods, which
 * remove the control's items and their table entries together.
 */
#include "foundation/MyTree.h"

#include <vector>

IMPLEMENT_DYNAMIC(CMyTree, CTreeCtrl)

CMyTree::~CMyTree() { m_table.RemoveAll(); }

HTREEITEM CMyTree::Record(int* outKey, HTREEITEM item, int key) {
  if (outKey) *outKey = key;
  // The key is spent even when the control refused the item.
  m_table.Add(CTreeInfo{item, key});
  return item;
}

// Here the key lives only in the table; the item's lParam is not set to it, unlike in
// InsertItemStructWithKey.
HTREEITEM CMyTree::InsertItemWithKey(int* outKey, LPCWSTR text, HTREEITEM parent, HTREEITEM insertAfter) {
  const int key = m_nextKey++;
  return Record(outKey, CTreeCtrl::InsertItem(text, parent, insertAfter), key);
}

HTREEITEM CMyTree::InsertItemStructWithKey(int* outKey, const TVITEMEXW* item, HTREEITEM parent,
                                           HTREEITEM insertAfter) {
  const int key = m_nextKey++;
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = insertAfter;
  if (item) insert.itemex = *item;
  // Runs after the copy so that the key replaces any lParam the caller supplied; the caller's own
  // structure stays unchanged.
  SetKeyParam(&insert.itemex, key);
  return Record(outKey, CTreeCtrl::InsertItem(&insert), key);
}

HTREEITEM CMyTree::AppendItemStruct(int* outKey, const TVITEMEXW* item, HTREEITEM parent) {
  return InsertItemStructWithKey(outKey, item, parent, TVI_LAST);
}

HTREEITEM CMyTree::AppendItemStructUnderKey(int* outKey, const TVITEMEXW* item, int parentKey) {
  HTREEITEM parent = ItemFromKey(parentKey);
  return AppendItemStruct(outKey, item, parent ? parent : TVI_ROOT);
}

void CMyTree::SetKeyParam(TVITEMEXW* item, int key) {
  item->mask |= TVIF_PARAM;
  item->lParam = key;
}

HTREEITEM CMyTree::ItemFromKey(int key) const {
  const INT_PTR index = IndexOfKey(key);
  return index < 0 ? nullptr : m_table[index].item;
}

int CMyTree::KeyFromItem(HTREEITEM item) const {
  const INT_PTR index = IndexOfItem(item);
  return index < 0 ? -1 : m_table[index].key;
}

INT_PTR CMyTree::IndexOfItem(HTREEITEM item) const {
  // A refused insertion is recorded with a null item, so without this test null would match that
  // entry.
  if (!item) return -1;
  for (INT_PTR i = 0; i < m_table.GetSize(); ++i)
    if (m_table[i].item == item) return i;
  return -1;
}

INT_PTR CMyTree::IndexOfKey(int key) const {
  for (INT_PTR i = 0; i < m_table.GetSize(); ++i)
    if (m_table[i].key == key) return i;
  return -1;
}

BOOL CMyTree::GetItemByKey(int key, TVITEMW* item) const {
  if (!item) return FALSE;
  item->mask |= TVIF_HANDLE;
  item->hItem = ItemFromKey(key);
  return CTreeCtrl::GetItem(item);
}

BOOL CMyTree::SetItemByKey(int key, TVITEMW* item) {
  if (!item) return FALSE;
  item->mask |= TVIF_HANDLE;
  item->hItem = ItemFromKey(key);
  return CTreeCtrl::SetItem(item);
}

void CMyTree::CollectDescendants(CArray<HTREEITEM>& out, HTREEITEM item) const {
  if (!item || !ItemHasChildren(item)) return;
  // Walked with a stack of the siblings still to visit, so a deep page cannot exhaust the
  // call stack.
  std::vector<HTREEITEM> pending{GetChildItem(item)};
  while (!pending.empty()) {
    HTREEITEM current = pending.back();
    pending.pop_back();
    if (!current) continue;
    out.Add(current);
    // The sibling is pushed before the child so that the child is popped first. For B (with child
    // C) followed by D, the output is B, C, D.
    pending.push_back(GetNextSiblingItem(current));
    if (ItemHasChildren(current)) pending.push_back(GetChildItem(current));
  }
}

void CMyTree::RemoveEntries(const CArray<HTREEITEM>& items) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    // An item inserted without a key has no entry; it is simply not there to remove.
    const INT_PTR index = IndexOfItem(items[i]);
    if (index >= 0) m_table.RemoveAt(index);
  }
}

void CMyTree::DeleteItemAndSubtree(HTREEITEM item) {
  if (!item) return;
  CArray<HTREEITEM> descendants;
  // The subtree is gathered while the control still has it; once the item is deleted, its children
  // can no longer be walked.
  CollectDescendants(descendants, item);
  CTreeCtrl::DeleteItem(item);
  // The handle serves only as a value to compare from here on. An entry left behind could be taken
  // for a later item that received the same handle.
  const INT_PTR index = IndexOfItem(item);
  if (index >= 0) m_table.RemoveAt(index);
  RemoveEntries(descendants);
}

void CMyTree::DeleteItemByKey(int key) { DeleteItemAndSubtree(ItemFromKey(key)); }

void CMyTree::DeleteAllItems() {
  CTreeCtrl::DeleteAllItems();
  m_table.RemoveAll();
}

void CMyTree::Reset() {
  // DeleteAllItems leaves the counter alone, so it is set back here; the table is emptied in the
  // same call, and restarted keys meet no old entries.
  m_nextKey = 0;
  DeleteAllItems();
}
