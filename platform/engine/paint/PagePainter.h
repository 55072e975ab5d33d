#pragma once
// Painting a laid-out page into a device context: backgrounds (colours and
// images), borders with their styles, text with its font, colour and decoration,
// images, form controls and list markers, in painting order, cut to scrolling boxes;
// with them the painters of element behaviours at their z-order, highlight segments
// over the text they cover, and the engine caret on top.
#include <string>

#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

namespace engine {

class Document;

// Paints the document's view (its viewport, scrolled as it stands) with the
// viewport's top left at the DC's origin.
void PaintPage(Document* document, HDC dc);

// Loads an HTML file, lays it out for a view of width x height (height 0: as tall
// as the page) and writes the picture as a PNG file. False when the page cannot be
// read or the picture cannot be written.
bool RenderHtmlFileToPng(const std::string& htmlPath, int width, int height, const std::string& pngPath);

}  // namespace engine
