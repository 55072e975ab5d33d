#pragma once
// Opening documents and web addresses with the desktop's preferred program, and the program's
// own file name.
#include "platform/base/ServiceSlot.h"
#include "platform/win/WinTypes.h"

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// The program that opens a document or address: "xdg-open" (searched on PATH) unless start-up
// or a test names another. It is run directly with the target as its only argument, never
// through a shell, so no character of the target is interpreted.
using ShellOpenProgram = const char*;
extern ServiceSlot<ShellOpenProgram> g_shellOpenProgram;

// Opens `file` (a path, or an address with a scheme such as "https:") with the verb "open" or
// the default verb (null). A local regular file that may be executed is a program: it is
// started itself with the parameters as its arguments (split at blanks; a double-quoted run
// is one argument, its quotes dropped). Anything else goes to the opener, which takes no
// parameters. Answers a value above 32 once the program or the opener has started; otherwise
// SE_ERR_FNF for a local file that does not exist, SE_ERR_NOASSOC when nothing can be started
// or the verb is another one, or when parameters are given for a document.
// The started process runs on its own; its exit is collected by a helper thread.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show);
inline HINSTANCE ShellExecute(HWND o, LPCWSTR v, LPCWSTR f, LPCWSTR p, LPCWSTR d, int s) {
  return ShellExecuteW(o, v, f, p, d, s);
}

// The running program's full path into a buffer of `size` characters: its length, or `size`
// with ERROR_INSUFFICIENT_BUFFER when it was cut to fit (terminated). Every module is part of
// the one program file, so every handle answers the same path.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
inline DWORD GetModuleFileName(HMODULE m, LPWSTR f, DWORD s) { return GetModuleFileNameW(m, f, s); }
