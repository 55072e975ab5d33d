/*
 * Resolves font families, sizes and text formats for the drawing code with fontconfig and pango. A
 * FontFamily checks at construction whether its name leads to a font; a Font copies the family
 * and, if family, size and unit are usable, builds a pango description. A null m_desc is the
 * lasting sign of a font that failed, while the last status is forgotten once read. StringFormat
 * only stores settings.
 */
#include "platform/gdi/GdiPlusFont.h"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gdi/FontSystem.h"

namespace Gdiplus {

namespace {

// A family is there when fontconfig, after the program's aliases, prefers a font of it to the
// catch-all fallback: either the name itself is installed or an alias maps it to a face.
bool FamilyAvailable(const std::string& name) {
  if (name.empty()) return false;
  FcConfig* config = CFontSystem::Get().Config();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  // Substitution edits the pattern in place, adding replacements around the asked name; the
  // positions compared below are those in this enlarged list.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  bool available = false;
  if (match) {
    // The position of the matched font's family among the asked families, against the
    // position of the name itself: a family found before or at the name is its own or its alias.
    std::vector<std::string> families;
    FcChar8* value = nullptr;
    // A font can carry several family names. They are gathered first so that each asked family can
    // be compared with all of them.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
      families.emplace_back(reinterpret_cast<const char*>(value));
    int namePosition = -1, matchPosition = -1;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      const char* family = reinterpret_cast<const char*>(value);
      if (namePosition < 0 && FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(name.c_str())) == 0)
        namePosition = i;
      if (matchPosition < 0)
        for (const std::string& f : families)
          if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(f.c_str()), reinterpret_cast<const FcChar8*>(family)) == 0)
            matchPosition = i;
    }
    // With the name at 1 and the match at 0, an alias placed ahead of the name has won and the
    // family counts as there; with the name at 0 and the match at 3, only a later fallback was
    // found. A position still at -1 means no.
    available = matchPosition >= 0 && namePosition >= 0 && matchPosition <= namePosition;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return available;
}

// The last status is answered once, then forgotten.
Status TakeLast(Status& last) {
  Status value = last;
  last = Ok;
  return value;
}

// Works at a fixed 96 pixels per inch: 12 points are 12 * 96 / 72 = 16 pixels. Units not listed
// count as pixels, except that Make refuses UnitDisplay beforehand.
double PixelsPerUnit(Unit unit) {
  switch (unit) {
    case UnitPoint: return 96.0 / 72.0;
    case UnitInch: return 96.0;
    case UnitDocument: return 96.0 / 300.0;
    case UnitMillimeter: return 96.0 / 25.4;
    default: return 1.0;
  }
}

}  // namespace

// ---- families ----

FontFamily::FontFamily(const WCHAR* name, const FontCollection* collection) {
  if (!name || collection) {
    // Private collections are not kept: only the installed families are known.
    m_last = collection ? NotImplemented : InvalidParameter;
    return;
  }
  m_name = name;
  m_utf8 = Utf16ToUtf8(m_name);
  m_available = FamilyAvailable(m_utf8);
  if (!m_available) m_last = FontFamilyNotFound;
}

Status FontFamily::GetLastStatus() const { return TakeLast(m_last); }

// The buffer must hold LF_FACESIZE characters; a longer name is cut to leave room for the zero.
// The name is the one given to the constructor, and it is written even when the family was not
// found.
Status FontFamily::GetFamilyName(WCHAR* name, LANGID) const {
  if (!name) return InvalidParameter;
  const size_t length = std::min<size_t>(m_name.size(), LF_FACESIZE - 1);
  std::copy(m_name.begin(), m_name.begin() + static_cast<std::ptrdiff_t>(length), name);
  name[length] = 0;
  return m_available ? Ok : FontFamilyNotFound;
}

// One shared object, made on the first call, which is also when its availability is tested.
// Callers must not delete it.
const FontFamily* FontFamily::GenericSansSerif() {
  static const FontFamily family(u"sans-serif");
  return &family;
}

const FontFamily* FontFamily::GenericSerif() {
  static const FontFamily family(u"serif");
  return &family;
}

const FontFamily* FontFamily::GenericMonospace() {
  static const FontFamily family(u"monospace");
  return &family;
}

// ---- fonts ----

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit) : m_size(emSize), m_style(style), m_unit(unit) {
  if (!family) {
    m_last = InvalidParameter;
    return;
  }
  Make(*family);
}

Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection* collection)
    : m_size(emSize), m_style(style), m_unit(unit) {
  // The temporary family may die at the end of this line because Make stores a copy.
  Make(FontFamily(familyName, collection));
}

// The description is copied, not shared, since each destructor frees its own. The last status is
// not carried over.
Font::Font(const Font& other)
    : m_family(other.m_family),
      m_size(other.m_size),
      m_style(other.m_style),
      m_unit(other.m_unit),
      m_emPixels(other.m_emPixels),
      m_desc(other.m_desc ? pango_font_description_copy(other.m_desc) : nullptr) {}

Font::~Font() {
  if (m_desc) pango_font_description_free(m_desc);
}

// Runs once per font, from a constructor, after size, style and unit are set. An early return
// leaves no description behind, and a second run would lose the first one without freeing it.
void Font::Make(const FontFamily& family) {
  m_family = family;
  if (!family.IsAvailable()) {
    m_last = FontFamilyNotFound;
    return;
  }
  // The negated comparison refuses NaN along with zero and negative sizes; infinity is left to
  // isfinite.
  if (!(m_size > 0) || !std::isfinite(m_size) || m_unit == UnitDisplay) {
    m_last = InvalidParameter;
    return;
  }
  m_emPixels = std::min(m_size * PixelsPerUnit(m_unit), 4096.0);
  m_desc = pango_font_description_new();
  pango_font_description_set_family(m_desc, CFontSystem::Get().DrawnFamilies(family.Utf8Name()).c_str());
  // An absolute size is in pixels times PANGO_SCALE and bypasses the context's resolution, so the
  // 96 per inch is not applied twice: 12 points give 16 * 1024 = 16384.
  pango_font_description_set_absolute_size(m_desc, m_emPixels * PANGO_SCALE);
  pango_font_description_set_weight(m_desc, (m_style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(m_desc, (m_style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
}

Status Font::GetLastStatus() const { return TakeLast(m_last); }

// The family is handed out even for a failed font; any failure is answered as FontFamilyNotFound,
// a bad size included.
Status Font::GetFamily(FontFamily* family) const {
  if (!family) return InvalidParameter;
  *family = m_family;
  return m_desc ? Ok : FontFamilyNotFound;
}

// Measures a line holding one letter. The logical height is that of the whole line, not of the ink
// of the x, and dividing by PANGO_SCALE turns it into pixels. The argument is ignored, and a
// failed font answers 0.
REAL Font::GetHeight(REAL) const {
  if (!m_desc) return 0;
  PangoLayout* layout = pango_layout_new(CFontSystem::Get().ThreadContext());
  pango_layout_set_font_description(layout, m_desc);
  pango_layout_set_text(layout, "x", 1);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return static_cast<REAL>(logical.height) / PANGO_SCALE;
}

// ---- formats ----

StringFormat::StringFormat(INT formatFlags, LANGID) : m_flags(formatFlags) {}

// The source's last status is not copied, so a failure there does not show up here.
StringFormat::StringFormat(const StringFormat* format) : m_flags(0) {
  if (!format) {
    m_last = InvalidParameter;
    return;
  }
  m_flags = format->m_flags;
  m_align = format->m_align;
  m_lineAlign = format->m_lineAlign;
  m_trimming = format->m_trimming;
  m_typographic = format->m_typographic;
}

Status StringFormat::GetLastStatus() const { return TakeLast(m_last); }

Status StringFormat::SetAlignment(StringAlignment align) {
  // A refused value keeps the old alignment; the other checked setters below work the same way.
  if (align < StringAlignmentNear || align > StringAlignmentFar) return m_last = InvalidParameter;
  m_align = align;
  return Ok;
}

Status StringFormat::SetLineAlignment(StringAlignment align) {
  if (align < StringAlignmentNear || align > StringAlignmentFar) return m_last = InvalidParameter;
  m_lineAlign = align;
  return Ok;
}

Status StringFormat::SetFormatFlags(INT flags) {
  m_flags = flags;
  return Ok;
}

Status StringFormat::SetTrimming(StringTrimming trimming) {
  if (trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return m_last = InvalidParameter;
  m_trimming = trimming;
  return Ok;
}

const StringFormat* StringFormat::GenericDefault() {
  static const StringFormat format;
  return &format;
}

const StringFormat* StringFormat::GenericTypographic() {
  // The lambda sets the fields on a local object because the shared one is const from the start.
  static const StringFormat format = [] {
    StringFormat f(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
    f.m_trimming = StringTrimmingNone;
    f.m_typographic = true;
    return f;
  }();
  return &format;
}

}  // namespace Gdiplus
