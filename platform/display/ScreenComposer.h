#pragma once
// The screen as the user would see it: the desktop colour, then every shown top-level window
// from the bottom up in the window system's stacking order, layered windows blended with
// their alpha, colour key or per-pixel picture.
#include "platform/win/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;

// A new RGB24 picture of `screen`'s size (the caller destroys it), or null when it cannot be
// made. Call it on the thread that paints the windows, or while they are not painting: it
// reads their surfaces.
cairo_surface_t* ComposeScreen(SIZE screen);
