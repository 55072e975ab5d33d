// Puts the frame's tool windows back as a start leaves them: the CSS window, the find dialog,
// the image-map editor and the colour dialog gone until their next use makes them anew, the
// analysis window made afresh and hidden as the first page makes it. What they held of the
// pages before (lists, undo steps, search texts, toggles, the image under edit, the colour page
// last shown) goes with them, so that a frame that runs on shows a later page as a new frame
// would.
#include "app/MainFrame.h"
#include "panels/ColDlg2.h"
#include "source/FindDlg.h"
#include "tables/ClickMap1.h"
#include "windows/Anal.h"

void CMainFrame::ResetToolWindows() {
  DestroyCssWindow();
  m_findDialog.reset();
  m_clickMap.reset();
  m_colourDialog.reset();
  if (!m_analOwner) return;
  m_anal = nullptr;
  m_analOwner.reset();
  CreateAnalysisWindowHidden();
}
