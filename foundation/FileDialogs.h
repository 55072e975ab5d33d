#pragma once
// The editor's file and folder dialogs that are not members of the file object: the filters,
// the multi-select image chooser, a plain chooser with a filter, the chooser that answers a
// reference relative to the page, and the folder browser. The file object's own dialogs
// (open, save, style sheets) are in HtmlFile_Dialogs.cpp.
//
// Filters are lists of (caption, patterns) pairs, each string ended by a zero and the whole
// list by a second zero.
//
// Threads: UI thread; every dialog is modal.
#include <string>

#include "platform/mfc/String.h"

class CStrArray;
class IPageViews;
class CWnd;

// The HTML, style-sheet and image filters.
std::u16string HtmlFileFilter();
std::u16string CssFileFilter();
std::u16string ImageFileFilter();
// The filter made of the pieces whose bits are set: 8 images, 0x20 HTML, 1 audio, 4 movies,
// 0x10 all files, in that order (bit 2 has no piece).
std::u16string BuildFileFilter(int bits);

// Several image files of one folder. folder: the first string the dialog returned (the folder
// when several files were chosen, else the one file's full path); names: the chosen names
// after it (none when one file was chosen). False, both emptied, on Cancel.
bool ChooseImageFiles(CString& folder, CStrArray& names, LPCWSTR title);
// Any file, starting with the name given; false and an empty path on Cancel.
bool ChooseFileWithFilter(CString& path, LPCWSTR title, LPCWSTR initialName, const std::u16string& filter);
// A file chosen with the flag-built filter, as a reference relative to the page of the views;
// false and an empty reference without views or a page, or when the user cancelled.
bool ChooseFileRelativeToDocument(const IPageViews* page, CString& reference, LPCWSTR title, int bits);
// A folder at or below the current one (the whole tree when the current text names no
// folder); Cancel empties the folder text.
void BrowseForFolder(LPCWSTR title, CString& folder);
