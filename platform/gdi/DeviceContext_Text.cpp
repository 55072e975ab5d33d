// Fonts, text measurement and text output.
//
// Text is shaped by pango in the font selected into the DC. A line of text occupies the
// font's cell height (ascent + descent) and its baseline sits `ascent` below the top,
// whatever fallback fonts a line may need, so that lines stack as evenly as the platform's.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/ShapePaint.h"

namespace {

// UTF-8 for pango, with the byte offset of each UTF-16 index (size + 1 entries). Lone
// surrogates become U+FFFD and NUL a space, so pango always receives valid text.
struct Utf8Text {
  std::string bytes;
  std::vector<int> offsets;
};

Utf8Text ToUtf8(std::u16string_view text) {
  Utf8Text result;
  result.bytes = Utf16ToUtf8(text, &result.offsets);
  // pango takes NUL for the end of the text.
  std::replace(result.bytes.begin(), result.bytes.end(), '\0', ' ');
  return result;
}

std::shared_ptr<CGdiFont> SelectedFont(const CDeviceContext& dc) {
  auto font = dc.State().font;
  return font ? font : std::static_pointer_cast<CGdiFont>(GdiStockObject(SYSTEM_FONT));
}

int LayoutWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return logical.width;
}

void FillBackground(cairo_t* cr, COLORREF color, double x, double y, double width, double height) {
  if (width <= 0 || height <= 0) return;
  cairo_rectangle(cr, x, y, width, height);
  GdiSetSourceColor(cr, color);
  cairo_fill(cr);
}

// Draws one line with its top-left at (x, y).
void ShowLine(cairo_t* cr, PangoLayoutLine* line, int x, int y, int ascent, COLORREF color) {
  GdiSetSourceColor(cr, color);
  cairo_move_to(cr, x, y + ascent);
  pango_cairo_show_layout_line(cr, line);
  cairo_new_path(cr);
}

bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM12.value == 0 && m.eM12.fract == 0 && m.eM21.value == 0 &&
         m.eM21.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0;
}

// Extents of one UTF-16 character in the font, in pango units.
void CharExtents(const CGdiFont& font, UINT ch, PangoRectangle* ink, PangoRectangle* logical, int* baseline) {
  const char16_t unit = static_cast<char16_t>(ch);
  const Utf8Text text = ToUtf8(std::u16string_view(&unit, 1));
  PangoLayout* layout = font.CreateLayout(text.bytes, false);
  pango_layout_get_extents(layout, ink, logical);
  if (baseline) *baseline = pango_layout_get_baseline(layout);
  g_object_unref(layout);
}

}  // namespace

// ---- fonts ----

HFONT CreateFontIndirectW(const LOGFONTW* log) {
  if (!log) return nullptr;
  return static_cast<HFONT>(CGdiHandleTable::Get().Add(std::make_shared<CGdiFont>(*log)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR face) {
  LOGFONTW log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  log.lfItalic = italic ? 1 : 0;
  log.lfUnderline = underline ? 1 : 0;
  log.lfStrikeOut = strikeOut ? 1 : 0;
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A longer name is cut to the field, as the structure holds it.
  for (int i = 0; face && face[i] && i < LF_FACESIZE - 1; ++i) log.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&log);
}

int GetTextFaceW(HDC handle, int count, LPWSTR face) {
  auto dc = GdiFindDC(handle);
  if (!dc || count < 0) return 0;
  const auto font = SelectedFont(*dc);
  const WCHAR* name = font->log.lfFaceName;
  int length = 0;
  while (length < LF_FACESIZE && name[length]) ++length;
  if (!face) return length + 1;
  if (count == 0) return 0;
  const int copied = std::min(length, count - 1);
  std::copy(name, name + copied, face);
  face[copied] = 0;
  return copied + 1;
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* tm) {
  auto dc = GdiFindDC(handle);
  if (!dc || !tm) return FALSE;
  const auto font = SelectedFont(*dc);
  const GdiFontMetrics& m = font->Metrics();
  *tm = TEXTMETRICW{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = font->log.lfWeight <= 0 ? FW_NORMAL : std::clamp<LONG>(font->log.lfWeight, 1, 1000);
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x30FB;  // ・
  tm->tmBreakChar = 0x20;
  tm->tmItalic = font->log.lfItalic ? 1 : 0;
  tm->tmUnderlined = font->log.lfUnderline ? 1 : 0;
  tm->tmStruckOut = font->log.lfStrikeOut ? 1 : 0;
  tm->tmPitchAndFamily = static_cast<BYTE>((font->log.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
  const BYTE charSet = font->log.lfCharSet;
  tm->tmCharSet = charSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : charSet;
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
  auto dc = GdiFindDC(handle);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  const auto font = SelectedFont(*dc);
  size->cy = font->Metrics().height;
  if (count == 0) {
    size->cx = 0;
    return TRUE;
  }
  PangoLayout* layout = font->CreateLayout(ToUtf8(std::u16string_view(text, count)).bytes, false);
  size->cx = LayoutWidth(layout);
  g_object_unref(layout);
  return TRUE;
}

BOOL GetCharWidth32W(HDC handle, UINT first, UINT last, LPINT widths) {
  auto dc = GdiFindDC(handle);
  if (!dc || !widths || last < first || last > 0xFFFF) return FALSE;
  const auto font = SelectedFont(*dc);
  for (UINT ch = first; ch <= last; ++ch) {
    if (ch >= 0xD800 && ch <= 0xDFFF) {
      widths[ch - first] = 0;  // half of a pair has no width of its own
      continue;
    }
    PangoRectangle logical;
    CharExtents(*font, ch, nullptr, &logical, nullptr);
    widths[ch - first] = PANGO_PIXELS(logical.width);
  }
  return TRUE;
}

BOOL GetCharABCWidthsFloatW(HDC handle, UINT first, UINT last, ABCFLOAT* widths) {
  auto dc = GdiFindDC(handle);
  if (!dc || !widths || last < first || last > 0xFFFF) return FALSE;
  const auto font = SelectedFont(*dc);
  for (UINT ch = first; ch <= last; ++ch) {
    ABCFLOAT& abc = widths[ch - first];
    PangoRectangle ink{}, logical{};
    if (!(ch >= 0xD800 && ch <= 0xDFFF)) CharExtents(*font, ch, &ink, &logical, nullptr);
    const float advance = static_cast<float>(logical.width) / PANGO_SCALE;
    if (ink.width <= 0) {
      abc = ABCFLOAT{0.0f, 0.0f, advance};
      continue;
    }
    abc.abcfA = static_cast<float>(ink.x - logical.x) / PANGO_SCALE;
    abc.abcfB = static_cast<float>(ink.width) / PANGO_SCALE;
    abc.abcfC = advance - abc.abcfA - abc.abcfB;
  }
  return TRUE;
}

DWORD GetGlyphOutlineW(HDC handle, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD, LPVOID,
                       const MAT2* transform) {
  auto dc = GdiFindDC(handle);
  // Only the metrics of an untransformed glyph are offered; outlines and glyph bitmaps are not.
  if (!dc || !metrics || !transform || format != GGO_METRICS || !IsIdentity(*transform) || ch > 0xFFFF) return GDI_ERROR;
  if (ch >= 0xD800 && ch <= 0xDFFF) return GDI_ERROR;
  const auto font = SelectedFont(*dc);
  PangoRectangle ink, logical;
  int baseline = 0;
  CharExtents(*font, ch, &ink, &logical, &baseline);
  pango_extents_to_pixels(&ink, nullptr);  // outward, so the box covers every inked pixel
  pango_extents_to_pixels(&logical, nullptr);
  baseline = PANGO_PIXELS(baseline);
  *metrics = GLYPHMETRICS{};
  if (ink.width <= 0 || ink.height <= 0) {
    metrics->gmBlackBoxX = 1;
    metrics->gmBlackBoxY = 1;
    metrics->gmptGlyphOrigin = POINT{0, 0};
  } else {
    metrics->gmBlackBoxX = static_cast<UINT>(ink.width);
    metrics->gmBlackBoxY = static_cast<UINT>(ink.height);
    metrics->gmptGlyphOrigin = POINT{ink.x - logical.x, baseline - ink.y};
  }
  metrics->gmCellIncX = static_cast<SHORT>(std::clamp(logical.width, 0, 32767));
  metrics->gmCellIncY = 0;
  // The size a one-bit glyph image of the black box would take: rows padded to 32 bits.
  return ((metrics->gmBlackBoxX + 31) / 32) * 4 * metrics->gmBlackBoxY;
}

// ---- text output ----

namespace {

// Whether a run whose line starts at (x, y) may touch the clip: its glyphs stay within two
// cells above and below the line and, when it goes right from x, reach no further left
// than that. A run wholly outside is neither shaped nor drawn, so a long page painted
// through a small window costs what its visible lines cost.
bool MayTouchClip(cairo_t* cr, int x, int y, int cellHeight, bool rightward) {
  double left, top, right, bottom;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  const double reach = 2.0 * std::max(cellHeight, 16);
  return y + cellHeight + reach > top && y - reach < bottom && (!rightward || x - reach < right);
}

BOOL DrawRun(CDeviceContext& dc, cairo_t* cr, int x, int y, std::u16string_view text, const INT* dx, bool opaque) {
  const auto font = SelectedFont(dc);
  const GdiFontMetrics& m = font->Metrics();
  const GdiDcState& state = dc.State();
  // Explicit advances may go left.
  if (!MayTouchClip(cr, x, y, m.height, !dx)) return TRUE;
  if (!dx) {
    PangoLayout* layout = font->CreateLayout(ToUtf8(text).bytes, false);
    if (opaque) FillBackground(cr, state.bkColor, x, y, LayoutWidth(layout), m.height);
    ShowLine(cr, pango_layout_get_line_readonly(layout, 0), x, y, m.ascent, state.textColor);
    g_object_unref(layout);
    return TRUE;
  }
  // Explicit advances: each character (a surrogate pair as one) at its own position.
  long total = 0;
  for (size_t i = 0; i < text.size(); ++i) total += dx[i];
  if (opaque) FillBackground(cr, state.bkColor, x, y, static_cast<double>(total), m.height);
  long pen = x;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size()) length = 2;
    PangoLayout* layout = font->CreateLayout(ToUtf8(text.substr(i, length)).bytes, false);
    ShowLine(cr, pango_layout_get_line_readonly(layout, 0), GdiClampCoord(pen), y, m.ascent, state.textColor);
    g_object_unref(layout);
    for (size_t k = 0; k < length; ++k) pen += dx[i + k];
    i += length;
  }
  return TRUE;
}

}  // namespace

BOOL TextOutW(HDC handle, int x, int y, LPCWSTR text, int count) {
  x = GdiClampCoord(x), y = GdiClampCoord(y);
  auto dc = GdiFindDC(handle);
  if (!dc || count < 0 || (!text && count > 0)) return FALSE;
  cairo_t* cr = dc->Prepare();
  if (!cr) return FALSE;
  if (count == 0) return TRUE;
  return DrawRun(*dc, cr, x, y, std::u16string_view(text, count), nullptr, dc->State().bkMode == OPAQUE);
}

BOOL ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* given, LPCWSTR text, UINT count, const INT* dx) {
  x = GdiClampCoord(x), y = GdiClampCoord(y);
  auto dc = GdiFindDC(handle);
  if (!dc || (!text && count > 0) || count > 0x7FFFFFFF) return FALSE;
  const RECT clamped = given ? GdiCutToDevice(*dc, GdiClampRect(*given), 16) : RECT{};
  const RECT* rect = given ? &clamped : nullptr;
  cairo_t* cr = dc->Prepare();
  if (!cr) return FALSE;
  cairo_save(cr);
  if (rect && (options & ETO_OPAQUE))
    FillBackground(cr, dc->State().bkColor, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  if (rect && (options & ETO_CLIPPED)) {
    cairo_rectangle(cr, rect->left, rect->top, std::max(0, rect->right - rect->left), std::max(0, rect->bottom - rect->top));
    cairo_clip(cr);
  }
  BOOL result = TRUE;
  if (count > 0) {
    // The option rectangle already painted the background when it was asked to.
    const bool opaque = dc->State().bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE));
    result = DrawRun(*dc, cr, x, y, std::u16string_view(text, count), dx, opaque);
  }
  cairo_restore(cr);
  return result;
}

namespace {

// "&x" underlines x and "&&" is a literal ampersand, unless the caller asked for no prefixes.
std::u16string StripPrefixes(std::u16string_view text, UINT format, std::vector<size_t>* underlined) {
  if (format & DT_NOPREFIX) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'&') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a trailing ampersand shows nothing
    ++i;
    if (text[i] != u'&' && !(format & DT_HIDEPREFIX)) underlined->push_back(out.size());
    out += text[i];
  }
  return out;
}

void AddUnderlines(PangoLayout* layout, const Utf8Text& text, const std::vector<size_t>& underlined) {
  if (underlined.empty()) return;
  PangoAttrList* existing = pango_layout_get_attributes(layout);
  PangoAttrList* attrs = existing ? pango_attr_list_copy(existing) : pango_attr_list_new();
  for (size_t index : underlined) {
    PangoAttribute* attr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    attr->start_index = static_cast<guint>(text.offsets[index]);
    size_t end = index + 1;
    while (end < text.offsets.size() - 1 && text.offsets[end] == text.offsets[index]) ++end;
    attr->end_index = static_cast<guint>(text.offsets[end]);
    pango_attr_list_insert(attrs, attr);
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
}

}  // namespace

int DrawTextW(HDC handle, LPCWSTR textIn, int count, LPRECT given, UINT format) {
  auto dc = GdiFindDC(handle);
  if (!dc || !textIn || !given) return 0;
  *given = GdiClampRect(*given);
  const LPRECT rect = given;
  if (count < 0) {
    count = 0;
    while (textIn[count]) ++count;
  }
  const bool calc = (format & DT_CALCRECT) != 0;
  if (count == 0) {
    if (calc) rect->right = rect->left, rect->bottom = rect->top;
    return 0;
  }
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool wrap = !single && (format & DT_WORDBREAK);
  const auto font = SelectedFont(*dc);
  const GdiFontMetrics& m = font->Metrics();

  std::vector<size_t> underlined;
  const std::u16string shown = StripPrefixes(std::u16string_view(textIn, count), format, &underlined);
  const Utf8Text utf8 = ToUtf8(shown);
  PangoLayout* layout = font->CreateLayout(utf8.bytes, !single);
  AddUnderlines(layout, utf8, underlined);
  if (format & DT_EXPANDTABS) {
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, std::max(1, 8 * m.aveCharWidth));
    pango_layout_set_tabs(layout, tabs);
    pango_tab_array_free(tabs);
  }
  // pango counts in 1/1024 pixel within 32 bits: boxes wider or taller than 2^20 are cut.
  constexpr int kLayoutLimit = 1 << 20;
  const int boxWidth = std::clamp(rect->right - rect->left, 1, kLayoutLimit);
  if (wrap) {
    pango_layout_set_width(layout, boxWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  }
  if (format & DT_END_ELLIPSIS) {
    pango_layout_set_width(layout, boxWidth * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    // Without word breaks each line is cut on its own; with them, the last line that fits.
    pango_layout_set_height(layout, wrap ? std::clamp(rect->bottom - rect->top, 1, kLayoutLimit) * PANGO_SCALE : -1);
  }

  struct Line {
    PangoLayoutLine* line;
    int offset;  // from the line's logical left to where pango would draw it
    int width;
  };
  std::vector<Line> lines;
  int widest = 0;
  for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
    auto* line = static_cast<PangoLayoutLine*>(item->data);
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(line, nullptr, &logical);
    lines.push_back(Line{line, logical.x, logical.width});
    widest = std::max(widest, logical.width);
  }
  const int lineHeight = m.height;
  const int textHeight = lineHeight * static_cast<int>(lines.size());

  if (calc) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    g_object_unref(layout);
    return textHeight;
  }

  cairo_t* cr = dc->Prepare();
  if (!cr) {
    g_object_unref(layout);
    return 0;
  }
  int top = rect->top;
  if (single && (format & DT_VCENTER)) {
    top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  } else if (single && (format & DT_BOTTOM)) {
    top = rect->bottom - lineHeight;
  }
  cairo_save(cr);
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cr, rect->left, rect->top, std::max(0, rect->right - rect->left), std::max(0, rect->bottom - rect->top));
    cairo_clip(cr);
  }
  const GdiDcState& state = dc->State();
  int y = top;
  for (const Line& line : lines) {
    int x = rect->left;
    if (format & DT_CENTER) {
      x = rect->left + (rect->right - rect->left - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - line.width;
    }
    if (state.bkMode == OPAQUE) FillBackground(cr, state.bkColor, x, y, line.width, lineHeight);
    ShowLine(cr, line.line, x - line.offset, y, m.ascent, state.textColor);
    y += lineHeight;
  }
  cairo_restore(cr);
  g_object_unref(layout);
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return top + textHeight - rect->top;
  return textHeight;
}
