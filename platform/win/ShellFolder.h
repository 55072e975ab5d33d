#pragma once
// The shell's special folders, creating folders, and deleting files. Special folders are the
// desktop's (XDG) folders: documents is XDG_DOCUMENTS_DIR (default ~/Documents), local
// application data is XDG_DATA_HOME (default ~/.local/share), roaming application data is
// XDG_CONFIG_HOME (default ~/.config), the desktop is XDG_DESKTOP_DIR (default ~/Desktop).
#include "platform/base/HResult.h"
#include "platform/win/Error.h"
#include "platform/win/FileFind.h"
#include "platform/win/WinTypes.h"

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr int CSIDL_FLAG_MASK = 0xFF00;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

constexpr LONG ERROR_BAD_PATHNAME = 161;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_FILE_EXISTS = 80;
constexpr LONG ERROR_CANCELLED = 1223;

// The folder into a buffer of MAX_PATH characters. S_OK; E_INVALIDARG for a folder we do not
// know; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when it does not exist and CSIDL_FLAG_CREATE
// was not given (or it could not be made); E_FAIL when the path does not fit.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
inline HRESULT SHGetFolderPath(HWND o, int f, HANDLE t, DWORD fl, LPWSTR p) { return SHGetFolderPathW(o, f, t, fl, p); }
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create);

// Makes a folder and every missing folder above it. ERROR_SUCCESS; ERROR_ALREADY_EXISTS when
// it is there; ERROR_FILE_EXISTS when a file has its name; ERROR_BAD_PATHNAME for a relative
// path; ERROR_PATH_NOT_FOUND or ERROR_ACCESS_DENIED when the system refuses.
int SHCreateDirectoryExW(HWND owner, LPCWSTR path, const void* security);
int SHCreateDirectory(HWND owner, LPCWSTR path);

constexpr UINT FO_MOVE = 1;
constexpr UINT FO_COPY = 2;
constexpr UINT FO_DELETE = 3;
constexpr UINT FO_RENAME = 4;
using FILEOP_FLAGS = WORD;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;

struct SHFILEOPSTRUCTW {
  HWND hwnd;
  UINT wFunc;
  LPCWSTR pFrom;  // names, each ended by a zero, then a final zero
  LPCWSTR pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCWSTR lpszProgressTitle;
};

// Deletes the files and folders (with their contents) of pFrom; with FOF_ALLOWUNDO they go to
// the desktop's trash instead, and one that cannot be moved there is left in place. Unless
// FOF_NOCONFIRMATION is given, the user is asked first. 0 on success, else the error of the
// first name that failed (ERROR_CANCELLED when the user said no). Only FO_DELETE is offered:
// the others answer ERROR_NOT_SUPPORTED.
int SHFileOperationW(SHFILEOPSTRUCTW* operation);
