// The main frame's message map: one table for the whole class, grouped by the file that
// holds the handlers.
#include "app/MainFrame.h"

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  // ---- construction and layout (MainFrame.cpp) ----
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()

  // ---- private notification message (MainFrame_AppMessage.cpp) ----
  ON_MESSAGE(WM_APP + 1000, OnAppMessage)  // WM_APP_NOTIFY, app/foundation/AppNotify.h

  // ---- document lifecycle (MainFrame_Document.cpp) ----

  // ---- synchronisation (MainFrame_Sync.cpp) ----
  ON_COMMAND(32798, OnUpdateAllDesignToSource)
  ON_COMMAND(32799, OnUpdateAllSourceToDesign)
  ON_COMMAND(32911, OnPartialDesignToSource)
  ON_COMMAND(32913, OnPartialSourceToDesign)
  ON_COMMAND(32802, OnDelayedDesignToSource)  // MainFrame_Selection.cpp
  ON_COMMAND(32803, OnDelayedSourceToDesign)
  ON_COMMAND(32926, OnEditUndo)
  ON_COMMAND(32927, OnEditRedo)
  ON_UPDATE_COMMAND_UI(32798, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32799, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32806, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32911, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32913, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32802, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32803, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(32879, OnUpdateOpenCssWindow)
  ON_UPDATE_COMMAND_UI(32926, OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(32927, OnUpdateEditRedo)

  // ---- event sinks of the design page (MainFrame_EventSinks.cpp) ----
  ON_COMMAND(32805, ForceSync)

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
  ON_COMMAND(57607, OnFilePrint)
  ON_COMMAND(33442, OnFilePageSetup)
  ON_UPDATE_COMMAND_UI(57607, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(33442, OnUpdateFileCommand)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()

  // ---- edit, view and tool commands (MainFrame_EditCommands.cpp, _ViewCommands, _ToolCommands) ----
  ON_COMMAND(57635, OnEditCut)
  ON_COMMAND(57634, OnEditCopy)
  ON_COMMAND(57637, OnEditPaste)
  ON_UPDATE_COMMAND_UI(57635, OnUpdateEditCutCopy)
  ON_UPDATE_COMMAND_UI(57634, OnUpdateEditCutCopy)
  ON_UPDATE_COMMAND_UI(57637, OnUpdateEditPaste)
  ON_COMMAND(57643, OnEditHistoryBack)
  ON_COMMAND(57644, OnEditHistoryForward)
  ON_UPDATE_COMMAND_UI(57643, OnUpdateEditHistoryBack)
  ON_UPDATE_COMMAND_UI(57644, OnUpdateEditHistoryForward)
  ON_COMMAND(32918, OnClearDesignElementSelection)
  ON_UPDATE_COMMAND_UI(32918, OnUpdateClearDesignElementSelection)
  ON_COMMAND(33438, OnStoreAsTemplate)
  ON_COMMAND(33410, OnSourceStyleDialog)

  // ---- table bar (MainFrame_TableBar.cpp) ----
  ON_COMMAND(129, OnTableGuiEdit)
  ON_UPDATE_COMMAND_UI(129, OnUpdateTableGuiEdit)

  // ---- find dialog and source-view commands (MainFrame_FindCommands.cpp) ----
  ON_COMMAND(32860, OnFind)
  ON_UPDATE_COMMAND_UI(32860, OnUpdateFind)
  // Items of menu 128 whose windows, dialogs or services the editor does not have yet.
  ON_UPDATE_COMMAND_UI(32935, OnUpdateUnavailable)  // 2-D edit panel
  ON_UPDATE_COMMAND_UI(32937, OnUpdateUnavailable)  // a second editor on the scrapbook
  ON_UPDATE_COMMAND_UI(32856, OnUpdateUnavailable)  // colour chooser
  ON_UPDATE_COMMAND_UI(32905, OnUpdateUnavailable)  // style-definition dialog
  ON_UPDATE_COMMAND_UI(32904, OnUpdateUnavailable)  // style clear panel and dialog
  ON_UPDATE_COMMAND_UI(32909, OnUpdateClassPaste)  // class-paste dialog (MainFrame_ClassCommands.cpp)
  ON_COMMAND(32909, OnClassPaste)
  ON_COMMAND(32908, OnClassClear)  // class clear (MainFrame_ClassCommands.cpp)
  ON_UPDATE_COMMAND_UI(32953, OnUpdateUnavailable)  // link check
  ON_UPDATE_COMMAND_UI(33221, OnUpdateUnavailable)  // analysis window: style
  ON_UPDATE_COMMAND_UI(33222, OnUpdateUnavailable)  // analysis window: attributes
  ON_UPDATE_COMMAND_UI(33240, OnUpdateUnavailable)  // wizards
  ON_UPDATE_COMMAND_UI(33241, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(33246, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(33243, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(33245, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(33247, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(33227, OnUpdateUnavailable)  // analysis window
  ON_UPDATE_COMMAND_UI(32810, OnUpdateUnavailable)

  // ---- value commands and tool dialogs of the source view (MainFrame_ValueCommands.cpp) ----
  ON_COMMAND(152, OnChangeColour)
  ON_UPDATE_COMMAND_UI(152, OnUpdateChangeColour)
  ON_COMMAND(32990, OnTemplateDialog)
  ON_UPDATE_COMMAND_UI(32990, OnUpdateTemplateDialog)
  ON_COMMAND(32950, OnInsertDoctype)
  ON_UPDATE_COMMAND_UI(32950, OnUpdateInsertDoctype)
  ON_COMMAND(33346, OnInsertMedia)
  ON_UPDATE_COMMAND_UI(33346, OnUpdateInsertMedia)

  // ---- tool bars, settings dialogs and help (MainFrame_Bars.cpp) ----
  ON_COMMAND(59392, OnViewToolBar)
  ON_UPDATE_COMMAND_UI(59392, OnUpdateViewToolBar)
  ON_COMMAND(33326, OnCustomizeToolBars)
  ON_COMMAND(32932, OnAppSettings)
  ON_COMMAND(33440, OnViewAlignment)
  ON_COMMAND(33406, OnHelp)

  // ---- style pop-up commands (MainFrame_StyleCommands.cpp) ----
  ON_COMMAND(33251, OnStyleNothing)
  ON_COMMAND(33252, OnStyleNothing)
  ON_COMMAND_EX(33253, OnFixedStyleCommand)
  ON_COMMAND_EX(33254, OnFixedStyleCommand)
  ON_COMMAND_EX(33275, OnFixedStyleCommand)
  ON_COMMAND_EX(33276, OnFixedStyleCommand)
  ON_COMMAND_EX(33255, OnFixedStyleCommand)
  ON_COMMAND_EX(33256, OnFixedStyleCommand)
  ON_COMMAND_EX(33257, OnFixedStyleCommand)
  ON_COMMAND_EX(33258, OnFixedStyleCommand)
  ON_COMMAND_EX(33259, OnFixedStyleCommand)
  ON_COMMAND_EX(33260, OnFixedStyleCommand)
  ON_COMMAND_EX(33261, OnFixedStyleCommand)
  ON_COMMAND_EX(33263, OnFixedStyleCommand)
  ON_COMMAND_EX(33264, OnFixedStyleCommand)
  ON_COMMAND_EX(33265, OnFixedStyleCommand)
  ON_COMMAND_EX(33266, OnFixedStyleCommand)
  ON_COMMAND_EX(33277, OnFixedStyleCommand)
  ON_COMMAND_EX(33278, OnFixedStyleCommand)
  ON_COMMAND_EX(33279, OnFixedStyleCommand)
  ON_UPDATE_COMMAND_UI(33253, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33254, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33275, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33276, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33255, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33256, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33257, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33258, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33259, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33260, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33261, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33263, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33264, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33265, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33266, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33277, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33278, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(33279, OnUpdateStyleCommand)

END_MESSAGE_MAP()
