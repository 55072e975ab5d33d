// The design view's style and class commands: on the selected element when there is one, else
// over the own selection.
#include "foundation/IPageViews.h"
#include "design/DPaste.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/Paste.h"
#include "design/RangeMark.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "element/ElementPtr.h"
#include "element/ElementPtrA.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/win/Paint.h"
#include "text/StrArray.h"

namespace {

// A style command acts on the design view's own selection: the view becomes the active pane of
// the splitter that holds it.
void ActivateDesignPane(CDesignView& view) {
  if (auto* splitter = dynamic_cast<CSplitterWnd*>(view.GetParent())) splitter->SetActivePane(0, 0, &view);
}

void HandOut(IHTMLElement* element, IHTMLElement** out) {
  if (!out) return;
  *out = element;
  if (element) element->AddRef();
}

// The own selection as a DOM range; empty without a page.
DRange OwnRange(CDesignView& view) {
  CComPtr<IHTMLDOMRange> held;
  view.GetSelectionRange(&held);
  return DRange(static_cast<IUnknown*>(held.p));
}

// The document helper of the page the view shows, whose selection operations reach the
// view's own selection.
void AttachPage(CDesignView& view, CDocHelper& helper) {
  IHTMLDocument2* document = nullptr;
  view.GetDocument2(&document);
  if (document) helper.Attach(document);
}

// A boundary between an element's children where one side is a text (typing leaves the caret
// after the text it made, as the element's child count) stands in that text: the end in the
// text before it, the start in the text after it, or else in the text on the other side. A
// boundary between two elements stays.
DPoint InText(const DPoint& point, bool isEnd) {
  if (point.container.IsEmpty() || point.container.IsText()) return point;
  for (const bool before : {isEnd, !isEnd}) {
    const int index = before ? point.offset - 1 : point.offset;
    if (index < 0 || index >= point.container.GetChildCount()) continue;
    CComPtr<IHTMLDOMNode> child;
    point.container.GetChildAt(index, &child);
    const CDOMNode text(static_cast<IUnknown*>(child.p));
    if (!text.IsEmpty() && text.IsText()) return DPoint(child, before ? text.GetTextLength() : 0);
  }
  return point;
}

void StandInText(DRange& range) {
  if (range.IsEmpty()) return;
  DPoint start, end;
  range.GetStart(start);
  range.GetEnd(end);
  range.SetStartEnd(InText(start, false), InText(end, true));
}

}  // namespace

void CDesignView::ApplyStyleToSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element) {
  if (element) *element = nullptr;
  ActivateDesignPane(*this);
  CComPtr<IHTMLElement> selected;
  if (GetSelectedElement(&selected)) {
    CElementPtr(selected.p).SetStyleValueChecked(property, value);
    HandOut(selected, element);
    return;
  }
  CRangeMark mark;
  mark.SaveDesignSelection(m_roles.views);
  DRange range = OwnRange(*this);
  StandInText(range);
  // Declarations go over text only: a selection that begins or ends beside an element (an
  // image) is left as it is.
  if (!range.IsEmpty() && range.EndsInTextNodes()) {
    CElementPtr common;
    range.GetCommonAncestorElement(common);
    if (!common.IsEmpty()) {
      HandOut(common, element);
      if (range.IsCollapsed()) {
        common.SetStyleValueChecked(property, value);
      } else {
        const CString declaration = CString(property) + u":" + CString(value);
        DPaste().ApplyStyleToRange(static_cast<IHTMLDOMRange*>(range), declaration, 2);
      }
    }
  }
  mark.RestoreDesignSelection(m_roles.views);
}

void CDesignView::StepStyleOfSelection(LPCWSTR property, int step, IHTMLElement** element) {
  if (element) *element = nullptr;
  ActivateDesignPane(*this);
  CComPtr<IHTMLElement> selected;
  if (GetSelectedElement(&selected)) {
    CElementPtr(selected.p).StepStyleValue(property, step);
    HandOut(selected, element);
    return;
  }
  CDocHelper page;
  AttachPage(*this, page);
  page.StepStyleOfSelection(property, step, element);
}

void CDesignView::SetStyleOfSelection(LPCWSTR property, LPCWSTR value, IHTMLElement** element) {
  if (element) *element = nullptr;
  ActivateDesignPane(*this);
  CComPtr<IHTMLElement> selected;
  if (GetSelectedElement(&selected)) {
    CElementPtr(selected.p).SetStyleValueChecked(property, value);
    HandOut(selected, element);
    return;
  }
  CDocHelper page;
  AttachPage(*this, page);
  page.SetStyleOfSelection(property, value, element);
}

bool CDesignView::SetStyleChange(const StyleChange& change, IHTMLElement** element, CElemLoc* start, CElemLoc* end,
                                 CPageMutations* heard) {
  if (element) *element = nullptr;
  if (change.target) {
    CElementPtr(change.target.p).SetStyleValueChecked(change.property, change.value);
    HandOut(change.target, element);
  } else if (change.reach == StyleChange::Reach::Inline) {
    ApplyStyleToSelection(change.property, change.value, element);
  } else {
    SetStyleOfSelection(change.property, change.value, element);
  }
  // The change reached the page's elements, not its window: painted here, the edit road need
  // not come back to the view for it.
  RepaintPage();
  if (heard) *heard = TakePageMutations();
  return start && end && GetSelection(*start, *end) == 0;
}

void CDesignView::OnClearStyle(IHTMLElement** element) {
  if (element) *element = nullptr;
  CComPtr<IHTMLElement> selected;
  if (GetSelectedElement(&selected)) {
    CElementPtr(selected.p).ClearStyle();
    HandOut(selected, element);
    return;
  }
  DRange range;
  range.CopyDesignSelection(m_roles.views);
  if (range.IsEmpty()) return;
  DPaste().ClearStylesInRange(static_cast<IHTMLDOMRange*>(range), CStrArray());
}

void CDesignView::OnClearClass(IHTMLElement** element) {
  if (element) *element = nullptr;
  CComPtr<IHTMLElement> selected;
  if (GetSelectedElement(&selected)) {
    // No empty class attribute is left in the user's tag.
    CElementPtr(selected.p).RemoveClassAttribute();
    HandOut(selected, element);
    return;
  }
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  CMarkupPtr start, end;
  if (!document || start.Create(document) != 0 || end.Create(document) != 0) return;
  GetSelectionPointers(start, end);
  CElementPtr common;
  common.SetCommonScope(start, end);
  if (!common.IsEmpty()) HandOut(common, element);
  // Every element the selection holds whole loses its class attribute; a SPAN left bare is
  // unwrapped.
  CPaste().ClearClassesBetween(start, end, nullptr);
}

void CDesignView::InsertHtmlAfterHeadEnd(LPCWSTR html) {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document || !html) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  CElementPtr head;
  helper.GetHead(head);
  CComQIPtr<IHTMLDOMNode> headNode(static_cast<IHTMLElement*>(head));
  if (!headNode) return;
  CComPtr<IHTMLDOMNode> last;
  headNode->get_lastChild(&last);
  CComQIPtr<IHTMLElement> lastElement(last.p);
  if (!lastElement) return;
  lastElement->insertAdjacentHTML(CComBSTR(u"afterEnd"), CComBSTR(html));
}

void CDesignView::RepaintPage() {
  if (engine::DocumentView* page = GetDocumentView()) ::InvalidateRect(page->window(), nullptr, FALSE);
}
