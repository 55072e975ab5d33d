/*
 * Defines the interface IDs that QueryInterface compares. Each macro line adds its number to the
 * first field and shares the rest, so 10 gives 0x51a7010a.
 */
#include "platform/engine/positions/MarkupInterfaces.h"

// The engine's own identifiers; they only need to be distinct from each other and
// from the DOM interfaces' (HtmlInterfaces.cpp).
#define QV_MARKUP_IID(name, n) const IID IID_##name = {0x51a70100 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}

QV_MARKUP_IID(IMarkupContainer, 1);
// A numbered version needs its own ID although its C++ type is the same.
QV_MARKUP_IID(IMarkupContainer2, 2);
QV_MARKUP_IID(IMarkupPointer, 3);
QV_MARKUP_IID(IMarkupPointer2, 4);
QV_MARKUP_IID(IMarkupServices, 5);
QV_MARKUP_IID(IMarkupServices2, 6);
QV_MARKUP_IID(IHTMLTxtRange, 7);
QV_MARKUP_IID(IHTMLDOMRange, 8);
QV_MARKUP_IID(IDocumentRange, 9);
QV_MARKUP_IID(IHTMLSelectionObject, 10);
QV_MARKUP_IID(IHTMLEditDesigner, 11);
QV_MARKUP_IID(IHTMLEditServices, 12);
QV_MARKUP_IID(IHTMLEditServices2, 13);
QV_MARKUP_IID(IHTMLBodyElement, 14);
QV_MARKUP_IID(IHTMLSelection, 15);
QV_MARKUP_IID(IHTMLControlRange, 16);
QV_MARKUP_IID(ISegment, 17);
QV_MARKUP_IID(IElementSegment, 18);
QV_MARKUP_IID(ISegmentListIterator, 19);
QV_MARKUP_IID(ISegmentList, 20);
// The offset 0x80 lies above the interface numbers, which end at 20 (0x14).
const GUID SID_SHTMLEditServices = {0x51a70180, 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}};
