#pragma once
// The folder the launcher was started from, where the programs it starts lie beside it.
#include <string>

// Everything of a program file's name up to and including its last separator ("/", or "\"
// as the names of other systems have it); empty when it has none, so that a name appended to
// it is looked for in the current folder.
std::u16string FolderOf(const std::u16string& programFile);

// The folder of the running launcher's own program file, however long its name.
std::u16string LauncherFolder();
