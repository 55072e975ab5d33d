// The settings store's and status bar's resources: the strip of synchronisation icons
// (bitmap 277), ten 16 x 15 images side by side, of which the first five are drawn:
//   0 views in step: a green disc with a tick;
//   1 design changed, source out of date: an orange disc with an arrow down (design to source);
//   2 source changed, design out of date: a blue disc with an arrow up (source to design);
//   3 a grey disc (no state uses it);
//   4 source restored by undo or redo: a pink disc with a turning arrow.
// Each state has a colour of its own, its hue far from the others', which the refusal to go on
// while the views are out of step names.
// The strip is drawn once with cairo and kept as PNG bytes for the resource table.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "resources/Resources.h"
#include "platform/win/Resource.h"

namespace {

constexpr UINT kSignalIcons = 277;
constexpr int kCell = 16;
constexpr int kHeight = 15;
constexpr int kCells = 10;

void Disc(cairo_t* cr, int cell, double r, double g, double b) {
  const double cx = cell * kCell + 8.0;
  cairo_arc(cr, cx, 7.5, 6.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, r * 0.55, g * 0.55, b * 0.55);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void WhiteStroke(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A vertical arrow through the middle of the cell, its head at the bottom or at the top.
void Arrow(cairo_t* cr, int cell, bool down) {
  const double x = cell * kCell + 8.0;
  const double tip = down ? 11.5 : 3.5;
  const double tail = down ? 3.5 : 11.5;
  const double back = down ? -3.5 : 3.5;
  cairo_move_to(cr, x, tail);
  cairo_line_to(cr, x, tip);
  cairo_move_to(cr, x - 3.5, tip + back);
  cairo_line_to(cr, x, tip);
  cairo_line_to(cr, x + 3.5, tip + back);
  WhiteStroke(cr);
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

std::vector<unsigned char> DrawSignalIcons() {
  std::vector<unsigned char> png;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * kCells, kHeight);
  cairo_t* cr = cairo_create(surface);

  Disc(cr, 0, 0.20, 0.70, 0.25);
  cairo_move_to(cr, 4.5, 7.5);
  cairo_line_to(cr, 7.0, 10.0);
  cairo_line_to(cr, 11.5, 4.5);
  WhiteStroke(cr);

  Disc(cr, 1, 0.95, 0.55, 0.10);
  Arrow(cr, 1, true);

  Disc(cr, 2, 0.20, 0.45, 0.90);
  Arrow(cr, 2, false);

  Disc(cr, 3, 0.60, 0.60, 0.60);

  // A circular arrow: three quarters of a circle from the left round to the top, its head
  // at the top pointing back to the left.
  Disc(cr, 4, 0.95, 0.35, 0.75);
  const double cx = 4 * kCell + 8.0;
  cairo_arc(cr, cx, 7.5, 3.5, -0.5 * M_PI, M_PI);
  WhiteStroke(cr);
  cairo_move_to(cr, cx + 1.5, 2.0);
  cairo_line_to(cr, cx - 0.5, 4.0);
  cairo_line_to(cr, cx + 1.5, 6.0);
  WhiteStroke(cr);

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_write_to_png_stream(surface, Append, &png);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace

void RegisterSettingsResources() {
  // Drawn on the first registration; the resource table keeps a reference to the bytes.
  static const std::vector<unsigned char> signalIcons = DrawSignalIcons();
  AfxRegisterImageResource(RT_BITMAP, kSignalIcons, signalIcons.data(), signalIcons.size());
}
