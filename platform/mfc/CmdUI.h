#pragma once
// CCmdUI: the state of one user-interface item (a menu item, a tool-bar button) as the
// command's update handler sets it.
#include "platform/base/Types.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;          // the item's position in its menu or bar
  CMenu* m_pMenu = nullptr;   // the menu of a menu item
  CMenu* m_pSubMenu = nullptr;  // the pop-up whose first item this is, for pop-up items
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;   // the bar or window of another kind of item
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(const char16_t* text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks `target` for the item's state. Without an update handler, the item is enabled when
  // the command has a handler and, with `disableIfNoHandler`, disabled when it has none.
  // TRUE when an update handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// A CCmdUI that only records what the update handler asked for.
class CTestCmdUI : public CCmdUI {
 public:
  BOOL m_bEnabled = TRUE;
  int m_nCheck = -1;
  void Enable(BOOL on = TRUE) override {
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check = 1) override { m_nCheck = check; }
  void SetRadio(BOOL on = TRUE) override { m_nCheck = on ? 1 : 0; }
  void SetText(const char16_t*) override {}
};
