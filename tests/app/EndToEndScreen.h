#pragma once
// Pictures of the headless screen for the person who asks for them: a part of the screen as
// the windows on it are stacked, so a pop-up menu shows over the window it belongs to.
#include <string>

#include "platform/win/WinTypes.h"

class CHeadlessDisplay;

// Writes the screen's pixels inside `part` (screen coordinates, cut to the screen) as PNG;
// false when there is nothing to write or the file cannot be written.
bool SaveScreenPart(CHeadlessDisplay* display, const RECT& part, const std::string& path);
