/*
 * Copies a clipped rectangle of the headless screen into a temporary cairo image and writes that
 * out as PNG.
 */
#include "tests/app/EndToEndScreen.h"

#include <cairo.h>

#include <algorithm>

#include "platform/display/HeadlessDisplay.h"

bool SaveScreenPart(CHeadlessDisplay* display, const RECT& part, const std::string& path) {
  if (!display) return false;
  cairo_surface_t* screen = display->ScreenPicture();
  if (!screen) return false;
  // Clamping may leave nothing: on an 800-wide screen, left 900 and right 950 give right 800, so
  // the size test fails.
  const int left = std::max<int>(0, part.left), top = std::max<int>(0, part.top);
  const int right = std::min<int>(cairo_image_surface_get_width(screen), part.right);
  const int bottom = std::min<int>(cairo_image_surface_get_height(screen), part.bottom);
  bool written = false;
  if (right > left && bottom > top) {
    cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, right - left, bottom - top);
    cairo_t* cr = cairo_create(cut);
    // The negative offset puts screen pixel (left, top) at the cut's origin.
    cairo_set_source_surface(cr, screen, -left, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    written = cairo_surface_write_to_png(cut, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(cut);
  }
  // Reached for an empty part too, releasing the reference ScreenPicture handed over.
  cairo_surface_destroy(screen);
  return written;
}
