// DRange: read-only questions about the range's ends that the caret, typing, deletion and
// selection code keeps asking: text or element container, which edge, BR or text next to
// it, the element at which the range visibly begins or ends.
#include "design/DRange.h"

#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "text/HtmlStr.h"

namespace {

// An empty text node does not count, so searches that test a node here go on past it to other text
// or a BR.
bool IsTextOrBr(const CDOMNode& node) { return !node.IsEmpty() && ((node.IsText() && !node.IsEmptyText()) || node.IsBr()); }

// The element of a node's first (last) leaf.
void LeafElement(IHTMLDOMNode* node, bool first, CElementPtr& out) {
  CComPtr<IHTMLDOMNode> leaf;
  CDOMNode from(static_cast<IUnknown*>(node));
  if (first)
    from.GetFirstLeaf(&leaf);
  else
    from.GetLastLeaf(&leaf);
  CDOMNode(static_cast<IUnknown*>(leaf.p)).ToElement(out);
}

// A found node that is missing or text gives false; any other gives its leaf's element.
bool ElementOfFound(IHTMLDOMNode* node, bool first, CElementPtr& out) {
  CDOMNode found(static_cast<IUnknown*>(node));
  if (found.IsEmpty() || found.IsText()) return false;
  LeafElement(node, first, out);
  return !out.IsEmpty();
}

}  // namespace

// ---- Start container ----------------------------------------------------------------------------------

bool DRange::HasStartContainer() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  return start != nullptr;
}

bool DRange::StartIsInText() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  return start && CDOMNode(static_cast<IUnknown*>(start.p)).IsText();
}

// Both containers must be text, though they may be two different text nodes.
bool DRange::EndsInTextNodes() const {
  CComPtr<IHTMLDOMNode> start, end;
  GetStartContainer(&start);
  GetEndContainer(&end);
  return start && end && CDOMNode(static_cast<IUnknown*>(start.p)).IsText() &&
         CDOMNode(static_cast<IUnknown*>(end.p)).IsText();
}

bool DRange::StartTextFollowsText() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return false;
  CDOMNode node(static_cast<IUnknown*>(start.p));
  return node.IsText() && node.HasTextBefore();
}

bool DRange::StartIsAtContainerStart() const { return m_range && GetStartOffset() == 0; }

// Compares plain offsets, so control characters still ahead of the start make this false, where
// StartIsAtTextEnd would disregard them.
bool DRange::StartIsAtContainerEnd() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return false;
  return GetStartOffset() == CDOMNode(static_cast<IUnknown*>(start.p)).GetBoundaryLength();
}

// With a null out this just answers the question. Otherwise out is cleared first and, on true,
// receives a reference that the caller must release.
bool DRange::TextNodePrecedingStart(IHTMLDOMNode** out) const {
  if (out) *out = nullptr;
  CComPtr<IHTMLDOMNode> node;
  GetNodePrecedingStart(&node);
  if (!node || !CDOMNode(static_cast<IUnknown*>(node.p)).IsText()) return false;
  if (out) *out = node.Detach();
  return true;
}

bool DRange::TextNodeAfterStart(IHTMLDOMNode** out) const {
  if (out) *out = nullptr;
  CComPtr<IHTMLDOMNode> node;
  GetNodeAfterStart(&node);
  if (!node || !CDOMNode(static_cast<IUnknown*>(node.p)).IsText()) return false;
  if (out) *out = node.Detach();
  return true;
}

bool DRange::BrAfterStart() const {
  CComPtr<IHTMLDOMNode> node;
  GetNodeAfterStart(&node);
  return node && CDOMNode(static_cast<IUnknown*>(node.p)).IsBr();
}

bool DRange::BrPrecedingStart() const {
  CComPtr<IHTMLDOMNode> node;
  GetNodePrecedingStart(&node);
  return node && CDOMNode(static_cast<IUnknown*>(node.p)).IsBr();
}

// The start offset is used here as a child index, which holds for an element container;
// ExtendForward therefore rules out a text container before calling.
void DRange::GetTextOrBrAfterStart(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return;
  CDOMNode container(static_cast<IUnknown*>(start.p));
  const LONG offset = GetStartOffset();
  // With three children and offset 3 there is no child after the start, so the search goes on from
  // the container itself.
  if (offset == container.GetChildCount()) {
    container.GetNextTextOrBr(out);
    return;
  }
  CComPtr<IHTMLDOMNode> child;
  container.GetChildAt(offset, &child);
  if (!child) return;
  CDOMNode node(static_cast<IUnknown*>(child.p));
  if (IsTextOrBr(node))
    *out = child.Detach();
  else
    node.GetNextTextOrBr(out);
}

// Looks backward from the child before the start: at offset 2 child 1 is tried first, and at
// offset 0, with no such child, the search leaves from the container.
void DRange::GetTextOrBrPrecedingStart(IHTMLDOMNode** out) const {
  if (!out) return;
  *out = nullptr;
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return;
  CDOMNode container(static_cast<IUnknown*>(start.p));
  const LONG offset = GetStartOffset();
  if (offset == 0) {
    container.GetPrevTextOrBr(out);
    return;
  }
  CComPtr<IHTMLDOMNode> child;
  container.GetChildAt(offset - 1, &child);
  if (!child) return;
  CDOMNode node(static_cast<IUnknown*>(child.p));
  if (IsTextOrBr(node))
    *out = child.Detach();
  else
    node.GetPrevTextOrBr(out);
}

bool DRange::LineBreakAhead() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return false;
  CDOMNode container(static_cast<IUnknown*>(start.p));
  auto nextIsBr = [](const CDOMNode& from) {
    CComPtr<IHTMLDOMNode> next;
    from.GetNextTextOrBr(&next);
    // The search yields text or a BR, so a found node that is not text is taken as the BR.
    return next && !CDOMNode(static_cast<IUnknown*>(next.p)).IsText();
  };
  // Inside text a break can be next only when no characters remain between the start and the end
  // of the node.
  if (container.IsText()) return StartIsAtContainerEnd() && nextIsBr(container);
  const LONG offset = GetStartOffset();
  if (offset == container.GetChildCount()) return nextIsBr(container);
  CComPtr<IHTMLDOMNode> child;
  container.GetChildAt(offset, &child);
  if (!child) return false;
  CDOMNode node(static_cast<IUnknown*>(child.p));
  return IsTextOrBr(node) || nextIsBr(node);
}

bool DRange::LineBreakBehind() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return false;
  CDOMNode container(static_cast<IUnknown*>(start.p));
  auto previousIsBr = [](const CDOMNode& from) {
    CComPtr<IHTMLDOMNode> previous;
    from.GetPrevTextOrBr(&previous);
    return previous && !CDOMNode(static_cast<IUnknown*>(previous.p)).IsText();
  };
  const LONG offset = GetStartOffset();
  // The mirror case in text: any character before the start already separates it from a preceding
  // BR.
  if (container.IsText()) return offset == 0 && previousIsBr(container);
  if (offset == 0) return previousIsBr(container);
  CComPtr<IHTMLDOMNode> child;
  container.GetChildAt(offset - 1, &child);
  if (!child) return false;
  CDOMNode node(static_cast<IUnknown*>(child.p));
  return IsTextOrBr(node) || previousIsBr(node);
}

// ---- Text edges -----------------------------------------------------------------------------------------

// Whether only control characters lie between one boundary and one edge of its container.
bool DRange::EdgeIsTextOnly(bool start, bool towardsEnd) const {
  if (!m_range) return false;
  DPoint point;
  if (start)
    GetStart(point);
  else
    GetEnd(point);
  if (point.container.IsEmpty()) return false;
  // The boundaries are moved on a clone, so that the question leaves this range where it was.
  DRange stretch = Clone();
  if (stretch.IsEmpty()) return false;
  if (towardsEnd) {
    // Selecting the whole container first puts the end behind it; moving the start to the point
    // then leaves just the part after the boundary.
    stretch.SelectNode(point.container);
    stretch.SetStart(point);
  } else {
    stretch->setStart(point.container, 0);
    stretch.SetEnd(point);
  }
  CHtmlStr text(stretch.GetText());
  // In the text "abc" a boundary at 1 leaves "a" or "bc" and gives false; at 3, towards the end,
  // nothing is left and the answer is true. Leftover control characters are stripped before the
  // length is taken, so they do not count as content.
  text.StripControlChars();
  return text.GetLength() == 0;
}

// The first flag picks the boundary to test, the second the edge of its container to measure
// towards.
bool DRange::StartIsAtTextStart() const { return EdgeIsTextOnly(true, false); }
bool DRange::StartIsAtTextEnd() const { return EdgeIsTextOnly(true, true); }
bool DRange::EndIsAtTextStart() const { return EdgeIsTextOnly(false, false); }
bool DRange::EndIsAtTextEnd() const { return EdgeIsTextOnly(false, true); }

// In an element container every offset lies between children or at an end, so it counts as an
// edge; only a start inside text needs its surroundings measured.
bool DRange::StartIsAtNodeEdge() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return false;
  if (!CDOMNode(static_cast<IUnknown*>(start.p)).IsText()) return true;
  return StartIsAtTextStart() || StartIsAtTextEnd();
}

bool DRange::EndIsAtNodeEdge() const {
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  if (!end) return false;
  if (!CDOMNode(static_cast<IUnknown*>(end.p)).IsText()) return true;
  return EndIsAtTextStart() || EndIsAtTextEnd();
}

// ---- Offsets -------------------------------------------------------------------------------------------------

int DRange::GetStartContainerLength() const {
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return 0;
  // After its contents are selected, a node's end offset is its length: characters for text,
  // children for an element. Text "abc" gives 3, an element with two children gives 2.
  DRange clone = Clone();
  clone.SelectNodeContents(start);
  return clone.GetEndOffset();
}

int DRange::GetEndContainerLength() const {
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  if (!end) return 0;
  DRange clone = Clone();
  clone.SelectNodeContents(end);
  return clone.GetEndOffset();
}

bool DRange::StartOffsetIsZero() const { return m_range && GetStartOffset() == 0; }
bool DRange::EndOffsetIsZero() const { return m_range && GetEndOffset() == 0; }
// An empty container has length 0, so its offset 0 is both zero and at length; callers that test
// both get their answer from the test they make first.
bool DRange::StartOffsetIsAtLength() const { return m_range && GetStartOffset() == GetStartContainerLength(); }
bool DRange::EndOffsetIsAtLength() const { return m_range && GetEndOffset() == GetEndContainerLength(); }

// ---- Edge elements and selection ---------------------------------------------------------------------------

bool DRange::GetFirstElement(CElementPtr& out) const {
  out = CElementPtr();
  if (!StartIsAtNodeEdge()) return false;
  // StartIsAtNodeEdge has already returned false for a missing container, so it is not checked
  // again here.
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  CDOMNode container(static_cast<IUnknown*>(start.p));
  if (container.IsText()) {
    if (StartIsAtTextStart()) {
      // The parent begins here only if this text is its first child; otherwise earlier content of
      // the parent lies outside the range.
      if (!container.IsFirstInParent()) return false;
      CComPtr<IHTMLDOMNode> parent;
      container->get_parentNode(&parent);
      CDOMNode(static_cast<IUnknown*>(parent.p)).ToElement(out);
      return !out.IsEmpty();
    }
    // At the end of the text nothing of this node is left in the range, so the following node
    // decides; if that is text too, the answer is false.
    CComPtr<IHTMLDOMNode> next;
    container.GetNextInDocument(&next);
    return ElementOfFound(next, true, out);
  }
  // Tested before the at-length case, so an empty container answers for itself instead of passing
  // to the node after it.
  if (StartOffsetIsZero()) {
    LeafElement(start, true, out);
    return !out.IsEmpty();
  }
  CComPtr<IHTMLDOMNode> next;
  if (StartOffsetIsAtLength())
    container.GetNextInDocument(&next);
  else
    GetNodeAfterStart(&next);
  return ElementOfFound(next, true, out);
}

// Mirrors GetFirstElement from the other end: last child, last leaf and preceding node take the
// place of first child, first leaf and following node.
bool DRange::GetLastElement(CElementPtr& out) const {
  out = CElementPtr();
  if (!EndIsAtNodeEdge()) return false;
  CComPtr<IHTMLDOMNode> end;
  GetEndContainer(&end);
  CDOMNode container(static_cast<IUnknown*>(end.p));
  if (container.IsText()) {
    // For text that is empty or all control characters both edge tests hold; testing the end first
    // keeps the answer within this node's parent.
    if (EndIsAtTextEnd()) {
      if (!container.IsLastInParent()) return false;
      CComPtr<IHTMLDOMNode> parent;
      container->get_parentNode(&parent);
      CDOMNode(static_cast<IUnknown*>(parent.p)).ToElement(out);
      return !out.IsEmpty();
    }
    CComPtr<IHTMLDOMNode> previous;
    container.GetPrevInDocument(&previous);
    return ElementOfFound(previous, false, out);
  }
  // At length comes before zero here, again so that an empty container answers for itself.
  if (EndOffsetIsAtLength()) {
    LeafElement(end, false, out);
    return !out.IsEmpty();
  }
  CComPtr<IHTMLDOMNode> previous;
  if (EndOffsetIsZero())
    container.GetPrevInDocument(&previous);
  else
    GetNodeBeforeEnd(&previous);
  return ElementOfFound(previous, false, out);
}

// The order of first decides: for a, b, c against d, c, b the result is b, although c comes
// earlier in second. Empty entries are skipped, and out stays empty when nothing matches.
bool DRange::FindFirstCommonElement(const CElementPtrA& first, const CElementPtrA& second, CElementPtr& out) {
  out = CElementPtr();
  for (INT_PTR i = 0; i < first.GetSize(); ++i) {
    const CElementPtr& candidate = first.GetAt(i);
    if (candidate.IsEmpty()) continue;
    for (INT_PTR j = 0; j < second.GetSize(); ++j) {
      // Under COM one object can be reached through differing interface pointers, hence SameObject
      // rather than a plain comparison.
      if (!second.GetAt(j).IsEmpty() && engine_com::SameObject(candidate, second.GetAt(j))) {
        out = candidate;
        return true;
      }
    }
  }
  return false;
}

// Although const, this moves the range. It stays unmoved if either end has no edge element or the
// two chains share none.
void DRange::SelectCommonAncestor() const {
  CElementPtr first, last;
  if (!GetFirstElement(first) || !GetLastElement(last)) return;
  CElementPtrA firstChain, lastChain;
  first.CollectAncestorsWhile(firstChain);
  last.CollectAncestorsWhile2(lastChain);
  CElementPtr common;
  if (FindFirstCommonElement(firstChain, lastChain, common)) SelectNode(CDOMNode(static_cast<IUnknown*>(common.m_element.p)));
}

// Both ends are inclusive: a pointer exactly at the start or end counts as contained.
bool DRange::ContainsPointer(IMarkupPointer* pointer) const {
  if (!m_range || !pointer) return false;
  CMarkupPtr given;
  given.AttachQI(pointer);
  CMarkupPtr start, end;
  // Positions can be compared only within one document, so both pointers are made in that of the
  // given one.
  start.CreateInSameDocument(given);
  end.CreateInSameDocument(given);
  if (start.IsEmpty() || end.IsEmpty()) return false;
  ToMarkupPointers(start, end);
  BOOL startBefore = FALSE, endAfter = FALSE;
  start->IsLeftOfOrEqualTo(pointer, &startBefore);
  end->IsRightOfOrEqualTo(pointer, &endAfter);
  return startBefore && endAfter;
}

bool DRange::StartIsNotAfter(IUnknown* other) const {
  DRange otherRange(other);
  if (!m_range || otherRange.IsEmpty()) return false;
  // 2 is no comparison result, so a call that fails without setting it gives false.
  LONG result = 2;
  m_range->compareBoundaryPoints(kStartToStart, otherRange, &result);
  return result == -1 || result == 0;
}

// Counts characters other than control ones between the point before the node and the range's
// start: 5 when the start lies five after that point, -3 when three before, 0 when nothing counted
// lies between. The large negative value marks a missing range or node, so callers must test for
// it before using the distance.
int DRange::SignedDistanceFromNode(IUnknown* node) const {
  constexpr int kNoDistance = -1000000;
  CDOMNode target(node);
  if (!m_range || target.IsEmpty()) return kNoDistance;
  DRange before;
  before.CreateForNode(target);
  if (before.IsEmpty()) return kNoDistance;
  // The helper range is collapsed before the node, then one end is stretched to this range's
  // start, so its text is exactly the gap.
  before->setStartBefore(target);
  before->setEndBefore(target);
  int sign = -1;
  if (Compare(kStartToStart, before) > 0) {
    before.SetEndToStartOf(m_range);
    sign = 1;
  } else {
    before.SetStartToStartOf(m_range);
  }
  return sign * CHtmlStr(before.GetText()).CountNonControlChars();
}

// Returns the number that ParseTreeIds stores, not its result, or -1 on failure with out left
// null. On success out holds a reference that the caller must release.
int DRange::LocateInTreeIds(IHTMLDOMNode** out) const {
  if (out) *out = nullptr;
  CComPtr<IHTMLDOMNode> start;
  GetStartContainer(&start);
  if (!start) return -1;
  CElementPtr element;
  CDOMNode(static_cast<IUnknown*>(start.p)).ToElement(element);
  if (element.IsEmpty()) return -1;
  CElementPtr cont, item, mark;
  int kind = 0, number = 0;
  const int result = element.ParseTreeIds(cont, item, kind, number, &mark);
  if (result < 0 || item.IsEmpty()) return -1;
  if (out) item->QueryInterface(IID_IHTMLDOMNode, reinterpret_cast<void**>(out));
  return number;
}

int DRange::AdjustTextIndex(IUnknown* node, int index) {
  CDOMNode target(node);
  if (target.IsEmpty()) return index;
  return CHtmlStr(target.GetText()).AdjustIndexForEdgeControls(index);
}

// ---- Diagnostics ------------------------------------------------------------------------------------------------

void DRange::DumpBoundaries(CString& out) const {
  out.Empty();
  if (!m_range) return;
  DPoint start, end;
  GetStart(start);
  GetEnd(end);
  CString contents;
  DumpContents(contents);
  // Format takes variable arguments, so strings and offsets are cast to the types its %s and %d
  // read. The dumped strings are temporaries that live until the call ends.
  out.Format(u" 【 Ⓢ[ %s , %d ] -Ⓒ( %s )- Ⓔ[ %s, %d ] 】", static_cast<LPCWSTR>(start.container.DumpChildren()),
             static_cast<int>(start.offset), static_cast<LPCWSTR>(contents),
             static_cast<LPCWSTR>(end.container.DumpChildren()), static_cast<int>(end.offset));
}

void DRange::DumpContents(CString& out) const {
  out.Empty();
  if (!m_range) return;
  CComPtr<IHTMLDOMNode> fragment;
  // cloneContents copies the nodes; extractContents, as WrapInSpan uses it, would take them out of
  // the page.
  m_range->cloneContents(&fragment);
  out = CDOMNode(static_cast<IUnknown*>(fragment.p)).DumpChildren();
}
