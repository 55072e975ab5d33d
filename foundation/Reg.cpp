/*
 * Stores and reads the editor's settings as registry values of the current user. The named reads
 * and writes open a CKey on the stack, work on its handle and let the destructor close it. A
 * failed open leaves that handle null, which the value functions test before touching the
 * registry. ReadAll builds on the others: names first, then the text of each.
 */
#include "foundation/Reg.h"

#include <algorithm>
#include <vector>

#include "text/StrArray.h"

namespace {
constexpr char16_t kProductKey[] = u"Software\\Veldrin\\Quorvane";
}  // namespace

CReg::CKey::~CKey() { Close(); }

// An existing key is opened first and created only if that fails; if both fail, m_hKey stays null.
// A key opened earlier through this object is closed first.
void CReg::CKey::Open(LPCWSTR subkey) {
  Close();
  const CString path = KeyPath(subkey);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      key = nullptr;
  }
  m_hKey = key;
}

void CReg::CKey::OpenExisting(LPCWSTR subkey) {
  Close();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(subkey), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) m_hKey = key;
}

void CReg::CKey::Close() {
  if (m_hKey) RegCloseKey(m_hKey);
  m_hKey = nullptr;
}

void CReg::Entries::SetNames(const CStrArray& names) {
  RemoveAll();
  for (INT_PTR i = 0; i < names.GetSize(); ++i) Add(Entry{names[i], CString()});
}

// "WinRect" gives Software\Veldrin\Quorvane\WinRect; a null or empty subkey gives the product key
// without a trailing backslash.
CString CReg::KeyPath(LPCWSTR subkey) {
  CString path(kProductKey);
  if (subkey && *subkey) {
    path += u'\\';
    path += subkey;
  }
  return path;
}

void CReg::SetValue(HKEY key, LPCWSTR name, LPCWSTR text) {
  if (!key) return;
  const CString value(text);
  const auto* bytes = reinterpret_cast<const BYTE*>(value.GetString());
  // In bytes, with the terminating zero: "abc" takes 8.
  const auto size = static_cast<DWORD>((value.GetLength() + 1) * sizeof(WCHAR));
  DWORD type = 0;
  DWORD storedSize = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &storedSize) == ERROR_SUCCESS && type == REG_SZ &&
      storedSize == size) {
    // Type and size already match, so the bytes decide. If this second read fails, the value is
    // simply written.
    std::vector<BYTE> stored(size);
    if (RegQueryValueExW(key, name, nullptr, &type, stored.data(), &storedSize) == ERROR_SUCCESS &&
        std::equal(stored.begin(), stored.end(), bytes))
      return;
  }
  RegSetValueExW(key, name, 0, REG_SZ, bytes, size);
}

CString CReg::QueryString(HKEY key, LPCWSTR name) {
  if (!key) return CString();
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
    return CString();
  // Room for an odd byte count and a terminating zero the data may lack.
  std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 2, 0);
  // The last element is never offered to the call, so it stays zero and ends the string. For 5
  // stored bytes the buffer has 4 characters and 6 bytes are offered.
  DWORD got = static_cast<DWORD>((buffer.size() - 1) * sizeof(WCHAR));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &got) !=
      ERROR_SUCCESS)
    return CString();
  return CString(buffer.data());
}

void CReg::DeleteValue(HKEY key, LPCWSTR name) {
  if (key) RegDeleteValueW(key, name);
}

void CReg::WriteString(LPCWSTR name, LPCWSTR text) {
  CKey key;
  key.OpenRoot();
  SetValue(key.m_hKey, name, text);
}

CString CReg::ReadString(LPCWSTR name) {
  CKey key;
  key.OpenRoot();
  return QueryString(key.m_hKey, name);
}

void CReg::WriteWinRect(LPCWSTR name, LPCWSTR text) {
  CKey key;
  key.OpenWinRect();
  SetValue(key.m_hKey, name, text);
}

void CReg::ReadBinary(LPCWSTR name, CArray<BYTE, BYTE>& bytes) {
  bytes.RemoveAll();
  CKey key;
  key.OpenRoot();
  if (!key.m_hKey) return;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key.m_hKey, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return;
  bytes.SetSize(size);
  DWORD got = size;
  // An empty value needs no second query. A failed one must clear the array, which was already
  // sized for the data.
  if (size == 0 || RegQueryValueExW(key.m_hKey, name, nullptr, &type, bytes.GetData(), &got) != ERROR_SUCCESS) {
    bytes.RemoveAll();
    return;
  }
  // Cut to what the second query really delivered, in case the value shrank between the two.
  bytes.SetSize(got);
}

void CReg::EnumValueNames(HKEY key, CStrArray& names) {
  names.RemoveAll();
  if (!key) return;
  DWORD count = 0;
  DWORD longest = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longest, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return;
  // The reported longest length leaves out the terminating zero, hence one more.
  std::vector<WCHAR> name(static_cast<size_t>(longest) + 1, 0);
  for (DWORD i = 0; i < count; ++i) {
    // Reset on each round, because the call takes the buffer's capacity here and overwrites it
    // with the name's length.
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumValueW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.Add(CString(name.data(), static_cast<int>(length)));
  }
}

void CReg::ReadAll(HKEY key, Entries& entries) {
  entries.RemoveAll();
  CStrArray names;
  EnumValueNames(key, names);
  entries.SetNames(names);
  // Each value is looked up again by name; one deleted since the enumeration keeps its entry with
  // empty text.
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) entries[i].data = QueryString(key, entries[i].name);
}
