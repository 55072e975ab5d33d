#pragma once
// CMainFrame: the editor's one main window and its hub. Everything below it reaches it through
// the host interface it implements and registers when it is made (IMainFrameHost); the views
// reach the synchronisation unit it makes through IViewSync. Its operations are spread over
// several files by subject (MainFrame.cpp for construction, layout and the services others call;
// MainFrame_*.cpp for the notification message, the document lifecycle, synchronisation and
// the commands); the declarations below are grouped the same way, one group per file.
//
// Threads: every member is touched on the UI thread only.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "foundation/BackupFiles.h"
#include "foundation/IInputHold.h"
#include "foundation/IMainFrameHost.h"
#include "app/WorkingCopyLock.h"
#include "platform/base/ServiceSlot.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/String.h"
#include "source/IRichSViewHost.h"
#include "design/ElemLocLog.h"
#include "source/SLog.h"
#include "sync/ViewSync.h"

class CDesignView;
class CSView;
class CETreeImpl;
class CMLangConv;
class CSourceCont;
class CMyStatusBar;
class CStrArray;
class CElementPtr;
class CMarkupPtr;
class CDesignEvent;
class COnDragStart;
struct IHTMLDocument2;
struct IHTMLElement;
// Tool windows and helpers of subsystems not built yet: the frame holds them through pointers
// that stay null until their subsystems create them, and runs without them.
class CAnal;
class CFindDlg;
class CCss;
class CStyleClearDlg;
class CStyleDialog;
class C2DEdit;
class CMyMenu;
class CLinkCheck;
class CTempDlg;
class CTipWnd;
class CKeyPop;
class CToolBarCustom;
class CClickMap1;
class CColDlg2;
class CPageColourSource;
class CSStyleConf;
class CToolBars;
class ITableBar;

class CMainFrame : public CFrameWnd, public IMainFrameHost, private IEditOwner, private IInputHold {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  // ---- construction, layout and services (MainFrame.cpp) ----
  // The frame, made for the application object to load (the maker the program's start-up
  // registers in g_mainFrameMaker).
  static CFrameWnd* Make();
  CFrameWnd* GetFrameWnd() override { return this; }
  // The process ends as soon as this frame is gone (a run that only writes a picture of the
  // page): the design page and the element tree are left to the process's end instead of
  // being freed node by node, which on a large page takes longer than writing the picture.
  // Everything else goes as at any close: worker threads, working copies, journal.
  void LeavePageToProcessEnd();
  // Loads the frame as the class library does and, like it for a frame made without a
  // creation context, sends the initial update to every view.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  int OnCreate(LPCREATESTRUCT cs);
  // SC_CLOSE saves the settings (with the sizes of the open windows), asks to save a modified
  // document (Cancel keeps the window) and runs the close clean-up; every command then goes
  // on to the default handling.
  void OnSysCommand(UINT id, LPARAM lParam);

  // Pane (0,0) of the splitter, in both layouts; null before the client area exists.
  CDesignView* GetDesignView() const override;
  // The source view: pane (0,1) side by side, (1,0) stacked; null before it exists.
  CSView* GetSourceView() const;
  // The design view's document with a reference for the caller: 0 when found, 1 (null) when not.
  int GetDesignDocument(IHTMLDocument2** document) const override;
  // Whether the frame's active view is the design view (by window handle).
  bool IsDesignViewActive() const override;
  void ActivateDesignPane() override;
  // The pane that holds the source edit: (0,1) side by side, (1,0) stacked.
  void ActivateSourcePane() override;
  // Lets the thread pump one waiting message; false (and WM_QUIT posted again with exit code
  // 1) when that message was WM_QUIT.
  bool PumpPendingMessage();
  // execCommand of the name on the design document, no user interface, empty value; nothing
  // without a document. Whether the document carried the command out.
  bool ExecDesignCommand(LPCWSTR command) const;
  // Turns the dragging of positioned elements off in the design document.
  void Reset2DPositioning() const;

  int IsModified() const { return m_modified; }
  // The crash journal hears every change of the mark: it offers the text back only while set.
  void SetModified() { m_modified = 1; JournalModified(); }
  void ClearModified() { m_modified = 0; JournalModified(); }
  // Every edit marks the page through the edit road (OnEditCommitted), which tells whether
  // design keys wait for the source text.
  // `designProlog` is the design page's text in front of its html element when the edit
  // handed it.
  void MarkModified(bool designKeysWaiting = false, const CString* designProlog = nullptr) {
    m_modified = 1;
    JournalModified(designKeysWaiting, designProlog);
  }

  // Text of a status-bar part; nothing before the bar exists.
  void SetStatusText(LPCWSTR text, int part);
  // The close clean-up, after the settings were saved and the user kept the close going.
  void CloseCleanUp();

  CMLangConv& GetMLangConv() const override { return *m_mlang; }
  // Files deleted at close; each path is listed once.
  void AddWorkingCopy(LPCWSTR path);
  const CStrArray& GetWorkingCopies() const { return *m_workingCopies; }
  CSplitterWnd& GetSplitter() { return m_wndSplitter; }
  // The element tree that ties design elements to source offsets; made with the frame.
  CETreeImpl* GetElementTree() const override { return m_eTree.get(); }
  CMyStatusBar* GetStatusBar() const { return m_statusBar.get(); }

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
  // The design working copy beside a document path: its folder (the current folder when the
  // path has none) and "(~-~)quorvane-back~d.htm", or, while another editor holds that name,
  // the next numbered one (the user is told once).
  void MakeWorkingCopyNames(LPCWSTR path);
  // Writes the text as the design working copy in the charset it declares (utf-8, declared
  // first, when it declares none) and lists the file for deletion at close; 1 on success,
  // -1 when it could not be written.
  int StoreDesignWorkingCopy(const CString& text);
  // The fixed temporary name beside the working copy.
  static CString GetWorkingCopyTmpName();
  // "Quorvane - " and the path's file name; the status bar's tag path of the page before goes.
  void SetTitleFromDocument(LPCWSTR path);
  // The first APN_DESIGN_PAGE_READY: opens the start-up document (or a new one); later
  // notifications do nothing.
  void OnFirstPageReady();
  // Whether the design view has reported its first page ready.
  BOOL IsFirstPageReady() const { return m_firstPageReady != 0; }
  void OpenStartupDocument();
  // Writes the new-page template into the start-up folder and shows it.
  void NewDocument();
  // Makes a saved file the open document; the path changes only when it was loaded.
  BOOL ReopenDocument(LPCWSTR path);
  // Loads a document through the source container into the design working copy.
  BOOL LoadIntoSourceCont(LPCWSTR path);
  // IDYES (saved), IDNO or IDCANCEL (also when the save was cancelled or failed).
  int AskSaveChanges(CString& path);
  int AskSaveNewDocument(BOOL reopen);
  // Writes the source text to the document path; FALSE (told to the user, the document
  // still modified) when nothing was written.
  BOOL SaveDocument();
  // Writes the source text to a file the user chooses: 1 when written, 0 when cancelled or
  // failed. The chosen file is not touched until its new content is ready.
  int SaveDocumentAs(CString& path);
  // Writes the source text to a path in its declared charset, else as utf-8, in the form of
  // the document's file (its line ends, its mark, its bytes where the text did not change them);
  // never asks.
  BOOL WriteBackupText(LPCWSTR path);
  // The same for a given text (as the source edit gives it), prepared first, in the form of the
  // file `document` (none: CR LF, no mark).
  BOOL WriteBackupTextOf(CString text, LPCWSTR path, const CString& document);
  // The source text prepared for storage as the new-page template (declaring utf-8).
  void GetTemplateText(CString& text);
  // Whether the text declares its charset: its meta Content-Type, else its XML declaration.
  static BOOL GetDeclaredCharset(const CString& text, CString& charset);
  // Removes the whole tag that declares the charset; whether one was removed.
  static BOOL RemoveCharsetTag(CString& text);
  // Gives the text a meta Content-Type declaring the charset (after the head start tag).
  static void SetMetaCharsetInText(CString& text, LPCWSTR charset);
  // Makes sure the text carries a meta Content-Type (XML and XHTML pages lose their prolog).
  static void EnsureMetaCharsetInText(CString& text);
  // The text preparation before any write of the source text: the body's contentEditable
  // attributes, the design view's marker elements and stray control characters beside tags
  // go; line breaks, tabs and character references stay as the user sees them.
  static void PrepareTextForWrite(CString& text);

  // ---- synchronisation (MainFrame_Sync.cpp) ----
  // The synchronisation state: -1 before the first update, 0 in step, 1 design changed,
  // 2 source changed, 3 source restored by undo or redo. Each setter also shows its signal.
  int GetSyncState() const override { return m_syncState; }
  void SetSyncStateInSync();
  void SetSyncStateDesignChanged();
  void SetSyncStateSourceChanged();
  void SetSyncStateUndone();
  void SetSyncSignalYellow();
  // True when the views are in step (state 0 or less); else tells the user which full update
  // to press and answers false.
  bool CheckInSync() override;
  // The source view's edit control: pane (0,1) side by side, else (1,0); null before it exists.
  class CRichSView* GetSourceEdit() const override;
  // The synchronisation unit the frame made and registered: the re-sync queues, the partial
  // updates and the delayers.
  CViewSync& GetViewSync() const { return *m_viewSync; }
  IInputRoute* InputRoute() override { return m_viewSync.get(); }
  IInputHold* InputHold() override { return this; }
  IViewSync* Sync() override { return m_viewSync.get(); }
  // The panels' style changes go straight to the unit, which applies and commits them.
  IStyleChangeSink* StyleSink() override { return m_viewSync.get(); }
  // The one road of an edit, which the synchronisation unit keeps.
  void CommitEdit(const CEditCommit& edit) override { m_viewSync->CommitEdit(edit); }
  void ScheduleRoundTripUpdate();
  void ScheduleDesignRefresh();
  BOOL WriteDesignWorkingCopy();
  // Writes the source text with a non-editable BODY over the design working copy, for the
  // preview window to load; FALSE without a source view or before there is a working copy.
  BOOL MakePreviewHtml() override;
  const CString& GetDesignWorkingPath() const override { return m_strDesignWorkingPath; }
  const CString& GetPagePath() const override { return m_strDocumentPath; }
  static CString UseDefaultDoctypeIfBlank(const CString& text);
  void SaveDesignScroll();
  void RestoreDesignScroll();
  void SaveSourceView();
  void RestoreSourceView();
  // Where the body's content begins in the source text (0 without a page or its body).
  int BodyContentStartInSource() const;
  // A colouring result (code 55; the job is freed here, applied or not).
  void OnColourDone(class CColJob* job);
  // ---- completion and tips (MainFrame_Completion.cpp) ----
  // The tip window and the completion pop-up, hidden, and the source view's completion and
  // tip threads, whose results come back to this frame.
  void StartCompletionAndTips();
  // Ends both threads (their records still queued are freed) and destroys both windows.
  void StopCompletionAndTips();
  // A tip of the tip thread (code 11; the packet is freed here).
  void OnTipPacket(LPARAM packet);
  // Codes 15 to 18, 21 and 53 of the completion thread, handed to the pop-up (records it
  // cannot take are freed here).
  void OnCompletionMessage(UINT code, LPARAM lParam);
  CTipWnd* GetTipWnd() const { return m_tipWnd; }
  CKeyPop* GetKeyPop() const { return m_keyPop; }
  CWnd* GetCompletionPopup() const override;
  // The distinct values of the CSS property used in the page's style sheets and in the
  // inline styles of its elements, added to the list unless it holds them (with a wait cursor).
  void CollectCssValues(LPCWSTR property, CStrArray& list);

  void OnUpdateAllDesignToSource() override;
  void OnUpdateAllSourceToDesign() override;
  // The partial updates and the selections carried over, handed to the synchronisation unit.
  void OnPartialDesignToSource();
  void OnPartialSourceToDesign();
  // Command 32802: the design selection carried to the source, now or after the delayer's wait.
  void OnDelayedDesignToSource();
  // Command 32803: the source selection carried to the design view, now or after a wait.
  void OnDelayedSourceToDesign();
  void OnEditUndo() override;
  void OnEditRedo() override;
  void OnUpdateSyncCommand(CCmdUI* cmdUI);
  void OnUpdateOpenCssWindow(CCmdUI* cmdUI);
  void OnUpdateEditUndo(CCmdUI* cmdUI);
  void OnUpdateEditRedo(CCmdUI* cmdUI);

  // ---- file commands, backups and the frame's window messages (MainFrame_FileCommands.cpp) ----
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnAppExit();
  void OnOpenTimedBackupFolder();
  void OnOpenOverwriteBackupFolder();
  void OnNoFileAction() {}
  void OnUpdateFileCommand(CCmdUI* cmdUI);
  // Printing: the design view's page as shown when the design view is active, else the
  // source text; page setup is the source view's.
  void OnFilePrint();
  void OnFilePageSetup();
  // Tools: the source display style dialog.
  void OnSourceStyleDialog();
  // The dialog, made hidden the first time it is wanted (its three pages are no part of a
  // start); null when it cannot be made.
  CSStyleConf* GetSourceStyleDialog();
  // Timer 10 writes the timed backup.
  void OnTimer(UINT_PTR id);
  // Stops the timed backup and prunes both backup folders.
  void OnDestroy();
  // The first showing gives the program's windows their remembered sizes.
  void OnShowWindow(BOOL show, UINT status);
  // Reads the backup settings once, when the design view exists: the backup folders, the
  // overwrite backup and the timer of the timed backup.
  void StartBackups();
  CTimedBackup& GetTimedBackup() override { return m_timedBackup; }
  // Gives the window the width and height remembered for its title, keeping its position.
  void RestoreSavedWindowRect(CWnd* window) const;

  // ---- crash journal (MainFrame_Recovery.cpp) ----
  // This editor's session: begun with the backups, ended when the window goes.
  void BeginCrashJournal();
  void EndCrashJournal();
  // At start: the text of every editor that ended without closing is written as a backup and
  // offered back, and what those editors left behind goes. TRUE when the user took a text
  // back, which is then the open document.
  BOOL OfferEndedSessions();
  void JournalTextKept() override;

  // ---- edit commands (MainFrame_EditCommands.cpp) ----
  // Cut, Copy and Paste act on the active view: the design view's selected element or own
  // selection, else the source view's selection.
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void OnUpdateEditCutCopy(CCmdUI* cmdUI);
  void OnUpdateEditPaste(CCmdUI* cmdUI);
  // The caret history of the source view, bound to its edit control; null before it exists.
  CSLog* GetCaretHistory();
  // Back and forward through the design view's location history while it is active, else
  // through the source view's caret history.
  void OnEditHistoryBack();
  void OnEditHistoryForward();
  void OnUpdateEditHistoryBack(CCmdUI* cmdUI);
  void OnUpdateEditHistoryForward(CCmdUI* cmdUI);

  // ---- view commands (MainFrame_ViewCommands.cpp) ----
  // Clears the design view's selected element and its red frame.
  void ClearDesignElementSelection();
  // The design view's selected element with a reference for the caller: 1, else 0 (null).
  int GetDesignSelectedElement(IHTMLElement** element) const;
  void OnClearDesignElementSelection();
  void OnUpdateClearDesignElementSelection(CCmdUI* cmdUI);

  // ---- the design selection (MainFrame_Selection.cpp) ----
  // The element at the start of the selection of the active view: the design view's own
  // selection (nothing for a caret), else the element-tree node holding the source caret.
  // The wrapper is emptied first.
  void GetSelectedElement(CElementPtr& element);
  // The design view's selected element, else the element at the start of its own selection.
  void GetElementOrCaretElement(CElementPtr& element);
  // Both pointers (created for the design page when empty) at the ends of its own selection.
  void SelectDesignRange(CMarkupPtr& start, CMarkupPtr& end);

  // ---- tool commands (MainFrame_ToolCommands.cpp) ----
  // After the user agrees, the source text (declaring utf-8) becomes the new-page template.
  void OnStoreAsTemplate();

  // ---- find dialog and source-view commands (MainFrame_FindCommands.cpp) ----
  // The index of the first hit at or after start in the source view's text (a paragraph
  // break one character), or -1; whole words are bounded by separators or the text's ends.
  int FindInSource(LPCWSTR text, BOOL matchCase, BOOL wholeWord, int start) const override;
  // Command 32860: shows the find dialog, made hidden on first use, as the user left it.
  void OnFind();
  void OnUpdateFind(CCmdUI* cmdUI);
  // The find dialog; null until the first Find command.
  CFindDlg* GetFindDlg() const { return m_findDialog.get(); }
  // After the find dialog replaced text in the source: the document is modified and, since
  // replacements may lie anywhere, the design view waits for the full source-to-design update.
  void FollowSourceReplacement() override;

  // ---- tool bars, menus with pictures, settings dialogs and help (MainFrame_Bars.cpp) ----
  // The five main bars, the hidden customisation dialog and the main menu with the buttons'
  // pictures; made once from OnCreate.
  void CreateBarsAndMenu();
  // Once the frame has its menu: the tool-bar item checked and the buttons' pictures.
  void SetUpMenuImages();
  // Before the frame goes; the bars' windows went with the frame's window.
  void DestroyBars();
  // The bars' button lists into the settings store, and their places into the profile.
  void StoreBarsIntoSettings();
  // At the first showing, unless the settings run on their built-in defaults.
  void LoadBarsState();
  CToolBars* GetToolBars() const { return m_toolBars; }
  CMyMenu* GetMyMenu() const { return m_myMenu; }
  void HideAssistPanelOnClick(const MSG& msg) override;
  void TrackAssistPanel(const MSG& msg) override;
  void LendMenuImages(HMENU menu) override;
  CToolBarCustom* GetToolBarCustom() const { return m_toolBarCustom; }
  BOOL IsToolBarCustomizing() const override;
  void OnViewToolBar();
  void OnUpdateViewToolBar(CCmdUI* cmdUI);
  void OnCustomizeToolBars();
  void OnAppSettings();
  void OnViewAlignment();
  void OnHelp();

  // ---- style pop-up commands (MainFrame_StyleCommands.cpp) ----
  // The design view's three setters; each gives the element whose source must be regenerated
  // (null when none).
  void ApplyInlineStyle(LPCWSTR property, LPCWSTR value, IHTMLElement** element) override;
  void ApplyBlockStyle(LPCWSTR property, LPCWSTR value, IHTMLElement** element);
  void StepBlockStyle(LPCWSTR property, int step, IHTMLElement** element) override;
  // A style command with a fixed keyword: sets it, marks the page and updates the source.
  BOOL OnFixedStyleCommand(UINT id);
  // Font size up and down, line height and letter spacing have nothing of their own to do:
  // their panels set the value (the buttons show enabled, as commands with a handler).
  void OnStyleNothing() {}
  void OnUpdateStyleCommand(CCmdUI* cmdUI);

  // ---- table bar (MainFrame_TableBar.cpp) ----
  // The table bar, made on first use by the maker table editing registers; null without one.
  ITableBar* GetTableBar();
  // Hides the table bar, so that no table of the page keeps its behaviour; nothing when the bar
  // is hidden or does not exist. Runs before the design page is replaced or rebuilt.
  void HideTableBar() override;
  // True while the table bar is shown, that is while the page's tables take the mouse.
  bool IsTableEditing() const;
  // When table editing was on as the design page was rebuilt from the source: it goes on over
  // the new page's tables, or the status bar says it ended when the page has none left.
  void ResumeTableEditing();
  // Command 129, the tool bar's table editing button: shows the table bar, so that every table
  // of the page can have its cells selected; pressed while the bar is shown, hides it again.
  void OnTableGuiEdit();
  // The button is checked while the bar is shown; without table editing it is disabled.
  void OnUpdateTableGuiEdit(CCmdUI* cmdUI);

 private:
  struct CTableBarDeleter {
    void operator()(ITableBar* bar) const;
  };
  std::unique_ptr<ITableBar, CTableBarDeleter> m_tableBar;
  // Set by the full update from the source while table editing was on, until the page is ready.
  bool m_resumeTableEditing = false;

 public:
  // ---- class commands (MainFrame_ClassCommands.cpp) ----
  // The class paste and class clear dialogs (templates 165 and 166) are the widgets' dialogs;
  // their maker is registered at start-up (RegisterClassDialogs; tests register their own): a
  // new dialog for the template, not yet created; null for any other. Set on the UI thread only.
  using ClassDialogMaker = CDialog* (*)(UINT templateId, const FrameRoles& roles);
  static void SetClassDialogMaker(ClassDialogMaker maker);
  // The dialog of the template, created hidden on its first use and kept while the frame
  // lives; null without a maker.
  CDialog* GetClassDialog(UINT templateId);
  // 32909: shows the class paste dialog, which reloads its list from the page.
  void OnClassPaste();
  void OnUpdateClassPaste(CCmdUI* cmdUI);
  // 32908: with its panel on "全て消去" every class of the selected element, or of the
  // elements the design selection holds, goes (the source follows, the page is marked);
  // otherwise, and while there is no panel, the class clear dialog lets the user choose.
  void OnClassClear();

  // ---- value commands and tool dialogs of the source view (MainFrame_ValueCommands.cpp) ----
  // The template snippets dialog (191) and the media insertion dialog (227) are the widgets'
  // dialogs; their maker is registered at start-up (RegisterSourceTools; tests register their
  // own): a new dialog for the template, not yet created; null for any other. Set on the UI
  // thread only.
  static constexpr UINT kTemplateDialog = 191;
  static constexpr UINT kMediaDialog = 227;
  using ToolDialogMaker = CDialog* (*)(UINT templateId, const FrameRoles& roles);
  static void SetToolDialogMaker(ToolDialogMaker maker);
  // The snippets dialog, created hidden on first use and kept while the frame lives; null
  // without a maker.
  CDialog* GetTemplateDialog();
  // 32990: shows the snippets dialog as the user left it.
  void OnTemplateDialog();
  void OnUpdateTemplateDialog(CCmdUI* cmdUI);
  // 33346: the media insertion dialog, modal, writing at the source view's selection.
  void OnInsertMedia();
  void OnUpdateInsertMedia(CCmdUI* cmdUI);
  // 152: the colour at the source caret changed through the colour chooser.
  void OnChangeColour();
  void OnUpdateChangeColour(CCmdUI* cmdUI);

  // 32950: the document type dialog, putting the chosen declaration in front of the root.
  void OnInsertDoctype();
  void OnUpdateInsertDoctype(CCmdUI* cmdUI);

  // ---- style paste and style clear (MainFrame_StyleDialogs.cpp) ----
  // The frame's modeless style definition dialog (163) and style clear dialog (164), created
  // hidden on first use and kept while the frame lives; null before.
  CStyleDialog* GetStyleDialog();
  CStyleClearDlg* GetStyleClearDialog();
  // 32905: shows the style definition dialog in apply mode: what it adopts styles the design
  // selection.
  void OnStylePaste();
  void OnUpdateStylePaste(CCmdUI* cmdUI);
  // 32904: by the style clear panel's choice, clears every inline style of the selection
  // ("all") or shows the style clear dialog ("part"); without the panel, the dialog, which
  // changes nothing until the user chooses.
  void OnStyleClear();
  void OnUpdateStyleClear(CCmdUI* cmdUI);

 private:
  std::unique_ptr<CDialog> m_stylePasteDialog;
  std::unique_ptr<CDialog> m_styleClearDialog;

 public:
 public:
  // ---- style panels of the main tool bars (MainFrame_Panels.cpp) ----
  // The panel the main tool bars' registry holds for the command; null without one.
  class CTB_Base* GetAssistPanel(int commandId) const;
  // The wParam and lParam of the last WM_COMMAND: a non-zero lParam is the window of the panel
  // that ran the command.
  WPARAM GetLastCommandWParam() const { return m_lastCommandWParam; }
  LPARAM GetLastCommandLParam() const { return m_lastCommandLParam; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // ---- commands that read the style panels (MainFrame_StylePanels.cpp) ----
  // The parameter text of the command's panel; "" without a panel.
  CString GetPanelParameter(int commandId) const;
  // Colours, border kinds and colours, clear: the property set to the panel's text.
  BOOL OnPanelValueCommand(UINT id);
  // 32856: the colour from its panel when the panel ran it, else from the colour dialog.
  void OnFontColour();
  // Border widths, width and height stepped by the panel's amount.
  BOOL OnStepCommand(UINT id);
  // 33290, 33293: text-indent stepped by the panel's amount; nothing for an empty amount.
  BOOL OnIndentCommand(UINT id);
  // 33271, 33272, 33273, 33311: the panel steps the padding or margin of its chosen sides.
  BOOL OnSideStepCommand(UINT id);
  // 141, 143: the buttons only open their panels, which edit the page themselves.
  void OnPanelOnlyCommand();

  // ---- decorative line, image line, background image, font name (MainFrame_FontAndLinePanels.cpp) ----
  // 135: the panel's one declaration, split at its first colon, on the selection.
  void OnDecoratedUnderline();
  // 136, 137: "background" set to the panel's value; nothing while the panel has none.
  BOOL OnImageBackgroundCommand(UINT id);
  // 33262: font-family from the panel, or from the font list in a small dialog from a menu.
  void OnFontName();
  // 32772: the preview panel shows the current source again.
  void OnPreview();
  // The check marks of the element caption panel (32861).
  bool GetCaptionOptions(int& selected, int& parent, int& siblings) const override;
  // 32935: dragging of positioned elements on or off, with the 2-D Edit window shown while on.
  void On2DPositioning();
  void OnUpdate2DPositioning(CCmdUI* cmdUI);
  // The 2-D Edit window follows the element the design selection moved to.
  void RefreshEditPanelFor(IHTMLElement* element);
  // The 2-D Edit window was closed.
  void End2DPositioning() override { Reset2DPositioning(); }
  // The window, made hidden on first use; null when it cannot be made.
  C2DEdit* Get2DEdit();
  // Hides the window and stops it following the selection.
  void Hide2DEdit() const;
  struct C2DEditDeleter {
    void operator()(C2DEdit* window) const;
  };
  // 2-D Edit: a drag of a positioned element goes through the window's drag-rectangle hook.
  void Adjust2DDragRect(IHTMLElement* element, RECT* rect) override;

  // ---- the insert panels (MainFrame_InsertPanels.cpp) ----
  // 33349, 33351, 33352, 33353, 33360: the markup the panel builds, at the source caret.
  void OnInsertList();
  void OnInsertForm();
  void OnInsertButton();
  void OnInsertHeading();
  void OnInsertTable();

 private:
  WPARAM m_lastCommandWParam = 0;
  LPARAM m_lastCommandLParam = 0;

 private:
  std::unique_ptr<CDialog> m_templateDialog;
  std::unique_ptr<CDialog> m_classPasteDialog;
  std::unique_ptr<CDialog> m_classClearDialog;

 protected:
  DECLARE_MESSAGE_MAP()

  // ---- construction, layout and services: members ----
  // The pane (row, col) that holds the source view in the current layout.
  void GetSourcePaneCell(int& row, int& col) const;
  // What the source edit asks of its owner: the edit road for typing.
  class CSourceHost : public IRichSViewHost {
   public:
    explicit CSourceHost(CMainFrame* frame) : m_frame(frame) {}
    void CommitTyping() override {
      m_frame->GetViewSync().CommitEdit(CEditCommit{false, CEditCommit::Follow::Typing, nullptr, u""});
    }
    CSLog* GetCaretHistory() override { return m_frame->GetCaretHistory(); }
    FrameRoles Roles() override { return m_frame->Roles(); }

   private:
    CMainFrame* m_frame;
  };
  CSourceHost m_sourceHost{this};

  CSplitterWnd m_wndSplitter;
  CMenu m_menu;  // menu 128, attached in OnCreate
  CAnal* m_anal = nullptr;
  std::unique_ptr<CETreeImpl> m_eTree;
  bool m_leavePageToProcessEnd = false;  // LeavePageToProcessEnd was asked
  CString m_strDocumentPath;          // the open document; empty at start
  CString m_strDesignWorkingPath;     // the design working copy beside it
  CString m_strDocumentCharset;       // the charset the document was read in; Save writes it
  int m_firstPageReady = 0;           // set at the design view's first page-ready notification
  CCss* m_css = nullptr;
  std::unique_ptr<CMLangConv> m_mlang;
  std::unique_ptr<CStrArray> m_workingCopies;
  std::unique_ptr<C2DEdit, C2DEditDeleter> m_2DEdit;  // the 2-D Edit window (MainFrame_FontAndLinePanels.cpp)
  CString m_strStartupDocument;       // the file the command line named, else empty
  CMyMenu* m_myMenu = nullptr;
  CLinkCheck* m_linkCheck = nullptr;
  CTempDlg* m_tempDlg = nullptr;
  CTipWnd* m_tipWnd = nullptr;
  CKeyPop* m_keyPop = nullptr;
  CToolBarCustom* m_toolBarCustom = nullptr;
  int m_firstShow = 1;                // cleared at the first WM_SHOWWINDOW
  std::unique_ptr<CSStyleConf> m_sStyleConf;  // see GetSourceStyleDialog
  int m_modified = 0;
  std::unique_ptr<CMyStatusBar> m_statusBar;
  // The colours of this frame's page the colour dialogs offer, registered in
  // g_documentColorSource while the frame lives.
  std::unique_ptr<CPageColourSource> m_pageColours;
  CToolBars* m_toolBars = nullptr;
  // Whether the splitter was made side by side (ViewAlignment "horizontal").
  bool m_sideBySide = false;

  // ---- private notification message: members ----

  // ---- document lifecycle: members ----
  // The source edit's whole text, prepared for writing; FALSE when there is no source edit.
  BOOL TakeSourceText(CString& text) const;
  // The charset a save writes in: the declared one when the service knows it; otherwise the
  // text loses its declaring tag and declares the charset chosen for it. FALSE: cancelled.
  BOOL ChooseSaveCharset(CString& text, CString& charset);
  // Writes a prepared text as a backup: in its declared charset, else as utf-8.
  BOOL WritePreparedBackupText(CString text, LPCWSTR path, const CString& document, const CString& documentCharset);
  // Replaces the file with the text; tells the user in Japanese when it could not.
  BOOL WriteDocumentFile(LPCWSTR path, const CString& text, LPCWSTR charset);
  // The source container (the text of the last loaded document), made on first use. The
  // frame's data model lists it; it lives here until the frame holds one of its own.
  CSourceCont& SourceCont();
  std::shared_ptr<CSourceCont> m_sourceCont;

  // ---- synchronisation: members ----
  // The processing window and the pending attribute, made on first use; defined in
  // MainFrame_Sync.cpp so that this header stays light.
  struct CSyncParts;
  struct CSyncPartsDeleter {
    void operator()(CSyncParts* parts) const;
  };
  CSyncParts& SyncParts();
  // Makes the synchronisation unit with what it feeds and registers it (constructor).
  void MakeViewSync();
  // What a commit of the edit road did, told once at its end: the rewrite from the page
  // ended for the crash journal, the modified mark, the analysis window's tree.
  void OnEditCommitted(const CEditOutcome& outcome) override;
  void ShowSyncSignal(int icon);
  void RouteToSourcePane(LPCWSTR refusal);
  // Shows the design working copy and runs the full design-to-source update once it is ready.
  void ReloadDesignForSourceUpdate();
  // Undo after panel edits: hides the open style panels, so that an edit one made is recorded
  // before undo or redo moves through the history.
  void RecordOpenPanelEdits();
  // Undo after keys in the design view: their run, still waiting for its second, goes to the
  // source now, a step of the history before undo or redo moves through it.
  void RecordQueuedDesignKeys();
  // Both of the above, before the source text is taken for a save.
  void CarryWaitingEditsIntoSource();

  // ---- edit commands: members ----
  // After a cut or paste in the source edit: its tree node, the modified mark, the design view.
  void FollowSourceClipboardEdit(class CRichSView* edit);
  CSLog m_caretHistory;

  int m_syncState = -1;
  std::unique_ptr<CSyncParts, CSyncPartsDeleter> m_syncParts;
  std::unique_ptr<CViewSync> m_viewSync;

  // ---- file commands and backups: members ----
  // What the timed backup asks of the frame.
  class CBackupOwner : public ITimedBackupOwner {
   public:
    explicit CBackupOwner(CMainFrame* frame) : m_frame(frame) {}
    HWND GetBackupTimerWindow() const override { return m_frame->GetSafeHwnd(); }
    CString GetBackupDocumentPath() const override { return m_frame->m_strDocumentPath; }
    BOOL WriteBackupTextTo(LPCWSTR path) override { return m_frame->WriteBackupText(path); }

   private:
    CMainFrame* m_frame;
  };
  CBackupOwner m_backupOwner{this};
  CTimedBackup m_timedBackup;

  // ---- crash journal: members ----
  // The mark told to the journal; while the source text does not hold every edit of the page
  // (design keys wait for it, or the views are out of step after one) the page as well.
  void JournalModified(bool designKeysWaiting = false, const CString* designProlog = nullptr);
  // The source text's changes one edit of the page made, told at its end.
  void JournalTextChanges(const CTextChanges& changes);
  void JournalDocument();
  void JournalWorkingCopy(LPCWSTR path);
  void JournalUndoFolder(const CString& folder);
  // A full update's rewrite of the source from the design page begins or ends: the page
  // stands in for the text until it ended.
  void JournalRewriteFromPage(bool begins);
  bool m_journalFullUpdate = false;  // a full update holds the page in the journal
  struct CCrashJournalDeleter {
    void operator()(class CCrashJournal* journal) const;
  };
  std::unique_ptr<class CCrashJournal, CCrashJournalDeleter> m_crashJournal;
  // The design keys are to be given to the source at the next turn of the message loop
  // (APN_DESIGN_KEYS_DUE is posted and not yet handled). UI thread only.
  bool m_designKeysDue = false;

  // ---- event sinks of the design page (MainFrame_EventSinks.cpp) ----
 public:
  // Makes the design view of pane (0,0) the receiver of its document's selection changes and
  // of its drag starts. Handlers set on a document go away with it, so this runs on command
  // 32805 and after each full update's confirmation.
  void ForceSync();
  const CDesignEvent& GetDesignEventSink() const;
  const COnDragStart& GetDragStartSink() const;

 protected:
  // Owned by the frame from its making to its end, so that the references the engine takes and
  // releases never destroy them; held through one pointer so that this header does not read
  // the sinks' classes. The mouse sinks and the second drag-start sink are never attached.
  struct CEventSinks;
  struct CEventSinksDeleter {
    void operator()(CEventSinks* sinks) const;
  };
  static CEventSinks* MakeEventSinks();
  std::unique_ptr<CEventSinks, CEventSinksDeleter> m_eventSinks{MakeEventSinks()};

  // ---- find dialog and source-view commands: members ----
  struct CFindDlgDeleter {
    void operator()(CFindDlg* dialog) const;
  };
  std::unique_ptr<CFindDlg, CFindDlgDeleter> m_findDialog;
  // ---- insertion commands, the Insert menu, the wizards and the link check (MainFrame_Insert.cpp) ----
 public:
  // Items of the Insert menu are handled by their text and are always enabled; every other
  // command takes the usual route.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  BOOL IsInsertMenuCommand(UINT id) const;
  CString GetInsertMenuItemText(UINT id) const;
  void OnTagMenuCommand(UINT id);
  void InsertTemplate(const CString& itemText);
  // Writes the text at the source caret (replacing the selection) as one undoable edit and
  // schedules the design view's refresh; refused, with the user told, while design edits
  // have not reached the source (the refresh would lose them). FALSE when nothing was written.
  BOOL WriteAtSourceCaret(const CString& text);
  // The markup of a new element of the tag with the attribute text before its first ">".
  CString BuildElementMarkup(LPCWSTR tagName, LPCWSTR attributes) const;
  void InsertSnippet(LPCWSTR tagName, LPCWSTR attributes);
  void OnInsertTextBlock();
  void OnInsertFontTags();
  void OnInsertBr();
  void OnInsertCenter();
  void OnInsertImage();
  void OnInsertLink();
  void OnInsertMetaTag();
  void OnInsertScript();
  void OnInsertDropDownList();
  void OnInsertStyleTag();
  void OnInsertHr();
  void OnInsertIFrame();
  void OnSetBackgroundColor();
  void OnInsertMetaCharset();
  void OnInsertMetaRefresh();
  void OnInsertMetaExpires();
  void OnInsertMetaRobots();
  BOOL OnInsertFixedMeta(UINT id);
  // Shows the pop-up beside the hot tool-bar button; nothing without one.
  void TrackPopupBesideHotButton(CMenu& popup);
  // The style wizards, each run modally; what they write, they write themselves.
  void OnWizardTable();
  void OnWizardList();
  void OnWizardParagraph();
  void OnWizardImage();
  void OnWizardLink();
  void OnWizardSelectBox();
  // 32953: shows the link check window, made hidden at its first use.
  void OnLinkCheck();
  CLinkCheck* GetLinkCheckWindow() const { return m_linkCheckWindow.get(); }

 private:
  struct CLinkCheckDeleter {
    void operator()(CLinkCheck* window) const;
  };
  std::unique_ptr<CLinkCheck, CLinkCheckDeleter> m_linkCheckWindow;

  // ---- the CSS window (MainFrame_CssWindow.cpp) ----
 public:
  // Command 32879: the CSS window, refused while the views are out of step.
  void OnOpenCssWindow();
  // Command 139: the inline style of the current element becomes a class rule.
  void OnStyleToClass();
  void OnUpdateStyleToClass(CCmdUI* cmdUI);
  // The CSS window object, made on first demand (its window only by command 32879).
  CCss* GetCssWindow();
  // The current element changed: the CSS window selects the rules that apply to it.
  void UpdateCssWindowForElement(IHTMLElement* element);
  // After a full design-to-source update: the CSS window's model of the page's sheets.
  void ReloadCssSheets();
  // With the frame: the CSS window object goes.
  void DestroyCssWindow();

 public:
  // ---- the analysis window (MainFrame_Analysis.cpp) ----
  // Made hidden at the first page ready (with the wait cursor), once; later calls do nothing.
  void CreateAnalysisWindowHidden();
  // 32810: makes the window when needed and shows it.
  void OnAnalysisWindow();
  // 33227: the element at the source caret when the source pane is active, else the element
  // at the start of the design selection, shown and selected in the window.
  void OnOpenAnalysisWindow();
  void ShowAnalysisForSourceCaret();
  void ShowAnalysisForDesignSelection();
  // 33221 and 33222: the element at the source caret shown, then its style or its attributes
  // edited in the window.
  void OnAnalysisStyleEdit();
  void OnAnalysisAttributeEdit();
  void OnUpdateAnalysisCommand(CCmdUI* cmdUI);
  // While the window follows the main window's selection and is visible, its tree selects the
  // element's item (an element the element tree does not know selects nothing).
  void SelectInAnalysisTree(const CElementPtr& element);
  void SyncAnalysisTreeSelection(const CElementPtr& element);
  // After one element's source was rendered again: the tree's branch of the old node index
  // becomes the new node's.
  void AnalysisAfterElementUpdate(int newIndex, int oldIndex);
  // After a full update: the window rebuilds its tree once the update has finished.
  void AnalysisAfterFullUpdate();
  CAnal* GetAnal() const { return m_anal; }
  void ResetToolWindows();  // the CSS, analysis, find, image-map and colour windows as a start leaves them

 private:
  // The element at the start of the source selection; empty when there is none.
  CElementPtr ElementAtSourceCaret() const;
  struct CAnalDeleter {
    void operator()(CAnal* anal) const;
  };
  // Owns the window object m_anal names.
  std::unique_ptr<CAnal, CAnalDeleter> m_analOwner;

  // ---- location and caret histories, the element tree's hooks (MainFrame_History.cpp) ----
 public:
  // Fills what the element tree asks of the frame: the XML mode, the caret history's shift
  // after a source edit and the design selection for a re-analysis. Run by the constructor.
  void ConnectElementTree();
  // 1 when the open document is XML or XHTML (its XML declaration names an encoding, or its
  // DOCTYPE is an XHTML one), else 0.
  int IsSourceXml();
  // A source edit changed the text's length at offset: the recorded caret positions follow.
  void ShiftCaretHistory(int offset, int change);
  void ReanalyseSelectedElement() override;
  void PlaceSourceCaretAtDesignCaret() override;
  // Both histories emptied: a new page, or a source rewritten by the full update.
  void ClearCaretHistories();
  // Back and forward in the design view's history; an entry that is where the design caret
  // already stands is passed over, so each step moves the caret.
  void DesignHistoryBack();
  void DesignHistoryForward();
  CElemLocLog& GetLocationHistory() { return m_locationHistory; }

 private:
  class CLocationTarget : public CElemLocLog::CTarget {
   public:
    explicit CLocationTarget(CMainFrame* frame) : m_frame(frame) {}
    void RestoreLocRange(const CElemLoc& start, const CElemLoc& end) override;

   private:
    CMainFrame* m_frame;
  };
  CLocationTarget m_locationTarget{this};
  CElemLocLog m_locationHistory;
  // The document whose text the source container holds (set when it was loaded into it).
  CString m_sourceContDocument;

  // The working-copy names this editor holds, so that no other editor writes or deletes them,
  // and the numbered ones the user was told about (once each).
  CWorkingCopyLock m_workingCopyLock;
  std::set<std::string> m_toldWorkingCopies;

  // ---- the scrapbook (MainFrame_Scrapbook.cpp) ----
 public:
  // 32937: a second editor started on the scrapbook page; the user is told when it cannot be.
  void OnOpenScrapbook();

  // ---- anchor target (MainFrame_AnchorTarget.cpp) ----
  // 138: the element that the anchor at the selection points to ("#name" or "#id") is
  // selected in both views; nothing outside an anchor or for a reference elsewhere.
  void OnShowAnchorTarget();

  // ---- status-bar prompts and the splash (MainFrame_StatusBar.cpp) ----
  // WM_MENUSELECT: the prompt of the highlighted item, the idle text when the menu closes.
  LRESULT OnMenuSelectPrompt(WPARAM wParam, LPARAM lParam);
  // WM_SETMESSAGESTRING: the prompt (or text) in the status bar's first part.
  LRESULT OnStatusPrompt(WPARAM wParam, LPARAM lParam);
  // At the first showing, unless the settings run on their built-in defaults: the splash over
  // the window until the design page is complete.
  void ShowSplash();
  class CSplashWnd* GetSplash() const { return m_splash.get(); }

  // ---- the colour dialog (MainFrame_ColourDialog.cpp) ----
  // The editor's one colour dialog, its window made hidden on first use and lent to every
  // window that asks for a colour.
  CColDlg2* GetColorDialog() override;

 private:
  struct CSplashDeleter {
    void operator()(class CSplashWnd* splash) const;
  };
  std::unique_ptr<class CSplashWnd, CSplashDeleter> m_splash;

  // ---- progress while a page opens (MainFrame_OpenProgress.cpp) ----
 public:
  // From the design view being told to load a page until both views show it and are
  // confirmed: the status bar's first part names the page being opened, painted at once so it
  // shows through the long steps of a large page, and the cursor is the wait cursor. Ended
  // once; an open that starts while another runs takes the progress over.
  void BeginOpenProgress(LPCWSTR path);
  void EndOpenProgress();
  BOOL IsOpenInProgress() const { return m_openInProgress; }
  // The design view's page loads the frame began (opens, new documents, reloads from the
  // source), counted: a wait for one load acts only while no later load has replaced it.
  unsigned GetDesignLoad() const { return m_designLoads; }

 private:
  BOOL m_openInProgress = FALSE;
  unsigned m_designLoads = 0;
  // Every page load of the frame's begins here: the design view is told to load `url`, and
  // the design rebuild still queued for the page shown (an edit's, a second away) is given up,
  // since it would write that page over the one coming.
  void BeginDesignLoad(CDesignView& view, LPCWSTR url);
  // For the wait of the load just begun: whether a later load has replaced it.
  std::function<bool()> LoadOvertaken() const;

  // The colour dialog (MainFrame_ColourDialog.cpp).
  struct CColourDialogDeleter {
    void operator()(CColDlg2* dialog) const;
  };
  std::unique_ptr<CColDlg2, CColourDialogDeleter> m_colourDialog;

  // ---- image-map editor (MainFrame_ImageMap.cpp) ----
 public:
  // The image window of the clickable-map editor with its area editor, made hidden on first use
  // and destroyed with the frame; null when its window cannot be made.
  CClickMap1* GetClickMap();
  // Command 33344: opens the clickable-map editor (nothing while it is open).
  void OnInsertClickableMap();

 private:
  struct CClickMapDeleter {
    void operator()(CClickMap1* window) const;
  };
  std::unique_ptr<CClickMap1, CClickMapDeleter> m_clickMap;

  // ---- link-and-anchor panel (MainFrame_InsAnchor.cpp) ----
 public:
  // The panel of the insert-link button, which takes the drops of its icons on the views.
  IAnchorDropHandler* GetAnchorDropHandler() override;

  // ---- a large page's open: the full update in slices, input held meanwhile
  //      (MainFrame_OpenSlices.cpp, MainFrame_OpenInput.cpp) ----
 public:
  // The full design-to-source update of a page being opened, or asked for with the [↓] button,
  // its menu item or its key: a large page is read into the element tree and its source written
  // a slice at a time between the messages of the loop, so the window keeps painting and the
  // status bar says how far it got; the input waits for the end. A small page, or an update
  // that the program asks for itself, is done before this returns.
  void StartFullUpdateInSlices();
  bool IsFullUpdateInSlices() const;
  // Runs what is left of an update in slices at once: for a caller about to read or replace the
  // source text, which must be whole.
  void FinishFullUpdateNow();
  // Keys, characters, mouse buttons and menu commands for the editor's windows while a page
  // opens are kept and handed on in order once both views show it, so that nothing typed lands
  // in the previous page's source (which the new one replaces) or saves it under the new name.
  // Whichever way an open ends (shown, given up, failed, an exception, the frame gone) the hold
  // ends; it also ends, the update finished at once, when it keeps kMaxHeldInput messages or
  // when the open has not moved on for kHeldInputPatienceMs.
  bool HoldInputWhileBusy(MSG* msg) override;
  bool IsHoldingInput() const;
  size_t GetHeldInputCount() const;
  static constexpr size_t kMaxHeldInput = 2048;
  static constexpr DWORD kHeldInputPatienceMs = 20000;

 private:
  // The steps of the full update around the reading and the writing (MainFrame_Sync.cpp).
  CRichSView* PrepareFullUpdate(IHTMLDocument2** document);
  void CompleteFullUpdate(CRichSView* edit);
  // The frame's timers of the slices and of the hold: true when the id was one of them.
  bool OnOpenTimer(UINT_PTR id);
  void RunUpdateSlice(bool toTheEnd);
  // Gives up an update under way (its slices, its wait cursor); the state stays "design
  // changed".
  void EndUpdateSlices();
  // The hold of one open: begun with its progress, ended with it or by its limits.
  void BeginInputHold();
  void EndInputHold();
  void ReleaseHeldInputNow();
  void WatchInputHold();
  void ScheduleHeldInput();
  void ReplayHeldInput();
  // Held messages for windows that went are let go; the frame's own going lets go of all.
  void DropHeldInput();
  // The flag the loop reads set from the hold as it now stands.
  void NoteInputHold();
  struct COpenSlices;
  struct COpenSlicesDeleter {
    void operator()(COpenSlices* slices) const;
  };
  COpenSlices& OpenSlices();
  std::unique_ptr<COpenSlices, COpenSlicesDeleter> m_openSlices;
};

// The program a second editor is started from: empty for this program's own file. Tests name
// the built editor. UI thread only.
inline constinit ServiceSlot<const char16_t*> g_editorProgramFile{"editor program file"};

// The makers of the frame's class dialogs and tool dialogs (SetClassDialogMaker,
// SetToolDialogMaker): filled at start-up (tests fill their own), read on the UI thread.
inline constinit ServiceSlot<CMainFrame::ClassDialogMaker> g_classDialogMaker{"class dialog maker"};
inline constinit ServiceSlot<CMainFrame::ToolDialogMaker> g_toolDialogMaker{"tool dialog maker"};

// The start-up registrations of the frame's dialogs, which the widgets' dialogs library makes:
// the class paste and class clear dialogs; the template snippets and media insertion dialogs
// with the colour chooser of the source view's value commands and completion. A maker already
// registered (a test's own) stays. UI thread only.
void RegisterClassDialogs();
void RegisterSourceTools();
