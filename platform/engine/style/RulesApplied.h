#pragma once
// The applied-rules service: for one element, the properties some declaration sets on it or
// passes down to it, and per property the elements of its inheritance chain with, for each,
// whether its inline style sets the property and the style-sheet rules that do, the winner
// first and the others in cascade order. It answers from the page's cascade (Cascade), the
// same one layout reads, so that what it lists can never disagree with what is drawn.
//
// An element hands the service out when queried for IID_IElementRulesApplied; each request
// makes a new object that holds the element.
//
// Threads: the UI thread, like the page.
#include "platform/base/Dispatch.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"

struct IRulesAppliedCollection;
struct IRulesApplied;
struct IHTMLStyleSheetRulesAppliedCollection;

// The rules of the style sheets that set properties on one element.
struct IHTMLStyleSheetRulesAppliedCollection : IDispatch {
  // How many rules set the property on the element.
  virtual HRESULT propertyAppliedTraceLength(BSTR name, LONG* length) = 0;
  // The index-th of them, the winner first; E_INVALIDARG out of range.
  virtual HRESULT propertyAppliedTrace(BSTR name, LONG index, IHTMLStyleSheetRule** rule) = 0;

 protected:
  ~IHTMLStyleSheetRulesAppliedCollection() = default;
};

// One element of a property's inheritance chain.
struct IRulesApplied : IDispatch {
  virtual HRESULT get_element(IHTMLElement** p) = 0;
  virtual HRESULT get_inlineStyles(IHTMLStyle** p) = 0;
  // VARIANT_TRUE when the element's inline style sets the property.
  virtual HRESULT propertyIsInline(BSTR name, VARIANT_BOOL* p) = 0;
  virtual HRESULT get_appliedRules(IHTMLStyleSheetRulesAppliedCollection** p) = 0;

 protected:
  ~IRulesApplied() = default;
};

// The properties applied to one element.
struct IRulesAppliedCollection : IDispatch {
  virtual HRESULT get_element(IHTMLElement** p) = 0;
  virtual HRESULT get_propertyCount(LONG* p) = 0;
  // The CSS name of the index-th property (sorted by name); E_INVALIDARG out of range.
  virtual HRESULT property(LONG index, BSTR* name) = 0;
  // The elements through which the property's value comes: the element itself when it sets
  // the property, then the ancestors it inherits it from, nearest first.
  virtual HRESULT propertyInheritedTraceLength(BSTR name, LONG* length) = 0;
  virtual HRESULT propertyInheritedTrace(BSTR name, LONG index, IRulesApplied** p) = 0;

 protected:
  ~IRulesAppliedCollection() = default;
};

// What an element answers for IID_IElementRulesApplied.
struct IElementRulesApplied : IDispatch {
  virtual HRESULT msGetRulesApplied(IRulesAppliedCollection** p) = 0;

 protected:
  ~IElementRulesApplied() = default;
};

extern const IID IID_IElementRulesApplied;
extern const IID IID_IRulesAppliedCollection;
extern const IID IID_IRulesApplied;
extern const IID IID_IHTMLStyleSheetRulesAppliedCollection;

QV_INTERFACE_ID(IElementRulesApplied, IID_IElementRulesApplied);
QV_INTERFACE_ID(IRulesAppliedCollection, IID_IRulesAppliedCollection);
QV_INTERFACE_ID(IRulesApplied, IID_IRulesApplied);
QV_INTERFACE_ID(IHTMLStyleSheetRulesAppliedCollection, IID_IHTMLStyleSheetRulesAppliedCollection);

namespace engine {
class Element;
// The element's IElementRulesApplied with one reference.
HRESULT HandOutRulesApplied(Element* element, void** ppv);
}  // namespace engine
