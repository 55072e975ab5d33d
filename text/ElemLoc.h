#pragma once
// CElemLoc: a location in the design view, as the source view's element tree records it:
// a count of visible characters from the start of an element's text plus the blank units
// directly before the location, or (when a second element, the child before the place, is
// set) a count from the end of that element, and then the count from the element's start is
// not made (0): on a large page it would measure megabytes of children. It points to the text
// analyses but does not own them; the element tree does.
#include "platform/com/ComPtr.h"
#include "platform/mfc/String.h"

class CHtmlEscInfo;

class CElemLoc {
 public:
  CElemLoc() = default;
  CElemLoc(const CElemLoc& other) = default;
  CElemLoc& operator=(const CElemLoc& other) = default;

  // The element's tag name; empty without an element.
  CString GetTagName() const;

  CComPtr<IUnknown> element;
  int visible = 0;
  int blanks = 0;
  CHtmlEscInfo* analysis = nullptr;
  CComPtr<IUnknown> element2;
  int visible2 = 0;
  CHtmlEscInfo* analysis2 = nullptr;
  int node = -1;
  int node2 = -1;
};
