#include "platform/engine/paint/PaintState.h"

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/win/Paint.h"

namespace engine {

void PaintState::setWindow(HWND window) {
  HWND previous = m_window;
  m_window = window;
  caret.windowChanged(previous);
  frames.windowChanged(previous);
}

void PaintState::invalidate(const RECT* rect) const {
  if (m_window) InvalidateRect(m_window, rect, FALSE);
}

PaintState& PaintStateOf(Document* document) { return document->paintState(); }

void SetPaintWindow(Document* document, HWND window) {
  PaintStateOf(document).setWindow(window);
  // A scroll set through the page (an element's scrollTop, the caret kept in view) moves
  // everything the window shows. The layout belongs to the document, so the listener never
  // outlives it.
  document->layout().setScrollListener([document] { PaintStateOf(document).invalidate(nullptr); });
}

// The element's members of attaching behaviours, which painting keeps.
HRESULT Element::addBehavior(BSTR url, VARIANT* factory, LONG* cookie) {
  if (!cookie) return E_POINTER;
  if (!ownerDocument()) return E_UNEXPECTED;
  return PaintStateOf(ownerDocument()).behaviors.add(this, url, factory, cookie);
}

HRESULT Element::removeBehavior(LONG cookie, VARIANT_BOOL* removed) {
  bool done = ownerDocument() && PaintStateOf(ownerDocument()).behaviors.remove(this, cookie);
  if (removed) *removed = done ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

}  // namespace engine
