#pragma once
// The printer: a device context whose pages become a PDF document (cairo's PDF surface).
// A document printed to a file (DOCINFO's lpszOutput) is written there; otherwise it is
// handed to the print spooler command, "lp", when that is installed.
#include "platform/base/ServiceSlot.h"
#include "platform/gdi/GdiTypes.h"

struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;  // a file to print to; null prints through the spooler
  LPCWSTR lpszDatatype;
  DWORD fwType;
};
using DOCINFO = DOCINFOW;

struct DEVMODEW;

constexpr int SP_ERROR = -1;
constexpr int DT_RASPRINTER = 2;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// The printer's name, the one device CreateDC knows.
inline constexpr const char16_t* QV_PDF_PRINTER = u"PDF";
// Resolution of the printer's device units unless a DEVMODE asks for another
// (DM_PRINTQUALITY), and its page without a DEVMODE: A4 portrait.
constexpr int QV_PRINTER_DPI = 300;
constexpr int QV_PRINTER_PAGE_WIDTH = 2480;   // 210 mm
constexpr int QV_PRINTER_PAGE_HEIGHT = 3508;  // 297 mm

// The spooler command the document is handed to (searched on PATH): "lp" unless start-up or
// a test names another. It runs directly, with the PDF file as its only argument.
using PrintSpoolProgram = const char*;
extern ServiceSlot<PrintSpoolProgram> g_printSpoolProgram;

// A printer DC for the device QV_PDF_PRINTER (the driver and port are not looked at); null
// for another device. Its pages have the paper and orientation of the DEVMODE (DevMode.h),
// A4 portrait without one. DeleteDC frees it, dropping a document that was not ended.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode);
inline HDC CreateDC(LPCWSTR d, LPCWSTR dev, LPCWSTR p, const DEVMODEW* m) { return CreateDCW(d, dev, p, m); }

// Begins the DC's one document; a job number above 0, or SP_ERROR for a DC that is not a
// printer, one that already printed, or printing to the spooler when none is installed.
int StartDocW(HDC dc, const DOCINFOW* info);
inline int StartDoc(HDC dc, const DOCINFOW* info) { return StartDocW(dc, info); }
int StartPage(HDC dc);
// Ends the page: what was drawn since StartPage becomes one page of the document.
int EndPage(HDC dc);
// Writes the document: to the file, or to a temporary file handed to the spooler, waiting
// for it to take the file. SP_ERROR when the file cannot be written or the spooler refuses.
int EndDoc(HDC dc);
// Drops the document; nothing is written.
int AbortDoc(HDC dc);

// Used by the drawing layer: the printer's answer to GetDeviceCaps (false for other DCs),
// and freeing a printer DC (false when the DC is not one).
bool GdiPrinterDeviceCaps(HDC dc, int index, int& value);
bool GdiDeletePrinterDC(HDC dc);
