#include "platform/engine/paint/BehaviorInterfaces.h"
#include "platform/engine/paint/HighlightInterfaces.h"

// The engine's interface identifiers are its own; they only need to be distinct.
#define QV_PAINT_IID(name, n) const IID IID_##name = {0x51a70300 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}
QV_PAINT_IID(IElementBehaviorFactory, 1);
QV_PAINT_IID(IElementBehavior, 2);
QV_PAINT_IID(IElementBehaviorSite, 3);
QV_PAINT_IID(IHTMLPainter, 4);
QV_PAINT_IID(IHTMLPainterEventInfo, 5);
QV_PAINT_IID(IHTMLPaintSite, 6);
QV_PAINT_IID(IHTMLRenderStyle, 7);
QV_PAINT_IID(IHighlightSegment, 8);
QV_PAINT_IID(IHighlightRenderingServices, 9);
QV_PAINT_IID(IHTMLEditHost, 10);
