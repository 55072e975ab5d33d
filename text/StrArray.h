#pragma once
// CStrArray: the program's one string list. Every operation names its comparison rule:
// exact (UTF-16 code units compared as unsigned numbers), ignoring case (simple case
// folding), or white space (the wide white-space set of trimming).
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

class CComboBox;
class CIntArray;
class CHtmlStr;

class CStrArray : public CStringArray {
 public:
  CStrArray() = default;
  CStrArray(const CStrArray& other) = default;
  // The first text is always appended (null as an empty entry); later texts only when not null.
  explicit CStrArray(LPCWSTR t1, LPCWSTR t2 = nullptr, LPCWSTR t3 = nullptr,
                     LPCWSTR t4 = nullptr, LPCWSTR t5 = nullptr, LPCWSTR t6 = nullptr);
  CStrArray(LPCWSTR text, WCHAR separator) { Split(text, separator); }
  CStrArray& operator=(const CStrArray& other);

  // Adding entries
  INT_PTR AddStr(LPCWSTR text);
  void AddUnique(LPCWSTR text);
  void AddUniqueFrom(const CStrArray& other);
  void InsertSortedUnique(LPCWSTR text);
  void InsertSortedDup(LPCWSTR text);
  void AddNumberedName(CString& out, LPCWSTR base);
  // A block of NUL-terminated texts closed by an empty text.
  void AddMultiString(LPCWSTR texts);
  // The text of every item of the combo box, item 0 first.
  void AddComboBoxItems(CComboBox* combo);

  // Filling combo boxes: every entry added in order (a sorted box orders them itself);
  // ResetComboBox empties the box first.
  void FillComboBox(CComboBox* combo) const;
  void ResetComboBox(CComboBox* combo) const;

  // Splitting and joining
  void Split(LPCWSTR text, WCHAR separator);
  void SplitCommas(LPCWSTR text) { Split(text, u','); }
  void SplitSpacesSorted(LPCWSTR text);
  CString Join(LPCWSTR separator) const;
  CString JoinWithSpaces() const;
  // The list holds tag names from the innermost element outwards.
  void MakeOpenTags(CString& out) const;
  void MakeCloseTags(CString& out) const;

  // Searching and counting
  int Find(LPCWSTR text) const;
  int FindOther(LPCWSTR text, int skip) const;
  int FindNoCase(LPCWSTR text) const;
  int IsAbsent(LPCWSTR text) const { return Find(text) < 0 ? 1 : 0; }
  int CountNonEmpty() const;
  int CountEntries() const { return static_cast<int>(GetSize()); }

  // Comparing lists
  int HasSameEntries(const CStrArray& other) const;
  int IsSameListTrimmed(const CStrArray& other) const;
  int IsSameSet(CStrArray& other);
  void GetCommonTail(const CStrArray& a, const CStrArray& b);

  // Changing entries in place
  void Sort();
  void SortUnique();
  void RemoveDuplicates();
  void SortAndCount(CIntArray& counts);
  void AppendCounts(const CIntArray& counts);
  void TrimAndRemoveEmpty();
  void TrimAll();
  void MakeUpperAll();
  void PrefixAll(LPCWSTR prefix);
  int RemoveCharAll(WCHAR ch);
  int DeleteAtAll(int index, int count);
  void RemoveCharAtEach(int index, WCHAR ch, int times);
  void RemoveFoundIn(const CStrArray& other);

  // Operations resting on the text buffer's field, number, time and reference helpers
  void AddFieldOfEach(LPCWSTR separators, int field, const CStrArray& list);
  int FindNumberEntry(int start) const;
  int FindTimeEntry(int start) const;
  int FindNonTimeEntry(int start) const;
  void MakeRelativeToDocumentAll();

  // The first entry, from the index on, that the buffer (holding the colour names) takes for
  // a colour value; -1 when none is.
  int FindColorValue(const CHtmlStr& colors, int start) const;
};
