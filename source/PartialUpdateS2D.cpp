// Source-to-design update of the element around the source selection.
#include "source/PartialUpdateS2D.h"

#include "app/foundation/IMainFrameHost.h"
#include "source/PartialUpdate.h"
#include "element/ElementPtr.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "text/HtmlStr.h"

int CPartialUpdateS2D::ReplaceElementFromSource(int start, int end, int& newIndex, int& oldIndex) {
  IMainFrameHost* frame = g_mainFrameHost.Get();
  CRichSView* edit = frame ? frame->GetSourceEdit() : nullptr;
  if (!edit) return 0;
  CETreeImpl& tree = *frame->GetElementTree();
  int index = -1;
  CETreeNode* first = tree.FindNodeAtOffset(start, index);
  CETreeNode* last = tree.FindNodeAtOffset(end, index);
  if (!first || !last) return 0;
  // Both ends in one node: its parent, so that the node's own tags are carried too.
  CETreeNode* common = first == last ? first->m_parent : tree.CommonAncestor(first, last);
  if (!common || !common->m_parent) return 0;
  const CString html = common->GetSourceText(CETreeNodeView(edit->GetSafeHwnd()));
  // Kept before the replacement removes the element from the page.
  const CElementPtr parent = common->m_parent->m_elem;
  if (!SetElementSource(html, common->m_elem)) return 0;
  return CPartialUpdate().UpdateSourceOfElement(parent, newIndex, oldIndex);
}

int CPartialUpdateS2D::SetElementSource(LPCWSTR html, IHTMLElement* element) {
  CHtmlStr text(html);
  text.RemoveControlCharsAroundTags();
  if (!element) return 0;
  CComPtr<IHTMLElement> before;
  element->get_parentElement(&before);
  if (!before) return 0;
  CElementPtr(element).ReplaceByHtml(text.GetText());
  // Where the parent could not take the fragment the element is still in place.
  CComPtr<IHTMLElement> after;
  element->get_parentElement(&after);
  return after ? 0 : 1;
}
