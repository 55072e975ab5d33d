// The design view that hosts the page: its window and size, its own selection read and set
// through it, and the page values that the view's behaviours measure (zoom, the BODY's
// client origin) and the current event's drag data.
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/com/DataObject.h"
#include "platform/engine/positions/MarkupServices.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

// A collapsed text range on the page's BODY; null when there is none.
CComPtr<IHTMLTxtRange> BodyTextRange(const CDocHelper& document) {
  CComPtr<IHTMLTxtRange> range;
  CElementPtr body;
  document.GetBody(body);
  CComQIPtr<IHTMLBodyElement> bodyElement(body.m_element.p);
  if (bodyElement) bodyElement->createTextRange(&range);
  // A new text range covers the whole BODY. It is collapsed because DesignSelectionToTxtRange may
  // leave it unmoved, and GetSelectedRangeEndsByTxtRange would then take the entire page for the
  // selection.
  if (range) range->collapse(VARIANT_TRUE);
  return range;
}

}  // namespace

// Gives the design view only if it hosts this page: the walk climbs from the document's window
// through its parents until it meets the view's window. A page shown elsewhere, or in no window,
// gets null, and the selection methods that rely on this then do nothing.
IMainDesignView* CDocHelper::GetHtmlView() const {
  IMainDesignView* view = g_mainDesignView.Get();
  if (!view) return nullptr;
  HWND viewWindow = view->GetViewWindow();
  if (!viewWindow) return nullptr;
  for (HWND hwnd = GetDocumentHwnd(); hwnd; hwnd = GetParent(hwnd))
    if (hwnd == viewWindow) return view;
  return nullptr;
}

// The size is written only on success, so callers must give it a starting value, as
// HitTestScrollBars does.
void CDocHelper::GetViewClientSize(SIZE& size) const {
  IMainDesignView* view = GetHtmlView();
  RECT client{};
  if (view && GetClientRect(view->GetViewWindow(), &client))
    size = SIZE{client.right - client.left, client.bottom - client.top};
}

BOOL CDocHelper::HitTestScrollBars(const POINT* point, int* which) const {
  if (!point) return FALSE;
  SIZE client{0, 0};
  GetViewClientSize(client);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  int strip = -1;
  // With a client width of 800 and a bar width of 17, x from 783 to 800 is strip 0, the vertical
  // bar; the bottom edge is strip 1. The right edge is tested first, so the corner where both meet
  // counts as 0.
  if (point->x >= client.cx - barWidth && point->x <= client.cx) strip = 0;
  else if (point->y >= client.cy - barHeight && point->y <= client.cy) strip = 1;
  if (strip < 0) return FALSE;
  if (which) *which = strip;
  return TRUE;
}

void CDocHelper::SetBodyZoom(LPCWSTR zoom) const {
  CElementPtr body;
  GetBody(body);
  if (!body.IsEmpty()) body.SetStyleValue(u"zoom", zoom);
}

void CDocHelper::Recalc(BOOL force) const {
  if (m_document) m_document->recalc(force ? VARIANT_TRUE : VARIANT_FALSE);
}

void CDocHelper::GetBodyClientOrigin(POINT& origin) const {
  origin = POINT{0, 0};
  CElementPtr html, body;
  GetHtmlElement(html);
  GetBody(body);
  if (html.IsEmpty() || body.IsEmpty()) return;
  LONG htmlLeft = 0, htmlTop = 0, bodyOffsetLeft = 0, bodyOffsetTop = 0, bodyLeft = 0, bodyTop = 0;
  html->get_clientLeft(&htmlLeft);
  html->get_clientTop(&htmlTop);
  body->get_offsetLeft(&bodyOffsetLeft);
  body->get_offsetTop(&bodyOffsetTop);
  body->get_clientLeft(&bodyLeft);
  body->get_clientTop(&bodyTop);
  // Adds up the HTML element's border, the BODY's offset and the BODY's own border: 2, 10 and 1
  // give 13. Without both elements the origin stays at 0,0.
  origin = POINT{htmlLeft + bodyOffsetLeft + bodyLeft, htmlTop + bodyOffsetTop + bodyTop};
}

void CDocHelper::DesignSelectionToTxtRange(IHTMLTxtRange* range) const {
  if (!range || !GetHtmlView()) return;
  CMarkupPtr start, end;
  start.Create(m_document);
  end.Create(m_document);
  GetDesignSelectionPointers(start, end);
  CComPtr<IMarkupServices> services;
  if (!start.IsEmpty() && !end.IsEmpty() && GetMarkupServicesOf(services, m_document) == 0 && services)
    services->MoveRangeToPointers(start, end, range);
}

void CDocHelper::GetDesignSelectionPointers(IMarkupPointer* start, IMarkupPointer* end) const {
  IMainDesignView* view = GetHtmlView();
  if (!view || !m_document) return;
  CComPtr<IHTMLDOMRange> range;
  CreateRange(&range);
  if (!range) return;
  view->CopySelectionTo(range);
  CMarkupPtr place;
  if (start) {
    // The local wrapper is made to hold the caller's own pointer object, so moving the wrapper
    // moves the caller's pointer. One wrapper serves both ends in turn, and either end may be
    // null.
    place.m_pointer = CComQIPtr<IMarkupPointer2>(start);
    place.MoveToDomRangeStart(range);
  }
  if (end) {
    place.m_pointer = CComQIPtr<IMarkupPointer2>(end);
    place.MoveToDomRangeEnd(range);
  }
}

void CDocHelper::SetDesignSelection(IMarkupPointer* start, IMarkupPointer* end, BOOL notify) const {
  if (IMainDesignView* view = GetHtmlView(); view && start && end) view->SelectPointers(start, end, notify);
}

void CDocHelper::SetDesignSelectionRange(IHTMLDOMRange* range, BOOL notify) const {
  if (IMainDesignView* view = GetHtmlView(); view && range) view->SetSelectionRange(range, notify);
}

// The answer concerns the drop caret of a drag, not whether the view's own selection encloses
// anything.
BOOL CDocHelper::HasDesignRange() const {
  IMainDesignView* view = GetHtmlView();
  return view && view->DragCaretInText() ? TRUE : FALSE;
}

void CDocHelper::SelectSelectionAncestor() const {
  IMainDesignView* view = GetHtmlView();
  if (!m_document || !view) return;
  CComPtr<IHTMLDOMRange> range;
  CreateRange(&range);
  if (!range) return;
  view->CopySelectionTo(range);
  // The nearest element holding both ends: a text node's parent, else the container.
  CComPtr<IHTMLDOMNode> common;
  range->get_commonAncestorContainer(&common);
  // Climbs until it reaches an element, node type 1. A selection inside the words of a B element
  // starts at the text node, type 3, and stops at the B. If the parents run out first, the
  // selection is left as it was.
  while (common) {
    LONG type = 0;
    common->get_nodeType(&type);
    if (type == 1) break;
    CComPtr<IHTMLDOMNode> parent;
    common->get_parentNode(&parent);
    common = parent;
  }
  if (!common) return;
  range->selectNode(common);
  SetDesignSelectionRange(range, FALSE);
}

// This goes through the engine's edit services and so sets the engine's selection, whereas
// SetDesignSelection sets the one the view keeps itself.
void CDocHelper::SelectMarkupRange(IMarkupPointer* start, IMarkupPointer* end) const {
  CComPtr<IHTMLEditServices> services;
  GetEditServices(&services);
  if (services) services->SelectRange(start, end, SELECTION_TYPE_Text);
}

int CDocHelper::GetSelectedRangeEnds(IMarkupPointer* start, IMarkupPointer* end) const {
  return GetSelectedRangeEndsByTxtRange(start, end);
}

// Returns 1 only when the view's own selection encloses something; a caret, a missing BODY or a
// page without the view gives 0 and leaves the caller's pointers unmoved. StyleSelection relies on
// that 0 to style the caret's element instead. The ends are handed out only when both pointers are
// given; with nulls the call merely tells whether there is a selection.
int CDocHelper::GetSelectedRangeEndsByTxtRange(IMarkupPointer* start, IMarkupPointer* end) const {
  if (!m_document) return 0;
  CComPtr<IHTMLTxtRange> range = BodyTextRange(*this);
  if (!range) return 0;
  DesignSelectionToTxtRange(range);
  CMarkupPtr first, last;
  first.Create(m_document);
  last.Create(m_document);
  if (first.IsEmpty() || last.IsEmpty()) return 0;
  first.MoveToTxtRangeStart(range);
  last.MoveToTxtRangeEnd(range);
  BOOL same = FALSE;
  first->IsEqualTo(last, &same);
  if (same) return 0;
  if (start && end) {
    start->MoveToPointer(first);
    end->MoveToPointer(last);
  }
  return 1;
}

void CDocHelper::GetEventDataTransfer(IHTMLDataTransfer** transfer) const {
  if (!transfer) return;
  *transfer = nullptr;
  if (!m_document) return;
  CComPtr<IHTMLEventObj> event;
  GetEvent(&event);
  CComQIPtr<IHTMLEventObj2> event2(event.p);
  if (event2) event2->get_dataTransfer(transfer);
}

void CDocHelper::GetEventDataObject(IDataObject** data) const {
  if (!data) return;
  *data = nullptr;
  CComPtr<IHTMLDataTransfer> transfer;
  GetEventDataTransfer(&transfer);
  CComQIPtr<IServiceProvider> provider(transfer.p);
  // The data object is not a property of the event's data transfer; it is obtained as a service,
  // by asking the transfer object for IServiceProvider first. Outside a drag or clipboard event
  // there may be no transfer, and the result stays null.
  if (provider) provider->QueryService(IID_IDataObject, IID_IDataObject, reinterpret_cast<void**>(data));
}

void CDocHelper::QueryEventDataObject(IDataObject** data) const { GetEventDataObject(data); }
