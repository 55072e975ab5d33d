// The selection controller's life, the page it works on, the selected element and the calls
// that go on to the own selection or the drop caret.
#include "design/ProcessSelectDrag.h"

#include <algorithm>
#include <vector>

#include "foundation/IBarsAndPanels.h"
#include "foundation/IViewSync.h"
#include "design/DesignView.h"
#include "design/EditBehave.h"
#include "document/DocHelper.h"
#include "document/DOMNode.h"
#include "document/IMainDesignView.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace {

// Every living controller, in the order they were made; the auto-scroll timer procedure finds
// its controller here by the timer's window. UI thread only.
std::vector<CProcessSelectDrag*>& Controllers() {
  static std::vector<CProcessSelectDrag*> list;
  return list;
}

}  // namespace

CProcessSelectDrag::CProcessSelectDrag(CDesignView* view) : view(view), sel(this), drop(this) {
  Controllers().push_back(this);
  editBehave = CEditBehave::Create().Detach();
}

CProcessSelectDrag::~CProcessSelectDrag() {
  // A controller that is gone must not be found by a later tick whose window handle value
  // happens to be reused.
  auto& list = Controllers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (view && view->GetSafeHwnd()) ::KillTimer(view->GetSafeHwnd(), kAutoScrollTimer);
  drop.HideAll();
  DetachBehaviour();
  if (editBehave) editBehave->Release();
}

CProcessSelectDrag* CProcessSelectDrag::FindByWindow(HWND hwnd) {
  if (!hwnd) return nullptr;
  for (CProcessSelectDrag* controller : Controllers())
    if (controller->view && controller->view->GetSafeHwnd() == hwnd) return controller;
  return nullptr;
}

// ---- The page ---------------------------------------------------------------------------------

CComPtr<IHTMLDocument2> CProcessSelectDrag::Document() const {
  CComPtr<IHTMLDocument2> document;
  if (view) view->GetDocument2(&document);
  return document;
}

HWND CProcessSelectDrag::PageWindow() const {
  if (!view) return nullptr;
  if (engine::DocumentView* page = view->GetDocumentView(); page && page->window()) return page->window();
  return view->GetSafeHwnd();
}

POINT CProcessSelectDrag::ToClient(POINT screen) const {
  if (HWND window = PageWindow()) ::ScreenToClient(window, &screen);
  return screen;
}

int CProcessSelectDrag::IsMainView() const {
  // The view the toolkits and the main frame reach: the main frame's design view in the
  // editor, the first design view made where there is no main frame.
  return view && g_mainDesignView.Get() == static_cast<IMainDesignView*>(view) ? 1 : 0;
}

CHtmlView* CProcessSelectDrag::GetSelView() { return view; }

IViewSync* CProcessSelectDrag::Sync() const { return view ? view->Roles().sync : nullptr; }

bool CProcessSelectDrag::IsFramesDesignView() const { return view && view->IsFramesView(); }

void CProcessSelectDrag::RequestDesignToSource() {
  if (IViewSync* sync = Sync(); sync && IsFramesDesignView()) sync->OnDelayedDesignToSource();
}

void CProcessSelectDrag::RecordDesignLocation(IHTMLDOMRange*) {
  if (view) view->RecordLocation();
}

// ---- The selected element ----------------------------------------------------------------------

void CProcessSelectDrag::SelectElement(IHTMLElement* element) {
  sel.HideAll();
  if (!element) return;
  if (!selectedElement.IsEmpty() && selectedElement.m_element.IsEqualObject(element)) return;
  selectedElement = CElementPtr(element);
  // The behaviour that frames the element moves to the BODY of the page shown now.
  CDocHelper page;
  page.m_document = Document();
  CElementPtr body;
  if (!page.IsEmpty()) page.GetBody(body);
  DetachBehaviour();
  if (!body.IsEmpty()) AttachBehaviour(body);
  editBehave->SetTarget(element);
  // Where the element sits among its ancestors, in the status bar.
  selectedElement.ShowTagPath();
  editBehave->SetSizingTarget(element);
  // The element caption panel's check marks say which captions and frames to draw.
  int selected = 1, parent = 1, siblings = 1;
  if (IBarsAndPanels* bars = view ? view->Roles().bars : nullptr;
      bars && editBehave->IsAttached() && bars->GetCaptionOptions(selected, parent, siblings)) {
    CBillboards& boards = editBehave->GetBillboards();
    boards.m_showSelected = selected;
    boards.m_showAncestors = parent;
    boards.m_showSiblings = siblings;
    RefreshBillboards();
  }
  editBehave->InvalidateOverlay();
}

void CProcessSelectDrag::AttachBehaviour(const CElementPtr& body) {
  CComQIPtr<IHTMLElement2> body2(body.m_element.p);
  if (!body2) return;
  CComVariant factory(static_cast<IUnknown*>(static_cast<IElementBehaviorFactory*>(editBehave)));
  LONG cookie = -1;
  if (FAILED(body2->addBehavior(CComBSTR(kEditBehaveName), &factory, &cookie))) return;
  behaviourCookie = cookie;
  behaviourBody = body;
  editBehave->AttachToBody(body.m_element);
}

void CProcessSelectDrag::DetachBehaviour() {
  if (behaviourBody.IsEmpty()) return;
  CComQIPtr<IHTMLElement2> body2(behaviourBody.m_element.p);
  VARIANT_BOOL removed = VARIANT_FALSE;
  if (body2) body2->removeBehavior(behaviourCookie, &removed);
  behaviourCookie = -1;
  editBehave->DetachFromBody();
  // The behaviour keeps nothing of the page it left, so that page can go.
  editBehave->SetTarget(nullptr);
  behaviourBody = static_cast<IHTMLElement*>(nullptr);
}

void CProcessSelectDrag::SelectElementAtPoint(POINT client) {
  CElementPtr under;
  ElementUnder(client, under);
  if (under.IsEmpty()) return;
  SelectElement(under.m_element);
  if (IsMainView()) TellViewSyncSelected(under);
}

void CProcessSelectDrag::TellViewSyncSelected(const CElementPtr& element) {
  // Only the frame's own design view keeps the source view in step with what it selects.
  if (IViewSync* sync = Sync(); sync && IsFramesDesignView()) sync->OnDesignElementSelected(element);
}

void CProcessSelectDrag::ClearSelectedElement() {
  selectedElement = static_cast<IHTMLElement*>(nullptr);
  editBehave->SetTarget(nullptr);
  editBehave->HideSizingWnd();
  DetachBehaviour();
}

int CProcessSelectDrag::GetSelectedElement(IHTMLElement** element) {
  if (element) *element = nullptr;
  if (selectedElement.IsEmpty()) return 0;
  // An element that left the page (or a page no longer shown) is no longer selected.
  CComPtr<IHTMLDocument2> shown = Document();
  CComPtr<IHTMLDocument2> owner;
  selectedElement.GetDocument(&owner);
  CComPtr<IHTMLElement> parent;
  selectedElement->get_parentElement(&parent);
  if (!shown || !owner || !CComPtr<IUnknown>(owner.p).IsEqualObject(shown) ||
      (!parent && selectedElement.GetTagName() != u"HTML")) {
    ClearSelectedElement();
    return 0;
  }
  if (element) {
    *element = selectedElement.m_element;
    (*element)->AddRef();
  }
  return 1;
}

int CProcessSelectDrag::IsPointOnSelectedElement(POINT client) {
  CComPtr<IHTMLElement> selected;
  if (!GetSelectedElement(&selected)) return 0;
  CElementPtr under;
  ElementUnder(client, under);
  return !under.IsEmpty() && under.m_element.IsEqualObject(selected) ? 1 : 0;
}

void CProcessSelectDrag::RefreshBillboards() {
  if (!editBehave->IsAttached()) return;
  editBehave->GetBillboards().Refresh();
  editBehave->InvalidateOverlay();
}

void CProcessSelectDrag::SetShowSelectedFrame(int show) {
  if (!editBehave->IsAttached()) return;
  editBehave->GetBillboards().m_showSelected = show;
  RefreshBillboards();
}

void CProcessSelectDrag::SetShowParentFrame(int show) {
  if (!editBehave->IsAttached()) return;
  editBehave->GetBillboards().m_showAncestors = show;
  RefreshBillboards();
}

void CProcessSelectDrag::SetShowSiblingFrames(int show) {
  if (!editBehave->IsAttached()) return;
  editBehave->GetBillboards().m_showSiblings = show;
  RefreshBillboards();
}

int CProcessSelectDrag::IsOnBillboard(POINT client) const {
  return editBehave->IsAttached() && editBehave->HitTestBillboard(client) ? 1 : 0;
}

// ---- The drop caret -----------------------------------------------------------------------------

void CProcessSelectDrag::InsertHtmlAtDragCaret(LPCWSTR html) {
  drop.PutHtml(html);
  sel.Show();
  drop.Show();
}

void CProcessSelectDrag::InsertTextAtDragCaret(LPCWSTR text) {
  drop.PutText(text);
  sel.Show();
  drop.Show();
}

void CProcessSelectDrag::GetCaretElement(CElementPtr& element) const {
  if (IsDropCaretOpen())
    GetDragCaretElement(element);
  else
    sel.GetStartElement(element);
}
