/*
 * Holds the application object and what hangs on it: start-up, per-user settings in the registry,
 * the wait cursor and message boxes. The constructor publishes the object through g_app, and the
 * free functions and CWaitCursor reach it from there. Settings calls open a section key under the
 * path fixed by SetRegistryKey, do one operation and close the key again. Until SetRegistryKey has
 * supplied a key, reads give their defaults and writes answer FALSE.
 */
#include "platform/mfc/WinApp.h"

#include <vector>

#include "platform/mfc/Wnd.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Not owned: set by the constructor and cleared by the destructor of the same object.
CWinApp* g_app = nullptr;

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

LPCWSTR AfxGetAppName() { return g_app ? g_app->m_pszAppName : u""; }

CWinApp::CWinApp(LPCWSTR appName) {
  m_strAppName = appName ? CString(appName) : CString(u"Application");
  // Points into m_strAppName, so that string must not change while the pointer is in use.
  m_pszAppName = m_strAppName.GetString();
  m_hInstance = AfxGetInstanceHandle();
  m_nThreadID = GetCurrentThreadId();
  // The thread code must not delete this object, which need not be on the heap.
  m_bAutoDelete = FALSE;
  g_app = this;
  AfxSetThread(this);
}

CWinApp::~CWinApp() {
  // The comparison keeps an older object's end from clearing the registration of a newer one.
  if (g_app == this) g_app = nullptr;
  if (AfxGetThread() == this) AfxSetThread(nullptr);
}

void CWinApp::SetRegistryKey(LPCWSTR key) {
  m_strRegistryKey = key ? CString(key) : CString();
  // An empty key is stored as null, which GetAppRegistryKey takes as "no registry settings".
  m_pszRegistryKey = m_strRegistryKey.IsEmpty() ? nullptr : m_strRegistryKey.GetString();
  // The profile name defaults to the application's name.
  if (!m_pszProfileName) {
    m_strProfileName = m_strAppName;
    m_pszProfileName = m_strProfileName.GetString();
  }
}

// A missing string resource loads as empty text and so switches the registry settings off.
void CWinApp::SetRegistryKey(UINT id) {
  CString key;
  key.LoadString(id);
  SetRegistryKey(key.GetString());
}

// Key "Acme" and profile "Editor" give Software\Acme\Editor under the current user. The key is
// created if absent, even for a read, and the caller closes it.
HKEY CWinApp::GetAppRegistryKey() {
  if (!m_pszRegistryKey || !m_pszProfileName) return nullptr;
  CString path = CString(u"Software\\") + m_pszRegistryKey + u"\\" + m_pszProfileName;
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.GetString(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CWinApp::GetSectionKey(LPCWSTR section) {
  if (!section) return nullptr;
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY key = nullptr;
  DWORD disposition = 0;
  LONG status = RegCreateKeyExW(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &key, &disposition);
  // The section key stays valid after its parent is closed; the caller closes the section key.
  RegCloseKey(app);
  return status == ERROR_SUCCESS ? key : nullptr;
}

// Asks for the size first and then for the data. A missing value, another type or a failed read
// leaves the default in place.
CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue) {
  CString fallback = defaultValue ? CString(defaultValue) : CString();
  if (!entry) return fallback;
  HKEY key = GetSectionKey(section);
  if (!key) return fallback;
  DWORD type = 0, size = 0;
  CString value = fallback;
  if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    // The extra zeroed character leaves room for a terminator the stored data may lack.
    std::vector<BYTE> bytes(size + sizeof(char16_t), 0);
    DWORD got = size;
    if (RegQueryValueExW(key, entry, nullptr, &type, bytes.data(), &got) == ERROR_SUCCESS) {
      const auto* text = reinterpret_cast<const char16_t*>(bytes.data());
      // The size counts bytes and usually includes the NUL: "ab" comes back as 6 bytes, 3
      // characters, and is trimmed to 2.
      size_t length = got / sizeof(char16_t);
      while (length > 0 && text[length - 1] == 0) --length;
      value = CString(text, static_cast<int>(length));
    }
  }
  RegCloseKey(key);
  return value;
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) {
  if (!section) return FALSE;
  if (!entry) {
    // A null entry removes the whole section.
    HKEY app = GetAppRegistryKey();
    if (!app) return FALSE;
    // Fails if the section still has subkeys.
    LONG status = RegDeleteKeyW(app, section);
    RegCloseKey(app);
    return status == ERROR_SUCCESS;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LONG status;
  if (!value) {
    // Removing a value that does not exist answers FALSE.
    status = RegDeleteValueW(key, entry);
  } else {
    std::u16string text(value);
    // The stored size includes the terminating NUL, as REG_SZ expects: "ab" takes (2 + 1) * 2 = 6
    // bytes.
    status = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Only a four-byte REG_DWORD is accepted. A negative number returns as its unsigned form: -1 reads
// as 0xFFFFFFFF and becomes -1 again when cast to int.
UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) {
  HKEY key = entry ? GetSectionKey(section) : nullptr;
  if (!key) return static_cast<UINT>(defaultValue);
  DWORD type = 0, value = 0, size = sizeof value;
  UINT result = static_cast<UINT>(defaultValue);
  if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof value)
    result = value;
  RegCloseKey(key);
  return result;
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) {
  if (!entry) return FALSE;
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  DWORD data = static_cast<DWORD>(value);
  LONG status = RegSetValueExW(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                               sizeof data);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Positive begins a wait, negative ends one and zero shows the wait cursor again if a wait is
// running. Waits nest: after two begins, the first end only lowers the count to 1, and the second
// restores the saved cursor.
void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    // Only the outermost begin saves the cursor; a nested one would save the wait cursor itself.
    if (m_nWaitCursorCount++ == 0) m_hcurWaitCursorRestore = ::SetCursor(LoadStandardCursor(IDC_WAIT));
    else ::SetCursor(LoadStandardCursor(IDC_WAIT));
  } else if (code < 0) {
    if (m_nWaitCursorCount <= 0) return;  // an unbalanced end leaves the cursor alone
    if (--m_nWaitCursorCount == 0) {
      ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : LoadStandardCursor(IDC_ARROW));
      m_hcurWaitCursorRestore = nullptr;
    }
  } else if (m_nWaitCursorCount > 0) {
    ::SetCursor(LoadStandardCursor(IDC_WAIT));
  }
}

// Counts nested disables, so each FALSE needs its own TRUE; surplus enables stop at zero.
void CWinApp::EnableModeless(BOOL enable) {
  if (enable) {
    if (m_nDisableModeless > 0) --m_nDisableModeless;
  } else {
    ++m_nDisableModeless;
  }
}

// A null module selects the system's cursors, while LoadCursor looks in the application's own
// resources.
HCURSOR CWinApp::LoadStandardCursor(LPCWSTR name) const { return ::LoadCursorW(nullptr, name); }
HCURSOR CWinApp::LoadCursor(UINT id) const {
  return ::LoadCursorW(m_hInstance, MAKEINTRESOURCEW(id));
}

BOOL CWinApp::InitInstance() { return TRUE; }
int CWinApp::Run() { return CWinThread::Run(); }
int CWinApp::ExitInstance() { return CWinThread::ExitInstance(); }

// The box is bracketed by a balanced disable and enable, so nested boxes keep the count right. The
// help id is not used.
int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  CWnd* main = AfxGetMainWnd();
  HWND owner = main ? main->m_hWnd : nullptr;
  if (app) app->EnableModeless(FALSE);
  int answer = ::MessageBoxW(owner, text ? text : u"", AfxGetAppName(), type);
  if (app) app->EnableModeless(TRUE);
  return answer;
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(promptId);
  return AfxMessageBox(text.GetString(), type, helpId);
}

// The application object must exist before this runs; otherwise the result is -1. When
// InitInstance answers FALSE, Run is skipped and ExitInstance supplies the exit code.
int AfxWinMain() {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

// The constructor and destructor form a begin and end pair, so the cursor comes back on early
// returns too.
CWaitCursor::CWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
// For use after something else has changed the cursor during the wait; the count stays the same.
void CWaitCursor::Restore() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}
