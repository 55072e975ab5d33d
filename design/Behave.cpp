// The element behaviour base: its own factory, its site and event connection, the painter that
// draws nothing, and the current event as the derived behaviours read it.
#include "design/Behave.h"

#include <cmath>
#include <string_view>

#include "foundation/IBarsAndPanels.h"
#include "design/DesignView.h"
#include "document/DocHelper.h"
#include "element/ElementPtr.h"
#include "platform/com/ConnectionPoints.h"

namespace {

// The element event interface the behaviours connect to.
const IID kDIID_HTMLElementEvents = {0x3050f25b, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

}  // namespace

// The view is kept as a plain pointer with no reference taken, so it must outlive its use in
// SnapRect. Without a view that pointer stays null and SnapRect changes nothing.
CComPtr<CBehave> CBehave::Create(const CDesignView* view) {
  CComPtr<CBehave> behave(new CBehave);
  behave->m_view = view;
  return behave;
}

HRESULT CBehave::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // IUnknown is a base of several of the inherited interfaces, so the cast has to pick one path.
  // Both IIDs take the IDispatch path, because COM compares IUnknown pointers to tell whether two
  // interfaces belong to one object.
  if (riid == IID_IUnknown || riid == IID_IDispatch)
    *ppv = static_cast<IDispatch*>(this);
  else if (riid == IID_IElementBehaviorFactory)
    *ppv = static_cast<IElementBehaviorFactory*>(this);
  else if (riid == IID_IElementBehavior)
    *ppv = static_cast<IElementBehavior*>(this);
  else if (riid == IID_IHTMLPainter)
    *ppv = static_cast<IHTMLPainter*>(this);
  else if (riid == IID_IHTMLPainterEventInfo)
    *ppv = static_cast<IHTMLPainterEventInfo*>(this);
  else if (riid == IID_IHTMLEditHost)
    *ppv = static_cast<IHTMLEditHost*>(this);
  else
    return E_NOINTERFACE;
  // Reached only when an interface matched; this reference belongs to the caller. A refused IID
  // leaves null in the out pointer and the count unchanged.
  AddRef();
  return S_OK;
}

// ---- IDispatch ----

HRESULT CBehave::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

// GetTypeInfoCount reports zero descriptions, so every index is out of range.
HRESULT CBehave::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT CBehave::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
  // Every requested id is marked unknown, not just the first; a null array skips the loop.
  for (UINT i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT CBehave::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!params) return E_POINTER;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  return DISP_E_MEMBERNOTFOUND;
}

// ---- IElementBehaviorFactory ----

HRESULT CBehave::FindBehavior(BSTR, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) {
  return FindBehaviorNamed(kBehave2DEditName, url, site, behavior);
}

// Shared by FindBehavior and its overrides, which differ only in the name they pass. The object
// handed out is this one, not a new instance, so a later successful call replaces the site it
// holds.
HRESULT CBehave::FindBehaviorNamed(LPCWSTR expected, BSTR url, IElementBehaviorSite* site,
                                   IElementBehavior** behavior) {
  if (!behavior) return E_POINTER;
  *behavior = nullptr;
  // A null BSTR is a valid empty string, so it is compared as one. The length comes from the BSTR
  // itself, so characters after an embedded null count and prevent a match.
  const std::u16string_view given(url ? url : u"", url ? SysStringLen(url) : 0);
  if (given != std::u16string_view(expected)) return E_NOINTERFACE;
  m_site = site;
  *behavior = static_cast<IElementBehavior*>(this);
  // The out pointer carries its own reference, which the receiver releases.
  AddRef();
  return S_OK;
}

// ---- IElementBehavior ----

HRESULT CBehave::Init(IElementBehaviorSite* site) {
  // Must come before GetElement, which reaches the element through m_site.
  m_site = site;
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (!element) return S_FALSE;
  CComPtr<IUnknown> unknown;
  element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
  // The sink is passed as IDispatch, so the element's events arrive at Invoke. The cookie
  // identifies this connection and Detach needs it to end it; a failed connection is reported
  // through the returned code.
  return AtlAdvise(unknown, static_cast<IDispatch*>(this), kDIID_HTMLElementEvents, &m_eventCookie);
}

HRESULT CBehave::Notify(LONG, VARIANT*) { return S_OK; }

HRESULT CBehave::Detach() {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (element) {
    CComPtr<IUnknown> unknown;
    element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    // The result is dropped on purpose of the fixed S_OK below; the element is found again through
    // the site, which is why m_site has to survive until here.
    AtlUnadvise(unknown, kDIID_HTMLElementEvents, m_eventCookie);
  }
  return S_OK;
}

// ---- IHTMLEditHost ----

HRESULT CBehave::SnapRect(IHTMLElement* element, RECT* rect, ELEMENT_CORNER) {
  if (!rect) return E_POINTER;
  // Derived behaviours share the interface but not the window: only the view's own object asks.
  IBarsAndPanels* bars = m_view ? m_view->Roles().bars : nullptr;
  // A non-null bars implies a non-null m_view, so the view can be used here without another test.
  if (bars && m_view->GetBehaviorObject() == this) bars->Adjust2DDragRect(element, rect);
  return S_OK;
}

// ---- IHTMLPainter ----

HRESULT CBehave::Draw(RECT, RECT, LONG, HDC, void*) { return S_OK; }

HRESULT CBehave::OnResize(SIZE) { return S_OK; }

HRESULT CBehave::GetPainterInfo(HTML_PAINTER_INFO* info) {
  if (!info) return E_POINTER;
  info->lFlags = HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST;
  info->lZOrder = HTMLPAINT_ZORDER_WINDOW_TOP;
  // No expansion: the painter asks for no drawing area beyond the element's own bounds.
  info->rcExpand = RECT{0, 0, 0, 0};
  return S_OK;
}

// The out parameters stay unwritten here and in the event-info methods below, so a caller may read
// only the returned code.
HRESULT CBehave::HitTestPoint(POINT, BOOL*, LONG*) { return E_NOTIMPL; }

// ---- IHTMLPainterEventInfo ----

HRESULT CBehave::GetEventInfoFlags(LONG*) { return E_NOTIMPL; }
HRESULT CBehave::GetEventTarget(IHTMLElement**) { return E_NOTIMPL; }
HRESULT CBehave::SetCursor(LONG) { return E_NOTIMPL; }
HRESULT CBehave::StringFromPartID(LONG, BSTR*) { return E_NOTIMPL; }

// ---- The current event ----

void CBehave::GetElement(IHTMLElement** element) {
  *element = nullptr;
  // The site's result is ignored; callers test the pointer instead, which was cleared first. The
  // out parameter itself must not be null.
  if (m_site) m_site->GetElement(element);
}

// The event is looked up afresh on each call, from site to element to document to event. A break
// anywhere in that chain leaves null.
void CBehave::GetEventObject(IHTMLEventObj** event) {
  if (!event) return;
  *event = nullptr;
  CDocHelper document;
  GetDocument(document);
  if (!document.IsEmpty()) document.GetEvent(event);
}

void CBehave::GetEventClientPos(POINT& point) {
  point = POINT{0, 0};
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  if (!event) return;
  // Both start at zero, so a getter that fails without writing yields 0 for its coordinate.
  LONG x = 0, y = 0;
  event->get_clientX(&x);
  event->get_clientY(&y);
  point = POINT{x, y};
}

void CBehave::GetEventOffset(POINT& point) {
  point = POINT{0, 0};
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  if (!event) return;
  LONG x = 0, y = 0;
  event->get_offsetX(&x);
  event->get_offsetY(&y);
  point = POINT{x, y};
}

int CBehave::IsShiftDown() {
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  VARIANT_BOOL down = VARIANT_FALSE;
  if (event) event->get_shiftKey(&down);
  // VARIANT_TRUE is -1, so the comparison turns it into the plain 1 that callers expect.
  return down == VARIANT_TRUE ? 1 : 0;
}

int CBehave::IsCtrlDown() {
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  VARIANT_BOOL down = VARIANT_FALSE;
  if (event) event->get_ctrlKey(&down);
  return down == VARIANT_TRUE ? 1 : 0;
}

void CBehave::GetDocument(CDocHelper& document) {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (element) document.AttachFromElement(element);
}

// ---- Capture and scroll-bar dragging ----

int CBehave::IsPointOnScrollBar(POINT point, int* axis) {
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return 0;
  int which = 0;
  if (!document.HitTestDocumentScrollBars(&point, &which)) return 0;
  if (axis) *axis = which;
  return 1;
}

int CBehave::IsOnScrollBar(int* axis) {
  CComPtr<IHTMLEventObj> event;
  GetEventObject(&event);
  // Needed because GetEventClientPos answers (0, 0) without an event, and that would be tested as
  // a real point.
  if (!event) return 0;
  POINT point;
  GetEventClientPos(point);
  return IsPointOnScrollBar(point, axis);
}

void CBehave::CaptureMouse() {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (element) CElementPtr(element.p).SetCapture();
}

void CBehave::ReleaseMouse() {
  CComPtr<IHTMLElement> element;
  GetElement(&element);
  if (element) CElementPtr(element.p).ReleaseCapture();
}

void CBehave::BeginScrollBarDrag(int axis) {
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  CaptureMouse();
  m_dragAxis = axis;
  // From now on DispatchMouseEvent sends moves to DragScrollBar instead of OnMouseMove, until
  // EndScrollDrag is called; its release branch does not clear the flag itself.
  m_scrollDragActive = 1;
  // Reads the current event, so this method has to run while the press is being handled.
  GetEventClientPos(m_dragStartMouse);
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  int left = 0, top = 0;
  document.GetScrollPos(left, top);
  m_dragStartScroll = POINT{left, top};
}

void CBehave::DragScrollBar() {
  CDocHelper document;
  GetDocument(document);
  if (document.IsEmpty()) return;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  SIZE scroll{0, 0};
  document.GetScrollSize(scroll);
  SIZE client{0, 0};
  document.GetDocumentClientSize(client);
  POINT current;
  GetEventClientPos(current);
  // Each move is computed from the start of the drag, not from the previous move, so truncation
  // errors do not add up and returning the mouse returns the page.
  const POINT to = ScrollBarDragPosition(m_dragAxis, m_dragStartMouse, current, m_dragStartScroll, scroll, client);
  document.ScrollTo(to.x, to.y);
}

// For example, on axis 0 with a client height of 400 and a scroll height of 2000, moving from y
// 100 to 150 gives 50 / 400 * 2000 = 250, so a start of 300 becomes 550.
POINT ScrollBarDragPosition(int axis, POINT startMouse, POINT currentMouse, POINT startScroll, SIZE scrollSize,
                            SIZE clientSize) {
  // A negative size would make the upper limit in clamp lie below 0, and the result could then be
  // negative.
  const LONG scrollWidth = scrollSize.cx < 0 ? 0 : scrollSize.cx;
  const LONG scrollHeight = scrollSize.cy < 0 ? 0 : scrollSize.cy;
  // Widened before subtracting, so coordinates far apart cannot overflow LONG.
  const double dx = static_cast<double>(currentMouse.x) - startMouse.x;
  const double dy = static_cast<double>(currentMouse.y) - startMouse.y;
  double deltaLeft = 0, deltaTop = 0;
  // A window with no client area on the axis gives no scale: the page stays where it was
  // rather than taking a division by zero.
  if (axis != 0) {
    if (clientSize.cx > 0) deltaLeft = std::trunc(dx / clientSize.cx * scrollWidth);
  } else {
    if (clientSize.cy > 0) deltaTop = std::trunc(dy / clientSize.cy * scrollHeight);
  }
  // Kept within range before it becomes an integer again, so a far move cannot overflow.
  auto clamp = [](double v, LONG high) { return v < 0 ? 0 : (v > high ? high : static_cast<LONG>(v)); };
  // Both axes pass through clamp, though only one has a delta. With a scroll height of 2000, a
  // start of 1900 plus 250 gives 2150 and is held at 2000.
  return POINT{clamp(startScroll.x + deltaLeft, scrollWidth), clamp(startScroll.y + deltaTop, scrollHeight)};
}

// The array owns what Add receives, so a handle must be added once and must not be a shared system
// cursor, which DestroyCursor is not meant for. Null entries are allowed and skipped.
CCursorArray::~CCursorArray() {
  for (HCURSOR cursor : m_cursors)
    if (cursor) ::DestroyCursor(cursor);
}
