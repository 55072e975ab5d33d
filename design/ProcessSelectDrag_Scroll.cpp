// The selection controller scrolls the page itself: every 50 ms while a selection drag leaves
// the view, while the user drags one of the page's scroll bars, and with the wheel.
#include <algorithm>
#include <cstdint>

#include "foundation/QuorvaneApp.h"
#include "design/DesignView.h"
#include "design/EditBehave.h"
#include "design/ProcessSelectDrag.h"
#include "document/DocHelper.h"
#include "document/MarkupPtr.h"
#include "platform/engine/host/DocumentView.h"
#include "platform/win/Input.h"
#include "platform/win/Timer.h"
#include "platform/win/Window.h"

namespace {

// The helper over the page (it keeps its own reference).
void Bind(CDocHelper& helper, IHTMLDocument2* document) { helper.m_document = document; }

// The html element's scroll and client extents; false without a page.
bool HtmlExtents(IHTMLDocument2* document, LONG& scrollWidth, LONG& scrollHeight, LONG& clientWidth,
                 LONG& clientHeight) {
  CDocHelper helper;
  Bind(helper, document);
  CElementPtr html;
  helper.GetHtmlElement(html);
  if (html.IsEmpty()) return false;
  CComQIPtr<IHTMLElement2> html2(html.m_element.p);
  if (!html2) return false;
  html2->get_scrollWidth(&scrollWidth);
  html2->get_scrollHeight(&scrollHeight);
  html2->get_clientWidth(&clientWidth);
  html2->get_clientHeight(&clientHeight);
  return true;
}

}  // namespace

// ---- Auto-scroll ----------------------------------------------------------------------------------

void CProcessSelectDrag::StartAutoScroll() {
  ::SetTimer(view ? view->GetSafeHwnd() : nullptr, kAutoScrollTimer, kAutoScrollPeriod, &OnAutoScrollTimer);
}

void CProcessSelectDrag::StopAutoScroll() {
  if (view && view->GetSafeHwnd()) ::KillTimer(view->GetSafeHwnd(), kAutoScrollTimer);
}

void CProcessSelectDrag::OnAutoScrollTimer(HWND hwnd, UINT, UINT_PTR, DWORD) {
  CProcessSelectDrag* controller = FindByWindow(hwnd);
  if (!controller) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ::ScreenToClient(hwnd, &cursor);
  controller->AutoScrollStep(cursor);
}

int CProcessSelectDrag::AutoScrollBand(int c, int e) {
  // The near edge's band first: in a view narrower than two bands a point near the left
  // (top) edge scrolls left (up).
  if (0 <= c && c < kBand) return -1;
  if (e - kBand < c && c < e) return 1;
  if (-kBand <= c && c < 0) return -2;
  if (e <= c && c < e + kBand) return 2;
  if (-2 * kBand <= c && c < -kBand) return -3;
  if (e + kBand <= c && c < e + 2 * kBand) return 3;
  if (c < -2 * kBand) return -4;
  if (c >= e + 2 * kBand) return 4;
  return 0;
}

int CProcessSelectDrag::ClampScrollDelta(int delta, int position, int size, int client) {
  if (delta < 0) return delta < -position ? -position : delta;
  if (delta > 0) {
    const int room = size - position - client;
    if (room < 0) return 0;
    return delta > room ? room : delta;
  }
  return 0;
}

void CProcessSelectDrag::AutoScrollStep(POINT client) {
  if (!view || !view->GetSafeHwnd()) return;
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  RECT extent{};
  ::GetClientRect(view->GetSafeHwnd(), &extent);
  int dx = AutoScrollBand(client.x, extent.right) * kStepUnit;
  int dy = AutoScrollBand(client.y, extent.bottom) * kStepUnit;
  CDocHelper helper;
  Bind(helper, document);
  int left = 0, top = 0;
  helper.GetScrollPos(left, top);
  SIZE size{0, 0}, shown{0, 0};
  helper.GetScrollSize(size);
  helper.GetViewClientSize(shown);
  dx = ClampScrollDelta(dx, left, size.cx, shown.cx);
  dy = ClampScrollDelta(dy, top, size.cy, shown.cy);
  if (dx || dy) ScrollBy(dx, dy);
}

void CProcessSelectDrag::ScrollBy(int dx, int dy) {
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  CDocHelper helper;
  Bind(helper, document);
  int left = 0, top = 0;
  helper.GetScrollPos(left, top);
  // A dragged billboard stays under the mouse while the page moves below it.
  if (billboardDrag) editBehave->ShiftBillboardDragOrigin(-dx, -dy);
  helper.SetScrollPos(left + dx, top + dy);
}

// ---- The scroll-bar drag --------------------------------------------------------------------------

int CProcessSelectDrag::IsOnScrollBar(POINT screen) const {
  if (!view || !view->GetSafeHwnd()) return 0;
  CComPtr<IHTMLDocument2> document = Document();
  LONG scrollWidth = 0, scrollHeight = 0, clientWidth = 0, clientHeight = 0;
  if (!HtmlExtents(document, scrollWidth, scrollHeight, clientWidth, clientHeight)) return 0;
  POINT client = screen;
  ::ScreenToClient(view->GetSafeHwnd(), &client);
  RECT extent{};
  ::GetClientRect(view->GetSafeHwnd(), &extent);
  if (scrollHeight > clientHeight && client.x > extent.right - ::GetSystemMetrics(SM_CXVSCROLL)) return 1;
  if (scrollWidth > clientWidth && client.y > extent.bottom - ::GetSystemMetrics(SM_CYHSCROLL)) return 1;
  return 0;
}

int CProcessSelectDrag::IsOnScrollBarThumb(POINT screen) const {
  engine::DocumentView* page = view ? view->GetDocumentView() : nullptr;
  if (!page || !page->window()) return 0;
  POINT client = screen;
  ::ScreenToClient(page->window(), &client);
  return page->isOnThumb(client) ? 1 : 0;
}

void CProcessSelectDrag::BeginScrollBarDrag(POINT screen) {
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  const POINT client = ToClient(screen);
  int bar = -1;
  CDocHelper helper;
  Bind(helper, document);
  if (helper.HitTestScrollBars(&client, &bar) && bar >= 0) StartScrollBarDrag(screen, bar);
}

void CProcessSelectDrag::StartScrollBarDrag(POINT screen, int bar) {
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  ::SetCapture(view ? view->GetSafeHwnd() : nullptr);
  // A release the view never sees (outside it, the capture lost) still ends the drag.
  if (CQuorvaneApp* app = GetQuorvaneApp(); app && view) app->ArmDragEnd(view->GetSafeHwnd());
  scrollBar = bar;
  scrollBarDrag = 1;
  const POINT client = ToClient(screen);
  pressX = client.x;
  pressY = client.y;
  CDocHelper helper;
  Bind(helper, Document());
  if (!helper.IsEmpty()) helper.GetScrollPos(pressScrollLeft, pressScrollTop);
}

void CProcessSelectDrag::ContinueScrollBarDrag(POINT screen) {
  if (!scrollBarDrag) return;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  ScrollBarDragTo(screen);
}

void CProcessSelectDrag::ScrollBarDragTo(POINT screen) {
  CComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  CDocHelper helper;
  Bind(helper, document);
  const POINT at = ToClient(screen);
  SIZE size{0, 0}, shown{0, 0};
  helper.GetScrollSize(size);
  helper.GetViewClientSize(shown);
  int left = pressScrollLeft, top = pressScrollTop;
  // The page moves by the mouse's travel in the proportion of the page to the view; a view
  // without extent on the axis moves nothing.
  if (scrollBar == 0) {
    if (shown.cy <= 0) return;
    top = pressScrollTop + static_cast<int>(static_cast<double>(at.y - pressY) / shown.cy * size.cy);
  } else {
    if (shown.cx <= 0) return;
    left = pressScrollLeft + static_cast<int>(static_cast<double>(at.x - pressX) / shown.cx * size.cx);
  }
  left = std::clamp(left, 0, std::max<int>(size.cx, 0));
  top = std::clamp(top, 0, std::max<int>(size.cy, 0));
  helper.ScrollTo(left, top);
}

void CProcessSelectDrag::EndScrollBarDrag() {
  ::ReleaseCapture();
  scrollBarDrag = 0;
}

// ---- The wheel ----------------------------------------------------------------------------------

void CProcessSelectDrag::OnMouseWheel(const MSG* msg) {
  if (!msg) return;
  // A positive delta stands in the high word; its size does not matter.
  const int32_t keysAndDelta = static_cast<int32_t>(static_cast<uint32_t>(msg->wParam));
  ScrollBy(0, keysAndDelta >= 0x10000 ? -kWheelStep : kWheelStep);
}

// ---- PageDown and PageUp ------------------------------------------------------------------------

void CProcessSelectDrag::PageBy(bool down, bool shift) {
  CComPtr<IHTMLDocument2> document = Document();
  LONG scrollWidth = 0, scrollHeight = 0, clientWidth = 0, clientHeight = 0;
  if (!HtmlExtents(document, scrollWidth, scrollHeight, clientWidth, clientHeight) || clientHeight <= 0) return;
  CDocHelper helper;
  Bind(helper, document);
  int left = 0, top = 0;
  helper.GetScrollPos(left, top);
  const int page = std::max<int>(kWheelStep, clientHeight - kWheelStep);
  const int wanted = down ? page : -page;
  const int moved = ClampScrollDelta(wanted, top, scrollHeight, clientHeight);
  const bool caretMoves = !GetSelectedElement(nullptr) && EnsureSelection();
  // Where the caret stands in the view before the page moves (just above its baseline).
  LONG x = 0, y = 0;
  if (caretMoves) {
    CMarkupPtr active;
    sel.GetActivePointer(active);
    if (!active.IsEmpty()) active.GetPixelPos(x, y, nullptr);
  }
  if (moved) ScrollBy(0, moved);
  if (!caretMoves) return;
  const POINT to{std::max<LONG>(x, 0),
                 std::clamp<LONG>(y - 2 + (wanted - moved), 0, std::max<LONG>(clientHeight - 1, 0))};
  if (shift) {
    ExtendSelectionToPoint(to);
    return;
  }
  CMarkupPtr at;
  if (at.Create(document) != 0 || at.IsEmpty()) return;
  at.MoveToPoint(to.x, to.y);
  SetSelectionPointers(at, at);
  sel.ScrollActiveEndIntoView();
}
