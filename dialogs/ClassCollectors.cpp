#include "dialogs/ClassCollectors.h"

#include <functional>

#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "text/HtmlStr.h"
#include "text/StrArray.h"

namespace {

// The node, then its children depth-first, in document order. A page is a tree of bounded
// depth, so the recursion ends; a sibling that cannot be had ends that level.
void Walk(IHTMLDOMNode* node, const std::function<void(IHTMLDOMNode*)>& visit) {
  if (!node) return;
  visit(node);
  CComPtr<IHTMLDOMNode> child;
  node->get_firstChild(&child);
  while (child) {
    Walk(child, visit);
    CComPtr<IHTMLDOMNode> next;
    if (FAILED(child->get_nextSibling(&next))) break;
    child = next;
  }
}

void AddClassNamesOfNode(IHTMLDOMNode* node, CStrArray& names) {
  LONG type = 0;
  node->get_nodeType(&type);
  if (type != NODE_ELEMENT) return;
  CStrArray own;
  CElementPtr(static_cast<IUnknown*>(node)).GetClassNames(own);
  // Two spaces in a class attribute leave an empty piece, which names no class.
  for (INT_PTR i = 0; i < own.GetSize(); ++i)
    if (!own[i].IsEmpty() && FindString(names, own[i].GetString()) < 0) names.AddStr(own[i].GetString());
}

void AddStyleDeclarationsOfNode(IHTMLDOMNode* node, CStrArray& declarations) {
  LONG type = 0;
  node->get_nodeType(&type);
  if (type != NODE_ELEMENT) return;
  CString text;
  CElementPtr(static_cast<IUnknown*>(node)).GetStyleText(text);
  if (text.IsEmpty()) return;
  CHtmlStr(text.GetString()).SplitStyleDeclarations(declarations);
}

}  // namespace

void CollectClassNames(IHTMLDOMNode* node, CStrArray& names) {
  Walk(node, [&names](IHTMLDOMNode* item) { AddClassNamesOfNode(item, names); });
}

void CollectStyleNames(IHTMLDOMNode* node, CStrArray& declarations) {
  Walk(node, [&declarations](IHTMLDOMNode* item) { AddStyleDeclarationsOfNode(item, declarations); });
}

int FindString(const CStrArray& list, LPCWSTR text) { return list.Find(text ? text : u""); }
