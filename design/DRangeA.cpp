/*
 * Gathers the elements of several ranges by passing one list through them.
 */
#include "design/DRangeA.h"

#include "element/ElementPtrA.h"

void DRangeA::CollectCommonAncestorElementsAll(CElementPtrA& out) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).CollectCommonAncestorElements(out);
}
