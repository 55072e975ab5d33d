// Dragging out of the design page: the own selection (between two marker elements while the drag
// runs) or the selected element, moved or copied to wherever the user drops it.
#include "foundation/AppNotify.h"
#include "foundation/DataObj.h"
#include "foundation/IViewSync.h"
#include "design/DRange.h"
#include "design/DesignView.h"
#include "design/TableBehaviors.h"
#include "design/ProcessSelectDrag.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/com/DragDrop.h"

namespace {

// The markers' name while a drag of the selection is under way.
constexpr const char16_t* kDragMarks = u"DragDropStartSelectionMarks";

CComPtr<CDataObj> NewDragData(CDesignView& view) {
  CComPtr<CDataObj> data(new CDataObj);
  data->SetSourceWindow(view.GetSafeHwnd());
  data->SetProcessId();
  data->SetViewInfo(view.GetSafeHwnd());
  return data;
}

}  // namespace

DWORD CDesignView::RunOwnDrag(CDataObj* data) {
  m_ownDrag = OwnDrag::Running;
  DWORD effect = DROPEFFECT_NONE;
  if (FAILED(::DoDragDrop(data, data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect))) effect = DROPEFFECT_NONE;
  return effect;
}

void CDesignView::CommitOwnDrag(DWORD effect) {
  const bool droppedHere = m_ownDrag == OwnDrag::DroppedOnPage;
  m_ownDrag = OwnDrag::None;
  // The drop and the move changed the page in two places, which no single regeneration
  // holds: the page waits for the full update, as the signal says. (A drop into the source
  // view copies, so the page never loses text the source took.)
  if (droppedHere || effect == DROPEFFECT_MOVE)
    if (IViewSync* sync = m_roles.sync)
      sync->CommitEdit(CEditCommit{true, CEditCommit::Follow::AtFullUpdate, nullptr, u"DnD"});
}

void CDesignView::OnDragStartNotify() {
  // A press on a positioned element with 2-D positioning on gave the engine its drag: it moves
  // the element instead of carrying it away.
  if (m_selectDrag->IsPositionDragging()) return;
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  CComPtr<IHTMLEventObj> event;
  helper.GetEvent(&event);
  if (event) {
    // The engine's own drag never starts: the program drags the selection itself.
    CComVariant no;
    no.vt = VT_I2;
    no.iVal = 0;
    event->put_returnValue(no);
  }
  POINT at{0, 0};
  if (event) {
    LONG x = 0, y = 0;
    event->get_clientX(&x);
    event->get_clientY(&y);
    at = POINT{x, y};
  }
  // The engine's drag becomes the program's drag of the own selection.
  if (!IsPointOverTable(at)) helper.DragSelection(GetSafeHwnd());
}

int CDesignView::IsPointOverTable(POINT point) const { return m_tables && m_tables->IsPointOverTable(point) ? 1 : 0; }

void CDesignView::DragSelection() {
  CComPtr<IHTMLDOMRange> held;
  GetSelectionRange(&held);
  DRange range(static_cast<IUnknown*>(held.p));
  if (range.IsEmpty() || range.IsCollapsed()) return;
  CComPtr<CDataObj> data = NewDragData(*this);
  CString text;
  range.ToString(text);
  CComPtr<IHTMLDOMNode> fragment;
  range->cloneContents(&fragment);
  CString html;
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  CComPtr<IHTMLElement> scratch;
  if (document) document->createElement(CComBSTR(u"div"), &scratch);
  CComQIPtr<IHTMLDOMNode> scratchNode(scratch.p);
  if (scratchNode && fragment) {
    CComPtr<IHTMLDOMNode> appended;
    scratchNode->appendChild(fragment, &appended);
    CComBSTR inner;
    scratch->get_innerHTML(&inner);
    html = CString(inner);
  }
  data->SetFromDesignSelection(text, html, u"", u"");
  MarkSelectionForDrag();
  const DWORD effect = RunOwnDrag(data);
  if (effect == DROPEFFECT_MOVE) {
    // The own selection is redrawn as a caret where the moved span began before the span
    // leaves the page: it never points into the removed nodes, and the live positions keep it
    // in place through the removal.
    CComPtr<IHTMLDocument2> page;
    GetDocument2(&page);
    CComPtr<IHTMLElement> startMark;
    if (page) page->getElementById(CComBSTR(CString(kDragMarks) + u"_Start"), &startMark);
    if (startMark) {
      DRange caret;
      caret.CreateForElement(startMark);
      if (!caret.IsEmpty()) {
        caret->setStartBefore(CComQIPtr<IHTMLDOMNode>(startMark.p).p);
        caret.Collapse(true);
        SetSelectionRange(caret);
      }
    }
    ExtractDragMarkedRange();
  } else {
    RemoveDragMarks();
  }
  // The drop caret goes whatever the drop did; the selection shows again where it is now.
  m_selectDrag->drop.HideAll();
  m_selectDrag->sel.Show();
  CommitOwnDrag(effect);
}

void CDesignView::DragElement(IHTMLElement* element) {
  if (!element) return;
  CElementPtr dragged(element);
  if (dragged.IsDocumentActiveElement()) return;
  CComPtr<CDataObj> data = NewDragData(*this);
  data->SetFromElement(dragged);
  const DWORD effect = RunOwnDrag(data);
  if (effect == DROPEFFECT_MOVE) {
    CComQIPtr<IHTMLDOMNode> node(element);
    CComPtr<IHTMLDOMNode> removed;
    if (node) node->removeNode(VARIANT_TRUE, &removed);
  }
  CommitOwnDrag(effect);
}

void CDesignView::MarkSelectionForDrag() {
  CComPtr<IHTMLDOMRange> held;
  GetSelectionRange(&held);
  DRange range(static_cast<IUnknown*>(held.p));
  if (!range.IsEmpty()) range.InsertSelectionMarks(kDragMarks);
}

void CDesignView::ExtractDragMarkedRange() {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  helper.ExtractMarkedRange(kDragMarks);
}

void CDesignView::RemoveDragMarks() {
  CComPtr<IHTMLDocument2> document;
  GetDocument2(&document);
  if (!document) return;
  CDocHelper helper;
  helper.Attach(document.Detach());
  helper.RemoveStartEndMarkers(kDragMarks);
}
