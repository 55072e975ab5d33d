// Absolutely positioned and fixed boxes (CSS 2.1 §10.3.7, §10.6.4): laid out once
// the flow has given each its static place, against their containing blocks.
#include <algorithm>

#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

void LayoutPass::layoutPositioned() {
  // The list is made with the box tree (only a whole rebuild adds or takes positioned boxes),
  // in tree order, so that one inside another is placed after it.
  for (LayoutBox* b : m_view.m_positioned) layoutOutOfFlow(b);
}

void LayoutPass::layoutOutOfFlow(LayoutBox* b) {
  const BoxStyle& s = *b->style;
  SIZE vp = m_view.viewportSize();
  LayoutBox* cb = nullptr;
  if (s.position == Position::Absolute) {
    for (LayoutBox* a = b->parent; a; a = a->parent)
      if (a->style->isPositioned()) {
        cb = a->kind == BoxKind::Inline ? a->container() : a;
        break;
      }
  }
  POINT cbPos{0, 0};
  int cbW = vp.cx, cbH = vp.cy;
  if (cb) {
    cbPos = m_view.position(cb, false);
    cbPos.x += cb->border().left;
    cbPos.y += cb->border().top;
    cbW = cb->clientWidth();
    cbH = cb->clientHeight();
  }
  POINT staticPos{0, 0};
  if (const BoxExtra& extra = b->extraOrDefault(); extra.staticIn) {
    staticPos = m_view.position(extra.staticIn, false);
    staticPos.x += extra.staticX;
    staticPos.y += extra.staticY;
  }
  if (s.position == Position::Fixed) {
    // fixed boxes stand in the viewport: their static place as seen unscrolled
    POINT scroll = m_view.documentScroll();
    staticPos.x -= scroll.x;
    staticPos.y -= scroll.y;
  }
  bool leftSet = !s.offset[3].isAuto(), rightSet = !s.offset[1].isAuto();
  bool topSet = !s.offset[0].isAuto(), bottomSet = !s.offset[2].isAuto();
  int left = s.offset[3].resolve(cbW), right = s.offset[1].resolve(cbW);
  int top = s.offset[0].resolve(cbH), bottom = s.offset[2].resolve(cbH);
  bool stretch = s.width.isAuto() && leftSet && rightSet;
  int avail = stretch ? std::max(0, cbW - left - right) : cbW;
  b->setPlacedIn(cb);
  // CSS 2.1 §10.6.4: an auto height between a top and a bottom is what they leave, known
  // before the content is laid out (its percentages and stretched flex items take it).
  int between = -1;
  if (s.height.isAuto() && topSet && bottomSet && b->kind != BoxKind::Replaced) {
    resolveEdges(b, avail);
    between = std::max(0, cbH - top - bottom - b->margin().vertical() - b->border().vertical() - b->padding().vertical());
  }
  layoutBox(b, avail, cbH, nullptr, 0, 0, !stretch && b->kind != BoxKind::Replaced, -1, between);
  if (s.height.isAuto() && topSet && bottomSet && b->kind != BoxKind::Replaced) {
    int h = cbH - top - bottom - b->margin().vertical();
    b->height = std::max(b->height, h);
    computeOverflow(b);
  }
  int x = leftSet ? cbPos.x + left + b->margin().left
          : rightSet ? cbPos.x + cbW - right - b->margin().right - b->width
                     : staticPos.x + b->margin().left;
  int y = topSet ? cbPos.y + top + b->margin().top
          : bottomSet ? cbPos.y + cbH - bottom - b->margin().bottom - b->height
                      : staticPos.y + b->margin().top;
  if (cb) {
    POINT origin = m_view.position(cb, false);
    x -= origin.x;
    y -= origin.y;
  }
  b->x = x;
  b->y = y;
  b->setRelative(0, 0);
}

}  // namespace engine
