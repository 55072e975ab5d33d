#pragma once
// CWinApp: the application object (the main thread), its name, profile and wait cursor.
#include "platform/mfc/String.h"
#include "platform/mfc/WinThread.h"

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // The one application of the process; its name defaults to "Application".
  explicit CWinApp(LPCWSTR appName = nullptr);
  ~CWinApp() override;

  CString m_strAppName;
  const char16_t* m_pszAppName = nullptr;
  // Set by SetRegistryKey: the company key under HKEY_CURRENT_USER\Software.
  const char16_t* m_pszRegistryKey = nullptr;
  // The key under the company key (the application name unless changed).
  const char16_t* m_pszProfileName = nullptr;
  HINSTANCE m_hInstance = nullptr;

  // Settings go to HKEY_CURRENT_USER\Software\<key>\<profile name>\<section>.
  void SetRegistryKey(LPCWSTR key);
  void SetRegistryKey(UINT id);
  // Without a registry key the profile functions answer their defaults and write nothing.
  CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);  // null deletes
  UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value);
  // The key of a section (created when missing), or null; the caller closes it.
  HKEY GetSectionKey(LPCWSTR section);
  HKEY GetAppRegistryKey();

  // 1 turns the wait cursor on (nests), -1 off, 0 restores it after something changed the cursor.
  virtual void DoWaitCursor(int code);
  int WaitCursorCount() const { return m_nWaitCursorCount; }
  // Modal windows turn modeless windows' input off and on.
  virtual void EnableModeless(BOOL enable);
  BOOL IsModelessEnabled() const { return m_nDisableModeless == 0; }

  HCURSOR LoadStandardCursor(LPCWSTR name) const;
  HCURSOR LoadCursor(UINT id) const;

  BOOL InitInstance() override;
  int Run() override;
  int ExitInstance() override;

 private:
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;
  int m_nDisableModeless = 0;
  CString m_strRegistryKey;
  CString m_strProfileName;
};

CWinApp* AfxGetApp();
LPCWSTR AfxGetAppName();
// A message box owned by the main window with the application's name as caption.
int AfxMessageBox(LPCWSTR text, UINT type = 0, UINT helpId = 0);
// The same with the text of string resource `promptId` (an empty text when there is none).
int AfxMessageBox(UINT promptId, UINT type = 0, UINT helpId = static_cast<UINT>(-1));
// Runs the application: InitInstance, then Run (or ExitInstance when InitInstance fails).
int AfxWinMain();

// CWaitCursor: the application's wait cursor for the life of the object.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
  void Restore();
};
