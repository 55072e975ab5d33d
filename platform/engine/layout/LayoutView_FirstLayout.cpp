// The first layout of a very large page, prepared in pieces between the messages of its view.
// Its boxes come first: those of the children of the block that holds the page's content (the
// body, or the one element it holds) a run at a time, each child's with its own fix-up, and
// the block's fix-up (the anonymous blocks around its inline content) once they are all
// there, so the tree is the one a build at once makes. Then nearly all of a first
// layout's time goes to measuring words, and a word's width depends on nothing but its font:
// measured ahead, a piece at a time, into a measurer that keeps them all, they leave the
// layout itself the rest, and its boxes are exactly those it makes at once.
// The rest is laid out in pieces too: the blocks of the page's main flow a run at a time, as
// if the flow held that run alone. A block's own geometry depends on the width it is given
// and on the floats beside it, not on where it stands, so the layout update() makes at the end
// keeps each block as the run left it (a clean box laid out for the same width keeps its
// geometry) unless a float reaches into it or it placed floats outside itself (the same rule
// a relayout after an edit keeps by), and only places the blocks under each other.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <unordered_map>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/InlineFormattingContext.h"
#include "platform/engine/layout/KeepingMeasurer.h"
#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Cascade.h"

namespace engine {

bool LayoutView::prepareFirstLayout(const std::function<bool()>& timeUp) {
  if (!m_preparing) {
    // Only a layout that makes every box again is prepared. Boxes made already were laid out
    // with them; a layout of the page before it was loaded (a view paints the empty page it
    // shows while loading) left no box of this one.
    if (m_document->cascade().generationWithoutAnimations() != m_cascadeGeneration) m_treeDirty = true;
    if (!m_treeDirty) return true;
    m_preparing = std::make_unique<Preparing>();
    m_preparing->plain = m_measurer;
    m_measurer = CreateKeepingMeasurer(m_measurer);
    m_preparing->version = m_document->version();
    // The boxes and their styles: all but those of the content's children in one piece.
    startBuilding();
    if (!m_preparing->building && m_root) m_preparing->toMeasure.push_back(m_root.get());
    if (timeUp && timeUp()) return false;
  }
  Preparing& p = *m_preparing;
  if (p.building) {
    if (!buildInPieces(timeUp)) return false;
    if (!m_treeDirty && m_root) p.toMeasure.push_back(m_root.get());
    if (timeUp && timeUp()) return false;
  }
  if (p.measured) return layOutInPieces(timeUp);
  // A change of the page or its styles since the boxes were made leaves the rest to the layout.
  if (m_treeDirty || !m_restyle.empty() || m_document->version() != p.version ||
      m_document->cascade().generationWithoutAnimations() != m_cascadeGeneration)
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
  if (timeUp && timeUp()) return false;
  return layOutInPieces(timeUp);
}

namespace {

// A box whose width its children cannot change and whose children are placed one under the
// other, each by the ones before it: a block in normal flow, neither shrinking to fit nor
// scrolling (a scroll bar would come with its content), nor a flex, grid or column container.
bool PlacesBlocksInTurn(const LayoutBox* b) {
  const BoxStyle& s = *b->style;
  return b->kind == BoxKind::Block && !b->inlineContent && s.display == Display::Block && !b->isFloating() &&
         !b->isOutOfFlow() && !b->clipsContent() && !s.isFlexContainer() && !s.isGridContainer() &&
         !s.isMultiColumn() && !b->hiddenContent;
}

}  // namespace

LayoutBox* LayoutView::flowToLayOutInPieces() const {
  LayoutBox* b = m_root.get();
  while (b && PlacesBlocksInTurn(b)) {
    if (b->children.size() > 1) return b;
    b = b->children.empty() ? nullptr : b->children.front().get();
  }
  return nullptr;
}

bool LayoutView::layOutInPieces(const std::function<bool()>& timeUp) {
  Preparing& p = *m_preparing;
  if (p.laidOut) return true;
  // A change of the page since the boxes were made leaves the layout to update().
  if (!m_root || m_treeDirty || !m_restyle.empty() || m_document->version() != p.version ||
      m_document->cascade().generationWithoutAnimations() != m_cascadeGeneration) {
    p.laidOut = true;
    return true;
  }
  if (!p.flow) {
    p.flow = flowToLayOutInPieces();
    if (!p.flow) {
      p.laidOut = true;
      return true;
    }
    // Positioned boxes are laid out with the run that holds them (in tree order, as the
    // flow's children are, so the runs take them from the front).
    std::unordered_map<const LayoutBox*, size_t> index;
    if (!m_positioned.empty())
      for (size_t i = 0; i < p.flow->children.size(); ++i) index[p.flow->children[i].get()] = i;
    for (const LayoutBox* b : m_positioned) {
      size_t in = 0;
      for (const LayoutBox* a = b; a; a = a->parent)
        if (a->parent == p.flow) {
          in = index[a];
          break;
        }
      p.positionedIn.push_back(in);
    }
  }
  // A run is as long as about a fifth of a piece's time allows, measured as the runs go.
  constexpr auto kRunTime = std::chrono::milliseconds(8);
  const size_t total = p.flow->children.size();
  while (p.flowShown < total) {
    const size_t end = std::min(total, p.flowShown + p.flowBatch);
    const auto begin = std::chrono::steady_clock::now();
    layOutFlowRun(p.flowShown, end);
    const auto took = std::chrono::steady_clock::now() - begin;
    p.flowShown = end;
    if (took < kRunTime) p.flowBatch *= 2;
    else if (took > 3 * kRunTime) p.flowBatch = std::max<size_t>(1, p.flowBatch / 2);
    if (p.flowShown < total && timeUp && timeUp()) return false;
  }
  p.laidOut = true;
  return true;
}

void LayoutView::layOutFlowRun(size_t begin, size_t end) {
  Preparing& p = *m_preparing;
  LayoutBox* flow = p.flow;
  // The other children and the positioned boxes outside the run step aside for the pass.
  CompactVector<std::unique_ptr<LayoutBox>> all = std::move(flow->children);
  for (size_t i = begin; i < end; ++i) flow->children.push_back(std::move(all[i]));
  const auto first = std::lower_bound(p.positionedIn.begin(), p.positionedIn.end(), begin);
  const auto last = std::lower_bound(first, p.positionedIn.end(), end);
  std::vector<LayoutBox*> allPositioned = std::move(m_positioned);
  m_positioned.assign(allPositioned.begin() + (first - p.positionedIn.begin()),
                      allPositioned.begin() + (last - p.positionedIn.begin()));
  // What the flow remembers is of other children.
  flow->state().forgetFlowMemory();
  ++m_pass;
  LayoutPass(*this, m_pass).layoutRoot(m_root.get());
  prepareHitTestingOfFlow();
  m_positioned = std::move(allPositioned);
  for (size_t i = begin; i < end; ++i) {
    all[i] = std::move(flow->children[i - begin]);
    // A list item's number counts the items before it, which the run may not have held. It
    // is counted among the flow's dirty children, as markDirty counts them, so the flow's
    // early stop never passes it.
    LayoutBox* item = all[i].get();
    if (item->style->display == Display::ListItem && !item->dirty) {
      item->dirty = true;
      ++flow->state().dirtyChildren;
    }
  }
  flow->children = std::move(all);
  // The flow and the boxes above it are laid out again with every child; the layers are
  // listed again with them.
  markDirty(flow);
  m_layersKnown = false;
}

}  // namespace engine
