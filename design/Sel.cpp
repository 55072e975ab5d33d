/*
 * Holds the selection as one DOM range and draws it either as a highlight over text or as a caret.
 * Placing methods such as SetRange and SetFromPointers rebuild the range, call Show to redraw it,
 * and with notify equal to 1 ask the owner to carry the change to the source. Reading methods
 * derive pointers, elements or separate ranges from it, with activeStart deciding which end counts
 * as the active one. The owner supplies the view, and through it the document; without an owner no
 * new range can be made.
 */
#include "design/Sel.h"

#include "document/DOMNode.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/mfc/HtmlView.h"

CSel::~CSel() {
  // The segments leave the page with the selection.
  caret.Stop();
  highlight.RemoveSegment();
}

CComPtr<IHTMLDocument2> CSel::Document() const {
  CHtmlView* view = owner ? owner->GetSelView() : nullptr;
  if (!view) return nullptr;
  CComPtr<IDispatch> dispatch;
  // Attach takes over the reference that GetHtmlDocument returns; an ordinary assignment would add
  // a second one and leak the document.
  dispatch.Attach(view->GetHtmlDocument());
  return CComQIPtr<IHTMLDocument2>(dispatch.p);
}

// Caret and highlight exclude each other, so each branch stops the caret before drawing. Call this
// after changing the range, or the page goes on showing the old position.
void CSel::Show() {
  if (HasText()) {
    StopCaret();
    CComPtr<IHTMLDocument2> document = Document();
    CMarkupPtr start, end;
    start.Create(document);
    end.Create(document);
    if (!start.IsEmpty() && !end.IsEmpty()) {
      range.ToMarkupPointers(start, end);
      highlight.SetPointers(start, end);
    }
  } else {
    StopCaret();
    HideHighlight();
    ShowCaret();
  }
  if (owner && !range.IsEmpty()) owner->RecordDesignLocation(range);
}

// ---- placing ----

void CSel::SetRange(IHTMLDOMRange* other, int notify) {
  if (!other) return;
  // The old range is let go before the clone is taken, so the caller must hold its own reference
  // to other. If cloning fails, the selection stays empty and nothing is redrawn.
  range.Release();
  CComPtr<IHTMLDOMRange> clone;
  other->cloneRange(&clone);
  if (!clone) return;
  range = static_cast<IUnknown*>(clone.p);
  Show();
  if (notify == 1) RequestSync();
}

void CSel::SetFromPointers(IMarkupPointer* start, IMarkupPointer* end, int notify) {
  if (!start || !end) return;
  Reset();
  // Document order: the start never after the end, whichever way the caller gave them.
  BOOL reversed = FALSE;
  // Equal pointers are not right of each other, so they keep their order and give a collapsed
  // range; SetCollapsed relies on this by passing one pointer twice.
  start->IsRightOf(end, &reversed);
  if (reversed)
    range.FromMarkupPointers(end, start);
  else
    range.FromMarkupPointers(start, end);
  Show();
  if (notify == 1) RequestSync();
}

void CSel::SetFromTxtRange(IHTMLTxtRange* other, int notify) {
  Reset();
  // A fresh range may have no start container yet, so it is first put at the start of the body to
  // give FromTxtRange a position to work from.
  if (!range.HasStartContainer() && owner) range.ResetToBodyStart(owner->GetSelView());
  range.FromTxtRange(other);
  Show();
  if (notify == 1) RequestSync();
}

void CSel::SetCollapsed(IMarkupPointer* pointer, int notify) { SetFromPointers(pointer, pointer, notify); }

void CSel::PlaceCaretAtPoint(POINT screen, int notify) {
  CHtmlView* view = owner ? owner->GetSelView() : nullptr;
  if (!view) return;
  // MoveToPoint works in client coordinates here, while this method receives a screen point; the
  // public MoveToPoint below takes client coordinates directly and never requests a sync.
  view->ScreenToClient(&screen);
  CMarkupPtr pointer;
  pointer.Create(Document());
  if (pointer.IsEmpty()) return;
  pointer.MoveToPoint(screen.x, screen.y);
  SetCollapsed(pointer, notify);
}

void CSel::MoveToPoint(LONG x, LONG y) {
  CMarkupPtr pointer;
  pointer.Create(Document());
  if (pointer.IsEmpty()) return;
  pointer.MoveToPoint(x, y);
  SetFromPointers(pointer, pointer, 0);
}

void CSel::Reset() {
  range.Release();
  if (owner) range.CreateForView(owner->GetSelView());
}

void CSel::CollapseToStart() {
  if (range.IsEmpty()) return;
  range.Collapse(true);
  Show();
}

// Moves only the range, to the end of the element's last text; the caller has to call Show for the
// caret to follow.
void CSel::PlaceAtEndOfElement(IHTMLElement* element) {
  if (!element) return;
  if (range.IsEmpty()) Reset();
  if (range.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> last;
  CDOMNode(static_cast<IUnknown*>(element)).GetDeepestLastChild(&last);
  if (last && CDOMNode(static_cast<IUnknown*>(last.p)).IsText()) range.SelectNodeContents(last);
  range.Collapse(false);
}

// ---- reading ----

void CSel::CopyTo(IHTMLDOMRange* other) const {
  if (!other || range.IsEmpty()) return;
  DRange(static_cast<IUnknown*>(other)).CopyBoundariesFrom(range);
}

// The caller owns the range returned in out and must release it; out is null when there is no
// selection.
void CSel::Clone(IHTMLDOMRange** out) const {
  if (!out) return;
  *out = nullptr;
  if (!range.IsEmpty()) range->cloneRange(out);
}

void CSel::GetPointers(IMarkupPointer* start, IMarkupPointer* end) const {
  if (!range.IsEmpty()) range.ToMarkupPointers(start, end);
}

void CSel::GetActivePointer(CMarkupPtr& pointer) const {
  CComPtr<IHTMLDocument2> document = Document();
  pointer.Create(document);
  CMarkupPtr other;
  other.Create(document);
  if (pointer.IsEmpty() || other.IsEmpty() || range.IsEmpty()) return;
  // For a selection from character 3 to 8, activeStart equal to 1 puts pointer at 3 and any other
  // value puts it at 8; the opposite end goes into other and is dropped.
  if (activeStart == 1)
    range.ToMarkupPointers(pointer, other);
  else
    range.ToMarkupPointers(other, pointer);
}

void CSel::CopyCollapsedToActiveEnd(DRange& out) const {
  out.Release();
  if (owner) out.CreateForView(owner->GetSelView());
  if (out.IsEmpty()) return;
  // The boundaries are copied into a separate range, so collapsing it for the caret leaves the
  // selection itself whole.
  CopyTo(out);
  out.Collapse(activeStart == 1);
}

void CSel::GetCaretPixelPos(LONG& x, LONG& y) const {
  x = y = 0;
  CMarkupPtr pointer;
  GetActivePointer(pointer);
  if (!pointer.IsEmpty()) pointer.GetPixelPos(x, y, nullptr);
}

void CSel::GetStartElement(CElementPtr& element) const {
  // Cleared first, so a caller reusing the element gets an empty one, not the previous result,
  // when the range has no start.
  element.m_element.Release();
  CComPtr<IHTMLDOMNode> start;
  if (!range.IsEmpty()) range.GetStartContainer(&start);
  if (start) CDOMNode(static_cast<IUnknown*>(start.p)).ToElement(element);
}

void CSel::GetCommonAncestorElement(CElementPtr& element) const {
  element.m_element.Release();
  CComPtr<IHTMLDOMNode> common;
  if (!range.IsEmpty()) range.GetCommonAncestorContainer(&common);
  if (common) CDOMNode(static_cast<IUnknown*>(common.p)).ToElement(element);
}

int CSel::HasText() const { return !range.IsEmpty() && range.HasText() ? 1 : 0; }

int CSel::HasContainers() const {
  if (range.IsEmpty()) return 0;
  CComPtr<IHTMLDOMNode> start, end;
  range.GetStartContainer(&start);
  range.GetEndContainer(&end);
  return start && end ? 1 : 0;
}

// ---- showing ----

void CSel::ShowCaret() {
  DRange collapsed;
  CopyCollapsedToActiveEnd(collapsed);
  if (!collapsed.IsEmpty()) caret.SetRange(collapsed);
}

void CSel::HideAll() {
  StopCaret();
  HideHighlight();
}

void CSel::ScrollActiveEndIntoView() const {
  CMarkupPtr pointer;
  GetActivePointer(pointer);
  if (!pointer.IsEmpty()) pointer.ScrollIntoView(20);
}

// ---- changing the page ----

void CSel::InsertText(LPCWSTR text) {
  CollapseToStart();
  // CollapseToStart has just shown the caret again through Show, so the hiding must come after it.
  // InsertHtml follows the same order but ends with Show, which this method leaves to its caller.
  HideAll();
  if (!range.IsEmpty() && text) range.InsertText(text, FALSE);
}

void CSel::InsertChar(WCHAR character) {
  // Keys that make control characters (Esc, Tab, Ctrl+letters) have commands of their own;
  // their characters never go into the page.
  if (character < 0x20 || character == 0x7F) return;
  const WCHAR text[2] = {character, 0};
  PutText(text);
}

void CSel::InsertHtml(LPCWSTR html) {
  CollapseToStart();
  HideAll();
  if (!range.IsEmpty()) range.InsertHtml(html);
  Show();
}

void CSel::DeleteContents(int notify) {
  if (range.IsEmpty()) return;
  range.DeleteContents();
  range.MergeTextRunAtStart();
  if (notify == 1) Show();
  DRange fresh;
  if (owner) fresh.CreateForView(owner->GetSelView());
  if (fresh.IsEmpty()) return;
  // Boundaries are copied only after the deletion and the text merge, so the new range takes the
  // final positions. SetRange then redraws and requests the sync.
  CopyTo(fresh);
  SetRange(fresh, 1);
}

void CSel::RequestSync() {
  if (owner) owner->RequestDesignToSource();
}
