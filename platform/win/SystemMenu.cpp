/*
 * Keeps one menu per window in a shared map and shows it on request. GetSystemMenu first frees the
 * menus of destroyed windows, then drops, finds or makes the one asked for, all under one lock.
 * TrackSystemMenu gets the menu that way, sets its items to the window's state, and posts the
 * choice as a message.
 */
#include "platform/win/SystemMenu.h"

#include <map>
#include <mutex>

#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Window.h"

namespace {

// The menus made, by window. A window's handle is never used again once it is destroyed, so the
// menus of destroyed windows are freed at the next ask.
std::mutex& MenusLock() {
  // A local static is made at the first call, and the language makes that safe between threads.
  static std::mutex lock;
  return lock;
}
std::map<HWND, HMENU>& Menus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

// The commands the default window procedure carries out, each where the window's style allows it.
HMENU MakeStandardMenu(DWORD style) {
  HMENU menu = CreatePopupMenu();
  if (style & WS_MAXIMIZEBOX) AppendMenuW(menu, MF_STRING, SC_RESTORE, u"元のサイズに戻す(&R)");
  if (style & WS_MINIMIZEBOX) AppendMenuW(menu, MF_STRING, SC_MINIMIZE, u"最小化(&N)");
  if (style & WS_MAXIMIZEBOX) AppendMenuW(menu, MF_STRING, SC_MAXIMIZE, u"最大化(&X)");
  // The separator needs something above it: a window with neither box gets "close" alone.
  if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, SC_CLOSE, u"閉じる(&C)\tAlt+F4");
  return menu;
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) return nullptr;
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  // Held from the sweep to the insertion, so two threads asking first for the same window get the
  // same menu.
  std::lock_guard<std::mutex> guard(MenusLock());
  auto& menus = Menus();
  for (auto it = menus.begin(); it != menus.end();) {
    if (IsWindow(it->first)) {
      ++it;
    } else {
      DestroyMenu(it->second);
      it = menus.erase(it);
    }
  }
  auto found = menus.find(hwnd);
  if (revert) {
    if (found != menus.end()) {
      DestroyMenu(found->second);
      menus.erase(found);
    }
    return nullptr;
  }
  // Looked up before the style is tested, so a menu already made is still answered if WS_SYSMENU
  // is removed later. Its items also stay as first built until a revert.
  if (found != menus.end()) return found->second;
  if (!(style & WS_SYSMENU)) return nullptr;
  return menus[hwnd] = MakeStandardMenu(style);
}

BOOL TrackSystemMenu(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  HMENU menu = root ? GetSystemMenu(root, FALSE) : nullptr;
  if (!menu) return FALSE;
  const bool iconic = IsIconic(root), zoomed = IsZoomed(root);
  // The menu is kept between openings, so both outcomes are set each time to replace the last
  // state.
  auto enable = [menu](UINT command, bool on) { EnableMenuItem(menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  enable(SC_RESTORE, iconic || zoomed);
  enable(SC_MINIMIZE, !iconic);
  enable(SC_MAXIMIZE, !zoomed);
  POINT at{0, 0};
  ClientToScreen(root, &at);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, root, nullptr));
  // With TPM_RETURNCMD the call answers the command itself, or 0 when the menu was dismissed, in
  // which case nothing is posted.
  if (chosen) PostMessageW(root, WM_SYSCOMMAND, chosen, 0);
  return TRUE;
}
