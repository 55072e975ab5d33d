/*
 * Drives the system's open and save dialogs through one OPENFILENAMEW record. The constructor
 * points the record at buffers held by the object, DoModal hands it to the system call, and the
 * getters read the chosen names straight from m_ofn.lpstrFile. A caller that puts a larger buffer
 * there before DoModal therefore gets its results from that buffer, and must keep it alive while
 * reading them.
 */
#include "platform/mfc/FileDialog.h"

#include <algorithm>

#include "platform/mfc/WinApp.h"
#include "platform/mfc/WinThread.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Window.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parentWnd, DWORD, BOOL)
    : m_ofn{}, m_bOpenFileDialog(openFileDialog), m_defExt(defExt), m_fileName(MAX_PATH, 0),
      m_fileTitle(MAX_PATH, 0) {
  m_pParentWnd = parentWnd;
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.Flags = flags | OFN_EXPLORER;
  m_ofn.lpstrFile = m_fileName.data();
  m_ofn.nMaxFile = static_cast<DWORD>(m_fileName.size());
  m_ofn.lpstrFileTitle = m_fileTitle.data();
  m_ofn.nMaxFileTitle = static_cast<DWORD>(m_fileTitle.size());
  if (fileName) {
    std::u16string initial = fileName;
    // A name that is too long is cut so that the last element stays 0 and ends the string.
    initial.resize(std::min<size_t>(initial.size(), m_fileName.size() - 1));
    std::copy(initial.begin(), initial.end(), m_fileName.begin());
  }
  if (defExt && *defExt) m_ofn.lpstrDefExt = m_defExt;
  if (filter) {
    m_filter = filter;
    // "A|*.a" becomes "A", 0, "*.a", 0, 0 once the ending is added.
    std::replace(m_filter.begin(), m_filter.end(), u'|', u'\0');
    // The list ends in two 0s however the caller ended it.
    m_filter.append(2, u'\0');
    m_ofn.lpstrFilter = m_filter.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_ofn.hwndOwner = parent && parent->m_hWnd ? ::GetAncestor(parent->m_hWnd, GA_ROOT) : nullptr;
  CWinApp* app = AfxGetApp();
  if (app) app->EnableModeless(FALSE);
  BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
  if (app) app->EnableModeless(TRUE);
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

CString CFileDialog::GetFileName() const {
  CString path = GetPathName();
  return path.Mid(path.ReverseFind(u'/') + 1);
}

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  int dot = name.ReverseFind(u'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

POSITION CFileDialog::GetStartPosition() const {
  // The position is a pointer into the name buffer itself, so it goes stale when the buffer
  // changes.
  return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

// With "/home", "a", "b" in the buffer, each ended by a 0 and the list by one more, the first call
// answers "/home/a" and the second "/home/b", leaving `pos` null.
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const WCHAR* at = reinterpret_cast<const WCHAR*>(pos);
  const WCHAR* buffer = m_ofn.lpstrFile;
  if (!at || !buffer) {
    pos = nullptr;
    return CString();
  }
  if (at == buffer) {
    // The first string is the whole path unless more strings follow it: then it is their
    // folder.
    const WCHAR* next = buffer + std::u16string_view(buffer).size() + 1;
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || !*next) {
      pos = nullptr;
      return CString(buffer);
    }
    at = next;
  }
  std::u16string_view name(at);
  const WCHAR* next = at + name.size() + 1;
  pos = *next ? reinterpret_cast<POSITION>(const_cast<WCHAR*>(next)) : nullptr;
  if (!name.empty() && name.front() == u'/') return CString(at);
  CString folder(buffer);
  // A root folder already ends in a slash and gets no second one.
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') folder += u'/';
  return folder + CString(at);
}
