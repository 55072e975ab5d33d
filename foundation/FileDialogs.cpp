/*
 * Builds filter strings for the Windows file dialogs and runs the dialogs that use them. The file
 * choosers empty their results before anything can fail, so a false return leaves nothing stale
 * behind. A filter holds embedded zeros and therefore travels as a std::u16string; the dialog
 * structure keeps only a pointer to it, so the string must live until DoModal returns.
 * ChooseFileRelativeToDocument needs a page first, then uses the dialog of CHtmlFile and turns the
 * chosen path into a reference.
 */
#include "foundation/FileDialogs.h"

#include <vector>

#include "foundation/HtmlFile.h"
#include "foundation/IPageViews.h"
#include "foundation/PidlHolder.h"
#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/FileDialog.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/MessageBox.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// Pieces stored with "@" for the zero characters.
std::u16string FromAtForm(std::u16string text) {
  // Every "@" becomes a zero, so no caption or pattern may contain that character itself.
  for (char16_t& c : text)
    if (c == u'@') c = 0;
  return text;
}

std::u16string Pairs(std::initializer_list<const char16_t*> strings) {
  std::u16string list;
  for (const char16_t* s : strings) {
    list += s;
    list.push_back(0);
  }
  // This extra zero ends the list: "A" and "*.a" become A, zero, *.a, zero, zero.
  list.push_back(0);
  return list;
}

constexpr const char16_t* kImagePreset = u"このフォルダの画像ファイル全て";

}  // namespace

std::u16string HtmlFileFilter() {
  return Pairs({u"HTML Files (*.htm *.html)", u"*.htm;*.html", u"All Files (*.*)", u"*.*"});
}

std::u16string CssFileFilter() { return Pairs({u"CSS Files (*.css )", u"*.css", u"All Files (*.*)", u"*.*"}); }

std::u16string ImageFileFilter() {
  return Pairs({u"Image Files (*.gif, *.jpg, *.jpeg, *.png, *.svg)", u"*.gif;*.jpg;*.jpeg;*.png;*.svg"});
}

std::u16string BuildFileFilter(int bits) {
  std::u16string pieces;
  if (bits & 8) {
    pieces += u"Image Files ( *.gif, *.jpg, *.png, *.tif, *.bmp )@";
    pieces += u"*.gif;*.jpg;*.png;*.tif;*.bmp@";
  }
  if (bits & 0x20) pieces += u"HTML Files ( *.htm, *.html )@*.htm;*.html@";
  if (bits & 1)
    pieces +=
        u"Audio Files ( *.aif*, *.asf, *.m4*, *.mid, *.mdi, *.mp*, *.snd, *.wav, *.wma )@"
        u"*.aif*;*.asf;*.m4*;*.mid;*.mdi;*.mp*;*.snd;*.wav;*.wma@";
  if (bits & 4) pieces += u"Movie Files ( *.avi, *.m2*, *.m4*, *.mp*, *.wmv )@*.avi;*.m2*;*.m4*;*.mp*;*.wmv@";
  if (bits & 0x10) pieces += u"All Files ( *.* )@*.*@";
  std::u16string filter = FromAtForm(pieces);
  // Each piece already ends in a zero, so this one makes the closing pair. Without any known bit
  // the filter is this single zero, an empty list.
  filter.push_back(0);
  return filter;
}

bool ChooseImageFiles(CString& folder, CStrArray& names, LPCWSTR title) {
  folder.Empty();
  names.RemoveAll();
  const std::u16string filter = ImageFileFilter();
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
  // These 2000 characters must hold the folder, all chosen names and their zeros. A selection that
  // does not fit makes the dialog fail, which returns false like a cancel.
  std::vector<WCHAR> buffer(2000, 0);
  const std::u16string preset(kImagePreset);
  std::copy(preset.begin(), preset.end(), buffer.begin());
  dialog.m_ofn.lpstrFile = buffer.data();
  dialog.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.m_ofn.lpstrFilter = filter.c_str();
  dialog.m_ofn.lpstrTitle = title;
  // With multiple selection, OFN_EXPLORER makes the dialog separate the names by zeros, which the
  // parsing below relies on.
  dialog.m_ofn.Flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLESIZING;
  if (dialog.DoModal() != IDOK) return false;
  // Folder (or the one file), then the names, each ended by a zero, then a second zero.
  buffer.back() = 0;
  // The conversion stops at the first zero, so only the first string is taken.
  folder = CString(buffer.data());
  names.AddMultiString(buffer.data());
  // The list begins with the string already in folder. For "/pics", "a.png", "b.png" this leaves
  // the two names; for the single "/pics/a.png" it leaves none.
  if (names.GetSize() > 0) names.RemoveAt(0);
  return true;
}

bool ChooseFileWithFilter(CString& path, LPCWSTR title, LPCWSTR initialName, const std::u16string& filter) {
  path.Empty();
  CFileDialog dialog(TRUE, nullptr, initialName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, AfxGetMainWnd());
  dialog.m_ofn.lpstrFilter = filter.c_str();
  dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

bool ChooseFileRelativeToDocument(const IPageViews* page, CString& reference, LPCWSTR title, int bits) {
  reference.Empty();
  CComPtr<IHTMLDocument2> document;
  if (!page || page->GetDesignDocument(&document) != 0 || !document) return false;
  CComBSTR url;
  document->get_URL(&url);
  CString path;
  CHtmlFile file;
  if (!file.OpenFileDialog(path, title, bits)) return false;
  // Only the path is wanted, so the file object is let go before the reference is made.
  file.Abort();
  // The prefix gives the path the form of an address, to be set against the page's own.
  CHtmlStr().MakeRelativeFileReference(CString(url.m_str), CString(u"file://") + path, reference);
  return true;
}

void BrowseForFolder(LPCWSTR title, CString& folder) {
  CPidlHolder root;
  root.SetFromPath(folder);
  // The folder browser requires a buffer of MAX_PATH characters here; the result is taken from the
  // item list instead.
  WCHAR displayName[MAX_PATH] = {};
  BROWSEINFOW info{};
  CWnd* main = AfxGetMainWnd();
  info.hwndOwner = main ? main->GetSafeHwnd() : nullptr;
  info.pidlRoot = root.Get();
  info.pszDisplayName = displayName;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  CPidlHolder chosen;
  // The caller owns the returned item list, so it goes straight into the holder. Cancel returns
  // null.
  chosen.Attach(SHBrowseForFolderW(&info));
  folder = chosen.GetPath();
}
