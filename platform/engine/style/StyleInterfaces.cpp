/*
 * Gives each style interface an identifier and answers which identifiers belong to one interface
 * family. The identifiers differ only in the small number added to their first field, so a new
 * line needs a number no other line uses.
 */
#include "platform/engine/style/StyleInterfaces.h"

// The style interfaces' identifiers are the engine's own; they only need to be distinct.
#define QV_STYLE_IID(name, n) const IID IID_##name = {0x51a70100 + (n), 0x3e1d, 0x4c2a, {0x9b, 0x51, 0x7e, 0x0a, 0x42, 0x6d, 0x11, 0x08}}

QV_STYLE_IID(IHTMLStyle, 1);
QV_STYLE_IID(IHTMLStyle2, 2);
QV_STYLE_IID(IHTMLStyle3, 3);
QV_STYLE_IID(IHTMLStyle4, 4);
QV_STYLE_IID(IHTMLStyle5, 5);
QV_STYLE_IID(IHTMLStyle6, 6);
QV_STYLE_IID(IHTMLRuleStyle, 7);
QV_STYLE_IID(IHTMLCSSStyleDeclaration, 8);
QV_STYLE_IID(IHTMLCurrentStyle, 9);
QV_STYLE_IID(IHTMLCurrentStyle2, 10);
QV_STYLE_IID(IHTMLCurrentStyle3, 11);
QV_STYLE_IID(IHTMLComputedStyle, 12);
QV_STYLE_IID(IHTMLStyleSheetRule, 13);
QV_STYLE_IID(IHTMLCSSRule, 14);
QV_STYLE_IID(IHTMLStyleSheetRulesCollection, 15);
QV_STYLE_IID(IHTMLStyleSheetsCollection, 16);
QV_STYLE_IID(IHTMLStyleSheet, 17);
QV_STYLE_IID(IHTMLStyleSheet2, 18);

// These six names are aliases of one struct, so one pointer can answer to them all.
// IID_IHTMLRuleStyle, though an alias too, is not accepted here and has to be tested separately.
bool IsStyleIid(REFIID riid) {
  return riid == IID_IHTMLStyle || riid == IID_IHTMLStyle2 || riid == IID_IHTMLStyle3 || riid == IID_IHTMLStyle4 ||
         riid == IID_IHTMLStyle5 || riid == IID_IHTMLStyle6;
}
bool IsCurrentStyleIid(REFIID riid) {
  return riid == IID_IHTMLCurrentStyle || riid == IID_IHTMLCurrentStyle2 || riid == IID_IHTMLCurrentStyle3;
}
bool IsStyleSheetIid(REFIID riid) { return riid == IID_IHTMLStyleSheet || riid == IID_IHTMLStyleSheet2; }
