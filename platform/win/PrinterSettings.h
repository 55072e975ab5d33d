#pragma once
// The printer settings blocks that the print and page-setup dialogs read and hand back.
#include "platform/gdi/DevMode.h"
#include "platform/win/GlobalMemory.h"

// The DEVMODE of a block: a copy of the caller's when the block holds a whole one, else the
// PDF printer's defaults (A4, portrait, one copy). FALSE when the defaults were taken.
BOOL ReadDevMode(HGLOBAL block, DEVMODEW& mode);
// The PDF printer's default DEVMODE.
DEVMODEW DefaultDevMode();
// Writes the mode into the block (resized to it), or into a new block when null or unknown;
// writes the PDF printer's names into the names block the same way. FALSE when memory ran out
// (the handles are then left as they were).
BOOL StorePrinterSettings(const DEVMODEW& mode, HGLOBAL& devMode, HGLOBAL& devNames);
