#pragma once
// The colour chooser the source view's value commands and completion open, and the colour
// texts they write. The program's start-up registers the widgets' colour picker here
// (RegisterSourceTools); without one (tools and tests that run without the dialogs) choosing a
// colour answers "cancelled" and nothing is written.
#include "platform/base/ServiceSlot.h"
#include "platform/base/Types.h"
#include "platform/mfc/String.h"

class CWnd;

// Runs the chooser modally for the owner, starting on `colour` (a COLORREF) when `preselect`
// is set; TRUE on OK with the chosen colour in `colour`, FALSE when cancelled.
using ColourChooser = BOOL (*)(CWnd* owner, COLORREF& colour, BOOL preselect);

// Set once at start-up on the UI thread; the chooser runs on the UI thread only.
inline constinit ServiceSlot<ColourChooser> g_colourChooser{"colour chooser"};

// The colour in a notation: 1 nothing (a chooser of colours gives no name), 2 "#rrggbb",
// 3 "rgb(r,g,b)", 4 "rgba(r,g,b,1.0)", 5 "hsl(h,s%,l%)", 6 "hsla(h,s%,l%,1.0)", any other
// nothing. Unless the prefix mode is 1 the notation's prefix ("#", "rgb(", ...) is left off,
// for a caret that stands after a prefix already typed.
CString FormatColourText(COLORREF colour, int format, int prefixMode);
