#pragma once
// CPulldownMenu: a menu loaded from the resources for a context menu.
//
// Threads: UI thread.
#include "platform/mfc/Menu.h"

class IBarsAndPanels;

class CPulldownMenu : public CMenu {
 public:
  // Loads the menu resource and holds it, its items showing the pictures of the tool-bar
  // buttons of the same commands that the frame's bars lend (none without bars); FALSE when
  // there is no such resource.
  BOOL LoadWithImages(UINT menuId, IBarsAndPanels* bars);
};
