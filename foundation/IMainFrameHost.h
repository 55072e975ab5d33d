#pragma once
// IMainFrameHost: what every window below the main frame asks of it. The views, the widgets'
// dialogs, the panels, the tables, the insertion dialogs and the application object reach the
// frame here and nowhere else: the frame implements this interface and registers itself in
// g_mainFrameHost when it is made (and removes itself when it goes), so nothing below it looks
// the main window up or names its class. Code written later that needs the frame adds what it
// needs here, and the frame implements it.
//
// The views' classes are only named: a caller that uses the view or the source edit it is given
// includes their headers, which lie above this library.
//
// The synchronisation between the two views is not here but in IViewSync, which the
// synchronisation unit the frame makes fills.
//
// Threads: the frame and every caller run on the UI thread.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/win/WinTypes.h"

struct IHTMLDocument2;
struct IHTMLElement;
class CDesignView;
class CETreeImpl;
class CFrameWnd;
class CMLangConv;
class CRichSView;
class CString;
class CTimedBackup;
class CWnd;

class IMainFrameHost {
 public:
  virtual ~IMainFrameHost() = default;

  // ---- the frame's window ----
  // The frame as a window: the owner of dialogs, the target of its commands, its rectangle.
  virtual CFrameWnd* GetFrameWnd() = 0;

  // ---- the two views and the open page ----
  // The design view, pane (0,0) of the splitter; null before it exists.
  virtual CDesignView* GetDesignView() const = 0;
  // The source view's edit control; null before it exists.
  virtual CRichSView* GetSourceEdit() const = 0;
  // The design view's document with a reference for the caller: 0 when found, 1 (null) when not.
  virtual int GetDesignDocument(IHTMLDocument2** document) const = 0;
  // Whether the frame's active view is the design view.
  virtual bool IsDesignViewActive() const = 0;
  virtual void ActivateDesignPane() = 0;
  virtual void ActivateSourcePane() = 0;
  // The element tree that ties design elements to source offsets.
  virtual CETreeImpl* GetElementTree() const = 0;
  // The charset service the open document was read with.
  virtual CMLangConv& GetMLangConv() const = 0;

  // ---- the document ----
  // The user changed the page (in either view, by a drop, a dialog or a panel).
  virtual void MarkModified() = 0;
  // After a command changed the design page: marks the document and regenerates the element's
  // source; without an element, or when that fails, the design is marked as changed.
  virtual void SetModifiedAndRefresh(IHTMLElement* element) = 0;
  // A snapshot of the source text for undo, named for the reader of the calling code.
  virtual void TakeSourceSnapshot(LPCWSTR label) = 0;
  // The design view's setter of one property over its selection; gives the element whose source
  // must be regenerated (null when none).
  virtual void ApplyInlineStyle(LPCWSTR property, LPCWSTR value, IHTMLElement** element) = 0;
  // Writes the source text with a non-editable BODY over the design working copy, for the
  // preview to load; FALSE without a source view or before there is a working copy.
  virtual BOOL MakePreviewHtml() = 0;
  virtual const CString& GetDesignWorkingPath() const = 0;
  // The timed backup of the source text (also written when the program fails).
  virtual CTimedBackup& GetTimedBackup() = 0;
  // After a fault the text was written as a backup: the crash journal needs to keep it no longer.
  virtual void JournalTextKept() = 0;

  // ---- full updates and the synchronisation state ----
  // The commands [↓] and [↑]: the whole other side rebuilt.
  virtual void OnUpdateAllDesignToSource() = 0;
  virtual void OnUpdateAllSourceToDesign() = 0;
  // -1 before the first update, 0 in step, 1 design changed, 2 source changed, 3 source
  // restored by undo or redo.
  virtual int GetSyncState() const = 0;
  // True when the views are in step; else tells the user which full update to press.
  virtual bool CheckInSync() = 0;
  // After a dialog wrote into the source text: the design view is reloaded a second later.
  virtual void ScheduleDesignRefresh() = 0;
  // After the find dialog replaced text in the source.
  virtual void FollowSourceReplacement() = 0;
  // The index of the first hit at or after start in the source view's text, or -1.
  virtual int FindInSource(LPCWSTR text, BOOL matchCase, BOOL wholeWord, int start) const = 0;

  // ---- commands ----
  virtual void OnEditUndo() = 0;
  virtual void OnEditRedo() = 0;

  // ---- bars, menus, the table bar and completion ----
  virtual BOOL IsToolBarCustomizing() const = 0;
  // The main tool bars' panels: hidden by a press outside them, shown for the button under
  // the mouse (the application's pre-translation hands over every press and move).
  virtual void HideAssistPanelOnClick(const MSG& msg) = 0;
  virtual void TrackAssistPanel(const MSG& msg) = 0;
  // Gives a pop-up menu the pictures the frame's menu manager made for the main menu.
  virtual void LendMenuImages(HMENU menu) = 0;
  // Hides the table bar, so that no table of the page keeps its behaviour.
  virtual void HideTableBar() = 0;
  // The completion pop-up of the source view; null while there is none.
  virtual CWnd* GetCompletionPopup() const = 0;

  // ---- style panels: the step panels of margin and padding ----
  // The design view's stepper: adds `step` to a numeric property of the selected element, or of
  // the elements the selection covers; gives the element whose source must be regenerated.
  virtual void StepBlockStyle(LPCWSTR property, int step, IHTMLElement** element) = 0;

  // ---- the design view's location history and the element tree after design edits ----
  // The design view's own selection changed: its start becomes the newest design location.
  // A frame that keeps no history does nothing.
  virtual void RecordDesignLocation() {}
  // After Enter, Backspace, Delete, paste or cut in the design view: the element tree analyses
  // afresh the node of the element at the design selection's start.
  virtual void ReanalyseSelectedElement() {}

  // ---- the colour dialog ----
  // The editor's one colour dialog (panels/ColDlg2.h), made on first use; null without a frame
  // that has one.
  virtual class CColDlg2* GetColorDialog() { return nullptr; }
  // The attribute (name with its leading blank, quoted value) is written into the element's
  // start tag at the next full design-to-source update.
  virtual void InsertAttributeIntoSource(IHTMLElement* /*element*/, LPCWSTR /*name*/, LPCWSTR /*value*/) {}
  // ---- the element caption switches ----
  // The check marks of the element caption panel (caption and frame of the selected element,
  // of its parent, of its siblings), which the design view takes over whenever it selects an
  // element; false when there is no such panel (the options then stay as they are).
  virtual bool GetCaptionOptions(int& selected, int& parent, int& siblings) const {
    (void)selected, (void)parent, (void)siblings;
    return false;
  }
  // ---- the link-and-anchor panel ----
  // The panel of the insert-link button, which takes the drops of its own icons; null when
  // there is none.
  virtual class IAnchorDropHandler* GetAnchorDropHandler() { return nullptr; }
  // ---- the 2-D Edit window ----
  // The 2-D Edit window was closed: dragging of positioned elements ends and the window hides.
  virtual void End2DPositioning() {}
  // ---- 2-D Edit: dragging a positioned element ----
  // A drag with 2-D positioning on would put the element's border box at rect (in the
  // coordinates of its offsetLeft and offsetTop): the 2-D Edit window shows the place and
  // adjusts the rectangle in place. A frame without the window leaves it.
  virtual void Adjust2DDragRect(IHTMLElement* /*element*/, RECT* /*rect*/) {}
  // ---- input held while a page opens ----
  // Asked by the loop's pre-translation for every message before anything else sees it: true
  // when the frame took the message (input for the editor's windows while a page opens) to
  // hand it on once the page is shown; the message is then not handled now.
  virtual bool HoldInputWhileBusy(MSG* /*msg*/) { return false; }
};

// The main frame while it exists: set by its constructor, emptied by its destructor. Tests
// put a fake in with a ScopedServiceOverride.
inline constinit ServiceSlot<IMainFrameHost*> g_mainFrameHost{"main frame"};

// The maker of the main frame the application object loads at start-up (a new frame, not yet
// created); the program's start-up registers it.
using MainFrameMaker = CFrameWnd* (*)();
inline constinit ServiceSlot<MainFrameMaker> g_mainFrameMaker{"main frame maker"};
