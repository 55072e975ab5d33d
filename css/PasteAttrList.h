#pragma once
// What the CSS parser's outputs need of the source view's styled-range list. The source
// view's list implements it; tests use their own.
#include "platform/base/Types.h"

class IPasteAttrList {
 public:
  virtual ~IPasteAttrList() = default;
  // Appends one styled range: start, end (exclusive), class name.
  virtual void AddEntry(int start, int end, LPCWSTR className) = 0;
  // Appends [first, last] (inclusive) as an entry; ignores negative or reversed ranges.
  virtual void AddRange(int first, int last, LPCWSTR className, LPCWSTR extra) = 0;
};
