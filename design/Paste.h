#pragma once
// CPaste: makes a style or a class, once written onto a list of page elements, show on that
// part of the page and nowhere else: it spreads declarations or class names into the
// neighbourhood of each element as far as a penetration level asks, cleans the children of
// declarations and presentational attributes that would hide the new style, and undoes SPAN
// nesting at the ends of a range. Built on the stack for one command; UI thread only.
//
// Penetration levels: 1 cleans the children; 2 also writes the declarations (class names)
// into the nearest table parts below and, for styles, into every direct child with an id
// or a class; 3 writes them into every direct child but BR and unwraps an element that
// holds no text of its own. Any other level spreads nothing.
#include "platform/engine/dom/HtmlInterfaces.h"
#include "platform/engine/positions/MarkupInterfaces.h"
#include "platform/mfc/String.h"

class CElementPtr;
class CElementPtrA;
class CStrArray;

class CPaste {
 public:
  CPaste() = default;
  CPaste(const CPaste&) = delete;
  CPaste& operator=(const CPaste&) = delete;
  virtual ~CPaste() = default;

  void SpreadStyle1(CElementPtrA& elements, LPCWSTR declarations);
  void SpreadStyle2(CElementPtrA& elements, LPCWSTR declarations);
  void SpreadStyle3(CElementPtrA& elements, LPCWSTR declarations);
  void SpreadClass1(CElementPtrA& elements, const CStrArray& names);
  void SpreadClass2(CElementPtrA& elements, const CStrArray& names);
  void SpreadClass3(CElementPtrA& elements, const CStrArray& names);
  // Entries are "property:value"; an entry without a colon is ignored. Only the property
  // names matter: each element's children lose those declarations.
  void SpreadStyleClear(CElementPtrA& elements, const CStrArray& declarations);

  // Lifts a SPAN out of its parent SPAN (a parent with no attributes but style, id and
  // class): the parent keeps what precedes it, a copy of the span with the parent's style
  // under its own takes its content, and a copy of the parent takes what follows. Both
  // outputs are empty when nothing was done; the second also when nothing followed.
  // addClasses non-zero with replaceClasses zero gives the lifted copy the parent's and
  // the span's class names.
  void LiftSpanOutOfParent(IHTMLElement* span, CElementPtr& lifted, CElementPtr& rest, int addClasses,
                           int replaceClasses);
  // 1 when the node has at least one child and every child is an element.
  static int HasOnlyElementChildren(IUnknown* node);
  // Hands the SPAN's declarations and class names (added, or replacing the children's own
  // when replaceClasses is non-zero) to its child elements and unwraps it.
  void DissolveSpan(IHTMLElement* span, int replaceClasses);
  // Every listed element inside a SPAN is lifted out of it; the new elements are appended.
  virtual void SplitElementsAtRange(CElementPtrA& elements);
  // Unwraps the element when it is a SPAN (FONT) whose start tag shows no attribute; 1 when
  // it did.
  static int UnwrapIfBareSpan(IHTMLElement* element);
  static int UnwrapIfBareFont(IHTMLElement* element);

  // ---- Between two markup pointers (Paste_Ranges.cpp) ----------------------------------------
  // A range is a start and an end pointer of one document, the start not right of the end;
  // the operations move the caller's pointers (widening, splitting) in place.
  //
  // Widening: the start moves left past the start tags of elements that begin right at it
  // (and past comments), the end right past the end tags of elements that end right at it,
  // so that an element selected exactly from its start to its end lies inside the range.
  static void ExpandStart(IMarkupPointer* start);
  static void ExpandEnd(IMarkupPointer* end);
  // 1 with the next element, in document order, that lies wholly between the walking
  // pointer and the end, the walking pointer left in front of it; 0 when there is none.
  static int NextWholeElement(IMarkupPointer* walk, IMarkupPointer* end, CElementPtr& element);
  // 1 with the outermost SPAN of the run of nested SPANs around the pointer; 0 (empty) when
  // the pointer's innermost element is missing or not a SPAN.
  static int FindOuterSpan(IMarkupPointer* pointer, CElementPtr& head);
  // Splits the SPAN chain around the pointer in two, the pointer left between the halves.
  int SplitSpansAtPointer(IMarkupPointer* pointer);
  // Splits the SPAN chains at both ends so that the part inside the range stands in SPANs of
  // its own; 0 when a pointer is missing or a step failed.
  int SplitSpansAtRange(IMarkupPointer* start, IMarkupPointer* end);
  // Both ends inside one chain (its outermost SPAN is found again from the start).
  int SplitSpanTwice(IMarkupPointer* start, IMarkupPointer* end, IHTMLElement* head);
  // Takes the class attribute off every element in the range (a SPAN left bare goes). With
  // an element, the ends are found again below it after the splitting. 0 when the splitting
  // failed; the classes are then untouched.
  int ClearClassesBetween(IMarkupPointer* start, IMarkupPointer* end, IHTMLElement* within);
  // Removes the class name from every element in the range (the attribute goes when no name
  // is left; a SPAN left bare goes).
  void RemoveClassBetween(IMarkupPointer* start, IMarkupPointer* end, LPCWSTR name);
  // Adds the SPAN chains at both ends and every element in the range, each once. Nothing in
  // the page changes.
  void CollectElementsBetween(IMarkupPointer* start, IMarkupPointer* end, CElementPtrA& elements);
  // Adds the inline style text of every element in the range that has one, each text once.
  void CopyInlineStylesBetween(IMarkupPointer* start, IMarkupPointer* end, CStrArray& styles);
  // The first "new_class1", "new_class2", ... that no entry equals; it is also appended.
  static void MakeUniqueClassName(CString& name, CStrArray& names);

 protected:
  // When the switch is on, a SPAN split at a pointer numbers the ids of its new half with
  // the prefix; DPaste sets the prefix alone so that its lifts renew automatic ids.
  int m_idPrefixSwitch = 0;
  CString m_idPrefix;
};
