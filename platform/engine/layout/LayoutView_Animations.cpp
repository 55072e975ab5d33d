// The boxes brought to the clock's moment while transitions or animations run. Each frame
// restyles the elements a running transition or animation changes, and what inherits from
// them, in place: the boxes stay, a box whose new style differs only in what painting reads
// keeps its geometry, and one whose layout changed is laid out again with the boxes above it
// (its clean neighbours keep theirs). Only a change of the kind of boxes an element makes
// (display, floating, positioning, overflow, white space, generated content) makes its boxes
// again, as an edit of the element does.
#include <memory>
#include <vector>

#include "platform/base/Time.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/style/Animations.h"
#include "platform/engine/style/BoxStyle.h"
#include "platform/engine/style/Cascade.h"

namespace engine {

namespace {

// What decides which boxes an element makes and where they stand in the tree (the builder
// reads nothing else of a style): their kind, whether they leave the flow, whether the
// viewport takes their overflow, and which white space between blocks makes no box.
bool SameBoxes(const BoxStyle& a, const BoxStyle& b) {
  return a.display == b.display && a.position == b.position && a.floating == b.floating &&
         a.overflowX == b.overflowX && a.overflowY == b.overflowY && a.whiteSpace == b.whiteSpace;
}

// The style with what only painting reads set aside: colours (but the borders' where borders
// collapse, as the table's layout keeps the colour that won each edge), backgrounds, text
// decoration, visibility and the paint effects.
BoxStyle LayoutPart(const BoxStyle& s) {
  BoxStyle out = s;
  out.color = 0;
  if (!s.borderCollapse)
    for (BorderSide& side : out.border) side.color = 0;
  out.backgroundColor = 0;
  out.hasBackground = false;
  out.backgroundImage.clear();
  out.repeatX = out.repeatY = true;
  out.backgroundPosition[0] = out.backgroundPosition[1] = Length::Px(0);
  out.underline = out.overline = out.lineThrough = false;
  out.visible = true;
  out.effects = nullptr;
  return out;
}

bool SameLayout(const BoxStyle& a, const BoxStyle& b) {
  if (a.custom != b.custom && a.custom && b.custom && *a.custom == *b.custom) {
    BoxStyle same = LayoutPart(b);
    same.custom = a.custom;
    return LayoutPart(a) == same;
  }
  return LayoutPart(a) == LayoutPart(b);
}

bool Same(const std::shared_ptr<const BoxStyle>& a, const BoxStyle* b) { return a.get() == b || *a == *b; }

}  // namespace

void LayoutView::noteAnimationMoment() { m_animationTime = timeGetTime(); }

void LayoutView::restyleAnimated() {
  const DWORD since = m_animationTime;
  noteAnimationMoment();
  const AnimationTimeline* timeline = m_document->cascade().animationsIfMade();
  if (m_animationTime == since || !timeline) return;
  const std::vector<Element*> moving = timeline->moving(since);
  if (moving.empty()) return;
  for (Element* e : moving)
    if (!restyleInPlace(e)) noteBox(e, false);
  if (!m_restyle.empty() && !m_treeDirty && !rebuildChanged()) m_treeDirty = true;
  m_restyle.clear();
  // Without a layout to follow, the hit indexes a change of paint effects dropped are made here.
  if (!m_treeDirty && !m_layoutDirty) prepareHitTesting();
}

bool LayoutView::restyleInPlace(Element* element) {
  Cascade& cascade = m_document->cascade();
  const Element* root = m_document->documentElement();
  if (!keptStyle(element)) return true;  // nothing of it shows
  // A hidden root's box has a style of its own made from the element's.
  if (element == root && !m_boxes.contains(element)) return false;
  const BoxStyle* parentStyle = nullptr;
  if (element != root) {
    parentStyle = element->parentElement() ? keptStyle(element->parentElement()) : nullptr;
    if (!parentStyle) return false;
  }
  const bool generated = cascade.hasGeneratedContentRules();

  // First every new style, from the element down through what inherits a changed one: nothing
  // is changed until all are known to keep their boxes.
  struct Restyled {
    Element* element;
    std::shared_ptr<const BoxStyle> style;
  };
  std::vector<Restyled> restyled;
  std::vector<std::pair<Element*, const BoxStyle*>> stack{{element, parentStyle}};
  while (!stack.empty()) {
    auto [e, parent] = stack.back();
    stack.pop_back();
    const BoxStyle* was = keptStyle(e);
    if (!was) continue;
    std::shared_ptr<const BoxStyle> now = ComputeBoxStyle(cascade, e, parent);
    if (Same(now, was)) continue;
    if (!SameBoxes(*now, *was)) return false;
    // A ::before or ::after is styled from the element's style and made with its box.
    if (generated && m_boxes.contains(e) &&
        (cascade.generatedDeclarations(e, false).values || cascade.generatedDeclarations(e, true).values))
      return false;
    const BoxStyle* inherited = now.get();
    restyled.push_back({e, std::move(now)});
    if (inherited->display == Display::None) continue;  // nothing inside has a style kept
    for (Node* c = e->lastChild(); c; c = c->previousSibling())
      if (c->isElement()) stack.push_back({static_cast<Element*>(c), inherited});
  }

  // Then each changed box takes its style, and the text and anonymous boxes inside take what
  // they inherit of it.
  auto take = [&](LayoutBox* box, std::shared_ptr<const BoxStyle> style) {
    const BoxStyle& was = *box->style;
    if (!SameLayout(was, *style)) {
      if (was.zIndex != style->zIndex || was.zIndexAuto != style->zIndexAuto) m_layersKnown = false;
      markDirty(box);
    }
    // Hit testing keeps how far each box draws and where a transformed one can be hit.
    if (was.effects != style->effects) {
      for (LayoutBox* b = box; b; b = b->parent)
        if (b->stateFields) {
          b->stateFields->hitIndex.reset();
          if (b->stateFields->flowMemory()) b->stateFields->flowMemory()->formerHits.reset();
        }
    }
    box->style = std::move(style);
  };
  std::vector<LayoutBox*> anonymous;
  for (Restyled& r : restyled) {
    const BoxStyle& style = *r.style;
    LayoutBox* found = m_boxes.find(r.element);
    if (!found) {
      // Hidden, or a table column, whose style the table's layout reads.
      const bool shows = style.display != Display::None;
      const bool layout = !SameLayout(*keptStyle(r.element), style);
      m_styles[r.element] = r.style;
      if (shows && layout)
        for (Element* a = r.element->parentElement(); a; a = a->parentElement())
          if (LayoutBox* box = m_boxes.find(a)) {
            markDirty(box);
            break;
          }
      continue;
    }
    LayoutBox* box = found;
    std::shared_ptr<const BoxStyle> textStyle;
    for (Node* c = r.element->firstChild(); c; c = c->nextSibling()) {
      if (c->kind() != NodeKind::Text) continue;
      LayoutBox* text = m_boxes.find(c);
      if (!text) continue;
      if (!textStyle) textStyle = AnonymousBoxStyle(style, Display::Inline);
      if (!Same(textStyle, text->style.get())) take(text, textStyle);
    }
    take(box, r.style);
    anonymous.assign(1, box);
    while (!anonymous.empty()) {
      LayoutBox* b = anonymous.back();
      anonymous.pop_back();
      for (const auto& c : b->children) {
        if (c->node || c->generated) continue;
        std::shared_ptr<const BoxStyle> inside = AnonymousBoxStyle(*b->style, c->style->display);
        if (!Same(inside, c->style.get())) take(c.get(), std::move(inside));
        anonymous.push_back(c.get());
      }
    }
  }
  return true;
}

}  // namespace engine
