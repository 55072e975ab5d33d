#pragma once
// The common dialogs: file open and save, folder browse, colour, font and print. Each is a
// dialog of our own controls run modally over its owner; paths are the system's plain paths ('/' separated),
// and a plain path stands for an item id list. Headless tests install a hook that answers a
// dialog as the user would have filled it in, instead of running it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/HResult.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/WinTypes.h"

// The longest path the fixed-size buffers of these calls hold, with its terminating 0.
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// ---- file open and save ----
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// CommDlgExtendedError's answers.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;  // pairs of caption and patterns ("*.htm;*.html"), each ending in 0, then 0
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based; 0 picks the first
  LPWSTR lpstrFile;    // in: the initial name; out: the path, or folder then names
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;  // out: the name without its folder (optional)
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // where the name starts in lpstrFile
  WORD nFileExtension;  // where the extension starts (0 when there is none)
  LPCWSTR lpstrDefExt;  // added to a name without an extension
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;
using OPENFILENAME = OPENFILENAMEW;

// TRUE when the user chose; FALSE when cancelled or failed (CommDlgExtendedError tells which:
// 0 for a cancel).
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
inline BOOL GetOpenFileName(LPOPENFILENAMEW ofn) { return GetOpenFileNameW(ofn); }
inline BOOL GetSaveFileName(LPOPENFILENAMEW ofn) { return GetSaveFileNameW(ofn); }
// Why the calling thread's last common dialog failed.
DWORD CommDlgExtendedError();

// What a file dialog shows when it opens.
struct FileDialogRequest {
  bool save = false;
  HWND owner = nullptr;
  std::u16string title;   // the caption
  std::u16string folder;  // the folder it starts in
  std::u16string fileName;
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // caption, patterns
  DWORD filterIndex = 1;  // 1-based
  DWORD flags = 0;
};
// What the user left in it on pressing OK: the folder shown, the names typed or picked
// (relative to the folder, or full paths) and the filter chosen. The dialog's own checks
// (the default extension, existence, the overwrite question) still apply to the answer.
struct FileDialogAnswer {
  std::u16string folder;
  std::vector<std::u16string> names;
  DWORD filterIndex = 1;
};
// Answers the dialog (false: cancelled) instead of showing it. Null runs the dialog.
using FileDialogHook = std::function<bool(const FileDialogRequest& request, FileDialogAnswer* answer)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetFileDialogHook(FileDialogHook hook);

// ---- folder browse ----
using ITEMIDLIST = char16_t;  // a plain path, 0-terminated
using LPITEMIDLIST = ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x00000001;
constexpr UINT BIF_EDITBOX = 0x00000010;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x00000040;
constexpr UINT BIF_USENEWUI = BIF_EDITBOX | BIF_NEWDIALOGSTYLE;

// Sent to the callback.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;
// Sent by the callback to the dialog: wParam TRUE and lParam the path to select.
constexpr UINT BFFM_SETSELECTIONW = 0x0400 + 103;  // WM_USER + 103
constexpr UINT BFFM_SETSELECTION = BFFM_SETSELECTIONW;

struct BROWSEINFOW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;  // the top of the tree (null: the home folder)
  LPWSTR pszDisplayName;       // out: the chosen folder's name (MAX_PATH characters)
  LPCWSTR lpszTitle;           // the text above the tree
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;

// The chosen folder, allocated as CoTaskMemAlloc allocates (the caller frees it with
// CoTaskMemFree); null when cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
inline PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFOW info) { return SHBrowseForFolderW(info); }
// Copies the path an item stands for into `path` (MAX_PATH characters); FALSE when it does
// not fit or there is none.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path);
inline BOOL SHGetPathFromIDList(PCIDLIST_ABSOLUTE item, LPWSTR path) { return SHGetPathFromIDListW(item, path); }

// The item of an existing file or folder (a copy of its path without a trailing '/', freed
// with ILFree or CoTaskMemFree); E_FAIL and null when nothing has that path. No attributes
// are reported (*attributes is set to 0).
HRESULT SHILCreateFromPath(LPCWSTR path, PIDLIST_ABSOLUTE* item, DWORD* attributes);
// The bytes an item takes, its terminator included; 0 for null.
UINT ILGetSize(PCIDLIST_ABSOLUTE item);
// A copy of the item made by the same allocator; null for null.
PIDLIST_ABSOLUTE ILClone(PCIDLIST_ABSOLUTE item);
void ILFree(PIDLIST_ABSOLUTE item);

// What a folder browser shows when it opens: the root of its tree and the folder the
// callback selected (the root when none).
struct FolderBrowseRequest {
  HWND owner = nullptr;
  std::u16string title;
  std::u16string root;
  std::u16string selection;
};
// Answers the chosen folder (false: cancelled) instead of showing the dialog.
using FolderBrowseHook = std::function<bool(const FolderBrowseRequest& request, std::u16string* folder)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetFolderBrowseHook(FolderBrowseHook hook);

// ---- colour ----
constexpr DWORD CC_RGBINIT = 0x00000001;  // start from rgbResult (else black)
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

// The hook of a colour dialog (CC_ENABLEHOOK): it sees every message of the dialog before the
// dialog does, WM_INITDIALOG (lParam the CHOOSECOLORW) after the dialog set itself up; a
// nonzero answer means the message was handled.
using LPCCHOOKPROC = UINT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Sent to a running colour dialog (RegisterWindowMessage) with lParam the colour to show.
constexpr const char16_t* SETRGBSTRINGW = u"commdlg_SetRGBColor";
constexpr const char16_t* SETRGBSTRING = SETRGBSTRINGW;

// With CC_ENABLETEMPLATE, lpTemplateName names a dialog resource (MAKEINTRESOURCE) laid out as
// the system's colour dialog: the dialog keeps its own layout and takes from the template its
// caption, its size when larger, and every control it does not have itself (any id but
// IDOK, IDCANCEL, 1038 and 700-799, and labels other than the colour grids' two).
struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;      // in with CC_RGBINIT: the starting colour; out: the chosen one
  COLORREF* lpCustColors;  // 16 custom colours, read and written back
  DWORD Flags;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
};
using LPCHOOSECOLORW = CHOOSECOLORW*;
using CHOOSECOLOR = CHOOSECOLORW;

// TRUE when a colour was chosen; FALSE when cancelled (CommDlgExtendedError 0) or the
// structure is wrong. The custom colours come back as the user left them either way.
BOOL ChooseColorW(LPCHOOSECOLORW cc);
inline BOOL ChooseColor(LPCHOOSECOLORW cc) { return ChooseColorW(cc); }

// What a colour dialog shows when it opens.
struct ColorDialogRequest {
  HWND owner = nullptr;
  COLORREF color = 0;
  std::array<COLORREF, 16> custom{};
  bool fullOpen = false;
};
// The colour chosen and the custom colours left; filled with the request's before the hook.
struct ColorDialogAnswer {
  COLORREF color = 0;
  std::array<COLORREF, 16> custom{};
};
// Answers the dialog (false: cancelled) instead of showing it. Null runs the dialog.
using ColorDialogHook = std::function<bool(const ColorDialogRequest& request, ColorDialogAnswer* answer)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetColorDialogHook(ColorDialogHook hook);

// ---- font ----
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;  // start from *lpLogFont
constexpr DWORD CF_EFFECTS = 0x00000100;              // underline, strike-out, rgbColors
constexpr DWORD CF_LIMITSIZE = 0x00002000;            // sizes within nSizeMin..nSizeMax points
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;

constexpr WORD BOLD_FONTTYPE = 0x0100;
constexpr WORD ITALIC_FONTTYPE = 0x0200;
constexpr WORD REGULAR_FONTTYPE = 0x0400;
constexpr WORD SCREEN_FONTTYPE = 0x2000;

constexpr DWORD CFERR_NOFONTS = 0x2001;

struct CHOOSEFONTW {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;               // the device whose resolution sizes are measured in (null: the screen)
  LPLOGFONTW lpLogFont;  // in with CF_INITTOLOGFONTSTRUCT; out: the chosen font
  INT iPointSize;        // out: tenths of a point
  DWORD Flags;
  COLORREF rgbColors;  // the sample's colour with CF_EFFECTS
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
  HINSTANCE hInstance;
  LPWSTR lpszStyle;
  WORD nFontType;  // out: *_FONTTYPE bits
  INT nSizeMin;
  INT nSizeMax;
};
using LPCHOOSEFONTW = CHOOSEFONTW*;
using CHOOSEFONT = CHOOSEFONTW;

// TRUE with *lpLogFont and iPointSize filled when a font was chosen; FALSE when cancelled
// (CommDlgExtendedError 0) or there is nothing to choose from.
BOOL ChooseFontW(LPCHOOSEFONTW cf);
inline BOOL ChooseFont(LPCHOOSEFONTW cf) { return ChooseFontW(cf); }
// The families the program's font configuration offers, sorted, each shorter than LF_FACESIZE.
std::vector<std::u16string> FontFamilyNames();

// What the font dialog holds: its fields, and what it is answered with.
struct FontDialogAnswer {
  std::u16string faceName;
  int pointSize = 0;  // tenths of a point
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};
struct FontDialogRequest {
  HWND owner = nullptr;
  std::vector<std::u16string> families;
  FontDialogAnswer initial;
  bool effects = false;
};
// Answers the dialog (false: cancelled) instead of showing it; an answer the dialog would
// refuse (an unknown face, a size out of range) is asked for again. Null runs the dialog.
using FontDialogHook = std::function<bool(const FontDialogRequest& request, FontDialogAnswer* answer)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetFontDialogHook(FontDialogHook hook);

// ---- print ----
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;  // the default printer's DC, without a dialog
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
constexpr DWORD PD_NOCURRENTPAGE = 0x00800000;

constexpr DWORD PDERR_INITFAILURE = 0x1006;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;

struct PRINTDLGW {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;  // out with PD_RETURNDC: the printer's DC, freed by the caller with DeleteDC
  DWORD Flags;
  WORD nFromPage;  // in and out with PD_PAGENUMS
  WORD nToPage;
  WORD nMinPage;  // the pages the document has
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
  void* lpfnPrintHook;
  void* lpfnSetupHook;
  LPCWSTR lpPrintTemplateName;
  LPCWSTR lpSetupTemplateName;
  HGLOBAL hPrintTemplate;
  HGLOBAL hSetupTemplate;
};
using LPPRINTDLGW = PRINTDLGW*;
using PRINTDLG = PRINTDLGW;

// TRUE with the range, copies, printer settings (hDevMode, hDevNames, as for PageSetupDlgW
// below) and (PD_RETURNDC) hDC filled when the user chose to print; FALSE when cancelled
// (CommDlgExtendedError 0) or the printer could not be opened.
BOOL PrintDlgW(LPPRINTDLGW pd);
inline BOOL PrintDlg(LPPRINTDLGW pd) { return PrintDlgW(pd); }

// What the print dialog holds: the range (PD_ALLPAGES, PD_SELECTION or PD_PAGENUMS), the
// pages of a PD_PAGENUMS range and the copies.
struct PrintDialogAnswer {
  DWORD range = PD_ALLPAGES;
  WORD fromPage = 0;
  WORD toPage = 0;
  WORD copies = 1;
};
struct PrintDialogRequest {
  HWND owner = nullptr;
  DWORD flags = 0;
  WORD minPage = 0;
  WORD maxPage = 0;
  PrintDialogAnswer initial;
};
// Answers the dialog (false: cancelled) instead of showing it; an answer the dialog would
// refuse (pages outside the document, no copies) is asked for again. Null runs the dialog.
using PrintDialogHook = std::function<bool(const PrintDialogRequest& request, PrintDialogAnswer* answer)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetPrintDialogHook(PrintDialogHook hook);

// ---- printer settings ----
// The print and page-setup dialogs hand the printer's settings back as global memory blocks:
// hDevMode holds a DEVMODEW, hDevNames a DEVNAMES (platform/gdi/DevMode.h). A null handle
// gets a new block the caller frees with GlobalFree; a given one is updated in place. A
// DEVMODE given in hDevMode is what the dialog starts from, and CreateDC honours its paper
// and orientation.
struct DEVMODEW;
struct IUnknown;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1009;

// ---- page setup ----
constexpr DWORD PSD_DEFAULTMINMARGINS = 0x00000000;
constexpr DWORD PSD_MINMARGINS = 0x00000001;  // margins below rtMinMargin are refused
constexpr DWORD PSD_MARGINS = 0x00000002;     // start from rtMargin (else 1 inch, 25.4 mm)
constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_DISABLEMARGINS = 0x00000010;
constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;
constexpr DWORD PSD_NOWARNING = 0x00000080;
constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
constexpr DWORD PSD_DISABLEPAPER = 0x00000200;
constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;  // the default settings, without a dialog
constexpr DWORD PSD_DISABLEPAGEPAINTING = 0x00080000;

struct PAGESETUPDLGW {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  DWORD Flags;
  POINT ptPaperSize;  // out: the paper's width and height, the orientation applied
  RECT rtMinMargin;   // with PSD_MINMARGINS
  RECT rtMargin;      // in with PSD_MARGINS; out: the margins chosen
  HINSTANCE hInstance;
  LPARAM lCustData;
  void* lpfnPageSetupHook;
  void* lpfnPagePaintHook;
  LPCWSTR lpPageSetupTemplateName;
  HGLOBAL hPageSetupTemplate;
};
using LPPAGESETUPDLGW = PAGESETUPDLGW*;
using PAGESETUPDLG = PAGESETUPDLGW;

// TRUE with the paper, orientation (hDevMode), paper size and margins filled when the user
// chose; FALSE when cancelled (CommDlgExtendedError 0) or the structure is wrong. Sizes are in
// thousandths of inches or hundredths of millimetres as the flags say; without either flag,
// in the Japanese system's measure (hundredths of millimetres), and that flag is set on return.
BOOL PageSetupDlgW(LPPAGESETUPDLGW psd);
inline BOOL PageSetupDlg(LPPAGESETUPDLGW psd) { return PageSetupDlgW(psd); }

// What the page-setup dialog holds: the paper (DMPAPER_A4 or DMPAPER_LETTER), the orientation
// (DMORIENT_*) and the margins in the units of the request.
struct PageSetupAnswer {
  short paper = 9;        // DMPAPER_A4
  short orientation = 1;  // DMORIENT_PORTRAIT
  RECT margins{};
};
struct PageSetupRequest {
  HWND owner = nullptr;
  DWORD flags = 0;    // the caller's, with the unit flag the dialog works in
  RECT minMargins{};  // all 0 without PSD_MINMARGINS
  PageSetupAnswer initial;
};
// Answers the dialog (false: cancelled) instead of showing it; an answer the dialog would
// refuse (an unknown paper, margins that do not fit the page or are below the minimum) is
// asked for again. Null runs the dialog.
using PageSetupDialogHook = std::function<bool(const PageSetupRequest& request, PageSetupAnswer* answer)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetPageSetupDialogHook(PageSetupDialogHook hook);

// ---- print with page ranges ----
constexpr DWORD PD_CURRENTPAGE = 0x00400000;
constexpr DWORD START_PAGE_GENERAL = 0xFFFFFFFF;
constexpr DWORD PD_RESULT_CANCEL = 0;
constexpr DWORD PD_RESULT_PRINT = 1;
constexpr DWORD PD_RESULT_APPLY = 2;

struct PRINTPAGERANGE {
  DWORD nFromPage;
  DWORD nToPage;
};
using LPPRINTPAGERANGE = PRINTPAGERANGE*;

struct PRINTDLGEXW {
  DWORD lStructSize;
  HWND hwndOwner;  // must be a window
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;  // out with PD_RETURNDC: the printer's DC, freed by the caller with DeleteDC
  DWORD Flags;
  DWORD Flags2;
  DWORD ExclusionFlags;
  DWORD nPageRanges;     // in and out: the ranges in lpPageRanges
  DWORD nMaxPageRanges;  // the room in lpPageRanges
  LPPRINTPAGERANGE lpPageRanges;
  DWORD nMinPage;  // the pages the document has
  DWORD nMaxPage;
  DWORD nCopies;
  HINSTANCE hInstance;
  LPCWSTR lpPrintTemplateName;
  IUnknown* lpCallback;
  DWORD nPropertyPages;
  void* lphPropertyPages;
  DWORD nStartPage;  // START_PAGE_GENERAL
  DWORD dwResultAction;  // out: PD_RESULT_*
};
using LPPRINTDLGEXW = PRINTDLGEXW*;
using PRINTDLGEX = PRINTDLGEXW;

// S_OK with dwResultAction PD_RESULT_PRINT and the range, page ranges, copies, printer
// settings and (PD_RETURNDC) hDC filled when the user chose to print, or PD_RESULT_CANCEL when
// cancelled. E_INVALIDARG for a wrong structure, E_HANDLE without an owner window, E_FAIL when
// the printer could not be opened.
HRESULT PrintDlgExW(LPPRINTDLGEXW pd);
inline HRESULT PrintDlgEx(LPPRINTDLGEXW pd) { return PrintDlgExW(pd); }

// What the print dialog with page ranges holds: the range (PD_ALLPAGES, PD_SELECTION,
// PD_CURRENTPAGE or PD_PAGENUMS), the pages as typed ("1-3, 5") and the copies.
struct PrintExDialogAnswer {
  DWORD range = PD_ALLPAGES;
  std::u16string pages;
  DWORD copies = 1;
};
struct PrintExDialogRequest {
  HWND owner = nullptr;
  DWORD flags = 0;
  DWORD minPage = 0;
  DWORD maxPage = 0;
  DWORD maxRanges = 0;
  PrintExDialogAnswer initial;
};
// Answers the dialog (false: cancelled) instead of showing it; an answer the dialog would
// refuse (pages it cannot read, outside the document or more ranges than there is room for,
// no copies) is asked for again. Null runs the dialog.
using PrintExDialogHook = std::function<bool(const PrintExDialogRequest& request, PrintExDialogAnswer* answer)>;
// Set by tests before they run dialogs, from the thread that runs them.
void SetPrintExDialogHook(PrintExDialogHook hook);
// The ranges a page text names ("1-3, 5"; blanks ignored); false when it cannot be read or a
// range runs backwards.
bool ParsePageRanges(const std::u16string& text, std::vector<PRINTPAGERANGE>& ranges);
