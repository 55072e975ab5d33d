// CPaste between two markup pointers: widening a range, walking the elements that lie wholly
// inside it, splitting SPAN chains at its ends, and the class and style operations built on
// them. UI thread only, like every use of the page.
#include <functional>

#include "design/Paste.h"
#include "document/DOMNode.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "platform/com/ComBSTR.h"
#include "text/StrArray.h"

namespace {

BOOL IsLeft(IMarkupPointer* a, IMarkupPointer* b) {
  BOOL left = FALSE;
  if (FAILED(a->IsLeftOf(b, &left))) return FALSE;
  return left;
}

BOOL IsLeftOrEqual(IMarkupPointer* a, IMarkupPointer* b) {
  BOOL left = FALSE;
  if (FAILED(a->IsLeftOfOrEqualTo(b, &left))) return FALSE;
  return left;
}

void StepRight(IMarkupPointer* pointer) { pointer->Right(TRUE, nullptr, nullptr, nullptr, nullptr); }

// A wrapper that owns its own engine pointer at the place of the given one.
CMarkupPtr CopyOf(IMarkupPointer* pointer) {
  CMarkupPtr source;
  source.m_pointer = pointer;
  return CMarkupPtr(source);
}

// Runs the step on every element that lies wholly between the two pointers, in document
// order. The walk goes on into each element it found, so that the elements inside it are
// found too. A step that answers true has taken the element's tags out of the page: the
// walking pointer already stands in front of its former content, which is walked from there.
void ForEachWholeElement(IMarkupPointer* start, IMarkupPointer* end,
                         const std::function<bool(const CElementPtr&)>& step) {
  CMarkupPtr walk = CopyOf(start);
  if (walk.IsEmpty() || !end) return;
  CElementPtr element;
  while (CPaste::NextWholeElement(walk, end, element)) {
    // An element that claims to be gone but still has a parent is stepped over, so that the
    // walk always moves on.
    const bool gone = step(element);
    CComQIPtr<IHTMLDOMNode> node(element.m_element.p);
    if (!gone || (node && engine_com::ParentNodeOf(node))) StepRight(walk);
  }
}

// A split marker at the pointer; the pointer stays in front of it.
void Mark(IMarkupPointer* pointer, LPCWSTR suffix) {
  CMarkupPtr place;
  place.m_pointer = pointer;
  place.MarkSplitPoint(suffix);
}

bool IsEmptyHalf(IHTMLElement* half) {
  CDOMNode node(static_cast<IUnknown*>(half));
  return node.IsEmpty() || node.IsEmptyContent();
}

// Every element of the subtree with an id, the root included.
void CollectIds(const CElementPtr& root, CStrArray& ids) {
  if (root.IsEmpty()) return;
  if (!root.GetId().IsEmpty()) ids.AddUnique(root.GetId().GetString());
  CElementPtrA all;
  all.AddCollection(engine_com::AllOf(root));
  for (INT_PTR i = 0; i < all.GetSize(); ++i)
    if (!all[i].GetId().IsEmpty()) ids.AddUnique(all[i].GetId().GetString());
}

// The second half of a split is a copy of the SPANs on the path: ids that the first half
// keeps are taken off it, so that no id names two elements.
void DropCopiedIds(const CElementPtr& kept, const CElementPtr& copy) {
  CStrArray ids;
  CollectIds(kept, ids);
  if (ids.GetSize() == 0 || copy.IsEmpty()) return;
  CElementPtrA all;
  all.Add(copy.m_element.p);
  all.AddCollection(engine_com::AllOf(copy));
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    const CString id = all[i].GetId();
    if (!id.IsEmpty() && ids.Find(id.GetString()) >= 0) all[i].RemoveAttribute(u"id");
  }
}

// The SPAN chain at the pointer, innermost first.
void AddSpanChain(IMarkupPointer* pointer, CElementPtrA& elements) {
  CComPtr<IHTMLElement> scope;
  if (!pointer || FAILED(pointer->CurrentScope(&scope))) return;
  CElementPtr element(scope.p);
  while (!element.IsEmpty() && element.IsTag(u"span")) {
    elements.AddUnique(element.m_element);
    element = CElementPtr(engine_com::ParentElementOf(element));
  }
}

}  // namespace

void CPaste::ExpandStart(IMarkupPointer* start) {
  CMarkupPtr pointer;
  pointer.m_pointer = start;
  pointer.MoveOutLeft();
}

void CPaste::ExpandEnd(IMarkupPointer* end) {
  CMarkupPtr pointer;
  pointer.m_pointer = end;
  pointer.MoveOutRight();
}

int CPaste::NextWholeElement(IMarkupPointer* walk, IMarkupPointer* end, CElementPtr& element) {
  element = CElementPtr();
  if (!walk || !end) return 0;
  while (IsLeft(walk, end)) {
    MARKUP_CONTEXT_TYPE context = CONTEXT_TYPE_None;
    CComPtr<IHTMLElement> next;
    if (FAILED(walk->Right(FALSE, &context, &next, nullptr, nullptr))) return 0;
    switch (context) {
      case CONTEXT_TYPE_Text:
        StepRight(walk);
        // A text run that reaches past the end: nothing whole is left in the range.
        if (!IsLeft(walk, end)) {
          walk->MoveToPointer(end);
          return 0;
        }
        break;
      case CONTEXT_TYPE_ExitScope:
        StepRight(walk);
        break;
      case CONTEXT_TYPE_EnterScope: {
        if (!next) return 0;
        CMarkupPtr after = CopyOf(walk);
        if (after.IsEmpty() || FAILED(after->MoveAdjacentToElement(next, ELEM_ADJ_AfterEnd))) return 0;
        if (IsLeftOrEqual(after, end)) {
          element = CElementPtr(next.p);
          return 1;
        }
        // The element reaches past the end: only elements inside it can lie in the range.
        StepRight(walk);
        break;
      }
      case CONTEXT_TYPE_NoScope:
        if (!next) return 0;
        element = CElementPtr(next.p);
        return 1;
      default:
        return 0;
    }
  }
  return 0;
}

int CPaste::FindOuterSpan(IMarkupPointer* pointer, CElementPtr& head) {
  head = CElementPtr();
  CComPtr<IHTMLElement> scope;
  if (!pointer || FAILED(pointer->CurrentScope(&scope)) || !scope) return 0;
  CElementPtr element(scope.p);
  if (!element.IsTag(u"span")) return 0;
  for (;;) {
    CElementPtr parent(engine_com::ParentElementOf(element));
    if (parent.IsEmpty() || !parent.IsTag(u"span")) break;
    element = parent;
  }
  head = element;
  return 1;
}

int CPaste::SplitSpansAtPointer(IMarkupPointer* pointer) {
  CElementPtr head;
  if (!FindOuterSpan(pointer, head)) return 1;
  if (m_idPrefixSwitch) head.SetIdPrefix(m_idPrefix.GetString());
  // Text split into neighbouring nodes (where a marker was taken out) is joined first: the
  // halves are cut from the text runs on either side of the pointer.
  head.Normalize();
  CComPtr<IHTMLElement> first, second;
  head.MergeOrSplitWith(pointer, &first, &second);
  if (!first) return 1;  // nothing could be copied: the chain stays whole
  // A pointer at the very start or end of the chain's content needs no split: it goes
  // outside the chain on that side, and no empty SPAN is left behind.
  if (IsEmptyHalf(first) || IsEmptyHalf(second)) {
    pointer->MoveAdjacentToElement(head, IsEmptyHalf(first) ? ELEM_ADJ_BeforeBegin : ELEM_ADJ_AfterEnd);
    pointer->SetGravity(POINTER_GRAVITY_Right);
    return 1;
  }
  // Without automatic numbering the second half would repeat the ids of the first.
  if (!m_idPrefixSwitch) DropCopiedIds(CElementPtr(first.p), CElementPtr(second.p));
  // Cutting leaves empty text nodes where a half begins or ends at a tag.
  CElementPtr(first.p).Normalize();
  CElementPtr(second.p).Normalize();
  head.InsertAfter(second);
  pointer->MoveAdjacentToElement(head, ELEM_ADJ_AfterEnd);
  pointer->SetGravity(POINTER_GRAVITY_Right);
  head.ReplaceWith2(first);
  return 1;
}

int CPaste::SplitSpansAtRange(IMarkupPointer* start, IMarkupPointer* end) {
  if (!start || !end) return 0;
  CElementPtr startHead, endHead;
  FindOuterSpan(start, startHead);
  FindOuterSpan(end, endHead);
  if (!startHead.IsEmpty() && !endHead.IsEmpty() && engine_com::SameObject(startHead, endHead))
    return SplitSpanTwice(start, end, startHead);
  const int first = SplitSpansAtPointer(start);
  const int second = SplitSpansAtPointer(end);
  return first == 1 && second == 1 ? 1 : 0;
}

int CPaste::SplitSpanTwice(IMarkupPointer* start, IMarkupPointer* end, IHTMLElement*) {
  CElementPtr head;
  FindOuterSpan(start, head);
  CElementPtr parent(engine_com::ParentElementOf(head));
  if (parent.IsEmpty()) return 0;
  // A marker keeps the other end's place while the chain is rebuilt around one end.
  Mark(end, u"");
  if (!SplitSpansAtPointer(start)) return 0;
  if (!parent.TakeSplitMarker(end, u"")) return 0;
  Mark(start, u"");
  if (!SplitSpansAtPointer(end)) return 0;
  return parent.TakeSplitMarker(start, u"") ? 1 : 0;
}

int CPaste::ClearClassesBetween(IMarkupPointer* start, IMarkupPointer* end, IHTMLElement* within) {
  if (!start || !end) return 0;
  if (within) {
    CElementPtr root(within);
    Mark(start, u"1");
    Mark(end, u"2");
    if (!SplitSpansAtRange(start, end)) return 0;
    if (!root.TakeSplitMarker(start, u"1")) return 0;
    if (!root.TakeSplitMarker(end, u"2")) return 0;
  } else if (!SplitSpansAtRange(start, end)) {
    return 0;
  }
  ExpandStart(start);
  ExpandEnd(end);
  ForEachWholeElement(start, end, [](const CElementPtr& element) {
    // The attribute goes rather than staying empty, so that a SPAN that held only a class
    // shows a bare start tag and is unwrapped.
    element.RemoveClassAttribute();
    return UnwrapIfBareSpan(element) == 1;
  });
  return 1;
}

void CPaste::RemoveClassBetween(IMarkupPointer* start, IMarkupPointer* end, LPCWSTR name) {
  if (!start || !end) return;
  ExpandStart(start);
  ExpandEnd(end);
  // The names outside the range stay even when a chain could not be split: the walk below
  // only reaches elements that lie wholly inside.
  SplitSpansAtRange(start, end);
  ForEachWholeElement(start, end, [name](const CElementPtr& element) {
    element.RemoveClassName(name ? name : u"");
    return UnwrapIfBareSpan(element) == 1;
  });
}

void CPaste::CollectElementsBetween(IMarkupPointer* start, IMarkupPointer* end, CElementPtrA& elements) {
  if (!start || !end) return;
  ExpandStart(start);
  ExpandEnd(end);
  AddSpanChain(start, elements);
  AddSpanChain(end, elements);
  ForEachWholeElement(start, end, [&elements](const CElementPtr& element) {
    elements.AddUnique(element.m_element);
    return false;
  });
}

void CPaste::CopyInlineStylesBetween(IMarkupPointer* start, IMarkupPointer* end, CStrArray& styles) {
  if (!start || !end) return;
  ExpandStart(start);
  ExpandEnd(end);
  ForEachWholeElement(start, end, [&styles](const CElementPtr& element) {
    // An element without a style object (a comment) is passed over: the elements behind it
    // still count.
    CComPtr<IHTMLStyle> style;
    if (FAILED(element->get_style(&style)) || !style) return false;
    CComBSTR text;
    style->get_cssText(&text);
    CString css(text ? static_cast<BSTR>(text) : u"");
    CString trimmed = css;
    trimmed.Trim();
    if (!trimmed.IsEmpty()) styles.AddUnique(css.GetString());
    return false;
  });
}

void CPaste::MakeUniqueClassName(CString& name, CStrArray& names) {
  for (int n = 1;; ++n) {
    name.Format(u"%s%d", u"new_class", n);
    if (names.Find(name.GetString()) < 0) break;
  }
  names.AddStr(name.GetString());
}
