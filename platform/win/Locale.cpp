/*
 * Answers one fixed locale, 0x0411, without asking the host system.
 */
#include "platform/win/Locale.h"

LCID GetSystemDefaultLCID() { return LOCALE_JAPANESE; }
