#pragma once
// CToolBarAssist: one entry of a panel registry: the commands a panel serves and the panel,
// which the entry owns. Entries move (the new entry takes the panel) and never copy, so
// exactly one entry owns each panel.
//
// Threads: UI thread only.
#include "platform/mfc/Array.h"
#include "platform/mfc/Object.h"
#include "platform/win/WinTypes.h"

class CTB_Base;

class CToolBarAssist : public CObject {
 public:
  CToolBarAssist() = default;
  CToolBarAssist(UINT commandId, CTB_Base* panel);
  ~CToolBarAssist() override;
  CToolBarAssist(CToolBarAssist&& other) noexcept;
  CToolBarAssist& operator=(CToolBarAssist&& other) noexcept;
  CToolBarAssist(const CToolBarAssist&) = delete;
  CToolBarAssist& operator=(const CToolBarAssist&) = delete;

  // The panel when the entry serves `commandId`, else null.
  CTB_Base* FindPanel(int commandId) const;
  void Hide();
  // Hides the panel when the cursor is outside its window rectangle.
  void HideIfCursorOutside();
  // Whether the panel has a window and it is visible.
  BOOL IsVisible() const;
  HWND PanelWindow() const;

  CArray<UINT, UINT> m_commandIds;
  CTB_Base* m_panel = nullptr;  // owned
  // The template of the panel's window while that waits to be made by the first question
  // about the panel (CAssists makes it then); 0 once made, or when the panel was given one.
  mutable UINT m_windowTemplate = 0;
};
