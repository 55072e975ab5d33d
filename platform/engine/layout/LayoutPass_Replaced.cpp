// Replaced boxes: images, form controls and inline SVG pictures, sized by what they show (CSS 2.1
// §10.3.2 Inline, replaced elements, §10.6.2 heights of replaced elements).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cctype>
#include <cstdlib>

#include "platform/engine/layout/ControlLabel.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/dom/Element.h"
#include "platform/engine/layout/InlineFormattingContext.h"
#include "platform/engine/layout/LayoutPass.h"
#include "platform/engine/layout/LayoutView.h"

namespace engine {

namespace {

int IntAttribute(Element* e, const char16_t* name, int fallback, int low, int high) {
  std::u16string v = e->attribute(name);
  if (v.empty()) return fallback;
  long n = std::strtol(std::string(v.begin(), v.end()).c_str(), nullptr, 10);
  if (n <= 0) return fallback;
  return static_cast<int>(std::clamp<long>(n, low, high));
}

// An SVG length attribute in pixels: a positive number without a unit, in px, em or an absolute unit.
bool SvgPixels(const std::u16string& v, double fontSizePx, double& out) {
  std::string a(v.begin(), v.end());
  char* end = nullptr;
  double n = std::strtod(a.c_str(), &end);
  if (end == a.c_str() || !(n > 0)) return false;
  std::string unit(end);
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Icons are sized in ems of the text they stand in ("1em"); the absolute units as CSS has them.
  static const std::pair<const char*, double> kUnits[] = {{"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16},
                                                          {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}};
  double scale = unit == "em" ? fontSizePx : 0;
  for (const auto& [name, factor] : kUnits)
    if (unit == name) scale = factor;
  if (!(scale > 0)) return false;
  out = std::min(n * scale, 100000.0);
  return true;
}

// viewBox: min-x, min-y, width, height, apart by blanks or commas; width and height positive.
bool SvgViewBox(const std::u16string& v, double (&out)[4]) {
  std::string a(v.begin(), v.end());
  for (char& c : a)
    if (c == ',') c = ' ';
  const char* p = a.c_str();
  for (double& n : out) {
    char* end = nullptr;
    n = std::strtod(p, &end);
    if (end == p || !std::isfinite(n)) return false;
    p = end;
  }
  return out[2] > 0 && out[3] > 0;
}

}  // namespace

// The broken-picture icon's side.
constexpr int kBrokenIconSize = 16;

bool LayoutView::keepsOwnSize(const LayoutBox* box) {
  Element* e = box ? box->element() : nullptr;
  if (!e || box->kind != BoxKind::Replaced || !IsPicture(e) || image(e->attribute(u"src"))) return false;
  const BoxStyle& s = *box->style;
  if (e->is(u"input") || (m_document && m_document->compatMode() == Document::CompatMode::Quirks))
    return !s.width.isAuto() || !s.height.isAuto();
  return !s.width.isAuto() && !s.height.isAuto() && e->attribute(u"alt").empty();
}

const LayoutView::Image* LayoutView::listMarkerImage(const LayoutBox* item, SIZE& size) {
  size = {0, 0};
  if (!item || item->style->display != Display::ListItem || item->style->listStyleImage.empty()) return nullptr;
  const Image* img = image(item->style->listStyleImage);
  if (!img || img->width <= 0 || img->height <= 0) return nullptr;
  if (img->ownSize) {
    size = {img->width, img->height};
    return img;
  }
  const int side = measurer().metrics(item->style->font).ascent / 2;
  if (side <= 0) return nullptr;
  // The shorter side is cut down to whole pixels, never to none.
  const auto scaled = [side](int along, int across) {
    return std::max(1, static_cast<int>(static_cast<long long>(side) * along / across));
  };
  if (img->width >= img->height) size = {side, scaled(img->height, img->width)};
  else size = {scaled(img->width, img->height), side};
  return img;
}

int LayoutView::insideMarkerWidth(const LayoutBox* item) {
  const BoxStyle& s = *item->style;
  SIZE picture{};
  if (!s.listInside || s.display != Display::ListItem || item->marker().empty() || listMarkerImage(item, picture))
    return 0;
  if (s.listStyle == ListStyle::Disc || s.listStyle == ListStyle::Circle || s.listStyle == ListStyle::Square) {
    // A bullet's box, as browsers make it: the bullet (half of two thirds of the ascent
    // across) and a pixel, then an em before the text.
    const int bullet = (measurer().metrics(s.font).ascent * 2 / 3 + 1) / 2;
    return bullet + 1 + static_cast<int>(std::lround(s.fontSizePx));
  }
  return measurer().width(s.font, item->marker() + u" ");
}

bool LayoutView::markerLine(const LayoutBox* item, int& baseline, int& height) {
  SIZE picture{};
  int inner = 0;
  if (!item || item->style->display != Display::ListItem || FirstLineBaseline(item, inner) ||
      (!listMarkerImage(item, picture) && item->marker().empty()))
    return false;
  int ascent = 0, descent = 0;
  StrutMetrics(measurer(), *item->style, ascent, descent);
  baseline = std::max(ascent, static_cast<int>(picture.cy));
  height = baseline + descent;
  return true;
}

bool LayoutView::showsAltText(const LayoutBox* box) {
  Element* e = box ? box->element() : nullptr;
  if (!e || box->kind != BoxKind::Replaced || !IsPicture(e) || image(e->attribute(u"src"))) return false;
  if (e->is(u"img") && !e->hasAttribute(u"alt")) return false;
  return !keepsOwnSize(box);
}

int LayoutPass::replacedSize(LayoutBox* r, int cbWidth, int cbHeight, int& height) {
  Element* e = r->element();
  const BoxStyle& s = *r->style;
  int iw = 0, ih = 0;
  bool ratio = false;
  std::u16string type = e ? LowerType(e) : std::u16string();
  // A <button>'s label, in lines as its content breaks them.
  std::vector<std::u16string> labelLines;
  auto measure = [&](std::u16string_view text) { return ControlTextWidth(m_measurer, s, text); };
  if (e && e->is(u"input") && (type == u"checkbox" || type == u"radio")) {
    r->setEdges({r->margin(), Edges{}, Edges{}});
    iw = ih = static_cast<int>(13 * s.zoom);
  } else if (IsPicture(e)) {
    // an image button is its picture, without the border and padding of a field
    if (e->is(u"input")) r->setEdges({r->margin(), Edges{}, Edges{}});
    const LayoutView::Image* img = m_view.image(e->attribute(u"src"));
    if (img) {
      iw = img->width, ih = img->height, ratio = true;
      iw = static_cast<int>(iw * s.zoom), ih = static_cast<int>(ih * s.zoom);
    } else if (m_view.showsAltText(r)) {
      // Its alternative text as a line of text after the broken-picture icon, whatever size
      // it asks for, as tall as the taller of the two; an empty one shows nothing.
      const std::u16string alt = PictureAltText(e);
      const int icon = static_cast<int>(kBrokenIconSize * s.zoom);
      int a = 0, d = 0;
      lineMetrics(s, a, d);
      height = (alt.empty() ? 0 : std::max(a + d, icon)) + r->border().vertical() + r->padding().vertical();
      const int text = alt.empty() ? 0 : icon + m_measurer.width(s.font, alt);
      return text + r->border().horizontal() + r->padding().horizontal();
    } else if (m_view.keepsOwnSize(r)) {
      // The size asked for; one of width and height alone asks for a square.
      iw = ih = static_cast<int>(kBrokenIconSize * s.zoom);
      ratio = true;
    } else {
      // the broken-picture icon, whatever size it asks for
      const int icon = static_cast<int>(kBrokenIconSize * s.zoom);
      height = icon + r->border().vertical() + r->padding().vertical();
      return icon + r->border().horizontal() + r->padding().horizontal();
    }
  } else if (e && (e->is(u"input") || e->is(u"button"))) {
    int line = ControlLineHeight(m_measurer, s);
    if (e->is(u"button")) {
      labelLines = ControlLabelLines(e, -1, measure);
      for (const auto& l : labelLines) iw = std::max(iw, measure(l));
      line *= static_cast<int>(labelLines.size());
    } else if (IsButtonControl(e) || type == u"file") {
      iw = ControlTextWidth(m_measurer, s, ControlLabel(e));
      if (type == u"file") iw += ControlTextWidth(m_measurer, s, u"0") * 20 + 8;
    } else {
      iw = FieldTextWidth(m_measurer, s, IntAttribute(e, u"size", 20, 1, 1000), true);
    }
    ih = line;
  } else if (e && e->is(u"select")) {
    int line = ControlLineHeight(m_measurer, s);
    int widest = 0;
    for (Node* n = e->firstChild(); n; n = n->nextInTree(e)) {
      Element* o = n->asElement();
      if (!o || !o->is(u"option")) continue;
      // An option of a group stands four spaces in under the group's label.
      const Node* group = o->parent();
      const bool grouped = group && group->isElement() && static_cast<const Element*>(group)->is(u"optgroup");
      widest = std::max(widest, ControlTextWidth(m_measurer, s, grouped ? u"    " + o->innerText() : o->innerText()));
    }
    // The options a little in from the left, the arrow or the scroll bar on the right;
    // a drop-down list keeps a pixel above and below its one line.
    iw = kSelectTextInset + widest + kScrollbarSize;
    ih = ShowsOneLineOfText(e) ? line + 2 : line * IntAttribute(e, u"size", e->hasAttribute(u"multiple") ? 4 : 1, 1, 1000);
  } else if (e && e->is(u"textarea")) {
    iw = FieldTextWidth(m_measurer, s, IntAttribute(e, u"cols", 20, 1, 1000), false) + kScrollbarSize;
    ih = ControlLineHeight(m_measurer, s) * IntAttribute(e, u"rows", 2, 1, 1000);
  } else if (e && e->elementNamespace() == ElementNamespace::Svg) {
    // Its width and height attributes as lengths, the proportions of its viewBox
    // for the one missing, else 300 x 150.
    double w = 0, h = 0, vb[4] = {0, 0, 0, 0};
    bool hasW = SvgPixels(e->attribute(u"width"), s.fontSizePx, w), hasH = SvgPixels(e->attribute(u"height"), s.fontSizePx, h);
    std::u16string box = e->attribute(u"viewBox");
    bool hasBox = SvgViewBox(box.empty() ? e->attribute(u"viewbox") : box, vb);
    if (!hasW && !hasH && hasBox) {
      // Proportions alone: as wide as the containing block, as tall as they make it.
      const int room = std::max(0, cbWidth - r->margin().horizontal() - r->border().horizontal() - r->padding().horizontal());
      w = room / std::max(s.zoom, 0.01);
      h = w * vb[3] / vb[2];
    } else if (!hasW && !hasH) {
      w = 300;
      h = 150;
    } else if (!hasH) {
      h = hasBox ? w * vb[3] / vb[2] : 150;
    } else if (!hasW) {
      w = hasBox ? h * vb[2] / vb[3] : 300;
    }
    iw = static_cast<int>(std::lround(std::min(w, 100000.0) * s.zoom));
    ih = static_cast<int>(std::lround(std::min(h, 100000.0) * s.zoom));
    ratio = hasBox || (hasW && hasH);
  } else if (e && e->is(u"canvas")) {
    iw = static_cast<int>(IntAttribute(e, u"width", 300, 1, 100000) * s.zoom);
    ih = static_cast<int>(IntAttribute(e, u"height", 150, 1, 100000) * s.zoom);
  } else {
    iw = static_cast<int>(300 * s.zoom), ih = static_cast<int>(150 * s.zoom);
  }
  int bpw = r->border().horizontal() + r->padding().horizontal();
  int bph = r->border().vertical() + r->padding().vertical();
  bool widthSet = !s.width.isAuto() && (s.width.kind == Length::Kind::Px || cbWidth > 0);
  bool heightSet = !s.height.isAuto() && (s.height.kind == Length::Kind::Px || cbHeight >= 0);
  int w = widthSet ? s.width.resolve(cbWidth) : iw;
  int h = heightSet ? s.height.resolve(cbHeight, ih, cbHeight >= 0) : ih;
  if (s.boxSizing == BoxSizing::BorderBox) {
    if (widthSet) w -= bpw;
    if (heightSet) h -= bph;
  }
  // Within min-width and max-width. Measured for intrinsic widths (no containing width) a
  // percentage has no base: the picture keeps its own width.
  auto limitWidth = [&](int width) {
    if (cbWidth > 0 || !s.maxWidth.needsBase()) return constrainWidth(r, width, cbWidth);
    return std::max(width, s.minWidth.needsBase() ? 0 : constrainWidth(r, 0, cbWidth));
  };
  if (ratio && iw > 0 && ih > 0) {
    // CSS 2.1 §10.4: an auto side follows the other within its limits, keeping the ratio.
    auto across = [](int side, int to, int from) { return static_cast<int>(static_cast<long long>(side) * to / from); };
    if (!heightSet) {
      w = limitWidth(std::max(0, w));
      h = across(w, ih, iw);
      if (!widthSet) {
        const int limited = constrainHeight(r, h, cbHeight);
        if (limited != h) w = limitWidth(across(limited, iw, ih)), h = limited;
      }
    } else if (!widthSet) {
      h = constrainHeight(r, std::max(0, h), cbHeight);
      w = across(h, iw, ih);
    }
  }
  if (!labelLines.empty()) {
    // The content wraps within the width set, or the room the line leaves (none asked when
    // working out intrinsic widths), and the button is as tall as its lines.
    const int room = widthSet ? w : cbWidth > 0 ? cbWidth - r->margin().horizontal() - bpw : -1;
    if (room >= 0 && (widthSet || iw > room)) {
      labelLines = ControlLabelLines(e, std::max(0, room), measure);
      if (!widthSet) {
        w = 0;
        for (const auto& l : labelLines) w = std::max(w, measure(l));
      }
    }
    if (!heightSet) h = ControlLineHeight(m_measurer, s) * static_cast<int>(labelLines.size());
  }
  w = limitWidth(std::max(0, w));
  h = constrainHeight(r, std::max(0, h), cbHeight);
  height = h + bph;
  return w + bpw;
}

void LayoutPass::layoutReplaced(LayoutBox* r, int availWidth, int cbHeight) {
  int h = 0;
  r->width = replacedSize(r, availWidth, cbHeight, h);
  r->height = h;
  r->clearLines();
}

int LayoutPass::labelLineCount(const LayoutBox* r) {
  Element* e = r->element();
  if (!e || !e->is(u"button")) return 1;
  const BoxStyle& s = *r->style;
  auto measure = [&](std::u16string_view text) { return ControlTextWidth(m_measurer, s, text); };
  return std::max<int>(1, static_cast<int>(ControlLabelLines(e, r->contentWidth(), measure).size()));
}

}  // namespace engine
