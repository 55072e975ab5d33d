/*
 * Answers layout and drawing with character advances, line metrics and fonts, measured through GDI
 * on one device context. Each request turns a format index into a cached font entry, made on first
 * use; formats that differ only in colour or underline share one. Entries live as long as the
 * object, which keeps the pointers stored by format index and the font handles given out valid
 * until then. An index already looked up is not compared with the format table again, so
 * FormatsChanged must follow a change made in place.
 */
#include "platform/richedit/RichMeasure.h"

#include <algorithm>
#include <cstring>

#include "platform/base/MulDiv.h"
#include "platform/gdi/Gdi.h"

CRichMeasure::CRichMeasure(const CRichText& text, HDC dc) : m_text(text), m_dc(dc) {
  if (!m_dc) {
    m_dc = CreateCompatibleDC(nullptr);
    m_ownDc = true;
  }
  m_dpiX = std::max(1, GetDeviceCaps(m_dc, LOGPIXELSX));
  m_dpiY = std::max(1, GetDeviceCaps(m_dc, LOGPIXELSY));
}

CRichMeasure::~CRichMeasure() {
  for (auto& [key, entry] : m_fonts)
    if (entry->font) DeleteObject(entry->font);
  if (m_ownDc) DeleteDC(m_dc);
}

int CRichMeasure::FromTwips(LONG twips) const { return MulDiv(twips, m_dpiX, 1440); }
int CRichMeasure::FromTwipsY(LONG twips) const { return MulDiv(twips, m_dpiY, 1440); }

CRichMeasure::FontEntry& CRichMeasure::Entry(int format) {
  size_t index = static_cast<size_t>(format);
  if (index < m_byFormat.size() && m_byFormat[index]) return *m_byFormat[index];
  const RichCharFormat& f = m_text.Format(format);
  auto key = std::make_tuple(f.face, f.height, f.bold, f.italic);
  auto& slot = m_fonts[key];
  if (!slot) {
    slot = std::make_unique<FontEntry>();
    LOGFONTW lf{};
    // A negative height asks for the character height without internal leading: 200 twips at 96
    // dpi give -13. Zero would make GDI choose a default size.
    lf.lfHeight = -std::max(1, FromTwipsY(f.height));
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f.italic ? 1 : 0;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // Longer names are cut so that the zeroed structure still ends the name.
    size_t n = std::min<size_t>(f.face.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, f.face.data(), n * sizeof(char16_t));
    slot->font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(m_dc, slot->font);
    TEXTMETRICW tm{};
    GetTextMetricsW(m_dc, &tm);
    SelectObject(m_dc, old);
    slot->ascent = tm.tmAscent;
    slot->descent = tm.tmDescent;
    slot->advances.assign(0x10000, -1);
  }
  if (m_byFormat.size() <= index) m_byFormat.resize(index + 1, nullptr);
  m_byFormat[index] = slot.get();
  return *slot;
}

int CRichMeasure::Advance(int format, char16_t ch) {
  FontEntry& e = Entry(format);
  int16_t& cached = e.advances[ch];
  if (cached < 0) {
    SIZE size{0, 0};
    HGDIOBJ old = SelectObject(m_dc, e.font);
    if (ch >= 0xD800 && ch <= 0xDBFF) {
      // A pair is drawn as one glyph: its lead carries a full-width advance, its trail none.
      const char16_t wide = u'\u3000';
      GetTextExtentPoint32W(m_dc, &wide, 1, &size);
    } else if (ch < 0xDC00 || ch > 0xDFFF) {
      GetTextExtentPoint32W(m_dc, &ch, 1, &size);
    }
    SelectObject(m_dc, old);
    // A negative width would read as not measured yet, and a larger one would not fit the cache's
    // 16 bits.
    cached = static_cast<int16_t>(std::clamp<LONG>(size.cx, 0, 0x7FFF));
  }
  return cached;
}

void CRichMeasure::Metrics(int format, int& ascent, int& descent) {
  FontEntry& e = Entry(format);
  ascent = e.ascent;
  descent = e.descent;
}

HFONT CRichMeasure::Font(int format) { return Entry(format).font; }
