/*
 * Puts menu handles into objects and forwards the menu operations to the Win32 functions of the
 * same names. An object gets its handle by creating, loading or attaching a menu, and destroys it
 * unless Detach gives it up first. Handles that belong to someone else are wrapped by FromHandle
 * in objects kept in a per-thread map. AfxDeleteTempMenus empties that map without destroying the
 * menus.
 */
#include "platform/mfc/Menu.h"

#include <memory>
#include <unordered_map>

#include "platform/mfc/Wnd.h"
#include "platform/win/Resource.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

using TempMap = std::unordered_map<HMENU, std::unique_ptr<CMenu>>;
// Stays null until the first FromHandle with a valid handle on this thread.
thread_local TempMap* t_temporary = nullptr;

}  // namespace

void AfxDeleteTempMenus() {
  if (!t_temporary) return;
  // The destructor would destroy a menu still held, so each handle is taken out before the objects
  // are deleted.
  for (auto& [handle, menu] : *t_temporary) menu->Detach();
  t_temporary->clear();
}

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  if (!t_temporary) t_temporary = new TempMap();
  // Asking again for the same handle gives the same object until the map is cleared.
  auto& slot = (*t_temporary)[menu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
  }
  return slot.get();
}

BOOL CMenu::Attach(HMENU menu) {
  // An object that already holds a menu refuses another, so the first handle is not lost.
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) {
  // Checked before loading, since Attach would refuse the new handle and leave it without an
  // owner.
  if (m_hMenu) return FALSE;
  return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id)));
}
BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach clears m_hMenu before the menu is destroyed, so the destructor does not try a second
  // time.
  return ::DestroyMenu(Detach());
}

// The result is a temporary object, or null if the item at position opens no submenu.
CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
UINT CMenu::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }

int CMenu::GetMenuString(UINT id, CString& text, UINT flags) const {
  // The first call only measures. For a text of 4 characters the buffer gets 5, one for the
  // terminator, and is then cut back to the 4 copied. A length of 0 gives an empty text.
  int length = ::GetMenuStringW(m_hMenu, id, nullptr, 0, flags);
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  int copied = ::GetMenuStringW(m_hMenu, id, buffer.data(), length + 1, flags);
  buffer.resize(static_cast<size_t>(copied));
  text = CString(std::move(buffer));
  return copied;
}
int CMenu::GetMenuString(UINT id, LPWSTR buffer, int maxCount, UINT flags) const {
  return ::GetMenuStringW(m_hMenu, id, buffer, maxCount, flags);
}
BOOL CMenu::GetMenuItemInfo(UINT item, LPMENUITEMINFOW info, BOOL byPosition) {
  return ::GetMenuItemInfoW(m_hMenu, item, byPosition, info);
}
BOOL CMenu::SetMenuItemInfo(UINT item, LPCMENUITEMINFOW info, BOOL byPosition) {
  return ::SetMenuItemInfoW(m_hMenu, item, byPosition, info);
}
BOOL CMenu::InsertMenuItem(UINT item, LPCMENUITEMINFOW info, BOOL byPosition) {
  return ::InsertMenuItemW(m_hMenu, item, byPosition, info);
}
BOOL CMenu::GetMenuInfo(LPMENUINFO info) const { return ::GetMenuInfo(m_hMenu, info); }
BOOL CMenu::SetMenuInfo(LPCMENUINFO info) { return ::SetMenuInfo(m_hMenu, info); }
UINT CMenu::CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
  // A missing item makes the system answer -1, which becomes 0xFFFFFFFF here.
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags) {
  return ::CheckMenuRadioItem(m_hMenu, first, last, item, flags);
}
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  // With MF_POPUP, idNewItem is a submenu handle that this menu then destroys along with itself. A
  // CMenu still holding that handle must Detach it.
  return ::AppendMenuW(m_hMenu, flags, idNewItem, newItem);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  return ::InsertMenuW(m_hMenu, position, flags, idNewItem, newItem);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR newItem) {
  return ::ModifyMenuW(m_hMenu, position, flags, idNewItem, newItem);
}
// Takes the item out but leaves its submenu alive, whereas DeleteMenu destroys the submenu too.
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  // With TPM_RETURNCMD in flags the answer is the chosen command id, or 0 if none was chosen,
  // rather than a plain success value.
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params) {
  return ::TrackPopupMenuEx(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr, params);
}
