// The main frame's message map: one table for the whole class, grouped by the file that
// holds the handlers.
#include "app/MainFrame.h"
#include "resources/CommandIds.h"

// Routes window messages, menu and tool bar commands and their enable or check updates to the
// frame's handlers; what finds no entry here goes on to CFrameWnd's map. CMainFrame::OnCmdMsg runs
// before this table is searched and keeps the ids from 33100 to 33499 that belong to the Insert
// menu, so an entry for such an id is not reached. The search stops at the first entry matching
// both message and id, so a second one for the same pair would have no effect. ON_COMMAND_EX
// passes the id, letting one handler serve many styles, and a FALSE return lets routing continue.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  // ---- construction and layout (MainFrame.cpp) ----
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()

  // ---- private notification message (MainFrame_AppMessage.cpp) ----
  ON_MESSAGE(WM_APP + 1000, OnAppMessage)  // WM_APP_NOTIFY, app/foundation/AppNotify.h

  // ---- document lifecycle (MainFrame_Document.cpp) ----

  // ---- synchronisation (MainFrame_Sync.cpp) ----
  ON_COMMAND(command::kUpdateAllDesignToSource, OnUpdateAllDesignToSource)
  ON_COMMAND(command::kUpdateAllSourceToDesign, OnUpdateAllSourceToDesign)
  ON_COMMAND(command::kPartialDesignToSource, OnPartialDesignToSource)
  ON_COMMAND(command::kPartialSourceToDesign, OnPartialSourceToDesign)
  ON_COMMAND(command::kDelayedDesignToSource, OnDelayedDesignToSource)  // MainFrame_Sync.cpp
  ON_COMMAND(command::kDelayedSourceToDesign, OnDelayedSourceToDesign)
  ON_COMMAND(command::kEditUndo, OnEditUndo)
  ON_COMMAND(command::kEditRedo, OnEditRedo)
  ON_UPDATE_COMMAND_UI(command::kUpdateAllDesignToSource, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kUpdateAllSourceToDesign, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kApplyEdits, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kPartialDesignToSource, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kPartialSourceToDesign, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kDelayedDesignToSource, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kDelayedSourceToDesign, OnUpdateSyncCommand)
  ON_UPDATE_COMMAND_UI(command::kCssWindow, OnUpdateOpenCssWindow)
  ON_UPDATE_COMMAND_UI(command::kEditUndo, OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(command::kEditRedo, OnUpdateEditRedo)

  // ---- event sinks of the design page (MainFrame_EventSinks.cpp) ----
  ON_COMMAND(command::kForceSync, ForceSync)

  // ---- file commands, backups and window messages (MainFrame_FileCommands.cpp) ----
  ON_COMMAND(command::kFileNew, OnFileNew)
  ON_COMMAND(command::kFileOpen, OnFileOpen)
  ON_COMMAND(command::kFileSave, OnFileSave)
  ON_COMMAND(command::kFileSaveAs, OnFileSaveAs)
  ON_COMMAND(command::kAppExit, OnAppExit)
  ON_COMMAND(command::kFullUpdateBackupFolder, OnNoFileAction)
  ON_COMMAND(command::kTimedBackupFolder, OnOpenTimedBackupFolder)
  ON_COMMAND(command::kOverwriteBackupFolder, OnOpenOverwriteBackupFolder)
  ON_UPDATE_COMMAND_UI(command::kFileNew, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(command::kFileOpen, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(command::kFileSave, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(command::kFileSaveAs, OnUpdateFileCommand)
  ON_COMMAND(command::kFilePrint, OnFilePrint)
  ON_COMMAND(command::kFilePageSetup, OnFilePageSetup)
  ON_UPDATE_COMMAND_UI(command::kFilePrint, OnUpdateFileCommand)
  ON_UPDATE_COMMAND_UI(command::kFilePageSetup, OnUpdateFileCommand)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()

  // ---- edit, view and tool commands (MainFrame_EditCommands.cpp, _ViewCommands, _ToolCommands) ----
  ON_COMMAND(command::kEditCut, OnEditCut)
  ON_COMMAND(command::kEditCopy, OnEditCopy)
  ON_COMMAND(command::kEditPaste, OnEditPaste)
  ON_UPDATE_COMMAND_UI(command::kEditCut, OnUpdateEditCutCopy)
  ON_UPDATE_COMMAND_UI(command::kEditCopy, OnUpdateEditCutCopy)
  ON_UPDATE_COMMAND_UI(command::kEditPaste, OnUpdateEditPaste)
  ON_COMMAND(command::kEditHistoryBack, OnEditHistoryBack)
  ON_COMMAND(command::kEditHistoryForward, OnEditHistoryForward)
  ON_UPDATE_COMMAND_UI(command::kEditHistoryBack, OnUpdateEditHistoryBack)
  ON_UPDATE_COMMAND_UI(command::kEditHistoryForward, OnUpdateEditHistoryForward)
  ON_COMMAND(command::kClearDesignSelection, OnClearDesignElementSelection)
  ON_UPDATE_COMMAND_UI(command::kClearDesignSelection, OnUpdateClearDesignElementSelection)
  ON_COMMAND(command::kStoreAsTemplate, OnStoreAsTemplate)
  ON_COMMAND(command::kSourceStyleDialog, OnSourceStyleDialog)

  // ---- table bar (MainFrame_TableBar.cpp) ----
  ON_COMMAND(command::kTableGuiEdit, OnTableGuiEdit)
  ON_UPDATE_COMMAND_UI(command::kTableGuiEdit, OnUpdateTableGuiEdit)

  // ---- find dialog and source-view commands (MainFrame_FindCommands.cpp) ----
  ON_COMMAND(command::kFind, OnFind)
  ON_UPDATE_COMMAND_UI(command::kFind, OnUpdateFind)
  // Items of menu 128 whose windows, dialogs or services the editor does not have yet.
  ON_UPDATE_COMMAND_UI(command::kDrag2DPositioning, OnUpdateUnavailable)  // 2-D edit panel
  ON_UPDATE_COMMAND_UI(command::kOpenScrapbook, OnUpdateUnavailable)  // a second editor on the scrapbook
  ON_UPDATE_COMMAND_UI(command::kFontColour, OnUpdateUnavailable)  // colour chooser
  ON_UPDATE_COMMAND_UI(command::kStylePaste, OnUpdateUnavailable)  // style-definition dialog
  ON_UPDATE_COMMAND_UI(command::kStyleClear, OnUpdateUnavailable)  // style clear panel and dialog
  ON_UPDATE_COMMAND_UI(command::kClassPaste, OnUpdateClassPaste)  // class-paste dialog (MainFrame_ClassCommands.cpp)
  ON_COMMAND(command::kClassPaste, OnClassPaste)
  ON_COMMAND(command::kClassClear, OnClassClear)  // class clear (MainFrame_ClassCommands.cpp)
  ON_UPDATE_COMMAND_UI(command::kLinkCheck, OnUpdateUnavailable)  // link check
  ON_UPDATE_COMMAND_UI(command::kStyleEdit, OnUpdateUnavailable)  // analysis window: style
  ON_UPDATE_COMMAND_UI(command::kAttributeEdit, OnUpdateUnavailable)  // analysis window: attributes
  ON_UPDATE_COMMAND_UI(command::kWizardTable, OnUpdateUnavailable)  // wizards
  ON_UPDATE_COMMAND_UI(command::kWizardList, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(command::kWizardLink, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(command::kWizardParagraph, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(command::kWizardImage, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(command::kWizardSelect, OnUpdateUnavailable)
  ON_UPDATE_COMMAND_UI(command::kOpenAnalysisWindow, OnUpdateUnavailable)  // analysis window
  ON_UPDATE_COMMAND_UI(command::kAnalysisWindow, OnUpdateUnavailable)

  // ---- value commands and tool dialogs of the source view (MainFrame_ValueCommands.cpp) ----
  ON_COMMAND(command::kChangeColour, OnChangeColour)
  ON_UPDATE_COMMAND_UI(command::kChangeColour, OnUpdateChangeColour)
  ON_COMMAND(command::kTemplateSnippets, OnTemplateDialog)
  ON_UPDATE_COMMAND_UI(command::kTemplateSnippets, OnUpdateTemplateDialog)
  ON_COMMAND(command::kInsertDoctype, OnInsertDoctype)
  ON_UPDATE_COMMAND_UI(command::kInsertDoctype, OnUpdateInsertDoctype)
  ON_COMMAND(command::kInsertMedia, OnInsertMedia)
  ON_UPDATE_COMMAND_UI(command::kInsertMedia, OnUpdateInsertMedia)

  // ---- tool bars, settings dialogs and help (MainFrame_Bars.cpp) ----
  ON_COMMAND(command::kViewToolBar, OnViewToolBar)
  ON_UPDATE_COMMAND_UI(command::kViewToolBar, OnUpdateViewToolBar)
  ON_COMMAND(command::kCustomizeToolBars, OnCustomizeToolBars)
  ON_COMMAND(command::kAppSettings, OnAppSettings)
  ON_COMMAND(command::kViewAlignment, OnViewAlignment)
  ON_COMMAND(command::kHelp, OnHelp)

  // ---- style pop-up commands (MainFrame_StyleCommands.cpp) ----
  ON_COMMAND(command::kFontSizeUp, OnStyleNothing)
  ON_COMMAND(command::kFontSizeDown, OnStyleNothing)
  ON_COMMAND_EX(command::kBold, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kItalic, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kSuperscript, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kSubscript, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kUnderline, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kLineThrough, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kOverline, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kAlignLeft, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kAlignRight, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kAlignCenter, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kAlignJustify, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kDisplayBlock, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kDisplayInline, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kFloatLeft, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kFloatRight, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kVerticalAlignTop, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kVerticalAlignMiddle, OnFixedStyleCommand)
  ON_COMMAND_EX(command::kVerticalAlignBottom, OnFixedStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kBold, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kItalic, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kSuperscript, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kSubscript, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kUnderline, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kLineThrough, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kOverline, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kAlignLeft, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kAlignRight, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kAlignCenter, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kAlignJustify, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kDisplayBlock, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kDisplayInline, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kFloatLeft, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kFloatRight, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kVerticalAlignTop, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kVerticalAlignMiddle, OnUpdateStyleCommand)
  ON_UPDATE_COMMAND_UI(command::kVerticalAlignBottom, OnUpdateStyleCommand)

END_MESSAGE_MAP()
