#include "foundation/PulldownMenu.h"

#include "foundation/IBarsAndPanels.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Resource.h"

BOOL CPulldownMenu::LoadWithImages(UINT menuId, IBarsAndPanels* bars) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
  if (!menu || !Attach(menu)) return FALSE;
  // The main frame's menu manager lends the tool-bar pictures it made for the main menu.
  if (bars) bars->LendMenuImages(menu);
  return TRUE;
}
