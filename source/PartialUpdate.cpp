// Design-to-source update of one changed element.
#include "source/PartialUpdate.h"

#include "app/foundation/IMainFrameHost.h"
#include "platform/com/ComPtr.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "source/ETreeImpl.h"

int CPartialUpdate::UpdateSourceOfElement(IHTMLElement* element, int& newIndex, int& oldIndex) {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  if (!frame || !element) return 0;
  CETreeImpl& tree = *frame->GetElementTree();
  // An element the editing layer inserted is not in the tree; its nearest known ancestor is.
  CComPtr<IHTMLElement> current(element);
  while (tree.IndexOfElement(current) == -1) {
    CComPtr<IHTMLElement> parent;
    current->get_parentElement(&parent);
    if (!parent) return 0;
    current = parent;
  }
  int oldFound = -1;
  int regenerated = -1;
  if (!tree.RegenerateElement(current, oldFound, regenerated)) return 0;
  if (!tree.GetNode(regenerated)) return 0;
  oldIndex = oldFound;
  newIndex = regenerated;
  return 1;
}
