// Choosing from menus: pop-up menus shown and tracked by the window system (or answered by a
// test's hook) and the menu bar's path to an item.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/win/DisplayBackend.h"
#include "platform/win/MenuHandle.h"
#include "platform/win/Message.h"
#include "platform/win/PopupMenuWindow.h"
#include "platform/win/Window.h"

namespace {

std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}
MenuChoiceHook& Hook() {
  static MenuChoiceHook hook;
  return hook;
}
// A test's bound on menu loops, in milliseconds; 0 when none asked. Any thread.
std::atomic<DWORD> g_loopLimitMs{0};

// The pop-ups from `menu` down to the one holding the plain item `id`, with each pop-up's
// position in its parent.
bool PathTo(HMENU menu, UINT id, std::vector<std::pair<HMENU, int>>& path, int depth = 0) {
  int count = GetMenuItemCount(menu);
  if (count < 0 || depth > 32) return false;
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      path.emplace_back(sub, i);
      if (PathTo(sub, id, path, depth + 1)) return true;
      path.pop_back();
    } else if (GetMenuItemID(menu, i) == id && !(GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR)) {
      return true;
    }
  }
  return false;
}

bool Enabled(HMENU menu, UINT id) {
  UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) &&
         !(state & MF_POPUP);
}

}  // namespace

void SetMenuChoiceHook(MenuChoiceHook hook) {
  std::lock_guard<std::mutex> guard(HookLock());
  Hook() = std::move(hook);
}

void SetMenuLoopLimit(DWORD limitMs) { g_loopLimitMs.store(limitMs); }

PopupTrackResult AnswerPopup(PopupTrackRequest request) {
  PopupTrackResult result;
  if (!IsMenu(request.menu) || !IsWindow(request.owner)) return result;
  MenuChoiceHook hook;
  {
    std::lock_guard<std::mutex> guard(HookLock());
    hook = Hook();
  }
  if (hook) {
    result.chosen = hook(request.menu, request.flags, request.at, request.owner);
  } else {
    // A modal loop waits for input, so it runs only where input can come: a display a person
    // looks at, or a test that injects the input itself and bounds the loop in time. Anywhere
    // else (the headless display, no display at all) the menu is dismissed as it opens.
    request.limitMs = g_loopLimitMs.load();
    IDisplayBackend* display = g_displayBackend.Get();
    if (request.limitMs == 0 && !(display && display->SeenByAPerson())) return result;
    result = TrackPopupWindow(request);
  }
  // Only an enabled item of this menu (or its sub-menus) can be chosen; the owner may also
  // have taken the menu away meanwhile.
  if (result.chosen && !(IsMenu(request.menu) && Enabled(request.menu, result.chosen))) result.chosen = 0;
  return result;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  bool notify = !(flags & TPM_NONOTIFY);
  if (notify) {
    SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
  }
  PopupTrackRequest request;
  request.menu = menu;
  request.flags = flags;
  request.at = POINT{x, y};
  request.owner = owner;
  UINT chosen = AnswerPopup(request).chosen;
  if (notify && IsWindow(owner)) SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (!chosen) return FALSE;
  PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL ChooseMenuCommand(HWND owner, UINT id) {
  HMENU bar = GetMenu(owner);
  std::vector<std::pair<HMENU, int>> path;
  if (!bar || !PathTo(bar, id, path)) return FALSE;
  SendMessageW(owner, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageW(owner, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  for (auto& [sub, position] : path)
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                 MAKELPARAM(position, FALSE));
  bool enabled = IsMenu(bar) && Enabled(bar, id);
  SendMessageW(owner, WM_EXITMENULOOP, FALSE, 0);
  if (!enabled) return FALSE;
  return PostMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
