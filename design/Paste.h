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
  void SpreadClass1(CElementPtrA& elements, const CStrArray& names) {}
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

 protected:
  int m_idPrefixSwitch = 0;
  CString m_idPrefix;
};
