#pragma once
// Folder listings: CFindData (one directory entry, the platform's find record), CFindDataArray
// (a listing with its sorts by time), CFileFind2 (the finder the listings use) and the folder
// operations built on them: listing by extension, folder sizes, the n-th newest file, files
// newer than a time, deletion. Folders are absolute paths without a trailing separator; every
// path handed to the file system carries the long-path prefix "\\?\", which the platform
// ignores here.
//
// Linux keeps no creation time, so the platform reports the modification time as the
// creation time; the last-access time is what the file system keeps (often updated lazily).
//
// Threads: listings are local arrays of their callers; any thread may list a folder.
#include "foundation/FileTimeValue.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/FileFind.h"
#include "platform/mfc/String.h"

class CStrArray;

class CFindData {
 public:
  CFindData() : m_data{} {}
  explicit CFindData(const WIN32_FIND_DATAW& data) : m_data(data) {}
  // The record of the finder's current match.
  explicit CFindData(const CFileFind& find) : m_data(find.GetFindData()) {}

  CString GetFileName() const { return CString(m_data.cFileName); }
  ULONGLONG GetSize() const { return (static_cast<ULONGLONG>(m_data.nFileSizeHigh) << 32) | m_data.nFileSizeLow; }
  CFileTimeValue GetCreationTime() const { return CFileTimeValue(m_data.ftCreationTime); }
  CFileTimeValue GetLastAccessTime() const { return CFileTimeValue(m_data.ftLastAccessTime); }
  CFileTimeValue GetLastWriteTime() const { return CFileTimeValue(m_data.ftLastWriteTime); }
  const WIN32_FIND_DATAW& Data() const { return m_data; }

 private:
  WIN32_FIND_DATAW m_data;
};

class CFindDataArray : public CArray<CFindData> {
 public:
  // Oldest access first; equal times in any order.
  void SortByLastAccess();
  // Oldest creation first, by inserting every record in turn (InsertByCreation).
  void SortByCreation();
  // Inserts the record where its creation time belongs in an array sorted by creation.
  void InsertByCreation(const CFindData& record);
  // Swaps every out-of-order pair (i < j); answers count - 1.
  INT_PTR ExchangeSortByCreation();
  void CopyFrom(const CFindDataArray& other);
};

// The program's own finder for listings; it adds nothing to the class library's.
class CFileFind2 : public CFileFind {};

// Appends every file (no folders, no dot entries) matching folder + "/*." + extension, in the
// file system's order; the array is not emptied first. Nothing for a missing folder or a
// folder that is not an absolute path.
void ListFolderFilesByExtension(CFindDataArray& array, LPCWSTR folder, LPCWSTR extension);
void ListFolderFiles(CFindDataArray& array, LPCWSTR folder);
// The sizes of the files directly in the folder (sub-folders not entered), and of the folder
// with all its sub-folders.
ULONGLONG GetFolderSize(LPCWSTR folder);
ULONGLONG GetFolderSizeRecursive(LPCWSTR folder);
// The file at position count - n of the listing sorted by creation (n = 1: the newest):
// path = folder + "/" + its name and time = its creation time; with fewer than n files the
// path is empty and the time untouched.
void GetNthLastFileInFolder(CString& path, LPCWSTR folder, int n, CFileTimeValue& time);
// The folder's files created strictly after the time.
void FilterFolderListingByTime(LPCWSTR folder, const CFileTimeValue& time, CFindDataArray& array);
// Deletes every listed file of the folder, in array order; failures are ignored.
void DeleteListedFiles(LPCWSTR folder, const CFindDataArray& array);
// The creation time of the file; false when nothing is there.
bool GetFileCreationTime(LPCWSTR path, CFileTimeValue& time);
// Appends every record's file name, in array order.
void CollectFileNames(const CFindDataArray& array, CStrArray& names);

// "\\?\" + path: the long-path form every search and deletion here uses.
CString LongPath(const CString& path);
