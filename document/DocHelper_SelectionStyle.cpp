// A property set, stepped or applied as a declaration over the design view's own
// selection: the caret's element, or every element the selection encloses.
#include "document/DocHelper.h"
#include "document/IMainDesignView.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "element/ElementPtrA.h"

namespace {

void SelectionStyleHandOut(const CElementPtr& element, IHTMLElement** out) {
  if (!out) return;
  if (*out) (*out)->Release();
  *out = element.m_element.p;
  if (*out) (*out)->AddRef();
}

// Mode 0 sets the value, mode 1 steps by the step: on the element holding the caret, the
// end of the own selection its controller keeps, inside BODY only.
void StyleCaretElement(const CDocHelper& document, CMarkupPtr& pointer, LPCWSTR property, LPCWSTR value, int step,
                       int mode, IHTMLElement** out) {
  pointer.MoveToSelectionEnd(document);
  if (pointer.IsEmpty()) return;
  CComPtr<IHTMLElement> scope;
  pointer->CurrentScope(&scope);
  CElementPtr element(scope.p);
  if (element.IsEmpty() || !element.IsBodyOrInBody()) return;
  if (mode == 1)
    element.StepStyleValue(property, step);
  else
    element.SetStyleValueChecked(property, value);
  SelectionStyleHandOut(element, out);
}

void StyleSelection(const CDocHelper& document, LPCWSTR property, LPCWSTR value, int step, int mode,
                    IHTMLElement** out) {
  if (out) *out = nullptr;
  if (document.IsEmpty()) return;
  CMarkupPtr start, end;
  start.Create(document);
  end.Create(document);
  if (start.IsEmpty() || end.IsEmpty()) return;
  CElementPtrA visited;
  if (document.GetSelectedRangeEnds(start, end) == 0) {
    StyleCaretElement(document, start, property, value, step, mode, out);
    return;
  }
  // A selection reaching into HEAD or before the BODY is left alone.
  if (!start.IsInBody() || !end.IsInBody()) return;
  CElementPtr common;
  common.SetCommonScope(start, end);
  if (!common.IsEmpty()) SelectionStyleHandOut(common, out);
  if (mode == 1) {
    document.ApplyStyleBetweenPointers(start, end, property, u"", step, 1, visited);
    return;
  }
  if (start.HasSameScope(end) && start.IsTextOnlySpanTo(end)) {
    // Text of one element only: that element takes the value, as for a caret.
    StyleCaretElement(document, start, property, value, 0, 0, out);
    return;
  }
  document.ApplyStyleBetweenPointers(start, end, property, value, 0, 0, visited);
}

// The element of the range's common ancestor, handed out; empty when there is none.
CElementPtr RangeAncestor(IHTMLDOMRange* range, IHTMLElement** out) {
  CElementPtr element;
  element.SetFromRangeAncestor(range);
  if (!element.IsEmpty()) SelectionStyleHandOut(element, out);
  return element;
}

bool IsTextContainer(IHTMLDOMRange* range, bool start) {
  CComPtr<IHTMLDOMNode> container;
  if (start)
    range->get_startContainer(&container);
  else
    range->get_endContainer(&container);
  LONG type = 0;
  if (container) container->get_nodeType(&type);
  return type == 3;
}

}  // namespace

void CDocHelper::SetStyleOfSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element) const {
  StyleSelection(*this, property, value, 0, 0, element);
}

void CDocHelper::StepStyleOfSelection(LPCWSTR property, int step, IHTMLElement** element) const {
  StyleSelection(*this, property, u"", step, 1, element);
}

void CDocHelper::ApplyStyleToSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element) const {
  ApplyStyleToSelectionRange(property, value, element);
}

void CDocHelper::ApplyStyleToSelectionRange(LPCWSTR property, LPCWSTR value, IHTMLElement** element) const {
  if (element) *element = nullptr;
  if (!m_document) return;
  CComPtr<IHTMLDOMRange> range;
  CreateRange(&range);
  if (!range) return;
  CopyDesignSelectionTo(range);
  if (!IsTextContainer(range, true) || !IsTextContainer(range, false)) return;
  VARIANT_BOOL collapsed = VARIANT_FALSE;
  range->get_collapsed(&collapsed);
  const CElementPtr ancestor = RangeAncestor(range, element);
  if (ancestor.IsEmpty()) return;
  if (collapsed) {
    ancestor.SetStyleValueChecked(property, value);
    return;
  }
  CString declaration(property ? property : u"");
  declaration += u":";
  declaration += value ? value : u"";
  if (IMainDesignView* view = g_mainDesignView.Get()) view->ApplyStyleToRange(range, declaration, 2);
}
