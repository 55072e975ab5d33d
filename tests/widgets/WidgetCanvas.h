#pragma once
// A white picture with a DC and a CDC on it, pixel access and a PNG copy in the build tree,
// for the drawing tests of the widgets.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/mfc/Dc.h"

class WidgetCanvas {
 public:
  WidgetCanvas(int width, int height) : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    dc = GdiCreateSurfaceDC(m_surface, POINT{0, 0}, RECT{0, 0, width, height});
    cdc.Attach(dc);
  }
  ~WidgetCanvas() {
    cdc.Detach();
    GdiReleaseSurfaceDC(dc);
    cairo_surface_destroy(m_surface);
  }
  WidgetCanvas(const WidgetCanvas&) = delete;
  WidgetCanvas& operator=(const WidgetCanvas&) = delete;

  COLORREF At(int x, int y) const {
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const auto value =
        *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface) + x * 4);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
  bool IsWhite(int x, int y) const { return At(x, y) == RGB(255, 255, 255); }
  // Pixels of the box [left, right) x [top, bottom) that are not white.
  int Ink(int left, int top, int right, int bottom) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (!IsWhite(x, y)) ++count;
    return count;
  }
  bool WritePng(const std::string& name) const {
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, (std::string(QV_WIDGETS_PICTURES) + "/" + name).c_str()) ==
           CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_t* Surface() const { return m_surface; }

  HDC dc = nullptr;
  CDC cdc;

 private:
  cairo_surface_t* m_surface;
};
