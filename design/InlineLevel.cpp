/*
 * Classifies page nodes by node type and current display style; the blank-text test then applies
 * that answer to the nearest non-comment sibling on each side, or to the parent where there is
 * none.
 */
#include "design/InlineLevel.h"

#include "platform/com/ComBSTR.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/style/StyleInterfaces.h"
#include "platform/mfc/String.h"

namespace {

LONG NodeTypeOf(IHTMLDOMNode* node) {
  LONG type = 0;
  if (node) node->get_nodeType(&type);
  return type;
}

// The sibling before (after) a node, comments passed.
CComPtr<IHTMLDOMNode> SiblingBeside(IHTMLDOMNode* node, bool after) {
  CComPtr<IHTMLDOMNode> sibling;
  if (after)
    node->get_nextSibling(&sibling);
  else
    node->get_previousSibling(&sibling);
  while (sibling && NodeTypeOf(sibling) == 8) {
    CComPtr<IHTMLDOMNode> next;
    if (after)
      sibling->get_nextSibling(&next);
    else
      sibling->get_previousSibling(&next);
    sibling = next;
  }
  return sibling;
}

}  // namespace

bool IsInlineLevel(IHTMLDOMNode* node) {
  const LONG type = NodeTypeOf(node);
  if (type == 3) return true;
  if (type != 1) return false;
  CComQIPtr<IHTMLElement2> element(node);
  CComPtr<IHTMLCurrentStyle> style;
  if (element) element->get_currentStyle(&style);
  CComBSTR display;
  if (style) style->get_display(&display);
  // The six-letter prefix also takes inline-block and inline-table; without a style the string is
  // empty and the element counts as a block.
  return CString(display).Left(6).CompareNoCase(u"inline") == 0;
}

bool IsBlanksBesideBlock(IHTMLDOMNode* text) {
  if (!text) return false;
  for (const bool after : {false, true}) {
    CComPtr<IHTMLDOMNode> sibling = SiblingBeside(text, after);
    CComPtr<IHTMLDOMNode> parent;
    text->get_parentNode(&parent);
    // A blank that opens a paragraph has no sibling before it, so the block parent gives true on
    // the first pass.
    if (sibling ? !IsInlineLevel(sibling) : !IsInlineLevel(parent)) return true;
  }
  return false;
}
