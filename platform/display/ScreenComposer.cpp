/*
 * Paints a picture of the whole screen by laying the visible top-level windows over the desktop
 * colour, lowest first. The window list is gathered from the top down and walked backwards. For
 * each window a source surface is chosen, its supplied picture, its own surface or a copy with the
 * key colour cut out, and then blended at the window's position.
 */
#include "platform/display/ScreenComposer.h"

#include <cairo.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/DisplayBackend.h"
#include "platform/win/LayeredWindow.h"
#include "platform/win/Window.h"

namespace {

// Returning TRUE keeps the enumeration going to the last window.
BOOL Collect(HWND hwnd, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  return TRUE;
}

// A copy of `surface` with the pixels of colour `key` made transparent.
cairo_surface_t* CutKey(cairo_surface_t* surface, COLORREF key) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) return copy;
  cairo_surface_flush(surface);
  // A COLORREF holds red in its low byte, while a pixel holds it in the third: RGB(255, 0, 128) is
  // 0x8000FF and becomes 0xFF0080.
  const std::uint32_t keyPixel = (std::uint32_t{GetRValue(key)} << 16) | (std::uint32_t{GetGValue(key)} << 8) | GetBValue(key);
  for (int y = 0; y < height; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                              static_cast<size_t>(y) * cairo_image_surface_get_stride(surface));
    auto* to = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(copy) +
                                                static_cast<size_t>(y) * cairo_image_surface_get_stride(copy));
    // The top byte is left out of the comparison and set to opaque in the pixels that stay.
    for (int x = 0; x < width; ++x) to[x] = (from[x] & 0xFFFFFF) == keyPixel ? 0 : (from[x] | 0xFF000000);
  }
  // Cairo must be told of pixels written behind its back.
  cairo_surface_mark_dirty(copy);
  return copy;
}

}  // namespace

cairo_surface_t* ComposeScreen(SIZE screen) {
  if (screen.cx <= 0 || screen.cy <= 0) return nullptr;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.cx, screen.cy);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  cairo_t* cr = cairo_create(picture);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  cairo_set_source_rgb(cr, GetRValue(desktop) / 255.0, GetGValue(desktop) / 255.0, GetBValue(desktop) / 255.0);
  cairo_paint(cr);

  std::vector<HWND> windows;  // top first, always-on-top ones before the rest
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows));
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const HWND hwnd = *it;
    RECT r{};
    if (!IsWindowVisible(hwnd) || IsIconic(hwnd) || !GetWindowRect(hwnd, &r)) continue;
    LayeredLook look = GetLayeredLook(hwnd);
    // A layered window stays invisible until its attributes or its picture have been set.
    if (look.layered && !look.set) continue;
    cairo_surface_t* source = look.picture;
    // Tells whether the source is destroyed after painting: the supplied picture and the CutKey
    // copy are, the window's own surface is not.
    bool own = source != nullptr;
    double alpha = 1;
    if (!source) {
      source = GetWindowSurface(hwnd);
      if (!source) continue;
      if (look.layered && (look.flags & LWA_COLORKEY)) {
        source = CutKey(source, look.key);
        own = true;
      }
      // Constant alpha applies on this path alone; a supplied picture is painted at 1. A value of
      // 128 gives about 0.5.
      if (look.layered && (look.flags & LWA_ALPHA)) alpha = look.alpha / 255.0;
    }
    cairo_set_source_surface(cr, source, r.left, r.top);
    cairo_paint_with_alpha(cr, alpha);
    if (own) cairo_surface_destroy(source);
  }
  cairo_destroy(cr);
  cairo_surface_flush(picture);
  return picture;
}
