#pragma once
// CAssists: a registry of style panels by command id. It creates the panels (each entry owns
// its panel), shows the panel of a command beside the button that carries it and hides the
// others, and answers whether a window belongs to one of its panels. The main tool bars have
// one registry; each button panel has its own subclass with its own table.
//
// Threads: UI thread only.
#include <vector>

#include "foundation/FrameRoles.h"
#include "panels/ToolBarAssist.h"
#include "platform/mfc/Array.h"

class CDialog;
class CTB_Base;
class CWnd;

class CAssists : public CArray<CToolBarAssist, const CToolBarAssist&> {
 public:
  // `owner` receives the codes of the panels the registry creates (not owned); every panel is
  // handed the frame's roles (any may be null).
  explicit CAssists(CWnd* owner = nullptr, const FrameRoles& roles = {});
  ~CAssists() override;
  CAssists(const CAssists&) = delete;
  CAssists& operator=(const CAssists&) = delete;

  // Creates the panels and their entries; here the main tool bars' table, whose panels' windows
  // (some fifty, all hidden) are made when a panel is first shown or asked for, not at start.
  virtual void CreatePanels();
  // Hides every other panel and shows the panel of `commandId` beside `anchor` (screen); an
  // id without panel (-1: no button under the mouse) hides all. Nothing while the tool bars
  // are being customised.
  virtual void ShowPanelFor(int commandId, const RECT* anchor);

  CTB_Base* FindPanel(int commandId) const;
  // The panel a posted code names by its address in lParam, when the registry still holds it
  // (a code may arrive after its panel went); null otherwise.
  CTB_Base* FindHeldPanel(LPARAM lParam) const;
  CDialog* GetPanel(int commandId) const;
  // Shows the panel of the id beside `anchor`, leaving the others as they are.
  void ShowPanelOnly(int commandId, const RECT* anchor);
  void HideAll();
  void HideAllExcept(const CTB_Base* panel);
  void HidePanelsAwayFromCursor();
  // TRUE when a visible panel owns the window (CTB_Base::OwnsWindow).
  BOOL IsPanelWindow(HWND hwnd) const;
  BOOL AnyPanelVisible() const;
  // TRUE when a panel has the window's handle (a null window is the null handle).
  BOOL ContainsPanelWindow(const CWnd* window) const;
  // The first command of the first entry whose panel has the panel's window; 0 (Get) or -1
  // (Find) when none.
  int GetCommandOfPanel(const CTB_Base* panel) const;
  int FindCommandOfPanel(const CTB_Base* panel) const;
  // Posts APN_BROADCAST with `value` to every panel.
  void BroadcastCode49(LPARAM value) const;

  CWnd* GetOwner() const { return m_owner; }

 protected:
  // Makes the panel's window from `templateId` (no parent window; or, with m_windowsWhenAsked,
  // leaves it to the first question about the panel), gives it the registry's owner and
  // appends an entry for `commandId` that owns it; the panel.
  CTB_Base* AddPanel(UINT commandId, CTB_Base* panel, UINT templateId, CWnd* parent = nullptr);
  // Shows `text` in the control of the command's panel once its window is made (at once when
  // it is): a caption of a template that several panels share.
  void SetCaption(int commandId, int control, const char16_t* text);

  CWnd* m_owner = nullptr;
  // AddPanel leaves each window to be made when its panel is first asked for (parentless
  // panels only): most starts never show most panels.
  bool m_windowsWhenAsked = false;
  FrameRoles m_roles;

 private:
  // Makes the entry's window when it still waits to be made.
  void MakeWindowOf(const CToolBarAssist& entry) const;
  // The entry whose panel serves the command, its window left as it is; null when none does.
  const CToolBarAssist* EntryFor(int commandId) const;

  struct PanelCaption {
    int commandId;
    int control;
    const char16_t* text;
  };
  std::vector<PanelCaption> m_captions;
};
