#pragma once
// The engine's style interfaces: style objects (inline, runtime and rule styles),
// the current (cascaded) and computed styles, style sheets and their rules.
#include "platform/base/Dispatch.h"
#include "platform/com/ComPtr.h"

struct IHTMLElement;
struct IHTMLStyleSheet;
struct IHTMLStyleSheetRule;

// A declaration block. Property names are CSS names ("font-size", "-ms-grid-row",
// "zoom") or scripting names ("fontSize"), without regard to case; unknown and
// vendor properties are kept as written.
struct IHTMLStyle : IDispatch {
  // VT_BSTR with the value, VT_NULL when the property is not set.
  virtual HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) = 0;
  // An empty value removes the property.
  virtual HRESULT setAttribute(BSTR name, VARIANT value, LONG flags) = 0;
  virtual HRESULT removeAttribute(BSTR name, LONG flags, VARIANT_BOOL* removed) = 0;
  // "name: value; name: value !important", property names in lower case.
  virtual HRESULT get_cssText(BSTR* p) = 0;
  virtual HRESULT put_cssText(BSTR v) = 0;
  virtual HRESULT get_fontFamily(BSTR* p) = 0;
  virtual HRESULT put_fontFamily(BSTR v) = 0;
  virtual HRESULT get_fontSize(VARIANT* p) = 0;
  virtual HRESULT put_fontSize(VARIANT v) = 0;
  virtual HRESULT get_fontWeight(BSTR* p) = 0;
  virtual HRESULT put_fontWeight(BSTR v) = 0;
  virtual HRESULT get_color(VARIANT* p) = 0;
  virtual HRESULT put_color(VARIANT v) = 0;
  virtual HRESULT get_backgroundColor(VARIANT* p) = 0;
  virtual HRESULT put_backgroundColor(VARIANT v) = 0;
  virtual HRESULT get_backgroundImage(BSTR* p) = 0;
  virtual HRESULT put_backgroundImage(BSTR v) = 0;
  virtual HRESULT get_listStyleImage(BSTR* p) = 0;
  virtual HRESULT put_listStyleImage(BSTR v) = 0;
  virtual HRESULT get_display(BSTR* p) = 0;
  virtual HRESULT put_display(BSTR v) = 0;
  virtual HRESULT get_visibility(BSTR* p) = 0;
  virtual HRESULT put_visibility(BSTR v) = 0;
  virtual HRESULT get_borderCollapse(BSTR* p) = 0;
  virtual HRESULT put_borderCollapse(BSTR v) = 0;
  virtual HRESULT get_width(VARIANT* p) = 0;
  virtual HRESULT put_width(VARIANT v) = 0;
  virtual HRESULT get_height(VARIANT* p) = 0;
  virtual HRESULT put_height(VARIANT v) = 0;
  virtual HRESULT get_zoom(VARIANT* p) = 0;
  virtual HRESULT put_zoom(VARIANT v) = 0;
  // The number of width and height in their own unit; 0 when unset or not a number.
  virtual HRESULT get_posWidth(float* p) = 0;
  virtual HRESULT put_posWidth(float v) = 0;
  virtual HRESULT get_posHeight(float* p) = 0;
  virtual HRESULT put_posHeight(float v) = 0;

 protected:
  ~IHTMLStyle() = default;
};
using IHTMLStyle2 = IHTMLStyle;
using IHTMLStyle3 = IHTMLStyle;
using IHTMLStyle4 = IHTMLStyle;
using IHTMLStyle5 = IHTMLStyle;
using IHTMLStyle6 = IHTMLStyle;
// A rule's style is the same kind of object; it answers IID_IHTMLRuleStyle too.
using IHTMLRuleStyle = IHTMLStyle;

// The standard declaration interface of the same style objects.
struct IHTMLCSSStyleDeclaration : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // The CSS name of the index-th declaration.
  virtual HRESULT item(LONG index, BSTR* name) = 0;
  virtual HRESULT getPropertyValue(BSTR name, BSTR* value) = 0;
  // priority "important" marks the declaration so.
  virtual HRESULT setProperty(BSTR name, VARIANT* value, VARIANT* priority) = 0;
  virtual HRESULT removeProperty(BSTR name, BSTR* oldValue) = 0;

 protected:
  ~IHTMLCSSStyleDeclaration() = default;
};

// The cascaded value of each property: rules, inline and runtime style, and the
// values inherited from the parent.
struct IHTMLCurrentStyle : IDispatch {
  // VT_BSTR: the value, "" when nothing applies.
  virtual HRESULT getAttribute(BSTR name, LONG flags, VARIANT* value) = 0;
  virtual HRESULT get_fontFamily(BSTR* p) = 0;
  virtual HRESULT get_fontSize(VARIANT* p) = 0;
  virtual HRESULT get_fontWeight(VARIANT* p) = 0;
  virtual HRESULT get_color(VARIANT* p) = 0;
  virtual HRESULT get_display(BSTR* p) = 0;
  virtual HRESULT get_visibility(BSTR* p) = 0;

 protected:
  ~IHTMLCurrentStyle() = default;
};
using IHTMLCurrentStyle2 = IHTMLCurrentStyle;
using IHTMLCurrentStyle3 = IHTMLCurrentStyle;

// The font and colours in force at a place of the page, as the display services answer.
struct IHTMLComputedStyle : IUnknown {
  virtual HRESULT get_bold(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_italic(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_underline(VARIANT_BOOL* p) = 0;
  virtual HRESULT get_fontWeight(LONG* p) = 0;  // 100 … 900
  virtual HRESULT get_fontSize(LONG* p) = 0;    // twips (1/20 point)
  // The face name into the caller's buffer of at least 32 units, ended by a zero.
  virtual HRESULT get_fontName(OLECHAR* buffer) = 0;
  virtual HRESULT get_textColor(DWORD* p) = 0;        // COLORREF
  virtual HRESULT get_backgroundColor(DWORD* p) = 0;  // COLORREF
  virtual HRESULT get_hasBgColor(VARIANT_BOOL* p) = 0;

 protected:
  ~IHTMLComputedStyle() = default;
};

struct IHTMLStyleSheetRule : IDispatch {
  virtual HRESULT get_selectorText(BSTR* p) = 0;
  virtual HRESULT put_selectorText(BSTR v) = 0;
  virtual HRESULT get_style(IHTMLRuleStyle** p) = 0;
  virtual HRESULT get_readOnly(VARIANT_BOOL* p) = 0;

 protected:
  ~IHTMLStyleSheetRule() = default;
};

// The same rule objects in the standard rule model.
struct IHTMLCSSRule : IDispatch {
  virtual HRESULT get_type(USHORT* p) = 0;  // 1: a style rule
  virtual HRESULT get_cssText(BSTR* p) = 0;
  virtual HRESULT get_parentStyleSheet(IHTMLStyleSheet** p) = 0;

 protected:
  ~IHTMLCSSRule() = default;
};

struct IHTMLStyleSheetRulesCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT item(LONG index, IHTMLStyleSheetRule** p) = 0;

 protected:
  ~IHTMLStyleSheetRulesCollection() = default;
};

struct IHTMLStyleSheetsCollection : IDispatch {
  virtual HRESULT get_length(LONG* p) = 0;
  // index VT_I4 (or a type that converts to it): VT_DISPATCH of the sheet; E_INVALIDARG
  // out of range.
  virtual HRESULT item(VARIANT* index, VARIANT* result) = 0;

 protected:
  ~IHTMLStyleSheetsCollection() = default;
};

// A style sheet of the page: of a STYLE element (its rules and the element's text
// are kept in step both ways), of a LINK element or an @import (read from a local
// file; edits stay in memory). Rules of @media blocks are listed in `rules` at their
// place in the sheet, and apply when the media includes the screen.
struct IHTMLStyleSheet : IDispatch {
  virtual HRESULT get_rules(IHTMLStyleSheetRulesCollection** p) = 0;
  virtual HRESULT get_imports(IHTMLStyleSheetsCollection** p) = 0;
  virtual HRESULT get_href(BSTR* p) = 0;
  virtual HRESULT get_id(BSTR* p) = 0;
  virtual HRESULT get_title(BSTR* p) = 0;
  virtual HRESULT get_media(BSTR* p) = 0;
  virtual HRESULT get_owningElement(IHTMLElement** p) = 0;
  virtual HRESULT get_parentStyleSheet(IHTMLStyleSheet** p) = 0;
  virtual HRESULT get_readOnly(VARIANT_BOOL* p) = 0;
  // index -1 (or beyond the end) appends; newIndex receives the rule's index.
  // E_INVALIDARG for a selector that is no valid selector list.
  virtual HRESULT addRule(BSTR selector, BSTR style, LONG index, LONG* newIndex) = 0;
  virtual HRESULT removeRule(LONG index) = 0;
  virtual HRESULT get_cssText(BSTR* p) = 0;
  virtual HRESULT put_cssText(BSTR v) = 0;

 protected:
  ~IHTMLStyleSheet() = default;
};
using IHTMLStyleSheet2 = IHTMLStyleSheet;

extern const IID IID_IHTMLStyle;
extern const IID IID_IHTMLStyle2;
extern const IID IID_IHTMLStyle3;
extern const IID IID_IHTMLStyle4;
extern const IID IID_IHTMLStyle5;
extern const IID IID_IHTMLStyle6;
extern const IID IID_IHTMLRuleStyle;
extern const IID IID_IHTMLCSSStyleDeclaration;
extern const IID IID_IHTMLCurrentStyle;
extern const IID IID_IHTMLCurrentStyle2;
extern const IID IID_IHTMLCurrentStyle3;
extern const IID IID_IHTMLComputedStyle;
extern const IID IID_IHTMLStyleSheetRule;
extern const IID IID_IHTMLCSSRule;
extern const IID IID_IHTMLStyleSheetRulesCollection;
extern const IID IID_IHTMLStyleSheetsCollection;
extern const IID IID_IHTMLStyleSheet;
extern const IID IID_IHTMLStyleSheet2;

bool IsStyleIid(REFIID riid);
bool IsCurrentStyleIid(REFIID riid);
bool IsStyleSheetIid(REFIID riid);

QV_INTERFACE_ID(IHTMLStyle, IID_IHTMLStyle);
QV_INTERFACE_ID(IHTMLCSSStyleDeclaration, IID_IHTMLCSSStyleDeclaration);
QV_INTERFACE_ID(IHTMLCurrentStyle, IID_IHTMLCurrentStyle);
QV_INTERFACE_ID(IHTMLComputedStyle, IID_IHTMLComputedStyle);
QV_INTERFACE_ID(IHTMLStyleSheetRule, IID_IHTMLStyleSheetRule);
QV_INTERFACE_ID(IHTMLCSSRule, IID_IHTMLCSSRule);
QV_INTERFACE_ID(IHTMLStyleSheetRulesCollection, IID_IHTMLStyleSheetRulesCollection);
QV_INTERFACE_ID(IHTMLStyleSheetsCollection, IID_IHTMLStyleSheetsCollection);
QV_INTERFACE_ID(IHTMLStyleSheet, IID_IHTMLStyleSheet);
