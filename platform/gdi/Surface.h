#pragma once
// How the window system hands a piece of a cairo surface to drawing code.
#include "platform/gdi/GdiTypes.h"

typedef struct _cairo_surface cairo_surface_t;

// A DC drawing onto `surface` with its logical (0,0) at `origin` (surface pixels), drawing
// clipped to `clip` (surface pixels). The DC holds a reference on the surface until released.
HDC GdiCreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT& clip);
void GdiReleaseSurfaceDC(HDC dc);
