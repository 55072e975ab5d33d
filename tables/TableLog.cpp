/*
 * Keeps table states in one list with position as its cursor: Record appends the live table before
 * a change, Undo and Redo step the cursor and copy that snapshot back.
 */
#include "tables/TableLog.h"

void CTableLog::CloneTable(CElementPtr& clone) const {
  clone = CElementPtr();
  if (!table.IsEmpty()) clone.Clone(table.m_element);
}

void CTableLog::DropOldest() {
  while (snapshots.GetSize() > kMaxSnapshots) {
    snapshots.RemoveAt(0);
    if (position > 0) --position;
  }
}

void CTableLog::Record() {
  // The entry at position goes too, since the live table's clone replaces it.
  if (position < snapshots.GetSize()) snapshots.RemoveAt(position, snapshots.GetSize() - position);
  CElementPtr clone;
  CloneTable(clone);
  if (clone.IsEmpty()) return;
  snapshots.Add(clone);
  ++position;
  pending = 1;
  DropOldest();
}

void CTableLog::Undo() {
  if (position <= 0) return;
  // After Record the live state is in no snapshot, so it is added for Redo: after two records it
  // becomes index 2, and index 1 is restored.
  if (position >= snapshots.GetSize() && pending) {
    pending = 0;
    CElementPtr clone;
    CloneTable(clone);
    if (!clone.IsEmpty()) {
      snapshots.Add(clone);
      // Keeping the newest state may push the oldest out; position follows it.
      DropOldest();
      if (position <= 0) return;
    }
  }
  --position;
  Restore();
}

void CTableLog::Redo() {
  if (position >= snapshots.GetSize() - 1) return;
  ++position;
  Restore();
}

void CTableLog::Restore() {
  if (position < 0 || position >= snapshots.GetSize() || table.IsEmpty()) return;
  table.CopyFrom(snapshots[position].m_element);
}
