#include "platform/display/WindowCapture.h"

#include <cairo.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/win/DisplayBackend.h"
#include "platform/win/Paint.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"

cairo_surface_t* CaptureWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  HWND top = GetAncestor(hwnd, GA_ROOT);
  RECT topRect{}, rect{};
  if (!GetWindowRect(top, &topRect) || !GetWindowRect(hwnd, &rect)) return nullptr;
  cairo_surface_t* source = GetWindowSurface(top);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!source || width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  cairo_t* cr = cairo_create(picture);
  cairo_set_source_surface(cr, source, topRect.left - rect.left, topRect.top - rect.top);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(picture);
  return picture;
}

namespace {

// The picture's pixels as an 8-bit RGB PNG. A window is mostly flat colour: each row is stored
// as its differences from the pixel to the left, at zlib's fastest level, which leaves the file
// a little larger than the library's own choice of filters at its default level (a --screenshot
// picture of the main window took longer to write than to paint) and the pixels the same. A file
// it opened and could not finish is removed; one it could not open is left as it was.
bool WritePng(cairo_surface_t* picture, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const int width = cairo_image_surface_get_width(picture);
  const int height = cairo_image_surface_get_height(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(data + static_cast<size_t>(y) * stride);
  volatile bool written = false;  // read after a failure's jump back to the setjmp
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // A pixel of the surface is a 32-bit word 0xXXRRGGBB in the machine's order.
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
      png_set_bgr(png);
      png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
      png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  const bool closed = std::fclose(file) == 0;
  if (closed && written) return true;
  std::remove(path);
  return false;
}

}  // namespace

BOOL CaptureWindowToPng(HWND hwnd, const char* path) {
  if (!path) return FALSE;
  cairo_surface_t* picture = CaptureWindow(hwnd);
  if (!picture) return FALSE;
  const bool written = WritePng(picture, path);
  cairo_surface_destroy(picture);
  return written ? TRUE : FALSE;
}
