#pragma once
// The window system's own pop-up menus: a window per open level, drawn from the menu's items,
// and the modal loop that tracks the pointer and the keys until an item is chosen or the menu
// is dismissed. TrackPopupMenuEx and the menu bar reach it through AnswerPopup, which decides
// whether anyone can answer a loop at all.
//
// Threads: a menu is tracked on the thread that owns `owner`; each tracking keeps its state on
// that thread's stack.
#include "platform/win/WinTypes.h"

struct PopupTrackRequest {
  HMENU menu = nullptr;
  UINT flags = 0;           // TPM_* alignment, button and notify flags
  POINT at{};               // screen point the alignment flags refer to
  HWND owner = nullptr;
  bool fromBar = false;     // Left and Right at the first level move along the menu bar
  bool selectFirst = false; // opened by the keyboard: the first item starts highlighted
  RECT bar{};               // the menu bar's screen rectangle: a press there is reported
  int barItem = -1;         // the bar item the menu drops from: the pointer on another one is reported
  DWORD limitMs = 0;        // a test's bound on the loop in real time; 0: none
};

struct PopupTrackResult {
  UINT chosen = 0;   // the chosen command, 0 when dismissed
  int barMove = 0;   // -1 or +1: the user moved to the previous or next bar item
  bool barClick = false;  // dismissed by a press on the menu bar, or by the pointer moving onto
                          // another of its items (the caller decides)
  POINT clickAt{};
};

// Shows `menu` and tracks it until the user chooses or dismisses. The caller has already sent
// WM_INITMENUPOPUP for `menu` itself; sub-menus get theirs as they open.
PopupTrackResult TrackPopupWindow(const PopupTrackRequest& request);

// The answer to a pop-up menu by the rule of MenuHandle.h: the test's hook, else the tracked
// window where someone can answer it, else dismissed. Only an enabled item can be the choice.
PopupTrackResult AnswerPopup(PopupTrackRequest request);
