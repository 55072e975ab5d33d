#pragma once
// DRangeA: an array of DRange values, each entry holding its own reference to its range;
// the pieces of a range collected without wrapping them.
#include "design/DRange.h"
#include "platform/mfc/Array.h"

class DRangeA : public CArray<DRange> {
 public:
  // Every entry's elements below its common ancestor, first entry to last, no duplicates.
  void CollectCommonAncestorElementsAll(CElementPtrA& out) const;
};
