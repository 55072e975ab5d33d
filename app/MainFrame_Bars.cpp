// The main frame's tool bars, its menu with the buttons' pictures, the customisation of the
// bars, the settings and view-alignment dialogs and the help command.
#include "app/AppSettings.h"
#include "app/HelpFolder.h"
#include "app/HelpViewer.h"
#include "app/MainFrame.h"
#include "app/MyMenu.h"
#include "foundation/Settings.h"
#include "app/ToolBarCustom.h"
#include "app/ToolBars.h"
#include "app/ViewAlignment.h"
#include "platform/mfc/CmdUI.h"
#include "platform/mfc/WinApp.h"

// Owns the frame's tool bars and the menu that shows their button pictures, and routes view,
// customise, settings and help commands to them or to dialogs. CreateBarsAndMenu builds the
// customisation object first, because CreateBars needs it, and a second call returns at once while
// m_toolBars is set. The bar and menu handlers test these pointers, so they do nothing before
// creation or after DestroyBars.
void CMainFrame::CreateBarsAndMenu() {
  if (m_toolBars) return;
  m_toolBarCustom = new CToolBarCustom;
  m_toolBarCustom->CreateHidden(this);
  m_toolBars = new CToolBars;
  m_toolBarCustom->SetToolBars(m_toolBars);
  m_toolBars->CreateBars(this, m_toolBarCustom);
  m_toolBars->CreateAssistPanels(this, Roles());

  m_myMenu = new CMyMenu;
  m_myMenu->SetFrame(this);
  m_myMenu->CreateImageBar();
  RecalcLayout();
}

void CMainFrame::SetUpMenuImages() {
  HMENU menu = ::GetMenu(GetSafeHwnd());
  if (!m_myMenu || !menu) return;
  // OnViewToolBar reads the bars' state from this check mark, so it starts set: the first command
  // then hides the bars.
  m_myMenu->CheckToolBarItem(TRUE);
  CMyMenu::SetCheckOrBitmapStyle(menu);
  m_myMenu->ApplyButtonImages(menu);
}

// Deletes in reverse order of creation, so the customisation object outlives the bars that were
// given it. Nulling the pointers makes a second call harmless and lets the other methods' guards
// work.
void CMainFrame::DestroyBars() {
  delete m_myMenu;
  m_myMenu = nullptr;
  delete m_toolBars;
  m_toolBars = nullptr;
  delete m_toolBarCustom;
  m_toolBarCustom = nullptr;
}

void CMainFrame::StoreBarsIntoSettings() {
  if (!m_toolBars) return;
  m_toolBars->StoreLayouts();
  m_toolBars->SaveState();
}

void CMainFrame::LoadBarsState() {
  // With defaultsKept set, the saved state is not loaded and the bars stay as created.
  if (m_toolBars && !GetSettings().defaultsKept) m_toolBars->LoadState();
}

BOOL CMainFrame::IsToolBarCustomizing() const { return m_toolBars && m_toolBars->IsCustomizing(); }

void CMainFrame::HideAssistPanelOnClick(const MSG& msg) {
  if (m_toolBars) m_toolBars->HideAssistPanelOnClick(msg);
}

void CMainFrame::TrackAssistPanel(const MSG& msg) {
  if (m_toolBars) m_toolBars->TrackAssistPanel(msg);
}

void CMainFrame::LendMenuImages(HMENU menu) {
  if (!m_myMenu || !menu) return;
  CMyMenu::SetCheckOrBitmapStyle(menu);
  m_myMenu->ReapplyButtonImages(menu);
}

void CMainFrame::OnViewToolBar() {
  if (!m_toolBars || !m_myMenu) return;
  // The new state is the opposite of the menu's check: checked gives FALSE, which hides the bars
  // and clears the check.
  const BOOL show = !m_myMenu->IsToolBarItemChecked();
  m_toolBars->ShowBars(show);
  m_myMenu->CheckToolBarItem(show);
  RecalcLayout();
}

void CMainFrame::OnUpdateViewToolBar(CCmdUI* cmdUI) {
  cmdUI->Enable(m_toolBars != nullptr);
  cmdUI->SetCheck(m_myMenu && m_myMenu->IsToolBarItemChecked() ? 1 : 0);
}

void CMainFrame::OnCustomizeToolBars() {
  if (m_toolBars) m_toolBars->ShowCustomizeDialog();
}

void CMainFrame::OnAppSettings() {
  // The settings file written at OK holds the bars as they are now.
  StoreBarsIntoSettings();
  CAppSettings dialog;
  // The dialog gets a pointer to the live settings, not a copy.
  dialog.settings = &GetSettings();
  dialog.DoModal();
}

void CMainFrame::OnViewAlignment() {
  CViewAlignment dialog;
  dialog.DoModal();
}

void CMainFrame::OnHelp() {
  HelpFolderFinder findFolder = g_helpFolder.Get();
  // With no finder registered the command does nothing.
  if (!findFolder) return;
  CString folder;
  findFolder(folder);
  CWaitCursor wait;
  CHelpViewer::Show(GetSafeHwnd(), folder);
}
