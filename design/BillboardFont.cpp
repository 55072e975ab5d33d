/*
 * Makes the calling thread's label font on demand and remembers text sizes measured in it; Get has
 * to run first, since MeasureLabel uses whatever font Get last made.
 */
#include "design/BillboardFont.h"

#include "platform/gdi/GdiPlusFont.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/gdi/GdiPlusImage.h"

CBillboardFont::CBillboardFont() = default;

// Defined here because the header only forward-declares the Gdiplus classes that the unique_ptr
// members delete.
CBillboardFont::~CBillboardFont() = default;

const Gdiplus::Font& CBillboardFont::Get(const char16_t* face, Gdiplus::REAL size) {
  const std::u16string name(face ? face : u"");
  if (!m_font || name != m_face || size != m_size) {
    const Gdiplus::FontFamily family(name.c_str());
    // Assigning destroys the previous font, so a reference from an earlier Get is dead once the
    // face or size changes.
    m_font = std::make_unique<Gdiplus::Font>(&family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    m_face = name;
    m_size = size;
    m_sizes.clear();
  }
  return *m_font;
}

Gdiplus::SizeF CBillboardFont::MeasureLabel(const std::u16string& text) {
  if (!m_font || !m_font->IsAvailable()) return Gdiplus::SizeF();
  if (auto kept = m_sizes.find(text); kept != m_sizes.end()) return kept->second;
  if (!m_measurer) {
    m_scratch = std::make_unique<Gdiplus::Bitmap>(1, 1);
    m_measurer = std::make_unique<Gdiplus::Graphics>(m_scratch.get());
  }
  Gdiplus::RectF box;
  m_measurer->MeasureString(text.c_str(), -1, m_font.get(), Gdiplus::RectF(0, 0, 0, 0), nullptr, &box);
  // Holding 65536 texts, the map is emptied before the new size goes in, so it never grows past
  // that.
  if (m_sizes.size() >= kMaxSizes) m_sizes.clear();
  const Gdiplus::SizeF size(box.Width, box.Height);
  m_sizes.emplace(text, size);
  return size;
}

CBillboardFont& CBillboardFont::ForThisThread() {
  thread_local CBillboardFont fonts;
  return fonts;
}
