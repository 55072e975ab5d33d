// Node-level edits of the page: creating and placing text nodes, inserting, removing,
// moving and cloning nodes, and changing and merging the data of text nodes.
#include "document/DOMNode.h"

#include "document/DOMNodeA.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"

using engine_com::ParentNodeOf;

namespace {

// Gives the caller a reference of its own through out. A null out is skipped and a null node
// clears it. The old value of out is overwritten without a release, so it must not hold a
// reference.
void EditsHandOut(IHTMLDOMNode* node, IHTMLDOMNode** out) {
  if (!out) return;
  *out = node;
  if (node) node->AddRef();
}

// A null node or a failed call gives a null pointer, which ends the loops below that ask for the
// first child again on each turn.
CComPtr<IHTMLDOMNode> FirstChildOf(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> child;
  if (node) node->get_firstChild(&child);
  return child;
}

CComPtr<IHTMLDOMNode> EditsNextSiblingOf(IHTMLDOMNode* node) {
  CComPtr<IHTMLDOMNode> sibling;
  if (node) node->get_nextSibling(&sibling);
  return sibling;
}

// parent.insertBefore(node, reference); the node the engine returns.
CComPtr<IHTMLDOMNode> InsertBeforeChild(IHTMLDOMNode* parent, IHTMLDOMNode* node, IHTMLDOMNode* reference) {
  // The parent is used unchecked, so callers test it first. The result stays null when the engine
  // refuses the insertion.
  CComPtr<IHTMLDOMNode> inserted;
  CComVariant where(static_cast<IDispatch*>(reference));
  parent->insertBefore(node, where, &inserted);
  return inserted;
}

// Makes the BSTR for the engine's data calls. Null text counts as empty, and a string that came
// out null is assigned once more, so that an empty text is passed as a string of length zero.
CComBSTR Text(LPCWSTR text) {
  CComBSTR data(text ? text : u"");
  if (!data) data = u"";
  return data;
}

// A text node of the node's owner document; null without one.
CComPtr<IHTMLDOMNode> NewTextNodeFor(const CDOMNode& node, LPCWSTR text) {
  CComPtr<IHTMLDOMNode> created;
  CDocHelper document;
  node.GetOwnerDocument(document);
  document.CreateTextNode(text, &created);
  return created;
}

// A text node made through the document of the node's element; null for a non-element.
CComPtr<IHTMLDOMNode> NewTextNodeForElement(const CDOMNode& node, LPCWSTR text) {
  CComPtr<IHTMLDOMNode> created;
  if (!node.IsElement()) return created;
  CElementPtr element(static_cast<IUnknown*>(node.m_node.p));
  CDocHelper document;
  document.AttachFromElement(element.m_element);
  document.CreateTextNode(text, &created);
  return created;
}

}  // namespace

// ---- Creating text nodes ---------------------------------------------------------------------

void CDOMNode::AppendTextNode(IHTMLDOMNode** inserted) const {
  // Clearing the result first means that each early return below leaves the caller with null.
  EditsHandOut(nullptr, inserted);
  CComPtr<IHTMLDOMNode> created = NewTextNodeFor(*this, u"-1-");
  if (!created) return;
  CComPtr<IHTMLDOMNode> appended;
  m_node->appendChild(created, &appended);
  EditsHandOut(appended, inserted);
}

// The new node is placed by InsertAsFirstChild, which also fills in the result.
void CDOMNode::InsertTextNodeAsFirstChild(IHTMLDOMNode** inserted) const {
  EditsHandOut(nullptr, inserted);
  CComPtr<IHTMLDOMNode> created = NewTextNodeFor(*this, u"-1-");
  if (created) InsertAsFirstChild(created, inserted);
}

void CDOMNode::InsertTextNodeBefore(IHTMLDOMNode** inserted) const {
  EditsHandOut(nullptr, inserted);
  CComPtr<IHTMLDOMNode> created = NewTextNodeFor(*this, u"-2-");
  if (!created) return;
  // A sibling can only be placed through a parent. Without one the new node is released again and
  // the result stays null.
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (!parent) return;
  // The temporary pointer lives until the call is over, so EditsHandOut takes its reference before
  // that one is dropped.
  EditsHandOut(InsertBeforeChild(parent, created, m_node), inserted);
}

void CDOMNode::InsertTextNodeAfter(IHTMLDOMNode** inserted) const {
  EditsHandOut(nullptr, inserted);
  CComPtr<IHTMLDOMNode> created = NewTextNodeFor(*this, u"-3-");
  if (created) InsertAfter(created, inserted);
}

// Gives GetLastTextChildOrAppend an empty node whose data can then be extended.
void CDOMNode::AppendEmptyTextNode(IHTMLDOMNode** inserted) const {
  EditsHandOut(nullptr, inserted);
  CComPtr<IHTMLDOMNode> created = NewTextNodeFor(*this, u"");
  if (!created) return;
  CComPtr<IHTMLDOMNode> appended;
  m_node->appendChild(created, &appended);
  EditsHandOut(appended, inserted);
}

void CDOMNode::AppendNewTextNode(LPCWSTR text) const {
  CComPtr<IHTMLDOMNode> created = NewTextNodeForElement(*this, text);
  if (created) AppendChild(created);
}

void CDOMNode::InsertNewTextNodeFirst(LPCWSTR text) const {
  CComPtr<IHTMLDOMNode> created = NewTextNodeForElement(*this, text);
  if (!created) return;
  CComPtr<IHTMLDOMNode> first = FirstChildOf(m_node);
  // In a node without children there is nothing to insert before. AppendNewTextNode makes a node
  // of its own from the text, and the one created above is released unplaced.
  if (!first)
    AppendNewTextNode(text);
  else
    CDOMNode(first.p).InsertBefore(created);
}

void CDOMNode::InsertNewTextNodeAfter(LPCWSTR text) const {
  CComPtr<IHTMLDOMNode> created = NewTextNodeForElement(*this, text);
  if (created) InsertAfter(created);
}

// ---- Inserting ---------------------------------------------------------------------------------

void CDOMNode::InsertBefore(IHTMLDOMNode* node) const {
  // Nothing happens for a null node, nor when this node has no parent.
  if (!node) return;
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (parent) InsertBeforeChild(parent, node, m_node);
}

// The DOM has insertBefore but no counterpart for after, so the node goes before this node's next
// sibling, or to the end of the parent when this node is the last child.
void CDOMNode::InsertAfter(IHTMLDOMNode* node, IHTMLDOMNode** inserted) const {
  EditsHandOut(nullptr, inserted);
  if (!node) return;
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (!parent) return;
  CComPtr<IHTMLDOMNode> next = EditsNextSiblingOf(m_node);
  CComPtr<IHTMLDOMNode> placed;
  if (!next)
    parent->appendChild(node, &placed);
  else
    placed = InsertBeforeChild(parent, node, next);
  EditsHandOut(placed, inserted);
}

void CDOMNode::InsertAsFirstChild(IHTMLDOMNode* node, IHTMLDOMNode** inserted) const {
  if (!m_node) return;
  EditsHandOut(nullptr, inserted);
  if (!node) return;
  // The first child is read before the insertion, as it is the reference the new node goes in
  // front of.
  CComPtr<IHTMLDOMNode> first = FirstChildOf(m_node);
  CComPtr<IHTMLDOMNode> placed;
  if (!first)
    m_node->appendChild(node, &placed);
  else
    placed = InsertBeforeChild(m_node, node, first);
  EditsHandOut(placed, inserted);
}

void CDOMNode::AppendChild(IHTMLDOMNode* node) const {
  if (!m_node || !node) return;
  CComPtr<IHTMLDOMNode> appended;
  m_node->appendChild(node, &appended);
}

// Each node lands directly before this one and so behind those already placed. Going forward keeps
// the order: A, B gives A, B, this.
void CDOMNode::InsertBeforeAll(const CDOMNodeA& nodes) const {
  const INT_PTR count = nodes.GetSize();
  for (INT_PTR i = 0; i < count; ++i) InsertBefore(nodes[i]);
}

// Runs backward because each node lands directly after this one and pushes the earlier ones away.
// For A, B, first B is placed, then A between: this, A, B. A forward loop would reverse them.
void CDOMNode::InsertAfterAll(const CDOMNodeA& nodes) const {
  for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) InsertAfter(nodes[i]);
}

void CDOMNode::InsertAsFirstChildAll(const CDOMNodeA& nodes) const {
  // Backward for the same reason as in InsertAfterAll: the node placed last ends up first.
  for (INT_PTR i = nodes.GetSize() - 1; i >= 0; --i) InsertAsFirstChild(nodes[i]);
}

void CDOMNode::AppendChildAll(const CDOMNodeA& nodes) const {
  const INT_PTR count = nodes.GetSize();
  for (INT_PTR i = 0; i < count; ++i) AppendChild(nodes[i]);
}

// ---- Removing ----------------------------------------------------------------------------------

void CDOMNode::Remove() {
  // Takes the node out with its whole subtree. The wrapper then holds what the engine returned, or
  // nothing if the call failed. The removal loops below test exactly this, together with
  // HasNoParent, to see whether the node really left.
  if (!m_node) return;
  CComPtr<IHTMLDOMNode> removed;
  m_node->removeNode(VARIANT_TRUE, &removed);
  m_node = removed.p;
}

void CDOMNode::RemoveKeepChildren() {
  if (!m_node) return;
  CComPtr<IHTMLDOMNode> removed;
  // VARIANT_FALSE removes the node alone, and its children move up into its place.
  m_node->removeNode(VARIANT_FALSE, &removed);
  m_node = removed.p;
}

// Removes the node and, if that brings two text nodes together, merges them into the first. The
// caller gets that node and the index of the seam: "ab" and "cd" around the node give "abcd" and
// 2. In the other cases joined stays null and at stays 0.
void CDOMNode::RemoveJoiningTexts(IHTMLDOMNode** joined, int* at) {
  if (joined) *joined = nullptr;
  if (at) *at = 0;
  if (!m_node) return;
  CComPtr<IHTMLDOMNode> before, after;
  // Both neighbours must be read before the removal, since a detached node no longer leads to
  // them.
  m_node->get_previousSibling(&before);
  m_node->get_nextSibling(&after);
  Remove();
  const CDOMNode first(before.p);
  if (!first.IsText() || !CDOMNode(after.p).IsText()) return;
  // Only texts that the removal made neighbours are joined.
  if (!engine_com::SameObject(EditsNextSiblingOf(before), after)) return;
  // Taken before the merge, while the length still marks where the second text will begin.
  const int length = first.GetTextLength();
  first.MergeNextTextNode(after);
  if (at) *at = length;
  EditsHandOut(before, joined);
}

// Asks for the first child afresh on each turn, since removing one makes the next the first. An
// empty wrapper has no first child and ends the loop at once.
void CDOMNode::RemoveAllChildren() const {
  while (CComPtr<IHTMLDOMNode> child = FirstChildOf(m_node)) {
    CDOMNode gone(child.p);
    gone.Remove();
    // A child the engine refuses to remove would be found again for ever.
    if (!gone.m_node || !gone.HasNoParent()) return;
  }
}

// Clears the siblings after this node up to the next element, which stays, as does everything
// behind it.
void CDOMNode::RemoveFollowingNonElements() const {
  while (CComPtr<IHTMLDOMNode> next = EditsNextSiblingOf(m_node)) {
    CDOMNode sibling(next.p);
    if (sibling.IsElement()) return;
    sibling.RemoveKeepChildren();
    if (!sibling.m_node || !sibling.HasNoParent()) return;
  }
}

// Stricter than RemoveFollowingNonElements: it stops at the first sibling that is not text,
// whatever its kind.
void CDOMNode::RemoveFollowingTextNodes() const {
  while (CComPtr<IHTMLDOMNode> next = EditsNextSiblingOf(m_node)) {
    CDOMNode sibling(next.p);
    if (!sibling.IsText()) return;
    sibling.Remove();
    if (!sibling.m_node || !sibling.HasNoParent()) return;
  }
}

// ---- Moving and cloning ------------------------------------------------------------------------

void CDOMNode::MoveChildrenTo(IHTMLDOMNode* target) const {
  if (!target || !m_node) return;
  // appendChild takes the child out of its old parent, so the first child differs on each turn and
  // the order is kept. A failed call must end the loop, or the same child would be tried without
  // end.
  while (CComPtr<IHTMLDOMNode> child = FirstChildOf(m_node)) {
    CComPtr<IHTMLDOMNode> moved;
    if (FAILED(target->appendChild(child, &moved))) return;
  }
}

void CDOMNode::MoveChildrenToStartOf(IHTMLDOMNode* target) const {
  if (!target || !m_node) return;
  // The target's old first child stays the reference for the whole move. With x in the target,
  // children a and b end up as a, b, x. Reading it again on each turn would reverse them.
  CComPtr<IHTMLDOMNode> reference = FirstChildOf(target);
  while (CComPtr<IHTMLDOMNode> child = FirstChildOf(m_node)) {
    CComPtr<IHTMLDOMNode> moved;
    HRESULT hr;
    if (reference) {
      CComVariant where(static_cast<IDispatch*>(reference.p));
      hr = target->insertBefore(child, where, &moved);
    } else {
      // The target was empty at the start, so appending in turn gives the right order.
      hr = target->appendChild(child, &moved);
    }
    if (FAILED(hr)) return;
  }
}

void CDOMNode::MoveFollowingSiblings(IHTMLDOMNode* newParent) const {
  if (!newParent) return;
  CComPtr<IHTMLDOMNode> parent = ParentNodeOf(m_node);
  if (!parent) return;
  // Each removal brings up the next sibling, so the run arrives in its old order at the end of the
  // new parent. If the engine returns no removed node the loop stops, because the same sibling
  // would come up again.
  while (CComPtr<IHTMLDOMNode> next = EditsNextSiblingOf(m_node)) {
    CComPtr<IHTMLDOMNode> removed;
    parent->removeChild(next, &removed);
    if (!removed) return;
    CComPtr<IHTMLDOMNode> appended;
    newParent->appendChild(removed, &appended);
  }
}

void CDOMNode::CloneDeep(IHTMLDOMNode** clone) const {
  if (!clone) return;
  *clone = nullptr;
  // VARIANT_TRUE copies the subtree as well. The caller owns the clone, which has no place in the
  // tree yet.
  if (m_node) m_node->cloneNode(VARIANT_TRUE, clone);
}

// Makes this wrapper hold a new element from the document that owns the range's start container.
// The element is not placed in the page. Up to the document check a failure leaves the old node in
// the wrapper; if creating the element fails, the wrapper ends up empty.
void CDOMNode::CreateElementForRange(IUnknown* range, LPCWSTR tag) {
  if (!range) return;
  CComPtr<IHTMLDOMRange> domRange;
  range->QueryInterface(IID_IHTMLDOMRange, reinterpret_cast<void**>(&domRange));
  if (!domRange) return;
  CComPtr<IHTMLDOMNode> start;
  domRange->get_startContainer(&start);
  if (!start) return;
  CDocHelper document;
  CDOMNode(static_cast<IUnknown*>(start.p)).GetOwnerDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLElement> element;
  document->createElement(CComBSTR(tag ? tag : u""), &element);
  // The old reference has to go first, because QueryInterface writes straight into the pointer and
  // would leak it.
  m_node.Release();
  if (element) element->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(&m_node));
}

void CDOMNode::CreateTextNodeForRange(IUnknown* range, LPCWSTR text) {
  if (!range) return;
  CComPtr<IHTMLDOMRange> domRange;
  range->QueryInterface(IID_IHTMLDOMRange, reinterpret_cast<void**>(&domRange));
  if (!domRange) return;
  CComPtr<IHTMLDOMNode> start;
  domRange->get_startContainer(&start);
  if (!start) return;
  CDocHelper document;
  CDOMNode(static_cast<IUnknown*>(start.p)).GetOwnerDocument(document);
  if (document.IsEmpty()) return;
  // Released before the call below for the same reason as in CreateElementForRange: the new node
  // is written over the pointer.
  m_node.Release();
  document.CreateTextNode(text ? text : u"", &m_node);
}

void CDOMNode::NormalizeElement() const {
  CElementPtr element;
  ToElement(element);
  element.Normalize();
}

// ---- Text data ---------------------------------------------------------------------------------

void CDOMNode::AppendData(LPCWSTR text) const {
  // The query fails for an empty wrapper or a node that is not text, and then nothing is changed.
  CComQIPtr<IHTMLDOMTextNode2> textNode(m_node.p);
  if (textNode) textNode->appendData(Text(text));
}

// Unlike AppendTextAtEnd, this adds a separate text node even when the last child is already text.
void CDOMNode::AppendText(LPCWSTR text) const {
  if (!m_node) return;
  if (IsText()) {
    AppendData(text);
    return;
  }
  // The end of the node's contents, where a collapsed range there would put the text: a
  // new text node, whatever the last child is.
  CDocHelper document;
  GetOwnerDocument(document);
  CComPtr<IHTMLDOMNode> added;
  document.CreateTextNode(text ? text : u"", &added);
  CComPtr<IHTMLDOMNode> appended;
  if (added) m_node->appendChild(added, &appended);
}

void CDOMNode::InsertData(int offset, LPCWSTR text) const {
  CComQIPtr<IHTMLDOMTextNode2> textNode(m_node.p);
  // The offset counts from the start of this node's data and is passed on unchecked.
  if (textNode) textNode->insertData(offset, Text(text));
}

void CDOMNode::AppendTextAtEnd(LPCWSTR text) const {
  if (!m_node) return;
  if (IsText()) {
    AppendData(text);
    return;
  }
  // Extends the last child if it is text, so no second text node arises beside it. Should no node
  // be found or made, AppendData does nothing on the empty wrapper.
  CComPtr<IHTMLDOMNode> last;
  GetLastTextChildOrAppend(&last);
  CDOMNode(last.p).AppendData(text);
}

void CDOMNode::GetLastTextChildOrAppend(IHTMLDOMNode** node) const {
  if (!node) return;
  *node = nullptr;
  // GetLastChildIfText fills in the result when it succeeds; otherwise a fresh empty text node is
  // appended and handed out.
  if (GetLastChildIfText(node)) return;
  AppendEmptyTextNode(node);
}

void CDOMNode::SetText(LPCWSTR text) const {
  if (!m_node) return;
  if (IsText()) {
    ReplaceWholeText(text);
    return;
  }
  // With the children gone there is no last text to extend, so the call below appends an empty
  // node that then takes the text.
  RemoveAllChildren();
  CComPtr<IHTMLDOMNode> last;
  GetLastTextChildOrAppend(&last);
  CDOMNode(last.p).AppendData(text);
}

void CDOMNode::ReplaceWholeText(LPCWSTR text) const {
  if (!IsText()) return;
  CComQIPtr<IHTMLDOMTextNode3> textNode(m_node.p);
  if (!textNode) return;
  CComPtr<IHTMLDOMNode> replaced;
  // The engine call covers the run of text nodes adjoining this one, not just this node's own
  // data.
  textNode->replaceWholeText(Text(text), &replaced);
}

// Replaces the run of text nodes right after the reference, or without a reference the run that
// opens this node's contents. With children "a", "b" and an element, no reference and the text
// "x", "b" is removed and "a" becomes "x".
void CDOMNode::ReplaceTextAfter(IUnknown* reference, LPCWSTR text) const {
  if (!m_node) return;
  // An empty text leaves no node: a reading of the markup makes none where nothing stands.
  const bool empty = !text || !*text;
  const CDOMNode after(reference);
  if (after.IsEmpty()) {
    CComPtr<IHTMLDOMNode> first = FirstChildOf(m_node);
    CDOMNode firstNode(first.p);
    if (first && firstNode.IsText()) {
      // The rest of the run goes first, as it is reached through the siblings of the first node,
      // which has none once it is removed.
      firstNode.RemoveFollowingTextNodes();
      if (empty) {
        firstNode.Remove();
        return;
      }
      CComQIPtr<IHTMLDOMTextNode> data(first.p);
      if (data) data->put_data(Text(text));
    } else if (empty) {
      return;
    } else if (!first) {
      AppendNewTextNode(text);
    } else {
      InsertNewTextNodeFirst(text);
    }
    return;
  }
  if (empty) {
    after.RemoveFollowingTextNodes();
    return;
  }
  // The new text goes right after the reference whatever its kind, so a text node as
  // the reference does not lose the text that replaces the run after it.
  CComPtr<IHTMLDOMNode> created = NewTextNodeFor(after, text);
  // Nothing has been removed up to here, so a failure to create the node leaves the old text in
  // place.
  if (!created) return;
  after.RemoveFollowingTextNodes();
  after.InsertAfter(created);
}

// Merges neighbouring text nodes in the whole subtree, keeping the first node of each run.
void CDOMNode::MergeAdjacentTextNodes() const {
  CComPtr<IHTMLDOMNode> current = FirstChildOf(m_node);
  while (current) {
    CComPtr<IHTMLDOMNode> next = EditsNextSiblingOf(current);
    const CDOMNode currentNode(current.p);
    if (next && currentNode.IsText() && CDOMNode(next.p).IsText()) {
      currentNode.MergeNextTextNode(next);
      // A sibling that would not leave would be merged again for ever.
      if (!CDOMNode(next.p).HasNoParent()) return;
      // Stays on the same node so that a longer run folds into it: "a", "b", "c" becomes "ab", "c"
      // and then "abc". The next sibling is read again at the top.
      continue;
    }
    // Descends into children that are not text; text nodes on either side of such a child stay
    // apart.
    if (!currentNode.IsText()) currentNode.MergeAdjacentTextNodes();
    current = next;
  }
}

// Appends the next node's data to this one, then removes that node. Both must be text nodes, or
// nothing changes. That they are neighbours is up to the caller.
void CDOMNode::MergeNextTextNode(IHTMLDOMNode* next) const {
  CComQIPtr<IHTMLDOMTextNode2> self(m_node.p);
  CComQIPtr<IHTMLDOMTextNode> other(next);
  if (!self || !other) return;
  CComBSTR data;
  other->get_data(&data);
  self->appendData(data ? data : Text(u""));
  CComPtr<IHTMLDOMNode> removed;
  next->removeNode(VARIANT_TRUE, &removed);
}

void CDOMNode::AbsorbTextNode(IHTMLDOMNode* other) const {
  if (!other) return;
  // A wrapper of its own takes the removal, so the caller's pointer still names the node and can
  // be asked whether it has left its parent.
  CDOMNode absorbed(other);
  AppendData(absorbed.GetValue().GetString());
  absorbed.Remove();
}

void CDOMNode::MergeFollowingTextSiblings() const {
  if (!IsText()) return;
  // Each absorbed sibling brings up the next one, until something other than text or the end of
  // the siblings is reached.
  while (CComPtr<IHTMLDOMNode> next = EditsNextSiblingOf(m_node)) {
    if (!CDOMNode(next.p).IsText()) return;
    AbsorbTextNode(next);
    if (!CDOMNode(next.p).HasNoParent()) return;
  }
}
