// The cursors of the image-map behaviour: an arrow with a plus sign (268: a press on a polygon's
// side inserts a vertex) and one with a minus sign (269: a press on the vertex deletes it).
// 32 by 32, black and white, the hot spot at the arrow's tip in the top-left corner. Drawn once
// with cairo and kept as PNG bytes for the resource table.
#include <cairo.h>

#include <vector>

#include "platform/win/Resource.h"
#include "resources/Resources.h"

namespace {

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// The arrow, white with a black rim, and beside it a plus or a minus on a white square.
std::vector<unsigned char> ArrowWithSign(bool plus) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, 0.5, 0.5);
  cairo_line_to(cr, 0.5, 16.5);
  cairo_line_to(cr, 4.5, 12.5);
  cairo_line_to(cr, 7.5, 18.5);
  cairo_line_to(cr, 9.5, 17.5);
  cairo_line_to(cr, 6.5, 11.5);
  cairo_line_to(cr, 11.5, 11.5);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_rectangle(cr, 13.5, 15.5, 10, 10);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  cairo_rectangle(cr, 15, 20, 7, 1);
  if (plus) cairo_rectangle(cr, 18, 17, 1, 7);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<unsigned char> png;
  cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace

void RegisterMapResources() {
  static const std::vector<unsigned char> insert = ArrowWithSign(true);
  static const std::vector<unsigned char> remove = ArrowWithSign(false);
  AfxRegisterImageResource(RT_CURSOR, 268, insert.data(), insert.size());
  AfxRegisterImageResource(RT_CURSOR, 269, remove.data(), remove.size());
}
