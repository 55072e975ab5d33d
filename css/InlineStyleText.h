#pragma once
// The one writer of an element's whole inline style from declaration text, shared by the
// declaration list and the element toolkit.
#include "platform/base/Types.h"

struct IHTMLElement;

// Replaces the element's whole inline style with the declarations of the text. A
// font-family declaration is taken out and set on its own after the rest. Nothing happens
// without an element or its style object.
void WriteInlineStyleText(IHTMLElement* element, LPCWSTR text);
