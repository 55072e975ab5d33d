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

namespace {

// The first child element, counted from the first or from the last, that passes the test.
template <class Test>
void FindChild(const CElementPtr& parent, bool fromLast, CElementPtr& child, Test&& passes) {
  CElementPtrA children;
  parent.GetChildren(children);
  const INT_PTR count = children.GetSize();
  for (INT_PTR k = 0; k < count; ++k) {
    const CElementPtr& c = children[fromLast ? count - 1 - k : k];
    if (passes(c.m_element.p)) {
      child.m_element = c.m_element.p;
      return;
    }
  }
}

}  // namespace

void CElementPtr::FindLastChildBefore(CMarkupPtr& pointer, CElementPtr& child) const {
  FindChild(*this, true, child, [&](IHTMLElement* c) { return pointer.IsAtOrAfterElementEnd(c); });
}

void CElementPtr::FindFirstChildAfter(CMarkupPtr& pointer, CElementPtr& child) const {
  FindChild(*this, false, child, [&](IHTMLElement* c) { return pointer.IsAtOrBeforeElementStart(c); });
}

void CElementPtr::FindChildContaining(CMarkupPtr& pointer, CElementPtr& child) const {
  FindChild(*this, false, child, [&](IHTMLElement* c) { return pointer.IsWithinElement(c); });
}
