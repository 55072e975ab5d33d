// libFuzzer target for the engine's whole path from bytes to pixels: the input is decoded
// as a page file is, parsed, laid out in a small view, painted, hit-tested at a few points
// and serialised.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  const std::u16string html = engine::Document::DecodePage(std::string_view(reinterpret_cast<const char*>(data), size));
  CComPtr<engine::Document> doc = engine::Document::Create();
  doc->loadFromString(html);
  engine::LayoutView& view = doc->layout();
  view.setViewportSize(320, 240);
  view.update();
  // One picture for every run: the painter covers the whole view first, and a fresh 300 KB
  // picture per run cost more (mapping, first touches, unmapping under the sanitizer)
  // than painting into it. Runs are on libFuzzer's one thread.
  static cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 320, 240);
  HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, 320, 240});
  engine::PaintPage(doc, dc);
  GdiReleaseSurfaceDC(dc);
  for (int y = 0; y < 240; y += 60) view.elementFromPoint(y, y);
  if (engine::Element* root = doc->documentElement()) root->outerHtml();
  return 0;
}
