// The edit behaviour: its own factory under one exact name, a site kept without listening to
// events, and the painter that frames the selected element and its relatives.
#include "design/EditBehave.h"

#include "design/ISizingBar.h"
#include "document/DocHelper.h"
#include "element/ElementPtrA.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Input.h"
#include "platform/win/Window.h"

namespace {

// The outline of the element's rectangle as it shows in the view, with the pen that is
// selected; a hollow brush keeps the inside untouched.
void FrameElement(HDC dc, const CElementPtr& element) {
  RECT rect{};
  element.GetRect(rect);
  LOGBRUSH hollow{};
  hollow.lbStyle = BS_NULL;
  HBRUSH brush = CreateBrushIndirect(&hollow);
  HGDIOBJ previous = SelectObject(dc, brush);
  Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
  SelectObject(dc, previous);
  DeleteObject(brush);
}

}  // namespace

CComPtr<CEditBehave> CEditBehave::Create() { return CComPtr<CEditBehave>(new CEditBehave); }

// ---- what the engine calls ----

void CEditBehave::GetEventClientPos(POINT& point) {
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  CComPtr<IHTMLDocument2> document;
  m_body.GetDocument(&document);
  CDocHelper helper;
  helper.Attach(document.Detach());
  ScreenToClient(helper.GetDocumentHwnd(), &cursor);
  point = cursor;
}

HRESULT CEditBehave::FindBehavior(BSTR, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) {
  return FindBehaviorNamed(kEditBehaveName, url, site, behavior);
}

HRESULT CEditBehave::Init(IElementBehaviorSite* site) {
  m_site = site;
  return site ? S_OK : S_FALSE;
}

HRESULT CEditBehave::Detach() { return S_OK; }

HRESULT CEditBehave::Draw(RECT bounds, RECT update, LONG, HDC dc, void*) {
  // Nothing that is not shown in the body gets a frame: no html, head, body, script, comment...
  if (m_target.IsEmpty() || !m_target.IsVisualBodyElement()) return S_OK;

  CElementPtrA ancestors;
  m_target.GetAncestors(ancestors);
  // The HTML element's frame would only outline the whole view.
  for (INT_PTR i = ancestors.GetSize() - 1; i >= 0; --i)
    if (ancestors[i].GetTagName().CompareNoCase(u"html") == 0) ancestors.RemoveAt(i);
  CElementPtrA siblings;
  m_target.GetSiblings(siblings);

  HPEN blue = CreatePen(PS_DOT, 1, 0x00FF0000);
  HPEN green = CreatePen(PS_DOT, 1, 0x0000FF00);
  HGDIOBJ previous = SelectObject(dc, blue);
  for (INT_PTR i = 0; i < ancestors.GetSize(); ++i) FrameElement(dc, ancestors[i]);
  SelectObject(dc, green);
  for (INT_PTR i = 0; i < siblings.GetSize(); ++i) FrameElement(dc, siblings[i]);
  SelectObject(dc, previous);
  DeleteObject(blue);
  DeleteObject(green);

  HPEN red = CreatePen(PS_SOLID, 2, 0x000000FF);
  previous = SelectObject(dc, red);
  FrameElement(dc, m_target);
  SelectObject(dc, previous);
  DeleteObject(red);

  m_billboards.Paint(m_target, dc, bounds, update);
  return S_OK;
}

HRESULT CEditBehave::HitTestPoint(POINT, BOOL* hit, LONG*) {
  if (hit) *hit = TRUE;
  return S_OK;
}

HRESULT CEditBehave::GetEventInfoFlags(LONG* flags) {
  if (flags) *flags = HTMLPAINT_EVENT_SETCURSOR;
  return E_NOTIMPL;
}

// ---- what the selection controller calls ----

void CEditBehave::AttachToBody(IHTMLElement* body) {
  if (m_attached) return;
  m_attached = 1;
  m_body = body;
}

void CEditBehave::DetachFromBody() {
  if (!m_attached) return;
  m_attached = 0;
  if (m_body.IsEmpty()) return;
  m_body = CElementPtr();
  ClearBillboards();
  HideSizingWnd();
}

int CEditBehave::HitTestBillboard(POINT point) const { return m_billboards.IsOver(point); }

void CEditBehave::BeginBillboardDrag(POINT point) { m_billboards.BeginDrag(point); }

void CEditBehave::DragBillboard(POINT point) { m_billboards.Drag(point); }

void CEditBehave::EndBillboardDrag() {
  CComPtr<IHTMLDocument2> document;
  m_body.GetDocument(&document);
  m_billboards.EndDrag(document);
}

void CEditBehave::ShiftBillboardDragOrigin(int dx, int dy) { m_billboards.ShiftDragOrigin(dx, dy); }

int CEditBehave::ShowBillboardPanel(POINT point) { return m_billboards.ShowPanelAt(point); }

void CEditBehave::InvalidateOverlay() {
  if (!m_site) return;
  CComQIPtr<IHTMLPaintSite> paintSite(m_site.p);
  if (paintSite) paintSite->InvalidateRect(nullptr);
}

void CEditBehave::ClearBillboards() { m_billboards.Clear(); }

int CEditBehave::SetSizingTarget(IHTMLElement* element) {
  if (!m_sizingWnd) return 1;
  m_sizingWnd->SetTarget(element);
  return 0;
}

int CEditBehave::HideSizingWnd() {
  if (!m_sizingWnd) return 1;
  m_sizingWnd->Detach();
  return 0;
}
