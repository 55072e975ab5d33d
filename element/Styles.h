#pragma once
// One style row of an element as the analysis window lists it, and the array of rows:
// four texts in this order, the property name, its inline value, its current
// (cascaded) value and its runtime value. The element toolkit searches such rows;
// the analysis window fills them.
#include "platform/mfc/Array.h"
#include "platform/mfc/String.h"

struct Styles {
  CString name;
  CString inlineValue;
  CString currentValue;
  CString runtimeValue;
};

class style_array : public CArray<Styles> {};
