#pragma once
// CFileFind: walks the entries that match a wildcard pattern, as the class library does:
// FindFile starts the search, and each FindNextFile moves to the next match and answers
// whether one more follows it, so the loop is
//   for (BOOL more = find.FindFile(pattern); more;) { more = find.FindNextFile(); ... }
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/FileFind.h"

class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)

 public:
  CFileFind();
  ~CFileFind() override;
  CFileFind(const CFileFind&) = delete;
  CFileFind& operator=(const CFileFind&) = delete;

  // FALSE when nothing matches (a missing folder included).
  virtual BOOL FindFile(LPCWSTR pattern = u"*.*", DWORD flags = 0);
  // Moves to the next match; whether another follows it. FALSE also before FindFile.
  virtual BOOL FindNextFile();
  void Close();

  // The current match (after FindNextFile).
  const WIN32_FIND_DATAW& GetFindData() const { return m_current; }
  CString GetFileName() const;
  ULONGLONG GetLength() const;
  BOOL IsDirectory() const { return (m_current.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
  // "." and "..".
  BOOL IsDots() const;

 private:
  HANDLE m_find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW m_current{};
  WIN32_FIND_DATAW m_next{};
  BOOL m_hasNext = FALSE;
  BOOL m_started = FALSE;
};
