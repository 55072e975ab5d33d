#pragma once
// CStrPairTable: a read-only view of a constant table of wide strings built into the program.
// The table ends at the first empty string. As a pair table its entries alternate between
// column 0 (even positions) and column 1 (odd positions); as a word list each entry is a word.
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CStrPairTable {
 public:
  CStrPairTable() = default;
  explicit CStrPairTable(const LPCWSTR* table) : m_table(table) {}
  ~CStrPairTable() = default;

  // The partner in column 1 of an exact column-0 match; the text itself when there is none.
  void MapLeftToRight(LPCWSTR text, CString& out, int* found = nullptr) const;
  void MapRightToLeft(LPCWSTR text, CString& out, int* found = nullptr) const;
  // Walks from entry `first` by `step`; a match gives the entry at match + partnerOffset.
  int Lookup(LPCWSTR text, int first, int partnerOffset, int step, CString& out) const;

  // Index of the first entry (in table order) found anywhere in the text from the start
  // index, ignoring case; its position goes to `position`. -1 when no entry occurs.
  int FindEntryInText(LPCWSTR text, int start, int* position = nullptr) const;
  int FindEntryInTextExact(LPCWSTR text, int start, int* position = nullptr) const;
  void EntryAt(int index, CString& out) const;

 private:
  bool IsEnd(int index) const { return !m_table[index] || !m_table[index][0]; }
  int FindEntry(LPCWSTR text, int start, int* position, bool exact) const;

  const LPCWSTR* m_table = nullptr;
};
