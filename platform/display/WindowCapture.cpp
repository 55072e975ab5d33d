#include "platform/display/WindowCapture.h"

#include <cairo.h>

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

BOOL CaptureWindowToPng(HWND hwnd, const char* path) {
  if (!path) return FALSE;
  cairo_surface_t* picture = CaptureWindow(hwnd);
  if (!picture) return FALSE;
  cairo_status_t status = cairo_surface_write_to_png(picture, path);
  cairo_surface_destroy(picture);
  return status == CAIRO_STATUS_SUCCESS ? TRUE : FALSE;
}
