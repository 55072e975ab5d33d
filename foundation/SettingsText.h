#pragma once
// How the settings store reads numbers out of its texts. Any thread.
#include "platform/mfc/String.h"

// The integer at the start of the text as the C library reads it (blanks, a sign, digits);
// 0 when there are no digits. Values beyond the int range stop at its ends. *valid, when
// given, tells whether there were digits and the value fitted.
int SettingsLeadingInt(const CString& text, bool* valid);
