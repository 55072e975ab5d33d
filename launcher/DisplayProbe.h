#pragma once
// Whether the X display the editor would show its windows on can be reached.
#include <string>

// True when $DISPLAY names a display that accepts a connection; otherwise false with `reason`
// saying which display could not be reached, or that none is named.
bool DisplayReachable(std::u16string* reason);
