#include "app/foundation/PulldownMenu.h"

#include "app/MainFrame.h"
#include "app/MyMenu.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Resource.h"

BOOL CPulldownMenu::LoadWithImages(UINT menuId) {
  HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(menuId));
  if (!menu || !Attach(menu)) return FALSE;
  // The main window's menu manager lends the tool-bar pictures it made for the main menu.
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
    if (CMyMenu* images = frame->GetMyMenu()) {
      CMyMenu::SetCheckOrBitmapStyle(menu);
      images->ReapplyButtonImages(menu);
    }
  return TRUE;
}
