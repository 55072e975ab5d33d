// Replaced boxes (images and form controls) and positioned boxes.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/base/CharClass.h"
#include "platform/engine/Element.h"
#include "platform/engine/InnerText.h"
#include "platform/engine/LayoutBlock.h"
#include "platform/engine/LayoutView.h"
#include "platform/engine/TextMeasurer.h"

namespace engine {

namespace {

// Reads a positive whole number from an attribute. strtol stops at the first character that is no
// digit, so "12px" gives 12. An empty, zero or negative value gives the fallback, which is not
// clamped, and a positive one is held within low and high: size="5000" with a limit of 1000 gives
// 1000.
int IntAttribute(Element* e, const char16_t* name, int fallback, int low, int high) {
  std::u16string v = e->attribute(name);
  if (v.empty()) return fallback;
  long n = std::strtol(std::string(v.begin(), v.end()).c_str(), nullptr, 10);
  if (n <= 0) return fallback;
  return static_cast<int>(std::clamp<long>(n, low, high));
}

std::u16string LowerType(Element* e) {
  std::u16string t = e->attribute(u"type");
  for (auto& c : t) c = CharToLower16(c);
  return t;
}

}  // namespace

// The text a button-like control shows.
std::u16string ControlLabel(Element* e) {
  if (e->is(u"button")) return e->innerText();
  std::u16string type = LowerType(e);
  // Tests for presence, not content, so value="" gives a blank button rather than the default
  // label.
  if (e->hasAttribute(u"value")) return e->attribute(u"value");
  if (type == u"submit") return u"送信";
  if (type == u"reset") return u"リセット";
  if (type == u"file") return u"参照...";
  return {};
}

bool IsButtonControl(Element* e) {
  if (e->is(u"button")) return true;
  if (!e->is(u"input")) return false;
  std::u16string t = LowerType(e);
  return t == u"submit" || t == u"reset" || t == u"button";
}

// Works out the content size, then returns the border-box width and puts the border-box height in
// height. The steps build on each other: natural size by element kind, declared sizes, aspect
// ratio, limits, and last the edges. Border and padding must already hold their used values in r.
int BlockLayout::replacedSize(LayoutBox* r, int cbWidth, int cbHeight, int& height) {
  Element* e = r->element();
  const BoxStyle& s = *r->style;
  FontMetrics fm = m_measurer.metrics(s.font);
  int lineH = s.lineHeight >= 0 ? std::max(s.lineHeight, fm.height()) : fm.height();
  int iw = 0, ih = 0;
  bool ratio = false;
  std::u16string type = e ? LowerType(e) : std::u16string();
  if (e && e->is(u"input") && (type == u"checkbox" || type == u"radio")) {
    // The built-in input style has a 2px border and 1px 2px padding; kept, they would make a 13px
    // checkbox 21px wide. They are cleared here because bpw and bph are summed further down.
    r->border = r->padding = Edges{};
    iw = ih = static_cast<int>(13 * s.zoom);
  } else if (e && (e->is(u"img") || (e->is(u"input") && type == u"image"))) {
    const LayoutView::Image* img = m_view.image(e->attribute(u"src"));
    if (img) {
      iw = img->width, ih = img->height, ratio = true;
      iw = static_cast<int>(iw * s.zoom), ih = static_cast<int>(ih * s.zoom);
    } else {
      // a picture that cannot be shown keeps a small place
      iw = ih = static_cast<int>(24 * s.zoom);
    }
  } else if (e && (e->is(u"input") || e->is(u"button"))) {
    if (IsButtonControl(e) || type == u"file") {
      iw = m_measurer.width(s.font, ControlLabel(e));
      if (type == u"file") iw += m_measurer.width(s.font, u"0") * 20 + 8;
    } else {
      iw = m_measurer.width(s.font, u"0") * IntAttribute(e, u"size", 20, 1, 1000);
    }
    ih = lineH;
  } else if (e && e->is(u"select")) {
    int widest = 0;
    // nextInTree walks the whole subtree, so options inside an optgroup are measured too.
    for (Node* n = e->firstChild(); n; n = n->nextInTree(e)) {
      Element* o = n->asElement();
      if (o && o->is(u"option")) widest = std::max(widest, m_measurer.width(s.font, o->innerText()));
    }
    iw = widest + kScrollbarSize;
    int rows = IntAttribute(e, u"size", e->hasAttribute(u"multiple") ? 4 : 1, 1, 1000);
    ih = lineH * rows;
  } else if (e && e->is(u"textarea")) {
    iw = m_measurer.width(s.font, u"0") * IntAttribute(e, u"cols", 20, 1, 1000) + kScrollbarSize;
    ih = lineH * IntAttribute(e, u"rows", 2, 1, 1000);
  } else if (e && e->is(u"canvas")) {
    iw = static_cast<int>(IntAttribute(e, u"width", 300, 1, 100000) * s.zoom);
    ih = static_cast<int>(IntAttribute(e, u"height", 150, 1, 100000) * s.zoom);
  } else {
    iw = static_cast<int>(300 * s.zoom), ih = static_cast<int>(150 * s.zoom);
  }
  r->intrinsicWidth = iw;
  r->intrinsicHeight = ih;
  r->hasIntrinsicSize = ratio;
  int bpw = r->border.horizontal() + r->padding.horizontal();
  int bph = r->border.vertical() + r->padding.vertical();
  // A percentage counts as set when there is something to take it of: a width above 0, or a height
  // that is not -1 (unknown). Otherwise the natural size stands.
  bool widthSet = !s.width.isAuto() && (s.width.kind == Length::Kind::Px || cbWidth > 0);
  bool heightSet = !s.height.isAuto() && (s.height.kind == Length::Kind::Px || cbHeight >= 0);
  int w = widthSet ? s.width.resolve(cbWidth) : iw;
  int h = heightSet ? s.height.resolve(cbHeight, ih, cbHeight >= 0) : ih;
  if (s.boxSizing == BoxSizing::BorderBox) {
    if (widthSet) w -= bpw;
    if (heightSet) h -= bph;
  }
  // With one side declared, the other follows the picture: 400x200 with width 100 gives height 50.
  // The product is taken in long long because two large ints could overflow.
  if (ratio && iw > 0 && ih > 0) {
    if (widthSet && !heightSet) h = static_cast<int>(static_cast<long long>(w) * ih / iw);
    if (heightSet && !widthSet) w = static_cast<int>(static_cast<long long>(h) * iw / ih);
  }
  w = constrainWidth(r, std::max(0, w), cbWidth);
  h = constrainHeight(r, std::max(0, h), cbHeight);
  height = h + bph;
  return w + bpw;
}

void BlockLayout::layoutReplaced(LayoutBox* r, int availWidth, int cbHeight) {
  int h = 0;
  r->width = replacedSize(r, availWidth, cbHeight, h);
  r->height = h;
  r->lines.clear();
}

// Walks the tree depth first with its own stack; pushing children in reverse makes them come off
// in document order. A positioned box is placed before its descendants, which may need its
// position and size as their containing block.
void BlockLayout::layoutPositioned() {
  std::vector<LayoutBox*> stack;
  if (m_view.m_root) stack.push_back(m_view.m_root.get());
  m_view.m_positioned.clear();
  while (!stack.empty()) {
    LayoutBox* b = stack.back();
    stack.pop_back();
    if (b->isOutOfFlow()) {
      layoutOutOfFlow(b);
      m_view.m_positioned.push_back(b);
    }
    for (auto it = b->children.rbegin(); it != b->children.rend(); ++it) stack.push_back(it->get());
  }
}

// Places one absolute or fixed box. The sums are done in the coordinates of the document (of the
// viewport for a fixed box) and turned at the end into an offset from the containing block. With
// no positioned ancestor, or for a fixed box, cb stays null and the viewport size is used.
void BlockLayout::layoutOutOfFlow(LayoutBox* b) {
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
    // Offsets count from the padding edge, so the border is stepped over.
    cbPos.x += cb->border.left;
    cbPos.y += cb->border.top;
    cbW = cb->clientWidth();
    cbH = cb->clientHeight();
  }
  POINT staticPos{0, 0};
  if (b->staticIn) {
    staticPos = m_view.position(b->staticIn, false);
    staticPos.x += b->staticX;
    staticPos.y += b->staticY;
  }
  if (s.position == Position::Fixed) {
    // fixed boxes stand in the viewport: their static place as seen unscrolled
    POINT scroll = m_view.documentScroll();
    staticPos.x -= scroll.x;
    staticPos.y -= scroll.y;
  }
  // Offsets are indexed top, right, bottom, left, so 3 is left and 1 is right.
  bool leftSet = !s.offset[3].isAuto(), rightSet = !s.offset[1].isAuto();
  bool topSet = !s.offset[0].isAuto(), bottomSet = !s.offset[2].isAuto();
  int left = s.offset[3].resolve(cbW), right = s.offset[1].resolve(cbW);
  int top = s.offset[0].resolve(cbH), bottom = s.offset[2].resolve(cbH);
  // Left and right together fix an auto width: in a 500px block, left 20 and right 30 leave 450.
  bool stretch = s.width.isAuto() && leftSet && rightSet;
  int avail = stretch ? std::max(0, cbW - left - right) : cbW;
  b->placedIn = cb;
  layoutBlock(b, avail, cbH, nullptr, 0, 0, !stretch && b->kind != BoxKind::Replaced);
  // Top and bottom together stretch an auto height, but taller content keeps its height. The
  // overflow is computed again because the height may have changed.
  if (s.height.isAuto() && topSet && bottomSet && b->kind != BoxKind::Replaced) {
    int h = cbH - top - bottom - b->margin.vertical();
    b->height = std::max(b->height, h);
    computeOverflow(b);
  }
  // Left wins over right, and with neither the box stays at its static place. The right-hand case
  // needs b->width, so this follows layoutBlock.
  int x = leftSet ? cbPos.x + left + b->margin.left
          : rightSet ? cbPos.x + cbW - right - b->margin.right - b->width
                     : staticPos.x + b->margin.left;
  int y = topSet ? cbPos.y + top + b->margin.top
          : bottomSet ? cbPos.y + cbH - bottom - b->margin.bottom - b->height
                      : staticPos.y + b->margin.top;
  if (cb) {
    POINT origin = m_view.position(cb, false);
    x -= origin.x;
    y -= origin.y;
  }
  b->x = x;
  b->y = y;
  b->relX = b->relY = 0;
}

}  // namespace engine
