#pragma once
// CSel: the design view's own selection, one DOM range of the page in document order with the
// end that moves (Shift+arrow, Shift+click) named by the active-start flag. It shows itself as a
// white-on-green highlight when it holds text and as a blinking white-on-blue caret when it holds
// none, inserts text and HTML at itself, deletes its contents and asks for the selection to be
// carried to the source view. A missing range, a null argument or a failed query ends an
// operation without change; no operation reports failure.
//
// Threads: UI thread only.
#include "design/DRange.h"
#include "design/HighlightCaret.h"

class CElementPtr;
class CHtmlView;
class CMarkupPtr;

// What the selection needs of the controller that owns it: the view whose page it lives in, the
// request to carry the selection to the source view, and the design location history.
class ISelOwner {
 public:
  virtual ~ISelOwner() = default;
  virtual CHtmlView* GetSelView() = 0;
  // The design-to-source selection update, run now or later by the main frame's delayer.
  virtual void RequestDesignToSource() = 0;
  // The selection's start as the newest design location.
  virtual void RecordDesignLocation(IHTMLDOMRange* range) = 0;
};

class CSel {
 public:
  explicit CSel(ISelOwner* owner) : owner(owner) {}
  CSel(const CSel&) = delete;
  CSel& operator=(const CSel&) = delete;
  virtual ~CSel();

  // Highlight with text, else the caret at the active end; the start goes to the location
  // history.
  virtual void Show();

  // ---- placing (notify 1 asks for the selection sync at the end) ----
  void SetRange(IHTMLDOMRange* other, int notify);
  void SetFromPointers(IMarkupPointer* start, IMarkupPointer* end, int notify);
  void SetFromTxtRange(IHTMLTxtRange* other, int notify);
  void SetCollapsed(IMarkupPointer* pointer, int notify);
  void PlaceCaretAtPoint(POINT screen, int notify);
  // Client coordinates of the view; no sync.
  void MoveToPoint(LONG x, LONG y);
  // A new range on the view's document in place of the held one.
  void Reset();
  void CollapseToStart();
  void PlaceAtEndOfElement(IHTMLElement* element);

  // ---- reading ----
  void CopyTo(IHTMLDOMRange* other) const;
  void Clone(IHTMLDOMRange** out) const;
  void GetPointers(IMarkupPointer* start, IMarkupPointer* end) const;
  void GetActivePointer(CMarkupPtr& pointer) const;
  void CopyCollapsedToActiveEnd(DRange& out) const;
  void GetCaretPixelPos(LONG& x, LONG& y) const;
  void GetStartElement(CElementPtr& element) const;
  void GetCommonAncestorElement(CElementPtr& element) const;
  int HasText() const;
  int HasContainers() const;

  // ---- showing ----
  void ShowCaret();
  void StopCaret() { caret.Stop(); }
  void HideHighlight() { highlight.RemoveSegment(); }
  void HideAll();
  void ScrollActiveEndIntoView() const;

  // ---- changing the page ----
  // At the start of the selection, which becomes a caret behind the text; the selected text
  // stays. Nothing is shown or notified: the callers re-show.
  void InsertText(LPCWSTR text);
  void PutText(LPCWSTR text) { InsertText(text); }
  void InsertChar(WCHAR character);
  // At the start of the selection; the caret ends just behind the HTML and shows.
  void InsertHtml(LPCWSTR html);
  void PutHtml(LPCWSTR html) { InsertHtml(html); }
  // Always asks for the selection sync, even when nothing was selected.
  void DeleteContents(int notify);
  void RequestSync();

  void SetStartActive(int active) { activeStart = active; }
  int IsStartActive() const { return activeStart; }

  DRange range;
  ISelOwner* owner;
  CHighLight highlight;
  CHighlightCaret caret;
  int activeStart = 1;

 protected:
  CComPtr<IHTMLDocument2> Document() const;
};
