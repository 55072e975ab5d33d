#pragma once
// CMainFrame: the editor's one main window and the hub every other part reaches through the
// application's main window. Its operations are spread over several files by subject
// (MainFrame.cpp for construction, layout and the services others call; MainFrame_*.cpp for
// the notification message, the document lifecycle, synchronisation and the commands); the
// declarations below are grouped the same way, one group per file.
//
// Threads: every member is touched on the UI thread only.
#include "platform/mfc/FrameWnd.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  // ---- construction, layout and services (MainFrame.cpp) ----

  // ---- private notification message (MainFrame_AppMessage.cpp) ----
  // WM_APP_NOTIFY: dispatches on the code in the low word of wParam; 0 for every code.
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  // Posts APN_CONFIRM_EDIT_PANE to the frame itself: the last step of a full update.
  void PostConfirmEditPane();
  // The waits for the design page that the frame starts (MainFrame_Waits.cpp).
  void StartConfirmEditPaneWait();
  void StartFileOpenWait();
  // The two stages after a full update, run by the edit-pane confirmation wait.
  void ConfirmEditPaneStep1();
  void ConfirmEditPaneStep2();

  // ---- document lifecycle (MainFrame_Document.cpp) ----

  // ---- synchronisation (MainFrame_Sync.cpp) ----

 protected:
  DECLARE_MESSAGE_MAP()

  // ---- construction, layout and services: members ----

  // ---- private notification message: members ----

  // ---- document lifecycle: members ----

  // ---- synchronisation: members ----
};
