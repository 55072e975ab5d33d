// The design view's selected element and own selection: thin forwards to its selection
// controller, and what the toolkits reach through their service slots.
#include "design/DesignView.h"
#include "design/IQuickStylePanel.h"
#include "design/ProcessSelectDrag.h"
#include "design/TxtRange.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/win/Window.h"

// Passes selection work to m_selectDrag, which must exist before any call here, and adds the rules
// that belong to the view. A chosen element and a text range are two states: SetSelectionRange
// drops the element when it gets a range, while the pointer and text-range setters pass straight
// on without that step. Commands ask for the element first and fall back on the caret or range.
int CDesignView::GetSelectedElement(IHTMLElement** element) { return m_selectDrag->GetSelectedElement(element); }

void CDesignView::SelectElement(IHTMLElement* element) {
  // The billboard window may be absent; when present, its assists and bar are hidden before the
  // selection moves to another element.
  if (m_billWnd) {
    m_billWnd->HideAssists();
    m_billWnd->HideBar();
  }
  m_selectDrag->SelectElement(element);
}

void CDesignView::SelectElementIfAllowed(IHTMLElement* element) {
  if (!IsSelectionLocked()) SelectElement(element);
}

void CDesignView::ClearSelectedElement() { m_selectDrag->ClearSelectedElement(); }

// The chosen element wins; the element at the caret is asked for only when there is none. The
// result is null until one of them fills it.
void CDesignView::GetTargetElement(IHTMLElement** element) {
  if (!element) return;
  *element = nullptr;
  if (m_selectDrag->GetSelectedElement(element)) return;
  GetCaretElement(element);
}

int CDesignView::IsPointOnSelectedElement(POINT point) { return m_selectDrag->IsPointOnSelectedElement(point); }

void CDesignView::GetSelectionStartElement(IHTMLElement** element) {
  if (!element) return;
  *element = nullptr;
  CElementPtr start;
  m_selectDrag->GetSelectionStartElement(start);
  // With no start element the caller keeps the null set above. Otherwise it receives a reference
  // of its own to release, since the local holder goes away on return.
  if (start.IsEmpty()) return;
  *element = start.m_element;
  (*element)->AddRef();
}

void CDesignView::SetSelectionRange(IHTMLDOMRange* range) { SetSelectionRange(range, 0); }

void CDesignView::SetSelectionRange(IHTMLDOMRange* range, int notify) {
  // A caret or a stretch of text set as the selection ends the choice of an element, as a
  // click or a drag in text does: the next command acts on the range, not on that element.
  if (range && GetSelectedElement(nullptr)) ClearSelectedElement();
  // Any nonzero notify is passed on as 1. A null range gets here too, with the chosen element left
  // as it was.
  m_selectDrag->SetSelectionRange(range, notify ? 1 : 0);
}

void CDesignView::SetSelectionRangeNotify(IHTMLDOMRange* range) { SetSelectionRange(range, 1); }

void CDesignView::SetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) {
  m_selectDrag->SetSelectionPointers(start, end);
}

void CDesignView::SetSelectionPointersQuiet(IMarkupPointer* start, IMarkupPointer* end) {
  m_selectDrag->SetSelectionPointersEx(start, end, 0);
}

void CDesignView::SetSelectionTxtRange(IHTMLTxtRange* range) { m_selectDrag->SetSelectionFromTxtRange(range, 0); }

void CDesignView::SetSelectionTxtRangeNotify(IHTMLTxtRange* range) {
  m_selectDrag->SetSelectionFromTxtRange(range, 1);
}

void CDesignView::GetSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) {
  m_selectDrag->GetSelectionPointers(start, end);
}

void CDesignView::CopySelectionTo(IHTMLDOMRange* range) { m_selectDrag->CopySelectionTo(range); }

void CDesignView::GetSelectionRange(IHTMLDOMRange** range) { m_selectDrag->GetSelectionRange(range); }

bool CDesignView::HoldsNoText() {
  if (GetSelectedElement(nullptr)) return true;
  CComPtr<IHTMLDOMRange> range;
  GetSelectionRange(&range);
  // Starts as true, so a missing range or a failed query counts as holding no text.
  VARIANT_BOOL collapsed = VARIANT_TRUE;
  if (range) range->get_collapsed(&collapsed);
  return collapsed != VARIANT_FALSE;
}

void CDesignView::SelectionToTxtRange(IHTMLTxtRange* range) {
  if (!range) return;
  CMarkupPtr start, end;
  // Both markup pointers must exist before the selection is read into them; otherwise the caller's
  // range stays where it was.
  if (start.CreateForView(this) != 0 || end.CreateForView(this) != 0 || start.IsEmpty() || end.IsEmpty()) return;
  GetSelectionPointers(start, end);
  CTxtRange holder;
  holder.Attach(range);
  holder.MoveToPointers(start, end);
}

void CDesignView::RefreshBillboards() { m_selectDrag->RefreshBillboards(); }

void CDesignView::CancelDrag() {
  // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the scroll bar drag is already
  // over when that message arrives.
  m_selectDrag->EndScrollBarDrag();
  ::ReleaseCapture();
  m_selectDrag->StopAutoScroll();
}

void CDesignView::MoveCaretToPointer(CMarkupPtr& pointer) {
  if (pointer.CreateForView(this) != 0 || pointer.IsEmpty()) return;
  m_selectDrag->MoveCaretToPointer(pointer);
}

void CDesignView::SelectMarkupRange(IHTMLDocument2* document, IMarkupPointer* start, IMarkupPointer* end) {
  CComPtr<IHTMLDocument2> shown;
  GetDocument2(&shown);
  // Pointers into a page other than the one shown, or a call with no page shown, leave the
  // selection alone.
  if (!shown || !engine_com::SameObject(shown, document)) return;
  SetSelectionPointersQuiet(start, end);
}
