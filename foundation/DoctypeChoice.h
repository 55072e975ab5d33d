#pragma once
// Where the frame's "Doctype挿入" command and the settings dialog open the list of document
// type declarations. The insertion dialogs lie above the shell's foundation, where this slot
// is, so the program's start-up (StartUpProgram) registers the dialog here; without one the
// command is unavailable and the settings field is typed into.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CWnd;

// Runs the dialog modally in a mode (1 inserts the chosen declaration in front of the page's
// root element in the source view, 2 hands it back in `chosen`); IDOK or IDCANCEL.
using DoctypeDialogRunner = INT_PTR (*)(CWnd* parent, int mode, CString& chosen);

// Set once at start-up on the UI thread; the dialog is modal and runs on the UI thread only.
inline constinit ServiceSlot<DoctypeDialogRunner> g_doctypeDialog{"doctype dialog"};
