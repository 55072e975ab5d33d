#include "foundation/PulldownMenu.h"

#include "foundation/IMainFrameHost.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Resource.h"

BOOL CPulldownMenu::LoadWithImages(UINT menuId) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
  if (!menu || !Attach(menu)) return FALSE;
  // The main frame's menu manager lends the tool-bar pictures it made for the main menu.
  if (IMainFrameHost* frame = g_mainFrameHost.Get()) frame->LendMenuImages(menu);
  return TRUE;
}
