// The operations of the element wrapper that take a document holder, a DOM node or a
// markup pointer: they live with those classes, above the element toolkit.
#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"

void CElementPtr::GetDocument(CDocHelper& document) const {
  if (!m_element) return;
  CComPtr<IDispatch> dispatch;
  m_element->get_document(&dispatch);
  if (!dispatch) return;
  CComQIPtr<IHTMLDocument2> found(dispatch.p);
  if (found) document.m_document = found.p;
}

int CElementPtr::NodeHasTag(const CDOMNode& node, LPCWSTR name) {
  if (!node.m_node) return 0;
  CElementPtr element(static_cast<IUnknown*>(node.m_node.p));
  if (!element.m_element) return 0;
  return element.IsTag(name);
}

void CElementPtr::FindLastChildBefore(CMarkupPtr& pointer, CElementPtr& child) const {
  CElementPtrA children;
  GetChildren(children);
  for (INT_PTR i = children.GetSize() - 1; i >= 0; --i)
    if (pointer.IsAtOrAfterElementEnd(children[i].m_element)) {
      child.m_element = children[i].m_element.p;
      return;
    }
}

void CElementPtr::FindFirstChildAfter(CMarkupPtr& pointer, CElementPtr& child) const {
  CElementPtrA children;
  GetChildren(children);
  for (const CElementPtr& c : children)
    if (pointer.IsAtOrBeforeElementStart(c.m_element)) {
      child.m_element = c.m_element.p;
      return;
    }
}

void CElementPtr::FindChildContaining(CMarkupPtr& pointer, CElementPtr& child) const {
  CElementPtrA children;
  GetChildren(children);
  for (const CElementPtr& c : children)
    if (pointer.IsWithinElement(c.m_element)) {
      child.m_element = c.m_element.p;
      return;
    }
}
