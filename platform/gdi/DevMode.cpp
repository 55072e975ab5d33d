/*
 * Turns printer settings into a page by starting from portrait A4, letting a known paper number or
 * else an explicit size replace it, and applying resolution and orientation last, whichever size
 * was chosen.
 */
#include "platform/gdi/DevMode.h"

#include <utility>

#include "platform/gdi/PrinterDC.h"

bool PaperSize(short paper, int& width, int& height) {
  switch (paper) {
    case DMPAPER_A4: width = 2100; height = 2970; return true;
    case DMPAPER_LETTER: width = 2159; height = 2794; return true;  // 8.5 by 11 inches
    default: return false;
  }
}

PrinterPage PrinterPageOf(const DEVMODEW* mode) {
  PrinterPage page{2100, 2970, DMPAPER_A4, DMORIENT_PORTRAIT, QV_PRINTER_DPI};
  // A mode shorter than its fixed part is not read (it came from somewhere else).
  if (!mode || mode->dmSize < sizeof(DEVMODEW)) return page;
  // The named GDI qualities are negative numbers, so they fall outside the range and give the
  // printer's own resolution.
  const int dpi = (mode->dmFields & DM_PRINTQUALITY) && mode->dmPrintQuality >= 72 && mode->dmPrintQuality <= 1200
                      ? mode->dmPrintQuality
                      : QV_PRINTER_DPI;
  int width = 0, height = 0;
  if ((mode->dmFields & DM_PAPERSIZE) && PaperSize(mode->dmPaperSize, width, height)) {
    page = {width, height, mode->dmPaperSize, DMORIENT_PORTRAIT, dpi};
  } else if ((mode->dmFields & DM_PAPERSIZE) && mode->dmPaperSize != 0) {
    // A paper number we do not know: A4.
  } else if ((mode->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == (DM_PAPERLENGTH | DM_PAPERWIDTH) &&
             mode->dmPaperWidth > 0 && mode->dmPaperLength > 0) {
    page = {mode->dmPaperWidth, mode->dmPaperLength, 0, DMORIENT_PORTRAIT, dpi};
  }
  // Needed for the cases above that leave the default page standing.
  page.dpi = dpi;
  if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE) {
    // Sizes are portrait up to here: landscape A4 becomes 2970 by 2100.
    std::swap(page.width, page.height);
    page.orientation = DMORIENT_LANDSCAPE;
  }
  return page;
}
