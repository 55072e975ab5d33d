#pragma once
// Where the help command looks for the help pages: the program's folder, as the debug window's
// `GetHelpFilePath` gives it. The program's start-up registers it, and tests may leave it out;
// without one the help command does nothing.
#include "platform/base/ServiceSlot.h"
#include "platform/mfc/String.h"

// Gives the folder, without a trailing separator.
using HelpFolderFinder = void (*)(CString& folder);

// Set once at start-up on the UI thread; read by the help command on the UI thread.
inline constinit ServiceSlot<HelpFolderFinder> g_helpFolder{"help folder"};
