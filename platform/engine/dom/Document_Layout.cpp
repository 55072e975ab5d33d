// The layout the document answers geometry questions from.
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

LayoutView& Document::layout() {
  if (!m_layout) {
    m_layout = std::make_shared<LayoutView>(this);
    addObserver(m_layout.get(), MutationObserver::Layout);
  }
  return *m_layout;
}

}  // namespace engine
