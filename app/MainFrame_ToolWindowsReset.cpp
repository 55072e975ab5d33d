// Puts the frame's tool windows back as a start leaves them: the CSS window, the find dialog
// and the image-map editor gone until their next command makes them anew, the analysis window
// made afresh and hidden as the first page makes it. What they held of the pages before (lists,
// undo steps, search texts, toggles, the image under edit) goes with them, so that a frame
// that runs on shows a later page as a new frame would.
#include "app/MainFrame.h"
#include "source/FindDlg.h"
#include "tables/ClickMap1.h"
#include "windows/Anal.h"

void CMainFrame::ResetToolWindows() {
  DestroyCssWindow();
  m_findDialog.reset();
  m_clickMap.reset();
  if (!m_analOwner) return;
  m_anal = nullptr;
  m_analOwner.reset();
  CreateAnalysisWindowHidden();
}
