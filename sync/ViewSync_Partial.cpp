// The partial updates: one element's change carried from the design page into the source
// text by regenerating its source, and a source run or element carried into the design page.
#include "element/ElementPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "design/DRange.h"
#include "document/DOMNode.h"
#include "source/ETreeImpl.h"
#include "source/ETreeNode.h"
#include "source/ETreeNodeView.h"
#include "source/RichSView.h"
#include "sync/ViewSync.h"
#include "text/HtmlStr.h"

namespace {

// Counts what the source text would need escaped to stand as text in the page (a bare "&",
// "<" and ">"), and decodes its character references for the design DOM.
int CountEscapesAndDecode(CString& text) {
  CHtmlStr escaped(text.GetString());
  int count = escaped.EscapeBareAmpersands();
  count += escaped.EscapeAngleBrackets();
  CHtmlStr decoder;
  text = decoder.DecodeEntities(text.GetString());
  return count;
}

}  // namespace

CETreeImpl::CDesignPassDone CViewSync::PassToSource(const CETreeImpl::CDesignPass& pass) {
  CETreeNodeView* view = SourceTreeView();
  CRichSView* edit = GetSourceEdit();
  if (!view || !edit) {
    CETreeImpl::CDesignPassDone none;
    none.regeneration.whole = pass.places.empty();
    if (edit && pass.stepLabel) none.stepTaken = edit->TakeUndoSnapshot(pass.stepLabel) != FALSE;
    return none;
  }
  CETreeImpl::CDesignPassDone done = m_links.tree.TakeDesignPass(pass, *view, *edit);
  for (const CETreeImpl::CRegeneration::Node& node : done.regeneration.nodes) {
    if (m_hooks.elementUpdated) m_hooks.elementUpdated(node.start, node.end);
    m_regenerated.push_back(CEditOutcome::Regenerated{node.newIndex, node.oldIndex});
  }
  return done;
}

int CViewSync::UpdateDesignFromSourceNodes(int a, int b) {
  CRichSView* edit = GetSourceEdit();
  CETreeImpl& tree = m_links.tree;
  // While the page is being read the offsets point into the previous page's text.
  if (!edit || tree.IsBuilding()) return 0;
  CElementPtr element;
  tree.ElementOfIndex(a, element);
  CETreeNode* node = tree.GetNode(a);
  if (!element || !node) return 0;
  const CETreeNodeView view(edit->GetSafeHwnd());
  CString text;
  node->GetChildRangeSource(b, view, text);
  const int escapes = CountEscapesAndDecode(text);
  CElementPtr child;
  if (b >= 0) tree.ElementOfIndex(b, child);
  // The run after the child (or at the start of the content) becomes the source's text.
  CDOMNode(static_cast<IUnknown*>(element.m_element.p)).ReplaceTextAfter(child.m_element.p, text);
  tree.TakeSourceRun(a, b);
  return escapes == 0 ? 1 : 0;
}

void CViewSync::PartialDesignToSource(IHTMLDocument2* document) {
  // The design view's own selection: the page's own selection is never set by the editor.
  if (!document || !GetDesignView()) return;
  DRange range;
  range.CopySelectionOf(document);
  if (range.IsEmpty()) return;
  CElementPtr container;
  range.GetCommonAncestorElement(container);
  if (container.IsEmpty()) return;
  m_road->Commit(CEditCommit{true, CEditCommit::Follow::Element, container, u"文字編集(D)"});
}

void CViewSync::PartialSourceToDesign() {
  // While the page is being read the source text is the previous page's: the full update
  // under way replaces it.
  if (m_links.tree.IsBuilding()) return;
  CRichSView* edit = AttachSourceEdit();
  if (!edit) return;
  edit->SaveViewState();
  LONG start = 0;
  LONG end = 0;
  edit->GetSel(start, end);
  CETreeImpl& tree = m_links.tree;
  int index = -1;
  CETreeNode* first = tree.FindNodeAtOffset(start, index);
  CETreeNode* last = tree.FindNodeAtOffset(end, index);
  if (!first || !last) return;
  // Both ends in one node: its parent, so that the node's own tags are carried too.
  CETreeNode* common = first == last ? first->m_parent : tree.CommonAncestor(first, last);
  if (!common || !common->m_parent) return;
  const CString html = common->GetSourceText(CETreeNodeView(edit->GetSafeHwnd()));
  // Kept before the replacement removes the element from the page.
  const CElementPtr parent = common->m_parent->m_elem;
  if (!SetElementSource(html, common->m_elem)) return;
  m_road->HoldTextChanges();
  CETreeImpl::CDesignPass pass;
  pass.places = {parent};
  const bool whole = PassToSource(pass).regeneration.whole;
  // What was written of it reaches the owner also when the rest could not be.
  m_road->TellRegenerated();
  if (!whole) return;
  edit->RestoreViewState();
}

int CViewSync::SetElementSource(LPCWSTR html, IHTMLElement* element) {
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
