#pragma once
// What the document toolkit needs of the design view in the main frame: its selection
// controller's move of a markup pointer to one end of the view's own selection, the copy
// of that selection's ends into a DOM range, and setting it from one. The
// design view registers its implementation when it is created; without one there is
// no design view and nothing moves.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/win/WinTypes.h"

struct IHTMLDOMRange;
struct IHTMLDocument2;
struct IMarkupPointer;

class CElementPtr;
class CMarkupPtr;

class IMainDesignView {
 public:
  virtual ~IMainDesignView() = default;
  // Re-creates the wrapper's pointer in the design view's document and places it at
  // one end of the view's own selection: its start when the selection's direction flag
  // is set, else its end. The caret itself does not move.
  virtual void MoveCaretToPointer(CMarkupPtr& pointer) = 0;
  // Sets the range's two ends to those of the view's own selection. A view that keeps no
  // selection of its own leaves the range as it is.
  virtual void CopySelectionTo(IHTMLDOMRange* range) {}
  // Makes the range the view's own selection; with notify the selection synchronisation
  // is told. A view that keeps no selection of its own ignores it.
  virtual void SetSelectionRange(IHTMLDOMRange* range, int notify) {}

  // The view's own window. A page is hosted by this view when its document window is this
  // window or lies below it; a view that answers null hosts no page, and every operation
  // that goes to the hosting view then does nothing.
  virtual HWND GetViewWindow() { return nullptr; }
  // The document the view shows, with one reference; null when it shows none.
  virtual void GetShownDocument(IHTMLDocument2** document) {}
  // Makes the span between the pointers the view's own selection; with notify the
  // selection synchronisation is told.
  virtual void SelectPointers(IMarkupPointer* start, IMarkupPointer* end, int notify) {}
  // The selection controller's edits: the HTML or plain text replaces the selection, or
  // goes in at the drop caret (which is then refreshed); the selection's contents are
  // deleted, the selection collapsed, re-selected and the synchronisation told.
  virtual void InsertHtml(LPCWSTR html) {}
  virtual void InsertText(LPCWSTR text) {}
  virtual void InsertHtmlAtDragCaret(LPCWSTR html) {}
  virtual void InsertTextAtDragCaret(LPCWSTR text) {}
  virtual void DeleteSelection() {}
  // The element holding the drop caret while something is dragged, else the one holding
  // the selection's caret; the element holding the drop caret. The wrapper stays empty
  // when there is none.
  virtual void GetCaretElementPtr(CElementPtr& element) {}
  virtual void GetDragCaretElementPtr(CElementPtr& element) {}
  // The element that contains the start of the own selection.
  virtual void GetSelectionStartElementPtr(CElementPtr& element) {}
  // 1 when the drop caret's range has both a start and an end container.
  virtual BOOL DragCaretInText() { return FALSE; }
  // The range style engine: the declaration ("property:value") over the elements of the
  // range, SPAN and FONT elements split at its ends, then the range re-selected.
  virtual void ApplyStyleToRange(IHTMLDOMRange* range, LPCWSTR declaration, int mode) {}
  // Ends whatever the mouse was doing in the view (a scroll-bar drag, the capture, the
  // auto-scroll): the button went up where the view did not see it.
  virtual void CancelDrag() {}
};

// Filled and emptied by the design view as it is made and destroyed: UI thread only.
inline constinit ServiceSlot<IMainDesignView*> g_mainDesignView{"design view of the main frame"};
