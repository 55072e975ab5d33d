#pragma once
// Menus as the window system offers them: handles to item lists with sub-menus, item
// information (strings, bitmaps, check marks, states), a window's menu bar and pop-up
// tracking. Calls on a stale handle fail (FALSE, -1 or null as each call reports failure).
#include <functional>

#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

// Flags of the older calls (InsertMenu, ModifyMenu, CheckMenuItem, GetMenuState…).
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;

// Item types and states of the item-information calls.
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

struct MENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
using MENUITEMINFO = MENUITEMINFOW;
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

constexpr DWORD MIM_MAXHEIGHT = 0x00000001;
constexpr DWORD MIM_BACKGROUND = 0x00000002;
constexpr DWORD MIM_HELPID = 0x00000004;
constexpr DWORD MIM_MENUDATA = 0x00000008;
constexpr DWORD MIM_STYLE = 0x00000010;
constexpr DWORD MIM_APPLYTOSUBMENUS = 0x80000000;
constexpr DWORD MNS_NOCHECK = 0x80000000;
constexpr DWORD MNS_MODELESS = 0x40000000;
constexpr DWORD MNS_DRAGDROP = 0x20000000;
constexpr DWORD MNS_AUTODISMISS = 0x10000000;
constexpr DWORD MNS_NOTIFYBYPOS = 0x08000000;
constexpr DWORD MNS_CHECKORBMP = 0x04000000;

struct MENUINFO {
  DWORD cbSize;
  DWORD fMask;
  DWORD dwStyle;
  UINT cyMax;
  HBRUSH hbrBack;
  DWORD dwContextHelpID;
  ULONG_PTR dwMenuData;
};
using LPMENUINFO = MENUINFO*;
using LPCMENUINFO = const MENUINFO*;

// WM_ENTERIDLE's wParam while a menu is open.
constexpr WPARAM MSGF_MENU = 2;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

// ---- handles ----
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and every sub-menu it still holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// From the menu resource `name` (a numeric id); null when there is none.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
inline HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) { return LoadMenuW(instance, name); }

// ---- items ----
// By command, the item is searched through the sub-menus too, depth first; insertion by
// command goes before that item in the menu that holds it. By position, a position past the
// end appends.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem);
// Takes the item out; a sub-menu it held stays alive (its handle remains usable).
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Takes the item out and destroys its sub-menu.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
// -1 for a pop-up item or a position that does not exist.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// MF_* bits of the item; for a pop-up item the number of its items in the high byte as well.
// (UINT)-1 when the item does not exist.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// With a null buffer answers the length of the item's text.
int GetMenuStringW(HMENU menu, UINT id, LPWSTR buffer, int maxCount, UINT flags);
// The previous MF_CHECKED / MF_UNCHECKED, or (DWORD)-1.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT check);
// The previous MF_ENABLED / MF_GRAYED / MF_DISABLED, or -1.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL GetMenuInfo(HMENU menu, LPMENUINFO info);
BOOL SetMenuInfo(HMENU menu, LPCMENUINFO info);

inline BOOL AppendMenu(HMENU m, UINT f, UINT_PTR id, LPCWSTR s) { return AppendMenuW(m, f, id, s); }
inline BOOL InsertMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR s) { return InsertMenuW(m, p, f, id, s); }
inline BOOL ModifyMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR s) { return ModifyMenuW(m, p, f, id, s); }
inline int GetMenuString(HMENU m, UINT id, LPWSTR b, int n, UINT f) { return GetMenuStringW(m, id, b, n, f); }
inline BOOL GetMenuItemInfo(HMENU m, UINT i, BOOL p, LPMENUITEMINFOW info) { return GetMenuItemInfoW(m, i, p, info); }
inline BOOL SetMenuItemInfo(HMENU m, UINT i, BOOL p, LPCMENUITEMINFOW info) { return SetMenuItemInfoW(m, i, p, info); }
inline BOOL InsertMenuItem(HMENU m, UINT i, BOOL p, LPCMENUITEMINFOW info) { return InsertMenuItemW(m, i, p, info); }

// ---- a window's menu bar ----
// The handle is kept as a window property; a frame window destroys its own menu as it goes.
// A top-level window with a menu shows it as a bar (SM_CYMENU high) above its client area.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// Draws the window's menu bar again (after its items changed).
BOOL DrawMenuBar(HWND hwnd);

// ---- choosing ----
// Shows the pop-up menu modally and answers the choice (who answers is said below). The owner
// first receives WM_INITMENUPOPUP (unless TPM_NONOTIFY). With TPM_RETURNCMD the chosen command
// id is answered (0 when the menu was dismissed); otherwise the command is posted to the owner
// as WM_COMMAND and the answer is nonzero when something was chosen. A disabled or grayed item
// cannot be chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

// The user picks the item with command `id` from the owner's menu bar: the owner receives
// WM_INITMENU, then WM_INITMENUPOPUP for each pop-up on the way to the item, then WM_COMMAND
// (posted) when the item is enabled. FALSE when the item is not in the bar or is disabled.
BOOL ChooseMenuCommand(HWND owner, UINT id);

// Who answers a pop-up menu (TrackPopupMenuEx, or a menu opened from the menu bar), in order:
//  1. the hook below, when one is set: a test steering the choice;
//  2. the user, through the menu's own window and modal loop, when the display is one a person
//     looks at (IDisplayBackend::SeenByAPerson) or a test asked for the loop (SetMenuLoopLimit):
//     the owner gets WM_MENUSELECT as items are highlighted, WM_INITMENUPOPUP as sub-menus open
//     and WM_ENTERIDLE (MSGF_MENU) while the menu waits for input;
//  3. nobody: the menu is dismissed at once (0). A loop that no input can reach would wait for
//     ever, so the headless display and a process without a display never run one unasked.
// The loop ends with the user's choice or dismissal, when the owner is destroyed, when the
// thread is told to quit (WM_QUIT is posted again for the caller's loop), when its capture is
// taken away, and, where a test asked for it, when its time limit has passed.
using MenuChoiceHook = std::function<UINT(HMENU menu, UINT flags, POINT screen, HWND owner)>;
void SetMenuChoiceHook(MenuChoiceHook hook);
// Runs the menu loop on any display, for tests that answer menus with injected input; each
// menu still open after `limitMs` of real time (not the manual clock) is dismissed, so a fault
// fails the test instead of hanging it. 0 gives the rule above back. Any thread may set it.
void SetMenuLoopLimit(DWORD limitMs);
class ScopedMenuLoopLimit {
 public:
  explicit ScopedMenuLoopLimit(DWORD limitMs) { SetMenuLoopLimit(limitMs); }
  ~ScopedMenuLoopLimit() { SetMenuLoopLimit(0); }
  ScopedMenuLoopLimit(const ScopedMenuLoopLimit&) = delete;
  ScopedMenuLoopLimit& operator=(const ScopedMenuLoopLimit&) = delete;
};
