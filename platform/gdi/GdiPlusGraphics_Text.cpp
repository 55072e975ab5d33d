// Strings: laid out by pango in the font's em size, padded by a sixth of an em at either end
// (none with the typographic format), aligned in the layout rectangle by the string format.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Utf.h"
#include "platform/gdi/FontSystem.h"
#include "platform/gdi/GdiPlusCairo.h"
#include "platform/gdi/GdiPlusGraphics.h"

namespace Gdiplus {

namespace {

// Yields a view over the caller's memory without copying, so the text has to outlive it. A
// negative length, which Text has already narrowed to -1, means the text ends at its first null
// unit.
std::u16string_view TextOf(const WCHAR* text, INT length) {
  if (length < 0) {
    length = 0;
    while (text[length]) ++length;
  }
  return std::u16string_view(text, static_cast<size_t>(length));
}

// Near alignment falls through to plain start. With start 10, room 100 and size 40, centre gives
// 40 and far gives 70. With room 0 the start acts as an anchor: centre puts half of the size
// before it, and far puts all of it before.
double Aligned(StringAlignment align, double start, double room, double size) {
  if (align == StringAlignmentCenter) return start + (room - size) / 2;
  if (align == StringAlignmentFar) return start + room - size;
  return start;
}

}  // namespace

// Does the work for both DrawString and MeasureString. A null brush means measure only, and each
// null output is skipped. The cairo context is used only in the brush branch, which is why
// DrawString checks m_cr and MeasureString does not.
Status Graphics::Text(const WCHAR* text, INT length, const Font* font, const RectF& rect, const StringFormat* format,
                      const Brush* brush, RectF* box, INT* fitted, INT* lines) {
  if (!text || !font || length < -1) return Keep(InvalidParameter);
  if (!font->Description()) return Keep(FontFamilyNotFound);
  if (!format) format = StringFormat::GenericDefault();
  const INT flags = format->GetFormatFlags();
  const std::u16string_view units = TextOf(text, length);
  std::vector<int> offsets;
  std::string utf8 = Utf16ToUtf8(units, &offsets);
  // An explicit length can take in null units. Swapping one byte for one byte keeps the entries in
  // offsets valid.
  std::replace(utf8.begin(), utf8.end(), '\0', ' ');

  PangoLayout* layout = pango_layout_new(CFontSystem::Get().ThreadContext());
  pango_layout_set_font_description(layout, font->Description());
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  INT style = font->GetStyle();
  if (style & (FontStyleUnderline | FontStyleStrikeout)) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (style & FontStyleUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (style & FontStyleStrikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    // The layout takes its own reference to the list, so the local one is dropped right after.
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  // An em of 12 pixels pads 2 at each end, so a rectangle 100 wide leaves 96 of room for the text.
  const double pad = format->Typographic() ? 0 : font->EmPixels() / 6;
  const double room = rect.Width > 0 ? std::max(0.0, rect.Width - 2 * pad) : 0;
  // A width of zero means unbounded, as the overloads taking a point pass it: no wrapping and no
  // trimming.
  const bool wrap = rect.Width > 0 && !(flags & StringFormatFlagsNoWrap);
  if (wrap) {
    pango_layout_set_width(layout, static_cast<int>(room * PANGO_SCALE));
    // Breaks between words, and inside a word only when it is too long for a line by itself.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else if (rect.Width > 0) {
    const StringTrimming trim = format->GetTrimming();
    // Pango ellipsizes only against a set width, so the width is set here as well. Character and
    // word trimming both cut at the end, while path trimming cuts in the middle to keep both ends
    // readable.
    if (trim == StringTrimmingEllipsisCharacter || trim == StringTrimmingEllipsisWord || trim == StringTrimmingEllipsisPath) {
      pango_layout_set_width(layout, static_cast<int>(room * PANGO_SCALE));
      pango_layout_set_ellipsize(layout, trim == StringTrimmingEllipsisPath ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
    }
  }

  // Lines align one by one inside a laid-out width.
  pango_layout_set_alignment(layout, format->GetAlignment() == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                     : format->GetAlignment() == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                                     : PANGO_ALIGN_LEFT);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const double textWidth = static_cast<double>(logical.width) / PANGO_SCALE;
  double textHeight = static_cast<double>(logical.height) / PANGO_SCALE;
  const int lineCount = pango_layout_get_line_count(layout);

  // Lines beyond the rectangle's height are not counted as laid out.
  int shownLines = lineCount;
  // Starts at the whole text, so everything counts as fitted unless the height check below lowers
  // it.
  int shownBytes = static_cast<int>(utf8.size());
  // Only the counts and the reported height change here; the layout keeps all its lines, and any
  // cutting while drawing comes from the clip. Three lines of 15 in a height of 40 end at 15, 30
  // and 45, so two are counted.
  if (rect.Height > 0 && textHeight > rect.Height && lineCount > 0) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int index = 0;
    shownLines = 0;
    do {
      int y0, y1;
      pango_layout_iter_get_line_yrange(iter, &y0, &y1);
      // The small allowance keeps a line that fits exactly from being lost to rounding. If even
      // the first line is too tall, both the line count and the byte count stay 0.
      if (static_cast<double>(y1) / PANGO_SCALE > rect.Height + 0.01) break;
      ++shownLines;
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      index = line->start_index + line->length;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    shownBytes = index;
    // With the height equal to the rectangle's, each line alignment gives the rectangle's top.
    textHeight = rect.Height;
  }

  const double boxWidth = textWidth + 2 * pad;
  // A layout given a width aligns its lines itself; otherwise the one block is placed here.
  const bool sized = pango_layout_get_width(layout) >= 0;
  const double x = sized ? rect.X + static_cast<double>(logical.x) / PANGO_SCALE
                         : Aligned(format->GetAlignment(), rect.X, rect.Width > 0 ? rect.Width : 0, boxWidth);
  // Without a height, rect.Y is the anchor: centre puts half of the text above it, far all of it.
  const double y = rect.Height > 0 ? Aligned(format->GetLineAlignment(), rect.Y, rect.Height, textHeight)
                                   : Aligned(format->GetLineAlignment(), rect.Y, 0, textHeight);
  if (box) *box = RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(boxWidth), static_cast<REAL>(textHeight));
  if (lines) *lines = shownLines;
  // Turns the byte count back into UTF-16 units by counting those that start before shownBytes.
  // For "éa" the offsets are 0 and 2, so 2 shown bytes give one fitted unit.
  if (fitted) {
    INT count = 0;
    while (count < static_cast<INT>(units.size()) && offsets[static_cast<size_t>(count)] < shownBytes) ++count;
    *fitted = count;
  }

  Status status = Ok;
  if (brush) {
    cairo_surface_t* mask = Begin(false);
    // Text drawn at a point has no rectangle to clip to, so both sides must be positive.
    if (rect.Width > 0 && rect.Height > 0 && !(flags & StringFormatFlagsNoClip)) {
      cairo_rectangle(m_cr, rect.X, rect.Y, rect.Width, rect.Height);
      cairo_clip(m_cr);
    }
    cairo_set_antialias(m_cr, m_state.textHint == TextRenderingHintSingleBitPerPixel ||
                                      m_state.textHint == TextRenderingHintSingleBitPerPixelGridFit
                                  ? CAIRO_ANTIALIAS_NONE
                                  : CAIRO_ANTIALIAS_GRAY);
    if (GpSetSource(m_cr, *brush)) {
      // Pango adds logical.x itself when it shows the layout, so it is taken off here to avoid
      // counting it twice. With rect.X 10, pad 2 and logical.x 30, the box starts at 40, the
      // layout is shown from 12 and its text begins at 42.
      cairo_move_to(m_cr, x + pad - static_cast<double>(logical.x) / PANGO_SCALE, y);
      pango_cairo_show_layout(m_cr, layout);
    } else {
      status = InvalidParameter;
    }
    // Reached when the brush fails too, so that Begin is matched by Finish on both paths.
    Finish(mask);
  }
  g_object_unref(layout);
  return Keep(status);
}

// The empty rectangle makes origin an anchor, and the null format selects the generic default.
Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                            const StringFormat* format, const Brush* brush) {
  return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, brush);
}

Status Graphics::DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                            const StringFormat* format, const Brush* brush) {
  // The brush must be checked here, because Text would take a null one as a request to measure and
  // return Ok with nothing drawn.
  if (!m_cr || !brush) return Keep(InvalidParameter);
  return Text(text, length, font, layoutRect, format, brush, nullptr, nullptr, nullptr);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                               const StringFormat* format, RectF* boundingBox, INT* codepointsFitted,
                               INT* linesFilled) const {
  // Only the box is required; the fitted and line counts may be null.
  if (!boundingBox) return Keep(InvalidParameter);
  // Measuring draws nothing, so it leaves the graphics as it was.
  return const_cast<Graphics*>(this)->Text(text, length, font, layoutRect, format, nullptr, boundingBox,
                                           codepointsFitted, linesFilled);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               RectF* boundingBox) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), nullptr, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                               const StringFormat* format, RectF* boundingBox) const {
  return MeasureString(text, length, font, RectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

Status Graphics::MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layoutRect,
                               RectF* boundingBox) const {
  return MeasureString(text, length, font, layoutRect, nullptr, boundingBox);
}

}  // namespace Gdiplus
