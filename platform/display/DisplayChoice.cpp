#include "platform/display/DisplayChoice.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/ScreenMetrics.h"

IDisplayBackend* InstallDisplayFromEnvironment(bool headlessRequested) {
  const char* choice = std::getenv("QUORVANE_DISPLAY");
  if (headlessRequested || (choice && std::strcmp(choice, "headless") == 0)) {
    // The headless display is made once; it is put (back) in the slot on every call.
    CHeadlessDisplay* headless = InstallHeadlessDisplay();
    g_displayBackend.Set(headless);
    return headless;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  // The desktop's input method serves the user's locale; the process takes its character
  // classification from it too (text itself is converted by our own UTF code, not by it).
  std::setlocale(LC_CTYPE, "");
  // Lives as long as the process: windows may report to it until the very end.
  static CX11Display* x11 = CX11Display::Open(display).release();
  if (!x11) return nullptr;
  GdiScreenMetrics metrics = GdiGetScreenMetrics();
  const SIZE screen = x11->GetScreenSize();
  metrics.width = screen.cx;
  metrics.height = screen.cy;
  const GdiScreenMetrics before = metrics;
  if (const int dpi = x11->ResourceDpi()) metrics.dpiX = metrics.dpiY = dpi;
  if (!GdiSetScreenMetrics(metrics)) {  // a resolution out of bounds keeps the one before
    metrics.dpiX = before.dpiX;
    metrics.dpiY = before.dpiY;
    GdiSetScreenMetrics(metrics);
  }
  g_displayBackend.Set(x11);
  return x11;
}
