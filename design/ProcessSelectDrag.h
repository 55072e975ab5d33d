#pragma once
// CProcessSelectDrag: the design view's own mouse layer and the holder of its own selection
// and drop caret. The view hands it the page's button and move messages before the engine sees
// them; it decides what a press, a move and a release mean (a caret, text selected by dragging,
// Shift extending the selection, an element chosen by a click on it or on its edge, a drag of
// the selection or of the element), scrolls the page itself (auto-scroll while a selection
// drag leaves the view, the scroll-bar drag, the wheel) and serves typing at the selection.
//
// Threads: UI thread only. The program-wide list of controllers is touched on the UI thread
// only (constructors, destructors and the auto-scroll timer procedure).
#include "design/DragCaret.h"
#include "design/ImeHolder.h"
#include "design/Sel.h"
#include "element/ElementPtr.h"
#include "platform/mfc/Rect.h"

class CDesignView;
class CEditBehave;
class IViewSync;

class CProcessSelectDrag : public ISelOwner {
 public:
  explicit CProcessSelectDrag(CDesignView* view);
  virtual ~CProcessSelectDrag();
  CProcessSelectDrag(const CProcessSelectDrag&) = delete;
  CProcessSelectDrag& operator=(const CProcessSelectDrag&) = delete;

  // ---- messages (ProcessSelectDrag_Mouse.cpp) ----
  // WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE and the keys the view leaves: 1 when consumed
  // (the engine never sees the message), 0 to let it pass.
  int HandleMessage(const MSG* msg);
  // A press at a screen point with the message's key state; 1 when consumed.
  virtual int OnButtonDown(POINT screen, WPARAM keys);
  int OnButtonUp(POINT screen);
  // A double click on text selects the word under it.
  int OnDoubleClick(POINT screen);
  // The element whose edge is under the mouse is handed out (null when none or not asked).
  int OnMouseMove(POINT screen, WPARAM keys, CElementPtr* edgeElement = nullptr);
  // The keys the view's own key table leaves (ProcessSelectDrag_Keys.cpp); 1 when handled.
  virtual int OnKeyDown(const MSG* msg);
  // A caret at the message's point without asking for the selection sync.
  virtual void PlaceCaretAtMessagePoint(POINT screen);

  // ---- hit tests at a point in the page window's client coordinates ----
  // BODY when the engine answers BODY, else the deepest (or smallest) element there.
  void ElementUnder(POINT client, CElementPtr& element) const;
  int IsOnElementEdge(POINT client, CElementPtr* element = nullptr) const;
  int IsOnText(POINT client) const;
  // Tested on a clone of the selection taken before the press changed anything.
  int IsInSelectedText(POINT client, IHTMLDOMRange* selection) const;
  // The controller's view is the one the toolkits and the main frame work with.
  int IsMainView() const;

  // ---- the selected element (ProcessSelectDrag.cpp) ----
  void SelectElement(IHTMLElement* element);
  void SelectElementAtPoint(POINT client);
  void TellViewSyncSelected(const CElementPtr& element);
  // Whether the view is the one the frame shows in its splitter (it was handed the frame's
  // views): only that view keeps the source view in step.
  bool IsFramesDesignView() const;
  // The synchronisation unit the view was handed with its roles; null without one.
  IViewSync* Sync() const;
  void ClearSelectedElement();
  // 1 and the element with one reference, or 0 and null; an element that left the page is
  // no longer selected. element may be null to ask only.
  int GetSelectedElement(IHTMLElement** element);
  int IsPointOnSelectedElement(POINT client);
  // While the edit behaviour is attached: the billboards rebuild themselves and the overlay
  // repaints.
  void RefreshBillboards();
  // The element caption panel's options: labels for the selected element, its ancestors and
  // its siblings.
  void SetShowSelectedFrame(int show);
  void SetShowParentFrame(int show);
  void SetShowSiblingFrames(int show);
  // 1 when the edit behaviour is attached and a billboard lies under the point.
  int IsOnBillboard(POINT client) const;
  CEditBehave* GetEditBehave() const { return editBehave; }

  // ---- scrolling (ProcessSelectDrag_Scroll.cpp) ----
  void StartAutoScroll();
  void StopAutoScroll();
  static void OnAutoScrollTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  // One auto-scroll step for the pointer at a point of the view's client area.
  void AutoScrollStep(POINT client);
  void ScrollBy(int dx, int dy);
  int IsOnScrollBar(POINT screen) const;
  // 1 when the point lies on the thumb of one of the page's scroll bars.
  int IsOnScrollBarThumb(POINT screen) const;
  void BeginScrollBarDrag(POINT screen);
  void StartScrollBarDrag(POINT screen, int bar);
  void ContinueScrollBarDrag(POINT screen);
  void ScrollBarDragTo(POINT screen);
  void EndScrollBarDrag();
  void OnMouseWheel(const MSG* msg);
  // PageDown (down) or PageUp: the page moves by the view's height less a wheel step, and the
  // caret (the selection's active end, with shift) keeps its place in the view, going on by
  // what the page could not move. With an element selected only the page moves.
  void PageBy(bool down, bool shift);
  // The step (-4..4) of one axis for a coordinate and the view's extent on that axis.
  static int AutoScrollBand(int coordinate, int extent);
  // A delta limited to what the page can still scroll on one axis.
  static int ClampScrollDelta(int delta, int position, int size, int client);
  // The controller whose view's window is the window; null when none.
  static CProcessSelectDrag* FindByWindow(HWND hwnd);

  // ---- keys, typing and the input method (ProcessSelectDrag_Keys.cpp) ----
  void InsertChar(WCHAR character);
  void InsertText(LPCWSTR text);
  void InsertHtml(LPCWSTR html);
  // The HTML at the selection; the element that holds what was inserted.
  void PasteHtmlAtSelection(LPCWSTR html, IHTMLElement** element);
  // Each of these is false when the page has no place for a caret (no page, or one not yet
  // made), and the key changed nothing.
  bool InsertLineBreak();
  // With a selection its contents go; with a caret the character before (after) it.
  bool Backspace();
  bool DeleteForward();
  void DeleteSelection();
  // First look at every message of the view: a composition hides the blinking caret until it
  // ends; never consumes.
  void PreTranslateIme(const MSG* msg);
  // The composition window at the active end, raised by the font's height there.
  void PlaceImeWindow();
  void HideEngineCaret();
  // An arrow key moves the selected element to its nearest visual relative (previous or next
  // sibling, parent, first child); nothing without one.
  void NavigateElement(UINT key);
  // One step of an arrow key from a place of the page; the place stays inside BODY's content.
  // False when there is nowhere to go.
  bool MoveCaretPointer(UINT key, CComPtr<IHTMLDOMNode>& container, LONG& offset);
  // Home (End): to the start (end) of the place's display line, or with wholePage of the
  // page's first (last) line. False when the page is not laid out there.
  bool MoveCaretToEdge(bool end, bool wholePage, CComPtr<IHTMLDOMNode>& container, LONG& offset);

  // ---- the own selection and the drop caret (ProcessSelectDrag.cpp) ----
  void SetSelectionRange(IHTMLDOMRange* range, int notify) { sel.SetRange(range, notify); }
  void SetSelectionFromTxtRange(IHTMLTxtRange* range, int notify) { sel.SetFromTxtRange(range, notify); }
  void SetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) { sel.SetFromPointers(start, end, 1); }
  void SetSelectionPointersEx(IMarkupPointer* start, IMarkupPointer* end, int notify) {
    sel.SetFromPointers(start, end, notify);
  }
  // These three read a selection of the shown page: a caret where its first text begins when
  // none was placed yet, so that a pointer handed out is never left unplaced.
  void GetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) {
    if (EnsureSelection()) sel.GetPointers(start, end);
  }
  void CopySelectionTo(IHTMLDOMRange* range) {
    if (EnsureSelection()) sel.CopyTo(range);
  }
  // A clone of the selection with one reference; null when there is none.
  void GetSelectionRange(IHTMLDOMRange** range) {
    if (range) *range = nullptr;
    if (EnsureSelection()) sel.Clone(range);
  }
  void GetCommonAncestorElement(CElementPtr& element) const { sel.GetCommonAncestorElement(element); }
  void GetSelectionStartElement(CElementPtr& element) const { sel.GetStartElement(element); }
  void MoveCaretToPointer(CMarkupPtr& pointer) const { sel.GetActivePointer(pointer); }
  void PlaceCaretAtEndOfElement(IHTMLElement* element) { sel.PlaceAtEndOfElement(element); }
  void HideSelection() { sel.HideAll(); }
  void MoveDropCaretToPoint(LONG x, LONG y) { drop.MoveToPoint(x, y); }
  void OpenDropCaret() { drop.Open(); }
  void CloseDropCaret() { drop.Close(); }
  int IsDropCaretOpen() const { return drop.IsOpen(); }
  int DropCaretHasContainers() const { return drop.HasContainers(); }
  void InsertHtmlAtDragCaret(LPCWSTR html);
  void InsertTextAtDragCaret(LPCWSTR text);
  int DropCaretInSelection() const { return ::DropCaretInSelection(sel, drop); }
  // The element holding the drop caret while it is open, else the one holding the selection's
  // start.
  void GetCaretElement(CElementPtr& element) const;
  void GetDragCaretElement(CElementPtr& element) const { drop.GetStartElement(element); }

  // ISelOwner
  CHtmlView* GetSelView() override;
  void RequestDesignToSource() override;
  // The frame reads the selection's start itself (as two location records) when this view is
  // its design view.
  void RecordDesignLocation(IHTMLDOMRange* range) override;

  // ---- dragging a positioned element with the page's 2-D positioning on ----
  // The nearest absolutely positioned element at or above the one under a client point; empty
  // while 2-D positioning is off or when there is none.
  void PositionedElementAt(POINT client, CElementPtr& element) const;
  // 1 from a press on a positioned element until its release: the engine moves the element.
  int IsPositionDragging() const { return positionDrag; }

  // ---- state, in the order the controller has always kept it ----
  int selecting = 0;     // a mouse text selection is being dragged
  int dragPending = 0;   // pressed on the selected text or element; a move out of the box drags
  CRect pressBox;        // 2 pixels around the press point, right and bottom edges outside
  CDesignView* view;
  CEditBehave* editBehave = nullptr;  // one reference, made with the controller
  LONG behaviourCookie = -1;          // addBehavior's cookie; -1 while detached
  CElementPtr behaviourBody;          // the BODY that carries the edit behaviour
  CElementPtr selectedElement;
  int billboardDrag = 0;
  int scrollBarDrag = 0;
  int scrollBar = 0;  // 0 vertical, 1 horizontal
  int pressX = 0, pressY = 0;
  int pressScrollLeft = 0, pressScrollTop = 0;
  CSel sel;
  CDragCaret drop;
  CImeHolder ime;
  // The element a press with 2-D positioning on handed to the engine's drag, and its inline
  // style then: a release that finds the style changed records the move.
  int positionDrag = 0;
  CElementPtr positionElement;
  CString positionStyle;

  // Auto-scroll: timer id and period, the bands' width and the step unit; the wheel's step.
  static constexpr UINT_PTR kAutoScrollTimer = 100;
  static constexpr UINT kAutoScrollPeriod = 50;
  static constexpr int kBand = 20;
  static constexpr int kStepUnit = 8;
  static constexpr int kWheelStep = 20;

 protected:
  // The shown page; null without one.
  CComPtr<IHTMLDocument2> Document() const;
  // The page window (where the engine's points are measured); the view's own when there is none.
  HWND PageWindow() const;
  POINT ToClient(POINT screen) const;
  // The selection as it is, or a caret where the page's first text begins when there is none
  // yet or it belongs to a page no longer shown. False without a page.
  bool EnsureSelection();
  // The selection follows the mouse from its anchor.
  void ExtendSelectionToPoint(POINT client);
  // Shift+click: the active end moves to the point, the anchor stays.
  void ExtendSelectionByClick(POINT client);
  void StartDrag();
  void UpdateHoverCursor(POINT client, CElementPtr* edgeElement);
  void SetPressBox(POINT client);
  // The press selects the element (when it is not yet) and leaves the drag to the engine.
  void BeginPositionDrag(const CElementPtr& element);
  // The engine's drag is over: when it moved the element, the source follows, the document is
  // marked and the move is one undo step.
  void EndPositionDrag();
  // The edit behaviour added to (removed from) a page's BODY.
  void AttachBehaviour(const CElementPtr& body);
  void DetachBehaviour();

  // The character (or contentless element) before or after a caret goes.
  void DeleteCharAt(bool forward);
};
