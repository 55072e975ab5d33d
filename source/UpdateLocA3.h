#pragma once
// CUpdateLocA3: the source view's recolour queue. Each entry names a place in the element
// tree (node, child after which the run begins, offset code); equal entries are coloured once.
#include "platform/mfc/Array.h"

class CElemLoc;

class CUpdateLoc3 {
 public:
  int node = -1;
  int child = -1;
  // -2 inside the start tag, -3 inside the end tag, otherwise the offset inside the content run.
  int offsetCode = 0;

  bool operator==(const CUpdateLoc3& other) const {
    return node == other.node && child == other.child && offsetCode == other.offsetCode;
  }
};

class CUpdateLocA3 {
 public:
  INT_PTR GetSize() const { return m_entries.GetSize(); }
  bool IsEmpty() const { return m_entries.IsEmpty(); }
  const CUpdateLoc3& GetAt(INT_PTR i) const { return m_entries.GetAt(i); }
  void Add(const CUpdateLoc3& entry) { m_entries.Add(entry); }
  // Removes every entry equal to the given one (all three fields); answers how many went.
  int RemoveEqual(const CUpdateLoc3& entry);
  void RemoveAll() { m_entries.RemoveAll(); }

 private:
  CArray<CUpdateLoc3> m_entries;
};
