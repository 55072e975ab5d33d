#pragma once
// The 2-D drawing classes over cairo and pango: graphics, paths, matrices, brushes, pens,
// fonts and string formats, images and bitmaps, regions.
#include "platform/gdi/GdiPlusBrush.h"
#include "platform/gdi/GdiPlusFont.h"
#include "platform/gdi/GdiPlusGraphics.h"
#include "platform/gdi/GdiPlusImage.h"
#include "platform/gdi/GdiPlusMatrix.h"
#include "platform/gdi/GdiPlusPath.h"
#include "platform/gdi/GdiPlusPen.h"
#include "platform/gdi/GdiPlusRegion.h"
#include "platform/gdi/GdiPlusTypes.h"
