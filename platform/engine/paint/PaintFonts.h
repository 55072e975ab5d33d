#pragma once
// Fonts kept across paints, by their description: a page's runs are drawn in a handful of faces
// and the next paint (of this page or the next) mostly asks for the same ones, so a font is
// made once instead of on every paint.
#include <cstddef>
#include <unordered_map>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PageFont.h"

namespace engine {

// Each painting thread keeps its own (thread_local: no other thread touches it). Between
// paints it holds at most kKeptFonts; over that it starts afresh when the next outermost
// paint begins, never during a paint, so that no font is deleted while a DC has it selected.
class PaintFonts {
 public:
  // Marks a paint on the calling thread for its lifetime and gives the thread's fonts.
  class Pass {
   public:
    Pass();
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    // The font of the description, made on first use; it stays the thread's to delete.
    HFONT font(const PageFontRequest& request) const { return m_kept.get(request); }

   private:
    PaintFonts& m_kept;
  };

  ~PaintFonts();

 private:
  static constexpr size_t kKeptFonts = 64;

  struct KeyHash {
    size_t operator()(const PageFontRequest& key) const;
  };

  static PaintFonts& ForThread();
  HFONT get(const PageFontRequest& request);
  void clear();

  std::unordered_map<PageFontRequest, HFONT, KeyHash> m_fonts;
  int m_passes = 0;  // paints in progress on this thread (a paint may paint within itself)
};

}  // namespace engine
