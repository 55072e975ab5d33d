#pragma once
// Helpers of the painting tests: a page painted into an image surface and read
// back by pixel, a behaviour whose painter fills or frames its bounds, a manual
// clock and a plain window.
#include <cairo.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "platform/base/Time.h"
#include "platform/com/ComVariant.h"
#include "platform/engine/dom/Document.h"
#include "platform/engine/layout/LayoutView.h"
#include "platform/engine/paint/BehaviorInterfaces.h"
#include "platform/engine/paint/PagePainter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Message.h"
#include "platform/win/Paint.h"
#include "platform/win/Window.h"

namespace painttest {

// One channel (0 blue, 8 green, 16 red) of a 0xRRGGBB pixel.
inline int Channel(uint32_t rgb, int shift) { return (rgb >> shift) & 0xFF; }

// Whether two pixels differ by at most `tolerance` in every channel.
inline bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int s : {0, 8, 16})
    if (std::abs(Channel(a, s) - Channel(b, s)) > tolerance) return false;
  return true;
}

struct Picture {
  cairo_surface_t* surface;
  Picture(engine::Document* doc, int w, int h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    doc->layout().setViewportSize(w, h);
    HDC dc = GdiCreateSurfaceDC(surface, POINT{0, 0}, RECT{0, 0, w, h});
    engine::PaintPage(doc, dc);
    GdiReleaseSurfaceDC(dc);
    cairo_surface_flush(surface);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() { cairo_surface_destroy(surface); }
  uint32_t at(int x, int y) const {
    auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                  y * cairo_image_surface_get_stride(surface));
    return row[x] & 0xFFFFFF;
  }
  // How many pixels of a rectangle have the colour (0xRRGGBB).
  int count(const RECT& r, uint32_t color) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += at(x, y) == color;
    return n;
  }
};

// A behaviour that is its own factory and painter: it serves one URL and, when
// painting, frames its bounds (or fills them, or a rectangle far larger) in a colour.
class TestBehavior final : public IElementBehaviorFactory, public IElementBehavior, public IHTMLPainter,
                           public IHTMLPainterEventInfo {
 public:
  enum class Paint { Frame, Fill, Flood };

  explicit TestBehavior(std::u16string url) : m_url(std::move(url)) {}

  // settings
  LONG zOrder = HTMLPAINT_ZORDER_WINDOW_TOP;
  LONG flags = HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST;
  RECT expand{0, 0, 0, 0};
  COLORREF color = RGB(255, 0, 0);
  Paint paint = Paint::Frame;
  HRESULT initResult = S_OK;
  LONG partId = 7;

  // what the engine did
  CComPtr<IElementBehaviorSite> site;
  std::vector<std::string> calls;
  std::vector<LONG> notified;
  std::vector<SIZE> resized;
  std::vector<RECT> drawn;
  std::vector<POINT> hitPoints;
  std::vector<LONG> cursors;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IElementBehaviorFactory) *ppv = static_cast<IElementBehaviorFactory*>(this);
    else if (riid == IID_IElementBehavior) *ppv = static_cast<IElementBehavior*>(this);
    else if (riid == IID_IHTMLPainter) *ppv = static_cast<IHTMLPainter*>(this);
    else if (riid == IID_IHTMLPainterEventInfo) *ppv = static_cast<IHTMLPainterEventInfo*>(this);
    else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    ULONG left = --m_refs;
    if (!left) delete this;
    return left;
  }

  HRESULT FindBehavior(BSTR, BSTR url, IElementBehaviorSite* s, IElementBehavior** out) override {
    calls.push_back("FindBehavior");
    if (!out) return E_POINTER;
    *out = nullptr;
    if (std::u16string(url ? url : u"", SysStringLen(url)) != m_url) return E_NOINTERFACE;
    site = s;
    return QueryInterface(IID_IElementBehavior, reinterpret_cast<void**>(out));
  }
  HRESULT Init(IElementBehaviorSite* s) override {
    calls.push_back("Init");
    site = s;
    return initResult;
  }
  HRESULT Notify(LONG event, VARIANT*) override {
    notified.push_back(event);
    return S_OK;
  }
  HRESULT Detach() override {
    calls.push_back("Detach");
    CComPtr<IHTMLElement> element;
    // The element is still there while the behaviour detaches.
    detachSawElement = site && SUCCEEDED(site->GetElement(&element)) && element;
    return S_OK;
  }
  bool detachSawElement = false;

  HRESULT Draw(RECT bounds, RECT, LONG, HDC dc, void*) override {
    drawn.push_back(bounds);
    HBRUSH brush = CreateSolidBrush(color);
    if (paint == Paint::Frame) {
      FrameRect(dc, &bounds, brush);
    } else {
      RECT r = paint == Paint::Fill ? bounds : RECT{-1000, -1000, 5000, 5000};
      FillRect(dc, &r, brush);
    }
    DeleteObject(brush);
    return S_OK;
  }
  HRESULT OnResize(SIZE size) override {
    resized.push_back(size);
    return S_OK;
  }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override {
    info->lFlags = flags;
    info->lZOrder = zOrder;
    info->rcExpand = expand;
    return S_OK;
  }
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* part) override {
    hitPoints.push_back(point);
    *hit = TRUE;
    *part = partId;
    return S_OK;
  }

  HRESULT GetEventInfoFlags(LONG* out) override {
    *out = HTMLPAINT_EVENT_SETCURSOR;
    return S_OK;
  }
  HRESULT GetEventTarget(IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT SetCursor(LONG part) override {
    cursors.push_back(part);
    return S_OK;
  }
  HRESULT StringFromPartID(LONG, BSTR*) override { return E_NOTIMPL; }

  // addBehavior as the program calls it: the factory in a VT_UNKNOWN variant.
  HRESULT attachTo(IHTMLElement2* element, LONG* cookie) {
    CComVariant factory;
    factory.vt = VT_UNKNOWN;
    factory.punkVal = static_cast<IElementBehaviorFactory*>(this);
    factory.punkVal->AddRef();
    CComBSTR name(m_url.c_str());
    return element->addBehavior(name, &factory, cookie);
  }

 private:
  ~TestBehavior() = default;
  std::u16string m_url;
  ULONG m_refs = 0;
};

// Replaces the clock with one the test advances.
class ManualClock {
 public:
  void advance(DWORD ms) { Now_() += ms; }
  static DWORD Now() { return Now_(); }

 private:
  static DWORD& Now_() {
    static DWORD now = 5000;
    return now;
  }
  ScopedServiceOverride<TimeSource> m_override{g_timeSource, &ManualClock::Now};
};

// A visible top-level window of a class that paints nothing.
class PlainWindow {
 public:
  PlainWindow(int width, int height) {
    static bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof wc;
      wc.lpfnWndProc = DefWindowProcW;
      wc.lpszClassName = u"QvPaintTestWindow";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    hwnd = CreateWindowExW(0, u"QvPaintTestWindow", u"page", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                           nullptr, nullptr, nullptr);
  }
  PlainWindow(const PlainWindow&) = delete;
  PlainWindow& operator=(const PlainWindow&) = delete;
  ~PlainWindow() { DestroyWindow(hwnd); }
  // Dispatches what the thread's queue holds now; the repaints stay pending.
  void pump() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
      if (msg.message != WM_PAINT) DispatchMessageW(&msg);
  }
  RECT pending() {
    RECT r{};
    if (!GetUpdateRect(hwnd, &r, FALSE)) return RECT{};
    return r;
  }
  void validate() { ValidateRect(hwnd, nullptr); }
  HWND hwnd;
};

}  // namespace painttest
