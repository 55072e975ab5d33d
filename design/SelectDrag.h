#pragma once
// IProcessSelectDrag: what the design view asks of its selection controller — the own
// selection (a DOM range; a caret is a collapsed one), the selected element (one element chosen
// as a whole), typing at the own selection and the mouse and keys of the page that the view
// does not take itself. The design view holds one implementation and forwards to it; the
// full controller with dragging and its panels implements the same interface.
//
// Threads: UI thread only.
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/win/WinTypes.h"

class IProcessSelectDrag {
 public:
  virtual ~IProcessSelectDrag() = default;

  // ---- messages ----
  // Composition start places the input method's window at the caret; other messages are
  // ignored.
  virtual void PreTranslateIme(const MSG* msg) = 0;
  // Scrolls the page one way for a negative wheel delta and the other way otherwise.
  virtual void OnMouseWheel(const MSG* msg) = 0;
  // Button down, button up, mouse move and the keys the view leaves; nonzero when handled.
  virtual int HandleMessage(const MSG* msg) = 0;
  // The selected element moves to a neighbour: VK_LEFT previous sibling element, VK_UP parent,
  // VK_RIGHT next sibling element, VK_DOWN first child element; other keys are ignored.
  virtual void OnArrowKey(UINT key) = 0;

  // ---- typing at the own selection ----
  virtual void InsertChar(WCHAR character) = 0;
  virtual void InsertText(LPCWSTR text) = 0;
  virtual void InsertHtml(LPCWSTR html) = 0;
  // The element that holds what was inserted, with one reference; null when nothing went in.
  virtual void InsertHtmlAtSelection(LPCWSTR html, IHTMLElement** element) = 0;
  virtual void InsertLineBreak() = 0;
  // With a selection its contents go; with a caret the character before (after) it.
  virtual void DeleteBackward() = 0;
  virtual void DeleteForward() = 0;
  virtual void PlaceImeWindow() = 0;
  virtual void HideEngineCaret() = 0;

  // ---- the selected element ----
  // 1 and the element with one reference, or 0 and null (element may be null to ask only).
  virtual int GetSelectedElement(IHTMLElement** element) = 0;
  virtual void SelectElement(IHTMLElement* element) = 0;
  virtual void ClearSelectedElement() = 0;
  // 1 when the element under the client point is the selected element and not BODY.
  virtual int IsPointOnSelectedElement(POINT point) = 0;

  // ---- the own selection ----
  // With notify, the selection synchronisation is told of the new selection.
  virtual void SetSelectionRange(IHTMLDOMRange* range, BOOL notify) = 0;
  virtual void SetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end, BOOL notify) = 0;
  virtual void SetSelectionTxtRange(IHTMLTxtRange* range, BOOL notify) = 0;
  virtual void GetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) = 0;
  virtual void CopySelectionTo(IHTMLDOMRange* range) = 0;
  // A clone of the own selection's range with one reference; null when there is none.
  virtual void GetSelectionRange(IHTMLDOMRange** range) = 0;
  // The element that contains the start of the own selection (the caret's element).
  virtual void GetSelectionStartElement(IHTMLElement** element) = 0;
  virtual void GetCaretElement(IHTMLElement** element) = 0;
  virtual void PlaceCaretAtElementEnd(IHTMLElement* element) = 0;
  virtual void RedrawSelection() = 0;
  virtual void ClearSelectionMarks() = 0;
  virtual void RefreshBillboards() = 0;
  virtual void ReleaseMouseCapture() = 0;
  virtual void StopAutoScroll() = 0;
};
