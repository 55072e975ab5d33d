// Blending a source rectangle over a destination with constant and per-pixel alpha.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ShapePaint.h"

namespace {

// The source rectangle (surface coordinates, before the surface's own device transform) as
// premultiplied ARGB pixels, top row first. Fails when any part of it lies outside the surface.
// The fourth byte of each pixel is taken as it is in memory when `perPixelAlpha`, which is how
// a 32-bit DIB section carries its alpha; otherwise every pixel is opaque.
bool ReadSource(cairo_surface_t* surface, int left, int top, int width, int height, bool perPixelAlpha,
                std::vector<std::uint32_t>& pixels) {
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  double ox = 0, oy = 0, scaleX = 1, scaleY = 1;
  cairo_surface_get_device_offset(surface, &ox, &oy);
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  const int surfaceWidth = cairo_image_surface_get_width(surface);
  const int surfaceHeight = cairo_image_surface_get_height(surface);
  auto memoryX = [&](long long x) { return static_cast<long long>(std::floor((x + 0.5) * scaleX + ox)); };
  auto memoryY = [&](long long y) { return static_cast<long long>(std::floor((y + 0.5) * scaleY + oy)); };
  const long long right = static_cast<long long>(left) + width - 1;
  const long long bottom = static_cast<long long>(top) + height - 1;
  for (long long x : {memoryX(left), memoryX(right)})
    if (x < 0 || x >= surfaceWidth) return false;
  for (long long y : {memoryY(top), memoryY(bottom)})
    if (y < 0 || y >= surfaceHeight) return false;

  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return false;
  const int stride = cairo_image_surface_get_stride(surface);
  // Where each column starts in a row, worked out once: every row reads the same columns.
  // Unscaled, they are side by side and a row is one copy.
  std::vector<size_t> columns(static_cast<size_t>(width));
  bool sideBySide = true;
  for (int column = 0; column < width; ++column) {
    columns[column] = static_cast<size_t>(memoryX(left + column)) * 4;
    sideBySide = sideBySide && columns[column] == columns[0] + static_cast<size_t>(column) * 4;
  }
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    const unsigned char* line = data + static_cast<size_t>(memoryY(top + row)) * stride;
    std::uint32_t* out = pixels.data() + static_cast<size_t>(row) * width;
    if (sideBySide) {
      std::memcpy(out, line + columns[0], static_cast<size_t>(width) * 4);
    } else {
      for (int column = 0; column < width; ++column) std::memcpy(out + column, line + columns[column], 4);
    }
    if (!perPixelAlpha)
      for (int column = 0; column < width; ++column) out[column] |= 0xFF000000u;
  }
  return true;
}

}  // namespace

BOOL AlphaBlend(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || (blend.AlphaFormat & ~AC_SRC_ALPHA) != 0) return FALSE;
  x = GdiClampCoord(x), y = GdiClampCoord(y), width = GdiClampCoord(width), height = GdiClampCoord(height);
  sourceX = GdiClampCoord(sourceX), sourceY = GdiClampCoord(sourceY);
  sourceWidth = GdiClampCoord(sourceWidth), sourceHeight = GdiClampCoord(sourceHeight);
  if (width < 0 || height < 0 || sourceWidth <= 0 || sourceHeight <= 0) return FALSE;
  auto dest = GdiFindDC(destHandle);
  auto source = GdiFindDC(sourceHandle);
  if (!dest || !source) return FALSE;

  // Read the source first: the two DCs may draw on one surface.
  const POINT device = source->ToDevice(POINT{sourceX, sourceY});
  std::vector<std::uint32_t> pixels;
  if (!ReadSource(source->Target(), device.x + source->SurfaceOrigin().x, device.y + source->SurfaceOrigin().y,
                  sourceWidth, sourceHeight, (blend.AlphaFormat & AC_SRC_ALPHA) != 0, pixels))
    return FALSE;
  if (width == 0 || height == 0 || blend.SourceConstantAlpha == 0) return TRUE;

  cairo_t* cr = dest->Prepare();
  if (!cr) return FALSE;
  const RECT target = GdiCutToDevice(*dest, RECT{x, y, x + width, y + height}, 16);
  if (target.right <= target.left || target.bottom <= target.top) return TRUE;
  cairo_surface_t* image = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                               CAIRO_FORMAT_ARGB32, sourceWidth, sourceHeight,
                                                               sourceWidth * 4);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return FALSE;
  }
  cairo_save(cr);
  cairo_rectangle(cr, target.left, target.top, target.right - target.left, target.bottom - target.top);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, static_cast<double>(width) / sourceWidth, static_cast<double>(height) / sourceHeight);
  cairo_set_source_surface(cr, image, 0, 0);
  const bool smooth = dest->State().stretchMode == HALFTONE && (width != sourceWidth || height != sourceHeight);
  cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, sourceWidth, sourceHeight);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr, blend.SourceConstantAlpha / 255.0);
  cairo_restore(cr);
  cairo_surface_finish(image);
  cairo_surface_destroy(image);
  return TRUE;
}
