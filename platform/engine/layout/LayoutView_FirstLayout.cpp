// The first layout of a very large page, prepared in pieces between the messages of its view.
// Nearly all of a first layout's time goes to measuring words, and a word's width depends on
// nothing but its font: measured ahead, a piece at a time, into a measurer that keeps them all,
// they leave the layout itself the rest, and its boxes are exactly those it makes at once.
#include <algorithm>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/InlineFormattingContext.h"
#include "platform/engine/layout/KeepingMeasurer.h"
#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"

namespace engine {

bool LayoutView::prepareFirstLayout(const std::function<bool()>& timeUp) {
  if (!m_preparing) {
    if (m_layoutCount > 0) return true;
    m_preparing = std::make_unique<Preparing>();
    m_preparing->plain = m_measurer;
    m_measurer = CreateKeepingMeasurer(m_measurer);
    // The boxes and their styles: one piece.
    if (m_document->cascade().generation() != m_cascadeGeneration) m_treeDirty = true;
    if (m_treeDirty) rebuild();
    if (m_root) m_preparing->toMeasure.push_back(m_root.get());
    m_preparing->version = m_document->version();
    if (timeUp && timeUp()) return false;
  }
  Preparing& p = *m_preparing;
  if (p.measured) return true;
  // A change of the page or its styles since the boxes were made leaves the rest to the layout.
  if (m_treeDirty || !m_restyle.empty() || m_document->version() != p.version ||
      m_document->cascade().generation() != m_cascadeGeneration)
    p.toMeasure.clear();
  LayoutPass pass(*this, m_pass);
  while (!p.toMeasure.empty()) {
    LayoutBox* b = p.toMeasure.back();
    p.toMeasure.pop_back();
    if (b->inlineContent) {
      InlineFormattingContext(pass).measureWords(b);
    } else {
      for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) p.toMeasure.push_back(it->get());
    }
    if (!p.toMeasure.empty() && timeUp && timeUp()) return false;
  }
  p.measured = true;
  return true;
}

}  // namespace engine
