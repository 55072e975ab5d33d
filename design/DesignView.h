#pragma once
// CDesignView: the upper (or left) pane of the main frame's splitter, an HTML view that shows
// the open page through the rendering engine. The page is never put into the engine's own
// editing mode; the program's editing layer works on it. This file group holds the hosting
// (creation, download control, navigation, page readiness) and the document services the main
// frame calls around loads and full updates; input and editing are added by their own groups.
//
// Threads: UI thread only, like the engine it hosts.
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/paint/BehaviorInterfaces.h"
#include "platform/mfc/HtmlView.h"
#include "platform/mfc/String.h"

#include <memory>
#include <string>

#include "design/DesignPageMutations.h"
#include "document/IMainDesignView.h"
#include "element/ElementViewServices.h"
#include "foundation/FrameRoles.h"
#include "foundation/StyleChange.h"
#include "text/ElemLoc.h"

class CBehave;
class IQuickStylePanel;
class ISizingBar;
class IGridOverlay;
class CProcessSelectDrag;
class CElemLocLog;
class CWebControlSite;
class CDataObj;
class CElementPtr;
class CMarkupPtr;
struct IElementBehaviorFactory;
class CMLangConv;
class CStrArray;
class ITableBehaviors;

class CDesignView : public CHtmlView, public IMainDesignView, public IDesignViewSelection {
  DECLARE_DYNCREATE(CDesignView)

 public:
  CDesignView();
  ~CDesignView() override;

  // ---- hosting (DesignView.cpp) ----
  // The download-control flags answered for DISPID_AMBIENT_DLCONTROL; every other ambient
  // property first adds the no-scripts, no-behaviours, silent… bits for good (the page must
  // never run active content, whatever the settings allowed) and goes to the base class.
  BOOL OnAmbientProperty(COleControlSite* site, DISPID id, VARIANT* value) override;
  DWORD GetDownloadControlFlags() const { return m_dwDownloadControl; }
  // Navigates to "about:blank" and makes the control silent.
  void OnInitialUpdate() override;
  // After every completed page: drops go to the program's drop target, never the engine's.
  void OnDocumentComplete(LPCWSTR url) override;

  // A URL or file path, with no flags, target frame, headers or post data.
  void Navigate(LPCWSTR url);
  // The current document as IHTMLDocument2 with a reference for the caller, or null.
  void GetDocument2(IHTMLDocument2** document) const;
  // 1 when the parent frame's active view is this view (same window).
  int IsActiveView() const;
  // The document's scroll position into the saved members / the window back to them; both do
  // nothing without a document.
  void SaveScrollPosition();
  void RestoreScrollPosition();

  // ---- page readiness (DesignView.cpp) ----
  // Starts a timer object that polls for the page and, once it is complete, calls
  // PostDocumentReady; the timer table keeps the object alive until it stops. Every initial
  // update the class library sends starts one.
  void StartPageReadyWait();
  // Posts APN_DESIGN_PAGE_READY (lParam 0) to the parent frame window.
  void PostDocumentReady();
  // 1 when the BODY element's readyState is "complete"; 0 without document, body or another state.
  int IsBodyComplete() const;

  // ---- document services (DesignView_Document.cpp) ----
  // Removes the elements the engine made of stray end tags: a tag name beginning with "/" goes
  // with its content; an empty tag name loses only its tags.
  void RemoveBogusEndTagElements();
  // Moves an existing Content-Type META to the front of its parent; without one, inserts a
  // META declaring utf-8 at the start of HEAD.
  void EnsureUtf8Charset();
  // The document's prolog (its text in front of "<HTML", from its first "<") followed by the
  // outer HTML of the HTML element; `text` stays unchanged without a document.
  void GetSourceText(CString& text) const;
  // What GetSourceText's text holds in front of its first "<html" (any case), from the page's
  // nodes in front of the html element alone; empty when "<html" is missing or first.
  CString GetPrologText() const;
  // The same for an edit's commit to carry, kept while the page's html element and charset
  // stay (a typed key never changes the nodes in front of it); null when the page's first
  // element is not html, whose prolog only the whole page's text tells.
  const CString* PrologToCarry() const;
  // Whether a page beginning with `prolog` is laid out in the mode of the page shown (quirks
  // or standards, which a DOCTYPE decides); true without a page.
  bool ReadsInPageMode(const CString& prolog) const;
  // The changes of the page since the last call, for an edit's commit to hand on; listening
  // begins with the page's load.
  CPageMutations TakePageMutations();
  // Replaces the whole content of the document's markup container by the HTML.
  void ReplaceDocumentContent(LPCWSTR html);
  // Appends the names of every attribute an element of the tag has, specified or not.
  void GetAttributeNamesOfTag(LPCWSTR tag, CStrArray& names) const;

  // ---- the frame's roles ----
  // Handed by the frame that shows the view in its splitter, right after making it. A view
  // shown elsewhere has none and leaves the frame's part of its work (the other pane, the
  // frame's commands and charset) undone.
  // The roles of the frame that shows the view; the first time, with the view's window made,
  // the panels that edit its page through them are made too.
  void GiveRoles(const FrameRoles& roles);
  const FrameRoles& Roles() const { return m_roles; }
  // The frame's history of design locations, handed only to the design view the frame shows
  // in its splitter: the view records each change of its own selection there itself. Holding
  // it makes the view the frame's design view, whose selection the source view follows.
  void KeepLocationsIn(CElemLocLog* log) { m_locationLog = log; }
  bool IsFramesView() const { return m_locationLog != nullptr; }
  // The start of the own selection recorded in the frame's history (a view without one has
  // none to keep).
  void RecordLocation();

  // ---- behaviours (DesignView_Behaviors.cpp) ----
  // Creates the 2-D edit behaviour object and keeps the view's one reference to its factory.
  void CreateBehaviorObject();
  // Drops that reference, so that the object goes once the engine has released its own.
  void ReleaseBehaviors();
  // The factory the 2-D edit panel attaches the behaviour with (no reference added); null
  // before the window was created and after ReleaseBehaviors.
  IElementBehaviorFactory* GetBehaviorFactory() const { return m_behaveFactory; }
  CBehave* GetBehaviorObject() const { return m_behave; }
  // The cookie of the element the 2-D edit panel attached the behaviour to; the panel's own.
  LONG m_2DEditCookie = 0;

  // ---- table behaviours (DesignView_Tables.cpp) ----
  // The behaviours on the page's tables while the table bar is shown, made on first use by the
  // registered maker; null when table editing is not registered.
  ITableBehaviors* GetTableBehaviors();
  // A mouse message for the table under the pointer, or an arrow key while a table holds a
  // cell selection; nonzero when a table took it and the view's own handling must not run.
  int RouteToTables(const MSG* msg);
  // After the view's own hover cursor: the table zone's cursor, when a table is there.
  void SetTableCursor(const MSG* msg);

  // ---- input (DesignView_Input.cpp) ----
  // Keys, characters, mouse and input-method messages of the view and the engine's window in
  // it, before the engine sees them: the selection controller places the input method's
  // window, the wheel scrolls, typed characters and editing keys become edits of the page,
  // and input-method results are inserted; what is not consumed goes to the HTML view.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The key table of the view (WM_KEYDOWN only); nonzero when the key was handled.
  int OnKeyDown(const MSG* msg);
  // Backspace or Delete on a chosen element: the element goes (never the page's root or BODY),
  // its neighbour is chosen next, one undo step.
  void RemoveSelectedElement(IHTMLElement* selected);
  // Typing while an element of an HTML5 kind is selected appends to its text.
  void InsertChar(WCHAR character);
  void InsertCharAtCaret(WCHAR character);
  void ShowCaretAtSelection();
  // A result string of the input method addressed to the design view: inserted at the own
  // selection; nonzero when inserted.
  int OnImeComposition(const MSG* msg);
  void InsertTextAtSelection(LPCWSTR text, IHTMLElement** element = nullptr);
  void InsertHtmlAtSelection(LPCWSTR html, IHTMLElement** element = nullptr);
  bool InsertLineBreak();  // false when the page had no place for it
  void InsertLineBreakHtml();
  // The synchronisation hears the page's keys from the view as it gets them (HandKeyToSync),
  // the rest through the message loop; an input-method result inserted here is queued by the
  // view itself.
  void QueueCaretForSync();
  void HandKeyToSync(UINT key);
  // What a key at the own selection edits, asked once as the key is seen: the element that
  // holds both ends of the own selection (null when there is none); true when an element is
  // chosen, whose removal by Backspace or Delete the view commits itself.
  bool GetKeyPlace(CElementPtr& common);
  void OnPanelArrowKey(UINT key);

  // ---- element and own selection (DesignView_Selection.cpp) ----
  int GetSelectedElement(IHTMLElement** element);
  void SelectElement(IHTMLElement* element);
  void SelectElementIfAllowed(IHTMLElement* element);
  // The main frame's selection lock; no command sets it yet, so it reads as clear.
  int IsSelectionLocked() const { return 0; }
  void ClearSelectedElement();
  // The selected element, else the caret's element; null when there is none.
  void GetTargetElement(IHTMLElement** element);
  int IsPointOnSelectedElement(POINT point);
  void GetSelectionStartElement(IHTMLElement** element);
  void SetSelectionRange(IHTMLDOMRange* range);
  // IMainDesignView's form of the two above: with notify the selection synchronisation is told.
  void SetSelectionRange(IHTMLDOMRange* range, int notify) override;
  void SetSelectionRangeNotify(IHTMLDOMRange* range);
  void SetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end);
  void SetSelectionPointersQuiet(IMarkupPointer* start, IMarkupPointer* end);
  void SetSelectionTxtRange(IHTMLTxtRange* range);
  void SetSelectionTxtRangeNotify(IHTMLTxtRange* range);
  void GetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end);
  void CopySelectionTo(IHTMLDOMRange* range) override;
  void GetSelectionRange(IHTMLDOMRange** range);
  // Whether the own selection is a caret or a chosen element, not text: a command given then
  // keeps every character of the page.
  bool HoldsNoText();
  // Moves the text range over the own selection; nothing for a null text range.
  void SelectionToTxtRange(IHTMLTxtRange* range);
  void RefreshBillboards();
  // Ends whatever the mouse was doing in the view: the scroll-bar drag, the capture and the
  // auto-scroll.
  void CancelDrag() override;
  CProcessSelectDrag* GetSelectDrag() const { return m_selectDrag.get(); }
  // The quick-style panel over the billboards; its window is made with the view's. Null when no
  // maker is registered or its window could not be made.
  IQuickStylePanel* GetBillWnd() const { return m_billWnd.get(); }
  // IMainDesignView and IDesignViewSelection: the toolkits reach the own selection here.
  void MoveCaretToPointer(CMarkupPtr& pointer) override;
  void SelectMarkupRange(IHTMLDocument2* document, IMarkupPointer* start, IMarkupPointer* end) override;
  // The rest of what the toolkits ask of the view (DesignView_Toolkit.cpp).
  HWND GetViewWindow() override;
  void GetShownDocument(IHTMLDocument2** document) override;
  void SelectPointers(IMarkupPointer* start, IMarkupPointer* end, int notify) override;
  void InsertHtml(LPCWSTR html) override;
  void InsertText(LPCWSTR text) override;
  void InsertHtmlAtDragCaret(LPCWSTR html) override;
  void InsertTextAtDragCaret(LPCWSTR text) override;
  void DeleteSelection() override;
  void GetCaretElementPtr(CElementPtr& element) override;
  void GetDragCaretElementPtr(CElementPtr& element) override;
  void GetSelectionStartElementPtr(CElementPtr& element) override;
  BOOL DragCaretInText() override;
  void ApplyStyleToRange(IHTMLDOMRange* range, LPCWSTR declaration, int mode) override;

  // ---- clipboard (DesignView_Clipboard.cpp) ----
  // The clipboard's HTML fragment, else its Unicode text, else its plain text, at the own
  // selection; the element the insertion produced.
  void PasteFromClipboard(IHTMLElement** element = nullptr);
  // The clipboard's HTML fragment before the element's start; nothing without HTML.
  void PasteIntoElement(IHTMLElement* element);
  // Both answer whether the clipboard took the copy.
  BOOL CopySelection();
  BOOL CopySelectedElement();
  // Deletes the own selection's contents (copying first is the frame's command); the element
  // at the caret afterwards.
  void CutSelection(IHTMLElement** element = nullptr);

  // ---- dragging out of the page (DesignView_Drag.cpp) ----
  // The page's drag start: the engine's drag is cancelled and, unless the mouse is over a
  // table, the own selection is dragged.
  void OnDragStartNotify();
  int IsPointOverTable(POINT point) const;
  // The own selection dragged between two markers; a move takes the marked span out of the
  // page, anything else leaves the page as it was.
  void DragSelection();
  // The element dragged whole; a move removes it. BODY is never dragged.
  void DragElement(IHTMLElement* element);
  void MarkSelectionForDrag();
  void ExtractDragMarkedRange();
  void RemoveDragMarks();
  // While the page's own drag runs, a drop on the page leaves its edit to the drag, which
  // commits what the drop and the move did together once the drag is over.
  BOOL IsOwnDragRunning() const { return m_ownDrag != OwnDrag::None; }
  void NoteOwnDragDroppedOnPage() { m_ownDrag = OwnDrag::DroppedOnPage; }

  // ---- styles and classes (DesignView_Styles.cpp) ----
  // A property on the selected element, else over the text of the own selection (which may
  // wrap it in styled elements), the own selection kept; the element styled.
  void ApplyStyleToSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element = nullptr);
  // A numeric property stepped by a signed amount (set to a value), on the selected element,
  // else over the own selection through the page's document helper.
  void StepStyleOfSelection(LPCWSTR property, int step, IHTMLElement** element = nullptr);
  void SetStyleOfSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element = nullptr);
  // A panel's style change: on its target element, or over the own selection (the selected
  // text, or the blocks it covers); gives the element whose source must be regenerated. With
  // `start` and `end`, they receive the own selection as it then stands, which the source
  // selection follows: false when it could not be read. The page is painted anew afterwards.
  // `heard` receives the page's changes since the last ones handed (TakePageMutations).
  bool SetStyleChange(const StyleChange& change, IHTMLElement** element, CElemLoc* start, CElemLoc* end,
                      CPageMutations* heard = nullptr);
  void OnClearStyle(IHTMLElement** element = nullptr);
  void OnClearClass(IHTMLElement** element = nullptr);
  // The HTML after the last child of HEAD, when that child is an element.
  void InsertHtmlAfterHeadEnd(LPCWSTR html);
  // The page paints itself again at the next paint. A change written through the element's
  // style changes the layout but tells no window; whoever wrote it calls this once done.
  void RepaintPage();

  // ---- locations (DesignView_Locations.cpp) ----
  // The two ends of the own selection as location records; 0, or -2 on any failure.
  int GetSelection(CElemLoc& start, CElemLoc& end);
  // The own selection's start as a location record where it stands: a caret after a text's
  // last character stays in that text (the records of GetSelection take a caret on to the
  // character after it, past the tags between). 0, or -2 on any failure.
  int GetCaretPlace(CElemLoc& at);
  // Makes the span between two records the own selection, or selects the element itself.
  void SelectLocRange(const CElemLoc& start, const CElemLoc& end);
  // As SelectLocRange through a text range, the selection synchronisation told.
  void RestoreLocRange(const CElemLoc& start, const CElemLoc& end);
  void GetElementCharSpan(IHTMLElement* element, int& start, int& end);
  // The element's span as {start offset, length, 0, 0}; the result of placing the end pointer.
  int MeasureElement(IHTMLElement* element, int span[4]);
  int CharOffsetOfPosition(LONG position);
  int PointerAtCharOffset(CMarkupPtr& pointer, int offset, int blanks);
  void PositionPointerAtLoc(CMarkupPtr& pointer, const CElemLoc& location);
  void PositionRangeAtLoc(IHTMLDOMRange* range, const CElemLoc& location);
  int NormalizeSelectionPointers(CMarkupPtr& start, CMarkupPtr& end);
  // The record's element is the one the pointer stands in, and the pointer's place in it is
  // counted from the child before it (then element2; visible stays 0) or from the element's
  // start (visible and visible2 alike); false when the element or the pointer cannot be placed.
  bool CountLocation(CElemLoc& location, CMarkupPtr& pointer);
  static int IsEditableLocation(const CElemLoc& location);
  void GetCaretElement(IHTMLElement** element);

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam);
  void OnDestroy();

  // ---- hosting: handlers ----
  int OnCreate(LPCREATESTRUCT cs);
  // WM_INITIALUPDATE: the initial update, then the page-ready wait.
  LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
  // A failure while the engine takes the focus must not take the editor down.
  void OnSetFocus(CWnd* oldWnd);
  // The engine's window draws the page; the view's own window only needs validating.
  void OnPaint();

  FrameRoles m_roles;
  bool m_rolePartsMade = false;  // the panels made with the first roles handed
  // The prolog PrologToCarry last read, with the html element and the charset it was read
  // under (the element held, so that no later element can take its address).
  mutable CComPtr<IUnknown> m_prologRoot;
  mutable std::string m_prologCharset;
  mutable CString m_prolog;
  CDesignPageMutations m_pageMutations;
  CElemLocLog* m_locationLog = nullptr;

  // ---- hosting: members ----
  DWORD m_dwDownloadControl = 0x40000010;  // DLCTL_SILENT | DLCTL_DLIMAGES until the settings say
  LONG m_savedScrollLeft = 0;
  LONG m_savedScrollTop = 0;

  // ---- behaviours: members ----
  CBehave* m_behave = nullptr;                       // kept alive by the factory reference
  CComPtr<IElementBehaviorFactory> m_behaveFactory;  // the view's one reference

  // ---- table behaviours: members ----
  std::unique_ptr<ITableBehaviors> m_tables;

  // ---- selection controller ----
  // The view's one controller, made and destroyed with the view.
  std::unique_ptr<CProcessSelectDrag> m_selectDrag;

  // ---- locations: members ----
  // GetSelection's last answer and what it was worked out from: the page, its version (every
  // change of any node counts) and the own selection's two ends. A key asks for it more than
  // once (the location history, the source caret), and on a deep page each answer counts
  // along the whole path to the caret. The nodes are held, so no other node takes their
  // addresses. UI thread only, like the view.
  struct CSelectionAnswer {
    CComPtr<IUnknown> page;
    unsigned long long version = 0;
    CComPtr<IUnknown> startNode, endNode;
    size_t startOffset = 0, endOffset = 0;
    bool operator==(const CSelectionAnswer& other) const;
  };
  // What the own selection's answer would be worked out from now; false when it cannot be told.
  bool SelectionAnswerKey(CSelectionAnswer& key);
  // GetSelection's answer worked out afresh.
  int WorkOutSelection(CElemLoc& start, CElemLoc& end);
  CSelectionAnswer m_selectionKey;
  bool m_selectionKept = false;
  CElemLoc m_selectionStart, m_selectionEnd;
  // The page's own drag: none, running, or running with its drop taken by the page.
  enum class OwnDrag { None, Running, DroppedOnPage };
  OwnDrag m_ownDrag = OwnDrag::None;
  // The drag of the data from the page; the effect the drop performed.
  DWORD RunOwnDrag(CDataObj* data);
  // After the page's own drag: a drop on the page or a move out of it changed the page, which
  // waits for the full update as one undo step.
  void CommitOwnDrag(DWORD effect);

  // ---- quick-style panel ----
  // Made in OnCreate through the registered maker, its window a hidden child of the view's.
  std::unique_ptr<IQuickStylePanel> m_billWnd;

  // ---- sizing bar ----
  // Made in OnCreate through the registered maker, its window a hidden child of the view's;
  // the selection controller gives it the selected element.
  std::unique_ptr<ISizingBar> m_sizingWnd;

 public:
  // The sizing bar; null when no maker is registered or its window could not be made.
  ISizingBar* GetSizingWnd() const { return m_sizingWnd.get(); }

  // ---- grid overlay (DesignView_GridOverlay.cpp) ----
  // The buttons that edit a guided grid container on the page; null when no maker is
  // registered or its windows could not be made.
  IGridOverlay* GetGridOverlay() const { return m_gridOverlay.get(); }
  // Tells the overlay which element is selected now (none: null); after each mouse or key
  // message the view handled.
  void UpdateGridOverlay();

 protected:
  std::unique_ptr<IGridOverlay> m_gridOverlay;
  void CreateGridOverlay();
  void DestroyGridOverlay();

 public:

 protected:
  bool GetPrologAndHtmlTag(CString& text) const;

  // ---- control site ----
  // The host handler the engine asks (context menu, drop target, host flags); one reference,
  // made with the window and let go with it.
  CWebControlSite* m_controlSite = nullptr;

 public:
  CWebControlSite* GetControlSite() const { return m_controlSite; }
};

// The bits every ambient query other than the download-control one adds to the flags:
// DLCTL_SILENT, DLCTL_NO_CLIENTPULL, DLCTL_NO_BEHAVIORS, DLCTL_NO_RUNACTIVEXCTLS, DLCTL_NO_JAVA
// and DLCTL_NO_SCRIPTS.
constexpr DWORD kDesignViewLockedDownload = 0x60008380;
