/*
 * Declares the menu object and the cleanup of its temporary instances. The same class serves both
 * owners, which destroy their menu, and the temporary objects that FromHandle and GetSubMenu hand
 * out. The difference lies in who clears the handle before destruction, not in a flag in the
 * object.
 */
#pragma once
// CMenu: a menu handle held by an object.
#include "platform/mfc/Object.h"
#include "platform/mfc/String.h"
#include "platform/win/MenuHandle.h"

class CWnd;

class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)

 public:
  CMenu() = default;
  ~CMenu() override;  // destroys a menu it still holds
  // Two objects with one handle would both destroy it, so copying is ruled out.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Null means no menu is held. Writing it directly bypasses the checks in Attach.
  HMENU m_hMenu = nullptr;

  // A temporary object of this thread for a handle it does not own (freed at idle time).
  static CMenu* FromHandle(HMENU menu);
  // Takes ownership; fails for a null handle or when a menu is already held.
  BOOL Attach(HMENU menu);
  // The caller becomes responsible for the returned menu.
  HMENU Detach();
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();

  CMenu* GetSubMenu(int position) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT id, UINT flags) const;
  int GetMenuString(UINT id, CString& text, UINT flags) const;
  int GetMenuString(UINT id, LPWSTR buffer, int maxCount, UINT flags) const;
  // With byPosition FALSE, item is a command id; otherwise it is a zero-based position.
  BOOL GetMenuItemInfo(UINT item, LPMENUITEMINFOW info, BOOL byPosition = FALSE);
  BOOL SetMenuItemInfo(UINT item, LPCMENUITEMINFOW info, BOOL byPosition = FALSE);
  BOOL InsertMenuItem(UINT item, LPCMENUITEMINFOW info, BOOL byPosition = FALSE);
  BOOL GetMenuInfo(LPMENUINFO info) const;
  BOOL SetMenuInfo(LPCMENUINFO info);
  UINT CheckMenuItem(UINT id, UINT check);
  UINT EnableMenuItem(UINT id, UINT enable);
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
  BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCWSTR newItem = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCWSTR newItem = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCWSTR newItem = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
  BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, LPTPMPARAMS params);
};

// Pointers from FromHandle and GetSubMenu on the calling thread are invalid after this call.
void AfxDeleteTempMenus();
