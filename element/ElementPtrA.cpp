/*
 * Puts elements into the array by wrapping each in a CElementPtr, so that the entry holds a
 * reference of its own. AddUnique, AddDispatch and AddCollection all end in Add; AddUnique alone
 * refuses duplicates.
 */
#include "element/ElementPtrA.h"

#include "element/EngineCom.h"

INT_PTR CElementPtrA::Add(IHTMLElement* element) { return CArray<CElementPtr>::Add(CElementPtr(element)); }

void CElementPtrA::InsertAt(INT_PTR index, IHTMLElement* element) {
  if (!element || index < 0) return;
  if (index >= GetSize()) {
    // With 2 entries and index 4, the array grows to 5: entries 2 and 3 are empty and the element
    // becomes entry 4.
    SetAtGrow(index, CElementPtr(element));
    return;
  }
  CArray<CElementPtr>::InsertAt(index, CElementPtr(element));
}

void CElementPtrA::AddUnique(IHTMLElement* element) {
  for (const CElementPtr& entry : *this)
    if (engine_com::SameObject(entry.m_element, element)) return;
  Add(element);
}

void CElementPtrA::AddDispatch(IUnknown* object) {
  CElementPtr element(object);
  if (element.m_element) Add(element.m_element.p);
}

void CElementPtrA::AddCollection(IHTMLElementCollection* collection) {
  if (!collection) return;
  const LONG length = engine_com::CollectionLength(collection);
  for (LONG i = 0; i < length; ++i)
    if (CComPtr<IHTMLElement> element = engine_com::CollectionElement(collection, i)) Add(element.p);
}

int CElementPtrA::Contains(IUnknown* object) const {
  for (const CElementPtr& entry : *this)
    if (entry.IsSameObject(object)) return 1;
  return 0;
}
