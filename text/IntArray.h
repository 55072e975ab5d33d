#pragma once
// CIntArray: the program's integer list (positions, indexes, ids, coordinates, counts),
// with CIntCntA, a small key-to-count table.
#include "platform/mfc/Array.h"
#include "platform/mfc/Rect.h"

class CStrArray;

class CIntArray : public CArray<int, int> {
 public:
  // One key and its count.
  struct CIntCnt {
    int key = 0;
    int count = 0;
  };

  // Keys are meant to be distinct; lookups take the first entry with a key.
  class CIntCntA : public CArray<CIntCnt> {
   public:
    int IndexOfKey(int key) const;
    int Increment(int key) { return AddToCount(key, 1); }
    int AddToCount(int key, int amount);
    int GetCount(int key) const;
    void AddKeys(int first, int n);
    int AllCountsEqual() const;
  };

  CIntArray() = default;
  CIntArray(const CIntArray& other) = default;
  CIntArray& operator=(const CIntArray& other);

  void Sort(int ascending);
  void SortUnique();
  void Fill(int value, int n);
  void FillRange(int value, int start, int n);
  int Find(int value) const;
  void ParseList(LPCWSTR text);
  void FromStrings(const CStrArray& list);
  int ToRect(CRect& rect) const;
  void InsertSorted(int value);
  void InsertSortedUnique(int value);
};

// Inserts the value by binary search so that an ascending array stays ascending.
void InsertSortedInt(CIntArray& array, int value);
