#pragma once
// How the window system hands a piece of a cairo surface to drawing code.
#include <functional>

#include "platform/gdi/GdiTypes.h"

typedef struct _cairo_surface cairo_surface_t;

// A DC drawing onto `surface` with its logical (0,0) at `origin` (surface pixels), drawing
// clipped to `clip` (surface pixels). The DC holds a reference on the surface until released.
HDC GdiCreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT& clip);
void GdiReleaseSurfaceDC(HDC dc);
// A DC over a picture of `size` pixels that is made only when the DC's pixels are first drawn
// on or read: `picture` then answers it (a new reference, which the DC takes over; null when
// there is none, and the DC then covers nothing). Until then the DC answers its size, clip,
// resolution and text measurements without it. `picture` runs on the thread using the DC.
HDC GdiCreateDeferredSurfaceDC(SIZE size, std::function<cairo_surface_t*()> picture);
