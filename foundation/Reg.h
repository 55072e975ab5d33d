#pragma once
// CReg: reading and writing the editor's string values below the product key
// HKEY_CURRENT_USER\Software\Veldrin\Quorvane. Every failure is silent: a key that cannot be
// opened gives empty reads and lost writes, so a broken registry file only ever costs the
// user their saved settings, never the program.
//
// Threads: no state of its own; each call opens and closes its keys, so any thread may call,
// though the editor calls it on the UI thread only.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"
#include "platform/win/Registry.h"

class CStrArray;

class CReg {
 public:
  // One open key below the product key, closed when the object goes.
  class CKey {
   public:
    CKey() = default;
    virtual ~CKey();
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;

    // Opens the product key (empty subkey) or a subkey of it, creating it when missing.
    void Open(LPCWSTR subkey);
    void OpenRoot() { Open(u""); }
    void OpenWinRect() { Open(u"WinRect"); }
    void OpenTextColor() { Open(u"TextColor"); }
    void OpenBreak() { Open(u"Break"); }
    // Opens the key only when it exists: reading the settings never writes the registry.
    void OpenExisting(LPCWSTR subkey);
    void Close();

    HKEY m_hKey = nullptr;
  };

  // One value: its name and its text.
  struct Entry {
    CString name;
    CString data;
  };
  class Entries : public CArray<Entry> {
   public:
    // One entry per name, in order, with empty data.
    void SetNames(const CStrArray& names);
  };

  // The path of the product key, and of one of its subkeys.
  static CString KeyPath(LPCWSTR subkey);

  // REG_SZ with its terminating zero. A value that already holds exactly this text is left
  // alone, so saving unchanged settings does not rewrite the registry file.
  void SetValue(HKEY key, LPCWSTR name, LPCWSTR text);
  // The value's text up to its first zero, whatever its type; empty when it is missing.
  CString QueryString(HKEY key, LPCWSTR name);
  void DeleteValue(HKEY key, LPCWSTR name);
  // In the product key.
  void WriteString(LPCWSTR name, LPCWSTR text);
  CString ReadString(LPCWSTR name);
  // In the WinRect subkey.
  void WriteWinRect(LPCWSTR name, LPCWSTR text);
  // The raw bytes of a value of the product key; empty when it is missing.
  void ReadBinary(LPCWSTR name, CArray<BYTE, BYTE>& bytes);
  // The names of the key's values in index order.
  void EnumValueNames(HKEY key, CStrArray& names);
  // Every value of the key with its text, in index order.
  void ReadAll(HKEY key, Entries& entries);
};
