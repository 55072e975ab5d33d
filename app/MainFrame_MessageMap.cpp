// The main frame's message map: one table for the whole class, grouped by the file that
// holds the handlers.
#include "app/MainFrame.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  // ---- construction and layout (MainFrame.cpp) ----
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()

  // ---- private notification message (MainFrame_AppMessage.cpp) ----
  ON_MESSAGE(WM_APP + 1000, OnAppMessage)  // WM_APP_NOTIFY, app/AppNotify.h

  // ---- document lifecycle (MainFrame_Document.cpp) ----

  // ---- synchronisation (MainFrame_Sync.cpp) ----
  ON_COMMAND(32798, OnUpdateAllDesignToSource)
  ON_COMMAND(32799, OnUpdateAllSourceToDesign)
  ON_COMMAND(32911, OnPartialDesignToSource)
  ON_COMMAND(32913, OnPartialSourceToDesign)
  ON_COMMAND(32926, OnEditUndo)
  ON_COMMAND(32927, OnEditRedo)
  ON_UPDATE_COMMAND_UI(32798, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32799, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32806, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32911, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32913, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32879, OnUpdateOpenCssWindow)
  ON_UPDATE_COMMAND_UI(32926, OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(32927, OnUpdateEditRedo)

  // ---- file commands, backups and window messages (MainFrame_FileCommands.cpp) ----
  ON_COMMAND(57600, OnFileNew)
  ON_COMMAND(57601, OnFileOpen)
  ON_COMMAND(57603, OnFileSave)
  ON_COMMAND(57604, OnFileSaveAs)
  ON_COMMAND(57665, OnAppExit)
  ON_COMMAND(32942, OnNoFileAction)
  ON_COMMAND(32943, OnOpenTimedBackupFolder)
  ON_COMMAND(32947, OnOpenOverwriteBackupFolder)
  ON_UPDATE_COMMAND_UI(57600, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(57601, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(57603, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(57604, OnUpdateFileCommand)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()

END_MESSAGE_MAP()
