/*
 * Loads a menu resource and attaches it; a failed load skips Attach.
 */
#include "app/PulldownMenu.h"

#include "platform/win/Resource.h"

BOOL CPulldownMenu::LoadWithImages(UINT menuId) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
  return menu && Attach(menu);
}
