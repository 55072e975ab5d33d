/*
 * Holds one process-wide description of the screen and answers device capability queries from it.
 * The setter replaces it whole and the getter copies it whole under the same mutex, so a reader
 * never sees a mix of old and new values. Capability queries ask the printer code first and use
 * the screen only when the DC is not a printer's.
 */
#include "platform/gdi/ScreenMetrics.h"

#include <cmath>
#include <mutex>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrinterDC.h"

namespace {

std::mutex g_metricsLock;
GdiScreenMetrics g_metrics;

}  // namespace

BOOL GdiSetScreenMetrics(const GdiScreenMetrics& metrics) {
  // All checks come before the assignment, so refused metrics leave the current ones in force.
  if (metrics.width < 1 || metrics.height < 1 || metrics.width > 65535 || metrics.height > 65535) return FALSE;
  if (metrics.dpiX < 24 || metrics.dpiX > 960 || metrics.dpiY < 24 || metrics.dpiY > 960) return FALSE;
  if (metrics.bitsPerPixel != 16 && metrics.bitsPerPixel != 24 && metrics.bitsPerPixel != 32) return FALSE;
  std::lock_guard<std::mutex> guard(g_metricsLock);
  g_metrics = metrics;
  return TRUE;
}

GdiScreenMetrics GdiGetScreenMetrics() {
  std::lock_guard<std::mutex> guard(g_metricsLock);
  return g_metrics;
}

// Printers answer for themselves; every other DC is a display DC (memory DCs are compatible
// with the screen), so all those answer with the screen's numbers.
int GetDeviceCaps(HDC dc, int index) {
  if (!GdiFindDC(dc)) return 0;
  // The bool tells whether the DC is a printer's, so a printer's answer of 0 is still returned as
  // its own.
  if (int printer = 0; GdiPrinterDeviceCaps(dc, index, printer)) return printer;
  const GdiScreenMetrics screen = GdiGetScreenMetrics();
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels over dots per inch gives inches, times 25.4 millimetres: 1920 at 96 gives 508, and
    // 1080 at 96 gives 285.75, rounded to 286.
    case HORZSIZE: return static_cast<int>(std::lround(screen.width * 25.4 / screen.dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(screen.height * 25.4 / screen.dpiY));
    case HORZRES:
    case DESKTOPHORZRES: return screen.width;
    case VERTRES:
    case DESKTOPVERTRES: return screen.height;
    case BITSPIXEL: return screen.bitsPerPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;  // more than 8 bits per pixel
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    case LOGPIXELSX: return screen.dpiX;
    case LOGPIXELSY: return screen.dpiY;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT: return 0;  // printers only
    default: return 0;
  }
}
