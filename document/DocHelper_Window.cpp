// The page's window object and the window of the view that shows the page.
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace {

CComPtr<IHTMLWindow2> WindowObject(IHTMLDocument2* document) {
  CComPtr<IHTMLWindow2> window;
  if (document) document->get_parentWindow(&window);
  return window;
}

}  // namespace

void CDocHelper::GetEvent(IHTMLEventObj** event) const {
  if (!event) return;
  *event = nullptr;
  if (CComPtr<IHTMLWindow2> window = WindowObject(m_document)) window->get_event(event);
}

void CDocHelper::GetEventSourceElement(CElementPtr& element) const {
  CComPtr<IHTMLEventObj> event;
  GetEvent(&event);
  if (!event) return;
  CComPtr<IHTMLElement> source;
  event->get_srcElement(&source);
  // Without a current event the element is left as it was, but an event that has no source empties
  // it.
  element = source.p;
}

void CDocHelper::ScrollTo(int x, int y) const {
  if (CComPtr<IHTMLWindow2> window = WindowObject(m_document)) window->scrollTo(x, y);
}

void CDocHelper::ScrollBy(int dx, int dy) const {
  if (CComPtr<IHTMLWindow2> window = WindowObject(m_document)) window->scrollBy(dx, dy);
}

// The window comes from the document's IOleWindow interface. Null means that the page is shown in
// no window, which the methods built on this, GetHtmlView among them, take as their sign to do
// nothing.
HWND CDocHelper::GetDocumentHwnd() const {
  if (!m_document) return nullptr;
  CComPtr<IOleWindow> view;
  m_document->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&view));
  HWND hwnd = nullptr;
  if (!view || FAILED(view->GetWindow(&hwnd))) return nullptr;
  return hwnd;
}

void CDocHelper::GetDocumentClientSize(SIZE& size) const {
  size = SIZE{0, 0};
  RECT client{};
  // A client rectangle starts at 0,0, so its right and bottom are already the width and height.
  if (HWND hwnd = GetDocumentHwnd(); hwnd && GetClientRect(hwnd, &client)) size = SIZE{client.right, client.bottom};
}

HDC CDocHelper::GetDocumentDC() const {
  // GetDC(null) would hand out the whole screen: a page shown nowhere gives nothing.
  HWND hwnd = GetDocumentHwnd();
  // The caller must give the context back with ReleaseDC, for the window that GetDocumentHwnd
  // returns.
  return hwnd ? GetDC(hwnd) : nullptr;
}

void CDocHelper::InvalidateDocWindow(const RECT* rect) const {
  // A null rectangle repaints the whole client area, and TRUE has the background erased as well.
  if (HWND hwnd = GetDocumentHwnd()) InvalidateRect(hwnd, rect, TRUE);
}

void CDocHelper::ReleaseCapture() const {
  if (m_document) m_document->releaseCapture();
}

// Works as HitTestScrollBars does, but measures the document's own window instead of the view's,
// so the point must be in that window's client coordinates.
BOOL CDocHelper::HitTestDocumentScrollBars(const POINT* point, int* which) const {
  if (!point) return FALSE;
  SIZE client{};
  GetDocumentClientSize(client);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  int strip = -1;
  if (point->x >= client.cx - barWidth && point->x <= client.cx) strip = 0;
  else if (point->y >= client.cy - barHeight && point->y <= client.cy) strip = 1;
  if (strip < 0) return FALSE;
  if (which) *which = strip;
  return TRUE;
}
