// The image-map behaviour's COM side: its own factory under one exact name, the event sink,
// the hit test and cursor answers, and what it writes back into the area editor.
#include "tables/MapBehave.h"

#include <utility>

#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ComVariant.h"
#include "tables/ClickMapArea.h"
#include "text/IntArray.h"

CComPtr<CMapBehave> CMapBehave::Create() { return CComPtr<CMapBehave>(new CMapBehave); }

HRESULT CMapBehave::FindBehavior(BSTR, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) {
  return FindBehaviorNamed(kMapBehaveName, url, site, behavior);
}

HRESULT CMapBehave::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) return E_POINTER;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (DispatchMouseEvent(*this, id)) return S_OK;
  switch (id) {
    case DISPID_EVPROP_ONDRAGSTART:
      // The image itself is never dragged away: its drags reshape the area.
      CancelDragStart();
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

void CMapBehave::CancelDragStart() {
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  if (!event) return;
  CComVariant no(false);
  event->put_returnValue(no);
}

HRESULT CMapBehave::HitTestPoint(POINT, BOOL* hit, LONG*) {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (hit) *hit = element ? TRUE : FALSE;
  return S_OK;
}

HRESULT CMapBehave::GetEventInfoFlags(LONG* flags) {
  if (!flags) return E_POINTER;
  *flags = HTMLPAINT_EVENT_SETCURSOR;
  return S_OK;
}

HRESULT CMapBehave::SetCursor(LONG) { return S_OK; }

// ---- the area editor ----

void CMapBehave::GetCoords(CIntArray& coords) {
  coords.RemoveAll();
  if (m_owner) m_owner->GetCoords(coords);
}

int CMapBehave::GetShape() { return m_owner ? m_owner->GetShape() : -1; }

COLORREF CMapBehave::GetLineColour() { return m_owner ? m_owner->GetLineColor() : 0xFF0000; }

int CMapBehave::IsLeftButtonDown() {
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  LONG button = 0;
  if (event) event->get_button(&button);
  return (button & 1) ? 1 : 0;
}

void CMapBehave::SetCoords(const CString& text) {
  if (!m_owner) return;
  m_owner->SetCoordsText(text);
  RefreshImage();
}

void CMapBehave::SetRectCoords(LONG left, LONG top, LONG right, LONG bottom) {
  // An edge dragged past its opposite turns the rectangle over: the area keeps its left and
  // top first, as the area markup wants them.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  SetCoords(FormatString(u"%d,%d,%d,%d", static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                         static_cast<int>(bottom)));
}

void CMapBehave::SetCircleCoords(LONG x, LONG y, LONG radius) {
  SetCoords(FormatString(u"%d,%d,%d", static_cast<int>(x), static_cast<int>(y), static_cast<int>(radius)));
}

void CMapBehave::SetPolygonCoords(const CPointArray& closed) {
  CIntArray coords;
  for (INT_PTR i = 0; i + 1 < closed.GetSize(); ++i) {
    coords.Add(closed[i].x);
    coords.Add(closed[i].y);
  }
  SetCoords(CClickMapArea::FormatCoords(coords));
}

void CMapBehave::RefreshImage() {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (!element) return;
  const CElementPtr image(element.p);
  image.SetStyleValue(u"display", u"none");
  image.SetStyleValue(u"display", u"block");
}

void CMapBehave::ShowMousePosition(POINT mouse) {
  if (m_owner) m_owner->SetPositionText(FormatString(u"( %d, %d )", static_cast<int>(mouse.x), static_cast<int>(mouse.y)));
}

void CMapBehave::SetElementCursor(LPCWSTR name) {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (element) CElementPtr(element.p).SetStyleValue(u"cursor", name);
}
