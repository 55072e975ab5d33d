// Setting or stepping a CSS property on every element that lies wholly between two markup
// pointers, and the registration of edit designers with the engine's edit services.
#include "document/DocHelper.h"

#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "element/EngineCom.h"

using engine_com::ChildrenOf;
using engine_com::CollectionElement;
using engine_com::CollectionLength;

namespace {

// Mode values of ApplyStyleBetweenPointers: a set writes value and ignores step, a step changes
// the present value by step and ignores value.
constexpr int kModeSet = 0;
constexpr int kModeStep = 1;

// The first child element that the test accepts, with its index.
template <typename Test>
CComPtr<IHTMLElement> FirstChild(IHTMLElement* element, Test test, int* index) {
  // The index counts element children only, without text nodes. It is written only on a match, so
  // a caller's default survives a miss.
  CComPtr<IHTMLElementCollection> children = ChildrenOf(element);
  const LONG length = CollectionLength(children);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> child = CollectionElement(children, i);
    if (child && test(child.p)) {
      if (index) *index = static_cast<int>(i);
      return child;
    }
  }
  return nullptr;
}

// The caller receives its own reference and has to release it.
void RangeStyleHandOut(IHTMLElement* element, IHTMLElement** out) {
  *out = element;
  if (element) element->AddRef();
}

}  // namespace

// Finds the deepest element in which the two pointers part ways, then styles downwards from there.
// The pointers are expected in document order, start before end.
void CDocHelper::ApplyStyleBetweenPointers(IMarkupPointer* start, IMarkupPointer* end, LPCWSTR property,
                                           LPCWSTR value, int step, int mode, CElementPtrA& visited) const {
  CElementPtr body;
  GetBody(body);
  if (!body.m_element) return;
  CComPtr<IHTMLElement> split;
  FindSplitAncestor(body.m_element, start, end, &split);
  // Without a split, for instance when both pointers lie in the same P that has no child elements,
  // the walk begins at the BODY.
  ApplyStyleWithin(split ? split.p : body.m_element.p, start, end, property, value, step, mode, visited);
}

// Follows the children that hold start until one of them holds start but not end; its parent is
// the answer. With start in the first P of a DIV and end in the second, the BODY's child DIV holds
// both, so the search goes down, and the DIV is found.
int CDocHelper::FindSplitAncestor(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end,
                                  IHTMLElement** found) const {
  *found = nullptr;
  CComPtr<IHTMLElement> child;
  if (HasChildContainingFirstOnly(element, start, end, &child)) {
    RangeStyleHandOut(element, found);
    return 1;
  }
  child.Release();
  if (FindChildContainingPointer(element, start, &child)) return FindSplitAncestor(child, start, end, found);
  return 0;
}

int CDocHelper::HasChildContainingFirstOnly(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end,
                                            IHTMLElement** child) const {
  *child = nullptr;
  CComPtr<IHTMLElement> found =
      FirstChild(element, [&](IHTMLElement* c) { return ContainsFirstOnly(c, start, end) != 0; }, nullptr);
  if (!found) return 0;
  *child = found.Detach();
  return 1;
}

// The order of the arguments matters: an element holding only end gives 0.
int CDocHelper::ContainsFirstOnly(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end) const {
  const CElementPtr e(element);
  return e.ContainsPointer(start) && !e.ContainsPointer(end) ? 1 : 0;
}

int CDocHelper::FindChildContainingPointer(IHTMLElement* element, IMarkupPointer* pointer, IHTMLElement** child,
                                           int* index) const {
  *child = nullptr;
  CComPtr<IHTMLElement> found =
      FirstChild(element, [&](IHTMLElement* c) { return CElementPtr(c).ContainsPointer(pointer) != FALSE; }, index);
  if (!found) return 0;
  *child = found.Detach();
  return 1;
}

// Handles the two edges by recursion and the children between them directly. With start in child 1
// and end in child 3, the walk enters 1, styles 2 and enters 3.
void CDocHelper::ApplyStyleWithin(IHTMLElement* element, IMarkupPointer* start, IMarkupPointer* end,
                                  LPCWSTR property, LPCWSTR value, int step, int mode, CElementPtrA& visited) const {
  const CElementPtr parent(element);
  CComPtr<IHTMLElement> first, last;
  // These defaults stand when a pointer is in no child: the loop then begins near the first child
  // or runs through the last one. The indexes found are also used with GetChild, so both must
  // count children alike.
  int firstIndex = 0, lastIndex = parent.GetChildCount();
  FindChildContainingPointer(element, start, &first, &firstIndex);
  FindChildContainingPointer(element, end, &last, &lastIndex);
  auto styleIfEnclosed = [&](int index) {
    CElementPtr child;
    parent.GetChild(index, child);
    // Needed because a pointer may lie in the parent's own text, between children; those outside
    // the pointers must stay as they are.
    if (child.m_element && child.IsEnclosedByPointers(start, end))
      ApplyStyleToEnclosed(child.m_element, property, value, step, mode, visited);
  };
  if (first)
    ApplyStyleWithin(first, start, end, property, value, step, mode, visited);
  else
    styleIfEnclosed(0);
  // The loop begins after firstIndex, which is why child 0 is tried separately above when no child
  // holds start.
  for (int i = firstIndex + 1; i < lastIndex; ++i) styleIfEnclosed(i);
  // With both pointers in one child, that child is walked twice; visited keeps its elements from
  // being changed again.
  if (last) ApplyStyleWithin(last, start, end, property, value, step, mode, visited);
}

void CDocHelper::ApplyStyleToEnclosed(IHTMLElement* element, LPCWSTR property, LPCWSTR value, int step, int mode,
                                      CElementPtrA& visited) const {
  const CElementPtr e(element);
  // A step must not hit an element twice: 10 stepped by 2 would end at 14 instead of 12. The list
  // also outlives the call, so entries the caller passes in are skipped too.
  if (!visited.Contains(element)) {
    visited.Add(element);
    if (mode == kModeStep)
      e.StepStyleValueInTree(property, step);
    else
      e.SetStyleValueChecked(property, value);
  }
  // Only a set passes a refused box property on: the tree step already reached every
  // element below, and passing it on would step the cells once per level.
  if (mode == kModeSet && e.IsIgnoredBoxProperty(property))
    ApplyStyleToChildren(element, property, value, step, mode, visited);
}

// Goes one level down; ApplyStyleToEnclosed continues deeper wherever a child refuses the property
// as well.
void CDocHelper::ApplyStyleToChildren(IHTMLElement* element, LPCWSTR property, LPCWSTR value, int step, int mode,
                                      CElementPtrA& visited) const {
  CComPtr<IHTMLElementCollection> children = ChildrenOf(element);
  const LONG length = CollectionLength(children);
  for (LONG i = 0; i < length; ++i) {
    CComPtr<IHTMLElement> child = CollectionElement(children, i);
    if (child) ApplyStyleToEnclosed(child, property, value, step, mode, visited);
  }
}

// Removing the designer first keeps a repeated call from registering it a second time.
void CDocHelper::AddEditDesigner(IHTMLEditDesigner* designer) const {
  RemoveEditDesigner(designer);
  CComPtr<IHTMLEditServices> services;
  GetEditServices(&services);
  if (services) services->AddDesigner(designer);
}

void CDocHelper::RemoveEditDesigner(IHTMLEditDesigner* designer) const {
  CComPtr<IHTMLEditServices> services;
  GetEditServices(&services);
  if (services) services->RemoveDesigner(designer);
}
