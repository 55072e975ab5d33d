#pragma once
// The shell's path and URL helpers, for Linux paths: '/' separates folders, a backslash is
// accepted as a separator wherever a path is read, there are no drive letters, and a local
// file's URL is "file://" followed by its absolute path ("file:///home/a.htm").
#include "platform/base/HResult.h"
#include "platform/base/Types.h"

#ifndef MAX_PATH
#define MAX_PATH 260
#endif
#ifndef INTERNET_MAX_URL_LENGTH
#define INTERNET_MAX_URL_LENGTH 2084
#endif
#ifndef FILE_ATTRIBUTE_DIRECTORY
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#endif
#ifndef FILE_ATTRIBUTE_NORMAL
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#endif

// Resolves a relative reference against a base URL (RFC 3986). *pcchCombined holds the
// buffer's size in characters; on success it receives the length written, and when the
// buffer is too small E_POINTER is answered with the size needed (terminator included).
HRESULT UrlCombineW(LPCWSTR pszBase, LPCWSTR pszRelative, LPWSTR pszCombined,
                    DWORD* pcchCombined, DWORD dwFlags);

// The file URL of an absolute path. Text that already is a URL, or a relative path, is
// copied unchanged with S_FALSE.
HRESULT UrlCreateFromPathW(LPCWSTR pszPath, LPWSTR pszUrl, DWORD* pcchUrl, DWORD dwFlags);

// The path leading from pszFrom (a folder when dwAttrFrom has FILE_ATTRIBUTE_DIRECTORY,
// otherwise a file whose folder counts) to pszTo, as "./name" or "../name", into a buffer of
// MAX_PATH characters. FALSE when either path is not absolute or the result does not fit.
BOOL PathRelativePathToW(LPWSTR pszPath, LPCWSTR pszFrom, DWORD dwAttrFrom, LPCWSTR pszTo,
                         DWORD dwAttrTo);

// TRUE when a file or folder of that name exists.
BOOL PathFileExistsW(LPCWSTR pszPath);
