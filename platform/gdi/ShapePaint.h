#pragma once
// Painting helpers shared by the drawing files. Private to the drawing layer.
#include <cstdint>

#include "platform/gdi/DeviceContext.h"

// Sets the brush as the cairo source, aligned to the device origin; false for a null brush.
bool GdiSetBrushSource(cairo_t* cr, const CDeviceContext& dc, const CGdiBrush& brush);
// Strokes the current path with the selected pen (nothing for a null pen); the path is consumed.
void GdiStrokePath(cairo_t* cr, const CDeviceContext& dc);
// Fills the current path with the selected brush.
void GdiFillPath(cairo_t* cr, const CDeviceContext& dc, bool preserve);
// `rect` (logical units) cut to the drawable area grown by `margin` pixels on every side. cairo
// places points in 24.8 fixed point, so far-away edges must not reach it; what lies beyond the
// margin can never show.
RECT GdiCutToDevice(const CDeviceContext& dc, const RECT& rect, int margin);
// Half a pixel for odd pen widths, so that the pen covers whole pixels.
double GdiPenOffset(const CDeviceContext& dc);
// The pixel at (x, y) of `surface` (surface pixels, honouring its device transform) as
// 0x00RRGGBB; false for a point outside it or a surface that is not an image in memory.
bool GdiReadSurfacePixel(cairo_surface_t* surface, int x, int y, std::uint32_t* pixel);
