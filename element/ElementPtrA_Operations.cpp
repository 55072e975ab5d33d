// Operations of the element array over all its entries: pruning, the element that holds
// them all, a DOM range over them, placing by document order and applying one element
// operation to every entry. Empty entries are passed to the element operations, which do
// nothing for them.
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"
#include "text/StrArray.h"

using engine_com::ParentElementOf;
using engine_com::SameObject;

// Takes the first entry carrying the class word, so array order decides between several. The
// caller must release the element returned; without a match the result is null.
void CElementPtrA::FindWithTagClass(IHTMLElement** found) const {
  if (!found) return;
  *found = nullptr;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (!GetAt(i).HasClassWord(u"tag")) continue;
    *found = GetAt(i).m_element;
    // The assignment above copies a bare pointer, which carries no reference, so the caller's one
    // is taken here.
    if (*found) (*found)->AddRef();
    return;
  }
}

// Relies on the entries already being in document order, since the scan stops at the first entry
// that the element precedes. An element already in the array is not filtered out.
void CElementPtrA::InsertInDocumentOrder(IHTMLElement* element) {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).IsPrecededBy(element)) {
      InsertAt(i, element);
      return;
    }
  }
  Add(element);
}

void CElementPtrA::RemoveNonVisual() {
  // Runs backwards because RemoveAt moves later entries down: after removing entry 2, the old
  // entry 3 sits at 2 and was already tested. A forward loop would skip it.
  for (INT_PTR i = GetSize() - 1; i >= 0; --i)
    if (!GetAt(i).IsVisualBodyElement()) RemoveAt(i);
}

void CElementPtrA::RemoveDetached() {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i)
    if (GetAt(i).IsDetached()) RemoveAt(i);
}

// Folds the array from the left: the ancestor found so far is paired with the next entry. A pair
// that yields nothing leaves the accumulator as it was. An empty array leaves the argument
// untouched, and otherwise its element alone is replaced, not its id flag or prefix.
void CElementPtrA::GetCommonAncestor(CElementPtr& common) const {
  if (GetSize() == 0) return;
  CElementPtr accumulator(GetAt(0).m_element);
  for (INT_PTR i = 1; i < GetSize(); ++i) {
    CElementPtr found;
    accumulator.GetCommonAncestor(GetAt(i).m_element, found);
    if (!found.IsEmpty()) accumulator = CElementPtr(found.m_element);
  }
  common.m_element = accumulator.m_element;
}

void CElementPtrA::GetCommonContainer(CElementPtr& container) const {
  CElementPtr common;
  GetCommonAncestor(common);
  if (common.IsEmpty()) return;
  // With a single entry the common ancestor is that entry itself, so its parent is the answer.
  // Only entry 0 is compared.
  if (SameObject(common.m_element, GetAt(0).m_element))
    container.m_element = ParentElementOf(common.m_element);
  else
    container.m_element = common.m_element;
}

void CElementPtrA::SetRangeToCover(IUnknown* object) const {
  CComPtr<IHTMLDOMRange> range;
  if (object) object->QueryInterface(IID_IHTMLDOMRange, reinterpret_cast<void**>(&range));
  if (!range || GetSize() == 0) return;
  CComQIPtr<IHTMLDOMNode> first(GetAt(0).m_element.p);
  if (!first) return;
  range->selectNode(first);
  // The clone serves as a second range to select each entry in turn, so the range being built
  // keeps its boundaries for the comparison.
  CComPtr<IHTMLDOMRange> scratch;
  range->cloneRange(&scratch);
  if (!scratch) return;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CComQIPtr<IHTMLDOMNode> node(GetAt(i).m_element.p);
    if (!node || FAILED(scratch->selectNode(node))) continue;
    // Widen the range to the earlier start and the later end.
    LONG order = 0;
    // A positive order means the range starts after the entry; a negative one below means it ends
    // before the entry does. If the range covers child 3 of a parent (offsets 3 to 4) and the
    // entry is child 1 (1 to 2), the start moves to 1 and the end stays at 4.
    if (SUCCEEDED(range->compareBoundaryPoints(START_TO_START, scratch, &order)) && order > 0) {
      CComPtr<IHTMLDOMNode> container;
      LONG offset = 0;
      scratch->get_startContainer(&container);
      scratch->get_startOffset(&offset);
      range->setStart(container, offset);
    }
    if (SUCCEEDED(range->compareBoundaryPoints(END_TO_END, scratch, &order)) && order < 0) {
      CComPtr<IHTMLDOMNode> container;
      LONG offset = 0;
      scratch->get_endContainer(&container);
      scratch->get_endOffset(&offset);
      range->setEnd(container, offset);
    }
  }
}

void CElementPtrA::ApplyStyleTextAll(LPCWSTR text) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).ApplyStyleText(text);
}

void CElementPtrA::ClearStyleAll() const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).ClearStyle();
}

void CElementPtrA::RemoveDeclarationsAll(const CStrArray& properties) const {
  if (properties.GetSize() == 0) ClearStyleAll();
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).RemoveDeclarations(properties);
}

// In an array kept in document order, going backwards reaches an inner span before the span around
// it. The entries stay in the array whatever happens to their elements.
void CElementPtrA::UnwrapRedundantSpans() const {
  for (INT_PTR i = GetSize() - 1; i >= 0; --i) GetAt(i).UnwrapRedundantSpan();
}

void CElementPtrA::AddClassNameAll(LPCWSTR name) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).AddClassName(name);
}

// The same modifiable list goes to each entry in turn, so a change one call makes to it is seen by
// the next.
void CElementPtrA::AddClassNameListAll(CStrArray& names) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).AddClassNameList(names);
}

void CElementPtrA::RemoveClassNameListAll(const CStrArray& names) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).RemoveClassNameList(names);
}

void CElementPtrA::SetClassNameListAll(const CStrArray& names) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).SetClassNameList(names);
}

void CElementPtrA::RemoveClassAttributeAll() const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).RemoveClassAttribute();
}

void CElementPtrA::RemoveClassNamesBelowAll(const CStrArray& names) const {
  for (INT_PTR i = 0; i < GetSize(); ++i) GetAt(i).RemoveClassNamesBelow(names);
}
