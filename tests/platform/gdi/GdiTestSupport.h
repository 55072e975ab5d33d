/*
 * Gives drawing tests a white cairo image in memory and a DC that draws on it. A test draws
 * through the GDI calls on the DC, then reads the result straight from the image, so reads use
 * surface coordinates whatever origin or clip the DC was given.
 */
#pragma once
// A white image surface with a DC on it, and pixel access for the drawing tests.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

class SurfaceCanvas {
 public:
  SurfaceCanvas(int width, int height, POINT origin = {0, 0}, RECT clip = {0, 0, 0, 0})
      : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    // A clip with right and bottom both 0, as by default, stands for the whole surface.
    if (clip.right == 0 && clip.bottom == 0) clip = RECT{0, 0, width, height};
    dc = GdiCreateSurfaceDC(m_surface, origin, clip);
  }
  ~SurfaceCanvas() {
    GdiReleaseSurfaceDC(dc);
    cairo_surface_destroy(m_surface);
  }
  SurfaceCanvas(const SurfaceCanvas&) = delete;
  SurfaceCanvas& operator=(const SurfaceCanvas&) = delete;

  // The colour at surface pixel (x, y) as a COLORREF.
  COLORREF At(int x, int y) const {
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    // Rows lie a stride apart, which may be more than width * 4 bytes.
    const auto value = *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface) + x * 4);
    // The RGB24 word has red in bits 16-23, a COLORREF in bits 0-7.
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  // How many pixels of the box are not white.
  int Ink(int left, int top, int right, int bottom) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) != RGB(255, 255, 255)) ++count;
    return count;
  }
  void WritePng(const std::string& name) const {
    cairo_surface_write_to_png(m_surface, (std::string(QV_GDI_OUTPUT_DIR) + "/" + name).c_str());
  }
  cairo_surface_t* Surface() const { return m_surface; }

  HDC dc = nullptr;

 private:
  cairo_surface_t* m_surface;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
