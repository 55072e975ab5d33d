// The table behaviour as the engine sees it: factory, behaviour, document-event sink, the
// painter's hit tests and cursors, and the zones of a point.
#include "document/DocHelper.h"
#include "platform/com/ComBSTR.h"
#include "platform/com/ComVariant.h"
#include "platform/gdi/Gdi.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/win/Icon.h"
#include "platform/win/Input.h"
#include "platform/win/Resource.h"
#include "tables/TableBA.h"
#include "tables/TableBehave.h"
#include "tables/TableElementPtr.h"

namespace {

// The document events every table behaviour listens to.
const IID kDIID_HTMLDocumentEvents = {0x3050f260, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

// The program's own cursors: resource id and hot spot.
struct ResourceCursor {
  UINT id;
  DWORD hotX, hotY;
};
constexpr ResourceCursor kResourceCursors[] = {
    {240, 15, 15},  // 4: the cross over a cell
    {242, 15, 15},  // 5: arrow pointing left
    {243, 15, 15},  // 6: arrow pointing up
    {239, 15, 15},  // 7: arrow pointing right
    {241, 15, 15},  // 8: arrow pointing down
    {244, 16, 15},  // 9: the hand over a selection handle
};

// A cursor resource with its hot spot; null when the resource is missing.
HCURSOR LoadResourceCursor(const ResourceCursor& c) {
  HICON loaded = static_cast<HICON>(
      LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(c.id), IMAGE_CURSOR, 0, 0, 0));
  if (!loaded) return nullptr;
  ICONINFO info{};
  HCURSOR cursor = nullptr;
  if (GetIconInfo(loaded, &info)) {
    info.fIcon = FALSE;
    info.xHotspot = c.hotX;
    info.yHotspot = c.hotY;
    cursor = CreateIconIndirect(&info);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  DestroyIcon(loaded);
  return cursor;
}

}  // namespace

void CTableBehave::LoadCursors() {
  for (LPCWSTR id : {IDC_SIZENS, IDC_SIZEWE, IDC_SIZENESW, IDC_SIZENWSE}) m_cursors.Add(::LoadCursorW(nullptr, id));
  for (const ResourceCursor& c : kResourceCursors) m_cursors.Add(LoadResourceCursor(c));
}

// ---- Factory and behaviour ------------------------------------------------------------------------

HRESULT CTableBehave::FindBehavior(BSTR, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) {
  return FindBehaviorNamed(kTableBehaveName, url, site, behavior);
}

HRESULT CTableBehave::Init(IElementBehaviorSite* site) {
  m_site = site;
  return S_OK;
}

HRESULT CTableBehave::Notify(LONG, VARIANT*) { return S_OK; }

HRESULT CTableBehave::Detach() { return S_OK; }

void CTableBehave::GetTableDocument(CDocHelper& document) const {
  CComPtr<IHTMLDocument2> held;
  m_table.GetDocument(&held);
  document.Attach(held.Detach());
}

void CTableBehave::AdviseDocumentEvents() {
  // The table's own document is the design page's: the set attaches behaviours to its tables.
  CComPtr<IHTMLDocument2> document;
  m_table.GetDocument(&document);
  if (!document || m_documentCookie) return;
  CComPtr<IUnknown> unknown;
  document->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
  DWORD cookie = 0;
  if (SUCCEEDED(AtlAdvise(unknown, static_cast<IDispatch*>(this), kDIID_HTMLDocumentEvents, &cookie)))
    m_documentCookie = cookie;
}

void CTableBehave::UnadviseDocumentEvents() {
  CComPtr<IHTMLDocument2> document;
  m_table.GetDocument(&document);
  if (!document || !m_documentCookie) return;
  CComPtr<IUnknown> unknown;
  document->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
  AtlUnadvise(unknown, kDIID_HTMLDocumentEvents, m_documentCookie);
  m_documentCookie = 0;
}

// ---- Document events ------------------------------------------------------------------------------

HRESULT CTableBehave::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) return E_POINTER;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  // The page may call back into this object while it handles the event (a capture, a repaint):
  // the object must live until the handler is done.
  CComPtr<CTableBehave> keep(this);
  if (DispatchMouseEvent(*this, id)) return S_OK;
  switch (id) {
    case DISPID_EVMETH_ONKEYDOWN:
      OnKeyDown();
      SetEventReturnValue(0);
      return S_OK;
    case DISPID_EVMETH_ONDRAGSTART:
      // The engine's own drag of page content never starts while tables are edited.
      SetEventReturnValue(0);
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

void CTableBehave::SetEventReturnValue(int flag) {
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  CComPtr<IHTMLEventObj> event;
  document.GetEvent(&event);
  if (!event) return;
  CComVariant value;
  value.vt = VT_BOOL;
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  event->put_returnValue(value);
}

// ---- Painter answers ------------------------------------------------------------------------------

HRESULT CTableBehave::HitTestPoint(POINT point, BOOL* hit, LONG* partId) {
  if (partId) *partId = HitTestLocal(point);
  if (hit) *hit = TRUE;
  return S_OK;
}

HRESULT CTableBehave::GetEventInfoFlags(LONG* flags) {
  if (flags) *flags = HTMLPAINT_EVENT_SETCURSOR;
  return S_OK;
}

int CTableBehave::CursorIndexOfZone(LONG zone) {
  switch (zone) {
    case 0:
      return 4;
    case 1:
    case 4:
      return 1;
    case 2:
    case 8:
      return 0;
    case 3:
    case 12:
      return 3;
    case 6:
    case 9:
      return 2;
    case 17:
      return 7;
    case 18:
    case 19:
    case 22:
      return 8;
    case 20:
      return 5;
    case 24:
    case 25:
    case 28:
      return 6;
    case 32:
      return 9;
    default:
      return -1;
  }
}

HRESULT CTableBehave::SetCursor(LONG partId) {
  const int index = CursorIndexOfZone(partId);
  if (index >= 0) {
    // A missing resource cursor leaves the current one, as an unknown zone does.
    if (HCURSOR cursor = m_cursors.GetAt(static_cast<size_t>(index))) ::SetCursor(cursor);
  }
  return S_OK;
}

void CTableBehave::InvalidatePaint() {
  if (!m_site) return;
  CComQIPtr<IHTMLPaintSite> paintSite(m_site.p);
  if (paintSite) paintSite->InvalidateRect(nullptr);
}

// ---- Zones ------------------------------------------------------------------------------------------

int CTableBehave::GetEdgeZone(const RECT& r, POINT p) {
  int zone = 0;
  const bool left = r.left <= p.x && p.x <= r.left + 2;
  const bool right = r.right - 2 <= p.x && p.x <= r.right;
  const bool top = r.top <= p.y && p.y <= r.top + 2;
  const bool bottom = r.bottom - 2 <= p.y && p.y <= r.bottom;
  // On a rectangle too narrow (or too low) for two bands, the nearer edge wins: both bits at
  // once would move both edges of one cell with one start size.
  if (left && right) {
    if (p.x - r.left <= r.right - p.x)
      zone |= 1;
    else
      zone |= 4;
  } else {
    zone |= (left ? 1 : 0) | (right ? 4 : 0);
  }
  if (top && bottom) {
    if (p.y - r.top <= r.bottom - p.y)
      zone |= 2;
    else
      zone |= 8;
  } else {
    zone |= (top ? 2 : 0) | (bottom ? 8 : 0);
  }
  return zone;
}

int CTableBehave::HitTest(POINT point, CElementPtr* cell) {
  if (cell) *cell = CElementPtr();
  CDocHelper document;
  GetTableDocument(document);
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (document.IsEmpty() || !element) return -1;
  CElementPtr table(element.p);
  RECT box{};
  table.GetRect(box);
  // Only points on the table itself belong to it: a point level with one of its bands but far
  // above or below would otherwise start a selection in a table nowhere near the pointer.
  if (!table.ContainsPoint(point)) return -1;
  const int e = GetEdgeZone(box, point);
  if (e != 0) return e + 16;
  CElementPtr under = GetCellAtPoint(point, table);
  if (under.IsEmpty()) return -1;
  RECT r{};
  under.GetRect(r);
  const int z = GetEdgeZone(r, point);
  if (cell) *cell = under;
  if (z == 0 && IsOnSelectionHandle(point)) return 32;
  return z;
}

bool CTableBehave::IsOnSelectionHandle(POINT point) const {
  return m_table.ContainsPoint(point) && m_selection.HitCellCorner(point);
}

int CTableBehave::HitTestLocal(POINT point) {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (!element) return -1;
  RECT box{};
  CElementPtr(element.p).GetRect(box);
  return HitTest(POINT{point.x + box.left, point.y + box.top});
}

void CTableBehave::SetCursorAt(POINT point) { SetCursor(HitTest(point)); }

void CTableBehave::ClearSelection() {
  m_selection.ClearAll();
  InvalidatePaint();
}
