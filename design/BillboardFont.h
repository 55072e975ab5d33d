#pragma once
// CBillboardFont: the font the element labels over the design page are drawn in (the
// billboards and the quick-style panel's band). Finding a face goes through the font
// configuration's matching, which costs far more than drawing a short label, and the labels
// are drawn at every paint of the page: the font is made once and kept while its face and size
// stay, and made again when either changes.
//
// Threads: each thread has its own (ForThisThread); a font is used on the thread that made it.
#include <memory>
#include <string>

#include "platform/gdi/GdiPlusTypes.h"

namespace Gdiplus {
class Font;
}

class CBillboardFont {
 public:
  CBillboardFont();
  ~CBillboardFont();
  CBillboardFont(const CBillboardFont&) = delete;
  CBillboardFont& operator=(const CBillboardFont&) = delete;

  // The regular font of the face at the size in pixels; IsAvailable() tells whether the face
  // could be found.
  const Gdiplus::Font& Get(const char16_t* face, Gdiplus::REAL size);

  // The labels' fonts of the calling thread.
  static CBillboardFont& ForThisThread();

 private:
  std::u16string m_face;
  Gdiplus::REAL m_size = 0;
  std::unique_ptr<Gdiplus::Font> m_font;
};
