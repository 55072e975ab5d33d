#pragma once
// DPaste: applies, clears or pastes declarations and class names over a DOM range of the
// design page. The range is cut into pieces at element boundaries, every piece is wrapped in
// a new SPAN that receives the style or class, each SPAN is lifted out of a plain SPAN that
// directly encloses it, and the changed part of the page is tidied: empty spans removed,
// equal neighbouring spans merged, bare spans unwrapped, duplicated ids renumbered.
// Made on the stack for one command; no state between calls; UI thread only.
//
// mode: 1, 2 or 3, the penetration level of CPaste; any other value applies no mode step.
// Ranges pass as any object and are queried for IHTMLDOMRange: a null range or one that is
// not a DOM range does nothing. Steps already taken stay in the page.
#include "design/Paste.h"

class DPaste : public CPaste {
 public:
  // The text of the range gets the CSS declaration text.
  void ApplyStyleToRange(IUnknown* range, LPCWSTR declarations, int mode);
  void ApplyStyleToElement(IHTMLElement* element, LPCWSTR declarations, int mode);
  // The listed properties (all inline styles for an empty list) leave the styled text.
  void ClearStylesInRange(IUnknown* range, const CStrArray& properties);
  // The text of the range gets exactly the listed class names; with an id prefix, the
  // duplicated ids that the splits made are renumbered afterwards.
  void PasteClassToRange(IUnknown* range, const CStrArray& classNames, int mode, LPCWSTR idPrefix, int keepClasses);
  void RemoveClassesOverRange(IUnknown* range, const CStrArray& classNames, LPCWSTR idPrefix);
  // Wraps the range, adds the class name to the spans and spreads it by the mode, without
  // lifting or tidying.
  void AddClassToRange(IUnknown* range, LPCWSTR className, int mode);

  // ---- Steps -----------------------------------------------------------------------------------
  void WrapRangeInSpans(CElementPtrA& out, IUnknown* range);
  // forceSplit 1 always splits; 0 offers a span for push-down first. liftFlag and
  // keepClasses go to the split (class names are copied only for 1 and 0) and keepClasses
  // to push-down (replace the children's class names, or add to them).
  void LiftNestedSpansAll(const CElementPtrA& spans, CElementPtrA& lifted, CElementPtrA& rest, int forceSplit,
                          int liftFlag, int keepClasses);
  void LiftNestedSpans(IUnknown* node, CElementPtrA& lifted, CElementPtrA& rest, int forceSplit, int liftFlag,
                       int keepClasses);
  void LiftNestedSpansInto(IUnknown* node, CElementPtrA& list, int forceSplit, int liftFlag, int keepClasses);
  // 1 when the span was removed or handed to its child elements.
  int PushDownSpan(IUnknown* node, int keepClasses);
  void SplitOrPushDown(IUnknown* node, IHTMLDOMNode** lifted, IHTMLDOMNode** rest, int forceSplit, int liftFlag,
                       int keepClasses);
  void LiftSpan(IUnknown* node, IHTMLDOMNode** lifted, IHTMLDOMNode** rest, int liftFlag, int keepClasses);
  void MergeSpanPair(IUnknown* left, IUnknown* right);
  void RemoveEmptySpans(IUnknown* node);
  void MergeAdjacentSpans(IUnknown* node);
  void UnwrapBareSpans(IUnknown* node);
  void RenumberDuplicateIds(LPCWSTR prefix, IUnknown* element);
  // Every span and every element below it loses the listed class names.
  void ApplyClassRule(CElementPtrA& spans, const CStrArray& classNames);
};
