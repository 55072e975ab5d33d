/*
 * Runs the apply, clear, paste and remove commands as fixed sequences over lists of spans.
 * Wrapping fills the first list, splitting sorts the resulting pieces into a lifted and a rest
 * list, and the three are joined again to find the container that tidying works on. Applying and
 * pasting change the spans before the split; clearing and removing change the lifted pieces after
 * it, once they are apart from the span that enclosed them. Tidying removes empty spans first,
 * then merges neighbours, then unwraps. Both earlier steps can take listed spans out of the page,
 * so a list is purged before it is used again.
 */
#include "design/DPaste.h"

#include "design/DRange.h"
#include "document/DOMNode.h"
#include "document/DOMNodeA.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "text/StrArray.h"

namespace {

// The children of a node, read before any of them is changed.
void ChildNodes(IUnknown* node, CDOMNodeA& children) {
  // The snapshot matters to callers that split, move or remove the nodes in their loop: following
  // sibling links at that point would lose the way once a node has moved.
  CDOMNode parent(node);
  if (parent.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> child;
  parent->get_firstChild(&child);
  while (child) {
    children.AddNode(child);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    child = next;
  }
}

void AppendAll(CElementPtrA& to, const CElementPtrA& from) {
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i].m_element.p);
}

// Property names as "name:value" entries, the form the clearing step reads; only the
// names count there, so a placeholder value serves.
void PropertyEntries(const CStrArray& properties, CStrArray& entries) {
  for (INT_PTR i = 0; i < properties.GetSize(); ++i) {
    CString entry = properties[i];
    // An entry that already has a colon stays as it is: "color" becomes "color:0", "color:red" is
    // unchanged.
    if (entry.Find(u':') < 0) entry += u":0";
    entries.AddStr(entry.GetString());
  }
}

// The element itself when it is not a SPAN, else its nearest ancestor that is not one.
CElementPtr NonSpanSelfOrAncestor(const CElementPtr& element) {
  if (element.IsEmpty()) return CElementPtr();
  if (!element.IsSpanTag()) return element;
  CElementPtr ancestor;
  // Stays empty when no such ancestor is found, so callers test the result before using it.
  element.GetNonSpanAncestor(ancestor);
  return ancestor;
}

// The spans after lifting, those that left the page dropped, and their common container.
CElementPtr TidyTarget(CElementPtrA& spans, const CElementPtrA& lifted, const CElementPtrA& rest) {
  // The joined list is left in `spans` for the caller. Detached spans must go before the container
  // is looked up, since a span outside the page shares no ancestor with the others.
  AppendAll(spans, lifted);
  AppendAll(spans, rest);
  spans.RemoveDetached();
  CElementPtr container;
  spans.GetCommonContainer(container);
  return container;
}

}  // namespace

// ---- Commands ---------------------------------------------------------------------------------------

void DPaste::ApplyStyleToRange(IUnknown* range, LPCWSTR declarations, int mode) {
  if (DRange(range).IsEmpty()) return;
  CElementPtrA spans;
  WrapRangeInSpans(spans, range);
  spans.ApplyStyleTextAll(declarations ? declarations : u"");
  // The mode steps run on the fresh spans, before the split below moves them or hands their styles
  // on.
  if (mode == 1) SpreadStyle1(spans, declarations);
  if (mode == 2) SpreadStyle2(spans, declarations);
  if (mode == 3) SpreadStyle3(spans, declarations);
  CElementPtrA lifted, rest;
  // With forceSplit 0 push-down is tried first, so a span that merely encloses other elements can
  // be dissolved without cutting it in pieces.
  LiftNestedSpansAll(spans, lifted, rest, 0, 1, 0);
  CElementPtr container = TidyTarget(spans, lifted, rest);
  if (container.IsEmpty()) return;
  RemoveEmptySpans(container);
  MergeAdjacentSpans(container);
  // Removing and merging may have taken more of the listed spans out of the page since TidyTarget
  // purged the list, so it is purged again before the unwrapping.
  spans.RemoveDetached();
  spans.UnwrapRedundantSpans();
  container.Normalize();
}

void DPaste::ApplyStyleToElement(IHTMLElement* element, LPCWSTR declarations, int mode) {
  DRange range;
  // Selecting the node puts both ends in its parent, around the element, so the element as a whole
  // lies within the range.
  range.CreateSelectingNode(element);
  if (!range.IsEmpty()) ApplyStyleToRange(range, declarations, mode);
}

void DPaste::ClearStylesInRange(IUnknown* range, const CStrArray& properties) {
  if (DRange(range).IsEmpty()) return;
  CElementPtrA spans;
  WrapRangeInSpans(spans, range);
  CElementPtrA lifted, rest;
  // The lifted part keeps the class names of the span it leaves: clearing styles must not
  // take the text's classes away.
  LiftNestedSpansAll(spans, lifted, rest, 1, 1, 0);
  // The rest pieces are left alone: they hold the text outside the range, which keeps its styles.
  lifted.ApplyDeclarationsAll(properties);
  CStrArray entries;
  PropertyEntries(properties, entries);
  SpreadStyleClear(lifted, entries);
  CElementPtr container = TidyTarget(spans, lifted, rest);
  if (container.IsEmpty()) return;
  RemoveEmptySpans(container);
  MergeAdjacentSpans(container);
  // Comes last, because a span whose last declaration was cleared has nothing left to carry and
  // its content can stand without it.
  UnwrapBareSpans(container);
}

void DPaste::PasteClassToRange(IUnknown* range, const CStrArray& classNames, int mode, LPCWSTR idPrefix,
                               int keepClasses) {
  // The splits below renew automatic ids of this prefix on the copies they make.
  m_idPrefix = idPrefix ? idPrefix : u"";
  if (DRange(range).IsEmpty()) return;
  CElementPtrA spans;
  WrapRangeInSpans(spans, range);
  // The list replaces the names on the new spans, and this happens before the split so that the
  // pieces already carry them.
  spans.SetClassNameListAll(classNames);
  if (mode == 1) SpreadClass1(spans, classNames);
  if (mode == 2) SpreadClass2(spans, classNames);
  if (mode == 3) SpreadClass3(spans, classNames);
  CElementPtrA lifted, rest;
  LiftNestedSpansAll(spans, lifted, rest, 0, 1, keepClasses);
  CElementPtr container = TidyTarget(spans, lifted, rest);
  if (container.IsEmpty()) return;
  RemoveEmptySpans(container);
  MergeAdjacentSpans(container);
  spans.RemoveDetached();
  spans.UnwrapRedundantSpans();
  if (idPrefix && *idPrefix) {
    // The container may itself be a SPAN, so the search for duplicates starts from the nearest
    // element around it that is not one.
    CElementPtr top = NonSpanSelfOrAncestor(container);
    if (!top.IsEmpty()) RenumberDuplicateIds(idPrefix, top);
  }
}

void DPaste::RemoveClassesOverRange(IUnknown* range, const CStrArray& classNames, LPCWSTR idPrefix) {
  // The splits below renew automatic ids of this prefix on the copies they make.
  m_idPrefix = idPrefix ? idPrefix : u"";
  if (DRange(range).IsEmpty()) return;
  CElementPtrA spans;
  WrapRangeInSpans(spans, range);
  CElementPtrA lifted, rest;
  // The lifted part takes the class names of the span it leaves, so that only the listed
  // names go and the others stay on the text.
  LiftNestedSpansAll(spans, lifted, rest, 1, 1, 0);
  // The names go from the lifted pieces first, then ApplyClassRule takes them from the elements
  // below, so that no inner element keeps a listed name.
  lifted.RemoveClassNameListAll(classNames);
  ApplyClassRule(lifted, classNames);
  CElementPtr container = TidyTarget(spans, lifted, rest);
  if (container.IsEmpty()) return;
  RemoveEmptySpans(container);
  MergeAdjacentSpans(container);
  UnwrapBareSpans(container);
  if (idPrefix && *idPrefix) {
    CElementPtr top = NonSpanSelfOrAncestor(container);
    if (!top.IsEmpty()) RenumberDuplicateIds(idPrefix, top);
  }
}

void DPaste::AddClassToRange(IUnknown* range, LPCWSTR className, int mode) {
  if (DRange(range).IsEmpty()) return;
  CElementPtrA spans;
  WrapRangeInSpans(spans, range);
  spans.AddClassNameAll(className ? className : u"");
  // The spreading steps take a list, so the single name is passed as a list of one.
  CStrArray names;
  names.AddStr(className ? className : u"");
  if (mode == 2) SpreadClass2(spans, names);
  if (mode == 3) SpreadClass3(spans, names);
}

// ---- Steps -------------------------------------------------------------------------------------------

void DPaste::WrapRangeInSpans(CElementPtrA& out, IUnknown* range) {
  CDOMNodeA spans;
  spans.WrapRangeAsElements(out, range);
}

void DPaste::LiftNestedSpansAll(const CElementPtrA& spans, CElementPtrA& lifted, CElementPtrA& rest, int forceSplit,
                                int liftFlag, int keepClasses) {
  // Goes from the last span to the first, so the pieces of later spans enter the lists before
  // those of earlier ones.
  for (INT_PTR i = spans.GetSize() - 1; i >= 0; --i)
    LiftNestedSpans(spans[i].m_element, lifted, rest, forceSplit, liftFlag, keepClasses);
}

// Treats the node itself first, then repeats the work on the children of whatever it became: the
// node, its lifted piece and its rest piece.
void DPaste::LiftNestedSpans(IUnknown* node, CElementPtrA& lifted, CElementPtrA& rest, int forceSplit, int liftFlag,
                             int keepClasses) {
  CDOMNode self(node);
  if (self.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> liftedNode, restNode;
  SplitOrPushDown(node, &liftedNode, &restNode, forceSplit, liftFlag, keepClasses);
  if (liftedNode) lifted.AddDispatch(liftedNode);
  if (restNode) rest.AddDispatch(restNode);
  // A span that push-down removed has no parent any more, and its former children are not walked
  // from here.
  if (!self.HasNoParent()) {
    CDOMNodeA children;
    ChildNodes(node, children);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
      LiftNestedSpansInto(children[i], lifted, forceSplit, liftFlag, keepClasses);
  }
  if (liftedNode) {
    CDOMNodeA children;
    ChildNodes(liftedNode, children);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
      LiftNestedSpansInto(children[i], lifted, forceSplit, liftFlag, keepClasses);
  }
  // What is found below the rest piece stays with the rest, whichever of the two lists it came
  // from, so a later change to the lifted list does not reach it.
  if (restNode) {
    CDOMNodeA children;
    ChildNodes(restNode, children);
    for (INT_PTR i = 0; i < children.GetSize(); ++i)
      LiftNestedSpansInto(children[i], rest, forceSplit, liftFlag, keepClasses);
  }
}

// Both kinds of result go into one list, because the caller has already decided to which side this
// subtree belongs.
void DPaste::LiftNestedSpansInto(IUnknown* node, CElementPtrA& list, int forceSplit, int liftFlag, int keepClasses) {
  CElementPtrA lifted, rest;
  LiftNestedSpans(node, lifted, rest, forceSplit, liftFlag, keepClasses);
  AppendAll(list, lifted);
  AppendAll(list, rest);
}

void DPaste::SplitOrPushDown(IUnknown* node, IHTMLDOMNode** lifted, IHTMLDOMNode** rest, int forceSplit,
                             int liftFlag, int keepClasses) {
  if (lifted) *lifted = nullptr;
  if (rest) *rest = nullptr;
  // The order of the test counts: forceSplit 1 must not call PushDownSpan, which changes the page
  // even when it returns 0. When push-down succeeds, both results stay null.
  if (forceSplit == 1 || PushDownSpan(node, keepClasses) == 0) LiftSpan(node, lifted, rest, liftFlag, keepClasses);
}

void DPaste::LiftSpan(IUnknown* node, IHTMLDOMNode** lifted, IHTMLDOMNode** rest, int liftFlag, int keepClasses) {
  if (lifted) *lifted = nullptr;
  if (rest) *rest = nullptr;
  CElementPtr element(node);
  if (element.IsEmpty()) return;
  CElementPtr liftedElement, restElement;
  LiftSpanOutOfParent(element, liftedElement, restElement, liftFlag, keepClasses);
  // QueryInterface adds a reference, so the caller owns what it receives.
  if (lifted && !liftedElement.IsEmpty())
    liftedElement->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(lifted));
  if (rest && !restElement.IsEmpty()) restElement->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(rest));
}

// Works from the inside out. For an outer span around an inner span with text, the inner one
// returns 0 because it holds text directly, then the outer one, having only element children, is
// dissolved into it and returns 1.
int DPaste::PushDownSpan(IUnknown* node, int keepClasses) {
  CDOMNode span(node);
  if (span.IsEmpty() || !span.IsSpan()) return 0;
  if (!span.HasChildNodes()) {
    span.Remove();
    return 1;
  }
  CDOMNodeA children;
  ChildNodes(node, children);
  // The inner results are not needed: the tests below look at the children that are left.
  for (INT_PTR i = 0; i < children.GetSize(); ++i) PushDownSpan(children[i], keepClasses);
  CElementPtr element(node);
  if (element.IsEmpty()) return 1;
  // Text cannot carry a style or class, so a span with direct text has to stay, as does one whose
  // other attributes would be lost.
  if (!HasOnlyElementChildren(node) || element.HasAttributesBesidesStyleClass()) return 0;
  DissolveSpan(element, keepClasses);
  return 1;
}

void DPaste::MergeSpanPair(IUnknown* left, IUnknown* right) {
  CDOMNode a(left), b(right);
  if (a.IsEmpty() || b.IsEmpty()) return;
  // Ids are left out of this test because they are compared separately below.
  if (a.HasAttributesBesidesStyleIdClass() || b.HasAttributesBesidesStyleIdClass()) return;
  if (!a.IsSpan() || !b.IsSpan() || !a.SameStyleAndClass(b)) return;
  // Only spans with the same id (or none) become one: removing the left span would take
  // its id away, and a link or a script may point at it; moving the id to the merged span
  // would stretch its target over the neighbour's text.
  if (a.GetElementId() != b.GetElementId()) return;
  // The right span survives: "ab" on the left and "cd" on the right give one span holding "abcd".
  // MergeAdjacentSpans relies on this when it goes on from the right one.
  a.MoveChildrenToFrontOf(b);
  a.Remove();
}

void DPaste::RemoveEmptySpans(IUnknown* node) {
  CElementPtr element(node);
  if (element.IsEmpty()) return;
  CElementPtrA children;
  element.GetChildren(children);
  for (INT_PTR i = children.GetSize() - 1; i >= 0; --i) {
    // The child's own children are handled first, so a span that held nothing but empty spans is
    // judged after they are gone. The node passed in is not removed itself.
    RemoveEmptySpans(children[i].m_element);
    CDOMNode child(static_cast<IUnknown*>(children[i].m_element.p));
    if (child.IsEmptyContent()) child.Remove();
  }
}

void DPaste::MergeAdjacentSpans(IUnknown* node) {
  CDOMNode parent(node);
  if (parent.IsEmpty()) return;
  CComPtr<IHTMLDOMNode> child;
  parent->get_firstChild(&child);
  while (child) {
    MergeAdjacentSpans(child);
    CComPtr<IHTMLDOMNode> next;
    child->get_nextSibling(&next);
    if (!next) return;
    // The next sibling is read beforehand because this may remove `child`. Going on with the
    // surviving right span lets a run of three equal spans collapse in one pass, and the next turn
    // also merges inner spans that became neighbours through the move.
    MergeSpanPair(child, next);
    child = next;
  }
}

void DPaste::UnwrapBareSpans(IUnknown* node) {
  // The tag search covers descendants, so it starts above a container that is itself a SPAN to
  // include that one too.
  CElementPtr top = NonSpanSelfOrAncestor(CElementPtr(node));
  if (top.IsEmpty()) return;
  CComPtr<IHTMLElementCollection> collection;
  top.GetElementsByTagName(u"span", &collection);
  CElementPtrA spans;
  // The spans are copied into a list because the collection is live and would shift as spans are
  // unwrapped.
  spans.AddCollection(collection);
  for (INT_PTR i = spans.GetSize() - 1; i >= 0; --i) {
    const CElementPtr& span = spans[i];
    // A class, an id or any inline style still gives the span a purpose, so it stays.
    if (span.IsEmpty() || span.HasAttributesBesidesStyle() || span.HasInlineStyle()) continue;
    span.RemoveTagKeepContent();
  }
}

void DPaste::RenumberDuplicateIds(LPCWSTR prefix, IUnknown* element) {
  CElementPtr top(element);
  if (top.IsEmpty() || !prefix) return;
  CElementPtrA all;
  all.AddCollection(engine_com::AllOf(top));
  CStrArray seen;
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    CElementPtr item(all[i].m_element);
    // The prefix has to be set on the item before IdHasPrefix can test against it.
    item.SetIdPrefix(prefix);
    if (!item.IdHasPrefix()) continue;
    const CString id = item.GetId();
    // The first holder in the collection keeps its id. With prefix "p" and the ids p1, x, p1, the
    // first p1 is recorded, x is skipped and the second p1 goes to EnsureId.
    if (seen.Find(id.GetString()) < 0)
      seen.AddStr(id.GetString());
    else
      item.EnsureId();
  }
}

void DPaste::ApplyClassRule(CElementPtrA& spans, const CStrArray& classNames) { spans.ApplyClassRuleAll(classNames); }
