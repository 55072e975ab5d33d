#include "platform/engine/paint/PaintState.h"

#include "platform/engine/dom/Document.h"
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

void SetPaintWindow(Document* document, HWND window) { PaintStateOf(document).setWindow(window); }

PaintState& Document::paintState() {
  if (!m_paintState) m_paintState = std::make_shared<PaintState>(this);
  return *m_paintState;
}

}  // namespace engine
