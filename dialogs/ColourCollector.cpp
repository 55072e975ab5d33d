/*
 * Walks a DOM subtree and gathers colour texts into the caller's array. For each node it reads the
 * inline style first and the colour attributes second, then descends to the children. The style
 * text passes through the inherited text buffer, whose contents each styled element replaces.
 */
#include "dialogs/ColourCollector.h"

#include "platform/com/ComBSTR.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "text/StrArray.h"

CColourCollector::CColourCollector() { EnsureColorNames(); }

void CColourCollector::Collect(IHTMLDOMNode* node, CStrArray& colours) {
  // Siblings are walked in a loop and only children recursed into, so a long run of
  // siblings does not deepen the stack.
  CComPtr<IHTMLDOMNode> current(node);
  while (current) {
    CollectStyleColours(current, colours);
    CollectAttributeColours(current, colours);
    CComPtr<IHTMLDOMNode> child;
    if (SUCCEEDED(current->get_firstChild(&child)) && child) Collect(child, colours);
    // The starting node's own later siblings are visited too, since the loop does not tell the top
    // call from a recursive one.
    CComPtr<IHTMLDOMNode> next;
    if (FAILED(current->get_nextSibling(&next))) break;
    current = next;
  }
}

void CColourCollector::CollectStyleColours(IHTMLDOMNode* node, CStrArray& colours) {
  CComQIPtr<IHTMLElement> element(node);
  if (!element) return;
  CComPtr<IHTMLStyle> style;
  if (FAILED(element->get_style(&style)) || !style) return;
  CComBSTR text;
  if (FAILED(style->get_cssText(&text)) || !text || !*text.m_str) return;
  SetText(text);
  CollectColorValues(colours);
}

void CColourCollector::CollectAttributeColours(IHTMLDOMNode* node, CStrArray& colours) {
  for (const char16_t* name : {u"bgColor", u"borderColor", u"color", u"text"}) {
    CString value;
    if (ReadAttribute(node, name, value)) colours.AddUnique(value.GetString());
  }
}

BOOL CColourCollector::ReadAttribute(IHTMLDOMNode* node, LPCWSTR name, CString& value) {
  CComQIPtr<IHTMLElement> element(node);
  if (!element) return FALSE;  // text nodes have no attributes
  CComVariant read;
  CComBSTR attribute(name);
  // A value that is not a string, such as a number, counts as absent; value is left untouched on
  // each FALSE return.
  if (FAILED(element->getAttribute(attribute, 0, &read)) || read.vt != VT_BSTR || read.bstrVal == nullptr) return FALSE;
  CString text(read.bstrVal);
  text.Trim();
  if (text.IsEmpty()) return FALSE;
  value = text;
  return TRUE;
}
