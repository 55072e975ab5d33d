#pragma once
// The registry, kept in one per-user text file in the .reg style:
//   [HKEY_CURRENT_USER\Software\Veldrin\Quorvane]
//   "Name"="value"
// at $QUORVANE_HOME/registry.reg when QUORVANE_HOME is set, else at
// $XDG_CONFIG_HOME/Quorvane/registry.reg (default ~/.config/Quorvane/registry.reg).
// Key and value names compare without case. Values enumerate in the order they were first
// written; subkeys enumerate in name order. Every change rewrites the file through a
// temporary file that then replaces it, so a crash leaves either the old or the new file.
#include <string>

#include "platform/win/Error.h"
#include "platform/win/WinTypes.h"

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003u)

using REGSAM = DWORD;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Key times are not kept: a FILETIME out-parameter is left untouched.
struct FILETIME;

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                     REGSAM access, void* security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);
// With null `data` answers the size in `dataSize`; a buffer too small gives ERROR_MORE_DATA
// and the size needed.
LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                   LPWSTR keyClass, LPDWORD classLength, FILETIME* lastWrite);
LONG RegDeleteValueW(HKEY key, LPCWSTR name);
// Fails with ERROR_ACCESS_DENIED while the key has subkeys.
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                      LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength,
                      LPDWORD values, LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                      LPDWORD securityDescriptor, FILETIME* lastWrite);
LONG RegFlushKey(HKEY key);

inline LONG RegOpenKeyEx(HKEY k, LPCWSTR s, DWORD o, REGSAM a, PHKEY r) { return RegOpenKeyExW(k, s, o, a, r); }
inline LONG RegCreateKeyEx(HKEY k, LPCWSTR s, DWORD r, LPWSTR c, DWORD o, REGSAM a, void* sec, PHKEY res, LPDWORD d) {
  return RegCreateKeyExW(k, s, r, c, o, a, sec, res, d);
}
inline LONG RegQueryValueEx(HKEY k, LPCWSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD s) { return RegQueryValueExW(k, n, r, t, d, s); }
inline LONG RegSetValueEx(HKEY k, LPCWSTR n, DWORD r, DWORD t, const BYTE* d, DWORD s) { return RegSetValueExW(k, n, r, t, d, s); }
inline LONG RegEnumValue(HKEY k, DWORD i, LPWSTR n, LPDWORD l, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD s) {
  return RegEnumValueW(k, i, n, l, r, t, d, s);
}
inline LONG RegEnumKeyEx(HKEY k, DWORD i, LPWSTR n, LPDWORD l, LPDWORD r, LPWSTR c, LPDWORD cl, FILETIME* f) {
  return RegEnumKeyExW(k, i, n, l, r, c, cl, f);
}
inline LONG RegDeleteValue(HKEY k, LPCWSTR n) { return RegDeleteValueW(k, n); }
inline LONG RegDeleteKey(HKEY k, LPCWSTR s) { return RegDeleteKeyW(k, s); }

// The file the registry lives in (UTF-8 path).
std::string RegistryFilePath();
// Forgets what was read, so the next call reads the file again (after QUORVANE_HOME changes).
void RegistryReload();

// Changes made while a write batch is open are written once, when the outermost batch ends,
// so a program that stores many values at once pays for one write instead of one per value.
// A batch holds back every thread's changes; a failed write at its end restores what the
// file holds and answers the error. Batches nest; RegistryWriteBatch opens one for a scope.
void RegistryBeginBatch();
LONG RegistryEndBatch();
class RegistryWriteBatch {
 public:
  RegistryWriteBatch() { RegistryBeginBatch(); }
  ~RegistryWriteBatch() { RegistryEndBatch(); }
  RegistryWriteBatch(const RegistryWriteBatch&) = delete;
  RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;
};
// Called with the temporary file's path once the new contents are written to it and before it
// replaces the registry file; tests use it to stop a write half-way.
using RegistryWriteHook = void (*)(const char* temporaryPath);
void SetRegistryWriteHook(RegistryWriteHook hook);
