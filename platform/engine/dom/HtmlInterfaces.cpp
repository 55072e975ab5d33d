/*
 * Defines the identifiers by which callers ask for the engine's document interfaces, and groups
 * the numbered versions of each for lookup. The identifiers differ only in their first field,
 * which is a fixed base plus the number given to the macro. The predicates compare a requested
 * identifier with each version in its family. The header must come first: its extern declarations
 * give these constants external linkage, which a const at namespace scope otherwise lacks.
 */
#include "platform/engine/dom/HtmlInterfaces.h"

// The engine's interface identifiers are its own; they only need to be distinct.
#define QV_ENGINE_IID(name, n) const IID IID_##name = {0x51a70000 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}

// Each number may be used once, or two interfaces would share an identifier. Number 16, for
// example, gives a first field of 0x51a70010.
QV_ENGINE_IID(IHTMLDOMNode, 1);
QV_ENGINE_IID(IHTMLDOMNode2, 2);
QV_ENGINE_IID(IHTMLDOMNode3, 3);
QV_ENGINE_IID(IHTMLDOMTextNode, 4);
QV_ENGINE_IID(IHTMLDOMTextNode2, 5);
QV_ENGINE_IID(IHTMLDOMTextNode3, 6);
QV_ENGINE_IID(IHTMLDOMAttribute, 7);
QV_ENGINE_IID(IHTMLDOMAttribute2, 8);
QV_ENGINE_IID(IHTMLAttributeCollection, 9);
QV_ENGINE_IID(IHTMLAttributeCollection2, 10);
QV_ENGINE_IID(IHTMLAttributeCollection3, 11);
QV_ENGINE_IID(IHTMLDOMChildrenCollection, 12);
QV_ENGINE_IID(IHTMLElementCollection, 13);
QV_ENGINE_IID(IHTMLElementCollection2, 14);
QV_ENGINE_IID(IHTMLElementCollection3, 15);
QV_ENGINE_IID(IHTMLElement, 16);
QV_ENGINE_IID(IHTMLElement2, 17);
QV_ENGINE_IID(IHTMLElement3, 18);
QV_ENGINE_IID(IHTMLElement4, 19);
QV_ENGINE_IID(IHTMLElement5, 20);
QV_ENGINE_IID(IHTMLElement6, 21);
QV_ENGINE_IID(IHTMLElement7, 22);
QV_ENGINE_IID(IHTMLDocument, 23);
QV_ENGINE_IID(IHTMLDocument2, 24);
QV_ENGINE_IID(IHTMLDocument3, 25);
QV_ENGINE_IID(IHTMLDocument4, 26);
QV_ENGINE_IID(IHTMLDocument5, 27);
QV_ENGINE_IID(IHTMLDocument6, 28);
QV_ENGINE_IID(IHTMLDocument7, 29);
QV_ENGINE_IID(IHTMLAnchorElement, 30);
QV_ENGINE_IID(IHTMLInputElement, 31);
// This is the same C++ type as IHTMLInputElement but has its own identifier, so a query must test
// for both.
QV_ENGINE_IID(IHTMLInputTextElement, 32);
QV_ENGINE_IID(IHTMLSelectElement, 33);
QV_ENGINE_IID(IHTMLOptionElement, 34);
QV_ENGINE_IID(IHTMLTableCell, 35);
QV_ENGINE_IID(IHTMLTable, 36);
QV_ENGINE_IID(IHTMLLinkElement, 37);
QV_ENGINE_IID(IHTMLStyleElement, 38);
QV_ENGINE_IID(IHTMLMetaElement, 39);

// The versions are aliases of one C++ type, so one pointer can serve whichever of them was asked
// for.
bool IsDomNodeIid(REFIID riid) { return riid == IID_IHTMLDOMNode || riid == IID_IHTMLDOMNode2 || riid == IID_IHTMLDOMNode3; }
bool IsTextNodeIid(REFIID riid) { return riid == IID_IHTMLDOMTextNode || riid == IID_IHTMLDOMTextNode2 || riid == IID_IHTMLDOMTextNode3; }
// A new numbered version must be added here as well as to the definitions above, or this test
// returns false for it.
bool IsElementIid(REFIID riid) { return riid == IID_IHTMLElement || riid == IID_IHTMLElement2 || riid == IID_IHTMLElement3 || riid == IID_IHTMLElement4 || riid == IID_IHTMLElement5 || riid == IID_IHTMLElement6 || riid == IID_IHTMLElement7; }
bool IsDocumentIid(REFIID riid) { return riid == IID_IHTMLDocument || riid == IID_IHTMLDocument2 || riid == IID_IHTMLDocument3 || riid == IID_IHTMLDocument4 || riid == IID_IHTMLDocument5 || riid == IID_IHTMLDocument6 || riid == IID_IHTMLDocument7; }
bool IsAttributeIid(REFIID riid) { return riid == IID_IHTMLDOMAttribute || riid == IID_IHTMLDOMAttribute2; }
bool IsAttributeCollectionIid(REFIID riid) { return riid == IID_IHTMLAttributeCollection || riid == IID_IHTMLAttributeCollection2 || riid == IID_IHTMLAttributeCollection3; }
bool IsElementCollectionIid(REFIID riid) { return riid == IID_IHTMLElementCollection || riid == IID_IHTMLElementCollection2 || riid == IID_IHTMLElementCollection3; }
