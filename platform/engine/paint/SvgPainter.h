#pragma once
// Inline SVG pictures: the basic shapes, paths, groups, nested viewports, <use> of
// other elements and of symbols, and text (with its tspans) of an svg element drawn
// into its viewport, filled and stroked (dashed, capped and joined as asked) in colours
// or the linear and radial gradients the picture defines, with their opacities and
// visibility, their properties taken from the page's style sheets as well as from
// their attributes. The painting thread only.
#include "platform/base/Types.h"
#include "platform/gdi/GdiTypes.h"

namespace engine {

class Element;
class TextMeasurer;
struct BoxStyle;

// Draws the picture's content into `viewport` (page coordinates) on the DC, within
// `update`, mapped through its viewBox. `style` is the svg element's box style: its
// colour is currentColor and its font the text's default. Elements and attribute
// values it cannot read are left out; what comes before them still shows.
void PaintSvg(HDC dc, Element* svg, const RECT& viewport, const RECT& update, const BoxStyle& style,
              TextMeasurer& measurer);

}  // namespace engine
