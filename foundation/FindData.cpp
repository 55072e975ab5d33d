/*
 * Reads folders into arrays of find records, then sorts, filters, sums or deletes by those
 * records. ListFolderFilesByExtension feeds most of the operations, while GetFolderSizeRecursive
 * walks the tree with its own finder. A folder that is not absolute yields an empty listing or
 * size 0. Records hold names without their folder, so DeleteListedFiles must be given the same
 * folder the array was listed from.
 */
#include "foundation/FindData.h"

#include <cstdlib>

#include "platform/win/FileFind.h"
#include "text/StrArray.h"

// ---- sorting ---------------------------------------------------------------------------------

namespace {

int CompareLastAccess(const void* a, const void* b) {
  // The 64-bit times are compared, not subtracted, because their difference need not fit the int
  // that qsort expects.
  const ULONGLONG left = static_cast<const CFindData*>(a)->GetLastAccessTime().Ticks();
  const ULONGLONG right = static_cast<const CFindData*>(b)->GetLastAccessTime().Ticks();
  return left < right ? -1 : left > right ? 1 : 0;
}

// Either separator counts, but it must be the first character: a path beginning with a drive
// letter is refused.
bool IsAbsoluteFolder(LPCWSTR folder) { return folder && (folder[0] == u'/' || folder[0] == u'\\'); }

}  // namespace

void CFindDataArray::SortByLastAccess() {
  // qsort moves the records as raw bytes, so CFindData must stay trivially copyable.
  if (GetSize() > 1) std::qsort(GetData(), static_cast<size_t>(GetSize()), sizeof(CFindData), CompareLastAccess);
}

void CFindDataArray::InsertByCreation(const CFindData& record) {
  const CFileTimeValue time = record.GetCreationTime();
  const INT_PTR count = GetSize();
  if (count == 0) {
    Add(record);
    return;
  }
  if (count == 1) {
    InsertAt(time < GetAt(0).GetCreationTime() ? 0 : 1, record);
    return;
  }
  INT_PTR first = 0, last = count - 1;
  // Halves the range until first and last are neighbours, which leaves three places for the
  // record: before, between or after them.
  while (last - first > 1) {
    const INT_PTR middle = (first + last) / 2;
    if (time < GetAt(middle).GetCreationTime())
      last = middle;
    else
      first = middle;
  }
  // Equal times keep no fixed order. With 10, 20, 30 in the array, a new 20 goes in after the old
  // one, but a new 30 goes in before it.
  if (time < GetAt(first).GetCreationTime())
    InsertAt(first, record);
  else if (!(GetAt(last).GetCreationTime() < time))
    InsertAt(last, record);
  else
    InsertAt(last + 1, record);
}

void CFindDataArray::SortByCreation() {
  // Insertion needs a target that is already sorted, so the records are built up in a second array
  // that then replaces this one.
  CFindDataArray sorted;
  for (INT_PTR i = 0; i < GetSize(); ++i) sorted.InsertByCreation(GetAt(i));
  CopyFrom(sorted);
}

INT_PTR CFindDataArray::ExchangeSortByCreation() {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count; ++i)
    for (INT_PTR j = i + 1; j < count; ++j)
      if (GetAt(i).GetCreationTime() > GetAt(j).GetCreationTime()) {
        const CFindData swap = GetAt(i);
        SetAt(i, GetAt(j));
        SetAt(j, swap);
      }
  // An empty array answers -1.
  return count - 1;
}

void CFindDataArray::CopyFrom(const CFindDataArray& other) {
  // Clearing comes first, so passing the array itself would leave it empty.
  RemoveAll();
  for (INT_PTR i = 0; i < other.GetSize(); ++i) Add(other.GetAt(i));
}

// ---- folder operations -----------------------------------------------------------------------

CString LongPath(const CString& path) { return CString(u"\\\\?\\") + path; }

void ListFolderFilesByExtension(CFindDataArray& array, LPCWSTR folder, LPCWSTR extension) {
  if (!IsAbsoluteFolder(folder) || !extension || !*extension) return;
  CFileFind2 find;
  for (BOOL more = find.FindFile(LongPath(CString(folder) + u"/*." + extension)); more;) {
    // FindFile only starts the search; this call makes the next match current and tells whether
    // more follow. It must precede the reads below, and the last match is still handled after it
    // returns FALSE.
    more = find.FindNextFile();
    if (find.IsDots() || find.IsDirectory()) continue;
    array.Add(CFindData(find));
  }
}

void ListFolderFiles(CFindDataArray& array, LPCWSTR folder) { ListFolderFilesByExtension(array, folder, u"*"); }

ULONGLONG GetFolderSize(LPCWSTR folder) {
  CFindDataArray files;
  ListFolderFiles(files, folder);
  ULONGLONG total = 0;
  for (INT_PTR i = 0; i < files.GetSize(); ++i) total += files[i].GetSize();
  return total;
}

ULONGLONG GetFolderSizeRecursive(LPCWSTR folder) {
  if (!IsAbsoluteFolder(folder)) return 0;
  ULONGLONG total = 0;
  CFileFind2 find;
  for (BOOL more = find.FindFile(LongPath(CString(folder) + u"/*.*")); more;) {
    more = find.FindNextFile();
    // Following the dot entries would recurse into the same folder or its parent without end.
    if (find.IsDots()) continue;
    // A link to a folder is listed as a folder but not followed, so a loop of links ends.
    if (find.IsDirectory())
      total += GetFolderSizeRecursive(CString(folder) + u"/" + find.GetFileName());
    else
      total += find.GetLength();
  }
  return total;
}

void GetNthLastFileInFolder(CString& path, LPCWSTR folder, int n, CFileTimeValue& time) {
  path.Empty();
  CFindDataArray files;
  ListFolderFiles(files, folder);
  files.SortByCreation();
  if (n < 1 || files.GetSize() < n) return;
  // With 5 files and n = 2 this is index 3, the second newest. The check above keeps the index
  // from 0 to the last record.
  const CFindData& record = files[files.GetSize() - n];
  time = record.GetCreationTime();
  path = CString(folder) + u"/" + record.GetFileName();
}

void FilterFolderListingByTime(LPCWSTR folder, const CFileTimeValue& time, CFindDataArray& array) {
  // The listing is appended, and the loop runs over the whole array, so records the caller already
  // had there must pass the time test too.
  ListFolderFilesByExtension(array, folder, u"*");
  // Going backwards keeps the indexes still to be visited valid when RemoveAt closes a gap.
  for (INT_PTR i = array.GetSize() - 1; i >= 0; --i)
    if (!(array[i].GetCreationTime() > time)) array.RemoveAt(i);
}

void DeleteListedFiles(LPCWSTR folder, const CFindDataArray& array) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i)
    DeleteFileW(LongPath(CString(folder) + u"/" + array[i].GetFileName()));
}

bool GetFileCreationTime(LPCWSTR path, CFileTimeValue& time) {
  if (!path || !*path) return false;
  CFileFind2 find;
  if (!find.FindFile(LongPath(CString(path)))) return false;
  // Makes the match current before its record is read. The result is ignored because it only tells
  // whether another match follows.
  find.FindNextFile();
  time = CFindData(find).GetCreationTime();
  return true;
}

void CollectFileNames(const CFindDataArray& array, CStrArray& names) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) names.AddStr(array[i].GetFileName());
}
