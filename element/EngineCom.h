#pragma once
// engine_com: small helpers for calling the rendering engine's COM-style interfaces the way
// every wrapper of the element and document toolkits does: engine strings copied into
// CString (a null string reads as empty), VARIANTs turned into text by one rule, collections
// walked by index, and the one test of whether two page objects are the same object.
#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/String.h"

namespace engine_com {

// Both null, or both giving the same IUnknown.
bool SameObject(IUnknown* a, IUnknown* b);

// Empty, null and error variants (and the type 0xFFFF) give empty text; any other is
// converted to a string. A value that refuses the conversion gives empty text too: an
// attribute read must never end the program.
CString VariantToText(const VARIANT& value);

// The element collection behind an IDispatch (children, all, tags …); null when it is none.
CComPtr<IHTMLElementCollection> ToElementCollection(IDispatch* dispatch);
CComPtr<IHTMLElementCollection> ChildrenOf(IHTMLElement* element);
CComPtr<IHTMLElementCollection> AllOf(IHTMLElement* element);
// get_length; 0 for a null collection.
LONG CollectionLength(IHTMLElementCollection* collection);
// item(VT_I4 index, VT_I4 index) queried for IHTMLElement; null when missing or no element.
CComPtr<IHTMLElement> CollectionElement(IHTMLElementCollection* collection, LONG index);

// Child-node collection of a node; null when missing.
CComPtr<IHTMLDOMChildrenCollection> ChildNodesOf(IHTMLDOMNode* node);
CComPtr<IHTMLDOMNode> ChildNodeAt(IHTMLDOMChildrenCollection* children, LONG index);

CComPtr<IHTMLElement> ParentElementOf(IHTMLElement* element);
CComPtr<IHTMLDOMNode> ParentNodeOf(IHTMLDOMNode* node);

}  // namespace engine_com
