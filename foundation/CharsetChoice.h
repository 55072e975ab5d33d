#pragma once
// Where reading and saving ask the user for a character set when the text does not say which
// one it is in. The chooser dialog of the widgets' dialogs, which lie above the shell's
// foundation, is registered here by the program's start-up (StartUpProgram); without one
// (tools and tests that run without the dialogs) the callers fall back to what they can
// decide themselves.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CWnd;

// Shows the chooser owned by `parent`; TRUE on OK with the chosen web charset name and its
// code page, FALSE on Cancel (both left as they were).
using CharsetChooser = BOOL (*)(CWnd* parent, CString& charset, UINT& codePage);

// Set once at start-up on the UI thread; the chooser is modal and runs on the UI thread only.
inline constinit ServiceSlot<CharsetChooser> g_charsetChooser{"charset chooser"};
