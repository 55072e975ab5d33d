#pragma once
// The system's locale as the clipboard's CF_LOCALE reports it.
#include "platform/base/Types.h"

constexpr LCID LOCALE_JAPANESE = 0x0411;

// The locale of the Japanese system the editor is made for: CF_TEXT is written and read in
// its code page (932) whatever the process's own locale.
LCID GetSystemDefaultLCID();
