/*
 * Converts the settings blocks of the print dialogs to a DEVMODEW and back. ReadDevMode starts
 * from DefaultDevMode and replaces it only when the block holds a complete structure, so the mode
 * is filled in either way. StorePrinterSettings goes the other way through WriteBlock, and takes
 * over the handle it returns because resizing can change the handle.
 */
#include "platform/win/PrinterSettings.h"

#include <cstring>
#include <string>

#include "platform/gdi/PrinterDC.h"

namespace {

// Copies `bytes` into the block, resizing it, or into a new block; null when that fails.
HGLOBAL WriteBlock(HGLOBAL block, const void* bytes, SIZE_T size) {
  HGLOBAL target = nullptr;
  // GlobalSize answers 0 for a handle it does not know, so such a block is neither reused nor
  // resized and a new one is allocated.
  if (block && GlobalSize(block) == size) target = block;
  else if (block && GlobalSize(block) > 0) target = GlobalReAlloc(block, size, GMEM_MOVEABLE);
  if (!target) target = GlobalAlloc(GHND, size);
  if (!target) return nullptr;
  void* data = GlobalLock(target);
  if (!data) return nullptr;
  std::memcpy(data, bytes, size);
  GlobalUnlock(target);
  return target;
}

}  // namespace

DEVMODEW DefaultDevMode() {
  DEVMODEW mode{};
  const std::u16string name = QV_PDF_PRINTER;
  name.copy(mode.dmDeviceName, CCHDEVICENAME - 1);
  mode.dmSpecVersion = 0x0401;
  mode.dmSize = sizeof(DEVMODEW);
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  mode.dmPaperSize = DMPAPER_A4;
  // Paper sizes are in tenths of a millimetre: 210 by 297 mm.
  mode.dmPaperWidth = 2100;
  mode.dmPaperLength = 2970;
  mode.dmScale = 100;
  mode.dmCopies = 1;
  return mode;
}

BOOL ReadDevMode(HGLOBAL block, DEVMODEW& mode) {
  mode = DefaultDevMode();
  if (!block || GlobalSize(block) < sizeof(DEVMODEW)) return FALSE;
  const void* data = GlobalLock(block);
  if (!data) return FALSE;
  DEVMODEW given;
  std::memcpy(&given, data, sizeof given);
  GlobalUnlock(block);
  // A large enough block can still hold a shorter structure; mode keeps the defaults then.
  if (given.dmSize < sizeof(DEVMODEW)) return FALSE;
  mode = given;
  return TRUE;
}

BOOL StorePrinterSettings(const DEVMODEW& mode, HGLOBAL& devMode, HGLOBAL& devNames) {
  // DEVNAMES: the header, then the driver (empty), the device and the port (empty).
  const std::u16string device = QV_PDF_PRINTER;
  const WORD header = sizeof(DEVNAMES) / sizeof(char16_t);
  std::u16string names(header, u'\0');
  names += u'\0';  // the driver
  names += device + u'\0';
  names += u'\0';  // the port
  // Offsets count characters, not bytes: the 8-byte header is 4, so the driver is at 4, the device
  // at 5 and, after a ten-letter name, the port at 16.
  DEVNAMES offsets{header, static_cast<WORD>(header + 1), static_cast<WORD>(header + 2 + device.size()),
                   DN_DEFAULTPRN};
  std::memcpy(names.data(), &offsets, sizeof offsets);

  HGLOBAL newMode = WriteBlock(devMode, &mode, sizeof mode);
  if (!newMode) return FALSE;
  devMode = newMode;
  HGLOBAL newNames = WriteBlock(devNames, names.data(), names.size() * sizeof(char16_t));
  if (!newNames) return FALSE;
  devNames = newNames;
  return TRUE;
}
