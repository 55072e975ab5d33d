/*
 * Exposes a page's window to callers: the current event comes from the document's page host, and
 * scrolling goes through the document's layout before DocumentView is told of it.
 */
#include "platform/engine/host/HtmlWindow.h"

#include "platform/engine/host/DocumentView.h"
#include "platform/engine/host/PageHost.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

HRESULT HtmlWindow::QueryInterfaceImpl(REFIID riid, void** ppv) {
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IHTMLWindow2) {
    *ppv = static_cast<IHTMLWindow2*>(this);
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT HtmlWindow::get_event(IHTMLEventObj** p) {
  if (!p) return E_POINTER;
  *p = m_document->host().currentEvent();
  // With no current event the caller still gets S_OK, with a null pointer.
  if (*p) (*p)->AddRef();
  return S_OK;
}

HRESULT HtmlWindow::get_document(IHTMLDocument2** p) {
  if (!p) return E_POINTER;
  *p = m_document;
  (*p)->AddRef();
  return S_OK;
}

HRESULT HtmlWindow::scrollTo(LONG x, LONG y) {
  // The offset is clamped to the page's extent: a page not laid out yet would clamp it to 0.
  m_document->layout().update();
  m_document->layout().scrollDocumentTo(x, y);
  DocumentView::ScrollChanged(m_document);
  return S_OK;
}

HRESULT HtmlWindow::scrollBy(LONG x, LONG y) {
  // A distance of (0, 40) at offset (0, 100) becomes scrollTo(0, 140).
  POINT at = m_document->layout().documentScroll();
  return scrollTo(at.x + x, at.y + y);
}

}  // namespace engine
