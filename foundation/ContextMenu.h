#pragma once
// Assembling and showing the context menus of the design and source views. A view loads its
// pop-up menu resource (143), takes one of its top-level pop-ups, grafts the shared sub-menus
// into it (AddEditSubMenus, AddDecorationSubMenu), adds its own items and shows it beside
// the place it belongs to, opening towards the middle of the screen.
//
// Threads: UI thread.
#include "platform/mfc/Menu.h"

class CWnd;
class IBarsAndPanels;

// The menu resources the context menus are built from.
constexpr UINT IDR_CONTEXT_MENUS = 143;
constexpr UINT IDR_MAIN_MENU = 128;

// Turns the item with the command (found in sub-menus too) into a pop-up item holding
// `popup` under `text`; FALSE when the menu has no such command.
BOOL ReplaceCommandWithPopup(CMenu& menu, UINT commandId, HMENU popup, LPCWSTR text);
// The same for every item with the command; answers how many were replaced.
int ReplaceCommandWithPopupEverywhere(CMenu& menu, UINT commandId, HMENU popup, LPCWSTR text);
// Grafts the style and insertion pop-ups of the pop-up menu resource in place of commands
// 33334 and 33370, and the headings pop-up of the main menu in place of command 33353; the
// grafted pop-ups show the pictures the bars lend.
void AddEditSubMenus(CMenu& menu, IBarsAndPanels* bars);
// Grafts the main menu's character-decoration pop-up in place of command 33345.
void AddDecorationSubMenu(CMenu& menu);
// Appends the item that opens the source display style pages.
void AppendSourceStyleItem(CMenu& menu);
// TrackPopupMenuEx flags and position for a menu beside `rect` (screen coordinates): it
// opens rightwards from the left edge in the left half of the screen, leftwards from the
// right edge otherwise; downwards from the bottom edge in the upper half, upwards from the
// top edge otherwise.
UINT GetPopupPlacement(const RECT* rect, POINT* out);
BOOL TrackPopupMenuNearRect(CMenu& menu, const RECT* rect, CWnd* owner);
BOOL TrackPopupMenuNearWindow(CMenu& menu, CWnd* window, CWnd* owner);
