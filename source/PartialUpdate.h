#pragma once
// CPartialUpdate: carries one element's change from the design page to the source text by
// regenerating the source of the nearest element the element tree knows. Stateless; callers
// create it on the stack for one call.
//
// Threads: UI thread only.
struct IHTMLElement;

class CPartialUpdate {
 public:
  // 1 when a source text was regenerated; the new and the old node index of the regenerated
  // element are then set (they are untouched on 0).
  int UpdateSourceOfElement(IHTMLElement* element, int& newIndex, int& oldIndex);
};
