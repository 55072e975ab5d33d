#pragma once
// CBillboardFont: the font the element labels over the design page are drawn in (the
// billboards and the quick-style panel's band). Finding a face goes through the font
// configuration's matching, which costs far more than drawing a short label, and the labels
// are drawn at every paint of the page: the font is made once and kept while its face and size
// stay, and made again when either changes. A page of many blocks gives its selected block
// thousands of sibling labels, each measured when a paint first shows it (to know where the
// mouse finds it): the sizes are kept with the font (a label's text is its number and tag) and
// dropped with it.
//
// Threads: each thread has its own (ForThisThread); a font is used on the thread that made it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gdi/GdiPlusTypes.h"

namespace Gdiplus {
class Bitmap;
class Font;
class Graphics;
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
  // The width and height the drawing layer measures the text at in the font last got (the
  // box of a string measured from a point, without a layout width, lies at that point); an
  // empty size while its face is missing.
  Gdiplus::SizeF MeasureLabel(const std::u16string& text);

  // The labels' fonts of the calling thread.
  static CBillboardFont& ForThisThread();

 private:
  // Sizes kept for at most this many texts (started afresh when full).
  static constexpr size_t kMaxSizes = 1 << 16;

  std::u16string m_face;
  Gdiplus::REAL m_size = 0;
  std::unique_ptr<Gdiplus::Font> m_font;
  std::unordered_map<std::u16string, Gdiplus::SizeF> m_sizes;
  // Measuring needs a drawing surface, though what it measures does not depend on one.
  std::unique_ptr<Gdiplus::Bitmap> m_scratch;
  std::unique_ptr<Gdiplus::Graphics> m_measurer;
};
