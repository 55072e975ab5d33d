#include "platform/gdi/GdiFont.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/base/Utf.h"
#include "platform/gdi/FontSystem.h"

namespace {

constexpr int kDefaultEmPixels = 12;  // lfHeight 0: the size of the default dialog font
constexpr int kMaxEmPixels = 2048;    // larger requests are clamped, not honoured

std::string FaceToFamily(const LOGFONTW& log) {
  size_t length = 0;
  while (length < LF_FACESIZE && log.lfFaceName[length]) ++length;
  std::string face = Utf16ToUtf8(std::u16string_view(log.lfFaceName, length));
  if (!face.empty()) return face;
  if ((log.lfPitchAndFamily & 0x03) == FIXED_PITCH || (log.lfPitchAndFamily & 0xF0) == FF_MODERN)
    return "monospace";
  if ((log.lfPitchAndFamily & 0xF0) == FF_ROMAN) return "serif";
  return "sans-serif";
}

PangoFontDescription* Describe(const std::string& family, const LOGFONTW& log, int emPixels) {
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, CFontSystem::Get().DrawnFamilies(family).c_str());
  pango_font_description_set_absolute_size(desc, static_cast<double>(emPixels) * PANGO_SCALE);
  const int weight = log.lfWeight <= 0 ? 400 : std::clamp<int>(log.lfWeight, 100, 1000);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(desc, log.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// Height of one line (ascent + descent) of a layout in pango units.
int LineHeightUnits(PangoContext* context, const PangoFontDescription* desc) {
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, desc);
  pango_layout_set_text(layout, "x", 1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.height;
}

int Advance(const CGdiFont& font, const char* utf8) {
  PangoLayout* layout = font.CreateLayout(utf8, false);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return logical.width;
}

// Measuring a font lays out six short texts, and pages make their fonts afresh for every
// paint, so the metrics of each description are kept for the process, by everything
// Measure reads. Any thread may measure: the table is behind its mutex. It holds at most
// kKeptMetrics descriptions and starts again when full, so pages of ever new sizes and
// faces cannot grow it without bound.
class KeptMetrics {
 public:
  static KeptMetrics& Get() {
    // Never destroyed: a thread may still measure while the program's statics go.
    static KeptMetrics& kept = *new KeptMetrics;
    return kept;
  }

  static std::string Key(const CGdiFont& font) {
    const LOGFONTW& log = font.log;
    // A page font's description holds its exact size and every face it falls back to.
    std::string key = font.Family();
    if (font.IsPageFont()) {
      char* described = pango_font_description_to_string(font.Description());
      key = std::string("page\1") + described + '\1' + font.Lang();
      g_free(described);
    }
    key += '\0';
    for (long part : {long{font.EmPixels()}, long{log.lfWeight}, long{log.lfItalic}, long{log.lfUnderline},
                      long{log.lfStrikeOut}}) {
      key += std::to_string(part);
      key += ',';
    }
    return key;
  }

  bool Find(const std::string& key, GdiFontMetrics& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) return false;
    out = it->second;
    return true;
  }

  void Keep(std::string key, const GdiFontMetrics& metrics) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_metrics.size() >= kKeptMetrics) m_metrics.clear();
    m_metrics.emplace(std::move(key), metrics);
  }

 private:
  static constexpr size_t kKeptMetrics = 1024;
  std::mutex m_mutex;
  std::unordered_map<std::string, GdiFontMetrics> m_metrics;
};

}  // namespace

CGdiFont::CGdiFont(const LOGFONTW& logIn) : CGdiObject(GdiKind::Font), log(logIn) {
  m_family = FaceToFamily(log);
  if (log.lfHeight < 0) {
    m_emPixels = std::min<LONG>(kMaxEmPixels, log.lfHeight == INT32_MIN ? kMaxEmPixels : -log.lfHeight);
  } else if (log.lfHeight > 0) {
    // A positive height is the cell height (ascent + descent): find the em size giving it.
    const int cell = std::min<LONG>(kMaxEmPixels, log.lfHeight);
    constexpr int kProbe = 1000;
    PangoFontDescription* probe = Describe(m_family, log, kProbe);
    const int units = LineHeightUnits(CFontSystem::Get().ThreadContext(), probe);
    pango_font_description_free(probe);
    const double perEm = units > 0 ? static_cast<double>(units) / PANGO_SCALE / kProbe : 1.0;
    m_emPixels = std::max(1, static_cast<int>(std::lround(cell / perEm)));
  } else {
    m_emPixels = kDefaultEmPixels;
  }
  m_desc = Describe(m_family, log, m_emPixels);
}

namespace {

LOGFONTW PageLogFont(const PageFontRequest& page, const std::string& face) {
  LOGFONTW log{};
  log.lfHeight = -std::clamp<LONG>(std::lround(page.sizePx), 1, kMaxEmPixels);
  log.lfWeight = page.weight;
  log.lfItalic = page.italic ? 1 : 0;
  log.lfUnderline = page.underline ? 1 : 0;
  log.lfStrikeOut = page.strikeOut ? 1 : 0;
  log.lfCharSet = DEFAULT_CHARSET;
  const std::u16string name = Utf8ToUtf16(face);
  for (size_t i = 0; i < name.size() && i < LF_FACESIZE - 1; ++i) log.lfFaceName[i] = name[i];
  return log;
}

}  // namespace

CGdiFont::CGdiFont(const PageFontRequest& page)
    : CGdiObject(GdiKind::Font),
      log(PageLogFont(page, CFontSystem::Get().PageFace(Utf16ToUtf8(page.families), page.weight, page.italic))),
      m_page(true),
      m_lang(page.lang),
      m_letterSpacing(std::isfinite(page.letterSpacing) ? std::clamp(page.letterSpacing, -1e4, 1e4) : 0.0) {
  m_sizePx = std::isfinite(page.sizePx) ? std::clamp(page.sizePx, 0.0, double{kMaxEmPixels}) : 16.0;
  m_emPixels = std::max(1, static_cast<int>(std::lround(m_sizePx)));
  m_family = Utf16ToUtf8(std::u16string_view(log.lfFaceName));
  // After the face, the later faces of the page's list, then those for the text's language.
  std::string families = m_family;
  for (const std::string& more : {CFontSystem::Get().PageListedFaces(Utf16ToUtf8(page.families), page.weight, page.italic),
                                  CFontSystem::Get().PageFallbacks(m_lang)})
    if (!more.empty()) families += "," + more;
  m_desc = pango_font_description_new();
  pango_font_description_set_family(m_desc, families.c_str());
  pango_font_description_set_absolute_size(m_desc, m_sizePx * PANGO_SCALE);
  const int weight = std::clamp<int>(page.weight <= 0 ? 400 : page.weight, 100, 1000);
  pango_font_description_set_weight(m_desc, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(m_desc, page.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

CGdiFont::~CGdiFont() {
  pango_font_description_free(m_desc);
  if (m_coverage) FcCharSetDestroy(m_coverage);
}

PangoContext* CGdiFont::Context() const {
  return m_page ? CFontSystem::Get().PageContext(m_lang) : CFontSystem::Get().ThreadContext();
}

PangoLayout* CGdiFont::CreateLayout(const std::string& utf8, bool paragraphs) const {
  PangoLayout* layout = pango_layout_new(Context());
  pango_layout_set_font_description(layout, m_desc);
  pango_layout_set_single_paragraph_mode(layout, !paragraphs);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoAttrList* attrs = nullptr;
  if (log.lfUnderline || log.lfStrikeOut) {
    attrs = pango_attr_list_new();
    if (log.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (log.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  }
  if (m_page) KeepSpacesInTheFace(utf8, attrs);
  if (m_page && m_letterSpacing != 0) {
    if (!attrs) attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(std::lround(m_letterSpacing * PANGO_SCALE))));
  }
  if (attrs) {
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  if (m_page) {
    // Pango stands each run on the baseline its script uses in the face of the line's first
    // run, so Latin text after Japanese was lifted to the Japanese face's ideographic
    // baseline; browsers keep every run of a horizontal line on one alphabetic baseline. No
    // page text asks for a rise.
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next)
      for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run; run = run->next)
        static_cast<PangoGlyphItem*>(run->data)->y_offset = 0;
  }
  return layout;
}

namespace {

// The spaces pango leaves out of font choice (and so draws in the face of the text around them).
bool IsSpace(gunichar c) {
  return c == ' ' || (c >= 0x80 && c != 0x1680 && g_unichar_type(c) == G_UNICODE_SPACE_SEPARATOR);
}

}  // namespace

// A browser draws every character, a space too, in the first face of the list that holds it.
// Pango draws a space in the face of the text beside it, so a space next to Japanese text in a
// Latin face took the Japanese face's wider space. A run of spaces beside a character the page's
// own face lacks is set apart as a run of its own, which pango draws in the first face holding
// its spaces, as the browser does.
void CGdiFont::KeepSpacesInTheFace(const std::string& utf8, PangoAttrList*& attrs) const {
  const auto covered = [this] {
    std::call_once(m_covered, [this] {
      m_coverage = CFontSystem::Get().PageFaceCoverage(m_family, log.lfWeight, log.lfItalic != 0);
      m_coversAscii = true;
      for (FcChar32 c = 0x20; c < 0x7F && m_coverage; ++c) m_coversAscii = m_coversAscii && FcCharSetHasChar(m_coverage, c);
    });
  };
  // Words of ASCII alone in a face holding ASCII (most of a Latin page) have no such space:
  // one pass over their bytes.
  bool space = false, ascii = true;
  for (const char byte : utf8) {
    space = space || byte == ' ';
    ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
  }
  if (ascii && !space) return;
  if (ascii) {
    covered();
    if (m_coversAscii) return;
  }
  const char* const begin = utf8.data();
  const char* const end = begin + utf8.size();
  if (!g_utf8_validate(begin, static_cast<gssize>(utf8.size()), nullptr)) return;  // pango's own to refuse
  const auto lacks = [&](gunichar c) {
    covered();
    return m_coverage && !FcCharSetHasChar(m_coverage, c);
  };
  gunichar before = 0;  // the character before the spaces; 0 at the start
  for (const char* p = begin; p < end;) {
    const gunichar c = g_utf8_get_char(p);
    if (!IsSpace(c)) {
      before = c;
      p = g_utf8_next_char(p);
      continue;
    }
    const char* const spaces = p;
    bool held = true;  // whether the face holds every space of the run
    for (; p < end && IsSpace(g_utf8_get_char(p)); p = g_utf8_next_char(p)) held = held && !lacks(g_utf8_get_char(p));
    const gunichar after = p < end ? g_utf8_get_char(p) : 0;
    // A mark belongs to the space before it.
    if (!held || (after && g_unichar_ismark(after))) continue;
    if (!(before && lacks(before)) && !(after && lacks(after))) continue;
    if (!attrs) attrs = pango_attr_list_new();
    PangoAttribute* own = pango_attr_font_desc_new(m_desc);
    own->start_index = static_cast<guint>(spaces - begin);
    own->end_index = static_cast<guint>(p - begin);
    pango_attr_list_insert(attrs, own);
  }
}

const GdiFontMetrics& CGdiFont::Metrics() const {
  std::call_once(m_measured, [this] { Measure(); });
  return m_metrics;
}

void CGdiFont::Measure() const {
  std::string key = KeptMetrics::Key(*this);
  if (KeptMetrics::Get().Find(key, m_metrics)) return;
  if (m_page) {
    MeasurePage();
    KeptMetrics::Get().Keep(std::move(key), m_metrics);
    return;
  }
  PangoLayout* layout = CreateLayout("x", false);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  const int baseline = PANGO_PIXELS(pango_layout_get_baseline(layout));
  g_object_unref(layout);
  m_metrics.ascent = baseline;
  m_metrics.height = std::max(logical.height, baseline);
  m_metrics.descent = m_metrics.height - baseline;
  m_metrics.internalLeading = std::max(0, m_metrics.height - m_emPixels);
  const int narrow = Advance(*this, "i");
  const int wide = Advance(*this, "W");
  m_metrics.fixedPitch = narrow == wide;
  // The average width is that of 'x', as for fonts without a stated average; the widest
  // character of a Japanese font is a full-width one.
  m_metrics.aveCharWidth = Advance(*this, "x");
  m_metrics.maxCharWidth = std::max({wide, Advance(*this, "\xE3\x81\x82" /* あ */), Advance(*this, "\xE6\xBC\xA2" /* 漢 */)});
  KeptMetrics::Get().Keep(std::move(key), m_metrics);
}

// A page font's vertical metrics are those browsers lay out lines with: the face's own ascent,
// descent and line gap (its OS/2 typographic values where the face asks for them, else those
// of its horizontal header) at the exact size, each rounded to the nearest pixel.
void CGdiFont::MeasurePage() const {
  double ascent = m_sizePx * 0.8, descent = m_sizePx * 0.2, gap = 0;
  PangoFontDescription* face = pango_font_description_copy(m_desc);
  pango_font_description_set_family(face, m_family.c_str());
  PangoFont* font = pango_context_load_font(Context(), face);
  pango_font_description_free(face);
  if (font && PANGO_IS_FC_FONT(font)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    FT_Face ft = pango_fc_font_lock_face(PANGO_FC_FONT(font));
    if (ft && ft->units_per_EM > 0 && (ft->face_flags & FT_FACE_FLAG_SCALABLE)) {
      const double perUnit = m_sizePx / ft->units_per_EM;
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
      if (os2 && os2->version != 0xFFFF) m_metrics.field.average = std::max(0, int{os2->xAvgCharWidth}) * perUnit;
      m_metrics.field.box = std::max(0L, static_cast<long>(ft->bbox.xMax - ft->bbox.xMin)) * perUnit;
      // The x-height the face states (OS/2 version 2 on), else the height of its "x".
      if (os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sxHeight > 0)
        m_metrics.xHeight = os2->sxHeight * perUnit;
      else if (FT_Load_Char(ft, 'x', FT_LOAD_NO_SCALE) == 0)
        m_metrics.xHeight = std::max(0L, static_cast<long>(ft->glyph->metrics.horiBearingY)) * perUnit;
      constexpr int kUseTypoMetrics = 1 << 7;
      if (os2 && os2->version != 0xFFFF && (os2->fsSelection & kUseTypoMetrics)) {
        ascent = os2->sTypoAscender * perUnit;
        descent = -os2->sTypoDescender * perUnit;
        gap = os2->sTypoLineGap * perUnit;
      } else {
        ascent = ft->ascender * perUnit;
        descent = -ft->descender * perUnit;
        gap = (ft->height + ft->descender - ft->ascender) * perUnit;
      }
    }
    if (ft) pango_fc_font_unlock_face(PANGO_FC_FONT(font));
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  if (font) g_object_unref(font);
  m_metrics.ascent = static_cast<int>(std::lround(std::max(ascent, 0.0)));
  m_metrics.descent = static_cast<int>(std::lround(std::max(descent, 0.0)));
  m_metrics.externalLeading = static_cast<int>(std::lround(std::max(gap, 0.0)));
  m_metrics.height = m_metrics.ascent + m_metrics.descent;
  m_metrics.internalLeading = std::max(0, m_metrics.height - m_emPixels);
  const int narrow = Advance(*this, "i");
  const int wide = Advance(*this, "W");
  m_metrics.fixedPitch = narrow == wide;
  m_metrics.aveCharWidth = Advance(*this, "x");
  m_metrics.maxCharWidth = std::max({wide, Advance(*this, "\xE3\x81\x82" /* あ */), Advance(*this, "\xE6\xBC\xA2" /* 漢 */)});
}

HFONT CreatePageFont(const PageFontRequest& request) {
  return static_cast<HFONT>(CGdiHandleTable::Get().Add(std::make_shared<CGdiFont>(request)));
}

double PageTextWidth(HFONT handle, std::u16string_view text) {
  auto font = CGdiHandleTable::Get().FindAs<CGdiFont>(handle, GdiKind::Font);
  if (!font || text.empty()) return 0;
  PangoLayout* layout = font->CreateLayout(Utf16ToUtf8(text.substr(0, 1 << 24)), false);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

PageFontUnits PageFontUnitsOf(HFONT handle) {
  auto font = CGdiHandleTable::Get().FindAs<CGdiFont>(handle, GdiKind::Font);
  if (!font || !font->IsPageFont()) return {};
  return {PageTextWidth(handle, u"0"), font->Metrics().xHeight};
}

PageFieldWidths PageFontFieldWidths(HFONT handle) {
  auto font = CGdiHandleTable::Get().FindAs<CGdiFont>(handle, GdiKind::Font);
  return font && font->IsPageFont() ? font->Metrics().field : PageFieldWidths{};
}

std::u16string PageFontFace(std::u16string_view families, LONG weight, bool italic) {
  return Utf8ToUtf16(CFontSystem::Get().PageFace(Utf16ToUtf8(families), weight, italic));
}

bool AddPageFontFile(const std::string& path, const std::string& family, int weight, bool italic) {
  return CFontSystem::Get().AddPageFontFile(path, family, weight, italic);
}
