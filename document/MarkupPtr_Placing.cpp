// Placing a markup pointer at DOM boundaries, at the BODY's ends and beside elements found
// by id, tests of what lies between two pointers, and the consumption of comment markers.
#include "document/MarkupPtr.h"

#include <algorithm>

#include "document/DOMNode.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "element/EngineCom.h"

using engine_com::SameObject;

namespace {

CComPtr<IHTMLElement> ScopeOf(IMarkupPointer* pointer) {
  CComPtr<IHTMLElement> scope;
  if (pointer) pointer->CurrentScope(&scope);
  return scope;
}

}  // namespace

void CMarkupPtr::GetDocument(CDocHelper& document) const {
  document.m_document.Release();
  if (!m_pointer) return;
  CComPtr<IMarkupContainer> container;
  m_pointer->GetContainer(&container);
  if (!container) return;
  container->OwningDoc(&document.m_document);
}

void CMarkupPtr::GetBody(CElementPtr& body) const {
  body.m_element.Release();
  CDocHelper document;
  GetDocument(document);
  document.GetBody(body);
}

void CMarkupPtr::MoveToDomBoundary(IHTMLDOMNode* container, int offset) {
  if (!container) return;
  if (!m_pointer && CreateForNode(container) != 0) return;
  const CDOMNode node(container);
  const int count = node.GetChildCount();
  if (node.IsElement()) {
    CComQIPtr<IHTMLElement> element(container);
    if (offset == 0) {
      m_pointer->MoveAdjacentToElement(element, ELEM_ADJ_AfterBegin);
      return;
    }
    if (offset == count) {
      m_pointer->MoveAdjacentToElement(element, ELEM_ADJ_BeforeEnd);
      return;
    }
    CComPtr<IHTMLDOMNode> at, before;
    node.GetChildAt(offset, &at);
    node.GetChildAt(offset - 1, &before);
    if (CComQIPtr<IHTMLElement> child = CDOMNode(at.p).IsElement() ? at.p : nullptr)
      m_pointer->MoveAdjacentToElement(child, ELEM_ADJ_BeforeBegin);
    else if (CComQIPtr<IHTMLElement> previous = CDOMNode(before.p).IsElement() ? before.p : nullptr)
      m_pointer->MoveAdjacentToElement(previous, ELEM_ADJ_AfterEnd);
    else if (at)
      // Between two texts (as after typing beside a line break): the place where the later
      // one begins, else the pointer would stay wherever it stood before.
      MoveToDomBoundary(at, 0);
    return;
  }
  CElementPtr parent;
  node.ToElement(parent);
  if (!parent.m_element) return;
  CElementPtr sibling;
  node.GetPrevElementSibling(sibling);
  // The characters from the end of the preceding element (or the start of the parent) to the
  // boundary: those of the texts between them and of the boundary's own text before it. Only
  // non-elements lie between, so they are added up from the siblings; reading them as a range
  // would walk all of the parent (the whole page, for a boundary in BODY's own text).
  int passed = node.IsText() ? std::min(offset, node.GetTextLength()) : 0;
  CComPtr<IHTMLDOMNode> between;
  container->get_previousSibling(&between);
  while (between && !(sibling.m_element && SameObject(between, sibling.m_element))) {
    const CDOMNode text(between.p);
    if (text.IsText()) passed += text.GetTextLength();
    CComPtr<IHTMLDOMNode> previous;
    between->get_previousSibling(&previous);
    between = previous;
  }
  if (sibling.m_element)
    m_pointer->MoveAdjacentToElement(sibling.m_element, ELEM_ADJ_AfterEnd);
  else
    m_pointer->MoveAdjacentToElement(parent.m_element, ELEM_ADJ_AfterBegin);
  MoveNextChars(passed);
}

void CMarkupPtr::MoveNextChars(int n) {
  if (!m_pointer) return;
  for (int i = 0; i < n; ++i) m_pointer->MoveUnit(MOVEUNIT_NEXTCHAR);
}

void CMarkupPtr::MoveInsideBodyStart() {
  CElementPtr body;
  GetBody(body);
  if (body.m_element) m_pointer->MoveAdjacentToElement(body.m_element, ELEM_ADJ_AfterBegin);
}

void CMarkupPtr::MoveInsideBodyEnd() {
  CElementPtr body;
  GetBody(body);
  if (body.m_element) m_pointer->MoveAdjacentToElement(body.m_element, ELEM_ADJ_BeforeEnd);
}

void CMarkupPtr::MoveAfterElementWithId(LPCWSTR id) {
  CDocHelper document;
  GetDocument(document);
  CElementPtr element;
  document.GetElementById(id, element);
  if (element.m_element) m_pointer->MoveAdjacentToElement(element.m_element, ELEM_ADJ_AfterEnd);
}

void CMarkupPtr::MoveBeforeElementWithId(LPCWSTR id) {
  CDocHelper document;
  GetDocument(document);
  CElementPtr element;
  document.GetElementById(id, element);
  if (element.m_element) m_pointer->MoveAdjacentToElement(element.m_element, ELEM_ADJ_BeforeBegin);
}

void CMarkupPtr::KeepInsideBody(int backward) {
  if (!m_pointer) return;
  CElementPtr body;
  GetBody(body);
  if (!body.m_element) return;
  CMarkupPtr start, end;
  if (start.CreateInSameDocument(*this) != 0 || end.CreateInSameDocument(*this) != 0) return;
  start->MoveAdjacentToElement(body.m_element, ELEM_ADJ_AfterBegin);
  end->MoveAdjacentToElement(body.m_element, ELEM_ADJ_BeforeEnd);
  BOOL afterStart = FALSE, beforeEnd = FALSE;
  m_pointer->IsRightOfOrEqualTo(start.m_pointer, &afterStart);
  m_pointer->IsLeftOfOrEqualTo(end.m_pointer, &beforeEnd);
  if (afterStart && beforeEnd) return;
  if (backward) {
    MoveInsideBodyStart();
    return;
  }
  MoveInsideBodyEnd();
  m_pointer->MoveUnit(MOVEUNIT_PREVCHAR);
}

BOOL CMarkupPtr::HasSameScope(IMarkupPointer* other) const {
  CComPtr<IHTMLElement> mine = ScopeOf(m_pointer), theirs = ScopeOf(other);
  return mine && theirs && SameObject(mine, theirs) ? TRUE : FALSE;
}

BOOL CMarkupPtr::IsTextOnlySpanTo(IMarkupPointer* other) const {
  if (!m_pointer || !other || !HasSameScope(other)) return FALSE;
  const CElementPtr scope(ScopeOf(m_pointer));
  if (!scope.HasChildElements()) return TRUE;
  CElementPtr a, b;
  scope.FindLastChildBefore(m_pointer, a);
  scope.FindLastChildBefore(other, b);
  if (!a.m_element && !b.m_element) return TRUE;
  if (!a.m_element || !b.m_element) return FALSE;
  return SameObject(a.m_element, b.m_element) ? TRUE : FALSE;
}

int CMarkupPtr::CountTextLeft() const {
  CString text;
  GetTextLeft(text);
  return text.GetLength();
}

void CMarkupPtr::NormalizeScope() const { CElementPtr(ScopeOf(m_pointer)).Normalize(); }

void CMarkupPtr::ConsumeMarker(LPCWSTR id) {
  if (!m_pointer) return;
  CDocHelper document;
  GetDocument(document);
  CElementPtr marker;
  document.GetElementById(id, marker);
  // Without the marker there is nothing to take out, and the pointer keeps its place
  // rather than jumping to the start of the page.
  if (!marker.m_element) return;
  CComPtr<IHTMLDOMRange> range;
  document.CreateRange(&range);
  if (!range) return;
  range->selectNode(marker.m_element);
  range->deleteContents();
  CComPtr<IHTMLDOMNode> container;
  LONG offset = 0;
  range->get_startContainer(&container);
  range->get_startOffset(&offset);
  MoveToDomBoundary(container, static_cast<int>(offset));
  range->detach();
}
