#pragma once
// Finding files by a wildcard pattern, and the file times it reports. A pattern is a folder
// followed by a last part that may hold '*' and '?'; backslashes count as '/', and the
// long-path prefix "\\?\" is ignored. Names match without regard to ASCII case, as the
// patterns are written for a case-blind file system ("*.jpg" finds "A.JPG").
#include "platform/win/FileTime.h"
#include "platform/win/ShellPath.h"

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#endif
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_NO_MORE_FILES = 18;
#ifndef FILE_ATTRIBUTE_READONLY
#define FILE_ATTRIBUTE_READONLY 0x00000001
#endif
#ifndef FILE_ATTRIBUTE_HIDDEN
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#endif

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;    // Linux keeps no birth time here: the modification time
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];  // always empty: there are no short names
};
using WIN32_FIND_DATA = WIN32_FIND_DATAW;
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// The first entry matching the pattern, and a handle for the rest; INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND (nothing matches) or ERROR_PATH_NOT_FOUND (no such folder). Names
// longer than MAX_PATH - 1 characters are passed over, as they would not fit the record.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
// The next match; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);
// Deletes one file (never a folder); the long-path prefix is ignored. FALSE with
// ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED (also for a folder) or ERROR_PATH_NOT_FOUND.
BOOL DeleteFileW(LPCWSTR path);
inline BOOL DeleteFile(LPCWSTR path) { return DeleteFileW(path); }
inline HANDLE FindFirstFile(LPCWSTR p, WIN32_FIND_DATAW* d) { return FindFirstFileW(p, d); }
inline BOOL FindNextFile(HANDLE f, WIN32_FIND_DATAW* d) { return FindNextFileW(f, d); }
