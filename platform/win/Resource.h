#pragma once
// The program's resources: dialog templates, menus, accelerator tables, string tables, images
// and raw data blocks, held in C++ tables that the resources folder registers by numeric id at
// start-up. Images are PNG bytes embedded at build time.
//
// Lookups go through the usual calls (FindResource/LoadResource/LockResource/SizeofResource,
// LoadString, LoadMenu, LoadAccelerators, LoadBitmap). A dialog resource locks to a
// `DialogTemplate`; code that edits a template works on a copy and hands the copy to
// CreateIndirect, so the registered resource never changes.
#include <string>
#include <vector>

#include "platform/win/Icon.h"
#include "platform/win/WinTypes.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;

// Resource types, with the platform's numbers.
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_HTML MAKEINTRESOURCEW(23)
#define RT_TOOLBAR MAKEINTRESOURCEW(241)

// Dialog styles (DS_*), with the platform's bits.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// One control of a dialog template; position and size in dialog units.
struct DialogItemTemplate {
  UINT id = 0;
  std::u16string className;  // "Button", "Edit", "Static" or any registered class
  std::u16string text;
  DWORD style = 0;  // WS_CHILD is implied
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

// A dialog template; position and size in dialog units of its font.
struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
  std::u16string className;  // empty: the dialog class
  // The font, used when DS_SETFONT is set; otherwise the system font.
  std::u16string faceName;
  WORD pointSize = 0;
  WORD weight = 0;
  BOOL italic = FALSE;
  BYTE charSet = 1;  // DEFAULT_CHARSET
  std::vector<DialogItemTemplate> items;
};

// A menu template: a tree of items. Flags are MF_* bits (MF_POPUP, MF_SEPARATOR, MF_CHECKED,
// MF_GRAYED, MF_DISABLED, MF_MENUBREAK…).
struct MenuItemTemplate {
  UINT id = 0;
  std::u16string text;
  UINT flags = 0;
  std::vector<MenuItemTemplate> items;  // the items of a pop-up
};
struct MenuTemplate {
  std::vector<MenuItemTemplate> items;
};

// An accelerator: FVIRTKEY with FSHIFT/FCONTROL/FALT and a virtual key, or a character.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
using LPACCEL = ACCEL*;

// ---- registration (the resources folder calls these at start-up) ----
// A later registration under the same type and id replaces the earlier one.
void AfxRegisterDialogResource(UINT id, DialogTemplate dialog);
void AfxRegisterMenuResource(UINT id, MenuTemplate menu);
void AfxRegisterAcceleratorResource(UINT id, std::vector<ACCEL> table);
void AfxRegisterStringResource(UINT id, std::u16string text);
// Images: `type` is RT_BITMAP, RT_ICON or RT_CURSOR; the bytes are a PNG file, kept by
// reference (they live in the binary).
void AfxRegisterImageResource(LPCWSTR type, UINT id, const BYTE* png, size_t size);
// Any other block of bytes (RT_HTML, RT_TOOLBAR, RT_RCDATA…), kept by reference.
void AfxRegisterDataResource(LPCWSTR type, UINT id, const BYTE* data, size_t size);
// Forgets every registration (tests).
void AfxClearResources();
// The type and id of each registration that replaced an earlier one since the last clear: two
// resources of one type under one id, which a resource compiler refuses (one of them is lost).
std::vector<std::pair<LPCWSTR, UINT>> AfxResourcesRegisteredTwice();

// ---- lookups ----
// The registered dialog template, or null. The pointer stays valid until the id is
// registered again or the table is cleared.
const DialogTemplate* AfxFindDialogTemplate(UINT id);
const MenuTemplate* AfxFindMenuTemplate(UINT id);
const std::vector<ACCEL>* AfxFindAcceleratorTable(UINT id);
// The PNG bytes of an image resource, or false.
bool AfxFindImageResource(LPCWSTR type, UINT id, const BYTE** png, size_t* size);

// The module handle resources are looked up in (any instance handle is accepted).
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();

// By numeric id only (a string name finds nothing). RT_DIALOG locks to a DialogTemplate,
// RT_MENU to a MenuTemplate, RT_ACCELERATOR to an ACCEL array, images and data to their bytes.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
inline HRSRC FindResource(HMODULE m, LPCWSTR n, LPCWSTR t) { return FindResourceW(m, n, t); }

// Calls `proc` with the id of every resource of the type, in ascending order, until it answers
// FALSE; the names are numeric ids (MAKEINTRESOURCE). FALSE when the type has no resource.
using ENUMRESNAMEPROCW = BOOL (*)(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param);
BOOL EnumResourceNamesW(HMODULE module, LPCWSTR type, ENUMRESNAMEPROCW proc, LONG_PTR param);

// Images from the registered PNG resources. IMAGE_BITMAP reads RT_BITMAP (a DIB section with
// LR_CREATEDIBSECTION, else a device bitmap); IMAGE_ICON and IMAGE_CURSOR read RT_ICON and
// RT_CURSOR into an icon whose mask is the PNG's transparency (a cursor's hot spot is its top
// left corner). cx and cy of 0 mean the picture's own size, or the system size for icons and
// cursors with LR_DEFAULTSIZE; other sizes scale the picture. LR_SHARED (icons and cursors
// only) answers one shared handle per resource and size. By numeric id only; null for
// anything else (file names, standard icons, other flags).
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
inline HANDLE LoadImage(HINSTANCE i, LPCWSTR n, UINT t, int cx, int cy, UINT f) { return LoadImageW(i, n, t, cx, cy, f); }
// From the bitmap resource `name` (a numeric id): a 32-bit DIB section; null for anything else.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
inline HBITMAP LoadBitmap(HINSTANCE i, LPCWSTR n) { return LoadBitmapW(i, n); }
// The icon resource at the system icon size, shared: it need not (and cannot) be destroyed.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
inline HICON LoadIcon(HINSTANCE i, LPCWSTR n) { return LoadIconW(i, n); }

// Copies string `id` into `buffer` (truncated to `maxCount` - 1 characters and terminated);
// answers the number of characters copied, 0 when there is no such string. With maxCount 0,
// `buffer` receives a pointer to the read-only text and the answer is its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int maxCount);
inline int LoadString(HINSTANCE i, UINT id, LPWSTR b, int n) { return LoadStringW(i, id, b, n); }
