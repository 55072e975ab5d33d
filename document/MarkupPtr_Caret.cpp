// Where the pointer is shown on the screen, scrolling its surroundings so that it is
// seen, and the carets drawn at it.
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/win/Input.h"
#include "text/CssLengthConv.h"

namespace {

bool Inside(const RECT& r, LONG x, LONG y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// How far, plus the margin, a coordinate lies before or beyond [low, high]; 0 within.
int Overshoot(LONG at, LONG low, LONG high, int margin) {
  if (at < low) return at - low - margin;
  if (at > high) return at - high + margin;
  return 0;
}

}  // namespace

void CMarkupPtr::GetPixelPos(LONG& x, LONG& y, IHTMLElement** flow) const {
  x = 0;
  y = 0;
  if (!m_pointer) return;
  CComQIPtr<IDisplayServices> services(OwningDocument());
  CComPtr<IDisplayPointer> display;
  if (!services || FAILED(services->CreateDisplayPointer(&display)) || !display) return;
  display->MoveToMarkupPointer(m_pointer, nullptr);
  CComPtr<ILineInfo> line;
  display->GetLineInfo(&line);
  CComPtr<IHTMLElement> element;
  display->GetFlowElement(&element);
  if (!line) return;
  LONG lineX = 0;
  LONG baseline = 0;
  line->get_x(&lineX);
  line->get_baseLine(&baseline);
  if (!element) {
    x = lineX;
    y = baseline;
    return;
  }
  // The line is measured in the flow element's unscrolled layout: move it by the
  // element's scroll offset and border into the element's place in the view.
  LONG scrollLeft = 0, scrollTop = 0, clientLeft = 0, clientTop = 0;
  element->get_scrollLeft(&scrollLeft);
  element->get_scrollTop(&scrollTop);
  element->get_clientLeft(&clientLeft);
  element->get_clientTop(&clientTop);
  RECT rect{};
  CElementPtr(element).GetRect(rect);
  x = lineX - scrollLeft + clientLeft + rect.left;
  y = baseline - scrollTop + clientTop + rect.top;
  if (flow) *flow = element.Detach();
}

void CMarkupPtr::GetFlowElement(IHTMLElement** flow) const {
  if (!flow) return;
  *flow = nullptr;
  LONG x = 0, y = 0;
  GetPixelPos(x, y, flow);
}

BOOL CMarkupPtr::IsInsideElementRect(const CElementPtr& element) const {
  if (!m_pointer || element.IsEmpty()) return FALSE;
  LONG x = 0, y = 0;
  CComPtr<IHTMLElement> flow;
  GetPixelPos(x, y, &flow);
  if (!flow) return FALSE;
  RECT rect{};
  element.GetRect(rect);
  return Inside(rect, x, y);
}

BOOL CMarkupPtr::IsInsideFlowAncestors() const {
  CComPtr<IHTMLElement> element;
  GetFlowElement(&element);
  if (!element) return FALSE;
  while (element) {
    if (!IsInsideElementRect(CElementPtr(element))) return FALSE;
    CComPtr<IHTMLElement> parent;
    element->get_parentElement(&parent);
    element = parent;
  }
  return TRUE;
}

void CMarkupPtr::ScrollElementToPointer(const CElementPtr& element, int margin) const {
  if (element.IsEmpty()) return;
  LONG x = 0, y = 0;
  CComPtr<IHTMLElement> flow;
  GetPixelPos(x, y, &flow);
  if (!flow) return;
  RECT rect{};
  element.GetRect(rect);
  element.ScrollLeftBy(Overshoot(x, rect.left, rect.right, margin));
  element.ScrollTopBy(Overshoot(y, rect.top, rect.bottom, margin));
}

void CMarkupPtr::ScrollViewToPointer(int margin) const {
  CDocHelper document;
  GetDocument(document);
  CElementPtr body;
  GetBody(body);
  if (document.IsEmpty() || body.IsEmpty()) return;
  LONG x = 0, y = 0;
  CComPtr<IHTMLElement> flow;
  GetPixelPos(x, y, &flow);
  if (!flow) return;
  SIZE client{};
  document.GetDocumentClientSize(client);
  document.ScrollBy(Overshoot(x, 0, client.cx, margin), Overshoot(y, 0, client.cy, margin));
}

void CMarkupPtr::ScrollIntoView(int margin) const {
  CComPtr<IHTMLElement> element;
  GetFlowElement(&element);
  if (!element) return;
  // Each element is measured after the scrolls of the ones inside it. The body and the root
  // scroll the view, which the last step brings to the pointer with the view's own size: their
  // rectangles, read through offsets, miss margins that collapse through the body, and a
  // caret on the last line of a page scrolled to its end seemed outside them, so the page
  // jumped back at a key press.
  while (element) {
    CElementPtr wrapper(element);
    const CString tag = wrapper.GetTagName();
    if (tag == u"BODY" || tag == u"HTML") break;
    if (!IsInsideElementRect(wrapper)) ScrollElementToPointer(wrapper, margin);
    CComPtr<IHTMLElement> parent;
    element->get_parentElement(&parent);
    element = parent;
  }
  ScrollViewToPointer(margin);
}

void CMarkupPtr::CenterElementOnPointer(const CElementPtr& element, int) const {
  if (element.IsEmpty()) return;
  LONG x = 0, y = 0;
  GetPixelPos(x, y, nullptr);
  RECT rect{};
  element.GetRect(rect);
  element.ScrollLeftBy(x - (rect.left + rect.right) / 2);
  element.ScrollTopBy(y - (rect.top + rect.bottom) / 2);
}

void CMarkupPtr::CenterInAncestors(int unused) const {
  CComPtr<IHTMLElement> element;
  GetFlowElement(&element);
  while (element) {
    CenterElementOnPointer(CElementPtr(element), unused);
    CComPtr<IHTMLElement> parent;
    element->get_parentElement(&parent);
    element = parent;
  }
}

void CMarkupPtr::ShowCaretAtPointer() const {
  if (!m_pointer) return;
  CComPtr<IHTMLElement> scope;
  m_pointer->CurrentScope(&scope);
  LONG x = 0, y = 0;
  GetPixelPos(x, y, nullptr);
  if (!scope) return;
  CComPtr<IHTMLComputedStyle> computed;
  CElementPtr(scope).GetComputedStyle(&computed);
  LONG twips = 0;
  if (!computed || FAILED(computed->get_fontSize(&twips))) return;
  int height = GetScreenDpiX() * twips / 20 / 72;
  CDocHelper document;
  GetDocument(document);
  HWND window = document.GetDocumentHwnd();
  // A page shown nowhere has no window to draw a caret in.
  if (!window) return;
  CreateCaret(window, nullptr, 1, height);
  SetCaretPos(x, y);
  ShowCaret(window);
}

BOOL GetDocumentCaret(CComPtr<IHTMLCaret>& caret, IHTMLDocument2* document) {
  CComQIPtr<IDisplayServices> services(document);
  if (!services) return FALSE;
  caret.Release();
  return SUCCEEDED(services->GetCaret(&caret)) && caret;
}

void CMarkupPtr::ShowEngineCaret(CComPtr<IHTMLCaret>& caret, IMarkupPointer* pointer) {
  if (!pointer) return;
  CComPtr<IMarkupContainer> container;
  pointer->GetContainer(&container);
  if (!container) return;
  CComPtr<IHTMLDocument2> document;
  container->OwningDoc(&document);
  CComQIPtr<IDisplayServices> services(document);
  if (!services) return;
  caret.Release();
  services->GetCaret(&caret);
  if (!caret) return;
  CComPtr<IDisplayPointer> display;
  if (FAILED(services->CreateDisplayPointer(&display)) || !display) return;
  display->MoveToMarkupPointer(pointer, nullptr);
  caret->MoveCaretToPointerEx(display, TRUE, TRUE, CARET_DIRECTION_SAME);
  caret->Show(TRUE);
}
