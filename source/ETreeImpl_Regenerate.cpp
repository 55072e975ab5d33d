// Between two full updates the tree follows the page in small steps: one changed design
// element has its text regenerated in place, and every source edit moves the offsets.
#include <vector>

#include "source/ETreeImpl.h"
#include "source/ETreeTextSources.h"
#include "source/ETreeTextSplice.h"

#include "document/DOMNode.h"
#include "platform/engine/dom/Node.h"
#include "source/ETreeNodeView.h"
#include "source/ETreePieceRewrite.h"
#include "source/RichSView.h"
#include "source/ETreeWriter.h"
#include "text/ElemLoc.h"
#include "text/HtmlEscInfo.h"

CETreeImpl::CRegeneration CETreeImpl::RegenerateEach(const std::vector<CElementPtr>& elements, CETreeNodeView& view) {
  CRegeneration run;
  for (const CElementPtr& element : elements) {
    CRegeneration::Node done{};
    if (!RegenerateNearestKnown(view, element.m_element, done)) {
      run.whole = false;
      break;
    }
    run.nodes.push_back(done);
  }
  return run;
}

bool CETreeImpl::RegenerateNearestKnown(CETreeNodeView& view, IHTMLElement* element, CRegeneration::Node& done) {
  if (!element) return false;
  CComPtr<IHTMLElement> current(element);
  while (IndexOfElement(current) == -1) {
    CComPtr<IHTMLElement> parent;
    current->get_parentElement(&parent);
    if (!parent) return false;
    current = parent;
  }
  if (!RegenerateElementIn(view, current, done.oldIndex, done.newIndex)) return false;
  const CETreeNode* node = GetNode(done.newIndex);
  if (!node) return false;
  done.start = node->m_start;
  done.end = node->m_end + 1;
  return true;
}

int CETreeImpl::RegenerateElementIn(CETreeNodeView& view, IUnknown* element, int& oldIndex, int& newIndex) {
  // A half-read tree has no text to regenerate into; the full update under way writes it all.
  if (m_building) return 0;
  CETreeNode* node = FindNode(element);
  if (!node) return 0;
  CComQIPtr<IHTMLDOMNode> domNode(element);
  oldIndex = node->m_idx;
  CComPtr<IHTMLDocument2> document;
  CElementPtr(element).GetDocument(&document);
  if (!domNode || !document) return 0;
  if (!node->m_parent) return 0;
  // Offsets that a crossing deletion left stale would replace the wrong text.
  if (m_outOfStep) return 0;

  if (RegenerateOneText(*node, domNode, document, view) || RegenerateChangedChildren(*node, domNode, document, view)) {
    newIndex = node->m_idx;
    m_changes.Forget(element);
    return 1;
  }
  auto* fresh = new CETreeNode;
  BuildNode(domNode, fresh, document, node->m_parent);
  UnregisterDescendants(node);
  BuildChildren(fresh, domNode, document);
  ReplaceInParent(node, fresh);
  ReplaceNodeText(view, node, fresh);
  delete node;
  m_changes.Forget(element);
  newIndex = fresh->m_idx;
  // The fresh node has no analysis of its content yet: the first reader builds it from the
  // text as it then stands (the element may be BODY, and nothing may read it before the
  // next edit drops it again).
  return 1;
}

namespace {

// The same text node as the tree builds it from the page but for its characters.
bool SameTextShape(const CETreeNode& a, const CETreeNode& b) {
  return a.type == CETreeNode::kText && b.type == CETreeNode::kText && a.m_inPre == b.m_inPre;
}

}  // namespace

// An element may hold a hundred thousand children: reading them all again for one typed key
// would take seconds. The change log says whether the key's text is all that changed; the
// element's own tags are still read again (a tag the page spells oddly may take its end from
// the content), and the text node is read with its real neighbours.
bool CETreeImpl::RegenerateOneText(CETreeNode& node, IHTMLDOMNode* domNode, IHTMLDocument2* document,
                                   CETreeNodeView& view) {
  if (node.type != CETreeNode::kElement || node.elem_type != CETreeNode::kWithChildren || IsRawTextParent(&node))
    return false;
  engine::Node* changed = m_changes.SoleChangedText(domNode);
  const engine::Node* parent = changed ? changed->parent() : nullptr;
  // With its child list as read, the element's children are its nodes' children one for one,
  // unless some are the program's markers, which have no node.
  if (!parent || parent->childCount() != static_cast<size_t>(node.GetChildCount())) return false;
  const int at = static_cast<int>(changed->indexInParent());
  CETreeNode* text = node.GetChild(at);
  if (!text) return false;
  CETreeNode ownTags, fresh;
  BuildNode(domNode, &ownTags, document, node.m_parent);
  BuildNode(static_cast<IHTMLDOMNode*>(changed), &fresh, document, &node);
  if (!node.SameOwnTags(ownTags) || !SameTextShape(*text, fresh)) return false;

  const int from = text->m_contStart, to = text->m_contEnd + 1;
  view.SaveViewState();
  view.FreezeRedraw(1);
  const CETreeTextWrite write = WriteTextChange(view, from, to, text->m_contAttr, fresh.m_contAttr, !fresh.m_inPre,
                                                   text->StartsAfterLineFeedDroppingTag());
  const int change = write.change;
  const int contEnd = text->m_contEnd, end = text->m_end;
  // What holds the text grows at its end, what follows it moves; the text itself ends before
  // the point of the change, so it is moved by hand.
  m_root.Shift(to, change);
  text->m_contEnd = contEnd + change;
  text->m_end = end + change;
  text->CopyFrom(fresh);
  view.ShiftSavedSelection(write.to, change);
  view.RestoreViewState();
  view.FreezeRedraw(0);

  // The analyses that read the changed text go: the element's content, the text's, and the
  // text after the element child before it.
  DropEscInfo(node.m_contInfo);
  DropEscInfo(node.m_nextInfo);
  DropEscInfo(text->m_contInfo);
  DropEscInfo(text->m_nextInfo);
  for (int i = at - 1; i >= 0; --i) {
    if (node.GetChild(i)->type != CETreeNode::kElement) continue;
    DropEscInfo(node.GetChild(i)->m_nextInfo);
    break;
  }
  // The element is regenerated: it takes a new number, as a node read anew does.
  m_byIndex.RemoveByIndex(node.m_idx);
  node.m_idx = ++m_counter;
  m_byIndex.SetByIndex(&node);
  return true;
}

bool CETreeImpl::RegenerateChangedChildren(CETreeNode& node, IHTMLDOMNode* domNode, IHTMLDocument2* document,
                                           CETreeNodeView& view) {
  if (node.type != CETreeNode::kElement || node.elem_type != CETreeNode::kWithChildren || IsRawTextParent(&node))
    return false;
  const std::vector<engine::Node*> changed = m_changes.ChangedChildElements(node.m_elem.m_element);
  if (changed.empty()) return false;
  for (engine::Node* child : changed) {
    const CETreeNode* known = FindNode(child->identity());
    if (!known || known->m_parent != &node) return false;
  }
  // Each on its own: written anew whole, the element would lay out every line of them and of
  // what lies between them.
  for (engine::Node* child : changed) {
    int oldIndex = 0, newIndex = 0;
    if (!RegenerateElementIn(view, child->identity(), oldIndex, newIndex)) return false;
  }
  // Done when the element's own tags and the rest of its children read as before (an edit may
  // have put a mark among them and taken it out again); else the element is read again, the
  // children now as the page has them, and only what differs among the rest is written.
  CETreeNode ownTags;
  BuildNode(domNode, &ownTags, document, node.m_parent);
  const engine::Node* page = engine::Node::FromUnknown(domNode);
  if (!node.SameOwnTags(ownTags) || !page || page->childCount() != static_cast<size_t>(node.GetChildCount()))
    return false;
  for (int i = 0; i < node.GetChildCount(); ++i) {
    engine::Node* child = page->child(static_cast<size_t>(i));
    if (child->isElement()) {
      if (FindNode(child->identity()) != node.GetChild(i)) return false;
      continue;
    }
    CETreeNode fresh;
    BuildNode(static_cast<IHTMLDOMNode*>(child), &fresh, document, &node);
    if (!node.GetChild(i)->SameOwnTags(fresh)) return false;
  }
  DropEscInfo(node.m_contInfo);
  // The element is regenerated: it takes a new number, as a node read anew does.
  m_byIndex.RemoveByIndex(node.m_idx);
  node.m_idx = ++m_counter;
  m_byIndex.SetByIndex(&node);
  return true;
}

void CETreeImpl::UnregisterDescendants(CETreeNode* node) {
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CETreeNode* child = node->GetChild(i);
    UnregisterDescendants(child);
    m_byIndex.RemoveByIndex(child->m_idx);
    m_byElement.RemoveByElement(child->m_elem.m_element);
  }
}

CETreeNode* CETreeImpl::ReplaceInParent(CETreeNode* oldNode, CETreeNode* newNode) {
  newNode->m_idx = ++m_counter;
  ReplaceRegistration(oldNode, newNode);
  return oldNode->m_parent->ReplaceChild(oldNode, newNode);
}

void CETreeImpl::ReplaceRegistration(CETreeNode* oldNode, CETreeNode* newNode) {
  m_byIndex.ReplaceByIndex(newNode, oldNode->m_idx);
  m_byElement.ReplaceByElement(newNode, oldNode->m_elem.m_element);
}

void CETreeImpl::ReplaceNodeText(CETreeNodeView& view, CETreeNode* oldNode, CETreeNode* newNode) {
  // An edit of one piece of the element (its start tag, one text) leaves the rest of the user's text as it stands.
  if (CETreePieceRewrite(*oldNode, *newNode, m_root).Apply(view)) return;
  view.SaveViewState();
  view.FreezeRedraw(1);
  const int start = oldNode->m_start, end = oldNode->m_end;
  // The element's first line keeps the indent it is shown with: a page shown as its file has
  // it stands at the margin, whatever depth the element has.
  const int indent = view.GetStartIndent(start);
  // The texts the fresh node takes over keep their source.
  CETreeTextSources sources({oldNode}, view, start, end + 1);
  view.SetSel(start, end + 1);
  view.ReplaceSel(u"");
  view.SetWritePos(start);
  view.SetSel(start, start);
  // An element may hold a hundred thousand nodes: its pieces reach the control in runs, as a
  // whole page's do, not one message (and one edit of the text) each.
  view.BeginBatch();
  CETreeWriter writer(*newNode, indent, view);
  writer.TakeTextSources(&sources);
  writer.Write();
  view.EndBatch();
  const int change = (newNode->m_end - newNode->m_start) - (end - start);
  m_root.ShiftExcept(end + 1, change, newNode);
  // A selection of the element, or of anything after it, keeps covering the same text (a
  // panel that rewrote BODY's start tag left its highlight short of the end tag).
  view.ShiftSavedSelection(end + 1, change);
  view.RestoreViewState();
  view.FreezeRedraw(0);
}

// ---- Source edits ---------------------------------------------------------------------------

// 1 when deleting [first, end) takes away a tag boundary of an element below the node
// while keeping the rest of it: the offsets of the tree no longer describe the text. Only the
// nodes the deletion touches are looked at, found by halving among each one's children.
int CETreeImpl::DeletionCrossesNodes(const CETreeNode& top, int first, int end) const {
  std::vector<const CETreeNode*> touched{&top};
  while (!touched.empty()) {
    const CETreeNode& node = *touched.back();
    touched.pop_back();
    if (node.m_end < first || node.m_start >= end) continue;
    if (node.type == CETreeNode::kElement) {
      const int boundaries[] = {node.m_start, node.m_contStart, node.m_contEnd + 1, node.m_end + 1};
      for (const int boundary : boundaries)
        if (first < boundary && boundary < end) return 1;
    }
    for (int i = node.FirstChildEndingAtOrAfter(first); i < node.GetChildCount(); ++i) {
      const CETreeNode* child = node.GetChild(i);
      if (child->m_start >= end) break;
      touched.push_back(child);
    }
  }
  return 0;
}

void CETreeImpl::Shift(int offset, int change) {
  if (change < 0 && DeletionCrossesNodes(m_root, offset, offset - change)) m_outOfStep = 1;
  const int after = change < 0 ? offset - change : offset;
  if (m_services.shiftCaretHistory) m_services.shiftCaretHistory(after, change);
  m_root.Shift(after, change);
}

// ---- Escape analyses ------------------------------------------------------------------------

void CETreeImpl::ReanalyseNode(const CETreeNodeView& view, int index) {
  CETreeNode* node = GetNode(index);
  if (!node) return;
  MakeEscInfo(node->GetContentText(view), node->m_contInfo);
}

void CETreeImpl::ReanalyseTrailingText(const CETreeNodeView& view, CETreeNode* node, CHtmlEscInfo*& slot) {
  if (!node) return;
  CString text;
  node->GetTrailingText(view, text);
  MakeEscInfo(text, slot);
}

// After an edit the analyses of the edited text are dropped, not rebuilt: the node at the
// caret may be BODY, whose content is the whole page, and every reader builds a missing
// analysis from the text as it then stands.
void CETreeImpl::ReanalyseNodeAtCaret(const CETreeNodeView& view) {
  int first = 0, end = 0;
  view.GetSel(first, end);
  int index = -1;
  CETreeNode* node = FindNodeAtOffset(first, index);
  if (!node) return;
  DropEscInfo(node->m_contInfo);
  if (CETreeNode* child = node->LastElementChildBefore(first)) DropEscInfo(child->m_nextInfo);
}

void CETreeImpl::TakeSourceRun(int a, int b) {
  CETreeNode* node = GetNode(a);
  if (!node) return;
  DropEscInfo(node->m_contInfo);
  CETreeNode* child = b >= 0 ? GetNode(b) : nullptr;
  if (b >= 0 && (!child || child->m_parent != node)) return;
  if (child) DropEscInfo(child->m_nextInfo);
  // The run's stretch of the source, and the nodes the tree has in it.
  const CETreeNode* next = child ? child->NextElementSibling() : node->FirstElementChild();
  const int from = child ? child->m_end + 1 : node->m_contStart;
  const int to = next ? next->m_start : node->m_contEnd + 1;
  CETreeNode* text = nullptr;
  const int first = child ? node->IndexOfChild(child) + 1 : 0;
  for (int i = first; i < node->GetChildCount(); ++i) {
    CETreeNode* c = node->GetChild(i);
    if (c == next) break;
    // Only a run the tree holds as one text can be carried; any other is read anew at the
    // next regeneration of its element, which writes the element whole.
    if (text || c->type != CETreeNode::kText) return;
    text = c;
  }
  // The page now holds the run as one text node right there, its own node edited in place or
  // a new one: the tree's node takes its writing, and the whole stretch, also what was typed at
  // the text's edges, which an edit there left outside it. Else a later writing of the text
  // would go beside those characters.
  CComPtr<IHTMLDOMNode> page;
  if (child) {
    CComQIPtr<IHTMLDOMNode> element(child->m_elem.m_element);
    if (element) element->get_nextSibling(&page);
  } else {
    CComQIPtr<IHTMLDOMNode> element(node->m_elem.m_element);
    if (element) element->get_firstChild(&page);
  }
  // The tree's children stay the page's child nodes one for one: a run emptied (the page, as a
  // fresh reading of the source, holds no text there) loses the tree's text node, and a run
  // that had none (nothing stood between the tags) gains one.
  if (!page || !CDOMNode(page.p).IsText()) {
    if (!text) return;
    m_byIndex.RemoveByIndex(text->m_idx);
    node->RemoveChild(node->IndexOfChild(text));
    return;
  }
  CComPtr<IHTMLDocument2> document;
  node->m_elem.GetDocument(&document);
  if (!document) return;
  CETreeNode fresh;
  BuildNode(page, &fresh, document, node);
  if (fresh.type != CETreeNode::kText) return;
  if (!text) {
    text = new CETreeNode;
    text->m_tree = this;
    text->m_idx = ++m_counter;
    node->InsertChild(first, text);
    Register(text);
  }
  if (text->m_elem.m_element) m_byElement.RemoveByElement(text->m_elem.m_element);
  text->CopyFrom(fresh);
  if (text->m_elem.m_element) m_byElement.SetByElement(text);
  text->m_start = from;
  text->m_contStart = from;
  text->m_contEnd = to - 1;
  text->m_end = to - 1;
  DropEscInfo(text->m_contInfo);
  DropEscInfo(text->m_nextInfo);
}

void CETreeImpl::ReanalyseElement(IUnknown* element) {
  CETreeNode* node = FindNode(element);
  CETreeNodeView* view = m_services.sourceView ? m_services.sourceView() : nullptr;
  if (!node || !view) return;
  MakeEscInfo(node->GetContentText(*view), node->m_contInfo);
}

void CETreeImpl::ReanalyseSelectedElement() {
  if (!m_services.designSelection) return;
  CElemLoc start, end;
  m_services.designSelection(start, end);
  ReanalyseElement(start.element);
}

void CETreeImpl::GetRootSource(const CETreeNodeView& view, CString& text) const {
  text = view.GetRangeText(m_root.m_start, m_root.m_end + 1);
}

void CETreeImpl::SelectNodeInSource(const CETreeNodeView& view, int index) const {
  if (const CETreeNode* node = GetNode(index)) node->SelectInSource(view);
}
