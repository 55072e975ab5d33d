/*
 * Turns PNG bytes in memory into a 32-bit bitmap owned by the caller. Cairo pulls the bytes
 * through a read callback, the decoded picture is redrawn as ARGB, and its rows are copied into a
 * DIB section.
 */
#include "platform/win/PngBitmap.h"

#include <cairo.h>

#include <cstring>

#include "platform/gdi/Gdi.h"

namespace {

struct Reader {
  const BYTE* data;
  size_t size;
  size_t offset;
};

// Serves cairo's requests in order. The offset never passes the size, so the subtraction cannot
// wrap; with 10 bytes left, a request for 16 fails rather than being filled in part.
cairo_status_t Read(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<Reader*>(closure);
  if (reader->size - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

HBITMAP AfxBitmapFromPng(const BYTE* png, size_t size) {
  static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The length is tested first so that the comparison stays within the buffer.
  if (!png || size < sizeof kSignature || std::memcmp(png, kSignature, sizeof kSignature) != 0)
    return nullptr;
  Reader reader{png, size, 0};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(&Read, &reader);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return nullptr;
  }
  // Draw whatever format the file had into 32-bit pixels.
  int width = cairo_image_surface_get_width(image);
  int height = cairo_image_surface_get_height(image);
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, image, 0, 0);
  // Replaces the pixels, alpha included, instead of blending them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(image);
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(argb);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    const unsigned char* source = cairo_image_surface_get_data(argb);
    int stride = cairo_image_surface_get_stride(argb);
    auto* dest = static_cast<unsigned char*>(bits);
    // Row by row, because cairo chooses its own stride while the DIB's rows are exactly width * 4
    // bytes. The colours stay premultiplied by alpha.
    for (int y = 0; y < height; ++y)
      std::memcpy(dest + static_cast<size_t>(y) * width * 4, source + static_cast<size_t>(y) * stride,
                  static_cast<size_t>(width) * 4);
  }
  cairo_surface_destroy(argb);
  return bitmap;
}
