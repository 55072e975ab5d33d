#pragma once
// CTableLog: the snapshot history of one table, for the table bar's undo and redo. Each
// snapshot is a deep clone of the TABLE element held in memory; undo and redo copy one back
// into the live table, which stays the same element. Owned by the table's behaviour and used
// on the UI thread only.
#include "element/ElementPtrA.h"

class CTableLog {
 public:
  // The most snapshots kept: each is a clone of the whole table, so an endless history
  // would grow without bound while the page is edited. The oldest go first.
  static constexpr int kMaxSnapshots = 64;

  void SetTable(const CElementPtr& element) { table = element; }
  // Keeps the state before a change; drops the redo tail.
  void Record();
  void Undo();
  void Redo();
  void CloneTable(CElementPtr& clone) const;
  bool IsAtEnd() const { return position >= snapshots.GetSize(); }
  bool IsAtStart() const { return position <= 0; }

  CElementPtr table;
  CElementPtrA snapshots;
  int position = 0;
  int pending = 1;

 private:
  void Restore();
  void DropOldest();
};
