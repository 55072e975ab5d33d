// The file object's dialogs: open and save an HTML page, choose a file with a filter, choose
// a style sheet, and the two questions that ask again until a file was given.
#include "foundation/FileDialogs.h"
#include "foundation/HtmlFile.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"

namespace {

// Runs the dialog with the filter, title and flags; the chosen path, or empty on Cancel.
CString RunDialog(BOOL open, LPCWSTR defExt, LPCWSTR initialName, LPCWSTR initialFolder, DWORD addedFlags,
                  const std::u16string& filter, LPCWSTR title) {
  CFileDialog dialog(open, defExt, initialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
  dialog.m_ofn.lpstrFilter = filter.c_str();
  dialog.m_ofn.lpstrTitle = title;
  if (initialFolder && *initialFolder) dialog.m_ofn.lpstrInitialDir = initialFolder;
  dialog.m_ofn.Flags |= addedFlags;
  if (dialog.DoModal() != IDOK) return CString();
  return dialog.GetPathName();
}

// The nearest folder of the path that exists.
CString NearestExistingFolder(const CString& path) {
  CHtmlStr folder(path);
  folder.ToExistingFolder();
  return folder.GetText();
}

}  // namespace

BOOL CHtmlFile::SaveHtmlDialog(CString& path, LPCWSTR title) {
  path = RunDialog(FALSE, u"htm", path, nullptr, 0, HtmlFileFilter(), title);
  if (path.IsEmpty()) return FALSE;
  return Open(path, modeCreate | modeWrite | shareDenyNone | typeBinary);
}

BOOL CHtmlFile::OpenHtmlDialog(CString& path, LPCWSTR title) {
  path = RunDialog(TRUE, u"htm", nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, HtmlFileFilter(), title);
  if (path.IsEmpty()) return FALSE;
  return Open(path, modeRead | shareDenyNone | typeBinary);
}

BOOL CHtmlFile::AskHtmlSavePath(CString& path, LPCWSTR name) {
  const CString title = CString(u"HTMLファイルをセーブ：") + (name ? name : u"");
  path = RunDialog(FALSE, u"htm", nullptr, nullptr, 0, HtmlFileFilter(), title);
  return path.IsEmpty() ? FALSE : TRUE;
}

BOOL CHtmlFile::OpenFilteredFileDialog(CString& path, LPCWSTR title, const std::u16string& filter) {
  path = RunDialog(TRUE, nullptr, nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST, filter, title);
  if (path.IsEmpty()) return FALSE;
  return Open(path, modeRead | shareDenyNone | typeBinary);
}

BOOL CHtmlFile::OpenFileDialog(CString& path, LPCWSTR title, int bits) {
  return OpenFilteredFileDialog(path, title, BuildFileFilter(bits));
}

BOOL CHtmlFile::OpenAnyFileDialog(CString& path, LPCWSTR title) { return OpenFileDialog(path, title, 0x10); }

BOOL CHtmlFile::CssFileDialog(CString& path, LPCWSTR title) {
  const CString folder = NearestExistingFolder(path);
  path = RunDialog(TRUE, u"css", nullptr, folder, 0, CssFileFilter(), title);
  return path.IsEmpty() ? FALSE : TRUE;
}

BOOL CHtmlFile::ExistingCssFileDialog(CString& path, LPCWSTR title) {
  const CString folder = NearestExistingFolder(path);
  path = RunDialog(TRUE, u"css", nullptr, folder, OFN_FILEMUSTEXIST, CssFileFilter(), title);
  return path.IsEmpty() ? FALSE : TRUE;
}

BOOL CHtmlFile::AskHtmlFileToOpen(CString& path, LPCWSTR title) {
  for (;;) {
    const BOOL opened = OpenHtmlDialog(path, title);
    if (opened && !path.IsEmpty()) return TRUE;
    // Cancel is the user's answer, not a missing name: the question ends.
    if (path.IsEmpty()) return FALSE;
    AfxMessageBox(u"ファイル名を指定してください！", MB_OK | MB_ICONERROR);
  }
}

BOOL CHtmlFile::AskHtmlFileToSave(CString& path, LPCWSTR title) {
  for (;;) {
    const BOOL opened = SaveHtmlDialog(path, title);
    if (opened && !path.IsEmpty()) {
      Close();
      return TRUE;
    }
    if (path.IsEmpty()) return FALSE;
    AfxMessageBox(u"ファイル名を入力または指定してください！", MB_OK | MB_ICONERROR);
  }
}
