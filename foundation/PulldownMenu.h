#pragma once
// CPulldownMenu: a menu loaded from the resources for a context menu.
//
// Threads: UI thread.
#include "platform/mfc/Menu.h"

class CPulldownMenu : public CMenu {
 public:
  // Loads the menu resource and holds it, its items showing the pictures of the tool-bar
  // buttons of the same commands; FALSE when there is none.
  BOOL LoadWithImages(UINT menuId);
};
