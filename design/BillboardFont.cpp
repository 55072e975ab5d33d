#include "design/BillboardFont.h"

#include "platform/gdi/GdiPlusFont.h"

CBillboardFont::CBillboardFont() = default;

CBillboardFont::~CBillboardFont() = default;

const Gdiplus::Font& CBillboardFont::Get(const char16_t* face, Gdiplus::REAL size) {
  const std::u16string name(face ? face : u"");
  if (!m_font || name != m_face || size != m_size) {
    const Gdiplus::FontFamily family(name.c_str());
    m_font = std::make_unique<Gdiplus::Font>(&family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    m_face = name;
    m_size = size;
  }
  return *m_font;
}

CBillboardFont& CBillboardFont::ForThisThread() {
  thread_local CBillboardFont fonts;
  return fonts;
}
