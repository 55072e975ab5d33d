/*
 * Works out the BoxStyle that layout reads for an element, from its cascaded declarations and its
 * parent's finished style. Inherited values pass from parent to child, so ComputeElementStyle goes
 * down the ancestor chain from the top and hands each result to ComputeBoxStyle for the next
 * element. Boxes made without an element take their inherited values through AnonymousBoxStyle,
 * and the shared initial style stands in where there is no parent. Results are shared pointers to
 * const, so several holders can keep one style.
 */
#include "platform/engine/layout/LayoutStyle.h"

#include <cmath>
#include <vector>

#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/style/Cascade.h"
#include "platform/engine/style/PaintEffects.h"
#include "platform/engine/style/StyleResolver.h"

namespace engine {

// Built on the first call and kept in a static, so a reference into it stays valid after the
// returned pointer is gone.
std::shared_ptr<const BoxStyle> InitialBoxStyle() {
  static const std::shared_ptr<const BoxStyle> initial = [] {
    auto s = std::make_shared<BoxStyle>();
    s->display = Display::Block;
    s->font.family = u"";
    return s;
  }();
  return initial;
}

std::shared_ptr<const BoxStyle> AnonymousBoxStyle(const BoxStyle& parent, Display display) {
  auto s = std::make_shared<BoxStyle>();
  // inherited values only
  s->display = display;
  // What is not copied below keeps its BoxStyle default, so a newly added inherited value has to
  // be copied here too.
  s->color = parent.color;
  s->font = parent.font;
  s->fontSizePx = parent.fontSizePx;
  s->underline = parent.underline, s->overline = parent.overline, s->lineThrough = parent.lineThrough;
  s->textAlign = parent.textAlign, s->textAlignLastJustify = parent.textAlignLastJustify, s->blockAlign = parent.blockAlign, s->whiteSpace = parent.whiteSpace, s->textTransform = parent.textTransform, s->lineHeight = parent.lineHeight;
  s->lineHeightFactor = parent.lineHeightFactor;
  s->visible = parent.visible, s->listStyle = parent.listStyle, s->listInside = parent.listInside;
  s->borderSpacing = parent.borderSpacing, s->borderCollapse = parent.borderCollapse;
  s->zoom = parent.zoom;
  s->rootFontPx = parent.rootFontPx;
  s->custom = parent.custom;
  s->effects = InheritedPaintEffects(parent);
  return s;
}

namespace {

// In quirks mode a table starts its text afresh, as pages written for old browsers
// expect: the font size, weight and style, line height, white space and alignment
// around it do not reach into it (its own rules and attributes still apply).
bool StartsTextAfresh(const Element* e) {
  const Document* doc = e->ownerDocument();
  return doc && doc->compatMode() == Document::CompatMode::Quirks && e->scope().empty() && e->is(u"table");
}

}  // namespace

std::shared_ptr<const BoxStyle> ComputeBoxStyle(Cascade& cascade, Element* e, const BoxStyle* parentStyle) {
  // Declared outside the condition because parentStyle may point at it until the function returns.
  BoxStyle afresh;
  if (parentStyle && StartsTextAfresh(e)) {
    afresh = *parentStyle;
    // At a zoom of 1.1 this is 17.6 px, and the whole-pixel font size below becomes 18.
    afresh.fontSizePx = 16 * parentStyle->zoom;
    afresh.font.sizePx = static_cast<int>(std::lround(afresh.fontSizePx));
    afresh.font.weight = 400;
    afresh.font.italic = false;
    afresh.textAlign = TextAlign::Left;
    afresh.textAlignLastJustify = false;
    afresh.blockAlign = BlockAlign::None;
    afresh.whiteSpace = WhiteSpace::Normal;
    afresh.lineHeight = -1;
    afresh.lineHeightFactor = -1;
    parentStyle = &afresh;
  }
  const BoxStyle& parent = parentStyle ? *parentStyle : *InitialBoxStyle();
  auto out = std::make_shared<BoxStyle>();
  BoxStyle& s = *out;
  StyleResolver r(cascade, e);
  // Custom properties are resolved before any other value, since the resolver needs them for the
  // steps below; s.custom owns them while the resolver holds a bare pointer.
  s.custom = ComputeCustomProperties(cascade.customProperties(e), parentStyle ? parentStyle->custom : nullptr);
  r.setCustomProperties(s.custom.get());
  LengthContext context;
  // The font goes first: context is still in its default state here, and the later steps resolve
  // their lengths with it.
  ComputeFont(r, parentStyle, s, context);
  ComputeText(r, parent, context, s);
  ComputeBox(r, context, s);
  ComputeBackground(r, context, s);
  ComputeVerticalAlign(r, parent, context, s);
  ComputeFlexAndGrid(r, context, s);
  s.effects = ComputePaintEffects(r, context, s, parentStyle);
  // Floated and positioned boxes are blocks (CSS 2.1 section 9.7).
  if (s.floating != Float::None || s.isOutOfFlow()) {
    // Runs last, as it needs the float, position and display worked out above. A floated table
    // cell becomes a block and an inline table a table; a display not named here stays.
    if (s.display == Display::Inline || s.display == Display::InlineBlock || s.display == Display::TableRow ||
        s.display == Display::TableCell || s.display == Display::TableRowGroup || s.display == Display::TableCaption)
      s.display = Display::Block;
    else if (s.display == Display::InlineTable)
      s.display = Display::Table;
  }
  return out;
}

std::shared_ptr<const BoxStyle> ComputeElementStyle(Cascade& cascade, Element* element) {
  std::vector<Element*> chain;
  for (Element* e = element; e; e = e->parentElement()) chain.push_back(e);
  std::shared_ptr<const BoxStyle> style;
  // The old style is released only after the call returns, so the parent pointer holds throughout.
  // A null element leaves the chain empty and gets the initial style.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) style = ComputeBoxStyle(cascade, *it, style.get());
  return style ? style : InitialBoxStyle();
}

}  // namespace engine
