/*
 * Creates fragments and clones them under the same owner document.
 */
#include "platform/engine/dom/DocumentFragment.h"

namespace engine {

CComPtr<DocumentFragment> DocumentFragment::Create(Document* owner) {
  return CComPtr<DocumentFragment>(new DocumentFragment(owner));
}

CComPtr<Node> DocumentFragment::clone(bool deep) const {
  CComPtr<DocumentFragment> copy = Create(ownerDocument());
  // Without deep the clone stays an empty fragment.
  if (deep) copyChildrenInto(copy);
  return copy;
}

}  // namespace engine
