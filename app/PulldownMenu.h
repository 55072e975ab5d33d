#pragma once
// CPulldownMenu: a menu loaded from the resources for a context menu.
//
// Threads: UI thread.
#include "platform/mfc/Menu.h"

class CPulldownMenu : public CMenu {
 public:
  // Loads the menu resource and holds it; FALSE when there is none. The tool-bar button
  // images are put on its items once menus with images exist.
  BOOL LoadWithImages(UINT menuId);
};
