#include "platform/engine/layout/LayoutPass.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <string>

#include "platform/engine/layout/BlockFormattingContext.h"
#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/FlexFormattingContext.h"
#include "platform/engine/layout/FloatContext.h"
#include "platform/engine/layout/GridFormattingContext.h"
#include "platform/engine/layout/InlineFormattingContext.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/layout/TableFormattingContext.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/StylePropertyNames.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

namespace {

std::u16string Roman(int n, bool upper) {
  if (n <= 0 || n >= 4000) return upper ? u"0" : u"0";
  static const std::pair<int, const char16_t*> kParts[] = {{1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"},
                                                           {100, u"c"},  {90, u"xc"},  {50, u"l"},  {40, u"xl"},
                                                           {10, u"x"},   {9, u"ix"},   {5, u"v"},   {4, u"iv"},
                                                           {1, u"i"}};
  std::u16string out;
  for (const auto& [value, text] : kParts)
    while (n >= value) {
      out += text;
      n -= value;
    }
  if (upper)
    for (auto& c : out) c = static_cast<char16_t>(c - 32);
  return out;
}

std::u16string Number(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

LayoutPass::LayoutPass(LayoutView& view, uint32_t pass) : m_view(view), m_measurer(view.measurer()), m_pass(pass) {}

void LayoutPass::layoutRoot(LayoutBox* root) {
  SIZE vp = m_view.viewportSize();
  FloatContext fc;
  root->setPlacedIn(nullptr);
  layoutBox(root, vp.cx, vp.cy, &fc, 0, 0, false, -1);
  root->x = root->margin().left;
  root->y = std::max(0, root->state().marginTopCollapsed);
  root->yFraction = root->y > 0 ? root->state().marginTopFraction : 0;
  layoutPositioned();
  SnapToPage(root, m_view.m_positioned, m_pass);
  m_snapped = true;
  computeOverflow(root);
}

void LayoutPass::resolveEdges(LayoutBox* b, int cbWidth) {
  const BoxStyle& s = *b->style;
  BoxEdges e;
  int* m[4] = {&e.margin.top, &e.margin.right, &e.margin.bottom, &e.margin.left};
  int* p[4] = {&e.padding.top, &e.padding.right, &e.padding.bottom, &e.padding.left};
  int* w[4] = {&e.border.top, &e.border.right, &e.border.bottom, &e.border.left};
  for (int i = 0; i < 4; ++i) {
    *m[i] = s.margin[i].resolve(cbWidth, 0);
    *p[i] = std::max(0, s.padding[i].resolve(cbWidth, 0));
    *w[i] = s.border[i].width;
  }
  if (s.display == Display::TableCell) e.margin = Edges{};
  // CSS 2.1 §17.6.2 The collapsing border model: a table has no padding, and it and
  // its cells take their halves of the merged borders.
  if (b->kind == BoxKind::Table && s.borderCollapse) {
    TableFormattingContext(*this).collapseBorders(b);
    e.padding = Edges{};
  } else if (b->kind == BoxKind::Table) {
    if (b->stateFields && b->stateFields->sideFields) b->stateFields->sideFields->table.collapsed.reset();
  }
  const CollapsedBorders* collapsed = b->tablePartOrDefault().collapsed.get();
  if (collapsed && (b->kind == BoxKind::Table || s.display == Display::TableCell)) e.border = collapsed->share;
  // Table rows and row groups have no margins, paddings or borders here (separated borders).
  if (b->kind == BoxKind::Row || b->kind == BoxKind::RowGroup || b->kind == BoxKind::Inline) {
    if (b->kind != BoxKind::Inline) e.margin = e.padding = e.border = Edges{};
    else e.margin.top = e.margin.bottom = 0;
  }
  b->setEdges(e);
}

int LayoutPass::constrainWidth(const LayoutBox* b, int content, int cbWidth) const {
  const BoxStyle& s = *b->style;
  int bp = b->border().horizontal() + b->padding().horizontal();
  if (!s.maxWidth.isAuto()) {
    int mx = s.maxWidth.resolve(cbWidth, INT_MAX);
    if (s.boxSizing == BoxSizing::BorderBox) mx -= bp;
    content = std::min(content, mx);
  }
  int mn = s.minWidth.resolve(cbWidth, 0);
  if (s.boxSizing == BoxSizing::BorderBox) mn -= bp;
  return std::max({content, mn, 0});
}

int LayoutPass::contentSizeWidth(LayoutBox* b, ContentSize size, int room) {
  // The content's own widths, whatever width the style gives the box.
  const auto [mn, mx] = contentIntrinsic(b);
  if (size == ContentSize::MinContent) return mn;
  if (size == ContentSize::MaxContent) return std::max(mn, mx);
  return std::min(std::max(mn, room), std::max(mn, mx));
}

int LayoutPass::constrainHeight(const LayoutBox* b, int content, int cbHeight) const {
  const BoxStyle& s = *b->style;
  int bp = b->border().vertical() + b->padding().vertical();
  bool known = cbHeight >= 0;
  if (!s.maxHeight.isAuto()) {
    int mx = s.maxHeight.resolve(cbHeight, INT_MAX, known);
    if (s.boxSizing == BoxSizing::BorderBox && mx != INT_MAX) mx -= bp;
    content = std::min(content, mx);
  }
  int mn = s.minHeight.resolve(cbHeight, 0, known);
  if (s.boxSizing == BoxSizing::BorderBox) mn -= bp;
  return std::max({content, mn, 0});
}

FontMetrics StrutMetrics(TextMeasurer& measurer, const BoxStyle& s, int& ascent, int& descent) {
  FontMetrics m = measurer.metrics(s.font);
  int lh = s.lineHeight >= 0 ? s.lineHeight : m.lineSpacing();
  // Half the leading above the text in whole pixels, rounded down, the rest below, as
  // browsers share it; the leading is the one of the exact line height (1.4 of 14 px leaves
  // 3.6 px over a face 16 px high: 1 px above, not 2).
  const double exact = s.lineHeightExact >= 0 ? s.lineHeightExact : lh;
  ascent = m.ascent + static_cast<int>(std::floor((exact - m.height()) / 2));
  descent = lh - ascent;
  return m;
}

void LayoutPass::exactLineMetrics(const BoxStyle& s, double& ascent, double& descent) {
  FontMetrics m = m_measurer.metrics(s.font);
  const double lh = s.lineHeightExact >= 0 ? s.lineHeightExact : s.lineHeight >= 0 ? s.lineHeight : m.lineSpacing();
  ascent = m.ascent + std::floor((lh - m.height()) / 2);
  descent = lh - ascent;
}

bool LayoutPass::quirkyLineHeights() const {
  const Document* doc = m_view.document();
  return doc && doc->compatMode() != Document::CompatMode::Standards;
}

bool LayoutPass::quirksMode() const {
  const Document* doc = m_view.document();
  return doc && doc->compatMode() == Document::CompatMode::Quirks;
}

int LayoutPass::quirksFillHeight(const LayoutBox* b) const {
  Element* e = b->element();
  if (!e || b->isFloating() || b->isOutOfFlow() || !b->style->height.isAuto() || !quirksMode()) return 0;
  auto inner = [](const LayoutBox* x) { return x->margin().vertical() + x->border().vertical() + x->padding().vertical(); };
  int viewport = m_view.viewportSize().cy;
  if (!b->parent && e->is(u"html")) return std::max(0, viewport - inner(b));
  const LayoutBox* root = b->parent;
  if (root && !root->parent && root->element() && root->element()->is(u"html") && e->is(u"body") &&
      root->style->height.isAuto())
    return std::max(0, viewport - inner(root) - inner(b));
  return 0;
}

void LayoutPass::layoutBox(LayoutBox* b, int availWidth, int cbHeight, FloatContext* fc, int fcX, int fcY, bool shrink,
                           int givenWidth, int givenHeight) {
  // Whoever places the box next sets its y, and its fraction where it keeps one.
  b->yFraction = 0;
  if (!b->dirty && b->state().laidOutForWidth == availWidth && b->state().laidOutForHeight == cbHeight &&
      (!b->floatsInside || b->isFormattingRoot()) && quirksFillHeight(b) == 0) {
    bool clear = true;
    if (fc && !b->isFormattingRoot())
      for (const auto& f : fc->floats)
        if (f.bottom > fcY && f.top < fcY + b->height) clear = false;
    if (clear) {
      if (b->style->display == Display::TableCell) b->height = b->tablePartOrDefault().naturalHeight;
      return;
    }
  }
  if (b->stateFields && b->stateFields->sideFields) b->stateFields->sideFields->table.alignShift = 0;
  // The floats that stood in the context before the box: those beside it shape its lines.
  const size_t floatsBefore = fc && !b->isFormattingRoot() ? fc->floats.size() : 0;
  b->floatsInside = false;
  // Lines that remember an edit of their text stay for the inline layout, which keeps those
  // the edit left as they were.
  const LineMemory* remembered = b->extraIfMade() ? b->extraIfMade()->lineMemory.get() : nullptr;
  if (!remembered || !remembered->edited) b->clearLines();
  resolveEdges(b, availWidth);
  const BoxStyle& s = *b->style;
  // The fractions of the margins that rounding left out (none where the box has no margins).
  b->state().heightFraction = b->state().marginTopFraction = b->state().marginBottomFraction = 0;
  b->topQuirk = quirksMode() && (s.marginTopQuirk || b->margin().top == 0);
  b->bottomQuirk = quirksMode() && (s.marginBottomQuirk || b->margin().bottom == 0);
  for (int i : {0, 2}) {
    const double exact = s.margin[i].isAuto() ? 0 : ToLayoutGrid(s.margin[i].resolveExact(availWidth));
    const int whole = i == 0 ? b->margin().top : b->margin().bottom;
    if (std::isfinite(exact) && std::lround(exact) == whole)
      (i == 0 ? b->state().marginTopFraction : b->state().marginBottomFraction) = static_cast<float>(exact - whole);
  }
  int bp = b->border().horizontal() + b->padding().horizontal();
  b->setScrollbars(b->usedOverflowY() == Overflow::Scroll ? m_view.scrollbarSize() : 0,
                  b->usedOverflowX() == Overflow::Scroll ? m_view.scrollbarSize() : 0);
  int content = 0;
  if (b->kind == BoxKind::Replaced) {
    layoutReplaced(b, availWidth, cbHeight);
  } else {
    // A preferred aspect ratio (CSS Sizing 4 §2) turns a definite height into an auto width
    // and a width into an auto height, in the box box-sizing names.
    const bool ratio = s.aspectRatio > 0 && b->kind != BoxKind::Inline && b->kind != BoxKind::Table;
    const int ratioHeight =
        ratio && !s.height.isAuto() && (!s.height.needsBase() || cbHeight >= 0) ? s.height.resolve(cbHeight, 0) : -1;
    // CSS 2.1 §10.3 Calculating widths and margins.
    if (givenWidth >= 0) {
      content = givenWidth - bp - b->scrollbarWidth();
    } else if (s.widthContent != ContentSize::None && b->kind != BoxKind::Inline) {
      content = contentSizeWidth(b, s.widthContent, availWidth - b->margin().horizontal() - bp - b->scrollbarWidth());
    } else if (!s.width.isAuto() && b->kind != BoxKind::Inline) {
      content = s.width.resolve(availWidth, 0);
      if (s.boxSizing == BoxSizing::BorderBox) content -= bp;
      content -= b->scrollbarWidth();
      if (b->kind == BoxKind::Table) content = std::max(content, intrinsicWidths(b).first - bp);
    } else if (ratioHeight >= 0) {
      content = static_cast<int>(std::lround(ratioHeight * s.aspectRatio));
      if (s.boxSizing == BoxSizing::BorderBox) content -= bp;
      content -= b->scrollbarWidth();
    } else if (shrink || b->kind == BoxKind::Table) {
      auto [mn, mx] = intrinsicWidths(b);
      int avail = availWidth - b->margin().horizontal();
      content = std::min(std::max(mn, avail), mx) - bp - b->scrollbarWidth();
    } else {
      content = availWidth - b->margin().horizontal() - bp - b->scrollbarWidth();
    }
    const int room = availWidth - b->margin().horizontal() - bp - b->scrollbarWidth();
    if (s.maxWidthContent != ContentSize::None && b->kind != BoxKind::Inline)
      content = std::min(content, contentSizeWidth(b, s.maxWidthContent, room));
    content = constrainWidth(b, content, availWidth);
    if (s.minWidthContent != ContentSize::None && b->kind != BoxKind::Inline)
      content = std::max(content, contentSizeWidth(b, s.minWidthContent, room));
    b->width = content + bp + b->scrollbarWidth();
    // Auto margins centre a block in flow (CSS 2.1 §10.3.3).
    if (!shrink && !b->isFloating() && !b->isOutOfFlow() && !s.isInlineLevel()) {
      bool autoLeft = s.margin[3].isAuto(), autoRight = s.margin[1].isAuto();
      int rest = availWidth - b->width - b->margin().horizontal();
      BlockAlign legacy = b->parent ? b->parent->style->blockAlign : BlockAlign::None;
      if (!autoLeft && !autoRight && rest > 0 && (legacy == BlockAlign::Center || legacy == BlockAlign::Right)) {
        // A block narrower than a legacy-aligned container moves to its middle or right.
        BoxEdges e = b->edgesOrDefault();
        e.margin.left += legacy == BlockAlign::Center ? rest / 2 : rest;
        b->setEdges(e);
      } else if (autoLeft || autoRight) {
        BoxEdges e = b->edgesOrDefault();
        if (autoLeft && autoRight) {
          e.margin.left = std::max(0, rest / 2);
          e.margin.right = std::max(0, rest - rest / 2);
        } else if (autoLeft) {
          e.margin.left = std::max(0, rest);
        } else {
          e.margin.right = std::max(0, rest);
        }
        b->setEdges(e);
      }
    }
    // The containing height for children's percentages.
    int ownHeight = -1;
    if (!s.height.isAuto() && (!s.height.needsBase() || cbHeight >= 0)) {
      ownHeight = s.height.resolve(cbHeight, 0);
      if (s.boxSizing == BoxSizing::BorderBox || (s.display == Display::TableCell && quirksMode()))
        ownHeight -= b->border().vertical() + b->padding().vertical();
      ownHeight = std::max(0, ownHeight);
    } else if (givenHeight >= 0) {
      ownHeight = givenHeight;
    }
    // A height from the ratio still grows to hold content that does not fit it, unless the
    // box hides or scrolls what runs over.
    int ratioLeast = -1;
    if (ratio && s.height.isAuto() && ownHeight < 0) {
      const bool border = s.boxSizing == BoxSizing::BorderBox;
      const int across = border ? b->width : b->width - bp - b->scrollbarWidth();
      ownHeight = static_cast<int>(std::lround(across / s.aspectRatio));
      if (border) ownHeight -= b->border().vertical() + b->padding().vertical();
      ownHeight = std::max(0, ownHeight);
      if (b->usedOverflowY() == Overflow::Visible) ratioLeast = ownHeight;
    }
    int contentBottom = 0;
    if (b->kind == BoxKind::Table) {
      TableFormattingContext(*this).layout(b);
    } else {
      layoutContent(b, ownHeight, fc, fcX, fcY, contentBottom);
      int contentHeight = contentBottom - b->contentTop();
      // A scroll bar appears where the content runs over (once: the content is laid out again beside it).
      if (b->usedOverflowY() == Overflow::Auto && ownHeight >= 0 && contentHeight > ownHeight && b->scrollbarWidth() == 0 && m_view.scrollbarSize() > 0 &&
          b->width - bp > m_view.scrollbarSize()) {
        b->setScrollbars(m_view.scrollbarSize(), b->scrollbarHeight());
        b->clearLines();
        layoutContent(b, ownHeight, fc, fcX, fcY, contentBottom);
        contentHeight = contentBottom - b->contentTop();
      }
      // CSS 2.1 §10.6.3 Block-level non-replaced elements in normal flow: an auto height is the content's.
      int h = ownHeight >= 0 ? ownHeight : std::max(contentHeight, quirksFillHeight(b));
      if (ratioLeast >= 0) h = std::max(h, contentHeight);
      if (s.display == Display::TableCell) h = std::max(h, contentHeight);  // a cell's height is a minimum
      const int unconstrained = h;
      h = constrainHeight(b, h, cbHeight);
      // A horizontal scroll bar stands below content of the height it takes, but within a
      // height the box is given, as browsers take it (the content then has the less room).
      const int scrollbarBelow = ownHeight < 0 && h == unconstrained ? b->scrollbarHeight() : 0;
      h = std::max(0, h - (b->scrollbarHeight() - scrollbarBelow));
      // A height its content decides keeps the fractions the flow left.
      double exact = h;
      if (h == contentHeight && ownHeight < 0 && m_exactFor == b && std::lround(m_exactBottom) == contentBottom) {
        exact = m_exactBottom - b->contentTop();
        h = static_cast<int>(std::lround(exact));
      } else if (ownHeight >= 0 && h == ownHeight && s.boxSizing != BoxSizing::BorderBox && s.display != Display::TableCell) {
        // So does a height of its own (height: 10.4px, 1.3em).
        const double own = ToLayoutGrid(s.height.resolveExact(cbHeight, -1));
        if (own >= 0 && std::lround(own) == h) exact = own;
      }
      // Paddings of fractions (0.5em of 13 px) add up with them: the box is as high as the
      // exact sum, rounded, its content standing below the whole-pixel top padding.
      double paddings = b->padding().vertical();
      const bool givenBorderBox = ownHeight >= 0 && (s.boxSizing == BoxSizing::BorderBox || s.display == Display::TableCell);
      for (int i : {0, 2}) {
        if (givenBorderBox) break;
        const int whole = i == 0 ? b->padding().top : b->padding().bottom;
        const double e = s.padding[i].isAuto() ? whole : ToLayoutGrid(s.padding[i].resolveExact(availWidth, whole));
        if (std::isfinite(e) && std::lround(e) == whole) paddings += e - whole;
      }
      const double total = exact + b->border().vertical() + paddings + b->scrollbarHeight();
      b->height = std::max(0, static_cast<int>(std::lround(total)));
      b->state().heightFraction = static_cast<float>(total - b->height);
      if (s.display == Display::TableCell)
        b->tablePart().contentExtent =
            std::min(b->height, contentHeight + b->border().vertical() + b->padding().vertical() + b->scrollbarHeight());
    }
  }
  // CSS 2.1 §9.4.3 Relative positioning moves the box without moving anything else.
  int relX = 0, relY = 0;
  if (s.position == Position::Relative) {
    if (!s.offset[3].isAuto()) relX = s.offset[3].resolve(availWidth);
    else if (!s.offset[1].isAuto()) relX = -s.offset[1].resolve(availWidth);
    if (!s.offset[0].isAuto()) relY = s.offset[0].resolve(cbHeight, 0, cbHeight >= 0);
    else if (!s.offset[2].isAuto()) relY = -s.offset[2].resolve(cbHeight, 0, cbHeight >= 0);
  }
  b->setRelative(relX, relY);
  if (b->isFormattingRoot() || b->kind != BoxKind::Block) {
    b->topQuirk = quirksMode() && s.marginTopQuirk;
    b->bottomQuirk = quirksMode() && s.marginBottomQuirk;
    b->state().marginTopCollapsed = b->margin().top;
    b->state().marginBottomCollapsed = b->margin().bottom;
  }
  computeOverflow(b);
  if (b->style->display == Display::TableCell) b->tablePart().naturalHeight = b->height;
  b->state().laidOutForWidth = availWidth;
  // Laid out beside a float, its lines wrap around it: the box is laid out again wherever it
  // stands next, as once away from the float (moved below it by an edit above) it would keep
  // lines shaped for a float no longer beside it.
  for (size_t i = 0; i < floatsBefore; ++i)
    if (fc->floats[i].bottom > fcY && fc->floats[i].top < fcY + b->height) b->state().laidOutForWidth = -1;
  b->state().laidOutForHeight = cbHeight;
  b->dirty = false;
  b->state().dirtyChildren = 0;
}

void LayoutPass::layoutContent(LayoutBox* b, int ownHeight, FloatContext* fc, int fcX, int fcY, int& contentBottom) {
  m_exactFor = nullptr;
  FloatContext own;
  FloatContext* context = fc;
  int ox = fcX, oy = fcY;
  if (b->isFormattingRoot() || !fc) {
    context = &own;
    ox = oy = 0;
  }
  b->state().marginTopCollapsed = b->margin().top;
  b->state().marginBottomCollapsed = b->margin().bottom;
  // A marker inside the item takes room on its first line: known before the line is laid out.
  if (b->style->display == Display::ListItem && b->style->listInside) setMarker(b, listOrdinal(b));
  if (b->kind == BoxKind::Block && b->style->isFlexContainer()) FlexFormattingContext(*this).layout(b, ownHeight, contentBottom);
  else if (b->kind == BoxKind::Block && b->style->isMultiColumn() && !b->style->isGridContainer()) layoutColumns(b, ownHeight, contentBottom);
  else if (b->kind == BoxKind::Block && b->style->isGridContainer()) GridFormattingContext(*this).layout(b, ownHeight, contentBottom);
  else if (b->inlineContent) InlineFormattingContext(*this).layout(b, ownHeight, context, ox, oy, contentBottom);
  else BlockFormattingContext(*this).layout(b, ownHeight, context, ox, oy, contentBottom);
  if (context == &own && !own.floats.empty()) contentBottom = std::max(contentBottom, own.lowestBottom());
  if (b->style->display == Display::ListItem) {
    setMarker(b, listOrdinal(b));
    setMarkerColor(b);
    int baseline = 0, height = 0;
    if (m_view.markerLine(b, baseline, height)) contentBottom = std::max(contentBottom, b->contentTop() + height);
  }
}

namespace {

// A number as the list attributes are read: its leading digits, 0 when there are none.
int ReadListNumber(const std::u16string& text) { return std::atoi(std::string(text.begin(), text.end()).c_str()); }

}  // namespace

int LayoutPass::listOrdinal(const LayoutBox* item) {
  const LayoutBox* p = item->parent;
  if (!p) return 1;
  // Numbering a list gives each of its items its ordinal: an item without one is the first of
  // its list this pass meets.
  if (!m_listOrdinals.contains(item)) {
    int next = 1;
    Element* list = p->element();
    if (list && list->is(u"ol")) {
      std::u16string start = list->attribute(u"start");
      if (!start.empty()) next = ReadListNumber(start);
    }
    for (const auto& c : p->children)
      if (c->style->display == Display::ListItem) {
        m_listOrdinals[c.get()] = next;
        // A list starting near the greatest number keeps showing it rather than wrapping round.
        if (next < INT_MAX) ++next;
      }
  }
  if (Element* e = item->element()) {
    std::u16string value = e->attribute(u"value");
    if (!value.empty()) return ReadListNumber(value);
  }
  return m_listOrdinals[item];
}

void LayoutPass::setMarkerColor(LayoutBox* item) {
  static const StyleKey kColor(PropertyKey(u"color"));  // read on the thread that lays pages out
  int64_t color = -1;
  Element* e = item->element();
  Cascade& cascade = m_view.document()->cascade();
  if (e && cascade.hasGeneratedContentRules()) {
    if (Cascade::OwnDeclarations declarations = cascade.markerDeclarations(e); declarations.values) {
      StyleResolver r(cascade, e, std::move(declarations));
      uint32_t c = 0;
      double alpha = 1;
      if (ParseCssColorAlpha(r.get(kColor), c, alpha)) color = c;
    }
  }
  if (color >= 0 || item->extraIfMade()) item->extra().markerColor = color;
}

void LayoutPass::setMarker(LayoutBox* item, int n) {
  switch (item->style->listStyle) {
    case ListStyle::Disc: item->extra().marker = u"\u2022"; break;
    case ListStyle::Circle: item->extra().marker = u"\u25E6"; break;
    case ListStyle::Square: item->extra().marker = u"\u25AA"; break;
    case ListStyle::Decimal: item->extra().marker = Number(n) + u"."; break;
    case ListStyle::LowerAlpha:
    case ListStyle::UpperAlpha: {
      std::u16string s;
      for (int v = std::max(n, 1); v > 0; v = (v - 1) / 26)
        s.insert(s.begin(), static_cast<char16_t>((item->style->listStyle == ListStyle::LowerAlpha ? u'a' : u'A') + (v - 1) % 26));
      item->extra().marker = s + u".";
      break;
    }
    case ListStyle::LowerRoman: item->extra().marker = Roman(n, false) + u"."; break;
    case ListStyle::UpperRoman: item->extra().marker = Roman(n, true) + u"."; break;
    case ListStyle::None:
      if (item->extraIfMade()) item->extraIfMade()->marker.clear();
      break;
  }
}

void LayoutPass::layoutItem(LayoutBox* item, int cbWidth, int cbHeight, int borderWidth, bool shrink, int givenHeight) {
  // An item's size depends on its siblings, so its own geometry is always worked out
  // again; its children keep theirs when they can.
  item->dirty = true;
  // A given width also keeps layoutBox from centring the item by its auto margins.
  layoutBox(item, cbWidth, cbHeight, nullptr, 0, 0, shrink || borderWidth >= 0, borderWidth, givenHeight);
}

void LayoutPass::setItemHeight(LayoutBox* item, int borderHeight) {
  item->height = std::max(borderHeight, item->border().vertical() + item->padding().vertical() + item->scrollbarHeight());
  if (item->style->display == Display::TableCell) item->tablePart().naturalHeight = item->height;
  computeOverflow(item);
}

void LayoutPass::placeStatic(LayoutBox* b) {
  for (auto& c : b->children) {
    c->setPlacedIn(b);
    if (!c->isOutOfFlow()) continue;
    c->extra().staticIn = b;
    c->extra().staticX = b->contentLeft();
    c->extra().staticY = b->contentTop();
  }
}

std::pair<int, int> LayoutPass::intrinsicWidths(LayoutBox* b) {
  // Kept from an earlier pass while nothing inside the box changed: a keystroke in a table
  // cell then measures that cell's text again, not the whole table's.
  if (b->state().intrinsicPass != 0) return {b->state().minContent, b->state().maxContent};
  b->state().intrinsicPass = m_pass;
  resolveEdges(b, 0);
  const BoxStyle& s = *b->style;
  int bp = b->border().horizontal() + b->padding().horizontal();
  int scroll = b->usedOverflowY() == Overflow::Scroll ? m_view.scrollbarSize() : 0;
  int mn = 0, mx = 0;
  if (b->kind == BoxKind::Replaced) {
    // A percentage height resolves against a container of a height of its own in pixels, so
    // that the width the picture asks for follows its ratio from that height.
    int cbHeight = -1;
    LayoutBox* holder = b->parent;
    while (holder && holder->kind == BoxKind::Inline) holder = holder->parent;
    if (s.height.needsBase() && holder && holder->style->height.kind == Length::Kind::Px) {
      cbHeight = holder->style->height.resolve(0);
      if (holder->style->boxSizing == BoxSizing::BorderBox)
        cbHeight -= holder->border().vertical() + holder->padding().vertical();
      cbHeight = std::max(0, cbHeight);
    }
    int h = 0;
    mn = mx = replacedSize(b, 0, cbHeight, h);
    // A picture whose max-width is a percentage shrinks with its container: it asks for no
    // least width (CSS Sizing 3, section 5.2.2), only for its own at most.
    if (IsPicture(b->element()) && s.maxWidth.needsBase()) mn = bp;
  } else if (!s.width.isAuto() && s.width.kind == Length::Kind::Px) {
    int w = s.width.resolve(0);
    if (s.boxSizing == BoxSizing::ContentBox) w += bp + scroll;
    mn = mx = w;
    // A table, and a table cell, is never narrower than what cannot break in it (a cell's
    // unbreakable text, a table inside it): its width is a least width.
    if (b->kind == BoxKind::Table || s.display == Display::TableCell) {
      auto content = contentIntrinsic(b);
      mn = mx = std::max(w, content.first + bp + scroll);
    }
  } else {
    auto content = contentIntrinsic(b);
    mn = content.first + bp + scroll;
    mx = content.second + bp + scroll;
  }
  if (s.minWidth.kind == Length::Kind::Px) {
    int v = s.minWidth.resolve(0) + (s.boxSizing == BoxSizing::ContentBox ? bp : 0);
    mn = std::max(mn, v), mx = std::max(mx, v);
  }
  if (s.maxWidth.kind == Length::Kind::Px) {
    int v = s.maxWidth.resolve(0) + (s.boxSizing == BoxSizing::ContentBox ? bp : 0);
    mx = std::max(std::min(mx, v), mn);
  }
  b->state().minContent = mn;
  b->state().maxContent = std::max(mn, mx);
  return {b->state().minContent, b->state().maxContent};
}

// The content's intrinsic widths, as the formatting context inside the box sees them.
int LayoutPass::contentMinWidth(LayoutBox* b) {
  if (b->kind == BoxKind::Replaced) return intrinsicWidths(b).first;
  resolveEdges(b, 0);
  int scroll = b->usedOverflowY() == Overflow::Scroll ? m_view.scrollbarSize() : 0;
  return contentIntrinsic(b).first + b->border().horizontal() + b->padding().horizontal() + scroll;
}

int LayoutPass::contentMaxWidth(LayoutBox* b) {
  const BoxStyle& s = *b->style;
  if (b->kind == BoxKind::Replaced || (!s.width.isAuto() && s.width.kind == Length::Kind::Px)) return intrinsicWidths(b).second;
  resolveEdges(b, 0);
  int scroll = b->usedOverflowY() == Overflow::Scroll ? m_view.scrollbarSize() : 0;
  return contentIntrinsic(b).second + b->border().horizontal() + b->padding().horizontal() + scroll;
}

std::pair<int, int> LayoutPass::contentIntrinsic(LayoutBox* b) {
  if (b->kind == BoxKind::Block && b->style->isFlexContainer() && !b->style->isColumnFlex())
    return FlexFormattingContext(*this).intrinsicWidths(b);
  if (b->kind == BoxKind::Table) return TableFormattingContext(*this).intrinsicWidths(b);
  if (b->inlineContent) return InlineFormattingContext(*this).intrinsicWidths(b);
  return BlockFormattingContext(*this).intrinsicWidths(b);
}

int PixelMargins(const LayoutBox* c) {
  int m = 0;
  if (c->style->margin[1].kind == Length::Kind::Px) m += c->style->margin[1].resolve(0);
  if (c->style->margin[3].kind == Length::Kind::Px) m += c->style->margin[3].resolve(0);
  return m;
}

const BoxStyle* LayoutPass::styleOf(Element* element) const {
  return m_view.keptStyle(element);
}

void LayoutPass::computeOverflow(LayoutBox* b) {
  // Its content was placed again: what hit testing knew of it is out of date, and the
  // places of what it holds are rounded to the page again.
  // A flow keeps it while it knows it, for the children it may leave as they stand.
  if (FlowMemory* memory = m_snapped ? nullptr : b->state().flowMemory())
    memory->formerHits = std::move(b->state().hitIndex);
  b->state().hitIndex.reset();
  b->contentPlaced = true;
  // The extent of the content and of what overflows from it, from the padding-box origin.
  int right = b->width - b->border().horizontal() - b->scrollbarWidth();
  int bottom = b->height - b->border().vertical() - b->scrollbarHeight();
  int extentRight = b->padding().left, extentBottom = b->padding().top;
  auto take = [&](int r, int bt) {
    extentRight = std::max(extentRight, r);
    extentBottom = std::max(extentBottom, bt);
  };
  for (const auto& line : b->lines()) {
    for (const auto& f : line.fragments) take(f.x + f.width - b->border().left, line.y + line.height - b->border().top);
  }
  // The extent of one child and of the inline boxes' children within it (INT_MIN: none).
  std::vector<LayoutBox*> stack;
  auto reach = [&](LayoutBox* child) {
    std::pair<int, int> most{INT_MIN, INT_MIN};
    stack.assign(1, child);
    while (!stack.empty()) {
      LayoutBox* c = stack.back();
      stack.pop_back();
      if (c->kind == BoxKind::Inline || c->kind == BoxKind::Text) {
        for (auto& g : c->children) stack.push_back(g.get());
        continue;
      }
      if (c->isOutOfFlow() || c->placedIn() != b || c->hiddenContent) continue;
      int cr = c->x + c->relX() + c->width + c->margin().right - b->border().left;
      int cbm = c->y + c->relY() + c->height + c->margin().bottom - b->border().top;
      if (!c->clipsContent()) {
        cr = std::max(cr, c->x + c->relX() + c->border().left + c->stateOrDefault().overflowRight - b->border().left);
        cbm = std::max(cbm, c->y + c->relY() + c->border().top + c->stateOrDefault().overflowBottom - b->border().top);
      }
      most = {std::max(most.first, cr), std::max(most.second, cbm)};
    }
    return most;
  };
  // A flow that remembers its children keeps what each reaches, as the flow placed them (the
  // rounding to the page moves them after): those it did not lay out again reach what they
  // reached, and what those before and after the ones it laid out reach together is kept.
  const size_t count = b->children.size();
  FlowMemory* memory = m_snapped ? nullptr : b->state().flowMemory();
  std::pair<int, int> most{INT_MIN, INT_MIN};
  auto widest = [](std::pair<int, int> a, std::pair<int, int> c) {
    return std::pair<int, int>{std::max(a.first, c.first), std::max(a.second, c.second)};
  };
  if (memory) {
    size_t start = 0, stop = count;
    if (memory->stoppedPass == m_pass && memory->own.size() == count) {
      start = memory->startedAt, stop = memory->stoppedAt;
    } else {
      memory->own.assign(count, {INT_MIN, INT_MIN});
      memory->extents.assign(count + 1, {INT_MIN, INT_MIN});
      memory->prefix.assign(count + 1, {INT_MIN, INT_MIN});
      memory->suffixFrom = count, memory->prefixTo = 0;
    }
    for (size_t i = start; i < stop; ++i) memory->own[i] = reach(b->children[i].get());
    // Those after: from the last known on down to where the flow stopped, then the rest.
    for (size_t i = memory->suffixFrom; i-- > stop;) memory->extents[i] = widest(memory->own[i], memory->extents[i + 1]);
    for (size_t i = stop; i-- > start;) memory->extents[i] = widest(memory->own[i], memory->extents[i + 1]);
    memory->suffixFrom = start;
    // Those before: from the last known up to where the flow started, then the rest.
    for (size_t i = memory->prefixTo; i < start; ++i) memory->prefix[i + 1] = widest(memory->prefix[i], memory->own[i]);
    for (size_t i = start; i < stop; ++i) memory->prefix[i + 1] = widest(memory->prefix[i], memory->own[i]);
    memory->prefixTo = stop;
    most = widest(memory->prefix[start], memory->extents[start]);
  } else {
    for (const auto& child : b->children) most = widest(most, reach(child.get()));
  }
  if (most.first != INT_MIN) take(most.first, most.second);
  b->state().overflowRight = std::max(right, extentRight + (extentRight > b->padding().left ? b->padding().right : 0));
  b->state().overflowBottom = std::max(bottom, extentBottom + (extentBottom > b->padding().top ? b->padding().bottom : 0));
  if (b->clipsContent()) {
    b->setScroll(std::clamp(b->scrollX(), 0, std::max(0, b->state().overflowRight - right)),
                 std::clamp(b->scrollY(), 0, std::max(0, b->state().overflowBottom - bottom)));
  }
}

}  // namespace engine
