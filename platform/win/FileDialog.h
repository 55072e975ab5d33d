#pragma once
// The file dialogs' start folder. A dialog whose caller gives neither an initial folder nor a
// name with a folder opens where the user last chose a file in any file dialog of the
// program, as the system's dialog does; the program may name that folder itself (the folder
// of the page it just opened), so that a chooser opens beside the page the chosen file will
// be referred to from.
//
// Threads: the thread that runs the dialogs.
#include "platform/win/WinTypes.h"

// Null or empty forgets it: such a dialog opens in the current folder again. A folder that is
// gone when a dialog opens is passed over the same way.
void SetFileDialogStartFolder(LPCWSTR folder);
