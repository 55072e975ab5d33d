#pragma once
// A printer's settings as the print and page-setup dialogs hand them over: DEVMODE (paper,
// orientation, copies) and DEVNAMES (driver, device and port names), each in a global memory
// block. The one printer is the PDF printer; its papers are A4 and Letter.
#include "platform/base/Types.h"

constexpr int CCHDEVICENAME = 32;
constexpr int CCHFORMNAME = 32;

// dmFields: which members of a DEVMODE hold a value.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_COLLATE = 0x00008000;

constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_A4 = 9;

struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;         // the size of this structure
  WORD dmDriverExtra;  // bytes of driver data after it
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;    // DMPAPER_*
  short dmPaperLength;  // tenths of a millimetre, for a paper without a DMPAPER_* number
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
};
using DEVMODE = DEVMODEW;
using LPDEVMODEW = DEVMODEW*;

// Offsets, in characters from the structure's start, of three 0-terminated names that follow.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;  // DN_DEFAULTPRN when the names are the default printer's
};
using LPDEVNAMES = DEVNAMES*;
constexpr WORD DN_DEFAULTPRN = 0x0001;

// The page a DEVMODE describes, in tenths of a millimetre with the orientation applied. A
// null mode, or one naming a paper the printer does not have, gives A4; a mode without a
// paper number but with a length and width gives that size. Portrait unless the mode says
// landscape. A mode with DM_PRINTQUALITY asks for that many dots per inch (72 to 1200), so
// that a caller that lays out in screen pixels can print with 96.
struct PrinterPage {
  int width;   // tenths of a millimetre
  int height;
  short paper;        // DMPAPER_* (0 for a size given by length and width)
  short orientation;  // DMORIENT_*
  int dpi;            // the device's dots per inch (DM_PRINTQUALITY, else the printer's own)
};
PrinterPage PrinterPageOf(const DEVMODEW* mode);
// The size of a paper in portrait, tenths of a millimetre; false for papers we do not have.
bool PaperSize(short paper, int& width, int& height);
