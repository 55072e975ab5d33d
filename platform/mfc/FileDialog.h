#pragma once
// CFileDialog: the file open or save dialog over an OPENFILENAME the caller may adjust
// (m_ofn) before DoModal, and the chosen names read back from it afterwards.
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/String.h"
#include "platform/win/CommonDialogs.h"

// Where GetNextPathName goes on; null after the last name.
struct PositionTag;
using POSITION = PositionTag*;

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  // `filter` pairs captions and patterns with '|' ("HTML (*.htm)|*.htm;*.html|全て|*.*||").
  explicit CFileDialog(BOOL openFileDialog, LPCWSTR defExt = nullptr, LPCWSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                       CWnd* parentWnd = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  OPENFILENAMEW m_ofn;

  // IDOK when a name was chosen, IDCANCEL when cancelled or failed (CommDlgExtendedError).
  INT_PTR DoModal() override;
  // The chosen path (with several names chosen: their folder).
  CString GetPathName() const;
  // The chosen path's last part, and that part's extension without the dot.
  CString GetFileName() const;
  CString GetFileExt() const;
  // Walks the chosen paths: each call answers one full path and moves `pos` on.
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

 private:
  BOOL m_bOpenFileDialog;
  std::u16string m_filter;  // the filter with its '|' turned into 0
  CString m_defExt;
  std::vector<WCHAR> m_fileName;  // the default buffer m_ofn.lpstrFile points at
  std::vector<WCHAR> m_fileTitle;
};
