#pragma once
// Pictures of windows as they are painted: any window (a child is cut out of its top-level
// window's surface). Painting still due on the calling thread is done first.
#include "platform/win/WinTypes.h"

typedef struct _cairo_surface cairo_surface_t;

// A new image surface holding the window's pixels (the caller destroys it), or null.
cairo_surface_t* CaptureWindow(HWND hwnd);
// FALSE when the window has no pixels or the file cannot be written.
BOOL CaptureWindowToPng(HWND hwnd, const char* path);
