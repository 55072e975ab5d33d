#pragma once
// CElementPtrA: the program's array of element wrappers. Every entry owns its own
// reference; removing an entry or destroying the array releases it. Entries added by
// these operations have automatic ids off. Identity is the same-object rule of the
// engine (one IUnknown per element).
#include "element/ElementPtr.h"
#include "platform/mfc/Array.h"

class CElementPtrA : public CArray<CElementPtr> {
 public:
  using CArray<CElementPtr>::Add;
  using CArray<CElementPtr>::InsertAt;

  // Appends a wrapper holding the element; a null element appends an empty entry.
  INT_PTR Add(IHTMLElement* element);
  // Inserts at the index (entries from there move up); at or beyond the end it
  // appends, filling the gap with empty entries. Nothing for a null element.
  void InsertAt(INT_PTR index, IHTMLElement* element);
  // Adds unless some entry holds the same element (a null element matches an empty entry).
  void AddUnique(IHTMLElement* element);
  // Adds the element behind any page object; nothing for null or a non-element.
  void AddDispatch(IUnknown* object);
  // Appends every element of the collection, in its order.
  void AddCollection(IHTMLElementCollection* collection);
  // 1 when some entry holds the object; empty entries and null never match.
  int Contains(IUnknown* object) const;
  // Writes the tags to the debug window, whose output goes nowhere.
  void DumpTags() const {}

  // ---- Operations over all entries (ElementPtrA_Operations.cpp) --------------------------------
  void FindWithTagClass(IHTMLElement** found) const;
  // Before the first entry that the element precedes in the document, else at the end.
  void InsertInDocumentOrder(IHTMLElement* element);
  // Both scan from the last entry and drop empty entries too.
  void RemoveNonVisual();
  void RemoveDetached();
  void GetCommonAncestor(CElementPtr& common) const;
  // The common ancestor, or its parent when that is entry 0 itself.
  void GetCommonContainer(CElementPtr& container) const;
  void SetRangeToCover(IUnknown* range) const;
  void ApplyStyleTextAll(LPCWSTR text) const;
  void ClearStyleAll() const;
  // An empty list clears the whole inline style of every entry.
  void RemoveDeclarationsAll(const CStrArray& properties) const;
  // Removes declarations despite its name: the name the range code calls.
  void ApplyDeclarationsAll(const CStrArray& properties) const { RemoveDeclarationsAll(properties); }
  void UnwrapRedundantSpans() const;
  // The document window of the first non-empty entry; null when there is none.
  HWND GetFirstDocumentHwnd() const;
  HWND FirstEntryDocumentFlag() const { return GetFirstDocumentHwnd(); }
  void AddClassNameAll(LPCWSTR name) const;
  void AddClassNameListAll(CStrArray& names) const;
  void RemoveClassNameListAll(const CStrArray& names) const;
  void SetClassNameListAll(const CStrArray& names) const;
  void RemoveClassAttributeAll() const;
  void RemoveClassNamesBelowAll(const CStrArray& names) const;
  // Removes the classes below each entry despite its name: the name the range code calls.
  void ApplyClassRuleAll(const CStrArray& names) const { RemoveClassNamesBelowAll(names); }
  // Writes the entries' outer HTML to the debug window, whose output goes nowhere.
  void DumpOuterHtml() const {}
};
