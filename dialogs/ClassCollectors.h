#pragma once
// The class names and inline declarations used in a part of the page, for the class and style
// dialogs. Each collector adds to the caller's list what it does not hold yet (exact,
// case-sensitive comparison), in document order. UI thread only.
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/mfc/String.h"

class CStrArray;

// The class names of the node and of every element below it.
void CollectClassNames(IHTMLDOMNode* node, CStrArray& names);
// "property:value" for every inline declaration of the node and of every element below it.
void CollectStyleNames(IHTMLDOMNode* node, CStrArray& declarations);
// The index of the first entry equal to the text, -1 when there is none.
int FindString(const CStrArray& list, LPCWSTR text);
