/*
 * Reads page objects through their COM interfaces and turns a null argument or a failed call into
 * a null pointer, zero or empty text, so callers check results rather than error codes.
 * Collections arrive as a plain IDispatch and are queried for their typed interface before a
 * length or item is read. No state is kept between calls, and returned smart pointers own their
 * references.
 */
#include "element/EngineCom.h"

namespace engine_com {

bool SameObject(IUnknown* a, IUnknown* b) {
  if (!a && !b) return true;
  if (!a || !b) return false;
  CComPtr<IUnknown> ua;
  CComPtr<IUnknown> ub;
  // COM guarantees a stable pointer per object only for IUnknown, so a and b may differ as
  // interface pointers yet belong to one object.
  a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ua));
  b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&ub));
  // Two failed queries leave both pointers null, which must not count as a match.
  return ua && ua.p == ub.p;
}

CString VariantToText(const VARIANT& value) {
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_ERROR:
    case 0xFFFF:
      return CString();
    case VT_BSTR:
      // SysStringLen gives 0 for a null BSTR, matching the empty fallback text.
      return CString(value.bstrVal ? value.bstrVal : u"", static_cast<int>(SysStringLen(value.bstrVal)));
    default:
      break;
  }
  CComVariant text;
  // A VT_I4 of 12 becomes "12" here.
  if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR)) || text.vt != VT_BSTR) return CString();
  return CString(text.bstrVal ? text.bstrVal : u"", static_cast<int>(SysStringLen(text.bstrVal)));
}

CComPtr<IHTMLElementCollection> ToElementCollection(IDispatch* dispatch) {
  CComQIPtr<IHTMLElementCollection> collection(dispatch);
  return collection;
}

CComPtr<IHTMLElementCollection> ChildrenOf(IHTMLElement* element) {
  if (!element) return nullptr;
  CComPtr<IDispatch> dispatch;
  element->get_children(&dispatch);
  return ToElementCollection(dispatch);
}

CComPtr<IHTMLElementCollection> AllOf(IHTMLElement* element) {
  if (!element) return nullptr;
  CComPtr<IDispatch> dispatch;
  element->get_all(&dispatch);
  return ToElementCollection(dispatch);
}

LONG CollectionLength(IHTMLElementCollection* collection) {
  LONG length = 0;
  if (collection && FAILED(collection->get_length(&length))) length = 0;
  // A negative length counts as empty.
  return length < 0 ? 0 : length;
}

CComPtr<IHTMLElement> CollectionElement(IHTMLElementCollection* collection, LONG index) {
  if (!collection) return nullptr;
  CComVariant name(index, VT_I4);
  CComVariant position(index, VT_I4);
  CComPtr<IDispatch> item;
  // On failure item stays null, and so does the element queried from it.
  collection->item(name, position, &item);
  CComQIPtr<IHTMLElement> element(item.p);
  return element;
}

CComPtr<IHTMLDOMChildrenCollection> ChildNodesOf(IHTMLDOMNode* node) {
  if (!node) return nullptr;
  CComPtr<IDispatch> dispatch;
  node->get_childNodes(&dispatch);
  CComQIPtr<IHTMLDOMChildrenCollection> children(dispatch.p);
  return children;
}

CComPtr<IHTMLDOMNode> ChildNodeAt(IHTMLDOMChildrenCollection* children, LONG index) {
  if (!children) return nullptr;
  CComPtr<IDispatch> item;
  children->item(index, &item);
  CComQIPtr<IHTMLDOMNode> node(item.p);
  return node;
}

CComPtr<IHTMLElement> ParentElementOf(IHTMLElement* element) {
  CComPtr<IHTMLElement> parent;
  if (element) element->get_parentElement(&parent);
  return parent;
}

CComPtr<IHTMLDOMNode> ParentNodeOf(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> parent;
  if (node) node->get_parentNode(&parent);
  return parent;
}

}  // namespace engine_com
