// The file open and save dialog: a list of the folder's subfolders and the files its filter
// lets through, the folder's path, the file name and the filter; and the checks a chosen
// name must pass before the caller gets it.
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/base/Utf.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/CommonDialogsInternal.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogManager.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Message.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace fs = std::filesystem;

namespace {

// The thread that runs dialogs sets and reads it.
FileDialogHook g_fileDialogHook;

// Where a dialog whose caller names no folder starts: the folder of the file last chosen in
// any of them, or the one the program named since. The thread that runs dialogs sets and
// reads it.
std::u16string g_startFolder;

// FileDialogTemplate gives the controls these ids and GetDlgItem finds them by the same ones. They
// share the WM_COMMAND switch with IDOK (1) and IDCANCEL (2), so they must differ from those.
constexpr int kFolderEdit = 1001;
constexpr int kList = 1002;
constexpr int kNameEdit = 1003;
constexpr int kFilterCombo = 1004;

// The dialog works in UTF-16 and the file system in UTF-8; every path crosses over through this
// pair.
fs::path ToPath(const std::u16string& text) { return fs::path(Utf16ToUtf8(text)); }
std::u16string FromPath(const fs::path& path) { return Utf8ToUtf16(path.string()); }

// Splits a list of 0-terminated strings, caption then patterns, that ends with an empty string.
// "Text\0*.txt\0All\0*.*\0\0" gives two pairs; a null list gives none.
std::vector<std::pair<std::u16string, std::u16string>> ParseFilters(LPCWSTR list) {
  std::vector<std::pair<std::u16string, std::u16string>> filters;
  if (!list) return filters;
  while (*list) {
    std::u16string caption = list;
    // The 1 steps over the string's own terminator, to the next string or to the 0 that ends the
    // list.
    list += caption.size() + 1;
    if (!*list) {  // a caption without patterns ends the list
      filters.emplace_back(std::move(caption), u"");
      break;
    }
    std::u16string patterns = list;
    list += patterns.size() + 1;
    filters.emplace_back(std::move(caption), std::move(patterns));
  }
  return filters;
}

// Whether `name` matches one of the ';'-separated patterns, ignoring case; "*.*" takes every
// name, with or without an extension.
bool MatchesFilter(const std::u16string& name, const std::u16string& patterns) {
  // No patterns means no filtering: this is the case for a dialog without filters and for a
  // caption that came without patterns.
  if (patterns.empty()) return true;
  std::string utf8 = Utf16ToUtf8(name);
  size_t start = 0;
  // The bound is inclusive so that the piece after the last ';' is handled too. For "*.txt;*.md"
  // (10 characters) start goes 0, 6, then 11, which ends the loop.
  while (start <= patterns.size()) {
    size_t end = patterns.find(u';', start);
    if (end == std::u16string::npos) end = patterns.size();
    std::u16string pattern = patterns.substr(start, end - start);
    // A piece of blanks alone has no first non-blank, so all of it is erased and the empty pattern
    // is skipped below.
    pattern.erase(0, pattern.find_first_not_of(u' '));
    // Handled before fnmatch, which would demand a real dot in the name for "*.*".
    if (pattern == u"*.*" || pattern == u"*") return true;
    if (!pattern.empty() && fnmatch(Utf16ToUtf8(pattern).c_str(), utf8.c_str(), FNM_CASEFOLD) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Makes a full path of a name: an absolute name ignores the folder, a relative one is appended to
// it. "." and ".." are then folded as text, without looking at the disk: "../c" in "/a/b" gives
// "/a/c".
std::u16string Resolve(const std::u16string& folder, const std::u16string& name) {
  fs::path path = ToPath(name);
  if (path.is_relative()) path = ToPath(folder) / path;
  return FromPath(path.lexically_normal());
}

// With an error code the query does not throw for a path that cannot be examined; such a path
// counts as no folder.
bool IsFolder(const std::u16string& path) {
  std::error_code error;
  return fs::is_directory(ToPath(path), error);
}

// As in IsFolder, a failed query reads as false.
bool Exists(const std::u16string& path) {
  std::error_code error;
  return fs::exists(ToPath(path), error);
}

// Done: the result is in the caller's structure. Again: nothing was written and another answer is
// wanted. Failed: the dialog ends without a choice and the common dialog error says why.
enum class Outcome { Done, Again, Failed };

// Applies the dialog's checks to what the user left in it and, when they pass, writes the
// result into `ofn`. Questions and complaints are asked over `owner`, under the dialog's title; Again keeps the dialog
// open for another answer.
Outcome Finish(OPENFILENAMEW* ofn, const FileDialogRequest& request, const FileDialogAnswer& answer, HWND owner) {
  const bool save = request.save;
  LPCWSTR caption = request.title.c_str();
  if (answer.names.empty()) return Outcome::Again;
  // The several-names layout needs both the flag and more than one name; a single name in a
  // multi-select dialog is returned as a plain path.
  const bool multi = (ofn->Flags & OFN_ALLOWMULTISELECT) && answer.names.size() > 1;
  std::vector<std::u16string> paths;
  for (const std::u16string& name : answer.names) {
    // The result for several names has room for one folder only, so any folder typed with a name
    // is dropped and the name is taken from the dialog's folder.
    std::u16string path = Resolve(answer.folder, multi ? FromPath(ToPath(name).filename()) : name);
    // The default extension goes on before the checks, so that they ask about the file the caller
    // will really get: "page" with "txt" is checked as "page.txt".
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt && !ToPath(path).has_extension())
      path += u"." + std::u16string(ofn->lpstrDefExt);
    paths.push_back(std::move(path));
  }
  // Every path must pass before anything is written, so an Again leaves the caller's buffers as
  // they were.
  for (const std::u16string& path : paths) {
    std::u16string shown = FromPath(ToPath(path).filename());
    // A path with no last part, or one that names a folder, is no file to return.
    if (shown.empty() || IsFolder(path)) return Outcome::Again;
    // OFN_FILEMUSTEXIST also brings in the folder check, so a wrong folder is reported as such and
    // not as a missing file.
    if ((ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FromPath(ToPath(path).parent_path()))) {
      MessageBoxW(owner, (path + u"\nパスが存在しません。\nパスが正しいかどうかを確認してください。").c_str(),
                  caption, MB_OK | MB_ICONWARNING);
      return Outcome::Again;
    }
    if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !Exists(path)) {
      MessageBoxW(owner, (shown + u"\nファイルが見つかりません。\nファイル名を確認してから再実行してください。").c_str(),
                  caption, MB_OK | MB_ICONWARNING);
      return Outcome::Again;
    }
    // With several names each existing file is asked about in turn, and one refusal rejects the
    // whole answer. No is the default button, so a stray Enter does not overwrite.
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
      int reply = MessageBoxW(owner, (shown + u" は既に存在します。\n上書きしますか?").c_str(),
                              caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
      if (reply != IDYES) return Outcome::Again;
    }
  }

  // The result: the path; or, for several names, the folder and then each name, each ending
  // in 0, with one more 0 at the end.
  std::u16string result;
  // Names "a" and "b" in "/d" give "/d\0a\0b\0\0", 8 characters. A single path takes the other
  // branch and also ends in two zeros: "/d/a" takes 6.
  if (multi) {
    result = FromPath(ToPath(paths.front()).parent_path());
    result += u'\0';
    for (const std::u16string& path : paths) result += FromPath(ToPath(path).filename()) + u'\0';
  } else {
    result = paths.front() + u'\0';
  }
  result += u'\0';
  // The size already counts the closing zeros, so a result exactly as long as nMaxFile still fits.
  if (!ofn->lpstrFile || result.size() > ofn->nMaxFile) {
    // The buffer's first two characters tell how many it takes.
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      // The count is split into low and high 16 bits: 70000 is stored as 4464 and 1. A buffer of
      // one character cannot hold both and is left alone.
      ofn->lpstrFile[0] = static_cast<WCHAR>(result.size() & 0xFFFF);
      ofn->lpstrFile[1] = static_cast<WCHAR>(result.size() >> 16);
    }
    SetCommDlgError(FNERR_BUFFERTOOSMALL);
    return Outcome::Failed;
  }
  std::copy(result.begin(), result.end(), ofn->lpstrFile);
  // Offsets count characters from the start of lpstrFile. For "/d/a.txt" the last '/' is at 2 and
  // the dot at 4, so the name starts at 3 and the extension at 5.
  const std::u16string& first = paths.front();
  size_t slash = first.rfind(u'/');
  ofn->nFileOffset = static_cast<WORD>(multi ? first.substr(0, slash).size() + 1 : slash + 1);
  size_t dot = first.rfind(u'.');
  // A dot before the last '/' belongs to a folder: "/d.x/a" has no extension and gives 0, as
  // several names do.
  ofn->nFileExtension = static_cast<WORD>(!multi && dot != std::u16string::npos && dot > slash ? dot + 1 : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    // The title is the bare file name, or empty for several names. One that does not fit with its
    // terminator is not copied, and the call still succeeds.
    std::u16string title = multi ? std::u16string() : first.substr(slash + 1);
    if (title.size() < ofn->nMaxFileTitle) std::copy(title.c_str(), title.c_str() + title.size() + 1, ofn->lpstrFileTitle);
  }
  // Filter numbers count from 1, in the request, the answer and the caller's structure alike.
  ofn->nFilterIndex = answer.filterIndex;
  // The next dialog that is told no folder opens where the user just was.
  g_startFolder = FromPath(ToPath(first).parent_path());
  return Outcome::Done;
}

// ---- the dialog itself ----

struct Entry {
  std::u16string name;
  bool folder;
};

// What one open dialog knows. It lives on RunFileDialog's stack and the window holds a plain
// pointer to it, so it must outlive the window.
struct FileDialogState {
  OPENFILENAMEW* ofn;
  FileDialogRequest request;
  // The folder now listed; typed and selected names are resolved against it.
  std::u16string folder;
  // Entry i describes row i of the list control. The handlers index it by row, so the two must be
  // rebuilt together, as Fill does.
  std::vector<Entry> entries;
  HWND dialog = nullptr;
  // RunCommonDialog gets this flag's address. OK and Cancel set it before they call EndDialog.
  bool done = false;
  // True only after Finish returned Done; it stays false on a cancel and when the buffer was too
  // small.
  bool chosen = false;
};

// Null until WM_INITDIALOG has stored the pointer, since messages can arrive before it.
FileDialogState* StateOf(HWND dialog) {
  return reinterpret_cast<FileDialogState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
}

DWORD ChosenFilter(HWND dialog) {
  LRESULT sel = SendMessageW(GetDlgItem(dialog, kFilterCombo), CB_GETCURSEL, 0, 0);
  // The combo box counts rows from 0 and filters count from 1. With nothing selected, as when
  // there are no filters, the answer is a negative number and becomes 1.
  return sel < 0 ? 1 : static_cast<DWORD>(sel + 1);
}

// Rebuilds the list and the entries from the current folder and the chosen filter. It runs when
// either changes.
void Fill(FileDialogState& s) {
  HWND list = GetDlgItem(s.dialog, kList);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  s.entries.clear();
  DWORD filter = ChosenFilter(s.dialog);
  // Without filters the number is 1 and the count 0, so the patterns stay empty and each file
  // passes.
  std::u16string patterns = filter <= s.request.filters.size() ? s.request.filters[filter - 1].second : u"";
  std::vector<Entry> folders, files;
  std::error_code error;
  // A folder that cannot be opened gives an empty iteration with this error code, and so an empty
  // list.
  for (const fs::directory_entry& item : fs::directory_iterator(ToPath(s.folder), error)) {
    std::u16string name = FromPath(item.path().filename());
    if (name.empty() || name[0] == u'.') continue;  // hidden
    std::error_code kindError;
    // Folders are not filtered, or "*.txt" would hide the way to the files below them.
    if (item.is_directory(kindError)) folders.push_back({name, true});
    else if (MatchesFilter(name, patterns)) files.push_back({name, false});
  }
  // Compares UTF-16 units, so capitals come before small letters: "B" precedes "a".
  auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  // Folders first, then files; the rows are inserted in this same order with i as the row number,
  // which keeps row and entry in step.
  s.entries = std::move(folders);
  s.entries.insert(s.entries.end(), files.begin(), files.end());
  for (size_t i = 0; i < s.entries.size(); ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = s.entries[i].name.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    std::u16string kind = s.entries[i].folder ? u"フォルダー" : u"ファイル";
    // The message takes the row in wParam and the column from iSubItem; column 1 is the kind.
    item.iSubItem = 1;
    item.pszText = kind.data();
    SendMessageW(list, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
  }
}

void ShowFolder(FileDialogState& s, const std::u16string& folder) {
  // Set before Fill, which reads it. The name field is left alone, so a name typed for saving
  // survives a walk through folders.
  s.folder = folder;
  SetWindowTextW(GetDlgItem(s.dialog, kFolderEdit), folder.c_str());
  Fill(s);
}

// The names in the name field: one name, or several in double quotes.
std::vector<std::u16string> TypedNames(const std::u16string& text, bool multi) {
  std::vector<std::u16string> names;
  // Quotes separate names only where several are allowed; otherwise they are part of the single
  // name.
  if (multi && text.find(u'"') != std::u16string::npos) {
    size_t at = 0;
    // Each round takes one quoted piece and ignores what lies between pieces. In "a.txt" "b.txt"
    // the first pair of quotes is at 0 and 6, and the search goes on at 7. An unclosed quote ends
    // the list and an empty pair adds nothing.
    while ((at = text.find(u'"', at)) != std::u16string::npos) {
      size_t end = text.find(u'"', at + 1);
      if (end == std::u16string::npos) break;
      if (end > at + 1) names.push_back(text.substr(at + 1, end - at - 1));
      at = end + 1;
    }
    return names;
  }
  // Blanks at both ends go, those inside stay: "  my page " is the one name "my page". A blank
  // field gives no names.
  size_t first = text.find_first_not_of(u' ');
  if (first != std::u16string::npos) names.push_back(text.substr(first, text.find_last_not_of(u' ') - first + 1));
  return names;
}

// Serves the OK button, Enter and the activation of a file in the list. It tries to move to a
// folder first, and only a name that is no folder goes on to Finish.
void OnOk(FileDialogState& s) {
  HWND dialog = s.dialog;
  HWND folderEdit = GetDlgItem(dialog, kFolderEdit);
  if (GetFocus() == folderEdit) {
    // Enter in the folder's path goes to that folder.
    std::u16string typed = Resolve(s.folder, WindowText(folderEdit));
    // A path that is no folder is replaced by the folder still shown, so the field and the list
    // agree.
    if (IsFolder(typed)) ShowFolder(s, typed);
    else SetWindowTextW(folderEdit, s.folder.c_str());
    return;
  }
  std::u16string text = WindowText(GetDlgItem(dialog, kNameEdit));
  std::vector<std::u16string> names = TypedNames(text, (s.ofn->Flags & OFN_ALLOWMULTISELECT) != 0);
  if (names.empty()) {
    HWND list = GetDlgItem(dialog, kList);
    // Starting at -1 searches from the first row; a negative answer means no row is selected.
    LRESULT sel = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (sel >= 0 && static_cast<size_t>(sel) < s.entries.size() && s.entries[sel].folder)
      ShowFolder(s, Resolve(s.folder, s.entries[sel].name));
    return;
  }
  // This lets the user type a folder's name, or ".." to go up.
  if (names.size() == 1 && IsFolder(Resolve(s.folder, names.front()))) {
    ShowFolder(s, Resolve(s.folder, names.front()));
    // Cleared because the name has been used: left in place, the next OK would look for it again
    // inside the new folder.
    SetWindowTextW(GetDlgItem(dialog, kNameEdit), u"");
    return;
  }
  FileDialogAnswer answer{s.folder, std::move(names), ChosenFilter(dialog)};
  // The dialog owns the questions here, so they appear over it and not over the caller's window.
  Outcome outcome = Finish(s.ofn, s.request, answer, dialog);
  if (outcome == Outcome::Again) return;
  // A failure closes the dialog like a cancel, but leaves the error Finish set for the caller to
  // read.
  s.chosen = outcome == Outcome::Done;
  s.done = true;
  EndDialog(dialog, s.chosen ? IDOK : IDCANCEL);
}

// The chosen files go into the name field: one name as it is, several in quotes.
void OnSelectionChanged(FileDialogState& s) {
  HWND list = GetDlgItem(s.dialog, kList);
  std::vector<std::u16string> files;
  int at = -1;
  // Each call returns the next selected row after `at`, until a negative number ends the walk.
  while ((at = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(at), LVNI_SELECTED))) >= 0) {
    if (static_cast<size_t>(at) < s.entries.size() && !s.entries[at].folder) files.push_back(s.entries[at].name);
  }
  // Selecting only folders keeps the name already in the field.
  if (files.empty()) return;
  std::u16string text;
  // The quoted form is the one TypedNames splits again when OK is pressed.
  if (files.size() == 1) text = files.front();
  else
    for (const std::u16string& name : files) text += (text.empty() ? u"\"" : u" \"") + name + u"\"";
  SetWindowTextW(GetDlgItem(s.dialog, kNameEdit), text.c_str());
}

INT_PTR FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* s = reinterpret_cast<FileDialogState*>(lParam);
    // Stored before the controls are touched, because filling them can send messages back here
    // that need the state.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    s->dialog = dialog;
    HWND list = GetDlgItem(dialog, kList);
    RECT box{};
    GetClientRect(list, &box);
    int width = box.right - box.left;
    std::u16string nameCaption = u"名前", kindCaption = u"種類";
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = width * 3 / 4;
    column.pszText = nameCaption.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // The second column takes the remainder, so rounding loses no pixel: a width of 401 gives 300
    // and 101.
    column.cx = width - width * 3 / 4;
    column.pszText = kindCaption.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    HWND combo = GetDlgItem(dialog, kFilterCombo);
    for (const auto& filter : s->request.filters)
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.first.c_str()));
    // The number is clamped to the last filter and then made a row: 9 with three filters selects
    // row 2.
    if (!s->request.filters.empty())
      SendMessageW(combo, CB_SETCURSEL, std::min<size_t>(s->request.filterIndex, s->request.filters.size()) - 1, 0);
    SetWindowTextW(GetDlgItem(dialog, kNameEdit), s->request.fileName.c_str());
    // Must follow the filling of the combo box and its selection, since Fill asks it which
    // patterns apply.
    ShowFolder(*s, s->request.folder);
    SetFocus(GetDlgItem(dialog, kNameEdit));
    return FALSE;  // the focus is set
  }
  FileDialogState* s = StateOf(dialog);
  // Messages that come before WM_INITDIALOG have no state to work on and get the default handling.
  if (!s) return FALSE;
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case IDOK: OnOk(*s); return TRUE;
      case IDCANCEL:
        s->done = true;
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      case kFilterCombo:
        // Other notices from the combo box need no work but still count as handled.
        if (HIWORD(wParam) == CBN_SELCHANGE) Fill(*s);
        return TRUE;
    }
    return FALSE;
  }
  if (message == WM_NOTIFY) {
    // NMHDR is the first member of NMLISTVIEW, so the same pointer is read as the larger record
    // once the sender is known to be the list.
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom != kList) return FALSE;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    // Only a row that becomes selected updates the name field.
    if (header->code == LVN_ITEMCHANGED && (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED)) {
      OnSelectionChanged(*s);
    } else if (header->code == LVN_ITEMACTIVATE && change->iItem >= 0 &&
               static_cast<size_t>(change->iItem) < s->entries.size()) {
      const Entry& entry = s->entries[change->iItem];
      // Resolve builds a new string, which matters: ShowFolder clears the entries that `entry`
      // refers into.
      if (entry.folder) ShowFolder(*s, Resolve(s->folder, entry.name));
      else OnOk(*s);
    }
    return FALSE;  // no answer of ours: a TRUE would veto a changing selection
  }
  return FALSE;
}

// Builds the dialog's layout in dialog units. The folder field (50 + 223) and the list (7 + 266)
// both end at 273, leaving a margin of 7 in the width of 280.
DialogTemplate FileDialogTemplate(const FileDialogRequest& request) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 280;
  t.cy = 180;
  t.caption = request.title;
  t.faceName = u"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  DWORD listStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
  // Several rows can be selected only when the caller can take several names.
  if (!(request.flags & OFN_ALLOWMULTISELECT)) listStyle |= LVS_SINGLESEL;
  const std::u16string okCaption = request.save ? u"保存" : u"開く";
  // The order of the items is the tab order. The labels share 0xFFFF because nothing looks them
  // up. The combo box's height of 80 includes its dropped list.
  t.items = {
      {0xFFFF, u"Static", u"場所:", WS_VISIBLE | SS_LEFT, 0, 7, 9, 40, 10},
      {kFolderEdit, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 50, 7, 223, 13},
      {kList, WC_LISTVIEWW, u"", listStyle, 0, 7, 26, 266, 106},
      {0xFFFF, u"Static", u"ファイル名:", WS_VISIBLE | SS_LEFT, 0, 7, 141, 60, 10},
      {kNameEdit, u"Edit", u"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 70, 139, 150, 13},
      {0xFFFF, u"Static", u"ファイルの種類:", WS_VISIBLE | SS_LEFT, 0, 7, 160, 60, 10},
      {kFilterCombo, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 70, 158, 150, 80},
      {IDOK, u"Button", okCaption, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 226, 138, 47, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 226, 157, 47, 14},
  };
  return t;
}

// Turns the caller's structure into a request, then gets answers from the hook if one is set, else
// from a real dialog. Both ways end in Finish, so the same checks apply.
BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
  // Cleared first, so that FALSE with an error of 0 means the user cancelled.
  SetCommDlgError(0);
  if (!ofn) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (ofn->lStructSize != sizeof(OPENFILENAMEW)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  FileDialogRequest request;
  request.save = save;
  request.owner = ofn->hwndOwner;
  request.title = ofn->lpstrTitle ? ofn->lpstrTitle : (save ? u"名前を付けて保存" : u"開く");
  request.filters = ParseFilters(ofn->lpstrFilter);
  // 0 means the caller named no filter; the first is taken. A number past the end becomes the last
  // one.
  request.filterIndex = ofn->nFilterIndex ? ofn->nFilterIndex : 1;
  if (!request.filters.empty()) request.filterIndex = std::min<DWORD>(request.filterIndex, request.filters.size());
  request.flags = ofn->Flags;
  // The initial name may carry its folder; the initial folder is the given one, else that
  // folder, else the folder the user last chose a file in (or the program named), else the
  // current one.
  std::u16string initial = ofn->lpstrFile ? ofn->lpstrFile : u"";
  fs::path initialPath = ToPath(initial);
  request.fileName = FromPath(initialPath.filename());
  std::error_code error;
  // Each candidate must be an existing folder or the next is tried. Relative ones are made
  // absolute, so the result does not depend on the current folder later.
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir && IsFolder(ofn->lpstrInitialDir))
    request.folder = FromPath(fs::absolute(ToPath(ofn->lpstrInitialDir), error).lexically_normal());
  else if (initialPath.has_parent_path() && IsFolder(FromPath(initialPath.parent_path())))
    request.folder = FromPath(fs::absolute(initialPath.parent_path(), error).lexically_normal());
  else if (!g_startFolder.empty() && IsFolder(g_startFolder))
    request.folder = g_startFolder;
  else
    request.folder = FromPath(fs::current_path(error));
  // Normalising keeps a final '/', which is dropped here; the root "/" must stay.
  if (!request.folder.empty() && request.folder.size() > 1 && request.folder.back() == u'/') request.folder.pop_back();

  if (g_fileDialogHook) {
    // The scripted user answers until the dialog's checks let an answer through.
    FileDialogHook hook = g_fileDialogHook;
    // The hook is called through a copy, so replacing the global one from inside a call does not
    // destroy the function that is running.
    for (;;) {
      // Each round starts afresh with the request's folder and filter and no names. An answer left
      // without names counts as Again, so the hook must give names or return false to end the
      // loop.
      FileDialogAnswer answer{request.folder, {}, request.filterIndex};
      if (!hook(request, &answer)) return FALSE;
      Outcome outcome = Finish(ofn, request, answer, ofn->hwndOwner);
      if (outcome != Outcome::Again) return outcome == Outcome::Done;
    }
  }

  // The list control's class must exist before a dialog that contains one is created.
  InitCommonControls();
  FileDialogState state{ofn, request, {}, {}};
  DialogTemplate t = FileDialogTemplate(request);
  HWND dialog = CreateDialogIndirectParamW(nullptr, &t, ofn->hwndOwner, &FileDialogProc,
                                           reinterpret_cast<LPARAM>(&state));
  if (!dialog) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  RunCommonDialog(dialog, ofn->hwndOwner, &state.done);
  // The window goes before `state` does, since its procedure still points there.
  DestroyWindow(dialog);
  return state.chosen ? TRUE : FALSE;
}

}  // namespace

// An empty hook brings the real dialog back.
void SetFileDialogHook(FileDialogHook hook) { g_fileDialogHook = std::move(hook); }

void SetFileDialogStartFolder(LPCWSTR folder) {
  // Cleared first, so null and an empty string both leave no start folder.
  g_startFolder.clear();
  if (!folder || !*folder) return;
  std::error_code error;
  const fs::path absolute = fs::absolute(ToPath(folder), error).lexically_normal();
  // If no absolute path can be formed, the text is kept as given. Whether the folder exists is
  // asked only when a dialog opens.
  g_startFolder = FromPath(error ? ToPath(folder) : absolute);
  if (g_startFolder.size() > 1 && g_startFolder.back() == u'/') g_startFolder.pop_back();
}

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, true); }
