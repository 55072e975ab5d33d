// The element at a point, the document behind a range, tables, and the scroll offset and
// size of the page, which the HTML element or the BODY carries depending on the page's mode.
#include "document/DocHelper.h"

#include "document/DOMNode.h"
#include "document/IMainDesignView.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"

namespace {

// The HTML element and the BODY as IHTMLElement2; false unless both are there.
bool ScrollElements(const CDocHelper& document, CComPtr<IHTMLElement2>& html, CComPtr<IHTMLElement2>& body) {
  // With either element missing, the scroll functions below give up rather than work with half of
  // the pair.
  CElementPtr root, bodyElement;
  document.GetHtmlElement(root);
  document.GetBody(bodyElement);
  html = CComQIPtr<IHTMLElement2>(root.m_element.p);
  body = CComQIPtr<IHTMLElement2>(bodyElement.m_element.p);
  return html && body;
}

LONG Larger(IHTMLElement2* a, IHTMLElement2* b, HRESULT (IHTMLElement2::*getter)(LONG*)) {
  // A getter that fails without writing counts as 0. With the HTML element at 0 and the BODY at
  // 340 the result is 340, so the page's mode need not be known.
  LONG first = 0, second = 0;
  (a->*getter)(&first);
  (b->*getter)(&second);
  return first > second ? first : second;
}

}  // namespace

// A success code does not promise an element: callers must test the pointer, which is null when
// nothing was hit.
HRESULT CDocHelper::ElementFromPoint(IHTMLElement** element, const POINT& point) const {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!m_document) return E_FAIL;
  return m_document->elementFromPoint(point.x, point.y, element);
}

// Moves this helper to the document that holds the range's start. If the start yields no element,
// the helper keeps its present document.
void CDocHelper::AttachFromRange(IHTMLDOMRange* range) {
  if (!range) return;
  CComPtr<IHTMLDOMNode> start;
  range->get_startContainer(&start);
  if (!start) return;
  CElementPtr element;
  CDOMNode(start.p).ToElement(element);
  if (element.m_element) AttachFromElement(element.m_element);
}

void CDocHelper::CopyDesignSelectionTo(IHTMLDOMRange* range) const {
  if (!m_document || !range) return;
  // Without a design view the range keeps the position it had.
  if (IMainDesignView* view = g_mainDesignView.Get()) view->CopySelectionTo(range);
}

// Works for whichever tag is given and appends to the list without emptying it.
void CDocHelper::CollectTables(LPCWSTR tag, CElementPtrA& tables) const {
  CComPtr<IHTMLElementCollection> collection;
  GetTagCollection(tag, &collection);
  const LONG count = engine_com::CollectionLength(collection);
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IHTMLElement> element = engine_com::CollectionElement(collection, i);
    if (element) tables.Add(element.p);
  }
}

// Leaves x and y untouched when an element is missing, whereas GetScrollSize reports zeros.
void CDocHelper::GetScrollPos(int& x, int& y) const {
  CComPtr<IHTMLElement2> html, body;
  if (!ScrollElements(*this, html, body)) return;
  y = Larger(html, body, &IHTMLElement2::get_scrollTop);
  x = Larger(html, body, &IHTMLElement2::get_scrollLeft);
}

void CDocHelper::SetScrollPos(int x, int y) const {
  CComPtr<IHTMLElement2> html, body;
  if (!ScrollElements(*this, html, body)) return;
  // Both elements are written because which one scrolls depends on the page's mode; GetScrollPos
  // reads the pair back as the larger value.
  html->put_scrollLeft(x);
  body->put_scrollLeft(x);
  html->put_scrollTop(y);
  body->put_scrollTop(y);
}

void CDocHelper::GetScrollSize(SIZE& size) const {
  size.cx = 0;
  size.cy = 0;
  CComPtr<IHTMLElement2> html, body;
  if (!ScrollElements(*this, html, body)) return;
  size.cy = Larger(html, body, &IHTMLElement2::get_scrollHeight);
  size.cx = Larger(html, body, &IHTMLElement2::get_scrollWidth);
}

// The result is null without a document or when the service is not offered; otherwise the caller
// owns the reference that QueryService adds.
void CDocHelper::GetEditServices(IHTMLEditServices** services) const {
  if (!services) return;
  *services = nullptr;
  CComQIPtr<IServiceProvider> provider(m_document.p);
  if (provider)
    provider->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(services));
}
